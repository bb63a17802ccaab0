// Collocates of a node inside a window, and their association measures, checked against the
// measures worked out here from their definitions over counts taken by hand from small texts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "stats/Associations.h"
#include "stats/StatsFixture.h"

namespace {

// The measures from their definitions: the expected count, and the log-likelihood over the four
// cells of the contingency table with the expected values of its margins. In texts this small the
// windows overlap and may hold more words than the text; a cell that is then not positive, or
// whose expected value is not, adds nothing.
struct TExpected {
    double MI, T, LogDice, G2;
};

TExpected FromDefinitions(double o, double fn, double fc, double n, double s) {
    const double e = fn * fc * s / n;
    const double windowWords = fn * s;
    const double observed[2][2] = {{o, windowWords - o}, {fc - o, n - windowWords - fc + o}};
    const double rows[2] = {windowWords, n - windowWords};
    const double columns[2] = {fc, n - fc};
    double g2 = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const double expected = rows[i] * columns[j] / n;
            if (observed[i][j] > 0 && expected > 0) g2 += observed[i][j] * std::log(observed[i][j] / expected);
        }
    return {std::log2(o / e), (o - e) / std::sqrt(o), 14 + std::log2(2 * o / (fn + fc)), 2 * g2};
}

struct TRowCase {
    std::string Word;
    long long O, Fc, Left, Right;
};

struct TWindowCase {
    const char* Name;
    int Left, Right;
    std::vector<TRowCase> Rows;  // counted by hand, in order of the word
};

// "x a b x c x a a x": words 0x 1a 2b 3x 4c 5x 6a 7a 8x, the node x at 0, 3, 5 and 8.
const TWindowCase WindowCases[] = {
    // One each side: a right of 0 and 5, left of 8; b left of 3; c right of 3 and left of 5 (more
    // often in windows than in the corpus, as overlapping windows allow).
    {"OneEachSide", 1, 1, {{"a", 3, 3, 1, 2}, {"b", 1, 1, 1, 0}, {"c", 2, 1, 1, 1}}},
    // Two each side: the nodes 3 and 5 stand in each other's windows.
    {"TwoEachSide", 2, 2, {{"a", 6, 3, 3, 3}, {"b", 2, 1, 1, 1}, {"c", 2, 1, 1, 1}, {"x", 2, 4, 1, 1}}},
    {"RightOnly", 0, 1, {{"a", 2, 3, 0, 2}, {"c", 1, 1, 0, 1}}},
};

class AssociationTableTest : public ::testing::TestWithParam<TWindowCase> {};

