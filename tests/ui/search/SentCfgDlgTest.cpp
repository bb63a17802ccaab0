// "Show Full Sentence Options" and "Sentence Delimiters Exceptions List": the delimiters and the
// detection switch stored on OK only; adding, removing, clearing, saving and loading exception
// words, and Cancel after changes putting the list back.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <iterator>
#include <memory>

#include "app/Program.h"
#include "search/ui/SentCfgDlg.h"
#include "search/ui/ViewSentExceptsDlg.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"

// Drives the two dialogs without a user: a test finds child widgets by object name, sets or clicks
// them, then compares what the widgets show with the fields of the Program. init gives each test a
// new Program on a temporary folder and a TFakeMessages that holds queued answers and records what
// was shown. Answers have to be queued before the click that needs them, because the click handler
// runs to its end before click() returns. The word file name is reached through a static function,
// so it can outlive a dialog and even a test, which the file tests have to allow for.
class SentCfgDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void okStoresDelimitersWithoutSpaces();
    void cancelStoresNothing();
    void exceptionsButtonOnlyWithoutSmartDetection();
    void addedWordsAreLowerCaseWithoutTheStop();
    void removeAndClearEditTheList();
    void cancelAfterChangesAsksAndRestores();
    void saveAndLoadTheWordFile();
    void fileErrorsAreReportedAndKeepTheList();

private:
    // Shows the dialog without running it modally, so the test goes on at once and isVisible() can
    // tell whether a button closed it. When the result is assigned over an older dialog, the new
    // one is built first and the old one is destroyed afterwards.
    std::unique_ptr<TViewSentExceptsDlg> Exceptions() {
        auto dialog = std::make_unique<TViewSentExceptsDlg>(*program, nullptr);
        dialog->show();
        return dialog;
    }
    // Reads the words from the list widget, not from the Program, so a test can compare both and
    // notice when one was changed without the other.
    static QStringList Words(TViewSentExceptsDlg& dialog) {
        QStringList words;
        auto* list = dialog.findChild<QListWidget*>("WordList");
        for (int i = 0; i < list->count(); ++i) words << list->item(i)->text();
        return words;
    }
    // Takes a plain QDialog so that it serves both dialogs; findChild gives null when no button
    // has that object name, so the names here must match those set in the dialogs.
    static QPushButton* Button(QDialog& dialog, const char* name) { return dialog.findChild<QPushButton*>(name); }

    std::unique_ptr<TTestFolder> folder;
    std::string path;
    // Tests edit this object directly to set up a state, and read it back to see what a dialog
    // stored.
    std::unique_ptr<Program> program;
    TFakeMessages messages;
};

void SentCfgDlgTest::init() {
    folder = std::make_unique<TTestFolder>();
    // The tests append file names directly to this path, so it must end with a separator.
    path = folder->Folder();
    program = std::make_unique<Program>(TProgramFolders{path, path, path});
    // Assigning a new value drops the answers and records of the previous test, while the object
    // keeps its address for the pointer handed to the program next.
    messages = TFakeMessages();
    program->SetUserInterface(&messages, nullptr);
    // The starting list that later checks compare with; a test that wants other words changes it
    // through the dialog.
    program->SentenceExceptions = {"dr", "etc"};
}

void SentCfgDlgTest::cleanup() {
    // The program goes before the folder that all its paths point to.
    program.reset();
    folder.reset();
}

void SentCfgDlgTest::okStoresDelimitersWithoutSpaces() {
    TSentCfgDlg dialog(*program, nullptr);
    auto* delimiters = dialog.findChild<QLineEdit*>("DelimitersEdit");
    // The delimiters a new Program starts with; init does not set them.
    QCOMPARE(delimiters->text(), QString(".!?"));
    // Spaces at the ends and between the characters must both go, while the order stays: " . ! ? ;
    // " becomes ".!?;".
    delimiters->setText(" . ! ? ; ");
    dialog.findChild<QCheckBox*>("SmartAbbrCB")->setChecked(true);
    // Called directly on a dialog that was never shown; result() still tells whether it was
    // accepted.
    dialog.OkClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(program->SentDelimiters, std::string(".!?;"));
    QVERIFY(program->SmartAbbrDetect);
}

void SentCfgDlgTest::cancelStoresNothing() {
    TSentCfgDlg dialog(*program, nullptr);
    dialog.findChild<QLineEdit*>("DelimitersEdit")->setText(";");
    dialog.findChild<QCheckBox*>("SmartAbbrCB")->setChecked(true);
    Button(dialog, "CancelBtn")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(program->SentDelimiters, std::string(".!?"));
    QVERIFY(!program->SmartAbbrDetect);
}

