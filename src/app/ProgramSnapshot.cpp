/*
 * Gathers values from Program, its registry and the caller's window data into plain snapshots and
 * panel texts, changing nothing in the program.
 */
#include "app/ProgramSnapshot.h"

#include "app/Program.h"
#include "app/StatusTexts.h"
#include "corpus/CorpusRegistry.h"

// The flags and counts are taken at the moment of the call, so a caller needs a new snapshot after
// the program or its windows change.
TCommandState CommandStateOf(const Program& program, const TChildWindowsState& children) {
    TCommandState state;
    state.Busy = program.IsBusy();
    state.EntryCount = program.Registry->Count();
    state.ActiveChildKind = children.ActiveChildKind;
    state.AnyConcordance = children.AnyConcordance;
    state.ChildCount = children.ChildCount;
    // An empty workspace file name is what marks the program as unbound.
    state.WorkspaceBound = !program.WorkspaceFile.empty();
    state.SaveOnExit = program.SaveOnExit;
    state.ReloadLastCorpus = program.Session.ReloadLastCorpus;
    state.NeedsTagInfo = program.Registry->NeedsTagInfo();
    state.UnfinishedUrlCount = program.UnfinishedUrlCount;
    return state;
}

std::string HintPanelTextOf(const Program& program, const std::string& currentHint) {
    return HintPanelText(currentHint, program.Registry->Count());
}

std::string SizePanelTextOf(const Program& program) {
    return SizePanelText(program.CorpusWordTotal, program.Registry->TotalCorpusSize());
}
