/*
 * The main window turns menu commands into work on the program and shows the program's state in
 * its menus, caption and status bar. A chosen item reaches RunCommand, which checks the command
 * rules again, carries the command out and calls UpdateCommands; the same update also runs when
 * child windows are activated and when the event loop is about to wait. In the other direction the
 * program calls this window as its observer and user interface, for status texts, download
 * progress, busy states and child windows. The long-lived dialogs are made by CreateDialogs after
 * construction, so code that may run earlier tests their pointers. Settings, the corpus and a
 * workspace are read on activation and written on closing, through sets of hooks.
 */
#include "app/ui/FrameForm.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>

#include <algorithm>

#include "app/Program.h"
#include "base/BusyFlag.h"
#include "app/SettingsFile.h"
#include "app/StatusTexts.h"
#include "app/Workspace.h"
#include "app/ui/AboutBox.h"
#include "app/ui/MessageDlg.h"
#include "app/ui/PrinterSetup.h"
#include "app/ui/SessionKeeper.h"
#include "app/ui/ProgressDialogs.h"
#include "app/ui/StatusPanels.h"
#include "app/ui/WkSpaceOptionsForm.h"
#include "base/Errors.h"
#include "concordance/ConcordanceHits.h"
#include "concordance/ui/AdvancedSortDlg.h"
#include "concordance/ui/ConcordanceCommands.h"
#include "concordance/ui/ConcordanceForm.h"
#include "concordance/ui/DistributionForm.h"
#include "concordance/ui/FullTextForm.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/InetStream.h"
#include "corpus/ui/CorporaListDlg.h"
#include "corpus/ui/OpenURLForm.h"
#include "frequency/ui/FrequencyCommands.h"
#include "stats/ui/StatisticsCommands.h"
#include "frequency/ui/ViewStopListDlg.h"
#include "search/ui/BatchSearchCfgForm.h"
#include "search/ui/ConcordConfigDlg.h"
#include "search/ui/DialogSupport.h"
#include "search/ui/HdCtxForm.h"
#include "search/ui/HeadingsDlg.h"
#include "search/ui/LangConfig.h"
#include "search/ui/SearchTemplateDlg.h"
#include "search/ui/SentCfgDlg.h"
#include "tags/TagInformation.h"
#include "tags/ui/TagCfgDialog.h"
#include "tags/ui/TagInfoForm.h"
#include "tags/ui/WordTagsCfgDialog.h"

namespace {

constexpr const char* ViewCorporaCaption = "Select File(s) to View";

// The items after which the menu shows a separator line.
bool SeparatorAfter(TCommandId id) {
    switch (id) {
    case TCommandId::ViewCorpusFile:
    case TCommandId::ReloadCorpusOnStart:
    case TCommandId::PrintSetup:
    case TCommandId::SearchOptions:
    case TCommandId::PrintConcordance:
    case TCommandId::AdvancedCollocation:
    case TCommandId::NgramList:
    case TCommandId::FrequencyOptions:
        return true;
    default:
        return false;
    }
}

}  // namespace

// A childKind property on the inner widget decides first; without one, a form that
// ConcordanceFormOf recognises is a concordance. A null window, or a subwindow without a widget,
// counts as ChildOther.
int ChildKindOf(const QMdiSubWindow* window) {
    if (!window || !window->widget()) return ChildOther;
    const QVariant kind = window->widget()->property("childKind");
    if (kind.isValid()) return kind.toInt();
    if (ConcordanceFormOf(const_cast<QMdiSubWindow*>(window))) return ChildConcordance;
    return ChildOther;
}

