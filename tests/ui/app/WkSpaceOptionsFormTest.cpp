// "Save Workspace Options" and the three workspace commands of the File menu as the user meets
// them: the boxes a new and a bound workspace start with, OK and Cancel, the unfinished-URL
// question, the refusal to save as the bound file, the caption, the folder remembered for the
// next dialog, the save at exit and the start with a workspace file.
#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <optional>

#include "app/Program.h"
#include "app/Workspace.h"
#include "app/ui/FrameForm.h"
#include "app/ui/WkSpaceOptionsForm.h"
#include "corpus/CorpusRegistry.h"
#include "settings/IniFile.h"
#include "support/FakeMessages.h"
#include "support/ModalDriver.h"
#include "support/TestFolder.h"
#include "support/ui/TestDesktop.h"

// Runs the workspace commands through the frame and checks the outcome in the program's state, the
// files on disk and the recorded messages. Only the OK and Cancel test answers the real options
// dialog with a modal driver; the tests that run a menu command replace the frame's two question
// hooks through Answer(), and presets records what the options hook was asked. Each test starts
// with a new desktop and frame, so a test that needs a bound file first binds one with
// SaveWorkspaceTo() or "Save Workspace As".
class WkSpaceOptionsFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void boxesStartAsPresetOrAsTheFlags();
    void okTakesTheBoxesCancelChangesNothing();
    void saveAsBindsShowsTheCaptionAndRemembersTheFolder();
    void saveAsOntoTheBoundFileIsRefused();
    void unfinishedUrlsAreAskedAbout();
    void openRebindsAndStartupOpensAWorkspaceFile();
    void exitSavesTheBoundWorkspaceOnlyWithSaveOnExit();

private:
    // Stands in for both dialogs until the next call. An empty file means the file dialog was
    // cancelled, and empty options mean the same for the options dialog. Given options are applied
    // to the program before true is returned, as OK in the real dialog does, so a command that is
    // refused afterwards has flags to put back.
    void Answer(std::optional<std::string> file, std::optional<TKeepFlags> options) {
        desktop->Frame->AskWorkspaceFile = [file](bool) { return file; };
        desktop->Frame->AskWorkspaceOptions = [this, options](bool preset) {
            // Recorded before the answer is chosen, so a cancelled dialog counts as asked too; an
            // empty list proves that the command never came to the options.
            presets.push_back(preset);
            if (!options) return false;
            ApplyKeepFlags(*desktop->Prog, *options);
            return true;
        };
    }
    Program& Prog() { return *desktop->Prog; }

    // The desktop is given this object by reference, so it is declared first and destroyed last.
    TFakeMessages messages;
    std::unique_ptr<TTestDesktop> desktop;
    std::vector<bool> presets;
};

void WkSpaceOptionsFormTest::init() {
    messages = TFakeMessages();
    presets.clear();
    desktop = std::make_unique<TTestDesktop>(messages, TTestProgramFolders::Shared);
    desktop->CreateFrame();
    // Passing the present progress factory back in changes only where messages go.
    Prog().SetUserInterface(&messages, Prog().Ui.Progress);
}

void WkSpaceOptionsFormTest::cleanup() { desktop.reset(); }

void WkSpaceOptionsFormTest::boxesStartAsPresetOrAsTheFlags() {
    // The flags stand in the order line pages, watched tags, URLs. These values are the exact
    // opposite of the preset true, true, false, so each box shows whether it was filled from the
    // preset or from the flags.
    ApplyKeepFlags(Prog(), {false, false, true});
    TWkSpaceOptionsForm fresh(InitialKeepFlags(Prog(), true));
    QCOMPARE(fresh.windowTitle(), QString("Save Workspace Options"));
    QVERIFY(fresh.LinePagesBox->isChecked() && fresh.WatchedTagsBox->isChecked() && !fresh.UrlsBox->isChecked());
    QVERIFY(fresh.OKButton->isDefault());
    TWkSpaceOptionsForm bound(InitialKeepFlags(Prog(), false));
    QVERIFY(!bound.LinePagesBox->isChecked() && !bound.WatchedTagsBox->isChecked() && bound.UrlsBox->isChecked());
    QCOMPARE(bound.LinePagesBox->text(), QString("&Line and Page numbers info"));
    QCOMPARE(bound.WatchedTagsBox->text(), QString("&Tracked Tags info"));
    QCOMPARE(bound.UrlsBox->text(), QString("Downloaded &URLs"));
}

