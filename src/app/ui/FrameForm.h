// TFrameForm: the program's main window. A multiple-document frame whose child windows show the
// results (concordances, word lists, corpus texts, ...), with the menu built from the command
// table and a status bar of four panels: the hint, the URL downloads, the corpus size and the
// clock.
//
// Every menu item takes its enabled, visible and checked state from the command rules, applied
// whenever the event loop is about to wait and, while a long operation keeps the loop busy, once
// a second. An item in a hidden menu is disabled as well, so its keys cannot reach it either. The
// active child window's menus are merged into the menu bar by their group numbers.
//
// The window is one of the program's observers (the first, registered for its whole life), answers
// the requests of its concordance windows, and installs the desktop message boxes and progress
// dialogs into the program; on destruction the silent ones come back. The first activation opens
// the workspace named on the command line or reads the settings and loads the named corpus
// files; closing is refused while the program is busy, and otherwise writes the settings.
// Exceptions that no command handled reach HandleException, which keeps a small memory reserve
// so that reporting an out-of-memory error can still allocate.
// User-interface thread only.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "app/ExceptionPolicy.h"
#include "app/ProgramSnapshot.h"
#include "app/StartupFlow.h"
#include "base/ProgramObserver.h"
#include "concordance/ui/ConcordanceForm.h"

class Program;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class TAdvancedSortDlg;
class TTagCfgDialog;
class TWordTagsCfgDialog;
class TBatchSearchCfgForm;
class TClockPanel;
class TConcordConfigDlg;
class THdCtxForm;
class TCorporaListDlg;
class TQtMessages;
class TSearchTemplateDlg;
class THeadingsDlg;
class TQtProgressFactory;
class TURLStatusPanel;

class TFrequencyCommands;
class TStatisticsCommands;
class TPrinterSetup;
class TSessionKeeper;

class TFrameForm : public QMainWindow, public IProgramObserver, public IConcordanceRequests {
    Q_OBJECT
public:
    static constexpr int InitialWidth = 742;
    static constexpr int InitialHeight = 396;
    static constexpr int StatusBarHeight = 21;
    static constexpr int FileSizeWidth = 123;
    static constexpr int ClockWidth = 71;

    // parameters: the command-line parameters (corpus files, or a workspace first).
    TFrameForm(Program& program, std::vector<std::string> parameters, QWidget* parent = nullptr);
    ~TFrameForm() override;

    // The long-lived dialogs, made once after the window itself and before the settings are read,
    // in the order the program has always made them, and tied to each other.
    void CreateDialogs();
    // The concordance window that is the active child, if it is one.
    TConcordanceForm* ActiveConcordance() const;

    // IConcordanceRequests: what the concordance windows ask. ShowHitText opens the text of hit
    // index of form in its text window, at the hit.
    void ShowSentenceOptions(QWidget* parent) override;
    void ShowDistribution(TConcordanceForm& form) override;
    void CloseDistributions(TConcordanceForm& form) override;
    void ShowHitInfo(TConcordanceForm& form, int index, const std::string& hitText) override;
    void ShowHitText(TConcordanceForm& form, int index) override;

    // IProgramObserver: the program's notifications the frame shows.
    void ShowStatusText(const std::string& text) override;
    void CorpusSizeChanged() override;
    void UrlLoadStarted(const std::string& url, std::int32_t expected) override;
    void UrlLoadProgress(const std::string& url, std::int32_t received) override;
    void UrlLoadEnded(const std::string& url) override;
    void ProcessEvents() override;
    void BusyCaptionChanged(const std::string& title) override;
    void BusyCursor(bool busy) override;
    void SystemFontChanged(const TFontSpec& font) override;
    void CloseChildWindows(int kind) override;
    void CloseAllChildWindows() override;
    void ShowCorpusText(const std::string& name, bool minimized) override;
    void CloseCorpusText(const std::string& name) override;
    void DistributionsOutdated() override;

    // Applies the command rules to the menu and tells the children.
    void UpdateCommands();
    // The hint panel's default text, or the hint the user points at.
    void RefreshStatusText();
    void UpdateSizeDisplay();
    // What an activation of the window does; the first one starts the program's work.
    void Activate();
    bool FirstActivationPending() const { return activation.FirstActivationPending(); }

    // Runs a command as its menu item does (when it is enabled).
    void RunCommand(TCommandId id);
    QAction* Action(TCommandId id) const;
    QMenu* MainMenu(int group) const;
    // The menus now in the menu bar, left to right.
    std::vector<QMenu*> MenuBarMenus() const;
    TCommandState CommandState() const;
    TChildWindowsState ChildWindowsState() const;

    // The escaped-exception handler of the application.
    void HandleException(std::exception_ptr error);
    TMemoryReserve& MemoryReserve() { return memoryReserve; }

