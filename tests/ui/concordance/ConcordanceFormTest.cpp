// The concordance window over real corpus files in a temporary folder: hits arriving during a
// search, count texts, concealing, suppressions, deleting, removed corpus files, appended searches,
// printing to PDF and saving as the command-line program saves.
#include <QApplication>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

#include <fstream>
#include <memory>

#include "app/Program.h"
#include "concordance/ConcordItems.h"
#include "concordance/SortCustomText.h"
#include "concordance/ui/ConcordanceCommands.h"
#include "concordance/ui/ConcordanceForm.h"
#include "corpus/CorpusRegistry.h"
#include "text/CharTables.h"
#include "search/Search.h"
#include "search/SearchRec.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"
#include "support/ui/FrameTest.h"
#include "support/ui/TestDesktop.h"

namespace {

// Runs real searches over small texts written to a temporary folder and reads the results back
// from the window's labels, panes and hit list. Load() registers the texts, Search() runs the
// search command and returns its window, and the tests then call that window's methods directly.
// The first test runs the search by hand instead, to look at the window after each hit. The last
// two compare what leaves the program: a PDF read back as text, and a saved file set against the
// command-line program's output.
TSearchRec Request(const std::string& pattern) {
    TSearchRec request;
    request.Patterns = {pattern};
    request.PatternNames = {pattern};
    return request;
}

}  // namespace

// The base class supplies program and desktop, opened and closed around each test; this class adds
// the area that holds the windows.
class ConcordanceFormTest : public TProgramTest {
    Q_OBJECT

    std::unique_ptr<QMdiArea> area;

    // Loads one corpus file per text.
    void Load(const std::vector<std::string>& texts) {
        // The order of the texts gives their file indexes, on which the removal test depends.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QVERIFY(desktop->AddText("text" + std::to_string(i) + ".txt", texts[i]));
        }
    }

    // Without appendTo the command opens a new window; with it, the hits join that window and the
    // same pointer comes back.
    TConcordanceForm* Search(const std::string& pattern, TConcordanceForm* appendTo = nullptr) {
        return RunSearchCommand(*program, area.get(), appendTo, Request(pattern), false);
    }

