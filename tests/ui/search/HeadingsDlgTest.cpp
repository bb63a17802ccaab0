// "Headings configuration" and the heading editor: OK only with five filled fields, a taken name
// refused with the editor left open, edited headings moving to the end, the list's keys and the
// question before a removal.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/Program.h"
#include "search/ui/HeadingEdit.h"
#include "search/ui/HeadingsDlg.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"

namespace {

// Fills the editor through the object names of its fields. The texts go in the order head start,
// head stop, text start, text stop; value(i) yields an empty string past the end, so a shorter
// list clears the remaining fields.
void Fill(THeadingEdit& editor, const QString& name, const QStringList& texts) {
    editor.findChild<QLineEdit*>("HeadingNameEdit")->setText(name);
    const char* fields[] = {"HeadStartEdit", "HeadStopEdit", "TextStartEdit", "TextStopEdit"};
    for (int i = 0; i < 4; ++i) editor.findChild<QLineEdit*>(fields[i])->setText(texts.value(i));
}

// Differs from the tags that init stores, so finding "<TITLE>" in a record proves that it came
// from the editor.
const QStringList Tags{"<TITLE>", "</TITLE>", "<TEXT>", "</TEXT>"};

}  // namespace

// No modal loop runs in these tests: they call OkClicked or press the controls directly. Messages
// and questions go to TFakeMessages, which records their text and takes its replies from
// YesNoAnswers, and the list dialog reaches its editor through the RunEditor hook. Each test
// starts with the headings Title and Chapter, in that order, and the checks by index depend on it.
class HeadingsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void okNeedsAllFiveFields();
    void aTakenNameKeepsTheEditorOpen();
    void editingMovesTheHeadingToTheEnd();
    void dialogAddsEditsAndRemoves();

private:
    // Keeps the stored order, which the tests compare along with the names.
    QStringList Names() {
        QStringList names;
        for (const std::string& name : program->Headings.Headings.Names()) names << QString::fromStdString(name);
        return names;
    }

    std::unique_ptr<TTestFolder> folder;
    std::unique_ptr<Program> program;
    // The Program gets this object's address. As the last member it would be destroyed before the
    // Program, so it matters that cleanup has already reset the Program by then.
    TFakeMessages messages;
};

void HeadingsDlgTest::init() {
    folder = std::make_unique<TTestFolder>();
    const std::string path = folder->Folder();
    program = std::make_unique<Program>(TProgramFolders{path, path, path});
    // A fresh value drops the messages and the queued answers of the test before. The object stays
    // at the same address, which is handed to the new Program next.
    messages = TFakeMessages();
    program->SetUserInterface(&messages, nullptr);
    program->Headings.Headings.Add("Title", {"<t>", "</t>", "<b>", "</b>"});
    program->Headings.Headings.Add("Chapter", {"<c>", "</c>", "<p>", "</p>"});
}

void HeadingsDlgTest::cleanup() {
    program.reset();
    folder.reset();
}

void HeadingsDlgTest::okNeedsAllFiveFields() {
    // -1 opens the editor for a new heading; an index from 0 up edits the heading at that place,
    // as in editingMovesTheHeadingToTheEnd.
    THeadingEdit editor(*program, -1, nullptr);
    QCOMPARE(editor.windowTitle(), QString("New heading"));
    auto* ok = editor.findChild<QPushButton*>("OKBtn");
    QVERIFY(!ok->isEnabled());
    // Four fields are filled and the fifth holds three spaces, which must count as empty.
    Fill(editor, "Section", {"<S>", "</S>", "<X>", "   "});
    QVERIFY(!ok->isEnabled());  // spaces only
    editor.findChild<QLineEdit*>("TextStopEdit")->setText("</X>");
    QVERIFY(ok->isEnabled());
    // The name follows the same rule as the tags. It is also the step back: OK was enabled a line
    // earlier and has to be disabled again.
    editor.findChild<QLineEdit*>("HeadingNameEdit")->setText("  ");
    QVERIFY(!ok->isEnabled());
    QCOMPARE(editor.findChild<QLineEdit*>("HeadStartEdit")->maxLength(), 255);
}

void HeadingsDlgTest::aTakenNameKeepsTheEditorOpen() {
    THeadingEdit editor(*program, -1, nullptr);
    // Shown for the sake of the isVisible() checks: a window that was never shown would report
    // false in both cases.
    editor.show();
    // The name is trimmed and compared without regard to case, so " chapter " collides with
    // "Chapter". The warning quotes the trimmed input, not the stored spelling.
    Fill(editor, " chapter ", Tags);
    editor.OkClicked();
    QCOMPARE(messages.Shown(), std::vector<std::string>{"warning: Heading with name \"chapter\" already exists."});
    QVERIFY(editor.isVisible());
    QCOMPARE(Names(), (QStringList{"Title", "Chapter"}));

    // Just the name is replaced. The tags typed before the refusal are still in the editor, which
    // is why the new record at index 2 starts with "<TITLE>".
    editor.findChild<QLineEdit*>("HeadingNameEdit")->setText("  Body ");
    editor.OkClicked();
    QVERIFY(!editor.isVisible());
    QCOMPARE(Names(), (QStringList{"Title", "Chapter", "Body"}));
    QCOMPARE(program->Headings.Headings.Item(2).Record.HeadStart, std::string("<TITLE>"));
}

