// Range, Juilland's D and Gries' DP of a word over parts of different sizes, checked against
// values worked out by hand from the definitions, and the same per word over read texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stats/Dispersion.h"
#include "stats/StatsFixture.h"

namespace {

struct TDispersionCase {
    const char* Name;
    std::vector<std::int64_t> Counts, PartWords;
    std::int64_t Range;
    const char* D;
    const char* DP;
};

const TDispersionCase DispersionCases[] = {
    {"EvenOverEqualParts", {2, 2, 2}, {10, 10, 10}, 3, "1.0000", "0.0000"},
    {"InProportionToUnequalParts", {1, 3}, {10, 30}, 2, "1.0000", "0.0000"},
    // Relative frequencies 0.2 and 0: V = 0.1 / 0.1 = 1; DP = (0.5 + 0.5) / 2.
    {"AllInOneOfTwoParts", {2, 0}, {10, 10}, 1, "0.0000", "0.5000"},
    // 0.1, 0.2, 0.3: V = sqrt(0.02 / 3) / 0.2; DP = (1/6 + 0 + 1/6) / 2.
    {"RisingOverThreeParts", {1, 2, 3}, {10, 10, 10}, 3, "0.7113", "0.1667"},
    // 0.1 and 1/30: mean 1/15, sd 1/30, V = 0.5; DP = (0.25 + 0.25) / 2.
    {"SameCountsInUnequalParts", {1, 1}, {10, 30}, 2, "0.5000", "0.2500"},
    // A part without words is no part.
    {"EmptyPartIgnored", {2, 0, 2}, {10, 0, 10}, 2, "1.0000", "0.0000"},
    {"OnePartHasNoD", {4}, {10}, 1, "N/A", "0.0000"},
};

class DispersionTest : public ::testing::TestWithParam<TDispersionCase> {};

TEST_P(DispersionTest, MatchesTheHandComputation) {
    const TDispersionCase& c = GetParam();
    const TDispersion d = Dispersion(c.Counts, c.PartWords);
    EXPECT_EQ(d.Range, c.Range);
    EXPECT_EQ(MeasureCell(d.D).Text, c.D);
    EXPECT_EQ(MeasureCell(d.DP).Text, c.DP);
}

INSTANTIATE_TEST_SUITE_P(Cases, DispersionTest, ::testing::ValuesIn(DispersionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DispersionOfIdsTest, EachWordOverTheTexts) {
    TStatsFixture fixture;
    fixture.Read({"a b a b", "a c", "", "c c c c c c"});
    const std::vector<TDispersion> all = DispersionOfIds(fixture.texts, fixture.ids.Size());
    std::uint32_t a = 0, b = 0, c = 0;
    ASSERT_TRUE(fixture.ids.Find("a", a) && fixture.ids.Find("b", b) && fixture.ids.Find("c", c));
    // The parts hold 4, 2 and 6 words (the empty text is none).
    auto same = [](const TDispersion& got, const TDispersion& want) {
        EXPECT_EQ(got.Range, want.Range);
        EXPECT_NEAR(got.D, want.D, 1e-12);
        EXPECT_NEAR(got.DP, want.DP, 1e-12);
    };
    same(all[a], Dispersion({2, 1, 0, 0}, {4, 2, 0, 6}));
    same(all[b], Dispersion({2, 0, 0, 0}, {4, 2, 0, 6}));
    same(all[c], Dispersion({0, 1, 0, 6}, {4, 2, 0, 6}));
    EXPECT_EQ(all[a].Range, 2);
    // Shares 4/12, 2/12, 6/12 against 0, 1/7, 6/7 of the word: (1/3 + 1/42 + 5/14) / 2.
    EXPECT_EQ(MeasureCell(all[c].DP).Text, "0.3571");
}

}  // namespace
