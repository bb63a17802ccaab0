// The Frequency menu driven through the main window on the sample corpus: the two word list
// windows (one each, brought forward without counting again), saving and printing them, the batch
// file, the collocate window of a concordance, the options dialog closing the frequency windows,
// loading a file discarding the list, and the stop list editor.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <memory>

#include "app/ChildKind.h"
#include "app/Program.h"
#include "app/ui/FrameForm.h"
#include "app/ui/PrinterSetup.h"
#include "concordance/ui/ConcordanceCommands.h"
#include "concordance/ui/ConcordanceForm.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/FreqList.h"
#include "frequency/ui/FreqConfigDlg.h"
#include "frequency/ui/FreqForm.h"
#include "frequency/ui/FrequencyCommands.h"
#include "frequency/ui/ViewStopListDlg.h"
#include "frequency/ui/WordListForm.h"
#include "text/CharTables.h"
#include "search/SearchRec.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"
#include "support/ui/FrameTest.h"
#include "support/ui/TestDesktop.h"
#include "widgets/TListBox.h"

namespace {

// Reads a column from top to bottom as text, so two windows can be compared by their words. The
// grid must hold an item in every row of that column, because item() gives a null pointer for a
// cell that was not filled.
QStringList GridColumn(const TWordListForm& form, int column) {
    QStringList cells;
    for (int r = 0; r < form.FreqGrid->rowCount(); ++r) cells << form.FreqGrid->item(r, column)->text();
    return cells;
}

}  // namespace

// Runs the frequency commands against a real main window. The slots share one fixture object, and
// init() replaces the file, options and PDF questions with hooks. These hooks read savedFile and
// outputValues at the moment they are called, so a test steers the next save or print by changing
// the two fields before it runs the command.
class FrequencyMenuTest : public TFrameTest {
    Q_OBJECT

    std::string savedFile;
    // The answer given to the output options question. The hook copies just MaximumLines and
    // ShowFileNames, so other members set here would have no effect.
    TOutputInfoValues outputValues;

    TFrequencyCommands& Commands() { return *frame->Frequency; }
    // Counts the child windows of one kind. Tests that have just closed windows run
    // SettleWindows() first, so that windows still on their way out are not counted.
    int Windows(int kind) const {
        int count = 0;
        for (QMdiSubWindow* sub : frame->MdiArea->subWindowList())
            if (ChildKindOf(sub) == kind) ++count;
        return count;
    }
    // Loads the plain Brown texts, the corpus behind the exact counts checked below: 69971 for
    // "the" and 1028286 words in all. Changing the texts means changing those numbers.
    void LoadBrown() {
        QDir dir(QString(KWIXEL_SOURCE_DIR) + "/data/brown/plain");
        std::vector<std::string> names;
        // Sorting by name keeps the load order the same on every machine, and filePath() puts the
        // folder in front of the bare names that entryList() returns.
        for (const QString& name : dir.entryList({"*.txt"}, QDir::Files, QDir::Name))
            names.push_back(dir.filePath(name).toStdString());
        // entryList() returns an empty list for a folder that does not exist, so this check stops
        // a wrong source folder here and not at a puzzling count later.
        QVERIFY(names.size() > 100);
        program->Registry->LoadCorpusFiles(names);
        QCOMPARE(program->Registry->Count(), static_cast<int>(names.size()));
    }
    // Runs a search without the search dialog; the pattern serves as its own name. The form
    // returned sits inside an MDI child window, which is why tests activate or close it through
    // parentWidget().
    TConcordanceForm* Search(const std::string& pattern) {
        TSearchRec request;
        request.Patterns = {pattern};
        request.PatternNames = {pattern};
        return RunSearchCommand(*program, frame->MdiArea, nullptr, request, false);
    }

private slots:
    // The desktop must be opened first, since the frame, the commands and the path used below
    // belong to it.
    void init() {
        OpenDesktop(QSize(900, 600));
        savedFile = path + "saved.txt";
        // Qt Test uses one fixture object for all its slots, so the limits set by an earlier test
        // would otherwise carry over.
        outputValues = TOutputInfoValues{};
        Commands().AskSaveFile = [this](const std::string&, const std::string&, const std::string&) { return savedFile; };
        // Returning true stands for OK. Values other than the two copied stay as the command
        // passed them in.
        Commands().AskOutputOptions = [this](TOutputInfoMode, const std::string&, TOutputInfoValues& values) {
            values.MaximumLines = outputValues.MaximumLines;
            values.ShowFileNames = outputValues.ShowFileNames;
            return true;
        };
        // Sends printing to a PDF in the test folder, so no file question waits for a user.
        frame->PrinterSetup->AskPdfFile = [this](QWidget*, const std::string&) { return path + "printed.pdf"; };
    }

