/*
 * Makes, orders and writes table cells that carry both a shown text and a number to sort by.
 * Numeric columns are sorted by the number and others by the text, while output uses the text
 * alone.
 */
#include "stats/StatsTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "concordance/ConcordanceWriter.h"
#include "concordance/TsvRows.h"

std::size_t TStatsTable::ColumnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < Columns.size(); ++i)
        if (Columns[i].Name == name) return i;
    throw std::out_of_range("no column " + name);
}

TStatsCell CountCell(long long count) {
    return {std::to_string(count), static_cast<double>(count)};
}

TStatsCell MeasureCell(double value) {
    // NaN would give the sort an inconsistent order; minus infinity puts these rows last in a
    // descending column.
    if (std::isnan(value)) return {"N/A", -std::numeric_limits<double>::infinity()};
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string shown = text;
    // A value such as -0.00003 rounds to this text; only the shown sign is dropped, the sort value
    // keeps it.
    if (shown == "-0.0000") shown = "0.0000";
    return {shown, value};
}

TStatsCell TextCell(std::string text) { return {std::move(text), 0}; }

void SortStatsRows(TStatsTable& table, std::size_t column) {
    const bool numeric = table.Columns.at(column).Numeric;
    // Ranks ascend: sorting by them brings back the order the table was ranked in.
    const bool ascending = table.Columns[column].Name == "rank";
    const std::size_t word = table.WordColumn;
    std::stable_sort(table.Rows.begin(), table.Rows.end(), [&](const TStatsRow& a, const TStatsRow& b) {
        if (numeric) {
            // Compares unrounded values, so two measures that both show 3.4000 can still differ in
            // order.
            if (a[column].Value != b[column].Value)
                return ascending ? a[column].Value < b[column].Value : a[column].Value > b[column].Value;
        } else if (a[column].Text != b[column].Text) {
            return a[column].Text < b[column].Text;  // std::string compares bytes as unsigned
        }
        // Ties fall back to the word, ascending whatever the column's direction.
        return a[word].Text < b[word].Text;
    });
}

void NumberStatsRows(TStatsTable& table) {
    long long rank = 0;
    // Overwrites the first cell, so rank has to be the first column.
    for (TStatsRow& row : table.Rows) row.at(0) = CountCell(++rank);
}

void WriteStatsTable(ITextOutput& output, const TStatsTable& table) {
    std::vector<std::string> cells;
    for (const TStatsColumn& column : table.Columns) cells.push_back(column.Name);
    WriteTsvRow(output, cells);
    for (const TStatsRow& row : table.Rows) {
        cells.clear();
        for (const TStatsCell& cell : row) cells.push_back(cell.Text);
        WriteTsvRow(output, cells);
    }
}
