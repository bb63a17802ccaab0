/*
 * Builds and tears down the program-wide state, and hands parts of it to the engine as small
 * records that the conversion operators assemble on demand. Construction sets up the silent user
 * interface, then the character tables, then the registry, whose hook leads back to
 * AdoptScriptLanguage. The free functions at the end pick the output code page, and keep the
 * character tables in step with the language and the search options.
 */
#include "app/Program.h"

#include "base/SilentProgress.h"
#include "corpus/CorpusRegistry.h"
#include "text/CharTables.h"
#include "text/Language.h"

Program::Program(TProgramFolders folders)
    : VersionText(BuildVersionText()),
      Folders(std::move(folders)),
      silentMessages(std::make_unique<TSilentMessages>()),
      silentProgress(std::make_unique<TSilentProgressFactory>()) {
    // Ui has to hold usable pointers before the registry is built from this object. It is filled
    // here in the body, because the silent objects are declared after Ui and so come into being
    // later.
    SetUserInterface(nullptr, nullptr);
    CharTables = std::make_unique<TCharTables>();
    Registry = std::make_unique<CorpusRegistry>(*this);
    // The hook keeps a bare pointer to this object, which stays valid because a Program can be
    // neither copied nor moved.
    Registry->Hooks.ChooseScriptCodePage = [this](const std::string& codePage, const std::string& name) {
        AdoptScriptLanguage(*this, codePage, name);
    };
}

Program::~Program() {
    // The corpus goes first: a download still running reports its end to the user interface and
    // the observers, which are members destroyed before the registry would be.
    Registry.reset();
}

// One running operation is enough to make the whole program busy; CommandStateOf passes the answer
// on to the command rules.
bool Program::IsBusy() const {
    return Busy.LoadingFiles || Busy.CollectingAfterLoad || Busy.SearchRunning || Busy.SavingOutput ||
           Busy.PrintingOutput || Busy.CountingFrequencies || Busy.CollectingTagInfo;
}

// Each pointer falls back on its own, so passing only messages leaves progress silent. Ownership
// stays with the caller, whose objects must live until they are replaced here.
void Program::SetUserInterface(IMessages* messages, IProgressFactory* progress) {
    Ui.Messages = messages ? messages : silentMessages.get();
    Ui.Progress = progress ? progress : silentProgress.get();
    Ui.Observers = &observers;
}

// This record takes the CharTables pointer itself and leaves out the registry. Most of the
// conversions below dereference CharTables or Registry, so they need a fully constructed Program.
Program::operator TCorpusContext() {
    return TCorpusContext{Config, CharTables, Ui, Busy,
                          StopUrlLoading, CorpusWordTotal, CorpusPath, WorkspaceFile,
                          Folders, UnfinishedUrlCount, VersionText, AnonymousFtpPassword};
}

Program::operator TSearchEnvironment() {
    return TSearchEnvironment{Config, *CharTables, *Registry, Ui,
                              LanguageId, SentDelimiters, SmartAbbrDetect, SentenceExceptions};
}

Program::operator TMatchTables() const { return TMatchTables{Config, *CharTables}; }

Program::operator TSentenceSettings() const {
    return TSentenceSettings{SentDelimiters, SmartAbbrDetect, SentenceExceptions, *CharTables};
}

Program::operator TSearchConfigParts() { return TSearchConfigParts{Config, SearchOptionsHistory, BigContextSize}; }

Program::operator TConcordanceEnvironment() {
    return TConcordanceEnvironment{Config, *CharTables, *Registry, Ui,
                                   Busy, BigContextSize, TrackedTags, HitInfoLookup,
                                   SentDelimiters, SmartAbbrDetect, SentenceExceptions};
}

Program::operator TSortEnvironment() const { return TSortEnvironment::From(Config, *CharTables); }

Program::operator TCountEnvironment() {
    return TCountEnvironment{Config, *CharTables, *Registry, Ui, FreqOptions, CorpusWordTotal};
}

Program::operator TTagEnvironment() {
    return TTagEnvironment{Config, *Registry, Ui, Busy, Folders,
                           TrackedTags, SkipRemaining, SkipTags, HitInfoLookup};
}

std::string OutputUtf8FromCodePage(const Program& program) {
    if (program.OutputEncoding == TTextEncoding::CodePage) return "";
    bool utf8 = program.OutputEncoding == TTextEncoding::Utf8;
    // Reached with work to do only when neither encoding is forced: the scan stops at the first
    // UTF-8 entry. With three entries of which the second is UTF-8, it ends after i = 1 and the
    // code page name is returned; with none, the result is empty.
    for (int i = 0; !utf8 && i < program.Registry->Count(); ++i) utf8 = program.Registry->Entry(i).Encoding.Utf8;
    return utf8 ? program.CharTables->CodePage() : std::string();
}

void AdoptScriptLanguage(Program& program, const std::string& codePage, const std::string& name) {
    if (program.LanguageChosen) return;
    static const struct {
        const char* CodePage;
        std::uint16_t Language;
    } languages[] = {{"windows-1250", 0x0405}, {"windows-1251", 0x0419}, {"windows-1252", 0x0409}, {"windows-1253", 0x0408}, {"windows-1254", 0x041F}, {"windows-1257", 0x0427}};
    // A code page that is not in the table changes nothing and shows no message. "windows-1251",
    // for example, selects 0x0419.
    for (const auto& language : languages) {
        if (codePage != language.CodePage) continue;
        const std::uint16_t before = program.LanguageId;
        program.LanguageId = language.Language;
        // The rebuild reads the new LanguageId, so the id is set first and put back when the
        // rebuild fails. LanguageChosen stays false on success, so a later text may still switch
        // the language.
        if (!program.CharTables->RebuildCharTables(program.LanguageId, program.Config)) {
            program.LanguageId = before;
            return;
        }
        program.Ui.Messages->ShowInfo(name + " is UTF-8 text best held by code page " + CodePageNumber(codePage) +
                                      ": the language is now " + LanguageName(program.LanguageId) + ".");
        return;
    }
}

void RebuildCharTables(Program& program) { program.CharTables->RebuildCharTables(program.LanguageId, program.Config); }

void RebuildTranslateTable(Program& program) { program.CharTables->RebuildTranslateTable(program.Config); }
