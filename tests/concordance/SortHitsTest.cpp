/*
 * Checks how SortHits orders a list of hits by words, letters or the order of finding, and that
 * tied hits land exactly where a plain quicksort puts them. The fixture fills a list with numbered
 * hits, sorts it and reads back either words or numbers. CompareWords tests the comparison of two
 * words without a list. The last two tests sort random hits twice, once with SortHits and once
 * with ReferenceSort, which compares hits through CompareHits under the keys stored in the list,
 * and expect the same arrangement.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Program.h"
#include "concordance/ConcordItems.h"
#include "concordance/SortHits.h"
#include "concordance/SortKeys.h"
#include "text/CharTables.h"

namespace {

class SortHitsTest : public ::testing::Test {
protected:
    SortHitsTest() : program({"/nonexistent/p/", "/nonexistent/c/", "/nonexistent/t/"}) {
        program.Config.SetDefaults();
        RebuildCharTables(program);
    }

    // Hits numbered in order, each with one word (or none) at key, told apart by their number.
    void AddHits(TSortKey key, const std::vector<std::optional<std::string>>& words) {
        for (const auto& word : words) {
            auto item = std::make_unique<TConcordItem>();
            // Has to be read before the hit is added, so that the first one gets 0. Later sorts
            // move the hits but keep these numbers, which Order reports.
            item->OrderIndex = list.Count();
            item->KeyWords.SetOrClear(key, word);
            list.Add(std::move(item));
        }
    }

    std::vector<std::string> Words(TSortKey key) const {
        std::vector<std::string> words;
        // An absent word and an empty one sort differently, so the absent one gets a text of its
        // own here.
        for (int i = 0; i < list.Count(); ++i) words.push_back(list.Item(i).KeyWords.Words()[key].value_or("<absent>"));
        return words;
    }

    std::vector<int> Order() const {
        std::vector<int> order;
        for (int i = 0; i < list.Count(); ++i) order.push_back(list.Item(i).OrderIndex);
        return order;
    }

    void Sort(TSortKey first, bool firstReverse = false, TSortKey second = skNone, bool secondReverse = false) {
        SortHits(program, list, first, firstReverse, second, secondReverse, skNone, false, nullptr);
    }

    int CompareWords(TSortKey key, bool reverse, const std::string& a, const std::string& b) {
        TConcordItem x, y;
        x.KeyWords.Set(key, a);
        y.KeyWords.Set(key, b);
        // The environment is made anew on each call, so changes to the options between two calls
        // take effect.
        return CompareByKey(TSortEnvironment::From(program.Config, *program.CharTables), x, y, key, reverse);
    }

    Program program;
    TConcordItems list;
};

}  // namespace

TEST_F(SortHitsTest, ReverseGroupsWordsByTheirEndings) {
    AddHits(skSearchTerm, {"walked", "talked", "ked"});
    Sort(skSearchTerm, true);
    // Read from the end the words are "dek", "deklat" and "deklaw". The shorter one comes first as
    // the beginning of the others, then t before w.
    EXPECT_EQ(Words(skSearchTerm), (std::vector<std::string>{"ked", "talked", "walked"}));
    EXPECT_EQ(list.FirstKey, skSearchTerm);
    EXPECT_TRUE(list.FirstReverse);
}

TEST_F(SortHitsTest, AbsentWordsComeLast) {
    AddHits(skLeft1, {std::nullopt, "b", std::nullopt, "a", ""});
    Sort(skLeft1);
    // The empty word is a word and sorts before "a"; only hits with no word at all go to the end.
    // They stay there in the reverse sort below, too.
    EXPECT_EQ(Words(skLeft1), (std::vector<std::string>{"", "a", "b", "<absent>", "<absent>"}));
    Sort(skLeft1, true);
    EXPECT_EQ(Words(skLeft1).back(), "<absent>");
}

TEST_F(SortHitsTest, LettersSortAToZWithUnletteredHitsLast) {
    AddHits(skSearchTerm, {"w", "w", "w", "w"});
    // Hit 0 has c, hit 1 none, hit 2 a and hit 3 b, which gives 2, 3, 0, 1. Reverse compares words
    // from their ends and has no meaning for a single letter, so both passes expect this order.
    const unsigned char letters[] = {'c', NoLetter, 'a', 'b'};
    for (int i = 0; i < 4; ++i) list.Item(i).Letter = letters[i];
    for (bool reverse : {false, true}) {
        Sort(skLetter, reverse);
        EXPECT_EQ(Order(), (std::vector<int>{2, 3, 0, 1})) << reverse;
    }
    // Reverse means nothing for the order of finding either.
    Sort(skOriginalOrder, true);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SortHitsTest, WordComparisonFollowsTheOptions) {
    struct Case {
        const char* Name;
        bool IgnoreCase, Skip, Reverse;
        std::string A, B;
        int Expected;
    };
    // With case counting, the capital sorts after the small letter from the front ("The" against
    // "the" is 1) but before it from the end ("thE" against "the" is -1). Both directions are
    // fixed here.
    const Case cases[] = {
        {"case counts", false, false, false, "The", "the", 1},
        {"case ignored", true, false, false, "The", "the", 0},
        {"case ignored from the end", true, false, true, "THE", "the", 0},
        {"from the end, case counts", false, false, true, "thE", "the", -1},
        {"collation, not bytes", false, false, false, "apple", "Banana", -1},
        {"skipping characters left out", false, true, false, "co-operate", "cooperate", 0},
        {"skipping characters left out from the end", false, true, true, "co=operate", "cooperate", 0},
        {"skipping needs its option", false, false, false, "co-operate", "cooperate", -1},
        {"an ending first", false, false, true, "ked", "walked", -1},
    };
    program.Config.SkippingChars = "-=";
    for (const Case& c : cases) {
        program.Config.IgnoreCase = c.IgnoreCase;
        program.Config.UseSkipEqualChars = c.Skip;
        EXPECT_EQ(CompareWords(skLeft2, c.Reverse, c.A, c.B), c.Expected) << c.Name;
        // Swapping the words must swap the sign, which a sort needs from its comparison; equal
        // words give 0 both ways.
        EXPECT_EQ(CompareWords(skLeft2, c.Reverse, c.B, c.A), -c.Expected) << c.Name;
    }
}

TEST_F(SortHitsTest, LaterKeysBreakTies) {
    AddHits(skLeft1, {"b", "a", "b", "a"});
    const char* rights[] = {"y", "z", "x", "y"};
    for (int i = 0; i < 4; ++i) list.Item(i).KeyWords.Set(kwRight1, rights[i]);
    Sort(skLeft1, false, skRight1);
    // Hits 1 and 3 share "a" on the left and are ordered by "z" and "y" on the right, giving 3, 1.
    // Hits 0 and 2 share "b" with "y" and "x", giving 2, 0.
    EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2, 0}));

    // Levels replace the three keys.
    TSortLevels levels{{skRight1, false}, {skLeft1, true}};
    // The skLeft1 passed as first key is ignored once levels are given. By the right word hit 2
    // (x) comes first, 0 and 3 (y) tie, and 1 (z) is last. The reversed left key then puts 3 (a)
    // before 0 (b), since reverse means comparing from the end and not descending order.
    SortHits(program, list, skLeft1, false, skNone, false, skNone, false, &levels);
    EXPECT_EQ(Order(), (std::vector<int>{2, 3, 0, 1}));
    ASSERT_TRUE(list.SortLevels.has_value());
    EXPECT_EQ(*list.SortLevels, levels);
}

TEST_F(SortHitsTest, NoKeyLeavesTheOrderAsItIs) {
    AddHits(skSearchTerm, {"c", "a", "b", "d", "e"});
    Sort(skNone);
    // Treating all five hits as ties and partitioning them would exchange 0 with 4 and 1 with 3,
    // so a sort without a key must leave the list alone.
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// The quicksort as the list is sorted by it, comparing hits one by one: equal hits end up where
// its partitioning leaves them, and the sort must leave them exactly there too.
void ReferenceSort(const Program& program, TConcordItems& list, int lo, int hi) {
    // Needs at least one hit in lo to hi, because the pivot is read before any bound is checked.
    int i = lo;
    do {
        i = lo;
        int j = hi;
        // A copy, because the exchanges below can move the hit in the middle while it is still
        // being compared against.
        const TConcordItem pivotCopy = list.Item((lo + hi) / 2);
        do {
            while (CompareHits(program, list, list.Item(i), pivotCopy) < 0) ++i;
            while (CompareHits(program, list, list.Item(j), pivotCopy) > 0) --j;
            // Both scans stop at hits equal to the pivot, so ties are exchanged as well. Two tied
            // hits 0 and 1 therefore come out as 1, 0, which is the kind of placement SortHits has
            // to reproduce.
            if (i <= j) {
                list.Exchange(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j) ReferenceSort(program, list, lo, j);
        // Recursion handles the left part, and the outer loop goes on with the right part from i
        // to hi.
        lo = i;
    } while (i < hi);
}

TEST_F(SortHitsTest, EqualHitsEndWhereTheQuicksortLeavesThem) {
    // Few distinct words in mixed case, so that most hits tie under the keys asked for.
    const std::vector<std::optional<std::string>> vocabulary = {"the", "The", "THE", "cat", "Cat", "co-op",
                                                                "coop", "dog", "ked", "talked", std::nullopt};
    std::mt19937 random(7);
    // The words of the hits in poolCount pools, taken in turn, as after a search and further
    // searches appended to the list (or the files of a parallel search).
    auto fill = [&](TConcordItems& target, int poolCount) {
        // Draws from a copy, so the shared generator never advances and every call produces the
        // same 400 hits, whatever the number of pools.
        std::mt19937 copy = random;
        std::vector<std::shared_ptr<TWordPool>> pools;
        for (int p = 0; p < poolCount; ++p) pools.push_back(std::make_shared<TWordPool>());
        for (int h = 0; h < 400; ++h) {
            auto item = std::make_unique<TConcordItem>();
            item->OrderIndex = h;
            // Gives each pool one unbroken run of hits: with three pools, hits 0 to 133, 134 to
            // 266 and 267 to 399.
            item->KeyWords = TKeyWords(pools[static_cast<std::size_t>(h * poolCount / 400)]);
            for (int k = 0; k < 7; ++k) item->KeyWords.SetOrClear(k, vocabulary[copy() % vocabulary.size()]);
            item->Letter = copy() % 3 == 0 ? NoLetter : static_cast<unsigned char>('a' + copy() % 4);
            target.Add(std::move(item));
        }
    };
    struct Request {
        TSortKey First;
        bool FirstReverse;
        TSortKey Second;
        bool SecondReverse;
        bool IgnoreCase;
        bool Skip;
    };
    const Request requests[] = {
        {skSearchTerm, false, skNone, false, false, false},
        {skSearchTerm, false, skNone, false, true, false},
        {skLeft1, true, skRight1, false, true, false},
        {skRight2, false, skLetter, false, false, true},
        {skLetter, false, skLeft3, true, false, false},
        {skLeft2, false, skSearchTerm, true, true, true},
    };
    program.Config.SkippingChars = "-";
    for (const Request& r : requests)
        for (int poolCount : {1, 3}) {
            program.Config.IgnoreCase = r.IgnoreCase;
            program.Config.UseSkipEqualChars = r.Skip;
            TConcordItems sorted, expected;
            fill(sorted, poolCount);
            // The reference always uses one pool, so the case with three also shows that the
            // spread of words over pools does not affect the order.
            fill(expected, 1);
            SortHits(program, sorted, r.First, r.FirstReverse, r.Second, r.SecondReverse, skNone, false, nullptr);
            // CompareHits takes the keys from the list. SortHits stores them itself, but
            // ReferenceSort does not, so they are set by hand before it runs.
            expected.FirstKey = r.First;
            expected.FirstReverse = r.FirstReverse;
            expected.SecondKey = r.Second;
            expected.SecondReverse = r.SecondReverse;
            ReferenceSort(program, expected, 0, expected.Count() - 1);
            // The numbers are unique here, so comparing them reveals any two tied hits that
            // changed places.
            std::vector<int> got, want;
            for (int i = 0; i < sorted.Count(); ++i) got.push_back(sorted.Item(i).OrderIndex);
            for (int i = 0; i < expected.Count(); ++i) want.push_back(expected.Item(i).OrderIndex);
            EXPECT_EQ(got, want) << int(r.First) << "," << int(r.Second) << " in " << poolCount << " pools";
            // And the result is in order by the comparison itself.
            for (int i = 1; i < sorted.Count(); ++i)
                ASSERT_LE(CompareHits(program, sorted, sorted.Item(i - 1), sorted.Item(i)), 0) << i;
        }
}

TEST_F(SortHitsTest, ManyLevelsSortAsTheQuicksortDoes) {
    // Levels whose ranks together need more than 64 bits (the order of finding,
    // twelve times over, after words and letters) sort, too, exactly where the quicksort leaves the hits.
    const std::vector<std::optional<std::string>> vocabulary = {"the", "The", "cat", "dog", std::nullopt};
    std::mt19937 random(11);
    auto fill = [&](TConcordItems& target) {
        std::mt19937 copy = random;
        for (int h = 0; h < 300; ++h) {
            auto item = std::make_unique<TConcordItem>();
            // Only 40 different numbers for 300 hits, so ties remain even under the order of
            // finding. Each such rank takes 6 bits, and twelve levels of them 72.
            item->OrderIndex = static_cast<std::int32_t>(copy() % 40);
            for (int k = 0; k < 7; ++k) item->KeyWords.SetOrClear(k, vocabulary[copy() % vocabulary.size()]);
            item->Letter = copy() % 2 == 0 ? NoLetter : static_cast<unsigned char>('a' + copy() % 3);
            target.Add(std::move(item));
        }
    };
    TSortLevels levels = {{skLeft1, false}, {skLetter, false}, {skRight1, true}};
    for (int n = 0; n < 12; ++n) levels.push_back({skOriginalOrder, false});
    TConcordItems sorted, expected;
    fill(sorted);
    fill(expected);
    SortHits(program, sorted, skNone, false, skNone, false, skNone, false, &levels);
    // Stands in for what SortHits stores, so that CompareHits uses the levels for the reference
    // too.
    expected.SortLevels = levels;
    ReferenceSort(program, expected, 0, expected.Count() - 1);
    ASSERT_EQ(sorted.Count(), expected.Count());
    for (int i = 0; i < sorted.Count(); ++i) {
        EXPECT_EQ(sorted.Item(i).OrderIndex, expected.Item(i).OrderIndex) << i;
        // The numbers repeat in this test, so words and letter are compared as well to tell the
        // hits apart.
        EXPECT_EQ(sorted.Item(i).KeyWords, expected.Item(i).KeyWords) << i;
        EXPECT_EQ(sorted.Item(i).Letter, expected.Item(i).Letter) << i;
    }
}
