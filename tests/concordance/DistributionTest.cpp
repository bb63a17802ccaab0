// The distribution's buckets over made-up line indexes (the small scopes, thirds, the slice edge,
// a corpus past 2 GiB), the bar labels and marks, the header rows and the saved table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "concordance/ConcordanceWriter.h"
#include "concordance/Distribution.h"
#include "search/SearchRec.h"

namespace {

// A file of lines lines, each lineLength bytes with its break (the break is the line's last byte).
TDistribFile EvenFile(std::int32_t lines, std::int64_t lineLength) {
    // Entry n is the offset of the break that ends line n: with lines of 10 bytes, entry 5 is 49.
    // Entry 0 has no break before it and stays 0 instead of becoming -1.
    return {lines, lines * lineLength, [lineLength](std::int32_t entry) { return entry * lineLength - (entry ? 1 : 0); }};
}

// One hit at the start of each line of a file made by EvenFile.
std::vector<TDistribHit> HitPerLine(std::int32_t file, std::int32_t lines, std::int64_t lineLength) {
    std::vector<TDistribHit> hits;
    // The product is computed in 64 bits because lineLength is, so offsets past 2 GiB stay right.
    for (std::int32_t line = 0; line < lines; ++line) hits.push_back({file, line * lineLength});
    return hits;
}

std::vector<std::int32_t> LastLines(const TDistribItems& items) {
    std::vector<std::int32_t> lines;
    for (const TDistribItem& item : items) lines.push_back(item.LastLine);
    return lines;
}

std::vector<std::int32_t> HitCounts(const TDistribItems& items) {
    std::vector<std::int32_t> hits;
    for (const TDistribItem& item : items) hits.push_back(item.Hits);
    return hits;
}

TEST(DistributionTest, SmallScopesForceAStepThatGivesEveryBucketALine) {
    // Step is an index into the available steps, not a percentage: 0 stands for 2 percent, 5 for
    // thirds and 6 for halves. Up to five lines the scope can override it. Five lines give five
    // buckets even at step 6, though the same step splits four lines into two buckets and six
    // lines into two of three lines each. No lines give no buckets.
    const struct {
        std::int32_t Lines;
        int Step;
        std::vector<std::int32_t> LastLines;
    } cases[] = {
        {0, 1, {}},
        {1, 0, {1}},
        {1, 6, {1}},
        {2, 0, {1, 2}},
        {3, 2, {1, 2, 3}},
        {4, 0, {1, 2, 3, 4}},
        {4, 4, {1, 2, 3, 4}},
        {4, 6, {2, 4}},
        {5, 0, {1, 2, 3, 4, 5}},
        {5, 5, {1, 2, 3, 4, 5}},
        {5, 6, {1, 2, 3, 4, 5}},
        {6, 6, {3, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Lines) + " lines, step " + DistribStepText(c.Step));
        const std::vector<TDistribFile> corpus{EvenFile(c.Lines, 10)};
        const TDistribItems items = ComputeDistribution(corpus, 0, HitPerLine(0, c.Lines, 10), c.Step);
        EXPECT_EQ(LastLines(items), c.LastLines);
        // Every line holds one hit, so each bucket holds as many hits as it has lines.
        std::int32_t previous = 0;
        for (const TDistribItem& item : items) {
            EXPECT_EQ(item.Hits, item.LastLine - previous);
            previous = item.LastLine;
        }
        if (!items.empty()) {
            // Three buckets of 33 percent add up to 99. Among these cases that happens for the
            // scope of three lines, which gets thirds although step 2 was asked for.
            EXPECT_EQ(items.back().Percent, c.Lines == 3 || (c.Lines > 5 && c.Step == 5) ? 99 : 100);
        }
    }
}

TEST(DistributionTest, OneLineHoldsEveryHitOfTheScopeAndNoneOfOtherFiles) {
    const std::vector<TDistribFile> corpus{EvenFile(1, 50), EvenFile(8, 10)};
    // Each hit is a file index and an offset within that file. The first file's single line runs
    // from 0 to 49, so the hit on its last byte still counts.
    const std::vector<TDistribHit> hits{{0, 0}, {0, 20}, {0, 49}, {1, 0}, {1, 15}};
    // The second argument is the scope: a file's index, or -1 for the whole corpus, as in the
    // tests below.
    const TDistribItems items = ComputeDistribution(corpus, 0, hits, 3);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Percent, 100);
    EXPECT_EQ(items[0].LastLine, 1);
    EXPECT_EQ(items[0].Hits, 3);
    // The second file alone counts only its own hits.
    EXPECT_EQ(DistribTotal(ComputeDistribution(corpus, 1, hits, 3)), 2);
}

