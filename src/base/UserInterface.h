// TUserInterface and TBusyFlags: the two pieces of program state that every room of the engine
// may touch. The user interface is what the logic reports to; the busy flags tell the commands
// what is running. Both are plain records owned by the program state; user-interface thread only.
#pragma once

#include "base/MainWindowHooks.h"
#include "base/Messages.h"
#include "base/ProgressForms.h"

struct TBusyFlags {
    bool LoadingFiles = false;
    bool CollectingAfterLoad = false;
    bool SearchRunning = false;
    bool SavingOutput = false;
    bool PrintingOutput = false;
    bool CountingFrequencies = false;
    bool CollectingTagInfo = false;     // "&Collect Tag Information"
};

// The user interface the logic reports to. Each pointer is never null: the program state starts
// with silent implementations, which the desktop program, the CLI or a test replaces.
struct TUserInterface {
    IMessages* Messages = nullptr;
    IProgressFactory* Progress = nullptr;
    IMainWindow* MainWindow = nullptr;
};
