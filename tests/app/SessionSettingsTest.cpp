// The session section of the settings file: what is written reads back whole, malformed entries
// are dropped without taking the rest along, and the settings file keeps the section while a
// workspace file never gets one; a remembered window outside every screen comes back onto one.
#include <gtest/gtest.h>

#include "app/Program.h"
#include "app/SessionSettings.h"
#include "app/SettingsFile.h"
#include "app/SettingsPaths.h"
#include "settings/IniFile.h"
#include "support/CaseLabel.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"

namespace {

TSessionState Sample() {
    TSessionState state;
    // A negative left edge is a valid position and must survive the round trip.
    state.MainWindow = {-20, 15, 1024, 700};
    state.MainMaximized = true;
    state.ChildWindows["TConcordanceForm"] = {10, 20, 600, 300};
    state.ChildWindows["TWordListForm"] = {0, 0, 250, 400};
    // The key joins the form and the grid, so widths are kept per grid.
    state.ColumnWidths["TWordListForm/FreqGrid"] = {60, 90, 140};
    // One path holds a space and the other an "=", which also separates key and value in the file;
    // both must come back unchanged.
    state.LastCorpus = {"/texts/a b.txt", "/texts/c=d.txt"};
    state.ReloadLastCorpus = true;
    return state;
}

// Compares field by field, so a failure names the field that was lost. A new session field needs a
// line here, or its round trip goes unchecked.
void ExpectSame(const TSessionState& read, const TSessionState& written) {
    EXPECT_EQ(read.MainWindow, written.MainWindow);
    EXPECT_EQ(read.MainMaximized, written.MainMaximized);
    EXPECT_EQ(read.ChildWindows, written.ChildWindows);
    EXPECT_EQ(read.ColumnWidths, written.ColumnWidths);
    EXPECT_EQ(read.LastCorpus, written.LastCorpus);
    EXPECT_EQ(read.ReloadLastCorpus, written.ReloadLastCorpus);
}

TEST(SessionSettingsTest, WhatIsWrittenReadsBackAndMalformedEntriesAreDropped) {
    TTestFolder folder;
    TIniFile file(folder.File("KWIXPRO.INI"));
    const TSessionState written = Sample();
    WriteSessionSettings(written, file);
    ExpectSame(ReadSessionSettings(file), written);

    // Writing again replaces the section: a child no longer remembered is gone.
    TSessionState fewer = written;
    fewer.ChildWindows.erase("TWordListForm");
    WriteSessionSettings(fewer, file);
    ExpectSame(ReadSessionSettings(file), fewer);

    // Four damaged entries follow: a rectangle with three numbers, one of zero width, one with a
    // letter for a number, and a column list with a negative width. The list is dropped whole, not
    // cut down to its good widths.
    file.WriteString(SessionSection, "MainWindow", "1,2,3");
    file.WriteString(SessionSection, "Window.TFreqForm", "1,2,0,5");
    file.WriteString(SessionSection, "Window.TStatsTableForm", "x,2,3,4");
    file.WriteString(SessionSection, "Columns.TFreqForm/Grid", "40,-3,50");
    const TSessionState read = ReadSessionSettings(file);
    // MainWindow was overwritten, so it reads as empty, while the damaged entries for other forms
    // add nothing to the maps.
    EXPECT_TRUE(read.MainWindow.Empty());
    EXPECT_EQ(read.ChildWindows, fewer.ChildWindows);
    EXPECT_EQ(read.ColumnWidths, fewer.ColumnWidths);
    EXPECT_EQ(read.LastCorpus, fewer.LastCorpus);
}

TEST(SessionSettingsTest, TheSettingsFileKeepsTheSessionAndAWorkspaceNeverHoldsIt) {
    TTestFolder folder;
    TFakeMessages messages;
    Program program(TProgramFolders{folder.File(""), folder.File("config/"), folder.File("")});
    program.SetUserInterface(&messages, nullptr);
    program.Session = Sample();
    WriteSettingsFile(program);
    // Cleared in between, so the sample can only come back from the file.
    program.Session = {};
    ReadSettingsFile(program);
    ExpectSame(program.Session, Sample());

    // The in-place update changes the section and keeps what else the file holds.
    program.Session.ReloadLastCorpus = false;
    program.Session.LastCorpus = {"/texts/e.txt"};
    // Needs the file written above: the check for GeneralConfiguration below shows that the rest
    // of it survives this update.
    WriteSessionSetting(program);
    TIniFile file(SettingsPathForReading(program.Folders));
    EXPECT_TRUE(file.SectionExists("GeneralConfiguration"));
    ExpectSame(ReadSessionSettings(file), program.Session);

    TIniFile workspace(folder.File("work.wsp"));
    // WriteConfigInfo writes the program's configuration into the given file, and must leave the
    // session section out.
    WriteConfigInfo(program, workspace);
    EXPECT_FALSE(workspace.SectionExists(SessionSection));
    EXPECT_TRUE(messages.Errors().empty());
}

struct PlaceCase {
    const char* name;
    TWindowRect rect;
    // Where the window is expected to end up; equal to rect when it should stay put.
    TWindowRect placed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlaceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << CaseLabel(c.name); }

class PlaceOnScreenCases : public ::testing::TestWithParam<PlaceCase> {};

// Two screens side by side: 1920x1040 at the origin and 1280x1000 to its right.
TEST_P(PlaceOnScreenCases, AWindowNoScreenShowsEnoughOfComesBackOntoTheFirst) {
    const std::vector<TWindowRect> screens = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1000}};
    // What counts is how much of the window shows. At x -700 a window 800 wide still shows 100
    // pixels and stays; at -790 it shows 10 and moves to x 0, keeping y 50.
    EXPECT_EQ(PlaceOnScreen(GetParam().rect, screens), GetParam().placed);
}

