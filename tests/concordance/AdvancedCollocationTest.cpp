// Advanced collocation: the texts a hit gives for chosen word positions, the count of equal texts
// (case ignored or not) with its order and shares, the rows shown, the progress dialog and its
// Cancel, counts beyond the range of 16 bits, and the whole numbers "Show first:" and the command
// line options take.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Program.h"
#include "base/Errors.h"
#include "concordance/AdvancedCollocation.h"
#include "concordance/ConcordItems.h"
#include "concordance/SortKeys.h"
#include "support/OutputTestCorpus.h"
#include "text/CharTables.h"

namespace {

using TWords = std::array<std::optional<std::string>, 7>;  // by key code: 0, 3L, 2L, 1L, 1R, 2R, 3R

// Words in reading order: 3L, 2L, 1L, hit, 1R, 2R, 3R ("" for none).
TWords InOrder(const std::array<const char*, 7>& words) {
    // A word's place in reading order differs from its key code, so this table maps one to the
    // other. The hit stands fourth in reading order but has code 0: in InOrder({"", "", "", "a",
    // "x", "", ""}) the "a" goes to slot 0 and the "x" to slot 4.
    static const TSortKey keys[7] = {skLeft3, skLeft2, skLeft1, skSearchTerm, skRight1, skRight2, skRight3};
    TWords result;
    // An empty string leaves its slot without a value, which stands for a word missing at the edge
    // of a text.
    for (int i = 0; i < 7; ++i)
        if (*words[static_cast<std::size_t>(i)]) result[keys[i]] = words[static_cast<std::size_t>(i)];
    return result;
}

// Keeps the keys in the order given. The tests list them from left to right, as the words stand in
// the text.
TSortLevels Levels(std::initializer_list<TSortKey> keys) {
    TSortLevels levels;
    for (TSortKey key : keys) levels.push_back({key, false});
    return levels;
}

// Holds the hit list that AddHit and AddPairs fill and that Count reads. Hits add up within one
// test, so a second Count after more calls of AddPairs covers the earlier hits too; each test
// starts with an empty list.
class AdvancedCollocationTest : public ::testing::Test {
protected:
    // The character tables must exist before the first count, because Count and RowTexts both
    // dereference program.CharTables.
    AdvancedCollocationTest() : program({"/nonexistent/p/", "/nonexistent/c/", "/nonexistent/t/"}) {
        program.Config.SetDefaults();
        RebuildCharTables(program);
    }

    void AddHit(const TWords& words) {
        auto item = std::make_unique<TConcordItem>();
        // Taken before the hit is added, so the first hit gets 0 and the number equals its place
        // in the list. The representatives checked below are such places.
        item->OrderIndex = hits.Count();
        for (int k = 0; k < KeyWordCount; ++k) item->KeyWords.SetOrClear(k, words[static_cast<std::size_t>(k)]);
        hits.Add(std::move(item));
    }
    // Hits with only a search term and a first right word.
    void AddPairs(const std::vector<std::pair<const char*, const char*>>& pairs) {
        for (const auto& [hit, right] : pairs) AddHit(InOrder({"", "", "", hit, right, "", ""}));
    }

    // Passes the recording factory on, so a test can read in progress.Record what the dialog was
    // told, even when the count ends with EAbort.
    TCollocationCount Count(const TSortLevels& levels, bool ignoreCase) {
        return CountCollocations(hits, levels, TCollocationCompare{*program.CharTables, ignoreCase}, progress);
    }
    // Gives each row as count, share and text joined by tabs. A show of 0 asks for all rows. With
    // ignoreCase the row text comes out in lower case although the entry keeps the case of its
    // hit, so pass the same value as to Count.
    std::vector<std::string> RowTexts(const TCollocationCount& count, bool ignoreCase, std::int64_t show = 0) {
        std::vector<std::string> lines;
        for (const TCollocationRow& row :
             CollocationRows(count, show, TCollocationCompare{*program.CharTables, ignoreCase}))
            lines.push_back(row.Count + "\t" + row.Pct + "\t" + row.Text);
        return lines;
    }