// The order of construction matters: the MDI area comes before what is given it, the status bar
// before the clock timer and the first size display, and the user interface is set before the
// command objects are made. UpdateCommands comes last because it needs menus, area and title
// together.
TFrameForm::TFrameForm(Program& program, std::vector<std::string> parameters, QWidget* parent)
    : QMainWindow(parent), program(program), activation(std::move(parameters)) {
    setObjectName("FrameForm");
    resize(InitialWidth, InitialHeight);
    program.TitleText = Program::ProductTitle;
    // The title last set is remembered from the start, so ChangeTitle does nothing until
    // program.TitleText really differs.
    shownTitle = ToQString(program, program.TitleText);
    setWindowTitle(shownTitle);

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName("MdiArea");
    setCentralWidget(MdiArea);
    SessionKeeper = new TSessionKeeper(program, *this, *MdiArea);

    BuildMenus();
    BuildStatusBar();
    PrinterSetup = std::make_unique<TPrinterSetup>();

    ClockTimer = new QTimer(this);
    ClockTimer->setInterval(10000);
    // The receiver is the panel made by BuildStatusBar, which must therefore have run before this
    // connection.
    connect(ClockTimer, &QTimer::timeout, ClockWindow, &TClockPanel::Refresh);
    ClockTimer->start();
    // A long operation processes events itself and never lets the loop wait: the menu follows
    // the busy state through this timer meanwhile.
    IdleTimer = new QTimer(this);
    IdleTimer->setInterval(1000);
    connect(IdleTimer, &QTimer::timeout, this, [this] {
        if (this->program.IsBusy()) UpdateCommands();
    });
    IdleTimer->start();
    // This signal comes each time the event loop runs out of work, so the menu is brought up to
    // date after each burst of events. UpdateCommands must then change nothing when the state is
    // the same, or its own changes would wake the loop again and again.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TFrameForm::UpdateCommands);
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { UpdateCommands(); });

    memoryReserve.Allocate();
    ShowSystemMessage = [](const std::string& caption, const std::string& text) {
        QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                        QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    };
    exceptionHandler = std::make_unique<TExceptionHandler>(
        memoryReserve, [this](const std::string& caption, const std::string& text) {
            // Tested and called when an error arrives, not when the handler is made, so a function
            // assigned to ShowSystemMessage later is the one used.
            if (ShowSystemMessage) ShowSystemMessage(caption, text);
        });
    // The leading :: names the free functions of Workspace.h. Without it the lambdas would find
    // the members of the same name, which are these very function objects, and call themselves.
    OpenWorkspace = [this](const std::string& file) { return ::OpenWorkspace(this->program, file); };
    SaveWorkspaceTo = [this](const std::string& file) { ::SaveWorkspaceTo(this->program, file, false); };
    AskWorkspaceFile = [this](bool forSaving) { return QtWorkspaceFile(forSaving); };
    AskWorkspaceOptions = [this](bool presetForNew) { return WorkspaceOptions(this->program, presetForNew, this); };
    AskCorpusFiles = [this] { return QtCorpusFiles(); };
    AskCorpusUrl = [this] { return ShowOpenUrlDialog(this->program, this); };

    messages = std::make_unique<TQtMessages>(program);
    progress = std::make_unique<TQtProgressFactory>(program, this);
    // The program receives plain pointers while this window keeps ownership through its unique_ptr
    // members, so the destructor has to set them back to null before those members go.
    program.SetUserInterface(messages.get(), progress.get());
    program.AddObserver(this);
    Frequency = new TFrequencyCommands(program, *MdiArea, *PrinterSetup, this);
    Statistics = new TStatisticsCommands(program, *MdiArea, this);
    // Statistics is read when the function is called; both command objects exist by the time it is
    // installed, so their order of creation does not matter to it.
    Frequency->DispersionOf = [this](const std::vector<std::string>& words) { return Statistics->DispersionCells(words); };
    InstallRegistryHooks();
    // Download workers hand their steps to this thread: each one queued wakes the event loop.
    auto urlSteps = std::make_shared<TUrlSteps>();
    // The wake function is given to the very object it refers to. A shared pointer stored there
    // would make the object own itself and keep it from ever being freed, hence the weak one.
    urlSteps->SetWake([urlSteps = std::weak_ptr<TUrlSteps>(urlSteps)] {
        // Queuing the call on the application object moves it to the thread that object lives in,
        // whichever worker asked for it. If the steps are gone by the time the call is delivered,
        // lock gives null and nothing runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [urlSteps] {
                if (auto steps = urlSteps.lock()) steps->RunPending();
            },
            Qt::QueuedConnection);
    });
    InstallUrlHooks(*program.Registry, program, urlSteps, false);
    UpdateSizeDisplay();
    UpdateCommands();
}

// Cuts every link set up by the constructor that leads back to this window, while its members
// still exist.
TFrameForm::~TFrameForm() {
    // The dispatcher belongs to the thread, not to the window, and may already be gone when the
    // program shuts down, hence the test.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        disconnect(dispatcher, nullptr, this, nullptr);
    // The child windows close after this body, when the window is no longer a main window: their
    // activation changes must not reach the menu any more.
    disconnect(MdiArea, nullptr, this, nullptr);
    // These functions capture this window. The two PreparePrinter functions are static members of
    // their classes and the registry belongs to the program, so all three would outlive the window
    // and call into freed memory.
    program.Registry->Hooks.HandleException = nullptr;
    TDistributionForm::PreparePrinter = nullptr;
    TFullTextForm::PreparePrinter = nullptr;
    program.RemoveObserver(this);
    program.SetUserInterface(nullptr, nullptr);
}

void TFrameForm::CreateDialogs() {
    // The long-lived dialogs, in the order the program has always made them; each edits settings
    // that live in the program, read once all of them exist.
    ConcordConfigDlg = new TConcordConfigDlg(program, this);
    Frequency->CreateStopListDialog();
    CorporaListDlg = new TCorporaListDlg(program, this);
    Frequency->CreateOptionsDialog();
    SearchDialog = new TSearchTemplateDlg(program, this);
    HeadingsDlg = new THeadingsDlg(program, this);
    // This dialog is given the address of the program's own sort settings, so the program has to
    // outlive it.
    AdvancedSortDlg = new TAdvancedSortDlg(program, this, &program.AdvancedSort);
    AdvancedSortDlg->setObjectName("AdvancedSortDlg");
    TagCfgDialog = new TTagCfgDialog(program, this);
    BatchSearchCfgForm = new TBatchSearchCfgForm(program, this);
    WordTagsCfgDialog = new TWordTagsCfgDialog(program, this);
    HdCtxForm = new THdCtxForm(program, this);

    // Needs four of the dialogs made above, so it cannot move up before the last of them,
    // HdCtxForm, exists.
    ConnectSearchDialog(program, *SearchDialog, *ConcordConfigDlg, *HdCtxForm, *BatchSearchCfgForm);
    // One headings configuration, whichever dialog opens it.
    ConcordConfigDlg->ShowHeadings = [this] { HeadingsDlg->Execute(); };
    HdCtxForm->ShowHeadings = [this] { HeadingsDlg->Execute(); };
}

// currentSubWindow keeps naming a window while a dialog has the focus, where activeSubWindow would
// give null. The result is null when no child is open or the current one is not a concordance, and
// callers test for that.
TConcordanceForm* TFrameForm::ActiveConcordance() const { return ConcordanceFormOf(MdiArea->currentSubWindow()); }

void TFrameForm::InstallRegistryHooks() {
    InstallTagInformation(program);
    program.Registry->Hooks.HandleException = [this](std::exception_ptr error) { HandleException(error); };
    TDistributionForm::PreparePrinter = [this](QWidget* parent) {
        // CorpusPath is read at the time of printing. When Prepare returns false the form receives
        // a null pointer in place of a printer.
        return PrinterSetup->Prepare(parent, program.CorpusPath) ? &PrinterSetup->Printer() : nullptr;
    };
    TFullTextForm::PreparePrinter = [this](QWidget* parent) {
        return PrinterSetup->Prepare(parent, program.CorpusPath) ? &PrinterSetup->Printer() : nullptr;
    };
}

