// The required-literal prefilter of the regular-expression scan may only skip start positions
// that begin no match: over the sample corpus, every expression finds with it exactly the hits it
// finds when the engine tries every start position its fast map allows; and the expressions that
// the analysis cannot be sure of keep the plain search.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corpus/BufStream.h"
#include "search/RegExp.h"
#include "search/RegexSearch.h"
#include "support/CliRun.h"
#include "support/RegexTestScan.h"
#include "support/TestFolder.h"
#include "support/RegexTestStream.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

// Every fourth text of the sample corpus, in name order.
const std::vector<std::string>& SampleTexts() {
    static const std::vector<std::string> texts = [] {
        const std::vector<std::string> names = clirun::BrownFiles("plain", SIZE_MAX);
        std::vector<std::string> result;
        for (std::size_t i = 0; i < names.size(); i += 4) result.push_back(ReadWholeFile(names[i]));
        return result;
    }();
    return texts;
}

TCharSet SetOf(const std::string& chars) {
    TCharSet set;
    for (unsigned char c : chars)
        set.set(c);
    return set;
}

// Every hit of the expression in every text, as "text:offset+length", walking each text from
// hit to hit as the search driver does.
std::vector<std::string> AllHits(TRegExp& re, const TCharSet& skip) {
    TCharSet delimiters = SetOf(DefaultNonWordChars);
    for (int c = 0; c <= 32; ++c)
        delimiters.set(static_cast<std::size_t>(c));
    delimiters &= ~skip;
    std::vector<std::string> hits;
    const std::vector<std::string>& texts = SampleTexts();
    for (std::size_t t = 0; t < texts.size(); ++t) {
        TRegexTestStream stream(texts[t]);
        TBufStream reader(stream, delimiters);
        reader.SetRange(0, static_cast<std::int32_t>(texts[t].size()));
        TTestRegexScan test(re, delimiters, skip);
        for (;;) {
            std::int32_t matchStart = reader.Position();
            std::int32_t matchEnd = -1;
            if (!RegexFindNext(test.Scan, reader, false, matchStart, matchEnd))
                break;
            hits.push_back(std::to_string(t) + ":" + std::to_string(matchStart) + "+" +
                           std::to_string(matchEnd - matchStart));
        }
    }
    return hits;
}

struct TPrefilterCase {
    const char* Pattern;
    bool Prefiltered;  // the analysis finds a literal worth looking for
    bool Hits;         // the sample has matches (so that the comparison shows something)
};

const std::vector<TPrefilterCase>& Cases() {
    static const std::vector<TPrefilterCase> cases = {
        {"colou?r", true, true},
        {"end\\s+of", true, true},  // \s+ spans line breaks
        {"end\\s+of\\s+the", true, true},
        {"\\bthe\\b", true, true},
        {"\\<[a-z]{3}tion\\>", true, true},  // the literal after a bounded lead
        {"[0-9]{2}th", true, true},
        {"\\w\\w\\wed\\b", true, true},
        {"th.{0,30}ing", true, true},
        {"per\\s*cent", true, true},
        {"^\\s?The", true, true},   // anchored at the window's start
        {"^\\s*The", false, true},  // the literal follows an unbounded part
        {"ing$", true, false},
        {"U\\.S\\.", true, true},  // escaped operator characters in the literal
        {"Mr\\. [A-Z]", true, true},
        {"(Mr|Mrs)\\. [A-Z]", true, true},
        {"e-mail|email", false, false},   // alternation at the top level
        {"(of|the) [a-z]+", true, true},  // a one-character literal after a bounded lead
        {"(the|a)[a-z]+", false, true},   // no literal at the top level
        {"[a-z]+ment", false, true},      // unbounded part before the only literal
        {"[0-9]{1,2}(st|nd|rd|th)", false, true},
        {"s\\s+[A-Z]", false, true},  // a one-character literal at the start: the fast map's work
        {"(a)\\1", false, true},      // back-reference
    };
    return cases;
}

