// TUserInterface and TBusyFlags: the two pieces of program state that every room of the engine
// may touch. The user interface is what the logic reports to; the busy flags tell the commands
// what is running. Both are plain records owned by the program state; user-interface thread only.
#pragma once

#include "base/Messages.h"
#include "base/ProgramObserver.h"
#include "base/ProgressForms.h"

struct TBusyFlags {
    bool LoadingFiles = false;
    bool CollectingAfterLoad = false;
    bool SearchRunning = false;
    bool SavingOutput = false;
    bool PrintingOutput = false;
    bool CountingFrequencies = false;
    bool CollectingTagInfo = false;  // "&Collect Tag Information"
};

// The user interface the logic asks (messages, questions, progress dialogs) and tells what changed
// (Observers, the program state's list of the windows that show it). Each pointer is never null:
// the program state starts with silent implementations, which the desktop program, the CLI or a
// test replaces, and with its own observer list, to which windows add themselves.
struct TUserInterface {
    IMessages* Messages = nullptr;
    IProgressFactory* Progress = nullptr;
    TObserverList* Observers = nullptr;
};
