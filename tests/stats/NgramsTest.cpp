// N-grams and clusters: counts and ranges over texts, sentence ends as boundaries, the places a
// hit may take in a cluster, the listing filters, and the counting table against a plain map on
// many distinct n-grams.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "stats/Ngrams.h"
#include "stats/StatsFixture.h"

namespace {

std::map<std::string, std::pair<long long, long long>> Listed(const TStatsTable& table) {
    std::map<std::string, std::pair<long long, long long>> listed;
    for (const TStatsRow& row : table.Rows) listed[row[1].Text] = {std::stoll(row[2].Text), std::stoll(row[3].Text)};
    return listed;
}

struct TNgramCase {
    const char* Name;
    std::vector<std::string> Texts;
    int N;
    bool Sentences;
    std::map<std::string, std::pair<long long, long long>> Expected;  // freq, range
};

const TNgramCase NgramCases[] = {
    {"BigramsOverTwoTexts", {"a b c a b", "A B"}, 2, false, {{"a b", {3, 2}}, {"b c", {1, 1}}, {"c a", {1, 1}}}},
    {"NoNgramSpansTwoTexts", {"a b", "c"}, 3, false, {}},
    {"SentenceEndsAreIgnoredWhenAsked", {"a b. c d"}, 2, false, {{"a b", {1, 1}}, {"b c", {1, 1}}, {"c d", {1, 1}}}},
    {"SentenceEndsAreBoundaries", {"a b. c d! e"}, 2, true, {{"a b", {1, 1}}, {"c d", {1, 1}}}},
    // "Mr." closes an abbreviation (smart detection), so no sentence ends there.
    {"AnAbbreviationIsNoBoundary", {"see Mr. Smith go. Now"}, 3, true, {{"see mr smith", {1, 1}}, {"mr smith go", {1, 1}}}},
    {"TrigramsWithinOneSentence", {"a b c d. a b c"}, 3, true, {{"a b c", {2, 1}}, {"b c d", {1, 1}}}},
};

class NgramCountTest : public ::testing::TestWithParam<TNgramCase> {};

TEST_P(NgramCountTest, FreqAndRange) {
    const TNgramCase& c = GetParam();
    TStatsFixture fixture;
    const std::vector<std::string> exceptions;
    TSentenceRule rule(".!?", true, exceptions, fixture.tables);
    fixture.Read(c.Texts, fixture.Rules(&rule));
    TNgramCounter counter(c.N);
    for (const TTextWords& text : fixture.texts) counter.AddText(text, c.Sentences);
    EXPECT_EQ(Listed(NgramTable(counter, fixture.ids, {})), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NgramCountTest, ::testing::ValuesIn(NgramCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TClusterCase {
    const char* Name;
    const char* Hit;
    TClusterPosition Position;
    int N;
    std::map<std::string, std::pair<long long, long long>> Expected;
};

// "x y z x y w": hits of "x" at words 0 and 3, of "x y" at 0-1 and 3-4.
const TClusterCase ClusterCases[] = {
    {"HitOnTheLeft", "x", TClusterPosition::Left, 2, {{"x y", {2, 1}}}},
    {"HitOnTheRight", "x", TClusterPosition::Right, 2, {{"z x", {1, 1}}}},
    // Every 3-gram holds an x; each is counted once.
    {"HitAnywhere", "x", TClusterPosition::Any, 3, {{"x y z", {1, 1}}, {"y z x", {1, 1}}, {"z x y", {1, 1}}, {"x y w", {1, 1}}}},
    {"TwoWordHitOnTheRight", "x y", TClusterPosition::Right, 3, {{"z x y", {1, 1}}}},
    {"HitLongerThanTheNgram", "x y z", TClusterPosition::Any, 2, {}},
};

class ClusterTest : public ::testing::TestWithParam<TClusterCase> {};

TEST_P(ClusterTest, NgramsHoldingTheHit) {
    const TClusterCase& c = GetParam();
    TStatsFixture fixture;
    fixture.Read({"x y z x y w"});
    TNgramCounter counter(c.N);
    counter.AddStarts(fixture.texts[0], ClusterStarts(fixture.texts[0], fixture.HitsOf(c.Hit), c.N, c.Position), false);
    EXPECT_EQ(Listed(NgramTable(counter, fixture.ids, {})), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClusterTest, ::testing::ValuesIn(ClusterCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(NgramTableTest, FiltersAndOrder) {
    TStatsFixture fixture;
    fixture.Read({"b c a b c a b", "a b", "c a"});
    TNgramCounter counter(2);
    for (const TTextWords& text : fixture.texts) counter.AddText(text, false);
    auto order = [&](const TNgramQuery& query) {
        std::vector<std::string> listed;
        for (const TStatsRow& row : NgramTable(counter, fixture.ids, query).Rows) listed.push_back(row[1].Text);
        return listed;
    };
    // a b 3 (2 texts), b c 2, c a 3 (2 texts): equal freqs in byte order.
    EXPECT_EQ(order({}), (std::vector<std::string>{"a b", "c a", "b c"}));
    EXPECT_EQ(order({3, 1, {}}), (std::vector<std::string>{"a b", "c a"}));
    EXPECT_EQ(order({1, 2, {}}), (std::vector<std::string>{"a b", "c a"}));
    EXPECT_EQ(order({1, 1, [](const std::string& w) { return w == "c"; }}), (std::vector<std::string>{"a b"}));
    EXPECT_THROW(TNgramCounter(1), std::invalid_argument);
    EXPECT_THROW(TNgramCounter(7), std::invalid_argument);
}

TEST(NgramCounterTest, AgreesWithAMapOnManyDistinctNgrams) {
    // Enough distinct 4-grams to make the table grow several times.
    TTextWords text;
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) text.Ids.push_back(random() % 40);
    TNgramCounter counter(4);
    counter.AddText(text, false);
    std::map<std::vector<std::uint32_t>, long long> expected;
    for (std::size_t i = 0; i + 4 <= text.Ids.size(); ++i)
        ++expected[std::vector<std::uint32_t>(text.Ids.begin() + long(i), text.Ids.begin() + long(i) + 4)];
    ASSERT_EQ(counter.Size(), expected.size());
    for (std::size_t entry = 0; entry < counter.Size(); ++entry) {
        const std::vector<std::uint32_t> key(counter.Words(entry), counter.Words(entry) + 4);
        ASSERT_EQ(counter.Freq(entry), expected.at(key));
    }
}

}  // namespace
