// The main window as the user meets it: the menu's enabling in the program's typical states, the
// one print command Ctrl+P reaches, the hint panel's texts, the first activation's loading,
// refusing to close while busy, the download boxes and the escaped-exception handler.
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>

#include <fstream>
#include <map>
#include <memory>
#include <new>

#include "app/ExceptionPolicy.h"
#include "app/Program.h"
#include "app/ui/FrameForm.h"
#include "app/ui/StatusPanels.h"
#include "base/Errors.h"
#include "concordance/ui/ConcordanceForm.h"
#include "corpus/CorpusRegistry.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"

namespace {

// The situations Enter() can build. Each state but Empty starts from one loaded text; Busy,
// Concordance and WordList add one thing on top, so their rows can be read against the Loaded row.
enum class TState {
    Empty,
    Loaded,
    Busy,
    Concordance,
    WordList
};

}  // namespace

// Lets addColumn<TState> and QFETCH carry the enum inside a QVariant. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(TState)

class FrameFormTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init() before and cleanup() after each test function, and for a data-driven test
    // around each row, so no corpus, busy flag or child window carries over.
    void init();
    void cleanup();
    void startsWithTheDesignedFrame();
    void commandsFollowTheProgramState_data();
    void commandsFollowTheProgramState();
    void childMenusTakeTheirGroupsPlaces();
    void ctrlPReachesExactlyOnePrintCommand();
    void hintPanelShowsHintsMessagesAndTheFileCount();
    void firstActivationLoadsTheParametersOnce();
    void closingIsRefusedWhileBusy();
    void downloadBoxesShareTheUrlPanel();
    void escapedOutOfMemoryIsReportedWithTheReserve();

private:
    // Writes a small text file and returns its full path. The stream is a temporary that closes at
    // the end of its statement, so the content is on disk before the path is handed out. No
    // separator is added between path and name.
    std::string Text(const std::string& name) {
        const std::string file = path + name;
        std::ofstream(file) << "some words for the corpus";
        return file;
    }
    void MakeFrame(std::vector<std::string> parameters = {});
    void Enter(TState state);
    QWidget* AddChild(int kind);
    // Returns the panel's text exactly as set, which is why the expected strings in the tests
    // begin with a blank.
    QString Hint() const { return frame->HintWindow->text(); }
    bool Enabled(TCommandId id) const { return frame->Action(id)->isEnabled(); }
    // Lists the captions in menu bar order, with their & mnemonics, leaving out hidden menus. The
    // visibility asked for is that of the menu's action, so the list is also valid while the frame
    // itself has not been shown.
    QStringList MenuBarCaptions() const {
        QStringList captions;
        for (QMenu* menu : frame->MenuBarMenus())
            if (menu->menuAction()->isVisible()) captions << menu->title();
        return captions;
    }

    std::unique_ptr<TTestFolder> folder;
    std::string path;
    std::unique_ptr<Program> program;
    std::unique_ptr<TFrameForm> frame;
    // The program keeps a pointer to this member once MakeFrame() has run, so init() clears it by
    // assignment and its address stays the same.
    TFakeMessages messages;
    // The commands that reached CommandOverride, in order. Tests clear it before the step they
    // want to observe.
    std::vector<TCommandId> ran;
};

void FrameFormTest::init() {
    folder = std::make_unique<TTestFolder>();
    path = folder->Folder();
    program = std::make_unique<Program>(TProgramFolders{path, path + "config/", path});
    messages = TFakeMessages();
    ran.clear();
}

// The order matters: the frame was built on a reference to the program, and the program was given
// paths inside the folder, so each goes before the thing it depends on.
void FrameFormTest::cleanup() {
    frame.reset();
    program.reset();
    folder.reset();
}

// Builds the window the way the tests need it: real dialogs, recorded messages and recorded
// commands. It must run after init(), because it dereferences program, and before anything that
// touches frame.
void FrameFormTest::MakeFrame(std::vector<std::string> parameters) {
    frame = std::make_unique<TFrameForm>(*program, std::move(parameters));
    frame->CreateDialogs();
    // Questions and errors go to the recorder; the progress dialogs stay the window's own.
    program->SetUserInterface(&messages, program->Ui.Progress);
    // Returning true marks the command as handled, so an enabled command leaves only its id in ran
    // and has no other effect. Tests that need the real effect call the registry or the program
    // directly.
    frame->CommandOverride = [this](TCommandId id) {
        ran.push_back(id);
        return true;
    };
}