void SentCfgDlgTest::exceptionsButtonOnlyWithoutSmartDetection() {
    // Has to be set before the dialog is built, because the constructor takes the check box state
    // from the program.
    program->SmartAbbrDetect = true;
    TSentCfgDlg dialog(*program, nullptr);
    auto* smart = dialog.findChild<QCheckBox*>("SmartAbbrCB");
    auto* exceptions = Button(dialog, "ExcEditBtn");
    QVERIFY(smart->isChecked());
    QVERIFY(!exceptions->isEnabled());
    // setChecked emits the toggle signal just as a click does, so the button must follow without
    // any further call.
    smart->setChecked(false);
    QVERIFY(exceptions->isEnabled());
}

void SentCfgDlgTest::addedWordsAreLowerCaseWithoutTheStop() {
    auto dialog = Exceptions();
    QCOMPARE(Words(*dialog), (QStringList{"dr", "etc"}));
    // One answer for each click. "  Prof.  " is trimmed, lower-cased and loses its stop, giving
    // "prof"; "ETC." becomes "etc", which is already listed; "." has nothing left without its
    // stop. So three clicks add one word.
    messages.InputAnswers = {"  Prof.  ", "ETC.", "."};
    for (int i = 0; i < 3; ++i) Button(*dialog, "AddBtn")->click();
    QCOMPARE(messages.Shown().front(), std::string("input: Add to List / Enter word to add:"));
    QCOMPARE(program->SentenceExceptions, (std::vector<std::string>{"dr", "etc", "prof"}));
    QCOMPARE(Words(*dialog), (QStringList{"dr", "etc", "prof"}));  // sorted
    // The added word becomes the current row, and the two later answers that add nothing leave it
    // selected.
    QCOMPARE(dialog->findChild<QListWidget*>("WordList")->currentItem()->text(), QString("prof"));
    QVERIFY(dialog->Modified());
}

void SentCfgDlgTest::removeAndClearEditTheList() {
    auto dialog = Exceptions();
    auto* list = dialog->findChild<QListWidget*>("WordList");
    // A new dialog has no current row, so there is nothing to remove until one is chosen.
    QVERIFY(!Button(*dialog, "RemoveBtn")->isEnabled());
    list->setCurrentRow(0);
    QVERIFY(Button(*dialog, "RemoveBtn")->isEnabled());
    Button(*dialog, "RemoveBtn")->click();
    // The program's list changes with the click itself, before OK; that is why Cancel later has
    // something to put back.
    QCOMPARE(program->SentenceExceptions, std::vector<std::string>{"etc"});
    QCOMPARE(Words(*dialog), QStringList{"etc"});

    // One answer for each of the two clicks on Clear: the first keeps the words, the second lets
    // them go.
    messages.OkCancelAnswers = {false, true};
    Button(*dialog, "ClearBtn")->click();  // Cancel at the question
    QCOMPARE(Words(*dialog), QStringList{"etc"});
    Button(*dialog, "ClearBtn")->click();
    QCOMPARE(messages.Shown().back(), std::string("ok/cancel: Remove all words from list?"));
    QVERIFY(program->SentenceExceptions.empty());
    QVERIFY(Words(*dialog).isEmpty());
    // With no words left there is nothing to write, so saving is switched off until a word is
    // added.
    QVERIFY(!Button(*dialog, "SaveBtn")->isEnabled());
}

void SentCfgDlgTest::cancelAfterChangesAsksAndRestores() {
    auto dialog = Exceptions();
    messages.InputAnswers = {"vs"};
    Button(*dialog, "AddBtn")->click();
    messages.OkCancelAnswers = {false};
    Button(*dialog, "CancelBtn")->click();  // Cancel at the question: the dialog stays
    QCOMPARE(messages.Shown().back(),
             std::string("ok/cancel: Setting are modified.\rAre you sure that you want to exit without saving changes ?"));
    QVERIFY(dialog->isVisible());
    // The dialog is still open with "vs" in its list, so the second click asks again and needs an
    // answer of its own.
    messages.OkCancelAnswers = {true};
    Button(*dialog, "CancelBtn")->click();
    QVERIFY(!dialog->isVisible());
    // "vs" is gone from the program too: the list is back to what it was when the dialog opened.
    QCOMPARE(program->SentenceExceptions, (std::vector<std::string>{"dr", "etc"}));

    // "&OK" keeps the changes; Cancel without changes asks nothing.
    dialog = Exceptions();
    messages.InputAnswers = {"vs"};
    Button(*dialog, "AddBtn")->click();
    Button(*dialog, "OKBtn")->click();
    QCOMPARE(program->SentenceExceptions.size(), std::size_t(3));
    // Drops the prompts recorded so far, so that the empty record below speaks for the last Cancel
    // alone.
    messages.Clear();
    // Opens on the three words kept by OK. They are now the unchanged state, so leaving needs no
    // question.
    dialog = Exceptions();
    Button(*dialog, "CancelBtn")->click();
    QVERIFY(messages.Shown().empty());
}