TEST(DistributionTest, ThirdsAreLabelledUpTo99AndEndAtTheScopesEnd) {
    const std::vector<TDistribFile> corpus{EvenFile(100, 10)};
    const TDistribItems items = ComputeDistribution(corpus, -1, HitPerLine(0, 100, 10), 5);
    ASSERT_EQ(items.size(), 3u);
    // The ends are rounded to the nearest line: a third of 100 is 33.3 and gives 33, two thirds
    // are 66.7 and give 67. The middle bucket therefore has 34 lines.
    EXPECT_EQ(LastLines(items), (std::vector<std::int32_t>{33, 67, 100}));
    EXPECT_EQ(HitCounts(items), (std::vector<std::int32_t>{33, 34, 33}));
    // The last bucket ends at the size of the scope, 1000, and not at the last line's break at
    // 999.
    EXPECT_EQ(items.back().EndOffset, 1000);
    // Percent labels repeat the previous bucket's end, while line labels start one line after it.
    const char* percent[] = {"0 - 33", "33 - 66", "66 - 99"};
    const char* lines[] = {"1 - 33", "34 - 67", "68 - 100"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(DistribBarLabel(items, i, true), percent[i]);
        EXPECT_EQ(DistribBarLabel(items, i, false), lines[i]);
    }
    EXPECT_EQ(DistribAxisTitle(true), "Percent");
    EXPECT_EQ(DistribAxisTitle(false), "Lines");
}

TEST(DistributionTest, TwoPercentStepsOfAThousandLinesEndEveryTwentyLines) {
    const std::vector<TDistribFile> corpus{EvenFile(1000, 10)};
    // Buckets depend on the lines alone, so an empty hit list still gives all fifty: 1000 lines at
    // 2 percent are 20 lines each.
    const TDistribItems items = ComputeDistribution(corpus, 0, {}, 0);
    ASSERT_EQ(items.size(), 50u);
    for (std::size_t c = 1; c <= items.size(); ++c) {
        EXPECT_EQ(items[c - 1].Percent, 2 * static_cast<std::int32_t>(c));
        EXPECT_EQ(items[c - 1].LastLine, 20 * static_cast<std::int32_t>(c));
    }
}

TEST(DistributionTest, AHitOnTheBreakEndingASliceCountsInThatSlice) {
    // Ten lines of 10 bytes: line 5 ends with its break at offset 49.
    const std::vector<TDistribFile> corpus{EvenFile(10, 10)};
    const TDistribItems items = ComputeDistribution(corpus, 0, {{0, 49}, {0, 50}, {0, 99}}, 6);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].EndOffset, 49);
    EXPECT_EQ(HitCounts(items), (std::vector<std::int32_t>{1, 2}));
}

TEST(DistributionTest, TheWholeCorpusRunsOnPastTwoGibibytes) {
    // Two files of 1.5 GiB each, 3 lines apiece: the second file's lines end past 2^31 and 2^32.
    const std::int64_t size = 3LL << 29;
    // Each line is 2^29 bytes long. The two files together come to 3221225472 bytes, which a
    // signed 32-bit offset cannot hold.
    const std::int64_t line = size / 3;
    const std::vector<TDistribFile> corpus{EvenFile(3, line), EvenFile(3, line)};
    // Offsets are relative to each hit's own file. For the whole corpus the size of the first file
    // is added to those of the second, so its hit at 10 counts as size + 10 and lands in the
    // second half with the two after it.
    const std::vector<TDistribHit> hits{{0, 10}, {1, 10}, {1, line + 10}, {1, 2 * line + 10}};
    const TDistribItems items = ComputeDistribution(corpus, -1, hits, 6);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].EndOffset, size);  // line 3 is the first file's last: the second's start
    EXPECT_EQ(items[1].EndOffset, 2 * size);
    EXPECT_EQ(HitCounts(items), (std::vector<std::int32_t>{1, 3}));
}

