// Program: the program-wide state of one run, from start to exit. It owns the search options, the
// corpus registry and the program-wide lists, and holds the user interface it reports to. Tests
// create one afresh; the desktop program and kwixel-cli create exactly one. User-interface thread
// only, except where a member says otherwise.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/SessionSettings.h"
#include "base/FontSetting.h"
#include "base/Messages.h"
#include "base/ProductInfo.h"
#include "base/ProgramFolders.h"
#include "base/ProgramObserver.h"
#include "base/ProgressForms.h"
#include "base/StreamSize.h"
#include "base/UserInterface.h"
#include "concordance/ConcordanceEnvironment.h"
#include "concordance/SearchDialogSettings.h"
#include "concordance/SortHits.h"
#include "concordance/SortSettings.h"
#include "corpus/CorpusContext.h"
#include "corpus/TextEncoding.h"
#include "frequency/CountWords.h"
#include "frequency/FrequencyOptions.h"
#include "frequency/StopList.h"
#include "search/Headings.h"
#include "search/PatternCompiler.h"
#include "search/SearchConfigSettings.h"
#include "search/SearchEnvironment.h"
#include "search/SentenceRule.h"
#include "tags/TagInformation.h"
#include "tagset/ConcordConfig.h"
#include "tagset/TagSettings.h"

class CorpusRegistry;
class TCharTables;

class Program {
public:
    // folders: as computed by ComputeProgramFolders (tests pass their own temporary folders).
    explicit Program(TProgramFolders folders);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    static constexpr const char* ProductTitle = ProductName;
    static constexpr const char* HelpFileName = "KWIXPRO.HLP";

    std::string VersionText;  // e.g. "Version 2.0 (Build 229)"
    TProgramFolders Folders;
    std::string TitleText = ProductTitle;
    TBusyFlags Busy;
    std::atomic<bool> StopUrlLoading{false};  // also read by download workers
    std::int64_t CorpusWordTotal = 0;         // 0 while some entry's count is missing
    int UnfinishedUrlCount = 0;
    std::string WorkspaceFile;  // empty: not bound
    // What a saved workspace keeps besides the settings and the corpus list (see app/Workspace.h).
    bool KeepLinePages = false;
    bool KeepWatchedTags = false;
    bool KeepURLs = false;
    // One "File flags" text per corpus entry, as last read from or written to the workspace.
    std::vector<std::string> FileFlagsList;
    bool SaveOnExit = false;
    std::string WorkspacePath;
    std::string CorpusPath, StopListPath, ConcordancePath, FreqPath, CorpusFreqPath;
    TFontSpec CorpusFontValue;
    TFontSpec SystemFontValue;
    std::vector<std::string> UrlHistory;
    TSessionState Session;                                  // the settings file's own: never in a workspace
    std::string AnonymousFtpPassword = "kwixel@localhost";  // FTP password when a URL names no user

    ConcordConfig Config;
    TTrackedTags TrackedTags;  // the tracked tags, in index-column order
    // Set by "Cancel All" of a tag-information collection: the rest of the batch is skipped.
    bool SkipRemaining = false;
    // Markup and part-of-speech tags are not part of words when words are counted.
    bool SkipTags = true;
    // Line, page and tracked-tag values of a hit, from the tag information; empty until the tag
    // information is connected (then every value is unknown).
    THitInfoLookup HitInfoLookup;
    int BigContextSize = 10;  // large context view, in units of 1024 bytes
    TSearchOptionsHistory SearchOptionsHistory;
    TAdvancedSortSettings AdvancedSort;                                 // the concordance windows' Advanced Sort dialog
    TAdvancedSortSettings AdvancedColloc = AdvancedSortDefaults(true);  // its advanced collocation form
    THeadingSettings Headings;                                          // heading definitions, headings/contexts histories
    TSearchDialogState SearchDialog;                                    // pattern histories, batch lists, the search command's choices

    // Sentence-end settings and the exception words (lower case).
    std::string SentDelimiters = ".!?";
    std::string SentDelimitersPath;
    bool SmartAbbrDetect = false;
    std::vector<std::string> SentenceExceptions;

    std::uint16_t LanguageId = 0x0409;  // the chosen language
    // The user picked the language (in the language dialog, kept in the settings); until then the
    // script of the first UTF-8 text of a corpus may pick it.
    bool LanguageChosen = false;
    // What the program writes from a corpus holding UTF-8 texts: UTF-8 (Auto, Utf8) or the code
    // page (CodePage). Output from a corpus of code-page texts is in the code page unless Utf8.
    TTextEncoding OutputEncoding = TTextEncoding::Auto;
    std::unique_ptr<TCharTables> CharTables;

    TFrequencyOptions FreqOptions;  // minimum and maximum frequency, line limit, folding, tags
    TStopList StopList;

    std::unique_ptr<CorpusRegistry> Registry;

    TUserInterface Ui;

    bool IsBusy() const;

    // Replace the user interface; a null pointer restores the silent one.
    void SetUserInterface(IMessages* messages, IProgressFactory* progress);

    // The windows that show the program's state register here, as a document's views do, and
    // unregister before they go (see TObserverList for changes during a notification).
    void AddObserver(IProgramObserver* observer) { observers.Add(observer); }
    void RemoveObserver(IProgramObserver* observer) { observers.Remove(observer); }
    TObserverList& Observers() { return observers; }
    // Tells every observer: Notify(&IProgramObserver::CorpusSizeChanged), with the method's
    // arguments after it.
    template <class... Parameters, class... Arguments>
    void Notify(void (IProgramObserver::*method)(Parameters...), Arguments&&... arguments) {
        observers.Notify(method, std::forward<Arguments>(arguments)...);
    }

    // The pieces of this state each room of the engine works with. The engine takes these
    // records, never the program state itself; converting lets a caller hand over the program
    // wherever one of them is asked for. Each record refers into this state.
    operator TCorpusContext();
    operator TSearchEnvironment();
    operator TMatchTables() const;
    operator TSentenceSettings() const;
    operator TSearchConfigParts();
    operator TConcordanceEnvironment();
    operator TSortEnvironment() const;
    operator TCountEnvironment();
    operator TTagEnvironment();

private:
    std::unique_ptr<IMessages> silentMessages;
    std::unique_ptr<IProgressFactory> silentProgress;
    TObserverList observers;
};

// The code page to convert written text from into UTF-8, or empty when it is written as it is
// (see Program::OutputEncoding).
std::string OutputUtf8FromCodePage(const Program& program);

// Switches to the language of codePage for a UTF-8 text (name) when the user has not chosen one,
// and says so; does nothing otherwise.
void AdoptScriptLanguage(Program& program, const std::string& codePage, const std::string& name);

// Rebuild program.CharTables from program.LanguageId and program.Config (after reading the
// settings, after the search options change, after a language change).
void RebuildCharTables(Program& program);
// Rebuild program.CharTables' TranslateTable from program.Config.
void RebuildTranslateTable(Program& program);