TEST_P(AssociationTableTest, CountsAndMeasuresMatchTheDefinitions) {
    const TWindowCase& c = GetParam();
    TStatsFixture fixture;
    fixture.Read({"x a b x c x A a x"});
    const std::vector<THitPlace> hits = fixture.HitsOf("x");
    ASSERT_EQ(hits.size(), 4u);
    TAssociationQuery query;
    query.Left = c.Left;
    query.Right = c.Right;
    const TStatsTable table =
        AssociationTable(fixture.texts, fixture.ids, CountIds(fixture.texts, fixture.ids.Size()), hits, query);

    std::map<std::string, const TStatsRow*> byWord;
    for (const TStatsRow& row : table.Rows) byWord[row[1].Text] = &row;
    ASSERT_EQ(byWord.size(), c.Rows.size());
    for (const TRowCase& expected : c.Rows) {
        SCOPED_TRACE(expected.Word);
        ASSERT_EQ(byWord.count(expected.Word), 1u);
        const TStatsRow& row = *byWord[expected.Word];
        EXPECT_EQ(row[2].Text, std::to_string(expected.O));
        EXPECT_EQ(row[3].Text, std::to_string(expected.Fc));
        EXPECT_EQ(row[4].Text, std::to_string(expected.Left));
        EXPECT_EQ(row[5].Text, std::to_string(expected.Right));
        const TExpected m = FromDefinitions(double(expected.O), 4, double(expected.Fc), 9, c.Left + c.Right);
        EXPECT_NEAR(row[6].Value, m.MI, 1e-9);
        EXPECT_NEAR(row[7].Value, m.T, 1e-9);
        EXPECT_NEAR(row[8].Value, m.LogDice, 1e-9);
        EXPECT_NEAR(row[9].Value, m.G2, 1e-9);
    }
    // Sorted by MI, descending, and ranked in that order.
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
        EXPECT_EQ(table.Rows[i][0].Text, std::to_string(i + 1));
        if (i > 0) {
            EXPECT_GE(table.Rows[i - 1][6].Value, table.Rows[i][6].Value);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AssociationTableTest, ::testing::ValuesIn(WindowCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(AssociationMeasuresTest, OneCaseWorkedByHand) {
    // O 10, f(n) 20, f(c) 50, N 1000, S 4: E = 4; cells 10, 70, 40, 880 against 4, 76, 46, 874.
    const TAssociationMeasures m = AssociationMeasures(10, 20, 50, 1000, 4);
    EXPECT_EQ(MeasureCell(m.MI).Text, "1.3219");
    EXPECT_EQ(MeasureCell(m.T).Text, "1.8974");
    EXPECT_EQ(MeasureCell(m.LogDice).Text, "12.1926");
    const double g2 = 2 * (10 * std::log(10.0 / 4) + 70 * std::log(70.0 / 76) + 40 * std::log(40.0 / 46) +
                           880 * std::log(880.0 / 874));
    EXPECT_NEAR(m.G2, g2, 1e-9);
    EXPECT_EQ(MeasureCell(m.G2).Text, "7.6726");
}

TEST(CountWindowWordsTest, HitsOfSeveralWordsAndWindowsEndingAtTheText) {
    TStatsFixture fixture;
    fixture.Read({"p q r s t", "u v"});
    // "q r" is one hit of two words; "u" starts the second text, whose window does not reach back.
    const std::vector<THitPlace> hits = {{0, 2, 5}, {1, 0, 1}};
    std::map<std::string, std::pair<long long, long long>> counted;
    for (const TCollocateCount& count : CountWindowWords(fixture.texts, hits, 2, 2))
        counted[fixture.ids.Word(count.Id)] = {count.Left, count.Right};
    const std::map<std::string, std::pair<long long, long long>> expected = {
        {"p", {1, 0}}, {"s", {0, 1}}, {"t", {0, 1}}, {"v", {0, 1}}};
    EXPECT_EQ(counted, expected);
}

TEST(AssociationTableTest, FiltersAndOrderOfTies) {
    TStatsFixture fixture;
    fixture.Read({"x a b x c x a a x"});
    TAssociationQuery query;
    query.Left = query.Right = 1;
    query.SortBy = TAssociationMeasure::LogDice;
    const std::vector<std::int64_t> counts = CountIds(fixture.texts, fixture.ids.Size());
    auto words = [&](const TAssociationQuery& q) {
        std::vector<std::string> listed;
        for (const TStatsRow& row : AssociationTable(fixture.texts, fixture.ids, counts, fixture.HitsOf("x"), q).Rows)
            listed.push_back(row[1].Text);
        return listed;
    };
    // logDice: a (2·3/7) before c (2·2/5) and b (2·1/5).
    EXPECT_EQ(words(query), (std::vector<std::string>{"a", "c", "b"}));
    query.MinimumO = 2;
    EXPECT_EQ(words(query), (std::vector<std::string>{"a", "c"}));
    query.MinimumFc = 2;
    EXPECT_EQ(words(query), (std::vector<std::string>{"a"}));
    query = {};
    query.Left = query.Right = 1;
    query.SortBy = TAssociationMeasure::LogDice;
    query.IsStopWord = [](const std::string& word) { return word == "c"; };
    EXPECT_EQ(words(query), (std::vector<std::string>{"a", "b"}));
    // Equal measures: the words in byte order.
    TStatsFixture ties;
    ties.Read({"n b n a n"});
    TAssociationQuery tied;
    tied.Left = tied.Right = 1;
    std::vector<std::string> listed;
    for (const TStatsRow& row :
         AssociationTable(ties.texts, ties.ids, CountIds(ties.texts, ties.ids.Size()), ties.HitsOf("n"), tied).Rows)
        listed.push_back(row[1].Text);
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "b"}));
}

TEST(AssociationMeasureNamesTest, ParseAndColumns) {
    struct TName {
        const char* Name;
        TAssociationMeasure Measure;
        const char* Column;
    };
    for (const TName& n : {TName{"mi", TAssociationMeasure::MI, "MI"}, TName{"t", TAssociationMeasure::T, "t"},
                           TName{"logdice", TAssociationMeasure::LogDice, "logDice"},
                           TName{"ll", TAssociationMeasure::LogLikelihood, "G2"}}) {
        TAssociationMeasure measure{};
        ASSERT_TRUE(ParseAssociationMeasure(n.Name, measure)) << n.Name;
        EXPECT_EQ(measure, n.Measure);
        EXPECT_STREQ(MeasureColumn(measure), n.Column);
    }
    TAssociationMeasure measure{};
    EXPECT_FALSE(ParseAssociationMeasure("MI", measure));
}

}  // namespace
