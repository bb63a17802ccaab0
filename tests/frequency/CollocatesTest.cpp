// Collocate columns: the column sort's order of equal counts, the cursor rules (minimum, maximum,
// stop words, line limit), exact comparison, the empty word, and the saved text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "concordance/ConcordanceWriter.h"
#include "frequency/Collocates.h"
#include "frequency/StopList.h"
#include "support/OutputTestCorpus.h"

namespace {

// Word and count are written together, then a blank, so b counted 3 times reads "b3 "; an entry
// for the empty word shows its count alone.
std::string Order(const std::vector<TCollocateEntry>& column) {
    std::string text;
    for (const TCollocateEntry& entry : column) text += *entry.Word + std::to_string(entry.Count) + " ";
    return text;
}

TEST(CollocateColumnTest, CountsExactlyInOrderOfFirstAppearanceAndSortsEqualCountsByThePartitionScheme) {
    std::vector<TCollocateWords> hits;
    for (const char* word : {"a", "b", "c", "d", "b", "c", "d", "b", "e", "d"}) hits.push_back({"", "", word, ""});
    hits.push_back({"", "", "B", ""});
    std::vector<TCollocateEntry> column = CountColumn(hits, 2);
    EXPECT_EQ(Order(column), "a1 b3 c2 d3 e1 B1 ");
    // A stable sort would give b3 d3 c2 a1 e1 B1; here a, the first of the words counted once,
    // comes last.
    SortColumn(column);
    // Not a stable order: equal counts end where the partition scheme leaves them.
    EXPECT_EQ(Order(column), "b3 d3 c2 e1 B1 a1 ");
    // Field 0 is empty in all eleven hits, so the column is one entry: the empty word with count
    // 11.
    EXPECT_EQ(Order(CountColumn(hits, 0)), "11 ");
}

TEST(CollocateColumnTest, SortHandlesSmallAndOrderedColumns) {
    std::vector<std::string> words = {"p", "q", "r", "s"};
    struct TCase {
        std::vector<std::int64_t> Counts;
        std::vector<std::int64_t> Sorted;
    } cases[] = {{{}, {}}, {{1}, {1}}, {{1, 2, 3, 4}, {4, 3, 2, 1}}, {{4, 3, 2, 1}, {4, 3, 2, 1}}, {{2, 2, 2, 9}, {9, 2, 2, 2}}};
    for (const TCase& c : cases) {
        std::vector<TCollocateEntry> column;
        // Entries point at their words, so words must outlive the column and hold at least as many
        // strings as the longest case has counts, which is four.
        for (std::size_t i = 0; i < c.Counts.size(); ++i) column.push_back({&words[i], c.Counts[i]});
        SortColumn(column);
        std::vector<std::int64_t> counts;
        for (const TCollocateEntry& entry : column) counts.push_back(entry.Count);
        EXPECT_EQ(counts, c.Sorted);
    }
}

class CollocatesTest : public ::testing::Test {
protected:
    CollocatesTest() {
        options.MinimumFrequency = 1;
        // 2-Left, 1-Left, 1-Right, 2-Right of six hits; the first two hits start their files.
        hits = {{"", "", "the", "dog"},  {"", "", "the", "cat"},   {"saw", "a", "the", "dog"},
                {"saw", "a", "The", "dog"}, {"saw", "one", "of", "dog"}, {"met", "a", "of", "cat"}};
    }
    // Computes afresh from the fixture's current hits, options and stop words, so a test can
    // change these and call it again.
    std::vector<std::string> Lines() const {
        return ComputeCollocates(hits, TFreqListing{options, stopList, *corpus.program->CharTables, 0});
    }

    TOutputTestCorpus corpus;
    TFrequencyOptions options;
    TStopList stopList;
    std::vector<TCollocateWords> hits;
};

TEST_F(CollocatesTest, ColumnsSideBySideWithTheEmptyWordAndCaseKept) {
    // Each column gives a count and a word, both followed by a tab. The empty word keeps its
    // count, as in "2\t\t", while a column that has run out leaves two bare tabs, as the fourth
    // does in the last line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "3\tsaw\t3\ta\t3\tthe\t4\tdog\t",
                           "2\t\t2\t\t2\tof\t2\tcat\t",
                           "1\tmet\t1\tone\t1\tThe\t\t\t",
                       }));
}

TEST_F(CollocatesTest, StopWordAtTheTopIsSkippedAndTheNextWordTakesItsPlace) {
    stopList.Words = {"THE"};
    stopList.SetInUse(true);   // compared ignoring case: "the" and "The" are both skipped
    // With "the" and "The" gone, "of" moves up to the first line of its column; the other columns
    // keep their rows.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "3\tsaw\t3\ta\t2\tof\t4\tdog\t",
                           "2\t\t2\t\t\t\t2\tcat\t",
                           "1\tmet\t1\tone\t\t\t\t\t",
                       }));
}

TEST_F(CollocatesTest, MaximumFrequencyOneLeavesColumnsOfRepeatedWordsEmpty) {
    options.MaximumFrequency = 1;
    hits = {{"x", "a", "b", "u"}, {"x", "a", "c", "v"}, {"y", "a", "b", "w"}};
    // x, a and b come more than once and drop out, which leaves y, nothing, c, and the tie of u, v
    // and w. The longest column sets the number of lines, here three.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1\ty\t\t\t1\tc\t1\tv\t", "\t\t\t\t\t\t1\tw\t", "\t\t\t\t\t\t1\tu\t"}));
}

TEST_F(CollocatesTest, LineLimitAndMinimumFrequency) {
    hits.clear();
    for (int i = 0; i < 30; ++i) hits.push_back({"l" + std::to_string(i), "", "r" + std::to_string(i), ""});
    options.MaximumLines = 10;
    EXPECT_EQ(Lines().size(), 10u);
    // Zero lifts the limit.
    options.MaximumLines = 0;
    EXPECT_EQ(Lines().size(), 30u);
    options.MinimumFrequency = 3;
    // Only the empty words qualify (30 each), one line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"\t\t30\t\t\t\t30\t\t"}));
    hits.resize(1);
    EXPECT_TRUE(Lines().empty());   // one hit: every count is 1
}

TEST(CollocateTextTest, WordLineEmptyLineAndTheLinesUpToTheLimit) {
    std::vector<std::string> lines = {"3\ta\t\t\t\t\t\t\t", "2\tb\t\t\t\t\t\t\t", "1\tc\t\t\t\t\t\t\t"};
    TStringTextOutput all, two;
    // A limit of 0 writes all three lines, and 2 stops after two. The heading is written for an
    // empty word too, and every line ends in CR LF.
    WriteCollocateText(all, "dog*", lines, 0);
    WriteCollocateText(two, "", lines, 2);
    EXPECT_EQ(all.Text, "Word: dog*\r\n\r\n3\ta\t\t\t\t\t\t\t\r\n2\tb\t\t\t\t\t\t\t\r\n1\tc\t\t\t\t\t\t\t\r\n");
    EXPECT_EQ(two.Text, "Word: \r\n\r\n3\ta\t\t\t\t\t\t\t\r\n2\tb\t\t\t\t\t\t\t\r\n");
}

}  // namespace