private slots:
    void init() {
        OpenProgram();
        area = std::make_unique<QMdiArea>();
        area->resize(800, 600);
        area->show();
    }

    void cleanup() {
        // The windows work on the program, so they must be gone before CloseProgram(). No event
        // loop runs between tests, so deletions still queued by deleteLater() are carried out by
        // hand.
        area.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseProgram();
    }

    void hitsGrowTheViewWhileTheSearchRuns() {
        Load({"one cat and another cat\r\n", "a cat again\r\n"});
        auto* form = ShowConcordanceForm(*program, area.get());
        // The window starts with a capital "Matches", while counts after a search or a deletion
        // use "matches"; the comparisons are exact.
        QCOMPARE(form->MatchCountWindow->text(), QString("  0 Matches"));
        QCOMPARE(form->SortOrderWindow->text(), QString("Original text order"));

        auto search = std::make_unique<TSearch>(*program);
        std::string errorText;
        TErrorStage stage = TErrorStage::None;
        // The search is prepared while the test still owns it; SetSearch() then takes it over.
        search->PrepareSearch(Request("cat"), errorText, stage);
        form->Hits().SetSearch(std::move(search));
        std::vector<std::pair<int, QString>> seen;
        // The callback runs once per hit. HitAdded() comes first so that each recorded pair shows
        // the view and the label already updated: two hits from the first text, then one from the
        // second.
        form->Hits().RunSearch(0, [&] {
            form->HitAdded();
            seen.emplace_back(form->ViewCount(), form->MatchCountWindow->text());
        });
        const std::vector<std::pair<int, QString>> expected = {
            {1, "  1 match"}, {2, "  2 matches"}, {3, "  3 matches"}};
        QCOMPARE(seen, expected);
        QCOMPARE(form->Hits().OrderIndex(2), 2);

        form->SelectHits({0, 1, 2});
        form->DeleteSelected();
        QCOMPARE(form->ViewCount(), 0);
        QCOMPARE(form->MatchCountWindow->text(), QString("  0 matches"));
    }

    void searchCommandNamesTheWindow() {
        Load({"the cat sat on the mat\r\n"});
        TConcordanceForm* form = Search("the");
        QCOMPARE(form->windowTitle(), QString("Concordance - [the]"));
        QCOMPARE(form->TemplateWindow->text(), QString("Strings matching: the"));
        QCOMPARE(form->MatchCountWindow->text(), QString("  2 matches"));
        QVERIFY(!program->Busy.SearchRunning);
        QCOMPARE(form->ChildKind(), 2);
    }

    void concealingShrinksThePaneAndCopiesDashes() {
        Load({"it was the best of times, it was the worst of times\r\n"});
        TConcordanceForm* form = Search("best");
        form->parentWidget()->resize(600, 400);
        // The new size reaches the panes only when pending layout events are handled, so the
        // heights are read after this.
        QCoreApplication::processEvents();
        QVERIFY(form->ContextPaneHeight() > 50);
        form->FocusHit(0);
        QVERIFY(form->ContextText().contains("best of times"));

        form->ToggleConceal();
        QCoreApplication::processEvents();
        QVERIFY(form->ContextPaneHeight() <= 1);
        QVERIFY(form->ConcealAction->isChecked());
        // While concealed, the copied line has dashes between the brackets in place of "best".
        form->SelectHits({0});
        const std::string copied = form->ListCopyText();
        QVERIFY2(copied.find("[[----------]]") != std::string::npos, copied.c_str());
        QVERIFY(copied.size() >= 2 && copied.substr(copied.size() - 2) == "\r\n");

        form->ToggleConceal();
        QCoreApplication::processEvents();
        QVERIFY(form->ContextPaneHeight() > 50);
        // The selection made above is still in force, so the same line is copied again, now with
        // its word.
        QVERIFY(form->ListCopyText().find("[[best]]") != std::string::npos);
    }

    void copyingFromTheContextPaneMarksTheHit() {
        Load({"alpha beta gamma delta\r\n"});
        TConcordanceForm* form = Search("gamma");
        form->FocusHit(0);
        const QString text = form->ContextText();
        const int hit = text.indexOf("gamma");
        QCOMPARE(form->ContextSpanStart(), hit);
        QCOMPARE(form->ContextSpanEnd(), hit + 5);
        struct TCase {
            int Start, End;
            std::string Expected;
        };
        // In "alpha beta gamma delta" the hit covers 11 to 16, end not included. Selecting 13 to
        // 22 takes "mma delta", and the brackets go round "mma" alone, the part of the hit that
        // was selected.
        const std::vector<TCase> cases = {
            {0, 5, "alpha"},                       // wholly before the hit
            {hit + 2, hit + 11, "[[mma]] delta"},  // starts inside the hit
            {6, hit + 5, "beta [[gamma]]"},
            {hit, hit + 5, "[[gamma]]"},
        };
        for (const TCase& c : cases) {
            form->SelectContext(c.Start, c.End);
            QCOMPARE(form->ContextCopyText(), c.Expected);
        }
    }

    void suppressRefusesTheThirdFlag() {
        Load({"a <b>tag</b> here\r\n"});
        TConcordanceForm* form = Search("tag");
        QVERIFY(form->ToggleSuppressFlag(0));
        QVERIFY(form->ToggleSuppressFlag(1));
        // At most two of the three suppressions may be on. The refused one returns false and
        // changes neither its menu tick nor the two already set.
        QVERIFY(!form->ToggleSuppressFlag(2));
        QVERIFY(!form->SuppressActions[2]->isChecked());
        QVERIFY(form->SuppressActions[0]->isChecked() && form->SuppressActions[1]->isChecked());
        QVERIFY(!form->Hits().SuppressWords());
        // Switching one off makes room again.
        QVERIFY(form->ToggleSuppressFlag(0));
        // Flag 1 is still on, so this is again the second of two.
        QVERIFY(form->ToggleSuppressFlag(2));
        QVERIFY(form->Hits().SuppressWords() && form->SuppressActions[2]->isChecked());
    }

    void removingACorpusFileRenumbersLaterHits() {
        Load({"cat one\r\n", "cat two\r\n", "cat three cat\r\n"});
        TConcordanceForm* form = Search("cat");
        QCOMPARE(form->Hits().Count(), 4);
        form->FocusHit(1);
        QVERIFY(!form->ContextText().isEmpty());
        // The form is not told directly; it follows the registry. The hit of file 1 goes, and both
        // hits of file 2 now carry index 1, giving 0, 1, 1.
        program->Registry->RemoveEntries({1});
        QCOMPARE(form->Hits().Count(), 3);
        QCOMPARE(form->Hits().FileIndex(0), 0);
        QCOMPARE(form->Hits().FileIndex(1), 1);
        QCOMPARE(form->Hits().FileIndex(2), 1);
        QCOMPARE(form->MatchCountWindow->text(), QString("  3 matches"));
        // The focused hit was in the removed text, so its context is cleared with it.
        QVERIFY(form->ContextText().isEmpty());
        // The lines are built from the file now at index 1.
        TSVFormatArray formats;
        QVERIFY(form->Hits().Line(1, formats).find("three") != std::string::npos);
    }

    void deletingKeepsUnselectedHitsAndLetters() {
        Load({"cat a cat b cat c cat d\r\n"});
        TConcordanceForm* form = Search("cat");
        // AssignLetter() works on the hit chosen here, the last of the four.
        form->SetPopupHit(3);
        form->AssignLetter('q');
        QVERIFY(form->LabelsVisible());
        form->SelectHits({0, 2});
        form->DeleteSelected();
        QCOMPARE(form->Hits().Count(), 2);
        // The remaining hits keep their numbers from the order of finding, 1 and 3, and are not
        // renumbered from 0.
        QCOMPARE(form->Hits().OrderIndex(0), 1);
        QCOMPARE(form->Hits().OrderIndex(1), 3);
        QVERIFY(form->LabelsVisible());
        // Row 1 is now the hit found as number 3, the only one with a letter; once it goes, the
        // label column is hidden.
        form->SelectHits({1});
        form->DeleteSelected();
        QVERIFY(!form->LabelsVisible());
        QCOMPARE(form->MatchCountWindow->text(), QString("  1 match"));
    }

    void appendingResetsASortedWindow_data() {
        QTest::addColumn<bool>("sortFirst");
        QTest::addColumn<QString>("pane");
        QTest::newRow("sorted by 1st left") << true << "Unordered";
        QTest::newRow("order of finding") << false << "Original text order";
    }

    void appendingResetsASortedWindow() {
        QFETCH(bool, sortFirst);
        QFETCH(QString, pane);
        Load({"zeta cat, alpha cat, mu dog\r\n"});
        TConcordanceForm* form = Search("cat");
        if (sortFirst) {
            form->SortWindow(TSortState{skLeft1, false, skNone, false, skNone, false}, false, nullptr);
            QCOMPARE(form->SortOrderWindow->text(), QString("1st left"));
            // "alpha" sorts before "zeta", so the second hit found is now in the first row.
            QCOMPARE(form->Hits().SortWord(0, 3), std::string("alpha"));
        }
        QCOMPARE(Search("dog", form), form);
        // New hits go at the end, which breaks a sorted order but continues the order of finding,
        // so only the sorted window becomes "Unordered".
        QCOMPARE(form->SortOrderWindow->text(), pane);
        QCOMPARE(form->PatternText(), std::string("cat/dog"));
        QCOMPARE(form->Hits().Count(), 3);
        QCOMPARE(form->Hits().OrderIndex(2), 2);
        QCOMPARE(form->MatchCountWindow->text(), QString("  3 matches"));
    }

    void sortingTwiceByTheSameItemChangesNothing() {
        Load({"zeta cat, alpha cat\r\n"});
        TConcordanceForm* form = Search("cat");
        const TSortState byLeft{skLeft1, false, skRight1, false, skNone, false};
        form->SortWindow(byLeft, false, nullptr);
        QCOMPARE(form->SortOrderWindow->text(), QString("1st left, 1st right"));
        // A sort that really ran would write its own description over this marker, so finding it
        // intact shows that the second call did nothing.
        form->SortOrderWindow->setText("marker");
        form->SortWindow(byLeft, false, nullptr);
        QCOMPARE(form->SortOrderWindow->text(), QString("marker"));
        QCOMPARE(form->TemplateWindow->text(), QString("Strings matching: cat"));
    }

    void printingToPdfHoldsTheNumberedLines() {
        // The PDF is read back with an outside tool, so a machine without it skips the test rather
        // than failing it.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
        Load({"the first cat and the second cat and the third cat\r\n"});
        TConcordanceForm* form = Search("cat");
        const QString pdf = QString::fromStdString(desktop->Folder.Path()) + "/out.pdf";
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        TOutputInfoValues values = DefaultOutputValues(*program, *form);
        PrintConcordanceTo(*program, *form, printer, values);
        QVERIFY(!program->Busy.PrintingOutput);
        QProcess process;
        // The final "-" sends the text to standard output, where the test reads it; "-layout"
        // keeps the columns of a line side by side.
        process.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(process.waitForFinished(30000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        for (const char* number : {"1. ", "2. ", "3. "}) QVERIFY2(text.contains(number), qPrintable(text));
        QVERIFY2(text.contains("[[cat]]"), qPrintable(text));
        QVERIFY(text.contains("second"));
    }

    void savingWritesWhatTheCommandLineWrites() {
        const QString corpus = QString(KWIXEL_SOURCE_DIR) + "/data/brown/plain";
        const QString cli = QCoreApplication::applicationDirPath() + "/../bin/kwixel-cli";
        if (!QFileInfo(corpus).isDir()) QFAIL("the sample corpus is missing under data/brown/: scripts/setup.sh installs it");
        if (!QFileInfo(cli).isExecutable()) QFAIL("kwixel-cli is missing: scripts/setup.sh (or cmake --build build) builds it");

        QDir dir(corpus);
        // Sorting by name fixes the order of registration, and with it the file indexes and the
        // order of finding, whatever order the file system lists.
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            std::string path = (corpus + "/" + name).toStdString();
            program->Registry->AddCorpusEntry(path, std::string());
        }
        program->Config.MaximumHits = 0;
        TConcordanceForm* form = Search("made @ mind");
        QVERIFY(form->Hits().Count() > 0);
        // The same "1l" goes to the command-line program below, so both sides sort by one
        // specification.
        const TCustomSortResult levels = ParseCustomSort(*program->CharTables, "1l", nullptr, false);
        QVERIFY(levels.Success);
        // All three plain keys are empty, so the order comes from the parsed levels alone.
        form->SortWindow(TSortState{skNone, false, skNone, false, skNone, false}, true, &levels.Levels);
        QCOMPARE(form->SortOrderWindow->text(), QString("Advanced sort"));

        const QString saved = QString::fromStdString(desktop->Folder.Path()) + "/saved.txt";
        SaveConcordanceToFile(*program, *form, saved.toStdString(), DefaultOutputValues(*program, *form));

        QProcess process;
        // Without "--no-settings" a settings file could change the output, and the two results
        // would no longer be comparable.
        process.start(cli, {"search", "--no-settings", "--show-files", "--sort", "1l", "made @ mind", corpus});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 0);
        const std::string expected = process.readAllStandardOutput().toStdString();
        const std::string actual = ReadWholeFile(saved.toStdString());
        // Two empty results would compare equal, so an empty one is ruled out first.
        QVERIFY(!expected.empty());
        // The sizes are compared first because a mismatch then reports two numbers; the full
        // comparison only says that the texts differ.
        QCOMPARE(actual.size(), expected.size());
        QVERIFY(actual == expected);
    }
};

// The class has Q_OBJECT in a .cpp file, so its generated .moc must be included here, after the
// class, or the program will not link.
QTEST_MAIN(ConcordanceFormTest)
#include "ConcordanceFormTest.moc"