    QMdiArea* MdiArea = nullptr;
    QLabel* HintWindow = nullptr;
    // When the status text was last painted at once (see ShowStatusText).
    std::chrono::steady_clock::time_point statusPainted{};
    TURLStatusPanel* URLStatusPanel = nullptr;
    QLabel* FileSizeWindow = nullptr;
    TClockPanel* ClockWindow = nullptr;
    QTimer* ClockTimer = nullptr;
    QTimer* IdleTimer = nullptr;

    TConcordConfigDlg* ConcordConfigDlg = nullptr;
    TCorporaListDlg* CorporaListDlg = nullptr;
    TSearchTemplateDlg* SearchDialog = nullptr;         // "Generate Concordance"
    THeadingsDlg* HeadingsDlg = nullptr;                // "Headings configuration"
    TAdvancedSortDlg* AdvancedSortDlg = nullptr;        // "Advanced Sort", bound to program.AdvancedSort
    TBatchSearchCfgForm* BatchSearchCfgForm = nullptr;  // "Batch search options"
    TTagCfgDialog* TagCfgDialog = nullptr;              // "Tag Settings"
    TWordTagsCfgDialog* WordTagsCfgDialog = nullptr;    // "Part of Speech Tags Settings"
    THdCtxForm* HdCtxForm = nullptr;                    // "Headings/Contexts Search"
    std::unique_ptr<TPrinterSetup> PrinterSetup;        // the printer every print command uses
    // The remembered session: window places, list column widths, the last corpus.
    TSessionKeeper* SessionKeeper = nullptr;
    TFrequencyCommands* Frequency = nullptr;    // the Frequency menu and its windows
    TStatisticsCommands* Statistics = nullptr;  // the Frequency menu's statistics windows

    // The corpus-file dialog; gives the chosen names, none for Cancel. Replaceable so that the
    // command can be driven without the dialog.
    std::function<std::vector<std::string>()> AskCorpusFiles;
    // The "Open URL" dialog; gives the URL chosen, nothing for Cancel. Replaceable like
    // AskCorpusFiles.
    std::function<std::optional<std::string>()> AskCorpusUrl;
    // Opens a workspace file; true when it opened (start-up with a workspace file, the File menu).
    std::function<bool(const std::string& file)> OpenWorkspace;
    // Saves the bound workspace at exit.
    std::function<void(const std::string& file)> SaveWorkspaceTo;
    // The workspace file dialogs ("Select Workspace to Open", "Save Workspace As"); the chosen
    // name, nothing for Cancel. Replaceable like AskCorpusFiles.
    std::function<std::optional<std::string>(bool forSaving)> AskWorkspaceFile;
    // "Save Workspace Options" (WorkspaceOptions); replaceable like AskCorpusFiles.
    std::function<bool(bool presetForNew)> AskWorkspaceOptions;
    // Consulted before a command runs; true: it has been dealt with. Lets the menu be driven
    // without the commands' own dialogs.
    std::function<bool(TCommandId id)> CommandOverride;
    // Shows a task-modal system message box with the error icon.
    std::function<void(const std::string& caption, const std::string& text)> ShowSystemMessage;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    void BuildStatusBar();
    void InstallRegistryHooks();
    void MergeChildMenus();
    std::vector<QMenu*> ChildMenus(QMdiSubWindow* window) const;
    void FillWindowMenu();
    std::vector<QMdiSubWindow*> ArrangedWindows() const;
    // "&Tile" and "&Cascade": the windows laid out within the visible area.
    void TileWindows();
    void CascadeWindows();
    void ArrangeIcons();
    void ChangeTitle();
    std::vector<std::string> QtCorpusFiles();
    void NotAvailable();
    void LoadCorpusFiles();
    std::optional<std::string> QtWorkspaceFile(bool forSaving);
    void OpenWorkspaceCommand();
    void SaveWorkspaceCommand();
    void SaveWorkspaceAsCommand();
    void ShowLanguage();
    void ViewCorpusFiles();
    // tsv: "Save as TSV...", else "Save as File...".
    void SaveActiveConcordance(TConcordanceForm& form, bool tsv);
    void PrintActiveConcordance(TConcordanceForm& form);
    void ShowAbout();

    Program& program;
    TMainWindowActivation activation;
    TMemoryReserve memoryReserve;
    std::unique_ptr<TExceptionHandler> exceptionHandler;
    std::unique_ptr<TQtMessages> messages;
    std::unique_ptr<TQtProgressFactory> progress;
    std::string currentHint;
    std::map<TCommandId, QAction*> actions;
    std::map<int, QMenu*> mainMenus;
    std::vector<QPointer<QMenu>> menuBarMenus;
    bool updatingCommands = false;
    QString shownTitle;  // the title as the window last set it
};

// The kind of child window a sub-window shows (ChildKind numbers).
int ChildKindOf(const QMdiSubWindow* window);