// ---- what the concordance windows ask

void TFrameForm::ShowSentenceOptions(QWidget* parent) { ::ShowSentenceOptions(program, parent); }

void TFrameForm::ShowDistribution(TConcordanceForm& form) {
    // EAbort means the operation was broken off, so it ends without a message. Any other exception
    // goes to the handler here, so that it does not travel on into the caller.
    try {
        TDistributionForm::OpenDistribution(program, form);
    } catch (const EAbort&) {
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TFrameForm::CloseDistributions(TConcordanceForm& form) { TDistributionForm::CloseFor(form); }

void TFrameForm::ShowHitInfo(TConcordanceForm& form, int index, const std::string& hitText) {
    ::ShowHitInfo(program, form.Hits().FileIndex(index), form.Hits().HitStart(index), hitText, &form);
}

void TFrameForm::ShowHitText(TConcordanceForm& form, int index) {
    TConcordanceHits& hits = form.Hits();
    // An index outside the hit list opens nothing, and so does a hit whose file number does not
    // fit the registry, as checked below.
    if (index < 0 || index >= hits.Count()) return;
    const int file = hits.FileIndex(index);
    if (file < 0 || file >= program.Registry->Count()) return;
    TFullTextForm* text = TFullTextForm::ShowCorpusText(program, *MdiArea, program.Registry->Entry(file).Name, false);
    // Start and end are read after the text window has been opened or found, and the hit is then
    // shown in that window.
    text->ShowHit(hits.HitStart(index), hits.HitEnd(index));
}

// ---- menu

void TFrameForm::BuildMenus() {
    // The main menus have to exist before the commands are walked, because each command looks up
    // its owner with at(), which throws for a group without a menu.
    for (const TMenuInfo& info : MainMenus()) {
        auto* menu = new QMenu(QString::fromLatin1(info.Caption), this);
        menu->setProperty("group", info.Group);
        mainMenus[info.Group] = menu;
    }
    std::map<TCommandId, QMenu*> submenus;
    for (const TCommandInfo& info : Commands()) {
        // A submenu must stand before its own items in Commands(): the lookup by Parent finds just
        // those submenus already made and throws for a later one.
        QMenu* owner = info.Parent == TCommandId::None ? mainMenus.at(info.Group) : submenus.at(info.Parent);
        if (info.IsSubmenu) {
            QMenu* submenu = owner->addMenu(QString::fromLatin1(info.Caption));
            submenu->menuAction()->setStatusTip(QString::fromLatin1(info.Hint));
            // Submenus are kept in this local map and not in actions, so Action() gives null for
            // their ids and UpdateCommands passes over them.
            submenus[info.Id] = submenu;
            continue;
        }
        auto* action = new QAction(QString::fromLatin1(info.Caption), this);
        // An empty key text leaves the action without a shortcut.
        if (*info.Keys) action->setShortcut(QKeySequence(QString::fromLatin1(info.Keys)));
        action->setStatusTip(QString::fromLatin1(info.Hint));
        action->setCheckable(info.Checkable);
        const TCommandId id = info.Id;
        // Qt flips a checkable action before it sends triggered. The UpdateCommands at the end of
        // RunCommand then sets the mark to the program's real state, so a command that changed
        // nothing does not keep a wrong mark.
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        owner->addAction(action);
        actions[id] = action;
        if (SeparatorAfter(id)) owner->addSeparator();
    }
    // The list of windows is built at the moment the menu opens, so nothing has to keep it in step
    // as windows open, close or change their captions.
    connect(mainMenus.at(GroupWindow), &QMenu::aboutToShow, this, &TFrameForm::FillWindowMenu);
    for (auto& [group, menu] : mainMenus) {
        menuBar()->addAction(menu->menuAction());
        // menuBarMenus mirrors what the bar holds, in the same order; MergeChildMenus compares
        // against it and removes by it, so the two must change together.
        menuBarMenus.emplace_back(menu);
    }
}

void TFrameForm::FillWindowMenu() {
    QMenu* menu = mainMenus.at(GroupWindow);
    // actions() returns a list of its own, so entries can be deleted while it is walked, and a
    // deleted action leaves the menu by itself. The windowEntry mark spares the menu's fixed
    // commands.
    for (QAction* action : menu->actions())
        if (action->property("windowEntry").toBool()) delete action;
    const QList<QMdiSubWindow*> windows = MdiArea->subWindowList();
    if (windows.isEmpty()) return;
    QAction* line = menu->addSeparator();
    // The line carries the mark too; otherwise each opening of the menu would leave one more
    // separator behind.
    line->setProperty("windowEntry", true);
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        QString caption = window->windowTitle();
        // The first nine windows get a digit as their access key: the third one, captioned
        // Sonnets, becomes "&3 Sonnets". From the tenth on the caption stands alone, since an
        // access key is a single character.
        if (number < 10) caption = QString("&%1 %2").arg(number).arg(caption);
        QAction* entry = menu->addAction(caption);
        entry->setProperty("windowEntry", true);
        entry->setCheckable(true);
        entry->setChecked(window == MdiArea->currentSubWindow());
        // The window may be closed while its entry still exists. The guarded pointer then reads
        // null and choosing the entry does nothing.
        QPointer<QMdiSubWindow> target(window);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target) MdiArea->setActiveSubWindow(target);
        });
        ++number;
    }
}

QAction* TFrameForm::Action(TCommandId id) const {
    auto found = actions.find(id);
    return found == actions.end() ? nullptr : found->second;
}