void WkSpaceOptionsFormTest::okTakesTheBoxesCancelChangesNothing() {
    for (bool ok : {false, true}) {
        ApplyKeepFlags(Prog(), {false, false, false});
        TModalDriver driver;
        // The driver must be ready before the call below, which returns only once the modal dialog
        // has been answered. The preset already ticks the first two boxes and this ticks the
        // third, so OK must turn all three flags from false to true, and Cancel must leave all
        // three false. That is why each flag is compared with ok.
        driver.Expect("TWkSpaceOptionsForm", [ok](QWidget* dialog) {
            auto* form = static_cast<TWkSpaceOptionsForm*>(dialog);
            form->UrlsBox->setChecked(true);
            (ok ? form->OKButton : form->CancelButton)->click();
        });
        QCOMPARE(WorkspaceOptions(Prog(), true, desktop->Frame.get()), ok);
        QVERIFY(driver.AllAnswered());
        const TKeepFlags flags = CurrentKeepFlags(Prog());
        QCOMPARE(flags.LinePages, ok);
        QCOMPARE(flags.WatchedTags, ok);
        QCOMPARE(flags.Urls, ok);
    }
}

void WkSpaceOptionsFormTest::saveAsBindsShowsTheCaptionAndRemembersTheFolder() {
    QVERIFY(desktop->AddText("a.txt", "one two three"));
    const std::string file = desktop->Folder.File("work/Thesis.KWS");
    std::filesystem::create_directories(desktop->Folder.File("work"));
    // With no file bound there is nothing to save to, so the command stays disabled until "Save
    // Workspace As" has bound one.
    QVERIFY(!desktop->Frame->Action(TCommandId::SaveWorkspace)->isEnabled());
    Answer(file, TKeepFlags{true, false, false});
    desktop->Frame->RunCommand(TCommandId::SaveWorkspaceAs);
    QCOMPARE(presets, std::vector<bool>{true});
    QCOMPARE(Prog().WorkspaceFile, file);
    QVERIFY(std::filesystem::exists(file));
    QCOMPARE(desktop->Frame->windowTitle(), QString("Kwixel Pro - Thesis"));
    // The remembered folder keeps its trailing slash.
    QCOMPARE(Prog().WorkspacePath, desktop->Folder.File("work/"));
    QVERIFY(desktop->Frame->Action(TCommandId::SaveWorkspace)->isEnabled());

    // "Save Workspace..." starts from the flags and writes the bound file again.
    presets.clear();
    // No file name is offered: this command has to use the bound file, and a file question would
    // count as cancelled.
    Answer(std::nullopt, TKeepFlags{false, false, false});
    desktop->Frame->RunCommand(TCommandId::SaveWorkspace);
    QCOMPARE(presets, (std::vector<bool>{false}));
    // The caption shows the name without its extension; no file may appear under that short name.
    QVERIFY(!std::filesystem::exists(desktop->Folder.File("work/Thesis")));
    QVERIFY(messages.Errors().empty());
}

void WkSpaceOptionsFormTest::saveAsOntoTheBoundFileIsRefused() {
    const std::string file = desktop->Folder.File("w.KWS");
    QVERIFY(SaveWorkspaceTo(Prog(), file, false));
    const std::string before = ReadWholeFile(file);
    Answer(file, TKeepFlags{true, true, true});
    desktop->Frame->RunCommand(TCommandId::SaveWorkspaceAs);
    QCOMPARE(messages.Errors(), std::vector<std::string>{OverwriteBoundText});
    // The refusal has to come before the options are asked, otherwise the flags would already have
    // been changed for a save that does not happen.
    QVERIFY(presets.empty());
    QCOMPARE(ReadWholeFile(file), before);

    // Another letter case is another name here and is not refused.
    messages.Clear();
    // The hook still holds the earlier name, so it has to be set again for the new one.
    Answer(desktop->Folder.File("W.KWS"), TKeepFlags{false, false, false});
    desktop->Frame->RunCommand(TCommandId::SaveWorkspaceAs);
    QVERIFY(messages.Errors().empty());
    QCOMPARE(Prog().WorkspaceFile, desktop->Folder.File("W.KWS"));
}

