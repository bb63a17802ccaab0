// TStatsTable: a list of the statistics commands (collocate measures, keywords, n-grams,
// dispersion) as rows of cells under named columns, the form both the windows and kwixel-cli
// show, sort and save.
//
// Every cell keeps its text as shown (counts in decimal, measures with four decimals) and, in a
// numeric column, the value it is sorted by. Sorting a numeric column puts larger values first,
// a text column ascends in byte order, and so does the rank column; rows that tie are ordered by the word column in byte order.
// A table saves as tab-separated lines under a header row naming the columns, lines ending in
// CR LF. Plain data; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ITextOutput;

struct TStatsCell {
    std::string Text;
    double Value = 0;  // the sort key of a numeric column
};

struct TStatsColumn {
    std::string Name;
    bool Numeric = false;
};

using TStatsRow = std::vector<TStatsCell>;

struct TStatsTable {
    std::vector<TStatsColumn> Columns;
    std::vector<TStatsRow> Rows;
    std::size_t WordColumn = 1;  // the column ties are broken by

    // The index of the column named name; throws std::out_of_range when there is none.
    std::size_t ColumnIndex(const std::string& name) const;
};

// A count as a cell ("%lld").
TStatsCell CountCell(long long count);
// A measure with four decimals ("%.4f"); "N/A" (sorted last) when it is not a number. A result
// that rounds to zero is written "0.0000", never "-0.0000".
TStatsCell MeasureCell(double value);
TStatsCell TextCell(std::string text);

// Stable sort of the rows by column as described above.
void SortStatsRows(TStatsTable& table, std::size_t column);
// Puts 1, 2, 3... into the rank column (column 0) in the rows' present order.
void NumberStatsRows(TStatsTable& table);

// The header row and every row as tab-separated rows (concordance/TsvRows.h).
void WriteStatsTable(ITextOutput& output, const TStatsTable& table);
