// "List of Open Corpora": the loaded texts in order, the buttons following selection and busy
// state, showing, removing some and removing all.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <memory>

#include "app/Program.h"
#include "base/ProgramObserver.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/ui/CorporaListDlg.h"
#include "support/TestFolder.h"

// What the registry tells the windows while the dialog works.
class TListObserver : public IProgramObserver {
public:
    void ShowCorpusText(const std::string& name, bool minimized) override {
        // A failed QVERIFY returns at once, so a name opened minimized would also be absent from
        // Shown.
        QVERIFY(!minimized);
        Shown.push_back(name);
    }
    void FileHitsDropped(int index) override { Dropped.push_back(index); }
    void CloseAllChildWindows() override { ++Unloads; }

    std::vector<std::string> Shown;
    std::vector<int> Dropped;
    int Unloads = 0;
};

// Every test starts from three small local texts in a fresh folder, a Program that has loaded them
// and a dialog already on screen. The tests press the dialog's own buttons, found by object name,
// then compare three things: the list rows, the registry and what the observer recorded.
class CorporaListDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listShowsEntriesAndButtonsFollowTheSelection();
    void showOpensTheViewersAndUnselects();
    void removingSomeKeepsTheDialogOpen();
    void removingTheLastUnloadsAndCloses();
    void encodingsAreShownAndSetPerText();

private:
    QListWidget* List() { return dialog->findChild<QListWidget*>("CorporaList"); }
    QPushButton* Button(const char* name) { return dialog->findChild<QPushButton*>(name); }
    // The stream is a temporary, so the file is written and closed before its path is returned for
    // loading.
    std::string Text(const std::string& name) {
        const std::string file = path + name;
        std::ofstream(file) << "some words";
        return file;
    }

    std::unique_ptr<TTestFolder> folder;
    std::string path;
    std::unique_ptr<Program> program;
    std::unique_ptr<TCorporaListDlg> dialog;
    TListObserver observer;
    // These three are aliases of the observer's fields, so clearing them in init resets the
    // observer itself.
    std::vector<std::string>& shown = observer.Shown;
    std::vector<int>& dropped = observer.Dropped;
    int& unloads = observer.Unloads;
};

void CorporaListDlgTest::init() {
    folder = std::make_unique<TTestFolder>();
    path = folder->Folder();
    program = std::make_unique<Program>(TProgramFolders{path, path, path});
    shown.clear();
    dropped.clear();
    unloads = 0;
    // Loading comes before AddObserver, so nothing announced while the three texts load is
    // recorded and the counters start from zero.
    program->Registry->LoadCorpusFiles({Text("a.txt"), Text("b.txt"), Text("c.txt")});
    program->AddObserver(&observer);
    dialog = std::make_unique<TCorporaListDlg>(*program, nullptr);
    dialog->ShowCorporaList();
}

void CorporaListDlgTest::cleanup() {
    // The dialog was built on *program and has to go before it; the folder goes last, after the
    // program that loaded its files.
    dialog.reset();
    program.reset();
    folder.reset();
}

void CorporaListDlgTest::listShowsEntriesAndButtonsFollowTheSelection() {
    QCOMPARE(dialog->windowTitle(), QString("List of Open Corpora"));
    QCOMPARE(List()->count(), 3);
    // A row is the full path, three blanks and the encoding in brackets; "(auto)" marks an
    // encoding that was detected and not picked by hand.
    QCOMPARE(List()->item(1)->text().toStdString(), path + "b.txt   [code page 1252 (auto)]");
    for (const char* name : {"RemoveBtn", "ShowBtn", "ReloadBtn"}) QVERIFY(!Button(name)->isEnabled());

    List()->item(0)->setSelected(true);
    List()->item(2)->setSelected(true);
    QCOMPARE(dialog->Selection(), (std::vector<int>{0, 2}));
    QVERIFY(Button("RemoveBtn")->isEnabled());
    QVERIFY(Button("ShowBtn")->isEnabled());
    QVERIFY(!Button("ReloadBtn")->isEnabled());  // local files: nothing to reload

    // The flag is set before the next selection change, so the button states checked below belong
    // to a running search: removing is barred, showing is still allowed.
    program->Busy.SearchRunning = true;
    List()->item(1)->setSelected(true);
    QVERIFY(!Button("RemoveBtn")->isEnabled());
    QVERIFY(Button("ShowBtn")->isEnabled());
}

