/*
 * Checks how search settings travel between a Program and an INI file, and what a reader gets when
 * stored values are absent or bad. WriteSearchConfig puts the configuration, the larger context
 * size and the option histories into a TIniFile, and ReadSearchConfig fills a Program from one.
 * The tests plant values in the file or write them from a Program, then look at the Program or at
 * the keys. Most work on the TIniFile object in hand; the round trip calls UpdateFile first,
 * because a second TIniFile reads the same path afterwards.
 */
#include <gtest/gtest.h>

#include "app/Program.h"
#include "search/SearchConfigSettings.h"
#include "settings/IniFile.h"
#include "support/TestFolder.h"

TEST(SearchConfig, AbsentSectionGivesTheDefaults) {
    TTestFolder folder;
    TIniFile file(folder.File("none.ini"));
    Program program({"/nonexistent/p/", "/nonexistent/c/", "/tmp/"});
    // 20 differs from the default of 10, so the last check proves that an absent key resets this
    // value instead of leaving it alone.
    program.BigContextSize = 20;
    program.Config.NormalFont = {"Kept", 12, 0, 0, 0};
    ReadSearchConfig(program, file);

    ConcordConfig expected;
    expected.SetDefaults();
    expected.MaximumHits = 500;
    expected.NormalFont = {"Kept", 12, 0, 0, 0};  // an absent font keeps the current one
    const ConcordConfig& c = program.Config;
    EXPECT_EQ(c.MaximumHits, expected.MaximumHits);
    EXPECT_EQ(c.FrequencyOfHits, expected.FrequencyOfHits);
    EXPECT_EQ(c.Context, expected.Context);
    EXPECT_EQ(c.NonWordChars, expected.NonWordChars);
    EXPECT_EQ(c.SkippingChars, expected.SkippingChars);
    // Empty text here means that no characters are treated as equal.
    EXPECT_EQ(c.EqualChars, "");
    EXPECT_EQ(c.WildCard0orMore, expected.WildCard0orMore);
    EXPECT_EQ(c.WildCard0or1, expected.WildCard0or1);
    EXPECT_EQ(c.WildCardExactly1, expected.WildCardExactly1);
    EXPECT_EQ(c.WildCardMatchWords, expected.WildCardMatchWords);
    EXPECT_EQ(c.MatchWordsLo, 2);
    EXPECT_EQ(c.MatchWordsHi, 5);
    EXPECT_EQ(c.TagSearchSeparator, '&');
    EXPECT_EQ(c.NormalFont, expected.NormalFont);
    EXPECT_TRUE(c.IgnoreCase);
    // One expectation covers four switches: any of them being on makes the whole expression true
    // and fails the test.
    EXPECT_FALSE(c.UseSkipEqualChars || c.RegularExpressions || c.TagSearch || c.SentenceMode);
    EXPECT_EQ(program.BigContextSize, 10);
}

// Each value differs from its default where the first test shows one, so a setting that was not
// written or not read back would show up as its default.
TEST(SearchConfig, RoundTripThroughARealFile) {
    TTestFolder folder;
    const std::string path = folder.File("KWIXPRO.INI");
    {
        Program program({"/nonexistent/p/", "/nonexistent/c/", "/tmp/"});
        ConcordConfig& c = program.Config;
        c.SetDefaults();
        // This is the greatest signed 32-bit value; it has to come back unchanged, without turning
        // negative or being cut.
        c.MaximumHits = 2147483647;
        c.FrequencyOfHits = 3;
        c.Context.Type = ctLines;
        c.Context.Sizes = {100, 12, 5, 1};
        c.NonWordChars = ".,;\xAB\xBB";
        c.SkippingChars = "-";
        c.EqualChars = "a=\xE1";
        c.WildCard0orMore = '#';
        // An unset wildcard must survive as unset. It is stored as an empty value, because a
        // missing key would bring the default wildcard back on reading.
        c.WildCard0or1.reset();
        c.WildCardExactly1 = '!';
        c.WildCardMatchWords = '~';
        c.MatchWordsLo = 1;
        c.MatchWordsHi = 9;
        c.TagSearchSeparator = '/';
        c.NormalFont = {"Arial", 10, TFontSpec::Bold, 255, 0};
        c.HiliteFont = {"Arial", 10, TFontSpec::Italic, clBlue, 0};
        c.IgnoreCase = false;
        c.UseSkipEqualChars = true;
        c.RegularExpressions = true;
        c.TagSearch = true;
        c.SentenceMode = true;
        program.BigContextSize = 30;
        // The three lists are, in order, the histories of the word delimiters, the skipping
        // characters and the equal characters.
        program.SearchOptionsHistory = {{".,;", ".,"}, {"-="}, {"a=\xE1", "o=\xF3"}};
        TIniFile file(path);
        WriteSearchConfig(program, file);
        // Puts the values on disk before the block ends, so the second TIniFile below has
        // something to load.
        file.UpdateFile();
    }
    TIniFile file(path);
    // The fallback "unset" tells an empty stored value from a missing key: a missing key would
    // return "unset" and fail here.
    EXPECT_EQ(file.ReadString("ConcordanceConfiguration", "WildCard0or1", "unset"), "");
    EXPECT_EQ(file.ReadString("ConcordanceConfiguration", "WildCard0orMore", ""), "#");

    Program program({"/nonexistent/p/", "/nonexistent/c/", "/tmp/"});
    ReadSearchConfig(program, file);
    const ConcordConfig& c = program.Config;
    EXPECT_EQ(c.MaximumHits, 2147483647u);
    EXPECT_EQ(c.FrequencyOfHits, 3);
    EXPECT_EQ(c.Context.Type, ctLines);
    EXPECT_EQ(c.Context.Sizes, (std::array<std::int32_t, 4>{100, 12, 5, 1}));
    EXPECT_EQ(c.NonWordChars, ".,;\xAB\xBB");
    EXPECT_EQ(c.SkippingChars, "-");
    EXPECT_EQ(c.EqualChars, "a=\xE1");
    ASSERT_EQ(c.EqualCharGroups.size(), 1u);  // parsed again on reading
    // The group is indexed by the unsigned byte value, so 0xE1 must be found although a plain char
    // holding it may be negative.
    EXPECT_TRUE(c.EqualCharGroups[0].test(0xE1));
    EXPECT_EQ(c.WildCard0orMore, '#');
    EXPECT_FALSE(c.WildCard0or1);
    EXPECT_EQ(c.WildCardExactly1, '!');
    EXPECT_EQ(c.WildCardMatchWords, '~');
    EXPECT_EQ(c.MatchWordsLo, 1);
    EXPECT_EQ(c.MatchWordsHi, 9);
    EXPECT_EQ(c.TagSearchSeparator, '/');
    EXPECT_EQ(c.NormalFont, (TFontSpec{"Arial", 10, TFontSpec::Bold, 255, 0}));
    EXPECT_EQ(c.HiliteFont, (TFontSpec{"Arial", 10, TFontSpec::Italic, clBlue, 0}));
    EXPECT_FALSE(c.IgnoreCase);
    EXPECT_TRUE(c.UseSkipEqualChars && c.RegularExpressions && c.TagSearch && c.SentenceMode);
    EXPECT_EQ(program.BigContextSize, 30);
    EXPECT_EQ(program.SearchOptionsHistory.NonWordChars, (std::vector<std::string>{".,;", ".,"}));
    EXPECT_EQ(program.SearchOptionsHistory.SkippingChars, std::vector<std::string>{"-="});
    EXPECT_EQ(program.SearchOptionsHistory.EqualChars, (std::vector<std::string>{"a=\xE1", "o=\xF3"}));
}

