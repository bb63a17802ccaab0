// The remembered session: where the main window and each kind of child window stood, the column
// widths of the list windows, and the corpus of the last run (its files, loaded again on start
// when the user allows it). It lives in a section of its own of the settings file, "Session",
// written at the end of every run; workspace files never hold it.
//
// Also the rule that brings a remembered window back onto a screen: a window of which no screen
// shows a usable piece (screens may have been unplugged or rearranged) is moved onto the first
// screen and made to fit it. Plain data and functions; any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

class TIniFile;

struct TWindowRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool operator==(const TWindowRect&) const = default;
};

struct TSessionState {
    TWindowRect MainWindow;  // empty: never stored
    bool MainMaximized = false;
    std::map<std::string, TWindowRect> ChildWindows;       // by kind of child window
    std::map<std::string, std::vector<int>> ColumnWidths;  // by list ("kind/list")
    std::vector<std::string> LastCorpus;                   // the corpus files, in corpus order
    bool ReloadLastCorpus = false;
};

constexpr const char* SessionSection = "Session";

// Reads the section; what is missing or malformed stays empty (a widths entry with a part that is
// not a positive number is dropped whole).
TSessionState ReadSessionSettings(const TIniFile& file);
// Replaces the section with state.
void WriteSessionSettings(const TSessionState& state, TIniFile& file);

// How much of a window a screen must show for the window to stay where it is: a piece this wide
// and this high (or the whole window when it is smaller).
constexpr int MinimumVisibleWidth = 100;
constexpr int MinimumVisibleHeight = 30;

// rect as it may be shown on screens (their available areas): unchanged while one of them shows
// enough of it; otherwise as large as fits on screens.front() (down to its size) and moved by the
// least amount onto it. Without screens, rect as it is.
TWindowRect PlaceOnScreen(const TWindowRect& rect, const std::vector<TWindowRect>& screens);