void SentCfgDlgTest::saveAndLoadTheWordFile() {
    auto dialog = Exceptions();
    int asked = 0;
    // Stands in for the file dialog and counts its calls. The name is returned without an
    // extension, to show that saving adds ".TXT".
    dialog->AskSaveFileName = [&] {
        ++asked;
        return path + "abbrevs";
    };
    Button(*dialog, "SaveBtn")->click();
    const std::string saved = path + "abbrevs.TXT";
    // One word to a line, each ended by CR LF, the last one included.
    QCOMPARE(ReadWholeFile(saved), std::string("dr\r\netc\r\n"));
    QCOMPARE(program->SentDelimitersPath, path);
    QCOMPARE(dialog->findChild<QLabel*>("FileNameLabel")->text(), QString("abbrevs.TXT"));
    Button(*dialog, "SaveBtn")->click();  // the name is known now
    QCOMPARE(asked, 1);

    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded. Binary mode keeps the line ends as written.
    std::ofstream(path + "other.txt", std::ios::binary) << "Mr.\r\nca\r\n";
    dialog->AskLoadFileName = [&] { return path + "other.txt"; };
    // Adds a word first, so that the dialog is modified before loading. The checks below then show
    // that loading replaces the list instead of merging into it, and that it resets the modified
    // state.
    messages.InputAnswers = {"vs"};
    Button(*dialog, "AddBtn")->click();
    Button(*dialog, "LoadBtn")->click();
    QCOMPARE(program->SentenceExceptions, (std::vector<std::string>{"Mr.", "ca"}));  // as they stand
    QCOMPARE(Words(*dialog), (QStringList{"Mr.", "ca"}));
    QCOMPARE(dialog->findChild<QListWidget*>("WordList")->currentRow(), 0);
    QVERIFY(!dialog->Modified());

    // A file is loaded under its own name: nothing of it is cleaned and no extension is added.
    std::ofstream(path + "list:a?", std::ios::binary) << "ibid\r\n";
    dialog->AskLoadFileName = [&] { return path + "list:a?"; };
    messages.Clear();
    Button(*dialog, "LoadBtn")->click();
    QVERIFY(messages.Shown().empty());
    QCOMPARE(program->SentenceExceptions, (std::vector<std::string>{"ibid"}));
    QCOMPARE(dialog->findChild<QLabel*>("FileNameLabel")->text(), QString("list:a?"));
}

void SentCfgDlgTest::fileErrorsAreReportedAndKeepTheList() {
    auto dialog = Exceptions();
    dialog->AskLoadFileName = [&] { return path + "missing.txt"; };
    Button(*dialog, "LoadBtn")->click();
    // The list is checked after the message because a failed load must leave the words of both
    // program and widget alone.
    QCOMPARE(messages.Shown().back(), "error: Unable to load words from \r\n" + path + "missing.txt");
    QCOMPARE(program->SentenceExceptions, (std::vector<std::string>{"dr", "etc"}));
    QCOMPARE(Words(*dialog), (QStringList{"dr", "etc"}));

    dialog = Exceptions();
    // True when the saving test ran earlier in the same process; false when this test is run by
    // itself. The block gives both cases the same start: no known name and a list with a word in
    // it.
    if (!TViewSentExceptsDlg::FileName().empty()) {
        // A name known from an earlier save is written again without asking: forget it first.
        messages.OkCancelAnswers = {true};
        Button(*dialog, "ClearBtn")->click();
        // Clearing also emptied the list, and Save is disabled for an empty one, so a word is put
        // back.
        messages.InputAnswers = {"dr"};
        Button(*dialog, "AddBtn")->click();
    }
    // The folders in this path do not exist, so the file cannot be created.
    dialog->AskSaveFileName = [&] { return path + "no/such/folder.txt"; };
    Button(*dialog, "SaveBtn")->click();
    QCOMPARE(messages.Shown().back(), "error: Unable to save to file \r\n" + path + "no/such/folder.txt");
    // A name that could not be written is not kept, so neither the static name nor the label may
    // show it.
    QVERIFY(TViewSentExceptsDlg::FileName().empty());
    QCOMPARE(dialog->findChild<QLabel*>("FileNameLabel")->text(), QString());
}

QTEST_MAIN(SentCfgDlgTest)
#include "SentCfgDlgTest.moc"