QMenu* TFrameForm::MainMenu(int group) const {
    auto found = mainMenus.find(group);
    return found == mainMenus.end() ? nullptr : found->second;
}

// Reads the bar itself and not menuBarMenus, so the result is what is really installed, merged
// child menus included. Actions without a menu are left out.
std::vector<QMenu*> TFrameForm::MenuBarMenus() const {
    std::vector<QMenu*> menus;
    for (QAction* action : menuBar()->actions())
        if (QMenu* menu = action->menu()) menus.push_back(menu);
    return menus;
}

// Takes just the menus directly below the form's widget that carry a group number. Nested submenus
// are not direct children, and a menu without the property, such as one meant for a right click,
// stays out of the bar.
std::vector<QMenu*> TFrameForm::ChildMenus(QMdiSubWindow* window) const {
    std::vector<QMenu*> menus;
    if (!window || !window->widget()) return menus;
    for (QMenu* menu : window->widget()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        if (menu->property("group").isValid()) menus.push_back(menu);
    return menus;
}

// Rebuilds the menu bar from the frame's menus and those of the current child window. MergeMenus
// knows only captions and groups, so each slot carries its position in the list as caption text,
// and that number leads back to the menu afterwards.
void TFrameForm::MergeChildMenus() {
    std::vector<QMenu*> mains;
    std::vector<TMenuSlot> mainSlots;
    for (auto& [group, menu] : mainMenus) {
        mainSlots.push_back({std::to_string(mains.size()), group, false});
        mains.push_back(menu);
    }
    const std::vector<QMenu*> children = ChildMenus(MdiArea->currentSubWindow());
    std::vector<TMenuSlot> childSlots;
    for (std::size_t i = 0; i < children.size(); ++i)
        childSlots.push_back({std::to_string(i), children[i]->property("group").toInt(), true});

    std::vector<QMenu*> wanted;
    for (const TMenuSlot& slot : MergeMenus(mainSlots, childSlots)) {
        // A slot with caption "2" that came from the child stands for children[2]; without the
        // FromChild mark the same text stands for mains[2].
        const std::size_t index = std::stoul(slot.Caption);
        wanted.push_back(slot.FromChild ? children[index] : mains[index]);
    }
    // A bar that is already right is left untouched, since this runs with every update of the
    // commands. A menu that died with its child window reads null here, matches no wanted menu and
    // so forces the rebuild.
    const bool same = std::equal(wanted.begin(), wanted.end(), menuBarMenus.begin(), menuBarMenus.end(),
                                 [](QMenu* a, const QPointer<QMenu>& b) { return a == b.data(); });
    if (same) return;
    // A deleted menu took its menu action with it, so there is nothing to remove for a null entry.
    for (const QPointer<QMenu>& menu : menuBarMenus)
        if (menu) menuBar()->removeAction(menu->menuAction());
    menuBarMenus.clear();
    // addAction appends, so the bar is emptied first and then filled in merged order; adding just
    // the missing menus would put them at the end.
    for (QMenu* menu : wanted) {
        menuBar()->addAction(menu->menuAction());
        menuBarMenus.emplace_back(menu);
    }
}

TChildWindowsState TFrameForm::ChildWindowsState() const {
    TChildWindowsState state;
    const QList<QMdiSubWindow*> windows = MdiArea->subWindowList();
    state.ChildCount = static_cast<int>(windows.size());
    for (QMdiSubWindow* window : windows)
        if (ChildKindOf(window) == ChildConcordance) state.AnyConcordance = true;
    // With no child open this is ChildOther, the same as for an unknown window, so ChildCount is
    // what tells the two cases apart.
    state.ActiveChildKind = ChildKindOf(MdiArea->currentSubWindow());
    return state;
}

TCommandState TFrameForm::CommandState() const { return CommandStateOf(program, ChildWindowsState()); }

void TFrameForm::UpdateCommands() {
    // Changing menus and notifying the children can lead back here through activation signals or
    // the event loop. A nested call returns at once and leaves the work to the outer one.
    if (updatingCommands) return;
    updatingCommands = true;
    // Menus and commands are judged by this one snapshot, so they cannot contradict each other
    // within one update.
    const TCommandState state = CommandState();
    for (const TMenuStatus& status : EvaluateMenus(state)) {
        QMenu* menu = MainMenu(status.Group);
        if (!menu) continue;
        // Values are compared before they are set, here and for the actions below: a needless
        // change would cause events and wake the loop that called this.
        if (menu->menuAction()->isVisible() != status.Visible) menu->menuAction()->setVisible(status.Visible);
        if (menu->isEnabled() != status.Visible) menu->setEnabled(status.Visible);
    }
    for (const TCommandStatus& status : EvaluateCommands(state)) {
        QAction* action = Action(status.Id);
        if (!action) continue;
        // An item of a hidden menu is out of reach: disabled, so that its keys do nothing either.
        const bool enabled = status.Enabled && status.Visible;
        if (action->isEnabled() != enabled) action->setEnabled(enabled);
        // setChecked does not send triggered, so putting the mark right cannot start the command.
        if (action->isCheckable() && action->isChecked() != status.Checked) action->setChecked(status.Checked);
    }
    MergeChildMenus();
    ChangeTitle();
    // The children are told after the frame's own items and menu bar have been settled, while the
    // guard is still set.
    program.Notify(&IProgramObserver::UpdateChildCommands);
    updatingCommands = false;
}

void TFrameForm::ChangeTitle() {
    // Compared with the title last set, not with the caption shown: a maximised child window adds
    // its own caption to the frame's, and setting ours again would make it do so again, which
    // wakes the event loop and calls this once more, endlessly.
    const QString title = ToQString(program, program.TitleText);
    if (title == shownTitle) return;
    shownTitle = title;
    setWindowTitle(title);
}

// ---- status bar

void TFrameForm::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    bar->setFixedHeight(StatusBarHeight);
    bar->setSizeGripEnabled(false);
    auto panel = [](QLabel* label, const char* name) {
        label->setObjectName(name);
        // Plain text keeps Qt from reading angle brackets in a hint or a corpus text as markup.
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(2, 0, 2, 0);
        return label;
    };
    HintWindow = panel(new QLabel(this), "HintWindow");
    // With a minimum of 1 and an ignored size hint, a long text is cut off at the panel's edge
    // instead of forcing the window wider; the stretch factor below gives the panel whatever the
    // fixed panels leave.
    HintWindow->setMinimumWidth(1);
    HintWindow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    URLStatusPanel = new TURLStatusPanel(program, this);
    FileSizeWindow = panel(new QLabel(this), "FileSizeWindow");
    FileSizeWindow->setFixedWidth(FileSizeWidth);
    ClockWindow = new TClockPanel(this);
    panel(ClockWindow, "ClockWindow");
    ClockWindow->setFixedWidth(ClockWidth);
    bar->addWidget(HintWindow, 1);
    bar->addPermanentWidget(URLStatusPanel);
    bar->addPermanentWidget(FileSizeWindow);
    bar->addPermanentWidget(ClockWindow);
}

