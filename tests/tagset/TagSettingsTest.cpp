/*
 * Checks the tag settings: the tag characters, the page separator, the display flags and the list
 * of tracked tags. ReadTagSettings fills a configuration and a separate tag list from one settings
 * file, and WriteTagSettings stores both. The fixture tests run these through a real file; the
 * others check the text rules for wrapping page delimiters and tag texts and for converting
 * between table rows and tracked tags. The order of the tags has to survive storage, because names
 * and texts are kept in separate places.
 */
#include <gtest/gtest.h>

#include "tagset/ConcordConfig.h"
#include "settings/IniFile.h"
#include "support/TestFolder.h"
#include "tagset/TagSettings.h"

namespace {

// The tag list is not part of ConcordConfig, so the fixture holds both and hands them to the
// reader together. The list starts empty for each test.
struct TagSettingsTest : ::testing::Test {
    TTestFolder folder;
    ConcordConfig config;
    TTrackedTags tracked;

    void SetUp() override { config.SetDefaults(); }

    // Writes content as the settings file and reads the tag settings from it.
    void ReadFrom(const std::string& content) {
        WriteWholeFile(folder.File("KWIXPRO.INI"), content);
        TIniFile file(folder.File("KWIXPRO.INI"));
        ReadTagSettings(config, tracked, file);
    }
};

}  // namespace

TEST_F(TagSettingsTest, AbsentSectionGivesDefaultsAndNoTrackedTags) {
    // A changed tag character, a switched-on flag and an old tag are set first, so the test shows
    // that reading resets them and does not merely leave defaults alone.
    config.TagStart = '[';
    config.ShowPages = true;
    tracked.push_back(MakeWatchedTag("old", "<old>", "</old>"));
    ReadFrom("[Other]\r\nx=1\r\n");
    EXPECT_EQ(config.TagStart, '<');
    EXPECT_EQ(config.TagStop, '>');
    EXPECT_EQ(config.PageSeparator, "");
    EXPECT_FALSE(config.ShowLines);
    EXPECT_FALSE(config.ShowPages);
    EXPECT_FALSE(config.RelativeLines);
    EXPECT_TRUE(tracked.empty());
}

TEST_F(TagSettingsTest, RoundTripThroughARealFileKeepsEveryTagInItsPlace) {
    config.TagStart = '[';
    config.TagStop = '#';
    config.PageSeparator = "[pb#";
    config.ShowLines = true;
    config.ShowPages = true;
    config.RelativeLines = true;
    // An unnamed tag first: it must not swap places with the named one after it.
    tracked = {MakeWatchedTag("", "A", ""), MakeWatchedTag("speaker", "[speaker#", "[/speaker#")};
    {
        TIniFile file(folder.File("KWIXPRO.INI"));
        WriteTagSettings(config, tracked, file);
        // Must run before the text is read back below, since ReadWholeFile looks at the disk.
        file.UpdateFile();
    }
    std::string text = ReadWholeFile(folder.File("KWIXPRO.INI"));
    EXPECT_NE(text.find("[Tag Settings]\r\n"), std::string::npos);
    // The count includes the unnamed tag, which is what holds its place in front of the named one.
    EXPECT_NE(text.find("WatchedNamesCount=2\r\n"), std::string::npos);
    // The texts of a named tag are stored in a section of their own, whose title is "Watched."
    // followed by the name.
    EXPECT_NE(text.find("[Watched.speaker]\r\nTagStart=[speaker#\r\nTagStop=[/speaker#\r\n"), std::string::npos);

    ConcordConfig read;
    read.SetDefaults();
    TTrackedTags readTags;
    TIniFile file(folder.File("KWIXPRO.INI"));
    ReadTagSettings(read, readTags, file);
    EXPECT_EQ(read.TagStart, '[');
    EXPECT_EQ(read.TagStop, '#');
    EXPECT_EQ(read.PageSeparator, "[pb#");
    EXPECT_TRUE(read.ShowLines && read.ShowPages && read.RelativeLines);
    ASSERT_EQ(readTags.size(), 2u);
    EXPECT_EQ(readTags[0].Name, "");
    EXPECT_EQ(readTags[0].Start, "A");
    EXPECT_TRUE(readTags[0].Cocoa);
    // With no name to show, the start text stands in for it.
    EXPECT_EQ(readTags[0].ShownName(), "A");
    EXPECT_EQ(readTags[1].Name, "speaker");
    EXPECT_EQ(readTags[1].Stop, "[/speaker#");
    // The lengths count the tag characters too: "[speaker#" is 1 + 7 + 1 = 9, and the slash makes
    // the stop text 10.
    EXPECT_EQ(readTags[1].StartLength, 9);
    EXPECT_EQ(readTags[1].StopLength, 10);
    EXPECT_FALSE(readTags[1].Cocoa);
}

TEST_F(TagSettingsTest, ATagNameHoldingABracketKeepsItsOwnSection) {
    // "Watched.a]b" must not be read back as the section of the tag "a".
    tracked = {MakeWatchedTag("a]b", "<ab>", "</ab>"), MakeWatchedTag("a", "<a>", "</a>")};
    {
        TIniFile file(folder.File("KWIXPRO.INI"));
        WriteTagSettings(config, tracked, file);
        file.UpdateFile();
    }
    TTrackedTags readTags;
    TIniFile file(folder.File("KWIXPRO.INI"));
    ReadTagSettings(config, readTags, file);
    // Ending a section title at its first closing bracket would turn "[Watched.a]b]" into
    // "Watched.a". That section comes first in the file, so the tag "a" would then get the texts
    // "<ab>" and "</ab>".
    ASSERT_EQ(readTags.size(), 2u);
    EXPECT_EQ(readTags[0].Name, "a]b");
    EXPECT_EQ(readTags[0].Start, "<ab>");
    EXPECT_EQ(readTags[1].Name, "a");
    EXPECT_EQ(readTags[1].Start, "<a>");
    EXPECT_EQ(readTags[1].Stop, "</a>");
}