void WkSpaceOptionsFormTest::unfinishedUrlsAreAskedAbout() {
    // Stays at 1 through both attempts, so that the missing question in the second one is due to
    // the URL flag alone.
    Prog().UnfinishedUrlCount = 1;
    ApplyKeepFlags(Prog(), {false, false, false});
    const std::string file = desktop->Folder.File("u.KWS");
    // No: nothing is saved and the flags come back.
    messages.YesNoAnswers = {false};
    Answer(file, TKeepFlags{true, true, true});
    desktop->Frame->RunCommand(TCommandId::SaveWorkspaceAs);
    QCOMPARE(messages.Questions(), std::vector<std::string>{UnfinishedUrlsQuestion});
    QVERIFY(!std::filesystem::exists(file));
    // The flag was false, the hook set it to true, and only the command's own undoing can make it
    // false again.
    QVERIFY(!CurrentKeepFlags(Prog()).Urls);
    // Without keeping URLs there is no question.
    messages.Clear();
    Answer(file, TKeepFlags{true, true, false});
    desktop->Frame->RunCommand(TCommandId::SaveWorkspaceAs);
    QVERIFY(messages.Questions().empty());
    QVERIFY(std::filesystem::exists(file));
    Prog().UnfinishedUrlCount = 0;
}

void WkSpaceOptionsFormTest::openRebindsAndStartupOpensAWorkspaceFile() {
    QVERIFY(desktop->AddText("a.txt", "one two three"));
    const std::string file = desktop->Folder.File("kept/a.kws");
    std::filesystem::create_directories(desktop->Folder.File("kept"));
    QVERIFY(SaveWorkspaceTo(Prog(), file, false));
    const std::string text = Prog().Registry->Entry(0).Name;
    // Unloading the corpus and clearing the bound name leaves the program as if nothing had been
    // opened, so what is checked after the command comes from the file.
    Prog().Registry->UnloadCorpus();
    Prog().WorkspaceFile.clear();

    Answer(file, std::nullopt);
    desktop->Frame->RunCommand(TCommandId::OpenWorkspace);
    QCOMPARE(Prog().WorkspaceFile, file);
    QCOMPARE(Prog().Registry->Count(), 1);
    QCOMPARE(desktop->Frame->windowTitle(), QString("Kwixel Pro - a"));
    QCOMPARE(Prog().WorkspacePath, desktop->Folder.File("kept/"));

    // A second program started with the workspace file as its first parameter opens it.
    TFakeMessages otherMessages;
    // It has its own messages and program, but the workspace file lies in the first desktop's
    // folder, so that desktop has to stay alive meanwhile.
    TTestDesktop other(otherMessages, TTestProgramFolders::Shared);
    QVERIFY(other.Start({file}));
    QCOMPARE(other.Prog->WorkspaceFile, file);
    QCOMPARE(other.Prog->Registry->Count(), 1);
    QCOMPARE(other.Prog->Registry->Entry(0).Name, text);
}

void WkSpaceOptionsFormTest::exitSavesTheBoundWorkspaceOnlyWithSaveOnExit() {
    const std::string file = desktop->Folder.File("exit.KWS");
    QVERIFY(SaveWorkspaceTo(Prog(), file, false));
    for (bool saveOnExit : {false, true}) {
        // Removed in each round, so that the file's existence shows a save made in this round. In
        // the second round it is already gone, which remove() reports as false without throwing.
        std::filesystem::remove(file);
        Prog().SaveOnExit = saveOnExit;
        QCloseEvent event;
        // Sent straight to the frame, the event is handled before the call returns.
        // QWidget::close() would also hide the window; this way the same frame serves both rounds.
        QCoreApplication::sendEvent(desktop->Frame.get(), &event);
        QCOMPARE(std::filesystem::exists(file), saveOnExit);
    }
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included here,
// after the definition.
QTEST_MAIN(WkSpaceOptionsFormTest)
#include "WkSpaceOptionsFormTest.moc"
