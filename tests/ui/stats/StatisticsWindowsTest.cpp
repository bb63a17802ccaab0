// The statistics windows of the Frequency menu driven through the main window on small texts:
// n-grams sorted by clicking column headers and saved as TSV, the collocate statistics of a
// concordance, a keyword list against a reference text, and Cancel opening nothing.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <fstream>
#include <memory>

#include "app/Program.h"
#include "app/ui/FrameForm.h"
#include "concordance/ui/ConcordanceCommands.h"
#include "concordance/ui/ConcordanceForm.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/ui/FrequencyCommands.h"
#include "frequency/ui/WordListForm.h"
#include "text/CharTables.h"
#include "search/SearchRec.h"
#include "stats/Associations.h"
#include "stats/ui/StatisticsCommands.h"
#include "stats/ui/StatsTableForm.h"
#include "support/FakeMessages.h"
#include "support/ui/FrameTest.h"
#include "support/ui/TestDesktop.h"

namespace {

// Opens without text mode, so CR LF reaches the comparison unchanged. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& name) {
    QFile file(QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly)) return std::string();
    return file.readAll().toStdString();
}

// Reads through the model the grid is using, so the cells come in the order the user sees after
// sorting. Columns count from 0.
QStringList Column(const TStatsTableForm& form, int column) {
    QStringList cells;
    const QAbstractItemModel& model = *form.Grid->model();
    for (int r = 0; r < model.rowCount(); ++r) cells << model.index(r, column).data().toString();
    return cells;
}

// Sends a mouse click to the header's viewport instead of calling a sort function, so the whole
// path from click to sorted rows is tested. The middle of the section is hit because a press near
// its edge would start resizing the column. The position is relative to the viewport, so the
// section has to be in view.
void ClickHeader(TStatsTableForm& form, int column) {
    QHeaderView* header = form.Grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

}  // namespace

// Runs commands through the frame with their dialogs replaced: Commands() gives access to the Ask
// functions, which fill in a request and return true for OK or false for Cancel. RunCommand then
// opens the result as an MDI window, and ActiveTable picks it up for the checks.
class StatisticsWindowsTest : public TFrameTest {
    Q_OBJECT

    TStatisticsCommands& Commands() { return *frame->Statistics; }
    // Relies on a new result window becoming the current one. Gives null when there is no window
    // or when the current one holds another kind of form, so callers check the result before using
    // it.
    TStatsTableForm* ActiveTable() {
        QMdiSubWindow* sub = frame->MdiArea->currentSubWindow();
        return sub ? qobject_cast<TStatsTableForm*>(sub->widget()) : nullptr;
    }
    std::string File(const std::string& name, const std::string& text) { return desktop->Folder.Write(name, text); }

private slots:
    void init() {
        OpenDesktop(QSize(900, 600));
        // The window is shown because the mouse clicks below aim at positions that come from the
        // layout.
        frame->show();
        // Six words in the first text and three in the second; the frequencies, ranges and
        // dispersion values expected below follow from these two lines.
        program->Registry->LoadCorpusFiles({File("a.txt", "The cat sat. The cat ran."), File("b.txt", "a dog sat")});
        QCOMPARE(program->Registry->Count(), 2);
    }

    void cleanup() { CloseDesktop(); }

    void ngramsSortByAClickedColumnAndSaveAsTsv() {
        Commands().AskNgrams = [](bool clustersPossible, TNgramRequest& request) {
            // Treats an offer of clusters as Cancel. The command has to pass false here, or no
            // table would open and the test would fail at the null check.
            if (clustersPossible) return false;
            request.N = 2;
            // Five of the six pairs occur once, so a higher minimum would leave only "the cat".
            request.Query.MinimumFreq = 1;
            return true;
        };
        frame->RunCommand(TCommandId::NgramList);
        TStatsTableForm* form = ActiveTable();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("2-grams"));
        // The highest frequency comes first, then equal ones in byte order. Words are lower-cased
        // and "sat the" runs across the full stop, but no pair joins the end of one file to the
        // start of the next.
        QCOMPARE(Column(*form, 1), QStringList({"the cat", "a dog", "cat ran", "cat sat", "dog sat", "sat the"}));