// Puts the current hint's text back, replacing whatever ShowStatusText last showed.
void TFrameForm::RefreshStatusText() { HintWindow->setText(ToQString(program, HintPanelTextOf(program, currentHint))); }

namespace {

// Allows at most 25 forced paints a second. Texts arriving 0, 10 and 45 ms after a first paint at
// 0 are painted at once at 0 and 45; the one at 10 just changes the label.
constexpr std::chrono::milliseconds StatusPaintPause{40};

}  // namespace

void TFrameForm::ShowStatusText(const std::string& text) {
    HintWindow->setText(ToQString(program, StatusMessagePanelText(text, currentHint, program.Registry->Count())));
    // Shown at once: the sender may be in the middle of a long operation. A sender that changes
    // the text for every hit would spend its time painting, so it is painted at once at most every
    // StatusPaintPause; in between the label shows the latest text when it is next painted.
    const auto now = std::chrono::steady_clock::now();
    if (HintWindow->isVisible() && now - statusPainted >= StatusPaintPause) {
        HintWindow->repaint();
        statusPainted = now;
    }
}

void TFrameForm::UpdateSizeDisplay() {
    FileSizeWindow->setText(ToQString(program, SizePanelTextOf(program)));
    RefreshStatusText();
}

void TFrameForm::CorpusSizeChanged() { UpdateSizeDisplay(); }

void TFrameForm::UrlLoadStarted(const std::string& url, std::int32_t expected) { URLStatusPanel->Started(url, expected); }
void TFrameForm::UrlLoadProgress(const std::string& url, std::int32_t received) {
    URLStatusPanel->Progress(url, received);
}
void TFrameForm::UrlLoadEnded(const std::string& url) {
    URLStatusPanel->Ended(url);
    // "Stop Loading U&RL(s)" follows the number of running downloads.
    UpdateCommands();
}

void TFrameForm::ProcessEvents() {
    // Done by hand because processEvents does not wait for events, so the update tied to the
    // waiting loop does not come while a long operation runs.
    ChangeTitle();
    // The user's clicks are delivered inside this call, so RunCommand can start in the middle of
    // the operation that asked for it.
    QCoreApplication::processEvents();
}

// shownTitle is left as it was, so ChangeTitle does not overwrite a busy caption as long as
// program.TitleText stays the same. The ordinary caption then has to come back through another
// call of this method.
void TFrameForm::BusyCaptionChanged(const std::string& title) { setWindowTitle(ToQString(program, title)); }

// Qt keeps override cursors on a stack: each call with true needs its own call with false, or the
// wait cursor stays.
void TFrameForm::BusyCursor(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFrameForm::SystemFontChanged(const TFontSpec& font) {
    // The long-lived dialogs exist once CreateDialogs has run; the settings are read after it.
    if (!ConcordConfigDlg) return;
    ConcordConfigDlg->ApplySystemFont(font);
    HeadingsDlg->ApplySystemFont(font);
    SearchDialog->ApplySystemFont(font);
    HdCtxForm->ApplySystemFont(font);
    if (Frequency->StopListDlg) Frequency->StopListDlg->WordList->setFont(FontFromSpec(font));
}

// ---- child windows

void TFrameForm::CloseChildWindows(int kind) {
    // The list is a copy, so a window that leaves the area as it closes does not disturb the loop.
    for (QMdiSubWindow* window : MdiArea->subWindowList())
        if (ChildKindOf(window) == kind) window->close();
}

void TFrameForm::CloseAllChildWindows() {
    for (QMdiSubWindow* window : MdiArea->subWindowList()) window->close();
}

void TFrameForm::ShowCorpusText(const std::string& name, bool minimized) {
    TFullTextForm::ShowCorpusText(program, *MdiArea, name, minimized);
}

void TFrameForm::CloseCorpusText(const std::string& name) {
    // What is closed is the subwindow around the form, not the form inside it. A text that has no
    // window open is passed over.
    if (TFullTextForm* form = TFullTextForm::Find(*MdiArea, name)) form->parentWidget()->close();
}

void TFrameForm::DistributionsOutdated() { TDistributionForm::ResetAll(); }

std::vector<QMdiSubWindow*> TFrameForm::ArrangedWindows() const {
    // The open windows that are not minimised, the active one last so that it stays on top; a
    // maximised one is restored first.
    std::vector<QMdiSubWindow*> windows;
    // Stacking order runs from the bottom window to the top one, which puts the active window
    // last.
    for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (!window->isVisible() || window->isMinimized()) continue;
        if (window->isMaximized()) window->showNormal();
        windows.push_back(window);
    }
    return windows;
}

