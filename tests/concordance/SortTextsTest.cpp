/*
 * Checks how a sort is described outside the sorting itself: as typed custom text, as a dialog
 * row, as a short status text and as a section of an INI file. The custom text tests share a
 * fixture whose recorder stands where messages to the user would go, so the returned result and
 * what was shown are compared together. The settings tests each work in a folder of their own and
 * write a real file before reading it back. Key codes and dialog rows are two different
 * numberings, and both appear here as plain numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Program.h"
#include "concordance/SortCustomText.h"
#include "concordance/SortKeys.h"
#include "concordance/SortSettings.h"
#include "text/CharTables.h"
#include "settings/IniFile.h"
#include "app/SettingsFile.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"

namespace {

// Levels are given by key code: 1, 2, 3 are 3l, 2l, 1l; 0 is the middle item; 4, 5, 6 are 1r, 2r,
// 3r; 7 is orig and 9 is def. Code order is therefore not text order, since 0 stands between 3 and
// 4.
TAdvCollocItem L(TSortKey key, bool reverse = false) { return {key, reverse}; }

// GoogleTest constructs the fixture anew for each test, so messages recorded by one test cannot
// reach another.
class CustomSortTest : public ::testing::Test {
protected:
    TCharTables tables;
    TFakeMessages messages;
};

}  // namespace

TEST_F(CustomSortTest, AcceptedTexts) {
    struct Case {
        std::string Text;
        TSortLevels Levels;
    };
    // A trailing r reverses an item, which makes 1r the first word on the right and 1rr the same
    // word reversed. Letter case and blanks around commas make no difference. The range 2r-def
    // gives 5, 6, 7, 9, so code 8 has no place in a range.
    const Case cases[] = {
        {"1l,0,1r", {L(3), L(0), L(4)}},
        {"1L, 0 , 1R", {L(3), L(0), L(4)}},
        {"3l,2l,1l,0,1r,2r,3r", {L(1), L(2), L(3), L(0), L(4), L(5), L(6)}},
        {"1lr,def", {L(3, true), L(9)}},
        {"orig", {L(7)}},
        {"0r,1rr", {L(0, true), L(4, true)}},
        // Ranges take in every position between their ends, with the first end's Reverse flag.
        {"2l-1r", {L(2), L(3), L(0), L(4)}},
        {"2lr-1r", {L(2, true), L(3, true), L(0, true), L(4, true)}},
        {"3l-1l,2rr", {L(1), L(2), L(3), L(5, true)}},
        {"2r-def", {L(5), L(6), L(7), L(9)}},
        // Written from right to left a range adds its last item when that stands just before the
        // first, and nothing when it spans more.
        {"0-1l", {L(0), L(3)}},
        {"1r-1l", {L(4)}},
    };
    for (const Case& c : cases) {
        TCustomSortResult result = ParseCustomSort(tables, c.Text, &messages, false);
        EXPECT_TRUE(result.Success) << c.Text << ": " << result.Message;
        EXPECT_EQ(result.Levels, c.Levels) << c.Text;
    }
    // The recorder is not cleared between cases, so one check at the end covers them all.
    EXPECT_TRUE(messages.Errors().empty());
}

TEST_F(CustomSortTest, RefusedTexts) {
    struct Case {
        std::string Text;
        bool Collocation;
        std::string Message;
        int Position;
    };
    // Position is the zero-based offset of the offending item after leading blanks: 4 for the x in
    // "1l, x", and the text's length, 3, when nothing follows the comma in "1l,". A range that
    // repeats an earlier item is reported at its second end, so "1l,2l-1r" gives 6 and not 3.
    // Collocation mode has its own wording and refuses reversed items, def and orig.
    const Case cases[] = {
        {"1l,1l", false, "Duplicated Item in Customised Sort.", 3},
        {"1l,", false, "Unknown item in Customised Sort.", 3},
        {"1l,,0", false, "Unknown item in Customised Sort.", 3},
        {"1l, x", false, "Unknown item in Customised Sort.", 4},
        {"-1r", false, "Unknown item in Customised Sort.", 0},
        {"defr", false, "Unknown item in Customised Sort.", 0},
        {"4l", false, "Unknown item in Customised Sort.", 0},
        {"2l-1r,0", false, "Duplicated Item in Customised Sort.", 6},
        {"1l,2l-1r", false, "Duplicated Item in Customised Sort.", 6},
        {"1r,1l", true, "Invalid order in Customised Collocation.", 3},
        {"1l,1l", true, "Duplicated Item in Customised Collocation.", 3},
        {"1l,1rr", true, "Unknown item in Customised Collocation.", 3},
        {"def", true, "Unknown item in Customised Collocation.", 0},
        {"orig", true, "Unknown item in Customised Collocation.", 0},
    };
    for (const Case& c : cases) {
        // The recorder keeps adding to its list, and the last check of the loop expects exactly
        // one error, the one of this case.
        messages.Clear();
        TCustomSortResult result = ParseCustomSort(tables, c.Text, &messages, c.Collocation);
        EXPECT_FALSE(result.Success) << c.Text;
        EXPECT_EQ(result.Message, c.Message) << c.Text;
        EXPECT_EQ(result.ErrorPosition, c.Position) << c.Text;
        EXPECT_EQ(messages.Errors(), std::vector<std::string>{c.Message}) << c.Text;
    }
}

TEST_F(CustomSortTest, CollocationModeTakesItemsInOrder) {
    // Collocation items must go from left to right but may leave gaps: 2, 3, 4 passes over the
    // middle item 0. The null pointer asks for no messages.
    TCustomSortResult result = ParseCustomSort(tables, "2l-1l,1r", nullptr, true);
    EXPECT_TRUE(result.Success);
    EXPECT_EQ(result.Levels, (TSortLevels{L(2), L(3), L(4)}));
}

TEST_F(CustomSortTest, EmptyTextFailsSilently) {
    TCustomSortResult result = ParseCustomSort(tables, "", &messages, false);
    EXPECT_FALSE(result.Success);
    // Looks at every kind of message, not just errors: an empty text fails without showing
    // anything.
    EXPECT_TRUE(messages.Messages.empty());
    // Errors are shown only when asked for.
    EXPECT_FALSE(ParseCustomSort(tables, "x", nullptr, false).Success);
    EXPECT_TRUE(messages.Messages.empty());
}

TEST(SortKeysTest, DialogItemsMapToKeyCodesAndBack) {
    const std::vector<std::string> items = {"3L", "2L", "1L", "Search Term", "1R", "2R", "3R",
                                            "Defined", "Original Order", "Unsorted"};
    // Going from row to key and back to the same row shows that no two rows share a key. The names
    // are looked up by row, so a new dialog row needs its name in items as well.
    for (int index = 0; index < SortDialogItemCount; ++index) {
        TSortKey key = DialogIndexToKey(index);
        EXPECT_EQ(SortKeyDialogItem(key), items[static_cast<std::size_t>(index)]);
        EXPECT_EQ(KeyToDialogIndex(key), index);
    }
    // Values outside the list do not fail: a row before the first or after the last becomes
    // skNone, and an unknown key code selects the unsorted row.
    EXPECT_EQ(DialogIndexToKey(-1), skNone);
    EXPECT_EQ(DialogIndexToKey(10), skNone);
    EXPECT_EQ(KeyToDialogIndex(42), UnsortedDialogIndex);
}

TEST(SortKeysTest, PaneTexts) {
    struct Case {
        TSortKey First, Second;
        std::string Text;
    };
    // A key without a text of its own is dropped together with its comma: skLeft1 with skRight3
    // gives just "1st left", and skLeft3 alone gives an empty text.
    const Case cases[] = {
        {skLeft1, skRight1, "1st left, 1st right"},
        {skLeft2, skNone, "2nd left"},
        {skSearchTerm, skRight2, "Search word, 2nd right"},
        {skOriginalOrder, skNone, "Original text order"},
        {skLeft3, skNone, ""},
        {skLeft1, skRight3, "1st left"},
    };
    for (const Case& c : cases) EXPECT_EQ(SortPaneText(c.First, c.Second), c.Text);
}

TEST(SortKeysTest, RepeatedSortChangesNothingExceptByLetters) {
    TSortState current{skLeft1, false, skRight1, false, skNone, false};
    // Equal states count as no change unless the last argument is true. A different reverse flag
    // is enough to make a change, and a sort by skLetter counts as one even against itself.
    EXPECT_TRUE(SortChangesNothing(current, current, false));
    EXPECT_FALSE(SortChangesNothing(current, current, true));
    EXPECT_FALSE(SortChangesNothing(current, {skLeft1, true, skRight1, false, skNone, false}, false));
    TSortState letters{skLetter, false, skNone, false, skNone, false};
    EXPECT_FALSE(SortChangesNothing(letters, letters, false));
}

TEST(SortSettingsTest, SectionRoundTripsInBothModes) {
    TTestFolder folder;
    TIniFile file(folder.File("KWIXPRO.INI"));
    // Nothing has been written yet, so these reads show the defaults, which depend on the mode: 9
    // for a sort, 7 for a collocation.
    TAdvancedSortSettings defaults;
    ReadAdvancedSortSettings(file, "AdvancedSort", false, defaults);
    EXPECT_EQ(defaults.First, 9);
    EXPECT_EQ(defaults.Third, 9);
    TAdvancedSortSettings collocationDefaults;
    ReadAdvancedSortSettings(file, "AdvancedColloc", true, collocationDefaults);
    EXPECT_EQ(collocationDefaults.Second, 7);
    EXPECT_EQ(collocationDefaults.ShowFirst, "0");

    // The same values go into both sections, but each mode writes only its own keys: the reverse
    // flags appear only in the sort section and ShowFirst only in the collocation section.
    TAdvancedSortSettings settings{3, 0, 9, true, false, true, "1l, 0,1r", true, "5"};
    WriteAdvancedSortSettings(file, "AdvancedSort", false, settings);
    WriteAdvancedSortSettings(file, "AdvancedColloc", true, settings);
    EXPECT_EQ(file.ReadSection("AdvancedSort"),
              (std::vector<std::string>{"First", "Second", "Third", "FirstReverse", "SecondReverse", "ThirdReverse",
                                        "CustomText", "Custom"}));
    EXPECT_EQ(file.ReadSection("AdvancedColloc"),
              (std::vector<std::string>{"First", "Second", "Third", "CustomText", "Custom", "ShowFirst"}));

    TAdvancedSortSettings read;
    ReadAdvancedSortSettings(file, "AdvancedSort", false, read);
    EXPECT_EQ(read.First, 3);
    EXPECT_EQ(read.Second, 0);
    EXPECT_TRUE(read.FirstReverse);
    EXPECT_FALSE(read.SecondReverse);
    EXPECT_TRUE(read.ThirdReverse);
    EXPECT_EQ(read.CustomText, "1l, 0,1r");
    EXPECT_TRUE(read.Custom);
    // The "5" set above was never written to this section, so the default is read.
    EXPECT_EQ(read.ShowFirst, "0");
}

TEST(SortSettingsTest, IndexOutsideTheListReadsAsTheDefault) {
    TTestFolder folder;
    TIniFile file(folder.File("KWIXPRO.INI"));
    // One value is just past the end, one negative and one not a number; each falls back to 9 by
    // itself. The collocation list is shorter, so 8 is already outside it and becomes 7.
    file.WriteString("AdvancedSort", "First", "10");
    file.WriteString("AdvancedSort", "Second", "-1");
    file.WriteString("AdvancedSort", "Third", "x");
    file.WriteString("AdvancedColloc", "First", "8");
    TAdvancedSortSettings sort, collocation;
    ReadAdvancedSortSettings(file, "AdvancedSort", false, sort);
    ReadAdvancedSortSettings(file, "AdvancedColloc", true, collocation);
    EXPECT_EQ(sort.First, 9);
    EXPECT_EQ(sort.Second, 9);
    EXPECT_EQ(sort.Third, 9);
    EXPECT_EQ(collocation.First, 7);
}

TEST(SortSettingsTest, TravelsWithTheOtherSettings) {
    TTestFolder folder;
    Program program({folder.Folder(), folder.Folder(), folder.Folder()});
    program.AdvancedSort.Second = 4;
    program.AdvancedSort.CustomText = "2l-1r";
    TIniFile file(folder.File("KWIXPRO.INI"));
    WriteConfigInfo(program, file);
    // A second Program starts with its own defaults, so the changed values can only have come
    // through the file, while First, left alone, still reads 9.
    Program again({folder.Folder(), folder.Folder(), folder.Folder()});
    ReadConfigInfo(again, file);
    EXPECT_EQ(again.AdvancedSort.Second, 4);
    EXPECT_EQ(again.AdvancedSort.CustomText, "2l-1r");
    EXPECT_EQ(again.AdvancedSort.First, 9);
}