TEST_F(TagSettingsTest, NoTrackedTagsAreWrittenAsOneEmptyRow) {
    {
        TIniFile file(folder.File("KWIXPRO.INI"));
        WriteTagSettings(config, tracked, file);
        file.UpdateFile();
    }
    TIniFile file(folder.File("KWIXPRO.INI"));
    // The default of -1 would show a missing key, so the 1 must really be stored. It counts the
    // one blank row that an empty list turns into, and reading drops that row again.
    EXPECT_EQ(file.ReadInteger("Tag Settings", "WatchedNamesCount", -1), 1);
    ReadTagSettings(config, tracked, file);
    EXPECT_TRUE(tracked.empty());
}

TEST_F(TagSettingsTest, ValuesAreTrimmedAndTakeTheirFirstCharacter) {
    ReadFrom("[Tag Settings]\r\nTagStart=  {x \r\nTagStop=   \r\nPageSeparator=  <pb>  \r\n"
             "WatchedNamesCount=3\r\nWatchedNames0=act\r\nWatchedNames1=\r\nWatchedNames2=who\r\n"
             "[Watched.act]\r\nTagStart=<act>\r\nTagStop=</act>\r\n"
             "[Watched.who]\r\nTagStart=W\r\n");
    // The text "{x" is trimmed and cut to its first character. The stop text holds only blanks and
    // gives the default, while the page separator is trimmed but kept at full length.
    EXPECT_EQ(config.TagStart, '{');
    EXPECT_EQ(config.TagStop, '>');
    EXPECT_EQ(config.PageSeparator, "<pb>");
    // The middle row has neither name nor start text and is no tracked tag.
    ASSERT_EQ(tracked.size(), 2u);
    EXPECT_EQ(tracked[0].Name, "act");
    // The tag from row 2 moves up to index 1 and keeps its own texts, because they are looked up
    // by its name and not by its position.
    EXPECT_EQ(tracked[1].Name, "who");
    // This tag has a bare start text and no TagStop key at all; it is still tracked, as a Cocoa
    // code.
    EXPECT_TRUE(tracked[1].Cocoa);
}

TEST(TagTexts, PageDelimiterIsWrappedInTheTagCharacters) {
    struct Case {
        const char* typed;
        unsigned char start, stop;
        const char* expected;
    };
    // Blanks go first, then each tag character is added only where it is missing: "<pb" gains just
    // the closing one. Text of blanks alone stays empty and does not become "<>".
    const Case cases[] = {
        {"pb", '<', '>', "<pb>"},
        {"<pb>", '<', '>', "<pb>"},
        {"  pb ", '<', '#', "<pb#"},
        {"<pb", '<', '>', "<pb>"},
        {"   ", '<', '>', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapPageDelimiter(c.typed, c.start, c.stop), c.expected) << c.typed;
}

TEST(TagTexts, RewrapFollowsTheTagCharactersAndLeavesCocoaCodesBare) {
    std::string page = "pb";
    TWatchedTagTable table = {{"speaker", "speaker", "/speaker"}, {"ref", "<A>", ""}, {}};
    // The first pair holds the old tag characters and the second the new ones. With equal pairs
    // the call still wraps bare texts, and it strips "<A>" to "A" because that row has no stop
    // text.
    RewrapTagTexts(page, table, '<', '>', '<', '>');
    EXPECT_EQ(page, "<pb>");
    EXPECT_EQ(table[0], (TWatchedTagRow{"speaker", "<speaker>", "</speaker>"}));
    EXPECT_EQ(table[1], (TWatchedTagRow{"ref", "A", ""}));
    EXPECT_EQ(table[2], TWatchedTagRow{});

    // The old pair must be the one now in the texts, so that it can be taken off before the new
    // one goes on: "<pb>" becomes "[pb]", not "[<pb>]".
    RewrapTagTexts(page, table, '<', '>', '[', ']');
    EXPECT_EQ(page, "[pb]");
    EXPECT_EQ(table[0], (TWatchedTagRow{"speaker", "[speaker]", "[/speaker]"}));
    EXPECT_EQ(table[1], (TWatchedTagRow{"ref", "A", ""}));
}

TEST(TagTexts, TableAndTrackedTagsConvertBothWays) {
    TWatchedTagTable table = {{"", "", ""}, {"s", "<s>", "</s>"}, {"", "B", ""}};
    TTrackedTags tags = BuildTrackedTags(table);
    // Only the fully blank row is dropped. The row without a name has a start text and is kept.
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].Name, "s");
    EXPECT_EQ(tags[1].Start, "B");
    EXPECT_EQ(TrackedTagTable(tags), (TWatchedTagTable{{"s", "<s>", "</s>"}, {"", "B", ""}}));
    // An empty list gives a table of one blank row, which BuildTrackedTags drops on the way back.
    EXPECT_EQ(TrackedTagTable({}), TWatchedTagTable(1));
}