void TFrameForm::TileWindows() {
    // A grid over the visible area, as many columns as rows or one more; the last row's windows
    // share its width. Every window keeps within the area, whatever it would like to measure.
    const std::vector<QMdiSubWindow*> windows = ArrangedWindows();
    const int count = static_cast<int>(windows.size());
    if (count == 0) return;
    const QRect area = MdiArea->viewport()->rect();
    // The smallest number of columns whose square reaches the count. Five windows give 3 columns
    // and, rounded up, 2 rows: three windows in the first row and two in the second, each half the
    // area wide.
    int columns = 1;
    while (columns * columns < count) ++columns;
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int inRow = row == rows - 1 ? count - row * columns : columns;
        const int column = i % columns;
        // Both edges come from the same formula, so one window's right edge is the next one's left
        // and rounding leaves no gap. An area 1000 wide with three windows is cut at 0, 333, 666
        // and 1000.
        const int left = area.width() * column / inRow;
        const int right = area.width() * (column + 1) / inRow;
        const int top = area.height() * row / rows;
        const int bottom = area.height() * (row + 1) / rows;
        windows[i]->setGeometry(QRect(left, top, right - left, bottom - top).intersected(area));
    }
}

void TFrameForm::CascadeWindows() {
    // Each window a title bar's height below and right of the one before, all of one size that
    // leaves room for the steps; a cascade that would run out of the area starts again at the top.
    const std::vector<QMdiSubWindow*> windows = ArrangedWindows();
    if (windows.empty()) return;
    const QRect area = MdiArea->viewport()->rect();
    // The lower limit of 8 also keeps the step above zero, since it is used as a divisor below.
    const int step = std::max(8, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 4);
    const int count = static_cast<int>(windows.size());
    // Takes the size that leaves room for all steps, but not less than two thirds of the area.
    // With an area of 900 by 600, a step of 30 and 4 windows this gives 810 by 510; with 20
    // windows it gives 600 by 400.
    const int width = std::max(area.width() * 2 / 3, area.width() - (count - 1) * step);
    const int height = std::max(area.height() * 2 / 3, area.height() - (count - 1) * step);
    // The number of steps that fit before the cascade starts again at the top. At 600 by 400 in an
    // area of 900 by 600 the height allows 6 steps of 30, so 7 windows fit and the eighth is back
    // at offset 0. The limit of 1 keeps the remainder below from dividing by zero.
    const int fitting = std::max(1, std::min((area.width() - width) / step, (area.height() - height) / step) + 1);
    for (int i = 0; i < count; ++i) {
        const int offset = (i % fitting) * step;
        windows[i]->setGeometry(QRect(offset, offset, width, height).intersected(area));
        // Raised in list order, so each window lies over the one before and the formerly topmost
        // one ends on top.
        windows[i]->raise();
    }
}

void TFrameForm::ArrangeIcons() {
    // Minimised windows line up along the bottom edge, left to right.
    int x = 0;
    // The default order is that of creation, so a window's place in the line does not depend on
    // which one was active last.
    for (QMdiSubWindow* window : MdiArea->subWindowList()) {
        if (!window->isMinimized()) continue;
        const QSize size = window->size();
        window->move(x, MdiArea->viewport()->height() - size.height());
        x += size.width();
    }
}

// ---- activation, closing, errors

void TFrameForm::Activate() {
    // Runs at each activation of the window, not just the first. The hooks say how each step is
    // done; which of them run, and in what order, is decided by the activation object, which keeps
    // its state between calls.
    TStartupHooks hooks;
    hooks.OpenWorkspace = [this](const std::string& file) { return OpenWorkspace && OpenWorkspace(file); };
    hooks.ReadSettingsFile = [this] {
        ReadSettingsFile(program);
        // The main window is restored after the settings have been read, since its remembered
        // state is part of what they bring.
        SessionKeeper->RestoreMainWindow();
        // The dialogs that show settings as they were read take them up now.
        if (HdCtxForm) HdCtxForm->SettingsRead();
    };
    hooks.LoadCorpusFiles = [this](const std::vector<std::string>& names) {
        // Without files named on the command line, the last session's corpus when allowed.
        const std::vector<std::string> files = names.empty() ? SessionKeeper->CorpusToReload() : names;
        if (!files.empty()) program.Registry->LoadCorpusFiles(files);
    };
    hooks.ReadSaveOnExitAndWorkspacePath = [this] { ReadSaveOnExitAndWorkspacePath(program); };
    hooks.RefreshStatusText = [this] { RefreshStatusText(); };
    hooks.ShowError = [this](const std::string& text) { program.Ui.Messages->ShowError(text); };
    activation.Activate(hooks);
    UpdateCommands();
}

bool TFrameForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::StatusTip:
        // The hint of the item the user points at goes to the hint panel, not over the bar.
        currentHint = FromQString(program, static_cast<QStatusTipEvent*>(event)->tip());
        RefreshStatusText();
        return true;
    case QEvent::WindowActivate: {
        // Qt handles the activation first, because Activate may load a whole corpus and process
        // events before it returns. The result passed on is that of the base class.
        const bool handled = QMainWindow::event(event);
        Activate();
        return handled;
    }
    default:
        return QMainWindow::event(event);
    }
}

void TFrameForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager the window may never be activated; the program starts all the same.
    QTimer::singleShot(0, this, [this] {
        // When the window has been activated before this timer fires, the first activation is no
        // longer pending and nothing happens.
        if (FirstActivationPending()) Activate();
    });
}