TEST(DistributionTest, MarksShowHitsAndShare) {
    // A total of 0 has no share to compute, so it gets a plain 0% without decimals. Zero hits out
    // of a real total keep both decimals.
    EXPECT_EQ(DistribMarkText(0, 0), "0 (0%)");
    EXPECT_EQ(DistribMarkText(1, 3), "1 (33.33%)");
    EXPECT_EQ(DistribMarkText(0, 3), "0 (0.00%)");
    EXPECT_EQ(DistribMarkText(3, 3), "3 (100.00%)");
}

TEST(DistributionTest, SavedTableAlignsItsColumns) {
    // Each item lists percent, last line, hits and end offset. The values are aligned right in
    // columns of 3, 8 and 7 characters with nothing between them, so the second row, which fills
    // each column, reads as one run of digits.
    const TDistribItems items{{5, 7, 0, 0}, {100, 12345678, 1234567, 0}};
    TStringTextOutput output;
    SaveDistribution(output, items);
    EXPECT_EQ(output.Text,
              "  %     Line    Hits\r\n"
              "--------------------\r\n"
              "  5       7      0\r\n"
              "100123456781234567\r\n");
    // An empty distribution still gives the heading and the rule.
    EXPECT_EQ(DistributionTableText({}), "  %     Line    Hits\r\n--------------------\r\n");
}

TEST(DistributionTest, HeaderShowsOnlyTheRestrictionsTheSearchUsed) {
    TSearchRec plain;
    plain.Syntax = sxRegExp;
    plain.SearchFlags = sfCaseSensitive;
    plain.HitFrequency = 1;
    const std::vector<TDistribHeaderRow> rows = DistributionHeaderRows(plain, "th.", 42);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (TDistribHeaderRow{{"Search pattern:", "th."}, {"Hits:", "42"}}));
    // The flag says case sensitive and the row says ignore case, so a set flag shows as OFF. The
    // search below leaves the flag out and gets ON.
    EXPECT_EQ(rows[1], (TDistribHeaderRow{{"Search:", "Regex"}, {"Ignore case:", "OFF"}, {"Freq. of hits:", "1"}, {"Sent. mode:", "OFF"}}));

    TSearchRec all;
    all.Syntax = sxTag;
    // With these flags and the texts below, every optional row appears. The rows keep a fixed
    // order behind the two basic ones, and the heading pattern has a row to itself.
    all.SearchFlags = sfSentenceMode | sfSkipEqual | sfHeadingSearch | sfContextSearch;
    all.SkipCharsText = "-";
    all.EqualCharsText = "aä";
    all.HeadStart = "<h>";
    all.HeadStop = "</h>";
    all.HeadPattern = "war";
    all.TextStart = "<t>";
    all.TextStop = "</t>";
    all.LeftContext = "in";
    all.RightContext = "of";
    const std::vector<TDistribHeaderRow> full = DistributionHeaderRows(all, "x", 0);
    ASSERT_EQ(full.size(), 7u);
    EXPECT_EQ(full[1][0].second, "Tag");
    EXPECT_EQ(full[1][1].second, "ON");
    EXPECT_EQ(full[1][3].second, "ON");
    EXPECT_EQ(full[2], (TDistribHeaderRow{{"Skipping characters:", "-"}, {"Equal characters:", "aä"}}));
    EXPECT_EQ(full[3], (TDistribHeaderRow{{"Heading start:", "<h>"}, {"Heading stop:", "</h>"}}));
    EXPECT_EQ(full[4], (TDistribHeaderRow{{"Heading match:", "war"}}));
    EXPECT_EQ(full[5], (TDistribHeaderRow{{"Text start:", "<t>"}, {"Text stop:", "</t>"}}));
    EXPECT_EQ(full[6], (TDistribHeaderRow{{"Left context:", "in"}, {"Right context:", "of"}}));
    EXPECT_EQ(DistributionCaption("the"), "Hits Distribution for: the");
}

}  // namespace
