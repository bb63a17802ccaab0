// The text forms of frequency lists: the batch file byte for byte in both orders, the listing test
// (minimum, maximum, stop list), the window's rows and its saved text, and counts beyond 2^31.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "concordance/ConcordanceWriter.h"
#include "frequency/FreqList.h"
#include "frequency/FrequencyWriter.h"
#include "frequency/StopList.h"
#include "support/OutputTestCorpus.h"

namespace {

// Each test gets a fresh fixture with the same counted and sorted list. Listing() and Batch() read
// options and stopList at the moment of the call, so a test must change those members before it
// asks for any text.
class FrequencyWriterTest : public ::testing::Test {
protected:
    FrequencyWriterTest() {
        // the x5, of x4, cat x2, Bat x2, ant x1, dog x1: 15 running words.
        for (const char* word : {"the", "of", "the", "cat", "of", "the", "Bat", "of", "the", "dog", "cat", "of",
                                 "the", "ant", "Bat"})
            list.AddWord(word);
        // The order matters: add all words, finish the count, then sort. The tests work on this
        // one sorted list, and Batch() is const, so the writer gets the list as const when it is
        // asked for alphabetical order.
        list.FinishCounting();
        list.SortByFrequency(Tables());
        // Lets the words that occur once, ant and dog, into the listing.
        options.MinimumFrequency = 1;
    }
    const TCharTables& Tables() const { return *corpus.program->CharTables; }
    // The total is handed over separately from the list and is what the percentages are taken of:
    // 5 of 15 gives 33.3333%.
    TFreqListing Listing(std::int64_t total = 15) const { return TFreqListing{options, stopList, Tables(), total}; }
    std::string Batch(bool alphabetical) const {
        TStringTextOutput output;
        WriteBatchFrequencyText(output, list, alphabetical, Listing());
        return output.Text;
    }

    TOutputTestCorpus corpus;
    TFreqList list;
    TFrequencyOptions options;
    TStopList stopList;
};

TEST_F(FrequencyWriterTest, BatchFileInBothOrdersByteForByte) {
    // Equal counts stand in alphabetical order: Bat before cat at 2, ant before dog at 1.
    EXPECT_EQ(Batch(false),
              "Batch Frequency Data - Frequency Order\r\n"
              "--------------------------------------\r\n"
              "         5: 33.3333% the\r\n"
              "         4: 26.6667% of\r\n"
              "         2: 13.3333% Bat\r\n"
              "         2: 13.3333% cat\r\n"
              "         1: 6.6667% ant\r\n"
              "         1: 6.6667% dog\r\n");
    // Letters sort without regard to case: ant comes before Bat, although the byte for B is lower
    // than the byte for a. The rule keeps its 38 dashes under this longer heading.
    EXPECT_EQ(Batch(true),
              "Batch Frequency Data - Alphabetical Order\r\n"
              "--------------------------------------\r\n"
              "         1: 6.6667% ant\r\n"
              "         2: 13.3333% Bat\r\n"
              "         2: 13.3333% cat\r\n"
              "         1: 6.6667% dog\r\n"
              "         4: 26.6667% of\r\n"
              "         5: 33.3333% the\r\n");
}

TEST_F(FrequencyWriterTest, ListingFollowsMinimumMaximumAndStopList) {
    options.MinimumFrequency = 2;
    options.MaximumFrequency = 4;
    stopList.Words = {"CAT"};
    stopList.SetInUse(true);
    // Skips the 38-character heading and the 38 dashes, each with a two-byte line break: 38 + 2 +
    // 38 + 2 = 80. Of the rows, "the" (5) is over the maximum, ant and dog (1) are under the
    // minimum, and cat matches the stop word CAT once case is folded.
    EXPECT_EQ(Batch(false).substr(80),
              "         4: 26.6667% of\r\n"
              "         2: 13.3333% Bat\r\n");
    // Without folding the stop word is compared exactly and no longer matches.
    options.IgnoreCase = false;
    // The alphabetical heading has 41 characters, so the rows start at 41 + 2 + 38 + 2 = 83.
    EXPECT_EQ(Batch(true).substr(83),
              "         2: 13.3333% Bat\r\n"
              "         2: 13.3333% cat\r\n"
              "         4: 26.6667% of\r\n");
}

TEST_F(FrequencyWriterTest, AlphabeticalFileIsEmptyWhenTheTopIsBelowTheMinimum) {
    // The highest count is 5, so no row passes; the heading and its rule are written all the same.
    options.MinimumFrequency = 6;
    EXPECT_EQ(Batch(true), "Batch Frequency Data - Alphabetical Order\r\n--------------------------------------\r\n");
}

// The count is right-aligned in ten places and a wider one is not cut: 3000000000 fills the field
// exactly, 12345678901 runs one digit over. A total of 0 yields N/A in place of a percentage.
TEST(FrequencyLineTest, FormatsCountsBeyond32BitsAndAnUnknownTotal) {
    struct TCase {
        std::int64_t Count, Total;
        const char* Expected;
    } cases[] = {
        {1, 3, "         1: 33.3333% w\r\n"},
        {3000000000LL, 6000000000LL, "3000000000: 50.0000% w\r\n"},
        {12345678901LL, 12345678901LL, "12345678901: 100.0000% w\r\n"},
        {7, 0, "         7: N/A w\r\n"},
    };
    for (const TCase& c : cases) EXPECT_EQ(FrequencyLine(c.Count, c.Total, "w"), c.Expected) << c.Count;
}

TEST_F(FrequencyWriterTest, WindowRowsKeepTheMostFrequentUnderTheLineLimit) {
    // The limit picks the rows by frequency first and only then are they put in alphabetical
    // order. That leaves the, of and Bat in both lists; cutting the alphabetical list directly
    // would have given ant, Bat and cat.
    options.MaximumLines = 3;
    std::vector<TWordListRow> frequency = WordListRows(list, false, Listing());
    std::vector<TWordListRow> alphabetical = WordListRows(list, true, Listing());
    ASSERT_EQ(frequency.size(), 3u);
    EXPECT_EQ(frequency[0].Count + "|" + frequency[0].Pct + "|" + frequency[0].Word, "5|33.3333%|the");
    EXPECT_EQ(frequency[2].Word, "Bat");
    ASSERT_EQ(alphabetical.size(), 3u);
    EXPECT_EQ(alphabetical[0].Word + alphabetical[1].Word + alphabetical[2].Word, "Batofthe");
    EXPECT_EQ(WordListRows(list, false, Listing(0))[0].Pct, "N/A");

    TStringTextOutput withCounts, wordsOnly;
    // The number is how many rows to write, 2 of the 3 here, and 0 writes them all. The last
    // argument decides whether the count and percentage columns go in front of the word.
    WriteGridText(withCounts, FrequencyListCaption, frequency, 2, true);
    WriteGridText(wordsOnly, AlphabeticalListCaption, alphabetical, 0, false);
    EXPECT_EQ(withCounts.Text, "Corpus Frequency List\r\n\r\n5\t33.3333%\tthe\r\n4\t26.6667%\tof\r\n");
    EXPECT_EQ(wordsOnly.Text, "Alphabetical Word List\r\n\r\nBat\r\nof\r\nthe\r\n");
}

}  // namespace
