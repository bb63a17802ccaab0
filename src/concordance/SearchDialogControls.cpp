/*
 * Derives the search dialog's control states and the destination of an accepted search from plain
 * flags, with no window involved.
 */
#include "concordance/SearchDialogControls.h"

TSearchControls SearchControlsFor(const TSearchControlState& state) {
    TSearchControls controls;
    controls.BatchShown = state.Batch;
    controls.SaveToFileEnabled = state.Batch;
    controls.BatchOptionsEnabled = state.SaveToFile;
    controls.SaveOptionsEnabled = state.SaveToFile;
    // With SaveToFile set, appending is offered even when CanAppend is false, because the target
    // is then the file.
    controls.AppendEnabled = state.SaveToFile || state.CanAppend;
    controls.HeadingsEditEnabled = state.Headings;
    controls.ContextOptionsEnabled = !state.SaveToFile;
    return controls;
}

bool SearchGoesToFile(const TSearchDialogState& state) { return state.BatchSearch && state.SaveToFile; }

bool SearchAppendsToActive(const TSearchDialogState& state) { return state.CanAppend && state.AppendSearch; }