// CloseMainWindow decides from the program's state which hooks to call and whether closing may go
// on. When it returns false the event is ignored and the window stays open.
void TFrameForm::closeEvent(QCloseEvent* event) {
    TCloseHooks hooks;
    hooks.WriteSettingsFile = [this] {
        // The session has to be gathered into the program before the settings are written, or the
        // file would receive the state of an earlier moment.
        SessionKeeper->RememberAll();
        WriteSettingsFile(program);
    };
    hooks.SaveWorkspaceTo = [this](const std::string& file) {
        if (SaveWorkspaceTo) SaveWorkspaceTo(file);
    };
    if (!CloseMainWindow(CloseStateOf(program), program.WorkspaceFile, hooks)) {
        event->ignore();
        return;
    }
    if (!program.WorkspaceFile.empty()) {
        // A run bound to a workspace writes no settings, but the session is the settings file's.
        SessionKeeper->RememberAll();
        WriteSessionSetting(program);
    }
    event->accept();
}

void TFrameForm::HandleException(std::exception_ptr error) { exceptionHandler->Handle(error); }

// ---- commands

void TFrameForm::RunCommand(TCommandId id) {
    // The rules are asked again: the menu may not have caught up with the state yet.
    const TCommandState state = CommandState();
    for (const TCommandStatus& status : EvaluateCommands(state))
        if (status.Id == id && !(status.Enabled && status.Visible)) return;
    // An override that returns true has dealt with the command completely, and the UpdateCommands
    // at the end is skipped as well.
    if (CommandOverride && CommandOverride(id)) return;

    // Taken once, before the command runs, because a command may open or activate another window.
    // It may be null, so the commands on a concordance test it.
    TConcordanceForm* concordance = ActiveConcordance();
    switch (id) {
    case TCommandId::LoadCorpusFiles: LoadCorpusFiles(); break;
    case TCommandId::LoadCorpusUrl:
        // A missing function and a cancelled dialog both give nullopt and load nothing. A URL goes
        // through the same loading call as file names do.
        if (std::optional<std::string> url = AskCorpusUrl ? AskCorpusUrl() : std::nullopt)
            program.Registry->LoadCorpusFiles({*url});
        break;
    // Just a request: the flag is set and the command returns. The menu follows as UrlLoadEnded
    // reports the downloads that have ended.
    case TCommandId::StopLoadingUrls: program.StopUrlLoading = true; break;
    case TCommandId::UnloadCorpus: program.Registry->UnloadCorpus(); break;
    case TCommandId::ViewCorpusFile: ViewCorpusFiles(); break;
    case TCommandId::OpenWorkspace: OpenWorkspaceCommand(); break;
    case TCommandId::SaveWorkspace: SaveWorkspaceCommand(); break;
    case TCommandId::SaveWorkspaceAs: SaveWorkspaceAsCommand(); break;
    case TCommandId::SaveWorkspaceOnExit:
        program.SaveOnExit = !program.SaveOnExit;
        // Written at once, so the choice does not depend on the settings being written when the
        // program closes.
        WriteSaveOnExitSetting(program);
        break;
    case TCommandId::ReloadCorpusOnStart:
        // Unlike the command above, this one changes the session in memory and writes nothing
        // here.
        program.Session.ReloadLastCorpus = !program.Session.ReloadLastCorpus;
        break;
    case TCommandId::Language: ShowLanguage(); break;
    case TCommandId::CollectTagInfo: CollectTagInformation(program); break;
    case TCommandId::NormalTags:
        if (TagCfgDialog) NormalTagsCommand(program, *TagCfgDialog);
        break;
    case TCommandId::PosTags:
        if (WordTagsCfgDialog) PosTagsCommand(program, *WordTagsCfgDialog);
        break;
    case TCommandId::Exit: close(); break;
    case TCommandId::SearchOptions:
        if (ConcordConfigDlg) ConcordConfigDlg->ShowSearchOptions(true);
        break;
    case TCommandId::Search:
    case TCommandId::AdvancedSearch:
        // Before CreateDialogs has run there is no SearchDialog, and SearchDialogFor supplies the
        // one to use.
        SearchCommand(program, SearchDialog ? *SearchDialog : SearchDialogFor(program, this),
                      id == TCommandId::AdvancedSearch, MdiArea);
        break;
    case TCommandId::SaveConcordance:
        if (concordance) SaveActiveConcordance(*concordance, false);
        break;
    case TCommandId::SaveConcordanceTsv:
        if (concordance) SaveActiveConcordance(*concordance, true);
        break;
    case TCommandId::PrintConcordance:
        if (concordance) PrintActiveConcordance(*concordance);
        break;
    case TCommandId::CloseAllConcordances: CloseChildWindows(ChildConcordance); break;
    case TCommandId::Tile: TileWindows(); break;
    case TCommandId::Cascade: CascadeWindows(); break;
    case TCommandId::ArrangeIcons: ArrangeIcons(); break;
    case TCommandId::Help: OpenHelpFile(program); break;
    case TCommandId::About: ShowAbout(); break;
    case TCommandId::PrintSetup: PrinterSetup->Execute(this); break;
    default:
        // The frequency commands are asked first and the statistics commands only when those did
        // not take the id. An id that neither takes ends in the message of NotAvailable.
        if (!Frequency->Run(id, concordance) && !Statistics->Run(id, concordance)) NotAvailable();
        break;
    }
    // The menu is updated now and need not wait for the loop, so the effects of the command show
    // at once.
    UpdateCommands();
}

void TFrameForm::NotAvailable() { program.Ui.Messages->ShowInfo(NotAvailableText); }

