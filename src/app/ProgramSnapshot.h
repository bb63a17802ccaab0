// The snapshots and panel texts of the command rules and the status bar, taken from a running
// Program. The window code adds what only it knows (its child windows and the current hint).
// User-interface thread only, like the Program it reads.
#pragma once

#include <string>

#include "app/CommandTable.h"

class Program;

// What the child windows contribute to the command state.
struct TChildWindowsState {
    int ActiveChildKind = ChildOther;   // ChildOther also when no child is active
    bool AnyConcordance = false;
    int ChildCount = 0;
};

TCommandState CommandStateOf(const Program& program, const TChildWindowsState& children);

// RefreshStatusText's text for the program's corpus.
std::string HintPanelTextOf(const Program& program, const std::string& currentHint);
// UpdateSizeDisplay's text for the program's corpus.
std::string SizePanelTextOf(const Program& program);
