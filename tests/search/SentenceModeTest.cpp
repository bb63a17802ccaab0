// Sentence mode in the search: which matches survive and which are dropped for spanning a
// sentence end, abbreviations by shape and by the exception words, the test window's limit, and
// that dropped matches do not count towards every Nth hit.
#include <gtest/gtest.h>

#include "SearchFixture.h"

namespace {

class SentenceModeTest : public TSearchFixture {
protected:
    std::vector<int> SentenceStarts(const std::string& text, const std::string& pattern,
                                    TSearchSyntax syntax = sxText) {
        return Starts(text, Request(pattern, syntax, sfSentenceMode));
    }
};

TEST_F(SentenceModeTest, MatchesSpanningASentenceEndAreDropped) {
    struct TCase {
        const char* Text;
        const char* Pattern;
        TSearchSyntax Syntax;
        bool SmartAbbr;
        std::vector<std::string> Exceptions;
        bool Survives;
    } cases[] = {
        // The delimiter right after the last word, and the one before the first, do not count.
        {"It was the end. Then", "end", sxText, false, {}, true},
        {"Stop. Then we go.", "then we", sxText, false, {}, true},
        {"Stop... Then we go.", "then we", sxText, false, {}, true},
        {"the end. Then we", "end then", sxText, false, {}, false},
        {"the end! Then we", "end then", sxText, false, {}, false},
        {"the end, then we", "end then", sxText, false, {}, true},
        // Abbreviations by shape, or by the exception words when the shape test is off.
        {"the Dr. then", "dr then", sxText, true, {}, true},
        {"the Dr. then", "dr then", sxText, false, {"dr"}, true},
        {"the Dr. then", "dr then", sxText, false, {}, false},
        {"the Doctor. then", "doctor then", sxText, true, {}, false},
        // A dot inside a markup tag is no sentence end.
        {"one <p class=x.y> two", "one .* two", sxRegExp, false, {}, true},
        {"one <p> x.y two", "one .* two", sxRegExp, false, {}, false},
        // Regular expressions are tested from their first word to their end.
        {"the end. Then", "end\\. then", sxRegExp, false, {}, false},
        {"It was the end. Then", "the end", sxRegExp, false, {}, true},
    };
    for (const TCase& c : cases) {
        program.SmartAbbrDetect = c.SmartAbbr;
        program.SentenceExceptions = c.Exceptions;
        const std::string text = c.Text;
        // Without sentence mode the match is there.
        ASSERT_EQ(Starts(text, Request(c.Pattern, c.Syntax)).size(), 1u) << c.Text << " / " << c.Pattern;
        EXPECT_EQ(SentenceStarts(text, c.Pattern, c.Syntax).size(), c.Survives ? 1u : 0u)
            << c.Text << " / " << c.Pattern;
    }
}

TEST_F(SentenceModeTest, OnlyTheChosenDelimitersEndSentences) {
    program.SentDelimiters = ";";
    EXPECT_EQ(SentenceStarts("the end. Then we", "end then").size(), 1u);
    EXPECT_TRUE(SentenceStarts("the end; then we", "end then").empty());
}

TEST_F(SentenceModeTest, MatchTooLongForTheTestWindowIsDropped) {
    // From 64 bytes before the match's start to the end of its last word the test sees 8191 bytes.
    struct TCase {
        int Prefix;  // bytes of text before the match (even)
        int Gap;     // spaces between the match's two words
        bool Survives;
    } cases[] = {
        {0, 8191 - 8, true},  // "start" + gap + "end" is exactly 8191 bytes
        {0, 8191 - 7, false},
        {100, 8191 - 8 - 64, true},
        {100, 8191 - 7 - 64, false},
    };
    for (const TCase& c : cases) {
        std::string prefix;
        while (static_cast<int>(prefix.size()) < c.Prefix) prefix += "x ";
        const std::string text = prefix + "start" + std::string(static_cast<std::size_t>(c.Gap), ' ') + "end more";
        ASSERT_EQ(Starts(text, Request("start end")).size(), 1u) << c.Prefix << "/" << c.Gap;
        EXPECT_EQ(SentenceStarts(text, "start end").size(), c.Survives ? 1u : 0u) << c.Prefix << "/" << c.Gap;
    }
}

TEST_F(SentenceModeTest, DroppedMatchesDoNotCountTowardsEveryNthHit) {
    program.Config.FrequencyOfHits = 2;
    // Matches: kept, dropped, kept, kept: the 2nd kept one is the third match.
    const std::string text = "end then. end. then. end then. end then.";
    std::vector<int> starts = SentenceStarts(text, "end then");
    EXPECT_EQ(starts, (std::vector<int>{static_cast<int>(text.find("end then", 20))}));
}

TEST_F(SentenceModeTest, SettingsAreTakenWhenTheSearchRuns) {
    // The rule is a snapshot of the settings at the start of the run, not of the preparation.
    program.SmartAbbrDetect = false;
    TSearch search(program);
    std::string errorText;
    TErrorStage stage = TErrorStage::None;
    search.PrepareSearch(Request("dr then", sxText, sfSentenceMode), errorText, stage);
    program.SmartAbbrDetect = true;
    TRegexTestStream stream("the Dr. then");
    int hits = 0;
    search.RunSearchFiles({{"a.txt", false, &stream}}, 12, 0, [&](std::unique_ptr<TConcordItem>) { ++hits; });
    EXPECT_EQ(hits, 1);
}

}  // namespace