std::vector<std::string> TFrameForm::QtCorpusFiles() {
    QFileDialog dialog(this, "Select File(s) to Open", FileNameToQString(program.CorpusPath));
    dialog.setObjectName("OpenCorpusDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({"Text Files (*.TXT)", "All Files (*.*)"});
    dialog.selectNameFilter("All Files (*.*)");
    dialog.setDefaultSuffix("TXT");
    std::vector<std::string> names;
    // A cancelled dialog gives an empty list, which LoadCorpusFiles takes as nothing to do.
    if (dialog.exec() != QDialog::Accepted) return names;
    for (const QString& file : dialog.selectedFiles()) names.push_back(FileNameFromQString(file));
    return names;
}

void TFrameForm::LoadCorpusFiles() {
    const std::vector<std::string> names = AskCorpusFiles ? AskCorpusFiles() : std::vector<std::string>();
    if (!names.empty()) program.Registry->LoadCorpusFiles(names);
}

std::optional<std::string> TFrameForm::QtWorkspaceFile(bool forSaving) {
    QFileDialog dialog(this, forSaving ? "Save Workspace As" : "Select Workspace to Open",
                       FileNameToQString(program.WorkspacePath));
    dialog.setObjectName(forSaving ? "SaveWorkspaceDialog" : "OpenWorkspaceDialog");
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type a name that does not exist yet, while opening demands an existing
    // file.
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters({"Kwixel Pro Workspaces (*.KWS *.kws)", "All Files (*.*)"});
    dialog.selectNameFilter("Kwixel Pro Workspaces (*.KWS *.kws)");
    // Completes a typed name that has no extension: "study" becomes "study.KWS".
    dialog.setDefaultSuffix("KWS");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return FileNameFromQString(dialog.selectedFiles().front());
}

namespace {

// Keeps the final slash: "/texts/study.KWS" gives "/texts/". A name without a slash gives an empty
// string.
std::string FolderOfFile(const std::string& file) {
    std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

void TFrameForm::OpenWorkspaceCommand() {
    std::optional<std::string> file = AskWorkspaceFile ? AskWorkspaceFile(false) : std::nullopt;
    if (!file) return;
    OpenWorkspace(*file);
    // The folder is remembered whether or not the workspace could be opened, so the next file
    // dialog starts where the user last looked.
    program.WorkspacePath = FolderOfFile(*file);
    WriteWorkspacePathSetting(program);
}

void TFrameForm::SaveWorkspaceCommand() {
    // The options come first because they set the Keep flags, and whether the question about
    // unfinished URLs is needed depends on the one for URLs. Cancelling either ends the command
    // before anything is written.
    if (!AskWorkspaceOptions || !AskWorkspaceOptions(false)) return;
    if (NeedsUnfinishedUrlQuestion(program) && !program.Ui.Messages->AskYesNo(UnfinishedUrlsQuestion)) return;
    ::SaveWorkspaceTo(program, program.WorkspaceFile, false);
}

void TFrameForm::SaveWorkspaceAsCommand() {
    std::optional<std::string> name = AskWorkspaceFile ? AskWorkspaceFile(true) : std::nullopt;
    if (!name) return;
    // Compared as plain text, before the options are shown, so that a refused name changes no
    // flags.
    if (*name == program.WorkspaceFile) {
        program.Ui.Messages->ShowError(OverwriteBoundText);
        return;
    }
    // Taken before the options dialog can change the flags. If the user then declines the question
    // about unfinished URLs, they are put back, since the program stays bound to its former
    // workspace.
    const TKeepFlags remembered = CurrentKeepFlags(program);
    if (!AskWorkspaceOptions || !AskWorkspaceOptions(true)) return;
    if (NeedsUnfinishedUrlQuestion(program) && !program.Ui.Messages->AskYesNo(UnfinishedUrlsQuestion)) {
        ApplyKeepFlags(program, remembered);
        return;
    }
    ::SaveWorkspaceTo(program, *name, !program.WorkspaceFile.empty());
    program.WorkspacePath = FolderOfFile(*name);
    WriteWorkspacePathSetting(program);
}

void TFrameForm::ViewCorpusFiles() {
    // With a hit focused in the active concordance its text opens at the hit.
    if (TConcordanceForm* concordance = ActiveConcordance())
        if (concordance->ShowContextHitText()) return;
    if (!CorporaListDlg) return;
    CorporaListDlg->setWindowTitle(ViewCorporaCaption);
    CorporaListDlg->ShowCorporaList();
}

void TFrameForm::SaveActiveConcordance(TConcordanceForm& form, bool tsv) {
    // The flag marks the save as running until the function is left, so the UpdateCommands that
    // closes RunCommand already sees it cleared.
    TBusy saving(program.Busy.SavingOutput);
    // Called before the long work starts, because the menu would otherwise show the busy state
    // only after some delay.
    UpdateCommands();
    try {
        if (tsv)
            SaveConcordanceTsv(program, form);
        else
            SaveConcordance(program, form);
    } catch (const EFileError& error) {
        // A file that could not be made or was cut short must not pass for the saved concordance.
        program.Ui.Messages->ShowError(error.what());
    }
}

void TFrameForm::PrintActiveConcordance(TConcordanceForm& form) {
    TBusy printing(program.Busy.PrintingOutput);
    UpdateCommands();
    PrintConcordance(program, form, &PrinterSetup->Printer());
}

void TFrameForm::ShowLanguage() {
    TLangConfig dialog(program, this);
    // The corpus is unloaded only when the dialog returns true; otherwise it stays loaded as it
    // was.
    if (dialog.ShowLanguageDialog()) program.Registry->UnloadCorpus();
}

void TFrameForm::ShowAbout() {
    TAboutBox about(program, this);
    // exec runs an event loop of its own, so the clock and the menu updates go on while the box is
    // open.
    about.exec();
}
