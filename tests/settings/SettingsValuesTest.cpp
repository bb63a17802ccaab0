/*
 * Checks how settings of several kinds are turned into ini text and read back: numbered lists,
 * fonts, context sizes, suppress flags and small enums. The tests write through a TIniFile in a
 * temporary folder, either with the matching Write function or as raw strings, then compare what
 * the Read function returns. Raw strings stand in for values no writer here would store, such as
 * words where numbers belong. One test saves with UpdateFile and reads through a second TIniFile;
 * the others write and read on one object.
 */
#include <gtest/gtest.h>

#include "settings/IniFile.h"
#include "settings/SettingsValues.h"
#include "support/TestFolder.h"

namespace {

// The texts are distinct and non-empty, so a lost or swapped item shows in a comparison and the
// reader's skipping of empty items never applies.
std::vector<std::string> Items(int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back("item " + std::to_string(i));
    return items;
}

}  // namespace

TEST(NumberedList, KeyWidths) {
    struct Case {
        int count, index;
        const char* key;
    };
    // Up to 10 items the index takes one digit, from 11 on at least two. Indexes below 100 stay at
    // two digits however long the list is; from 100 on they are padded to the width of the last
    // index. With 2000 items, 99 gives Word99 but 100 gives Word0100, while with 101 items 100
    // gives Word100.
    const Case cases[] = {
        {1, 0, "Word0"},
        {5, 0, "Word0"},
        {5, 4, "Word4"},
        {10, 9, "Word9"},
        {11, 0, "Word00"},
        {20, 19, "Word19"},
        {101, 99, "Word99"},
        {101, 100, "Word100"},
        {150, 0, "Word00"},
        {150, 149, "Word149"},
        {2000, 99, "Word99"},
        {2000, 100, "Word0100"},
        {2000, 999, "Word0999"},
        {2000, 1000, "Word1000"},
        {2000, 1999, "Word1999"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberedListKey("Word", c.index, c.count), c.key) << c.count << "/" << c.index;
}

TEST(NumberedList, RoundTripThroughAFile) {
    struct Case {
        int count;
        const char* firstKey;
        const char* lastKey;
    };
    const Case cases[] = {{5, "Word0", "Word4"},
                          {20, "Word00", "Word19"},
                          {101, "Word00", "Word100"},
                          {150, "Word00", "Word149"},
                          {2000, "Word00", "Word1999"}};
    TTestFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.File("list" + std::to_string(c.count) + ".ini");
        TIniFile file(path);
        WriteNumberedList(file, "S", "Word", Items(c.count));
        file.UpdateFile();

        // A second object on the same path has to get the list from the saved file, not from what
        // the first one holds in memory.
        TIniFile again(path);
        std::vector<std::string> keys = again.ReadSection("S");
        // One key per item plus the count key, which comes first in the section.
        ASSERT_EQ(keys.size(), static_cast<std::size_t>(c.count) + 1);
        EXPECT_EQ(keys.front(), "WordCount");
        EXPECT_EQ(keys[1], c.firstKey);
        EXPECT_EQ(keys.back(), c.lastKey);
        // The leftover entry proves that reading replaces the vector's contents instead of
        // appending to them.
        std::vector<std::string> read{"stale"};
        ReadNumberedList(again, "S", "Word", read);
        EXPECT_EQ(read, Items(c.count)) << c.count;
    }
}

TEST(NumberedList, EmptyListWritesOnlyTheCount) {
    TTestFolder folder;
    TIniFile file(folder.File("a.ini"));
    WriteNumberedList(file, "S", "Word", {});
    EXPECT_EQ(file.Text(), "[S]\r\nWordCount=0\r\n");
    std::vector<std::string> read{"stale"};
    ReadNumberedList(file, "S", "Word", read);
    EXPECT_TRUE(read.empty());
}

