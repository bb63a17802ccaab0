// Statistics tables: how a column sorts (numbers descending, words and ranks ascending, bytes
// compared unsigned, ties by the word), how numbers are shown, and the saved tab-separated text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "concordance/ConcordanceWriter.h"
#include "stats/StatsTable.h"

namespace {

TStatsTable Sample() {
    TStatsTable table;
    table.Columns = {{"rank", true}, {"word", false}, {"freq", true}, {"MI", true}};
    table.Rows = {{CountCell(1), TextCell("\xe9t\xe9"), CountCell(3), MeasureCell(std::nan(""))},
                  {CountCell(2), TextCell("zeta"), CountCell(5), MeasureCell(-0.00001)},
                  {CountCell(3), TextCell("alpha"), CountCell(3), MeasureCell(2.5)}};
    return table;
}

std::vector<std::string> Words(const TStatsTable& table) {
    std::vector<std::string> words;
    for (const TStatsRow& row : table.Rows) words.push_back(row[1].Text);
    return words;
}

TEST(StatsTableTest, SortingByEachKindOfColumn) {
    struct TCase {
        const char* Column;
        std::vector<std::string> Words;
    } cases[] = {
        {"freq", {"zeta", "alpha", "\xe9t\xe9"}},  // 3 and 3 tie: by the word
        {"word", {"alpha", "zeta", "\xe9t\xe9"}},  // a byte above 127 sorts after the letters
        {"MI", {"alpha", "zeta", "\xe9t\xe9"}},    // N/A last
        {"rank", {"\xe9t\xe9", "zeta", "alpha"}},
    };
    for (const TCase& c : cases) {
        TStatsTable table = Sample();
        SortStatsRows(table, table.ColumnIndex(c.Column));
        EXPECT_EQ(Words(table), c.Words) << c.Column;
    }
}

TEST(StatsTableTest, NumbersAndTheSavedText) {
    TStatsTable table = Sample();
    SortStatsRows(table, 2);
    NumberStatsRows(table);
    TStringTextOutput output;
    WriteStatsTable(output, table);
    EXPECT_EQ(output.Text, "rank\tword\tfreq\tMI\r\n"
                           "1\tzeta\t5\t0.0000\r\n"
                           "2\talpha\t3\t2.5000\r\n"
                           "3\t\xe9t\xe9\t3\tN/A\r\n");
    EXPECT_THROW(table.ColumnIndex("G2"), std::out_of_range);
}

}  // namespace