TEST(SearchConfig, OutOfRangeAndMalformedStoredValues) {
    struct Case {
        // Each row pairs two independent settings with the values expected after reading them.
        const char* bigContext;
        int expectedBig;
        const char* contextType;
        std::uint8_t expectedType;
    };
    // Context sizes from 1 to 31 are kept and anything else gives 10. The context type is cut to a
    // byte before its range of 0 to 3 is checked: 259 becomes 3 and is accepted, while -1 becomes
    // 255 and falls back to 0, as 4 does.
    const Case cases[] = {
        {"0", 10, "4", 0},
        {"32", 10, "259", 3},
        {"31", 31, "2", 2},
        {"1", 1, "-1", 0},
        {"x", 10, "y", 0},
    };
    TTestFolder folder;
    for (const Case& c : cases) {
        TIniFile file(folder.File("a.ini"));
        // The same three keys are overwritten for each row, so nothing from the row before can
        // influence the result.
        file.WriteString("ConcordanceConfiguration", "BigContextSize", c.bigContext);
        file.WriteString("ConcordanceConfiguration", "ContextType", c.contextType);
        file.WriteString("ConcordanceConfiguration", "MaximumHits", "lots");
        Program program({"/nonexistent/p/", "/nonexistent/c/", "/tmp/"});
        ReadSearchConfig(program, file);
        EXPECT_EQ(program.BigContextSize, c.expectedBig) << c.bigContext;
        EXPECT_EQ(static_cast<int>(program.Config.Context.Type), c.expectedType) << c.contextType;
        // "lots" is no number, so the default of 500 applies in each row.
        EXPECT_EQ(program.Config.MaximumHits, 500u);
    }
}

TEST(SearchConfig, BadEqualCharactersKeepTheGroups) {
    TTestFolder folder;
    TIniFile file(folder.File("a.ini"));
    file.WriteString("ConcordanceConfiguration", "EqualChars", "a==b");
    Program program({"/nonexistent/p/", "/nonexistent/c/", "/tmp/"});
    program.Config.EqualChars = "o=\xF3";
    // A good parse is needed first, since otherwise there would be no groups for the failed parse
    // to preserve.
    ASSERT_TRUE(program.Config.ParseEqualChars());
    const CharSetArray before = program.Config.EqualCharGroups;
    ReadSearchConfig(program, file);
    // The rejected text is still stored, so text and groups disagree after this: the text says
    // "a==b" while the groups still come from "o=\xF3".
    EXPECT_EQ(program.Config.EqualChars, "a==b");
    EXPECT_EQ(program.Config.EqualCharGroups, before);
}

TEST(SearchConfig, DelimiterHistoryIsRewrittenWhole) {
    TTestFolder folder;
    TIniFile file(folder.File("a.ini"));
    // Index 25 lies far beyond the single entry written below, so overwriting entries by index
    // would leave this one behind.
    file.WriteString("DelimiterHistory", "NonWordChars25", "stale");
    file.WriteString("SkippingHistory", "Other", "kept");
    Program program({"/nonexistent/p/", "/nonexistent/c/", "/tmp/"});
    program.SearchOptionsHistory.NonWordChars = {".,"};
    WriteSearchConfig(program, file);
    // The section holds the count first and then the entries numbered from 0, with the stale key
    // gone.
    EXPECT_EQ(file.ReadSection("DelimiterHistory"), (std::vector<std::string>{"NonWordCharsCount", "NonWordChars0"}));
    // The skipping history is not cleared as a section, so a foreign key in it survives the write.
    EXPECT_TRUE(file.ValueExists("SkippingHistory", "Other"));
}