    // Qt Test runs this after a failed test too, so the next init() starts without the old
    // desktop.
    void cleanup() { CloseDesktop(); }

    // Recounting is detected by pointer: the list returned after the first command must still be
    // the same object after the later ones. The steps build on each other, since saving and
    // printing act on the frequency window that was brought forward last.
    void wordListsInBothOrdersCountOnce() {
        LoadBrown();
        frame->RunCommand(TCommandId::CorpusFrequencyOrder);
        TWordListForm* byFrequency = Commands().WordListWindow(false);
        QVERIFY(byFrequency);
        // Kept for the comparison after the third command. It must not be used once another file
        // has been loaded, because that discards the list.
        const TFreqList* counted = Commands().CorpusWordList();
        QVERIFY(counted);
        QCOMPARE(byFrequency->windowTitle(), QString("Corpus Frequency List"));
        QCOMPARE(byFrequency->FreqGrid->rowCount(), 100);
        // The percentage is the count over the corpus total: 69971 / 1028286 = 0.068046, shown as
        // 6.8046%.
        QCOMPARE(byFrequency->FreqGrid->item(0, 0)->text() + " " + byFrequency->FreqGrid->item(0, 1)->text() + " " +
                     byFrequency->FreqGrid->item(0, 2)->text(),
                 QString("69971 6.8046% the"));
        QCOMPARE(program->CorpusWordTotal, 1028286);

        frame->RunCommand(TCommandId::CorpusAlphabeticalOrder);
        TWordListForm* alphabetical = Commands().WordListWindow(true);
        // The two orders have a window each; the second command must not turn the first window
        // into an alphabetical one.
        QVERIFY(alphabetical && alphabetical != byFrequency);
        QCOMPARE(alphabetical->windowTitle(), QString("Alphabetical Word List"));
        QStringList sorted = GridColumn(*byFrequency, 2);
        sorted.sort(Qt::CaseInsensitive);
        QStringList shown = GridColumn(*alphabetical, 2);
        // Compared as sets, so order plays no part here. Equal sets mean that the alphabetical
        // window shows the same 100 most frequent words, and not the first 100 words of the
        // alphabet.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(sorted.begin(), sorted.end()));
        // The order itself is checked on three common words, which leaves open how the list sorts
        // apostrophes, digits or capitals.
        QVERIFY(shown.indexOf("a") < shown.indexOf("and") && shown.indexOf("and") < shown.indexOf("the"));

        // Again: the open window comes forward, nothing is counted again.
        frame->RunCommand(TCommandId::CorpusFrequencyOrder);
        QCOMPARE(Commands().WordListWindow(false), byFrequency);
        QCOMPARE(Commands().CorpusWordList(), counted);
        // currentSubWindow() is used because activeSubWindow() can be null while the application
        // itself is not active, which is common in a test run.
        QCOMPARE(frame->MdiArea->currentSubWindow()->widget(), byFrequency);
        QCOMPARE(Windows(ChildWordList), 2);

        // Saving the active window without counts, at most three lines.
        outputValues.MaximumLines = 3;
        // For a word list, ShowFileNames decides whether the count and percentage are written in
        // front of the word.
        outputValues.ShowFileNames = false;
        frame->RunCommand(TCommandId::SaveFrequency);
        // A text file starts with the window title and an empty line. MaximumLines limits the
        // words alone: 3 gives "the", "of" and "and" below the two heading lines.
        QCOMPARE(ReadWholeFile(savedFile), std::string("Corpus Frequency List\r\n\r\nthe\r\nof\r\nand\r\n"));
        outputValues.ShowFileNames = true;
        outputValues.MaximumLines = 1;
        frame->RunCommand(TCommandId::SaveFrequency);
        QCOMPARE(ReadWholeFile(savedFile), std::string("Corpus Frequency List\r\n\r\n69971\t6.8046%\tthe\r\n"));
        // A name ending in .tsv: the same rows under a header row, with or without the counts.
        savedFile = path + "saved.tsv";
        frame->RunCommand(TCommandId::SaveFrequency);
        // The .tsv form drops the title and the empty line, and its header names the columns that
        // are written.
        QCOMPARE(ReadWholeFile(savedFile), std::string("count\tpct\tword\r\n69971\t6.8046%\tthe\r\n"));
        outputValues.ShowFileNames = false;
        outputValues.MaximumLines = 2;
        frame->RunCommand(TCommandId::SaveFrequency);
        // Without counts the header shrinks to "word". It does not use up the limit: with 2 lines
        // allowed, both "the" and "of" follow it.
        QCOMPARE(ReadWholeFile(savedFile), std::string("word\r\nthe\r\nof\r\n"));
        savedFile = path + "saved.txt";
        outputValues.ShowFileNames = true;
        outputValues.MaximumLines = 1;
        frame->RunCommand(TCommandId::PrintFrequency);
        // rfind() with position 0 can match at the very start only, so this tests for the
        // signature that opens a PDF file.
        QVERIFY(ReadWholeFile(path + "printed.pdf").rfind("%PDF", 0) == 0);

        // Loading another file discards the list and closes the windows; the next command counts.
        const std::string extra = path + "extra.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the registry reads it.
        std::ofstream(extra, std::ios::binary) << "zyzzyva zyzzyva zyzzyva";
        program->Registry->LoadCorpusFiles({extra});
        // Lets the closing of the windows finish before they are counted.
        SettleWindows();
        QVERIFY(!Commands().CorpusWordList());
        QCOMPARE(Windows(ChildWordList), 0);
        // With the windows gone, both orders must answer null and not a pointer to a closed form.
        QVERIFY(!Commands().WordListWindow(false) && !Commands().WordListWindow(true));
    }

