// The search dialog's rules that need no window: which of its controls are shown, enabled or kept
// checked for the state of its check boxes, and where the search command sends the search after
// "OK" (a window, the active window, or a file). Plain data and functions; safe from any thread.
#pragma once

#include "concordance/SearchDialogSettings.h"

// The check boxes the rules depend on, as they stand.
struct TSearchControlState {
    bool Batch = false;       // "&Batch search"
    bool SaveToFile = false;  // "&Save to file" (unchecked whenever batch search is off)
    bool CanAppend = false;   // the active child window is a concordance
    bool Headings = false;    // "&Headings/Contexts"
};

// What the controls are to be. A box that is not enabled is also unchecked.
struct TSearchControls {
    // The batch prompt and the "Edit/Import/Batch Options" buttons instead of the pattern box.
    bool BatchShown = false;
    bool SaveToFileEnabled = false;
    bool BatchOptionsEnabled = false;
    bool SaveOptionsEnabled = false;
    bool AppendEnabled = false;
    bool HeadingsEditEnabled = false;
    // "&Options..." offers the context controls (a batch saved to a file takes its context from
    // the batch options instead).
    bool ContextOptionsEnabled = true;
    bool operator==(const TSearchControls&) const = default;
};

// Batch search offers saving to a file; saving to a file offers the batch and save options and
// appending to the file; without it, appending needs a concordance to append to. The headings
// button follows its box.
TSearchControls SearchControlsFor(const TSearchControlState& state);

// Where the search command sends the search the dialog accepted: into a file for a batch saved to
// a file; else into a window, the active one when appending was possible and chosen.
bool SearchGoesToFile(const TSearchDialogState& state);
bool SearchAppendsToActive(const TSearchDialogState& state);
