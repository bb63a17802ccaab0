// The kinds of child window the main window tells apart. The numbers are what CloseChildWindows
// takes and what the command rules test; every child window reports exactly one of them.
#pragma once

enum TChildKind : int {
    ChildOther = 0,         // distribution charts and any window not listed below
    ChildTextView = 1,      // corpus text view
    ChildConcordance = 2,   // concordance
    ChildCollocates = 3,    // collocate frequencies
    ChildWordList = 4,      // corpus word list
};