    Program program;
    TConcordItems hits;
    TRecordingProgressFactory progress;
};

}  // namespace

// Neighbouring positions are joined by a space and skipped ones by " ... ". For 1L and 2R of the
// full hit, the words "cat and" between them are left out, which gives "the ... purred".
TEST(CollocationTextTest, JoinsTheWordsOfTheLevelsAndMarksGaps) {
    const TWords full = InOrder({"sat", "on", "the", "cat", "and", "purred", "loudly"});
    const TWords atStart = InOrder({"", "", "", "The", "cat", "sat", "on"});
    const TWords atEnd = InOrder({"sat", "on", "the", "mat", "", "", ""});
    // The words are held by pointer, so the three hits above must outlive the table.
    const struct {
        TSortLevels Levels;
        const TWords* Words;
        const char* Text;
    } cases[] = {
        {Levels({skLeft1, skSearchTerm, skRight1}), &full, "the cat and"},
        {Levels({skSearchTerm}), &full, "cat"},
        {Levels({skLeft1, skRight1}), &full, "the ... and"},
        {Levels({skLeft2, skRight1}), &full, "on ... and"},
        {Levels({skLeft3, skSearchTerm, skRight3}), &full, "sat ... cat ... loudly"},
        {Levels({skRight1, skRight2, skRight3}), &full, "and purred loudly"},
        // Near the start of a text the left words are missing: a shorter text.
        {Levels({skLeft1, skSearchTerm, skRight1}), &atStart, "The cat"},
        // A missing first word before a gap: the text starts with the gap.
        {Levels({skLeft2, skRight1}), &atStart, " ... cat"},
        {Levels({skLeft1, skSearchTerm, skRight1}), &atEnd, "the mat"},
        // A missing word after a gap adds nothing, not even the gap.
        {Levels({skLeft1, skRight2}), &atEnd, "the"},
        {Levels({skLeft1, skRight2}), &full, "the ... purred"},
    };
    for (const auto& c : cases) {
        TConcordItem hit;
        for (int k = 0; k < KeyWordCount; ++k) hit.KeyWords.SetOrClear(k, (*c.Words)[static_cast<std::size_t>(k)]);
        // The caption is printed on a failure and tells which levels the case used.
        EXPECT_EQ(CollocationText(c.Levels, hit), c.Text) << CollocationCaption(c.Levels);
    }
}

TEST(CollocationTextTest, CaptionNamesTheLevels) {
    EXPECT_EQ(CollocationCaption(Levels({skLeft1, skSearchTerm, skRight1})), "Advanced Collocation - 1L, 0, 1R");
    EXPECT_EQ(CollocationCaption(Levels({skLeft3, skRight3})), "Advanced Collocation - 3L, 3R");
}

// Hits 0, 2 and 4 give "the cat sat", hits 1 and 5 "a cat ran" and hit 3 "cat sat". The shares are
// taken of all six hits, so 2 of 6 shows as 33.3333%. A hit without a left word is counted under
// its shorter text and not joined to a longer one.
TEST_F(AdvancedCollocationTest, CountsFirstLeftHitAndFirstRight) {
    AddHit(InOrder({"", "", "the", "cat", "sat", "", ""}));
    AddHit(InOrder({"", "", "a", "cat", "ran", "", ""}));
    AddHit(InOrder({"", "", "the", "cat", "sat", "", ""}));
    AddHit(InOrder({"", "", "", "cat", "sat", "", ""}));  // at the start of a text
    AddHit(InOrder({"", "", "the", "cat", "sat", "", ""}));
    AddHit(InOrder({"", "", "a", "cat", "ran", "", ""}));
    TCollocationCount count = Count(Levels({skLeft1, skSearchTerm, skRight1}), true);
    EXPECT_EQ(count.HitCount, 6);
    EXPECT_EQ(RowTexts(count, true),
              (std::vector<std::string>{"3\t50.0000%\tthe cat sat", "2\t33.3333%\ta cat ran", "1\t16.6667%\tcat sat"}));
    // An assertion that ends the test, since the lines below index the entries.
    ASSERT_EQ(count.Entries.size(), 3u);
    // Each entry is represented by the first hit that gave it.
    EXPECT_EQ(count.Entries[0].Representative, 0);
    EXPECT_EQ(count.Entries[1].Representative, 1);
    EXPECT_EQ(count.Entries[2].Representative, 3);
}