void HeadingsDlgTest::editingMovesTheHeadingToTheEnd() {
    THeadingEdit editor(*program, 0, nullptr);
    QCOMPARE(editor.windowTitle(), QString("Edit heading"));
    QCOMPARE(editor.findChild<QLineEdit*>("HeadingNameEdit")->text(), QString("Title"));
    QCOMPARE(editor.findChild<QLineEdit*>("TextStopEdit")->text(), QString("</b>"));
    // Heading 0 is being edited, so its own name is free to it, while the name of heading 1 is
    // refused even in another case.
    editor.findChild<QLineEdit*>("HeadingNameEdit")->setText("CHAPTER");
    editor.OkClicked();
    QCOMPARE(messages.Shown().size(), std::size_t(1));  // another heading's name

    editor.findChild<QLineEdit*>("HeadingNameEdit")->setText("TITLE");  // its own name in another case
    editor.findChild<QLineEdit*>("HeadStartEdit")->setText("<H1#");
    editor.OkClicked();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    // The edited heading leaves its place and is stored again at the end: {Title, Chapter} becomes
    // {Chapter, TITLE}. An index taken before the edit is no longer valid; what was item 0 is now
    // item 1.
    QCOMPARE(Names(), (QStringList{"Chapter", "TITLE"}));
    QCOMPARE(program->Headings.Headings.Item(1).Record.HeadStart, std::string("<H1#"));
}

void HeadingsDlgTest::dialogAddsEditsAndRemoves() {
    THeadingsDlg dialog(*program, nullptr);
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>("HeadingsList");
    auto* edit = dialog.findChild<QPushButton*>("EditBtn");
    auto* remove = dialog.findChild<QPushButton*>("RemoveBtn");
    QCOMPARE(list->count(), 2);
    QVERIFY(edit->isEnabled() && remove->isEnabled());

    // Insert adds through the editor.
    std::vector<QString> captions;
    // The dialog hands over a prepared editor and learns from the return value whether it was
    // accepted. OkClicked stores the heading itself; the dialog has to refresh its list afterwards
    // and select the new entry.
    dialog.RunEditor = [&](THeadingEdit& editor) {
        captions.push_back(editor.windowTitle());
        Fill(editor, "Body", Tags);
        editor.OkClicked();
        return editor.result() == QDialog::Accepted;
    };
    // The key goes to the list and not to the dialog, since the list is what has the focus when a
    // user presses it.
    QTest::keyClick(list, Qt::Key_Insert);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->currentItem()->text(), QString("Body"));

    // Enter edits the selected heading; the editor's Cancel changes nothing.
    dialog.RunEditor = [&](THeadingEdit& editor) {
        // Joining caption and name lets one string prove two things: the editor was opened for
        // editing, and it was given row 0, "Title".
        captions.push_back(editor.windowTitle() + " " + editor.findChild<QLineEdit*>("HeadingNameEdit")->text());
        return false;
    };
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(captions, (std::vector<QString>{"New heading", "Edit heading Title"}));
    QCOMPARE(Names(), (QStringList{"Title", "Chapter", "Body"}));

    // Delete asks first; No keeps the heading.
    list->setCurrentRow(1);
    // The answers are used in order: No for the Delete key, Yes for the button. Both ways of
    // removing ask the same question.
    messages.YesNoAnswers = {false, true};
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(messages.Shown().back(), std::string("yes/no: Remove \"Chapter\"?"));
    QCOMPARE(list->count(), 3);
    remove->click();
    QCOMPARE(Names(), (QStringList{"Title", "Body"}));

    messages.YesNoAnswers = {true, true};
    // No row is selected between the two clicks, so after a removal the dialog itself has to leave
    // one of the remaining headings selected. Otherwise the second click would have nothing to
    // remove.
    remove->click();
    remove->click();
    QCOMPARE(list->count(), 0);
    // With the last heading gone there is no selection to work on, so both buttons have to be
    // disabled.
    QVERIFY(!edit->isEnabled());
    QVERIFY(!remove->isEnabled());
}

QTEST_MAIN(HeadingsDlgTest)
#include "HeadingsDlgTest.moc"