// Adds a plain widget that passes for a result window of the given kind through its "childKind"
// property. The property is set before the widget enters the MDI area, so it is already there when
// the window is activated. The area owns the widget; the caller must not delete it.
QWidget* FrameFormTest::AddChild(int kind) {
    auto* widget = new QWidget;
    widget->setProperty("childKind", kind);
    QMdiSubWindow* window = frame->MdiArea->addSubWindow(widget);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    frame->MdiArea->setActiveSubWindow(window);
    return widget;
}

// Brings the program into a state without running a real search: Busy only sets the flag, while
// Concordance opens the real form. MakeFrame() must have run first.
void FrameFormTest::Enter(TState state) {
    if (state != TState::Empty) program->Registry->LoadCorpusFiles({Text("a.txt")});
    if (state == TState::Busy) program->Busy.SearchRunning = true;
    if (state == TState::Concordance) {
        TConcordanceForm* form = ShowConcordanceForm(*program, frame->MdiArea);
        // The MDI area activates sub-windows, not their contents, so the form's parent is passed.
        // A failed cast would give null, which leaves no window active.
        frame->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
    }
    if (state == TState::WordList) AddChild(ChildWordList);
    // The busy flags are plain bools and setting one notifies nobody, so the commands have to be
    // refreshed by hand.
    frame->UpdateCommands();
}