// With case ignored the first three hits fall together, 3 of 4 or 75%. With case kept the same
// hits give four texts of one hit each.
TEST_F(AdvancedCollocationTest, CaseIsIgnoredOnlyWhenTheOptionsSaySo) {
    AddPairs({{"The", "cat"}, {"the", "cat"}, {"THE", "Cat"}, {"the", "dog"}});
    const TSortLevels levels = Levels({skSearchTerm, skRight1});
    TCollocationCount folded = Count(levels, true);
    EXPECT_EQ(RowTexts(folded, true), (std::vector<std::string>{"3\t75.0000%\tthe cat", "1\t25.0000%\tthe dog"}));
    // The representative is the first hit, shown in lower case.
    EXPECT_EQ(folded.Entries[0].Text, "The cat");

    TCollocationCount exact = Count(levels, false);
    std::vector<std::string> rows = RowTexts(exact, false);
    // All four texts have the count 1, so the rows are sorted here and the check does not depend
    // on how ties are ordered.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"1\t25.0000%\tTHE Cat", "1\t25.0000%\tThe cat", "1\t25.0000%\tthe cat",
                                              "1\t25.0000%\tthe dog"}));
}

TEST_F(AdvancedCollocationTest, CountsDecreaseAndSharesAddUpToAHundred) {
    // 1 + 2 + ... + 9 hits of nine texts, interleaved so that no text comes in one run.
    const char* const words[] = {"ash", "birch", "cedar", "elm", "fir", "hazel", "larch", "oak", "yew"};
    // Round r adds the words from index r on, so word w comes in rounds 0 to w, w + 1 times: "ash"
    // once, "yew" nine times, 45 hits in all.
    for (int round = 0; round < 9; ++round)
        for (int w = round; w < 9; ++w) AddPairs({{"tree", words[w]}});
    TCollocationCount count = Count(Levels({skSearchTerm, skRight1}), true);
    // More than nine entries would take words[8 - i] below the start of the array, so the test
    // must end here if the number is wrong.
    ASSERT_EQ(count.Entries.size(), 9u);
    double shares = 0;
    std::int64_t counted = 0;
    for (std::size_t i = 0; i < count.Entries.size(); ++i) {
        // The most frequent text comes first: entry 0 is "tree yew" with 9 hits, entry 8 "tree
        // ash" with 1.
        EXPECT_EQ(count.Entries[i].Count, static_cast<std::int64_t>(9 - i));
        EXPECT_EQ(count.Entries[i].Text, std::string("tree ") + words[8 - i]);
        counted += count.Entries[i].Count;
    }
    for (const TCollocationRow& row : CollocationRows(count, 0, TCollocationCompare{*program.CharTables, true}))
        shares += std::stod(row.Pct);
    EXPECT_EQ(counted, hits.Count());
    // Each share is rounded to four decimals and is off by at most 0.00005. Nine rows can thus
    // miss 100 by 0.00045, which the tolerance of 0.001 covers.
    EXPECT_NEAR(shares, 100.0, 0.001);
}

