#include "app/Program.h"

#include <cstdio>

#include "app/SilentProgress.h"
#include "corpus/CorpusRegistry.h"
#include "search/CharTables.h"

std::string BuildVersionText() {
    char text[64];
    std::snprintf(text, sizeof text, "Version %s (Build %.3d)", "2.0", 229);
    return text;
}

Program::Program(TProgramFolders folders)
    : VersionText(BuildVersionText()),
      Folders(std::move(folders)),
      silentMessages(std::make_unique<TSilentMessages>()),
      silentProgress(std::make_unique<TSilentProgressFactory>()) {
    SetUserInterface(nullptr, nullptr);
    CharTables = std::make_unique<TCharTables>();
    Registry = std::make_unique<CorpusRegistry>(*this);
}

Program::~Program() {
    // The corpus goes first: a download still running reports its end to the user interface and
    // the observers, which are members destroyed before the registry would be.
    Registry.reset();
}

bool Program::IsBusy() const {
    return Busy.LoadingFiles || Busy.CollectingAfterLoad || Busy.SearchRunning || Busy.SavingOutput ||
           Busy.PrintingOutput || Busy.CountingFrequencies || Busy.CollectingTagInfo;
}

void Program::SetUserInterface(IMessages* messages, IProgressFactory* progress) {
    Ui.Messages = messages ? messages : silentMessages.get();
    Ui.Progress = progress ? progress : silentProgress.get();
}
