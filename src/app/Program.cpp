#include "app/Program.h"

#include "base/SilentProgress.h"
#include "corpus/CorpusRegistry.h"
#include "text/CharTables.h"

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
    Ui.Observers = &observers;
}

Program::operator TCorpusContext() {
    return TCorpusContext{Config,        CharTables,         Ui,          Busy,
                          StopUrlLoading, CorpusWordTotal,   CorpusPath,  WorkspaceFile,
                          Folders,       UnfinishedUrlCount, VersionText, AnonymousFtpPassword};
}

Program::operator TSearchEnvironment() {
    return TSearchEnvironment{Config,     *CharTables,    *Registry,       Ui,
                              LanguageId, SentDelimiters, SmartAbbrDetect, SentenceExceptions};
}

Program::operator TMatchTables() const { return TMatchTables{Config, *CharTables}; }

Program::operator TSentenceSettings() const {
    return TSentenceSettings{SentDelimiters, SmartAbbrDetect, SentenceExceptions, *CharTables};
}

Program::operator TSearchConfigParts() { return TSearchConfigParts{Config, SearchOptionsHistory, BigContextSize}; }

Program::operator TConcordanceEnvironment() {
    return TConcordanceEnvironment{Config,         *CharTables,     *Registry,          Ui,
                                   Busy,           BigContextSize,  TrackedTags,        HitInfoLookup,
                                   SentDelimiters, SmartAbbrDetect, SentenceExceptions};
}

Program::operator TSortEnvironment() const { return TSortEnvironment::From(Config, *CharTables); }

Program::operator TCountEnvironment() {
    return TCountEnvironment{Config, *CharTables, *Registry, Ui, FreqOptions, CorpusWordTotal};
}

Program::operator TTagEnvironment() {
    return TTagEnvironment{Config,      *Registry,     Ui,       Busy,         Folders,
                           TrackedTags, SkipRemaining, SkipTags, HitInfoLookup};
}

void RebuildCharTables(Program& program) { program.CharTables->RebuildCharTables(program.LanguageId, program.Config); }

void RebuildTranslateTable(Program& program) { program.CharTables->RebuildTranslateTable(program.Config); }