        ClickHeader(*form, 1);
        QCOMPARE(Column(*form, 1), QStringList({"a dog", "cat ran", "cat sat", "dog sat", "sat the", "the cat"}));
        // Sorting by the rank column brings back the original order, because ranks stay with their
        // rows when another column is sorted.
        ClickHeader(*form, 0);
        QCOMPARE(Column(*form, 0), QStringList({"1", "2", "3", "4", "5", "6"}));
        // Sorts by n-gram once more, so that the file saved next differs from the original order.
        ClickHeader(*form, 1);

        const std::string saved = path + "ngrams.tsv";
        form->AskSaveFile = [&saved]() { return saved; };
        QTest::mouseClick(form->SaveButton, Qt::LeftButton);
        // The rows are written in the order on screen with the ranks they had at first: "the cat"
        // is last but keeps rank 1, with frequency 2 and range 1, since both its occurrences are
        // in a.txt.
        QCOMPARE(ReadFile(saved), std::string("rank\tngram\tfreq\trange\r\n"
                                              "2\ta dog\t1\t1\r\n3\tcat ran\t1\t1\r\n4\tcat sat\t1\t1\r\n"
                                              "5\tdog sat\t1\t1\r\n6\tsat the\t1\t1\r\n1\tthe cat\t2\t1\r\n"));
        // Cancel in the file dialog writes nothing.
        std::remove(saved.c_str());
        // An empty name means Cancel. The earlier file was deleted just before, so finding none
        // afterwards proves that nothing was written.
        form->AskSaveFile = []() { return std::string(); };
        QTest::mouseClick(form->SaveButton, Qt::LeftButton);
        QVERIFY(!QFile::exists(QString::fromStdString(saved)));
    }

    void collocateStatisticsKeywordsAndCancel() {
        TSearchRec request;
        // Finds two hits, both in a.txt; the name given here appears in the window title checked
        // below.
        request.Patterns = {"cat"};
        request.PatternNames = {"cat"};
        TConcordanceForm* concordance = RunSearchCommand(*program, frame->MdiArea, nullptr, request, false);
        QVERIFY(concordance);
        // The query filled in below names no concordance, so the one that is meant is made the
        // active window before the command runs.
        frame->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(concordance->parentWidget()));
        Commands().AskAssociation = [](TAssociationQuery& query) {
            // One word on each side: the first hit has "the" and "sat" as neighbours, the second
            // "the" and "ran".
            query.Left = query.Right = 1;
            return true;
        };
        frame->RunCommand(TCommandId::CollocateStatistics);
        TStatsTableForm* collocates = ActiveTable();
        QVERIFY(collocates);
        QCOMPARE(collocates->windowTitle(), QString("Collocate Statistics - [cat]"));
        // "the" (twice in the corpus) before both hits, "ran" (once) and "sat" (twice) after one
        // each, 9 words: "ran" and "the" have the same MI and are listed in byte order.
        QCOMPARE(Column(*collocates, 1), QStringList({"ran", "the", "sat"}));
        // The order fits the share of each word's occurrences that stand beside a hit: "the" 2 of
        // 2 and "ran" 1 of 1 are equal, "sat" with 1 of 2 is lower. That puts "the" in row 1.
        const TStatsRow& the = collocates->Table().Rows.at(1);
        QCOMPARE(QString::fromStdString(the[1].Text + " " + the[2].Text + " " + the[3].Text), QString("the 2 2"));
        // The expected cell comes from the same measure function and formatter as the program's,
        // so this checks the counts passed in and the column used, not the formula itself.
        QCOMPARE(the[6].Text, MeasureCell(AssociationMeasures(2, 2, 2, 9, 2).MI).Text);
        QCOMPARE(collocates->Table().Rows.size(), std::size_t(3));

        const std::string reference = File("reference.txt", "the dog ran the end");
        // Holds the name by reference, which is enough because the command runs while the string
        // is still in scope.
        Commands().AskKeywords = [&reference](TKeywordRequest& keywords) {
            keywords.References = {reference};
            return true;
        };
        frame->RunCommand(TCommandId::KeywordList);
        TStatsTableForm* keywords = ActiveTable();
        // Without the second condition the old collocate window, still active after a command that
        // opened nothing, would pass for the new one.
        QVERIFY(keywords && keywords != collocates);
        QCOMPARE(keywords->windowTitle(), QString("Keyword List"));
        // cat and sat: twice here, never in the reference; equal G2 in byte order.
        QCOMPARE(Column(*keywords, 1).mid(0, 2), QStringList({"cat", "sat"}));

        // Counted before the cancelled command, so that a window opened by mistake would show as a
        // difference.
        const int windows = frame->MdiArea->subWindowList().size();
        Commands().AskNgrams = [](bool, TNgramRequest&) { return false; };
        frame->RunCommand(TCommandId::NgramList);
        QCOMPARE(frame->MdiArea->subWindowList().size(), windows);
        // A cancelled command must not leave the program marked as counting.
        QVERIFY(!program->Busy.CountingFrequencies);

        // Three windows in a small area: each new one lies inside it, none cut off at an edge.
        const QRect room = frame->MdiArea->viewport()->rect();
        // A window wider or taller than the area cannot lie inside it and is passed over; the
        // others must fit completely.
        for (QMdiSubWindow* sub : frame->MdiArea->subWindowList())
            if (sub->width() <= room.width() && sub->height() <= room.height())
                QVERIFY2(room.contains(sub->geometry()), qPrintable(sub->windowTitle()));
    }

    void wordListOffersDispersionOffByDefault() {
        program->FreqOptions.MinimumFrequency = 1;
        frame->RunCommand(TCommandId::CorpusFrequencyOrder);
        TWordListForm* list = frame->Frequency->WordListWindow(false);
        QVERIFY(list);
        // isVisibleTo tells whether the box would show if its form did, so it works whether or not
        // the form is on screen.
        QVERIFY(list->DispersionBox->isVisibleTo(list));
        QVERIFY(!list->DispersionBox->isChecked());
        QCOMPARE(list->FreqGrid->columnCount(), 3);

        QTest::mouseClick(list->DispersionBox, Qt::LeftButton);
        // The box adds three columns to the right of the existing three, so the older ones keep
        // their indexes.
        QCOMPARE(list->FreqGrid->columnCount(), 6);
        QCOMPARE(list->FreqGrid->horizontalHeaderItem(5)->text(), QString("DP"));
        // Looks the word up in column 2 and returns columns 3 to 5. A word that is not listed
        // gives an empty list, which fails the comparison instead of reading a wrong row.
        auto row = [list](const QString& word) {
            QStringList cells;
            for (int r = 0; r < list->FreqGrid->rowCount(); ++r)
                if (list->FreqGrid->item(r, 2)->text() == word)
                    for (int c = 3; c < 6; ++c) cells << list->FreqGrid->item(r, c)->text();
            return cells;
        };
        // Texts of 6 and 3 words. "sat" once in each: shares 1/6 and 1/3 of the texts' words, halves
        // of its own against 2/3 and 1/3. "the" twice in the first only.
        QCOMPARE(row("sat"), QStringList({"2", "0.6667", "0.1667"}));
        // The last value for "the" is half of |1 - 2/3| + |0 - 1/3|, which is 0.3333; for "sat" it
        // is half of 1/6 + 1/6, or 0.1667. The middle value fits one minus deviation over mean:
        // rates 2/6 and 0 have mean 1/6 and deviation 1/6, giving 0.
        QCOMPARE(row("the"), QStringList({"1", "0.0000", "0.3333"}));

        QTest::mouseClick(list->DispersionBox, Qt::LeftButton);
        QCOMPARE(list->FreqGrid->columnCount(), 3);
        // The advanced collocation's result windows, which reuse the grid, do not offer it.
        TWordListForm plain(*program);
        // This form is built directly and never shown, so plain isVisible() would be false in any
        // case and prove nothing.
        QVERIFY(!plain.DispersionBox->isVisibleTo(&plain));
    }
};

QTEST_MAIN(StatisticsWindowsTest)
#include "StatisticsWindowsTest.moc"