TEST(RegexPrefilter, FindsOverTheSampleCorpusWhatThePlainSearchFinds) {
    ASSERT_TRUE(std::filesystem::is_directory(clirun::BrownFolder("plain"))) << clirun::BrownFolder("plain");
    for (bool ignoreCase : {false, true}) {
        for (bool skipping : {false, true}) {
            auto tables = RegexTestTables(ignoreCase, skipping);
            const TCharSet skip = skipping ? SetOf("-'") : TCharSet();
            for (const TPrefilterCase& c : Cases()) {
                const std::string label = std::string(c.Pattern) + (ignoreCase ? ", case ignored" : "") +
                                          (skipping ? ", skipping - and '" : "");
                TRegExp re(c.Pattern, *tables, ignoreCase);
                EXPECT_EQ(re.LiteralPrefilterUsed(), c.Prefiltered) << label;
                const std::vector<std::string> fast = AllHits(re, skip);
                re.SetLiteralPrefilter(false);
                EXPECT_FALSE(re.LiteralPrefilterUsed());
                const std::vector<std::string> plain = AllHits(re, skip);
                EXPECT_EQ(fast, plain) << label;
                if (c.Hits) {
                    EXPECT_FALSE(plain.empty()) << label;
                }
            }
        }
    }
}

TEST(RegexPrefilter, LooksForEscapedCharactersAsTheEngineComparesThem) {
    // With '.' standing for ',' (as equal characters make it), the text's '.' and ',' both reach
    // the engine as ','. An ordinary '.' in an expression is the any-character operator; an
    // escaped one is compared as written, so "a\.b" can never match; "a,b" matches both.
    auto tables = std::make_unique<TCharTables>();
    ConcordConfig config;
    ASSERT_TRUE(tables->RebuildCharTables(0x0409, config));
    tables->TranslateTable['.'] = ',';
    const std::string text = "xa.b a,b ab.cd ab,cd ";
    for (const char* pattern : {"a\\.b", "a,b", "ab,c", "ab\\.c", "b\\.cd"}) {
        for (bool prefilter : {true, false}) {
            TRegExp re(pattern, *tables, false);
            re.SetLiteralPrefilter(prefilter);
            int s = -1;
            int e = -1;
            std::string translated = text;
            for (char& c : translated)
                c = static_cast<char>(re.Translation()[static_cast<unsigned char>(c)]);
            const bool found = re.RegexSearchTranslated(translated.data(), static_cast<int>(translated.size()), 0, s, e);
            const bool expected = re.RegexSearch(text.c_str(), 0, s, e);
            EXPECT_EQ(found, expected) << pattern << (prefilter ? "" : ", without prefilter");
        }
    }
}

TEST(RegexPrefilter, KeepsTheLeftmostLongestMatchAndItsContext) {
    // Start positions around several occurrences of the literal, with leads of different lengths
    // and word boundaries that look at the byte before the first start tried.
    auto tables = RegexTestTables(false, false);
    struct TCase {
        const char* Pattern;
        const char* Text;
        int Start;  // -1: no match
        int End;
    };
    const std::vector<TCase> cases = {
        {"[a-z]{0,3}ab", "xxxxab", 1, 6},  // the leftmost start is the lead's most before "ab"
        {"[a-z]{0,3}ab", "x ab", 2, 4},
        {"\\b[a-z]{2}ab", "xyzab qzab", 6, 10},  // the first "ab" has no word start 2 before it
        {"\\bab", "cab ab", 4, 6},
        {"[0-9]{2}th", "1th 12 th 123th", 11, 15},
        {"a.{0,2}bc", "abbbc", 0, 5},  // longest match from the leftmost start
        {"(x|xy)zq", "xyzq", 0, 4},
        {"ab", "a b a", -1, -1},
    };
    for (const TCase& c : cases) {
        TRegExp re(c.Pattern, *tables, false);
        ASSERT_TRUE(re.LiteralPrefilterUsed()) << c.Pattern;
        int s = -1;
        int e = -1;
        const std::string text = c.Text;
        const bool found = re.RegexSearchTranslated(text.data(), static_cast<int>(text.size()), 0, s, e);
        EXPECT_EQ(found, c.Start >= 0) << c.Pattern << " in '" << c.Text << "'";
        if (found && c.Start >= 0) {
            EXPECT_EQ(s, c.Start) << c.Pattern << " in '" << c.Text << "'";
            EXPECT_EQ(e, c.End) << c.Pattern << " in '" << c.Text << "'";
        }
    }
}

}  // namespace