// Windows that come back are clamped to the first screen. Past the right screen, x becomes 1920 -
// 800 = 1120 and y stays 300. The window at y 1010 lies beside the first screen and below the
// second, which ends at 1000, so it moves to 1920 - 400 = 1520 and 1040 - 300 = 740. One larger
// than the screen is also cut to 1920 by 1040.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceOnScreenCases,
    ::testing::Values(PlaceCase{"inside", {100, 100, 800, 600}, {100, 100, 800, 600}},
                      PlaceCase{"on the second screen", {2500, 200, 600, 400}, {2500, 200, 600, 400}},
                      PlaceCase{"across both screens", {1700, 100, 600, 400}, {1700, 100, 600, 400}},
                      PlaceCase{"mostly off the left edge", {-700, 50, 800, 600}, {-700, 50, 800, 600}},
                      PlaceCase{"only a sliver showing", {-790, 50, 800, 600}, {0, 50, 800, 600}},
                      PlaceCase{"past the right screen", {5000, 300, 800, 600}, {1120, 300, 800, 600}},
                      PlaceCase{"above every screen", {300, -2000, 800, 600}, {300, 0, 800, 600}},
                      PlaceCase{"below the shorter screen", {2000, 1010, 400, 300}, {1520, 740, 400, 300}},
                      PlaceCase{"larger than the first screen", {9000, 9000, 4000, 3000}, {0, 0, 1920, 1040}}));

TEST(PlaceOnScreenTest, WithoutScreensOrSizeNothingMoves) {
    // With no screens there is nothing to clamp to, so even a far-off position is returned as it
    // is.
    EXPECT_EQ(PlaceOnScreen({-5000, -5000, 300, 200}, {}), (TWindowRect{-5000, -5000, 300, 200}));
    // An empty rectangle stands for no remembered place and must not be turned into one.
    EXPECT_EQ(PlaceOnScreen({-5000, 0, 0, 0}, {{0, 0, 800, 600}}), (TWindowRect{-5000, 0, 0, 0}));
}

}  // namespace
