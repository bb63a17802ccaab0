/*
 * Pins down the start values of the search settings, their defaults and the character rules
 * derived from them. Each test works on its own ConcordConfig, so no state passes between tests.
 * Equal characters take two steps: ParseEqualChars turns the text in EqualChars into
 * EqualCharGroups, and CharsEqual goes by those groups only while UseSkipEqualChars is on.
 * WordDelimiterSet works from the current wildcards and NonWordChars, so a change to them needs a
 * new call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tagset/ConcordConfig.h"

TEST(ConcordConfig, StartValuesAndDefaults) {
    ConcordConfig config;
    EXPECT_EQ(config.MaximumHits, 1024u);
    EXPECT_TRUE(config.EqualCharGroups.empty());
    EXPECT_FALSE(config.BatchSortLevels);
    EXPECT_EQ(config.NormalFont, SystemFont());
    EXPECT_EQ(config.HiliteFont.Color, clBlue);

    EXPECT_EQ(std::strlen(DefaultNonWordChars), 25u);
    config.SetDefaults();
    EXPECT_EQ(config.FrequencyOfHits, 1);
    EXPECT_EQ(config.NonWordChars, DefaultNonWordChars);
    EXPECT_EQ(config.SkippingChars, "-=");
    EXPECT_EQ(config.WildCard0orMore, '*');
    EXPECT_EQ(config.WildCard0or1, '%');
    EXPECT_EQ(config.WildCardExactly1, '?');
    EXPECT_EQ(config.WildCardMatchWords, '@');
    EXPECT_EQ(config.MatchWordsLo, 2);
    EXPECT_EQ(config.MatchWordsHi, 5);
    EXPECT_EQ(config.TagSearchSeparator, '&');
    EXPECT_TRUE(config.IgnoreCase);
    EXPECT_EQ(config.TagStart, '<');
    EXPECT_EQ(config.TagStop, '>');
    EXPECT_EQ(config.wTagDelimiter, '_');
    EXPECT_EQ(config.wTagStop, '>');
    EXPECT_EQ(config.Context, TContextSpec{});
}

TEST(ConcordConfig, ParseEqualChars) {
    struct Case {
        const char* text;
        bool accepted;
        std::vector<std::string> groups;  // members of each group when accepted
    };
    // Semicolons part the groups and equal signs their members: "a=b" is one group of two. A
    // single separator left over at the end is accepted, but an empty member or group before
    // another one is not, nor is a digit or two letters without an equal sign. Blank text is
    // accepted and gives no groups.
    const Case cases[] = {
        {"a=\xE1; e=\xE9=\xE8", true, {"a\xE1", "e\xE9\xE8"}},
        {"  a = b  ", true, {"ab"}},
        {"a=b;", true, {"ab"}},
        {"a", true, {"a"}},
        {"a=b=", true, {"ab"}},
        {"", true, {}},
        {"   ", true, {}},
        {"a=1", false, {}},
        {"1=2", false, {}},
        {";a=b", false, {}},
        {"a=b;;c=d", false, {}},
        {"a==b", false, {}},
        {"=a", false, {}},
        {"ab", false, {}},
    };
    for (const Case& c : cases) {
        ConcordConfig config;
        // The earlier group tells two outcomes apart: accepted blank text removes it, while
        // rejected text must leave it in place.
        TCharSet previous;
        previous.set('x');
        config.EqualCharGroups = {previous};
        config.EqualChars = c.text;
        EXPECT_EQ(config.ParseEqualChars(), c.accepted) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(config.EqualCharGroups, CharSetArray{previous}) << c.text;  // unchanged
            continue;
        }
        ASSERT_EQ(config.EqualCharGroups.size(), c.groups.size()) << c.text;
        for (std::size_t g = 0; g < c.groups.size(); ++g) {
            TCharSet expected;
            // Where char is signed, '\xE1' is negative; the cast gives the index 225.
            for (char m : c.groups[g]) expected.set(static_cast<unsigned char>(m));
            EXPECT_EQ(config.EqualCharGroups[g], expected) << c.text << " group " << g;
        }
    }
}

TEST(ConcordConfig, CharsEqualOnlyWithEqualCharactersOn) {
    ConcordConfig config;
    config.EqualChars = "a=\xE1=\xE0; e=\xE9";
    ASSERT_TRUE(config.ParseEqualChars());
    EXPECT_TRUE(config.CharsEqual('a', 'a'));
    EXPECT_FALSE(config.CharsEqual('a', '\xE1'));
    // The flag is set after parsing and takes effect without another parse. Below, \xE0 and \xE1
    // match through their shared group though neither comes first in it.
    config.UseSkipEqualChars = true;
    EXPECT_TRUE(config.CharsEqual('a', '\xE1'));
    EXPECT_TRUE(config.CharsEqual('\xE0', '\xE1'));
    EXPECT_FALSE(config.CharsEqual('a', '\xE9'));  // different groups
    EXPECT_FALSE(config.CharsEqual('A', 'a'));     // no case folding here
}

TEST(ConcordConfig, WordDelimiterSet) {
    ConcordConfig config;
    config.SetDefaults();
    TCharSet set = config.WordDelimiterSet();
    for (unsigned char c : {' ', '\t', '\n', '\r', '\0', '.', ',', '*', '%', '?', '@', '"', '~'})
        EXPECT_TRUE(set.test(c)) << int(c);
    for (unsigned char c : {'-', '_', '\'', '0', '9', 'a', '\xE9'}) EXPECT_FALSE(set.test(c)) << int(c);

    config.WildCard0or1.reset();  // a switched-off wildcard is an ordinary character
    config.NonWordChars = "-";
    // The set is asked for again because the earlier one is a copy. "." came in through
    // NonWordChars and leaves with it, while "*" stays because its wildcard is still on.
    set = config.WordDelimiterSet();
    EXPECT_FALSE(set.test('%'));
    EXPECT_FALSE(set.test('.'));
    EXPECT_TRUE(set.test('-'));
    EXPECT_TRUE(set.test('*'));
}

TEST(ConcordConfig, ClearWordTagLists) {
    ConcordConfig config;
    config.wTagStarts = {"<w "};
    config.MetaTags = {{"NOUN", {"NN*", "NP*"}}};
    config.ClearWordTagLists();
    EXPECT_TRUE(config.wTagStarts.empty());
    EXPECT_TRUE(config.MetaTags.empty());
}
