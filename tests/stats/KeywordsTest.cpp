// Keyword lists: the signed log-likelihood and the log ratio of a word's counts in two corpora,
// the list with its filters and order, and the totals of a reference read back from a saved
// batch frequency file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "concordance/ConcordanceWriter.h"
#include "frequency/FreqList.h"
#include "frequency/FrequencyOptions.h"
#include "frequency/FrequencyWriter.h"
#include "frequency/StopList.h"
#include "text/CharTables.h"
#include "stats/Keywords.h"

namespace {

struct TKeywordCase {
    const char* Name;
    // A and B are the word's counts in the target and the reference, C and D the sizes of those
    // corpora in words.
    long long A, B, C, D;
    const char* G2;  // worked out by hand from the two-cell form
    // The base 2 logarithm of (A/C) / (B/D): 10 in 100 against 10 in 1000 is a ratio of 10, so
    // 3.3219. With A 0 taken as 0.5, 0.5 in 100 equals 5 in 1000 and gives 0.
    const char* LogRatio;
};

const TKeywordCase KeywordCases[] = {
    // E1 = 100·20/1100, E2 = 1000·20/1100: 2·(10·ln 5.5 + 10·ln 0.55).
    {"MoreFrequentInTheTarget", 10, 10, 100, 1000, "22.1382", "3.3219"},
    {"RarerInTheTargetIsNegative", 1, 30, 100, 1000, "-1.6790", "-1.5850"},
    // A zero count adds nothing to G2 and counts as 0.5 in the log ratio.
    {"AbsentFromTheTarget", 0, 5, 100, 1000, "-0.9531", "0.0000"},
    {"AbsentFromTheReference", 4, 0, 100, 1000, "19.1832", "6.3219"},
    {"SameRateInBoth", 5, 50, 100, 1000, "0.0000", "0.0000"},
};

class KeywordMeasuresTest : public ::testing::TestWithParam<TKeywordCase> {};

TEST_P(KeywordMeasuresTest, MatchTheHandComputation) {
    const TKeywordCase& c = GetParam();
    // G2 itself is never below 0; the sign is added to show direction. For 1 in 100 against 30 in
    // 1000 about 2.8 were expected in the target, so the result is negative.
    EXPECT_EQ(MeasureCell(KeywordG2(c.A, c.B, c.C, c.D)).Text, c.G2);
    EXPECT_EQ(MeasureCell(KeywordLogRatio(c.A, c.B, c.C, c.D)).Text, c.LogRatio);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeywordMeasuresTest, ::testing::ValuesIn(KeywordCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The total is given separately because the listed words are only part of a corpus: the target
// below lists 20 occurrences out of 100 words.
TCorpusCounts Side(std::vector<std::pair<std::string, std::int64_t>> words, std::int64_t total) {
    TCorpusCounts side;
    for (const auto& [word, count] : words) side.Counts[word] = count;
    side.Total = total;
    return side;
}

// Cell 1 of a row is the word; cell 0 is its rank.
std::vector<std::string> Listed(const TStatsTable& table) {
    std::vector<std::string> words;
    for (const TStatsRow& row : table.Rows) words.push_back(row[1].Text);
    return words;
}

TEST(KeywordTableTest, OrderFiltersAndEmptySides) {
    // The counts repeat those of KeywordCases, so the G2 values are known: ship 22.1382, sea
    // 19.1832, the 0, land -0.9531, of -1.6790.
    const TCorpusCounts target = Side({{"ship", 10}, {"sea", 4}, {"the", 5}, {"of", 1}}, 100);
    const TCorpusCounts reference = Side({{"ship", 10}, {"the", 50}, {"of", 30}, {"land", 5}}, 1000);
    TKeywordQuery query;
    const TStatsTable all = KeywordTable(target, reference, query);
    // Signed G2 descending; "the" (0) before the negative ones; "land" only in the reference.
    EXPECT_EQ(Listed(all), (std::vector<std::string>{"ship", "sea", "the", "land", "of"}));
    ASSERT_EQ(all.Rows.size(), 5u);
    // Cells 2 and 3 are the counts in target and reference. A word absent from the target still
    // gets a row, until MinimumA = 1 below drops it.
    EXPECT_EQ(all.Rows[3][2].Text, "0");
    EXPECT_EQ(all.Rows[3][3].Text, "5");
    EXPECT_EQ(all.Rows[0][0].Text, "1");

    query.MinimumA = 1;
    EXPECT_EQ(Listed(KeywordTable(target, reference, query)), (std::vector<std::string>{"ship", "sea", "the", "of"}));
    // The query is reset before each filter so that the earlier ones do not add up.
    query = {};
    ASSERT_TRUE(KeywordThreshold("0.05", query.MinimumG2));
    // The threshold applies to the size of G2, so negative keywords can pass it too; "of" and
    // "land" are simply too small here.
    EXPECT_EQ(Listed(KeywordTable(target, reference, query)), (std::vector<std::string>{"ship", "sea"}));
    query = {};
    query.Positive = false;
    // "the", with a G2 of 0, is not listed among the negative keywords.
    EXPECT_EQ(Listed(KeywordTable(target, reference, query)), (std::vector<std::string>{"land", "of"}));
    query = {};
    query.Negative = false;
    query.IsStopWord = [](const std::string& word) { return word == "the"; };
    EXPECT_EQ(Listed(KeywordTable(target, reference, query)), (std::vector<std::string>{"ship", "sea"}));

    // Rates and expected counts divide by the corpus sizes, so a side without words is refused
    // with an exception, whichever side it is.
    EXPECT_THROW(KeywordTable(target, Side({}, 0), {}), EKwixelError);
    EXPECT_THROW(KeywordTable(Side({}, 0), reference, {}), EKwixelError);
    double threshold = 0;
    EXPECT_TRUE(KeywordThreshold("0.001", threshold));
    EXPECT_EQ(threshold, 10.83);
    // Only certain significance levels are known; for any other text the function returns false.
    EXPECT_FALSE(KeywordThreshold("0.1", threshold));
}

TEST(BatchFrequencyReferenceTest, ASavedFileGivesItsListedCountsAndTheCorpusTotal) {
    // 1003 running words, of which the listing (minimum frequency 3) keeps three.
    TFreqList list;
    for (int i = 0; i < 600; ++i) list.AddWord("the");
    for (int i = 0; i < 300; ++i) list.AddWord("ship");
    for (int i = 0; i < 100; ++i) list.AddWord("sea");
    // "oar" comes twice and "keel" once, both under the minimum of 3, so they count in the total
    // but get no row.
    for (const char* rare : {"oar", "oar", "keel"}) list.AddWord(rare);
    list.FinishCounting();
    TCharTables tables;
    list.SortByFrequency(tables);
    TFrequencyOptions options;
    TStopList stopList;
    for (bool alphabetical : {false, true}) {
        TStringTextOutput output;
        WriteBatchFrequencyText(output, list, alphabetical, TFreqListing{options, stopList, tables, 1003});
        ASSERT_TRUE(IsBatchFrequencyText(output.Text));
        const TCorpusCounts read = ParseBatchFrequencyText(output.Text, "list.txt");
        // The listed counts add up to only 1000. The reader recovers 1003 from a count and its
        // share: 600 is 59.8205%, and 600 / 0.598205 rounds to 1003.
        EXPECT_EQ(read.Total, 1003);
        EXPECT_EQ(read.Counts.size(), 3u);
        EXPECT_EQ(read.Counts.at("ship"), 300);
    }
    // A share written with a decimal comma reads the same.
    const TCorpusCounts comma = ParseBatchFrequencyText(
        "Batch Frequency Data - Frequency Order\r\n--------------------------------------\r\n"
        "       500: 50,0000% a\r\n       250: 25,0000% b\r\n",
        "list.txt");
    // 500 at 50% makes 1000, although the two rows add up to 750.
    EXPECT_EQ(comma.Total, 1000);

    // In turn: no heading, a row whose count is no number, and a row without a share. One bad row
    // rejects the whole text, and the name passed in appears in the message.
    for (const char* bad : {"not a list\r\n", "Batch Frequency Data - Frequency Order\r\n---\r\nx: 1.0% a\r\n",
                            "Batch Frequency Data - Frequency Order\r\n---\r\n        3 the\r\n"}) {
        try {
            ParseBatchFrequencyText(bad, "list.txt");
            ADD_FAILURE() << bad;
        } catch (const EFileError& error) {
            EXPECT_STREQ(error.what(), "Not a batch frequency file: list.txt.");
        }
    }
}

}  // namespace