TEST_F(AdvancedCollocationTest, ShowsTheFirstRowsAsAsked) {
    AddPairs({{"a", "x"}, {"a", "x"}, {"a", "x"}, {"a", "y"}, {"a", "y"}, {"a", "z"}});
    TCollocationCount count = Count(Levels({skRight1}), false);
    // 0 means all rows, and a number above the three entries gives no more than there are.
    const struct {
        std::int64_t Show;
        std::size_t Rows;
    } cases[] = {{0, 3}, {10, 3}, {3, 3}, {2, 2}, {1, 1}};
    for (const auto& c : cases) {
        std::vector<std::string> rows = RowTexts(count, false, c.Show);
        ASSERT_EQ(rows.size(), c.Rows) << c.Show;
        // The share stays 3 of 6 hits even when a single row is shown; cutting the list does not
        // change what the shares are taken of.
        EXPECT_EQ(rows.front(), "3\t50.0000%\tx");
    }
}

// The whole text must be a decimal number with an optional sign. "12x" is refused rather than read
// as 12, and twenty nines, too large for 64 bits, give no value rather than the nearest limit.
TEST(WholeNumberTest, TakesAWholeDecimalNumberAndNothingElse) {
    const struct {
        const char* Text;
        std::optional<long long> Value;
    } cases[] = {{"0", 0},
                 {"250", 250},
                 {"-7", -7},
                 {"+3", 3},
                 {"", std::nullopt},
                 {"x", std::nullopt},
                 {"12x", std::nullopt},
                 {"1.5", std::nullopt},
                 {"0x10", std::nullopt},
                 {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.Text), c.Value) << '"' << c.Text << '"';
    EXPECT_EQ(ShowFirstNumber("40"), 40);
    try {
        // The second character is the letter O, not a zero.
        ShowFirstNumber("4O");
        FAIL() << "no error";
    } catch (const EKwixelError& error) {
        EXPECT_STREQ(error.what(), "'4O' is not a number.");
    }
}

// The limit lies between 256 and 257 hits: at 256 the dialog gets its caption and maximum but is
// not shown. The maximum is the index of the last hit, 255 for 256 hits.
TEST_F(AdvancedCollocationTest, ProgressIsShownForManyHitsAndItsCancelStopsTheCount) {
    for (int i = 0; i < 256; ++i) AddPairs({{"a", "b"}});
    Count(Levels({skRight1}), false);
    EXPECT_EQ(progress.Record.Caption, "Advanced Collocation");
    EXPECT_FALSE(progress.Record.Shown);
    EXPECT_EQ(progress.Record.Maximum, 255);
    EXPECT_TRUE(progress.Record.Hidden);

    AddPairs({{"a", "c"}});  // 257 hits
    // The record outlives a count, so it is cleared; otherwise Hidden from the count before could
    // satisfy a later check.
    progress.Record = TProgressRecord{};
    Count(Levels({skRight1}), false);
    EXPECT_TRUE(progress.Record.Shown);
    // Of the indexes 0 to 256, only 0 and 256 are reported as positions.
    EXPECT_EQ(progress.Record.Positions, (std::vector<int>{0, 256}));

    progress.Record = TProgressRecord{};
    progress.Record.CancelAfterEvents = 2;
    EXPECT_THROW(Count(Levels({skRight1}), false), EAbort);
    // The dialog must be hidden on the way out through the exception as well.
    EXPECT_TRUE(progress.Record.Hidden);
}

// Both numbers matter: cut to 16 bits, 66000 would become 464. The second text's count of 4000
// would fit, but its representative 66000 would not.
TEST_F(AdvancedCollocationTest, CountsAndRepresentativesBeyondSixteenBits) {
    // 70000 hits: 66000 of one text, then 4000 of another whose first hit is hit 66000.
    for (int i = 0; i < 70000; ++i) AddPairs({{"the", i < 66000 ? "cat" : "dog"}});
    TCollocationCount count = Count(Levels({skSearchTerm, skRight1}), true);
    ASSERT_EQ(count.Entries.size(), 2u);
    EXPECT_EQ(count.Entries[0].Count, 66000);
    EXPECT_EQ(count.Entries[1].Count, 4000);
    EXPECT_EQ(count.Entries[1].Representative, 66000);
    EXPECT_EQ(RowTexts(count, true), (std::vector<std::string>{"66000\t94.2857%\tthe cat", "4000\t5.7143%\tthe dog"}));
}