void CorporaListDlgTest::showOpensTheViewersAndUnselects() {
    List()->item(0)->setSelected(true);
    List()->item(2)->setSelected(true);
    Button("ShowBtn")->click();
    QCOMPARE(shown, (std::vector<std::string>{path + "a.txt", path + "c.txt"}));
    // "Show" clears the selection but leaves the dialog open, unlike the double click below.
    QVERIFY(dialog->Selection().empty());
    QVERIFY(dialog->isVisible());

    // A double click shows that text and closes the dialog.
    emit List()->itemDoubleClicked(List()->item(1));
    // Only the last name is compared, as the two from the "Show" click are still in the vector.
    QCOMPARE(shown.back(), path + "b.txt");
    QVERIFY(!dialog->isVisible());
    QCOMPARE(program->Registry->Count(), 3);
}

void CorporaListDlgTest::removingSomeKeepsTheDialogOpen() {
    List()->item(0)->setSelected(true);
    List()->item(2)->setSelected(true);
    Button("RemoveBtn")->click();
    // Going from the highest index down keeps the remaining ones valid: dropping 0 first would
    // move c.txt from 2 to 1.
    QCOMPARE(dropped, (std::vector<int>{2, 0}));  // last to first
    QCOMPARE(program->Registry->Count(), 1);
    QCOMPARE(List()->count(), 1);
    QCOMPARE(List()->item(0)->text().toStdString(), path + "b.txt   [code page 1252 (auto)]");
    QVERIFY(dialog->isVisible());
    // Child windows are closed wholesale only when the last text goes; here b.txt remains, so the
    // two dropped indexes are all the observer hears.
    QCOMPARE(unloads, 0);
    // The selected rows are gone, so there is nothing left to remove.
    QVERIFY(!Button("RemoveBtn")->isEnabled());
}

void CorporaListDlgTest::removingTheLastUnloadsAndCloses() {
    List()->selectAll();
    Button("RemoveBtn")->click();
    QCOMPARE(program->Registry->Count(), 0);
    QCOMPARE(unloads, 1);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(List()->count(), 0);
}

QTEST_MAIN(CorporaListDlgTest)
#include "CorporaListDlgTest.moc"

void CorporaListDlgTest::encodingsAreShownAndSetPerText() {
    const std::string greek = path + "greek.txt";
    // Five two-byte sequences, a blank and a line end: 12 bytes in all, which explains both the 5
    // replaced characters and the size checked further down.
    std::ofstream(greek) << "\xCE\xB3\xCE\xAC\xCF\x84\xCE\xB1 \xD0\x9A\n";
    program->Registry->LoadCorpusFiles({greek});
    // The text was loaded straight through the registry, so the dialog is told to reread its list.
    dialog->Refresh();
    QCOMPARE(List()->count(), 4);
    QCOMPARE(List()->item(3)->text().toStdString(), greek + "   [UTF-8 (auto), 5 replaced]");
    auto* notices = dialog->findChild<QLabel*>("NoticeText");
    QCOMPARE(notices->text().toStdString(), "5 characters of " + greek + " are not in code page 1252");
    auto* box = dialog->findChild<QComboBox*>("EncodingBox");
    // The encoding belongs to a selected text, and nothing is selected yet.
    QVERIFY(!box->isEnabled());

    // Read as the code page: the hits of the old reading go with the child windows.
    List()->item(3)->setSelected(true);
    QVERIFY(box->isEnabled());
    // The signal is emitted by hand because setting the index in code does not raise activated.
    // Entry 2 is the code page and entry 1 is UTF-8, and "(auto)" disappears once either is
    // picked.
    emit box->activated(2);
    QCOMPARE(List()->item(3)->text().toStdString(), greek + "   [code page 1252]");
    // The row text was renewed, yet the selection has to survive, or the second pick below would
    // have no text to act on.
    QVERIFY(List()->item(3)->isSelected());
    QCOMPARE(unloads, 1);
    QVERIFY(notices->text().isEmpty());
    // Read as a single-byte code page, each of the 12 bytes is one character.
    QCOMPARE(program->Registry->Entry(3).Stream->GetSize(), 12);
    emit box->activated(1);
    QCOMPARE(List()->item(3)->text().toStdString(), greek + "   [UTF-8, 5 replaced]");

    auto* output = dialog->findChild<QCheckBox*>("OutputCodePageBox");
    QCOMPARE(OutputUtf8FromCodePage(*program), std::string("windows-1252"));
    output->setChecked(true);
    // Ticking the box takes effect in the program at once, with no OK to press.
    QCOMPARE(OutputUtf8FromCodePage(*program), std::string());
}