TEST(NumberedList, MissingCountTriesTwentyKeysAndEmptyItemsAreSkipped) {
    TTestFolder folder;
    // Without WordCount the reader tries the keys a list of 20 would have, Word00 to Word19. Word0
    // has the wrong width and Word20 lies past the end. The empty Word01 and the absent keys leave
    // no gaps, so indexes 0, 5 and 19 become three adjacent items.
    WriteWholeFile(folder.File("a.ini"),
                   "[S]\r\nWord0=one-digit key is not tried\r\nWord00=a\r\nWord01=\r\nWord05=b\r\n"
                   "Word19=c\r\nWord20=beyond twenty\r\n");
    TIniFile file(folder.File("a.ini"));
    std::vector<std::string> read;
    ReadNumberedList(file, "S", "Word", read);
    EXPECT_EQ(read, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(NumberedList, AtMostTenThousandItems) {
    TTestFolder folder;
    TIniFile file(folder.File("a.ini"));
    WriteNumberedList(file, "S", "W", Items(10005));
    // The stored count is the capped number, not the 10005 passed in, so it agrees with the keys
    // present: the last one is W9999.
    EXPECT_EQ(file.ReadInteger("S", "WCount", 0), 10000);
    EXPECT_FALSE(file.ValueExists("S", "W10000"));

    file.WriteInteger("S", "WCount", 20000);
    std::vector<std::string> read;
    ReadNumberedList(file, "S", "W", read);
    EXPECT_EQ(read.size(), 10000u);
}

TEST(FontText, Parsing) {
    struct Case {
        const char* text;
        TFontSpec expected;
    };
    // The order is name, size, style bits, colour, charset. Spaces belong to the name, but after
    // it they separate fields just as commas, semicolons and colons do, and a comma followed by a
    // space makes no empty field. Numbers that are missing or unreadable become 0. An empty name
    // is accepted if other fields follow.
    const Case cases[] = {
        {"Arial,10,1,255,0", {"Arial", 10, TFontSpec::Bold, 255, 0}},
        {"Arial", {"Arial", 0, 0, 0, 0}},
        {"Arial,12", {"Arial", 12, 0, 0, 0}},
        {"Courier New,x,2,abc,204", {"Courier New", 0, TFontSpec::Italic, 0, 204}},
        {"Times New Roman;9:3 -2147483640,238", {"Times New Roman", 9, 3, -2147483640, 238}},
        {"Arial, 11, 4", {"Arial", 11, TFontSpec::Underline, 0, 0}},
        {",10,1,1,1", {"", 10, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        TFontSpec font = SystemFont();
        ParseFontText(c.text, font);
        EXPECT_EQ(font, c.expected) << c.text;
    }
}

TEST(FontText, EmptyValueKeepsTheFontAndWrittenTextReadsBack) {
    TTestFolder folder;
    TIniFile file(folder.File("a.ini"));
    TFontSpec font{"Arial", 10, TFontSpec::Bold | TFontSpec::StrikeOut, clWindowText, 186};
    WriteFontSetting(file, "S", "Font", font);
    // The style is the sum of its bits: Bold 1 and StrikeOut 8 give 9.
    EXPECT_EQ(file.ReadString("S", "Font", ""), "Arial,10,9,-2147483640,186");

    TFontSpec read = SystemFont();
    ReadFontSetting(file, "S", "Font", read);
    EXPECT_EQ(read, font);

    // Here read still holds the font from the step before, so an empty value and an absent key
    // must both leave it untouched.
    file.WriteString("S", "Empty", "");
    ReadFontSetting(file, "S", "Empty", read);
    ReadFontSetting(file, "S", "Missing", read);
    EXPECT_EQ(read, font);
}

TEST(ContextSizes, DefaultsRoundTripAndTheDialogsRanges) {
    TTestFolder folder;
    TIniFile file(folder.File("a.ini"));
    // Zeros lie outside the accepted ranges, so the defaults below can only come from the read.
    TContextSizes sizes{0, 0, 0, 0};
    ReadContextSizes(file, "S", "Batch", sizes);
    EXPECT_EQ(sizes, (TContextSizes{40, 8, 3, 1}));

    WriteContextSizes(file, "S", "Batch", {1000, 3, 10, 1});
    ReadContextSizes(file, "S", "Batch", sizes);
    EXPECT_EQ(sizes, (TContextSizes{1000, 3, 10, 1}));

    // A size outside its type's range would give hits without context or a context that cannot
    // be built: it reads as the nearest size within the range.
    WriteContextSizes(file, "S", "Batch", {-1000, 2147483647, 0, -1});
    ReadContextSizes(file, "S", "Batch", sizes);
    EXPECT_EQ(sizes, (TContextSizes{15, 40, 1, 1}));
    // Each size now lies beyond the opposite end from the write before. Together they fix the
    // ranges: 15 to 1000, 3 to 40, 1 to 10, and for the last size just 1.
    WriteContextSizes(file, "S", "Batch", {1001, 2, 11, 5});
    ReadContextSizes(file, "S", "Batch", sizes);
    EXPECT_EQ(sizes, (TContextSizes{1000, 3, 10, 1}));
}

TEST(SuppressFlags, NeverAllThree) {
    struct Case {
        const char *tags, *pos, *words;
        TSuppressFlags expected;
    };
    // When all three are set, the words flag is the one that gives way. Any non-zero number counts
    // as set; text that is no number, or is empty, counts as not set.
    const Case cases[] = {
        {"1", "1", "1", {true, true, false}},
        {"1", "0", "1", {true, false, true}},
        {"0", "1", "1", {false, true, true}},
        {"5", "x", "", {true, false, false}},
    };
    TTestFolder folder;
    for (const Case& c : cases) {
        TIniFile file(folder.File("a.ini"));
        file.WriteString("S", "BatchTags", c.tags);
        file.WriteString("S", "BatchPartOfSpeech", c.pos);
        file.WriteString("S", "BatchWords", c.words);
        EXPECT_EQ(ReadSuppressFlags(file, "S", "Batch"), c.expected) << c.tags << c.pos << c.words;
    }
    TIniFile file(folder.File("b.ini"));
    WriteSuppressFlags(file, "S", "P", {false, true, false});
    EXPECT_EQ(file.Text(), "[S]\r\nPTags=0\r\nPPartOfSpeech=1\r\nPWords=0\r\n");
}

TEST(SmallEnum, LowByteBelowFour) {
    struct Case {
        const char* stored;
        std::uint8_t expected;
    };
    // The number is cut to its low byte first and then checked: 259 is 256 + 3 and gives 3, 260
    // leaves 4 and gives 0, and -1 leaves 255 and gives 0.
    const Case cases[] = {{"0", 0}, {"3", 3}, {"4", 0}, {"259", 3}, {"260", 0}, {"-1", 0}, {"x", 0}};
    TTestFolder folder;
    TIniFile file(folder.File("a.ini"));
    for (const Case& c : cases) {
        file.WriteString("S", "Type", c.stored);
        EXPECT_EQ(ReadSmallEnum(file, "S", "Type"), c.expected) << c.stored;
    }
    EXPECT_EQ(ReadSmallEnum(file, "S", "Missing"), 0);
}