void FrameFormTest::startsWithTheDesignedFrame() {
    MakeFrame();
    QCOMPARE(frame->size(), QSize(742, 396));
    QCOMPARE(frame->windowTitle(), QString("Kwixel Pro"));
    QCOMPARE(frame->statusBar()->height(), 21);
    QCOMPARE(frame->URLStatusPanel->width(), 184);
    QCOMPARE(frame->FileSizeWindow->width(), 123);
    QCOMPARE(frame->ClockWindow->width(), 71);
    // The frame has not been shown, so isVisible() would be false for any panel. isVisibleTo()
    // asks whether the panel would appear together with the frame, which is what proves it is
    // hidden on its own account.
    QVERIFY(!frame->URLStatusPanel->isVisibleTo(frame.get()));
    QVERIFY(!frame->ClockWindow->text().isEmpty());
    QVERIFY(!ClockTimeFormat().contains('s'));  // the time of day without seconds
    QCOMPARE(MenuBarCaptions(), (QStringList{"&File", "&Info"}));

    QAction* load = frame->Action(TCommandId::LoadCorpusFiles);
    QCOMPARE(load->text(), QString("&Load Corpus File(s)..."));
    QCOMPARE(load->shortcut(), QKeySequence("Ctrl+L"));
    QCOMPARE(load->statusTip(), QString("Add file(s) to current corpus"));
    QCOMPARE(frame->Action(TCommandId::Cascade)->shortcut(), QKeySequence("Shift+F5"));

    // The long-lived dialogs belong to the window, made in their fixed order.
    QStringList dialogs;
    // Only direct children are taken, so a dialog nested inside another does not count. They come
    // in the order of the frame's child list, which makes the comparison sensitive to the order of
    // creation as well as to the titles.
    for (QDialog* dialog : frame->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
        dialogs << dialog->windowTitle();
    // The advanced collocation dialog comes with the window itself, before the others.
    QCOMPARE(dialogs, (QStringList{"Advanced Collocation", "Set Search Parameters", "View Stop List",
                                   "List of Open Corpora", "Frequency and Collocation Options", "Text Search",
                                   "Headings configuration", "Advanced Sort", "Tag Settings", "Batch search options",
                                   "Part of Speech Tags Settings", "Headings/Contexts Search"}));
}

void FrameFormTest::commandsFollowTheProgramState_data() {
    QTest::addColumn<TState>("state");
    QTest::addColumn<QStringList>("menus");
    // Enabled: Load, Unload, Search, Save concordance, Print concordance, Print frequency, Font,
    // Exit, Help; "1" enabled, "0" not.
    QTest::addColumn<QString>("enabled");
    // Read by position, "100000011" means that Load, Exit and Help are enabled and the six
    // commands between Load and Exit are not.
    QTest::newRow("empty") << TState::Empty << QStringList{"&File", "&Info"} << "100000011";
    // The first text of a load opens in its text window, whose menu comes in after "&File".
    const QStringList loaded{"&File", "Corpus &Text", "&Concordance", "Fre&quency", "&Window", "&Info"};
    QTest::newRow("loaded") << TState::Loaded << loaded << "111000011";
    // Being busy leaves the menus in place and disables their commands: of the nine only the last,
    // Help, stays enabled, and even Exit is off.
    QTest::newRow("busy") << TState::Busy << loaded << "000000001";
    QTest::newRow("concordance active")
        << TState::Concordance
        << QStringList{"&File", "&Concordance", "Fre&quency", "&Display", "&Sort", "&Window", "&Info"} << "111110011";
    // A word list brings Display but no Sort menu. "111001111" has frequency printing and the font
    // enabled and both concordance commands disabled, the reverse of the concordance row for those
    // four.
    QTest::newRow("word list active")
        << TState::WordList << QStringList{"&File", "&Concordance", "Fre&quency", "&Display", "&Window", "&Info"}
        << "111001111";
}

void FrameFormTest::commandsFollowTheProgramState() {
    QFETCH(TState, state);
    QFETCH(QStringList, menus);
    QFETCH(QString, enabled);
    MakeFrame();
    Enter(state);
    QCOMPARE(MenuBarCaptions(), menus);
    // The order of this array must match the positions in the "enabled" column, since the string
    // below is built from it one character at a time.
    const TCommandId ids[] = {TCommandId::LoadCorpusFiles, TCommandId::UnloadCorpus, TCommandId::Search,
                              TCommandId::SaveConcordance, TCommandId::PrintConcordance, TCommandId::PrintFrequency,
                              TCommandId::ChangeFont, TCommandId::Exit, TCommandId::Help};
    QString actual;
    for (TCommandId id : ids) actual += Enabled(id) ? '1' : '0';
    QCOMPARE(actual, enabled);

    // A disabled command does not run even when asked directly.
    frame->RunCommand(TCommandId::UnloadCorpus);
    // Position 1 is UnloadCorpus. In the empty and busy rows it is '0' and nothing may be
    // recorded; in the other rows the single call gives exactly one entry.
    QCOMPARE(ran.size(), std::size_t(enabled[1] == '1' ? 1 : 0));
}

void FrameFormTest::childMenusTakeTheirGroupsPlaces() {
    MakeFrame();
    Enter(TState::Concordance);
    TConcordanceForm* form = nullptr;  // the one opened last
    // The load has opened a text window too, for which ConcordanceFormOf() gives null. Later
    // matches overwrite earlier ones, so the last in the list remains.
    for (QMdiSubWindow* window : frame->MdiArea->subWindowList())
        if (TConcordanceForm* concordance = ConcordanceFormOf(window)) form = concordance;
    QVERIFY(form);
    const std::vector<QMenu*> menus = frame->MenuBarMenus();
    QVERIFY(std::find(menus.begin(), menus.end(), form->DisplayMenu) != menus.end());
    QVERIFY(std::find(menus.begin(), menus.end(), form->SortMenu) != menus.end());
    // The form's own Display menu stands in for the main window's menu of that group, so the two
    // must not be in the bar together.
    QVERIFY(std::find(menus.begin(), menus.end(), frame->MainMenu(GroupDisplay)) == menus.end());

    // While busy the concordance hides its sort menu; once closed the main menus come back.
    program->Busy.SavingOutput = true;
    frame->UpdateCommands();
    QVERIFY(!MenuBarCaptions().contains("&Sort"));
    program->Busy.SavingOutput = false;
    frame->CloseChildWindows(ChildConcordance);
    // Windows that delete themselves on close do so through a deferred event, and no event loop
    // runs here to deliver it. Sending it now makes the window really gone before the menus are
    // compared; form must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame->UpdateCommands();
    // The text window of the load is active again, then it closes too.
    QCOMPARE(MenuBarCaptions(),
             (QStringList{"&File", "Corpus &Text", "&Concordance", "Fre&quency", "&Window", "&Info"}));
    frame->CloseChildWindows(ChildTextView);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame->UpdateCommands();
    // The corpus is still loaded, so the Concordance and Frequency menus stay; only the menus tied
    // to an open child window have gone.
    QCOMPARE(MenuBarCaptions(), (QStringList{"&File", "&Concordance", "Fre&quency", "&Info"}));
}

void FrameFormTest::ctrlPReachesExactlyOnePrintCommand() {
    MakeFrame();
    frame->show();
    frame->activateWindow();
    // Qt matches shortcuts only in the active window, so without this wait the key presses below
    // could miss for reasons unrelated to the menus.
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    program->Registry->LoadCorpusFiles({Text("a.txt")});
    // The tag-information progress dialog of the load has come and gone.
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));

    const struct {
        int Kind;
        TCommandId Expected;
    } cases[] = {{ChildConcordance, TCommandId::PrintConcordance}, {ChildWordList, TCommandId::PrintFrequency}, {ChildCollocates, TCommandId::PrintFrequency}};
    for (const auto& c : cases) {
        QWidget* child = c.Kind == ChildConcordance ? ShowConcordanceForm(*program, frame->MdiArea) : AddChild(c.Kind);
        frame->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
        frame->UpdateCommands();
        // Two commands share Ctrl+P. If both were enabled, Qt would call the shortcut ambiguous
        // and trigger neither, so exactly one enabled action must carry it. The search covers the
        // actions of child windows as well.
        int reachable = 0;
        for (QAction* action : frame->findChildren<QAction*>())
            if (action->shortcut() == QKeySequence("Ctrl+P") && action->isEnabled()) ++reachable;
        QCOMPARE(reachable, 1);

        ran.clear();
        QTest::keyClick(frame.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(ran, std::vector<TCommandId>{c.Expected});
        // Clears the area for the next kind, including, in the first round, the text window opened
        // by the load.
        frame->MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // With no result window Ctrl+P reaches nothing.
    frame->UpdateCommands();
    ran.clear();
    QTest::keyClick(frame.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(ran.empty());
}

void FrameFormTest::hintPanelShowsHintsMessagesAndTheFileCount() {
    MakeFrame();
    frame->Activate();
    QCOMPARE(Hint(), QString(" No files loaded"));
    program->Registry->LoadCorpusFiles({Text("a.txt")});
    // Nothing refreshes the frame between the load and this check, so the panel has to follow the
    // registry by itself. The singular "1 file" and the plural "2 files" are separate cases.
    QCOMPARE(Hint(), QString(" 1 file in current corpus"));
    program->Registry->LoadCorpusFiles({Text("b.txt")});
    QCOMPARE(Hint(), QString(" 2 files in current corpus"));

    // Pointing at a menu item shows its hint; pointing away brings back the default text.
    QStatusTipEvent tip(frame->Action(TCommandId::Exit)->statusTip());
    QCoreApplication::sendEvent(frame.get(), &tip);
    QCOMPARE(Hint(), QString(" Quit Kwixel Pro"));
    // An empty tip is what Qt sends when the pointer leaves an item. The braces matter: with round
    // brackets the line would declare a function instead of an event.
    QStatusTipEvent none{QString()};
    QCoreApplication::sendEvent(frame.get(), &none);
    QCOMPARE(Hint(), QString(" 2 files in current corpus"));

    frame->ShowStatusText("Searching ca01.txt <p>");
    QCOMPARE(Hint(), QString(" Searching ca01.txt <p>"));
    // The 300 characters come out as 255, counted over the whole label.
    frame->ShowStatusText(std::string(300, 'x'));
    QCOMPARE(Hint().size(), 255);
    frame->ShowStatusText("");
    QCOMPARE(Hint(), QString(" 2 files in current corpus"));
    QVERIFY(!frame->FileSizeWindow->text().isEmpty());

    frame->RunCommand(TCommandId::UnloadCorpus);  // recorded, not run
    program->Registry->UnloadCorpus();
    QCOMPARE(Hint(), QString(" No files loaded"));
    QVERIFY(frame->FileSizeWindow->text().isEmpty());
}

void FrameFormTest::firstActivationLoadsTheParametersOnce() {
    const std::string workspace = Text("saved.kws");
    MakeFrame({workspace, Text("a.txt"), Text("b.txt")});
    std::vector<std::string> opened;
    // Returning false makes the workspace count as not opened, which forces the fallback to
    // loading corpus files. The call is recorded, so a second attempt would show up as a second
    // entry.
    frame->OpenWorkspace = [&opened](const std::string& file) {
        opened.push_back(file);
        return false;
    };
    QVERIFY(frame->FirstActivationPending());
    frame->Activate();
    // The second activation must do nothing: one attempt on the workspace and three corpus entries
    // are expected after both calls.
    frame->Activate();
    QCOMPARE(opened, std::vector<std::string>{workspace});
    // The workspace could not be opened: every parameter is loaded as a corpus file, in order.
    QCOMPARE(program->Registry->Count(), 3);
    QCOMPARE(program->Registry->Entry(0).Name, workspace);
    QCOMPARE(program->Registry->Entry(2).Name, path + "b.txt");
    QCOMPARE(Hint(), QString(" 3 files in current corpus"));
    QVERIFY(!frame->FirstActivationPending());
}

void FrameFormTest::closingIsRefusedWhileBusy() {
    MakeFrame();
    frame->show();
    frame->Activate();
    const QString settings = QString::fromStdString(path + "config/KWIXPRO.INI");
    // With the file removed first, its presence later proves that the accepted close wrote it, and
    // its absence after the loop proves that the refused ones did not.
    QFile::remove(settings);

    // Pointers to members let one loop try the flags one at a time, each cleared again before the
    // next, so every flag is shown to be enough by itself.
    bool TBusyFlags::*flags[] = {&TBusyFlags::LoadingFiles, &TBusyFlags::SearchRunning, &TBusyFlags::PrintingOutput};
    for (bool TBusyFlags::*flag : flags) {
        program->Busy.*flag = true;
        QVERIFY(!frame->close());
        QVERIFY(frame->isVisible());
        program->Busy.*flag = false;
    }
    QVERIFY(messages.Shown().empty());  // refused without a word
    QVERIFY(!QFile::exists(settings));

    QVERIFY(frame->close());
    QVERIFY(QFile::exists(settings));
}

void FrameFormTest::downloadBoxesShareTheUrlPanel() {
    MakeFrame();
    // The frame must be on screen here, because isVisible() on the panel is true only when its
    // parents are shown as well.
    frame->show();
    TURLStatusPanel* panel = frame->URLStatusPanel;
    for (int i = 0; i < 20; ++i) frame->UrlLoadStarted("http://host/" + std::to_string(i), 1000);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->width(), 184);
    QCOMPARE(panel->BoxWidgets().size(), std::size_t(20));
    // Twenty boxes of 9 pixels take 180 of the panel's 184. The first starts at 2, so the second
    // stands at 2 + 9 = 11.
    for (TURLBoxWidget* box : panel->BoxWidgets()) QCOMPARE(box->width(), 9);
    QCOMPARE(panel->BoxWidgets()[1]->x(), 2 + 9);

    frame->UrlLoadProgress("http://host/3", 500);
    QCOMPARE(panel->BoxWidgets()[3]->Box().Received, 500);
    QCOMPARE(panel->BoxWidgets()[3]->toolTip(), QString("http://host/3 (50.00% of 1000 bytes)"));
    frame->UrlLoadProgress("http://elsewhere/", 10);  // no box: nothing changes
    frame->UrlLoadEnded("http://elsewhere/");
    QCOMPARE(panel->BoxWidgets().size(), std::size_t(20));

    // Ends downloads 0 to 18 and leaves only number 19. Its box grows from 9 to 16 pixels and not
    // to the whole panel; when it ends too, the panel hides itself.
    for (int i = 0; i < 19; ++i) frame->UrlLoadEnded("http://host/" + std::to_string(i));
    QCOMPARE(panel->BoxWidgets().size(), std::size_t(1));
    QCOMPARE(panel->BoxWidgets()[0]->width(), 16);
    frame->UrlLoadEnded("http://host/19");
    QVERIFY(!panel->isVisible());
}

void FrameFormTest::escapedOutOfMemoryIsReportedWithTheReserve() {
    MakeFrame();
    std::vector<std::string> shown;
    // Replaces the system message box, which would otherwise block the test. A failed QVERIFY
    // returns from the lambda only, before the push_back, so the missing entry would also fail the
    // final comparison.
    frame->ShowSystemMessage = [&](const std::string& caption, const std::string& text) {
        // The reserve has been given back while the report is shown.
        QVERIFY(!frame->MemoryReserve().Held());
        shown.push_back(caption + ": " + text);
    };
    QVERIFY(frame->MemoryReserve().Held());
    frame->HandleException(std::make_exception_ptr(std::bad_alloc()));
    // Three exceptions go in but two reports are expected: EAbort passes silently. The access
    // violation is reported with the general internal error text, not with its own "x".
    frame->HandleException(std::make_exception_ptr(EAbort()));
    frame->HandleException(std::make_exception_ptr(EAccessViolation("x")));
    QCOMPARE(shown, (std::vector<std::string>{std::string("Error: ") + OutOfMemoryText,
                                              std::string("Error: ") + InternalErrorText}));
    // The reserve has been taken again after the reports, so a later shortage would find it ready.
    QVERIFY(frame->MemoryReserve().Held());
}

// Generates main() with a QApplication and runs the private slots. The moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FrameFormTest)
#include "FrameFormTest.moc"
