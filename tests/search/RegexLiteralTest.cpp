// The required literal of an expression: what the analysis of the expression's text extracts,
// with the bounds of the characters before it, and the expressions it refuses because their
// matches need not contain a run or it cannot be sure of their structure.
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/RegexLiteral.h"

namespace {

struct TLiteralCase {
    const char* Pattern;
    const char* Chars;  // null: refused
    int MinLead;
    int MaxLead;
};

void ExpectLiteral(const TLiteralCase& c, const unsigned char* translation) {
    const std::optional<TRequiredLiteral> found = FindRequiredLiteral(c.Pattern, translation);
    if (c.Chars == nullptr) {
        EXPECT_FALSE(found.has_value()) << c.Pattern << " gave '" << found->Chars << "'";
        return;
    }
    ASSERT_TRUE(found.has_value()) << c.Pattern;
    EXPECT_EQ(found->Chars, c.Chars) << c.Pattern;
    EXPECT_EQ(found->MinLead, c.MinLead) << c.Pattern;
    EXPECT_EQ(found->MaxLead, c.MaxLead) << c.Pattern;
}

TEST(RegexLiteral, ExtractsTheLongestRunAfterABoundedLead) {
    const std::vector<TLiteralCase> cases = {
        {"colou?r", "colo", 0, 0},   // the repeated letter ends the run
        {"end\\s+of", "end", 0, 0},  // the run after \s+ has no bounded lead
        {"[0-9]{2}th", "th", 2, 2},
        {"\\bthe\\b", "the", 0, 0},  // assertions take no characters
        {"^The$", "The", 0, 0},
        {"(a|bc)de", "de", 1, 2},  // alternatives inside a group
        {"x{2,5}yz", "yz", 2, 5},
        {"a{,3}bc", "bc", 0, 3},
        {"(ab){3}cd", "cd", 6, 6},
        {".{0,3}abc", "abc", 0, 3},
        {"[]a]bc", "bc", 1, 1},  // ']' first in a bracket is a member
        {"[^]x]yz", "yz", 1, 1},
        {"[[:alpha:]]ly", "ly", 1, 1},
        {"[a\\]b", "b", 1, 1},                 // no escapes in a bracket: it ends at the first ']'
        {"a\\.b\\*c\\(\\)", "a.b*c()", 0, 0},  // escaped operators are characters of the run
        {"\\$[0-9]+\\.[0-9]{2}", "$", 0, 0},
        {"ab+cd", "a", 0, 0},  // "cd" follows an unbounded part
        {"w\\Wxy", "xy", 2, 2},
        {"ab[cd]efg", "efg", 3, 3},  // the longer run wins
        {"ab.cd", "ab", 0, 0},       // equal runs: the one with the smaller lead
        {"()ab", "ab", 0, 0},
        {"(x|)yz", "yz", 0, 1},
    };
    for (const TLiteralCase& c : cases)
        ExpectLiteral(c, nullptr);
}

TEST(RegexLiteral, RefusesWhatItCannotBeSureOf) {
    const std::vector<TLiteralCase> cases = {
        {"ab|cd", nullptr, 0, 0},  // alternation at the top level
        {"q?uick|", nullptr, 0, 0},
        {"(ab|cd)", nullptr, 0, 0},    // no run at the top level
        {"[a-z]+ing", nullptr, 0, 0},  // the only run follows an unbounded part
        {"x*ab", nullptr, 0, 0},
        {"(a)\\1b", nullptr, 0, 0},  // back-reference
        {"\\dab", nullptr, 0, 0},    // an escape the analysis does not know
        {"a)bc", nullptr, 0, 0},     // a ')' without its '('
        {"^*ab", nullptr, 0, 0},     // '*' after an anchor is a character to the engine
        {"\\b+ab", nullptr, 0, 0},
        {"a**bc", nullptr, 0, 0},  // repeated repetitions
        {"a+?bc", nullptr, 0, 0},
        {"*ab", nullptr, 0, 0},
        {"a{x}bc", nullptr, 0, 0},
        {"a{2,1}bc", nullptr, 0, 0},
        {"[[.a.]]bc", nullptr, 0, 0},  // collating elements and equivalence classes
        {"[[=a=]]bc", nullptr, 0, 0},
        {"[abc", nullptr, 0, 0},  // unclosed bracket
        {"(ab", nullptr, 0, 0},
        {"ab\\", nullptr, 0, 0},
        {"", nullptr, 0, 0},
        {"[a-z]{2}", nullptr, 0, 0},  // no run at all
    };
    for (const TLiteralCase& c : cases)
        ExpectLiteral(c, nullptr);
    // An expression holding a zero byte is not analysed.
    EXPECT_FALSE(FindRequiredLiteral(std::string("ab\0cd", 5), nullptr).has_value());
}

TEST(RegexLiteral, OrdinaryCharactersGoThroughTheTranslationEscapedOnesDoNot) {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    table['.'] = ',';  // '.' stands for ',' (equal characters)
    table['$'] = '#';
    ExpectLiteral({"COLOU?R", "colo", 0, 0}, table.data());
    // The engine compares a character written after a backslash as it is.
    ExpectLiteral({"X\\.Y\\$", "x.y$", 0, 0}, table.data());
}

TEST(RegexLiteral, ByteSearchFindsTheFirstOccurrenceFromEveryPosition) {
    // A small alphabet makes first and last characters agree often without the run being there;
    // runs of every length up to past a vector's width, near the text's end too.
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "abc"[random() % 3];
    text += "\xE9\xE9"
            "a";
    for (const std::string chars : {"a", "ab", "ba", "abc", "aab", "cab", "\xE9"
                                                                          "a",
                                    "abcabcabcabcabcabc", "caa", "zz"}) {
        for (int length : {static_cast<int>(text.size()), 40, 17, 2}) {
            const std::string held = text.substr(0, static_cast<std::size_t>(length));
            for (int from = 0; from <= length + 1; ++from) {
                const std::size_t expected = from > length ? std::string::npos : held.find(chars, static_cast<std::size_t>(from));
                const int want = expected == std::string::npos ? -1 : static_cast<int>(expected);
                ASSERT_EQ(FindCharRun(text.data(), length, from, chars), want)
                    << "'" << chars << "' from " << from << " in " << length << " bytes";
            }
        }
    }
}

}  // namespace