    // The batch command runs first, with no word list window open, so it has to produce the corpus
    // list itself. The second half follows one collocate window from its concordance through
    // saving to closing.
    void batchFileAndCollocateWindow() {
        LoadBrown();
        frame->RunCommand(TCommandId::BatchAlphabeticalOrder);
        const std::string batch = ReadWholeFile(savedFile);
        QVERIFY(batch.rfind("Batch Frequency Data - Alphabetical Order\r\n--------------------------------------\r\n", 0) == 0);
        // Every entry counted three times or more, one line each.
        const TFreqList* counted = Commands().CorpusWordList();
        QVERIFY(counted);
        std::size_t frequent = 0;
        // The comparison adds 0 or 1, giving the number of entries with a count of at least 3.
        for (std::size_t i = 0; i < counted->Count(); ++i) frequent += counted->Item(i).Count >= 3;
        std::size_t lines = 0;
        // Counts line ends, stepping over both characters of each. "a\r\nb\r\n" matches at 1 and 4
        // and gives 2, so a last line without its line end would be missed.
        for (std::size_t at = 0; (at = batch.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
        // The two extra lines are the title and the dashes under it.
        QCOMPARE(lines, frequent + 2);
        // The count is padded to ten characters, here five spaces and five digits. The line end in
        // front makes sure the match starts at the beginning of a line.
        QVERIFY(batch.find("\r\n     69971: 6.8046% the\r\n") != std::string::npos);

        TConcordanceForm* concordance = Search("mind");
        QVERIFY(concordance);
        // The command works on the active child window, and that is the QMdiSubWindow around the
        // form, not the form.
        frame->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(concordance->parentWidget()));
        frame->RunCommand(TCommandId::CollocateFrequency);
        TFreqForm* collocates = Commands().CollocateWindow(*concordance);
        QVERIFY(collocates);
        QCOMPARE(collocates->windowTitle(), QString("Frequency Statistics - [mind]"));
        QCOMPARE(collocates->HeaderBox->count(), 1);
        QVERIFY(collocates->FreqBox->count() > 0);
        // Every line of data has its row in FreqBox; the column headings sit apart in HeaderBox,
        // which is why that one holds a single row.
        QCOMPARE(collocates->FreqBox->count(), static_cast<int>(collocates->Lines().size()));
        // A line holds count and word pairs from left to right around the hit: "in" 32 times two
        // words before "mind", "his" 66 times just before it, "and" 31 times just after it, "the"
        // 22 times after that. A tab also follows the last word.
        QVERIFY(QString::fromStdString(collocates->Lines().front()).startsWith("32\tin\t66\this\t31\tand\t22\tthe\t"));

        // The save command is shared with the word lists, so the collocate window must be active
        // for its lines to be written.
        frame->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(collocates->parentWidget()));
        outputValues.MaximumLines = 1;
        frame->RunCommand(TCommandId::SaveFrequency);
        QCOMPARE(ReadWholeFile(savedFile), "Word: mind\r\n\r\n" + collocates->Lines().front() + "\r\n");
        // As tab-separated rows: the line's eight cells without the closing tab, under the header.
        savedFile = path + "collocates.tsv";
        frame->RunCommand(TCommandId::SaveFrequency);
        const std::string& first = collocates->Lines().front();
        QCOMPARE(ReadWholeFile(savedFile),
                 "L2count\tL2\tL1count\tL1\tR1count\tR1\tR2count\tR2\r\n" + first.substr(0, first.size() - 1) + "\r\n");
        savedFile = path + "saved.txt";

        // The concordance's second request brings the same window forward; closing the
        // concordance closes it.
        frame->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(concordance->parentWidget()));
        frame->RunCommand(TCommandId::CollocateFrequency);
        // Still one window after two requests.
        QCOMPARE(Windows(ChildCollocates), 1);
        // The child window is closed, not the form inside it, as a user would do it.
        concordance->parentWidget()->close();
        SettleWindows();
        QCOMPARE(Windows(ChildCollocates), 0);
    }

    // Separates two effects of OK in the options dialog: the frequency windows close in any case,
    // but the counted list is thrown away just when an option that affects counting has changed.
    void confirmingTheOptionsClosesTheFrequencyWindows() {
        LoadBrown();
        frame->RunCommand(TCommandId::CorpusFrequencyOrder);
        TConcordanceForm* concordance = Search("mind");
        frame->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(concordance->parentWidget()));
        frame->RunCommand(TCommandId::CollocateFrequency);
        // One word list window and one collocate window, so the zero after the dialog covers both
        // kinds.
        QCOMPARE(Windows(ChildWordList) + Windows(ChildCollocates), 2);
        const TFreqList* counted = Commands().CorpusWordList();

        TFreqConfigDlg& dialog = *Commands().FreqConfigDlg;
        // The command blocks while its dialog is open, so the answer has to be queued beforehand;
        // the timer then fires inside the dialog's own event loop.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.MinimumFrequencyEdit->setText("0");  // below its least value: clamped to 1
            dialog.MaximumLinesEdit->setText("99999");  // above: 32000
            dialog.OkButton->click();
        });
        frame->RunCommand(TCommandId::FrequencyOptions);
        SettleWindows();
        QCOMPARE(Windows(ChildWordList) + Windows(ChildCollocates), 0);
        QCOMPARE(program->FreqOptions.MinimumFrequency, 1);
        QCOMPARE(program->FreqOptions.MaximumLines, 32000);
        QCOMPARE(Commands().CorpusWordList(), counted);  // no counting option changed

        // Case folding decides which words are counted together, so this change, unlike the two
        // limits above, makes the counted list invalid.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.IgnoreCaseBox->setChecked(false);
            dialog.OkButton->click();
        });
        frame->RunCommand(TCommandId::FrequencyOptions);
        QVERIFY(!Commands().CorpusWordList());
        QVERIFY(!program->FreqOptions.IgnoreCase);
    }

    // Calls Load() and Store() directly, without showing the dialog, to check the field rules one
    // by one.
    void optionsDialogFieldRules() {
        TFreqConfigDlg& dialog = *Commands().FreqConfigDlg;
        // 0 stands for no maximum, and the greyed label shows that to the user.
        program->FreqOptions.MaximumFrequency = 0;
        dialog.Load();
        QVERIFY(!dialog.MaximumFrequencyLabel->isEnabled());   // no maximum
        QTest::keyClicks(dialog.MaximumFrequencyEdit, "x12");  // the letter is dropped
        // The digits are typed behind the "0" that Load() put there, hence the leading zero. Any
        // nonzero number enables the label again.
        QCOMPARE(dialog.MaximumFrequencyEdit->text(), QString("012"));
        QVERIFY(dialog.MaximumFrequencyLabel->isEnabled());
        QCOMPARE(dialog.MinimumFrequencyEdit->maxLength(), 7);
        QVERIFY(program->StopList.Words.empty());
        // With no stop words the choice falls on counting all words.
        QVERIFY(dialog.CountAllButton->isChecked());
        // setText() does not pass through the keyboard, so letters can get into the field this way
        // and Store() has to cope with them.
        dialog.MaximumFrequencyEdit->setText("abc");  // not a number: the spin value, 0
        TFreqConfigResult result = dialog.Store();
        // The maximum was 0 before and is 0 again, so OK is accepted without reporting a change in
        // counting.
        QVERIFY(result.Accepted && !result.CountingChanged);
        QCOMPARE(dialog.MaximumFrequencyEdit->text(), QString("0"));
        QCOMPARE(program->FreqOptions.MaximumFrequency, 0);
        QVERIFY(!program->StopList.InUse);
    }

    // Follows the editor through two sessions, one abandoned and one saved. The stop list is
    // edited in place, so leaving without saving has to put back both the words and the in-use
    // state found at Open().
    void stopListEditorAddsAndRestores() {
        TViewStopListDlg& dialog = *Commands().StopListDlg;
        program->StopList.Words = {"of"};
        program->StopList.SetInUse(true);
        dialog.Open(true);
        // Queued for the question AddWords() asks. The answer is split at commas and the blanks
        // around the words are dropped.
        messages.InputAnswers = {"the, a, of"};
        dialog.AddWords();
        // "of" is already a stop word; the other two are added.
        QCOMPARE(program->StopList.Words, (std::vector<std::string>{"of", "the", "a"}));
        QCOMPARE(dialog.WordList->count(), 3);
        QVERIFY(dialog.Changed());
        messages.OkCancelAnswers = {false};  // Cancel at "Save changes?"
        dialog.CloseDialog();
        // Refusing to save brings back the single word that was there when the dialog opened.
        QCOMPARE(program->StopList.Words, (std::vector<std::string>{"of"}));
        QVERIFY(program->StopList.InUse);

        // Out of use, the three words are all added; Save writes the file and keeps them in use.
        program->StopList.InUse = false;
        dialog.Open(true);
        messages.InputAnswers = {"the, a, of"};
        dialog.AddWords();
        // One word from before plus three added: while the list is out of use, the second "of" is
        // not held back as a duplicate.
        QCOMPARE(program->StopList.Words.size(), std::size_t(4));
        // The name is given without an extension on purpose of the next check: ".TXT" is added to
        // it.
        dialog.AskSaveFile = [this] { return path + "stop"; };
        dialog.SaveWords();
        QCOMPARE(program->StopList.FileName, path + "stop.TXT");
        // The file is written in alphabetical order, one word to a line, and keeps both entries of
        // "of".
        QCOMPARE(ReadWholeFile(path + "stop.TXT"), std::string("a\r\nof\r\nof\r\nthe\r\n"));
        QCOMPARE(dialog.FileNameLabel->text(), QString("stop.TXT"));
        // Saving clears the changed state, so closing now needs no queued answer and leaves the
        // four words in place.
        QVERIFY(!dialog.Changed());
        dialog.CloseDialog();
        QCOMPARE(program->StopList.Words.size(), std::size_t(4));
    }
};

QTEST_MAIN(FrequencyMenuTest)
#include "FrequencyCommandsTest.moc"
