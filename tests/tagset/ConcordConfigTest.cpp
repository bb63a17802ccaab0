/*
 * Checks the search configuration on its own and as it passes through the settings file.
 * StoredOptions turns a configuration into the text that WriteConfigInfo produces, so two
 * configurations can be compared as a whole by their stored form. The other tests set fields
 * directly and check what is derived from them: the groups of equal characters, the answer to
 * whether two characters count as equal, and the set of word delimiters. ParseEqualChars has to
 * run after EqualChars is assigned, because the comparison works on the parsed groups.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/Program.h"
#include "tagset/ConcordConfig.h"
#include "settings/IniFile.h"
#include "app/SettingsFile.h"

namespace {

// The search options of a configuration as the settings file stores them.
std::string StoredOptions(const ConcordConfig& config) {
    Program program({"/p/", "/c/", "/t/"});
    program.Config = config;
    // No file exists at this path, so Text() shows only what WriteConfigInfo has put into the
    // object.
    TIniFile file("/nonexistent/KWIXPRO.INI");
    WriteConfigInfo(program, file);
    return file.Text();
}

}  // namespace

TEST(ConcordConfig, DefaultsAreWhatAMissingSettingsFileGivesAndSurviveARoundTrip) {
    ConcordConfig defaults;
    defaults.SetDefaults();
    defaults.MaximumHits = 500;  // the one value a missing settings file reads differently
    // The comparison covers just the options that WriteConfigInfo stores; a field it leaves out
    // can differ here without failing the test.
    const std::string stored = StoredOptions(defaults);

    Program fresh({"/p/", "/c/", "/t/"});
    TIniFile missing("/nonexistent/KWIXPRO.INI");
    ReadConfigInfo(fresh, missing);
    EXPECT_EQ(StoredOptions(fresh.Config), stored);

    Program reread({"/p/", "/c/", "/t/"});
    TIniFile written("/nonexistent/KWIXPRO.INI");
    reread.Config = defaults;
    WriteConfigInfo(reread, written);
    // Wipes the options between writing and reading, so that values left over from the write
    // cannot pass for values read from the file.
    reread.Config = ConcordConfig();
    ReadConfigInfo(reread, written);
    EXPECT_EQ(StoredOptions(reread.Config), stored);
}

TEST(ConcordConfig, DefaultSpecialCharactersNeverClash) {
    // A pattern character with two meanings would make patterns ambiguous; the default delimiters
    // keep the wildcards delimiters and let letters, digits and the tag delimiter into words.
    ConcordConfig config;
    config.SetDefaults();
    // The starred members are dereferenced, so SetDefaults must have given each of them a value.
    const unsigned char specials[] = {*config.WildCard0orMore, *config.WildCard0or1, *config.WildCardExactly1,
                                      *config.WildCardMatchWords, *config.TagSearchSeparator, config.TagStart,
                                      config.TagStop, config.wTagDelimiter};
    // Starting j at i + 1 compares each pair once and no character with itself: 8 characters give
    // 28 comparisons.
    for (std::size_t i = 0; i < std::size(specials); ++i)
        for (std::size_t j = i + 1; j < std::size(specials); ++j)
            EXPECT_NE(specials[i], specials[j]) << specials[i];
    EXPECT_LE(config.MatchWordsLo, config.MatchWordsHi);
    const TCharSet delimiters = config.WordDelimiterSet();
    // The cast matters because plain char can be signed, and a code above 127 would then become a
    // negative index.
    for (const char* c = DefaultNonWordChars; *c; ++c) EXPECT_TRUE(delimiters.test(static_cast<unsigned char>(*c))) << *c;
    for (const unsigned char c : {static_cast<unsigned char>('a'), static_cast<unsigned char>('Z'),
                                  static_cast<unsigned char>('0'), config.wTagDelimiter})
        EXPECT_FALSE(delimiters.test(c)) << c;
    EXPECT_TRUE(config.IgnoreCase);
    EXPECT_EQ(config.Context, TContextSpec{});
}

TEST(ConcordConfig, StartValuesServeUntilTheSettingsAreRead) {
    // Before any settings file: a hit limit, no equal characters, the system font with hits in blue.
    ConcordConfig config;
    // SetDefaults is not called here, so this is the constructor's own limit. A missing settings
    // file gives 500 instead, as the first test shows.
    EXPECT_EQ(config.MaximumHits, 1024u);
    EXPECT_TRUE(config.EqualCharGroups.empty());
    EXPECT_FALSE(config.BatchSortLevels);
    EXPECT_EQ(config.NormalFont, SystemFont());
    EXPECT_EQ(config.HiliteFont.Color, clBlue);
}

TEST(ConcordConfig, ParseEqualChars) {
    struct Case {
        const char* text;
        bool accepted;
        std::vector<std::string> groups;  // members of each group when accepted
    };
    // Semicolons separate groups and equals signs separate members. Blanks around members are
    // dropped, and one trailing separator of either kind is accepted. An empty member or group at
    // the front or in the middle, a digit, or a member of two characters rejects the whole text. A
    // single letter makes a group of one.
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
        TCharSet previous;
        previous.set('x');
        // The group {x} serves both outcomes: a rejected text must leave it in place, and an
        // accepted one must replace it, so that an empty text ends with no groups at all.
        config.EqualCharGroups = {previous};
        config.EqualChars = c.text;
        EXPECT_EQ(config.ParseEqualChars(), c.accepted) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(config.EqualCharGroups, CharSetArray{previous}) << c.text;  // unchanged
            continue;
        }
        // Stops the test on a wrong count, since the loop below would otherwise index past the
        // end.
        ASSERT_EQ(config.EqualCharGroups.size(), c.groups.size()) << c.text;
        for (std::size_t g = 0; g < c.groups.size(); ++g) {
            TCharSet expected;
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
    // The groups are parsed by now, but they have no effect while UseSkipEqualChars is off.
    EXPECT_FALSE(config.CharsEqual('a', '\xE1'));
    config.UseSkipEqualChars = true;
    EXPECT_TRUE(config.CharsEqual('a', '\xE1'));
    // Neither character is the first of its group: any two members are equal to each other.
    EXPECT_TRUE(config.CharsEqual('\xE0', '\xE1'));
    EXPECT_FALSE(config.CharsEqual('a', '\xE9'));  // different groups
    EXPECT_FALSE(config.CharsEqual('A', 'a'));     // no case folding here
}

TEST(ConcordConfig, WordDelimiterSet) {
    ConcordConfig config;
    config.SetDefaults();
    TCharSet set = config.WordDelimiterSet();
    // NonWordChars is not the only source of this set; blanks, NUL and the wildcard characters are
    // in it as well.
    for (unsigned char c : {' ', '\t', '\n', '\r', '\0', '.', ',', '*', '%', '?', '@', '"', '~'})
        EXPECT_TRUE(set.test(c)) << int(c);
    for (unsigned char c : {'-', '_', '\'', '0', '9', 'a', '\xE9'}) EXPECT_FALSE(set.test(c)) << int(c);

    config.WildCard0or1.reset();  // a switched-off wildcard is an ordinary character
    config.NonWordChars = "-";
    set = config.WordDelimiterSet();
    EXPECT_FALSE(set.test('%'));
    EXPECT_FALSE(set.test('.'));
    EXPECT_TRUE(set.test('-'));
    // The new NonWordChars no longer lists the star, yet it stays a delimiter because its wildcard
    // is still switched on. The full stop had only the old list to keep it in.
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
