// "&Advanced Collocation" of the Frequency menu on a concordance window: the Advanced Sort dialog in
// its collocation form and the checks of its OK, the result window it opens (rows, caption,
// saving), the settings it keeps, Cancel, a "Show first:" that holds no number, and the result
// windows closing with their concordance.
#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QtTest>

#include <fstream>
#include <memory>

#include "app/ChildKind.h"
#include "app/Program.h"
#include "app/ui/FrameForm.h"
#include "concordance/AdvancedCollocation.h"
#include "concordance/ui/AdvancedSortDlg.h"
#include "concordance/ui/ConcordanceCommands.h"
#include "concordance/ui/ConcordanceForm.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/ui/FrequencyCommands.h"
#include "frequency/ui/WordListForm.h"
#include "text/CharTables.h"
#include "search/SearchRec.h"
#include "support/FakeMessages.h"
#include "support/ModalDriver.h"
#include "support/TestFolder.h"
#include "support/ui/FrameTest.h"
#include "support/ui/TestDesktop.h"

namespace {

// The collocation lists: 0 "3L", 1 "2L", 2 "1L", 3 "Search Term", 4 "1R", 5 "2R", 6 "3R", 7 "None".
constexpr int L1 = 2, Hit = 3, R1 = 4, L2 = 1, None = 7;

// Joins the three columns of each row with blanks, count, share and words, for instance "3
// 75.0000% the cat sat", so a whole grid compares as one list. Every cell must hold an item, as
// item() is used without a null check.
QStringList GridRows(const TWordListForm& form) {
    QStringList rows;
    for (int r = 0; r < form.FreqGrid->rowCount(); ++r)
        rows << form.FreqGrid->item(r, 0)->text() + " " + form.FreqGrid->item(r, 1)->text() + " " +
                    form.FreqGrid->item(r, 2)->text();
    return rows;
}

// Sets the lists, the customised text and the number in one go, so nothing from an earlier use of
// the same dialog leaks into the next. The defaults mean no customised text and, with "0", no
// limit on the rows.
void Choose(TAdvancedSortDlg& dialog, int first, int second, int third, const QString& custom = QString(),
            const QString& showFirst = "0") {
    dialog.KeyBoxes[0]->setCurrentIndex(first);
    dialog.KeyBoxes[1]->setCurrentIndex(second);
    dialog.KeyBoxes[2]->setCurrentIndex(third);
    // The box follows the text: an empty string leaves it unticked and the three lists decide.
    dialog.CustomBox->setChecked(!custom.isEmpty());
    dialog.CustomEdit->setText(custom);
    dialog.ShowFirstEdit->setText(showFirst);
}

}  // namespace

// Each test gets a desktop with one short text and a concordance of its four hits for "cat". A
// count goes from the menu item through the modal dialog, whose request names the word positions,
// to a new word list window among the MDI children. Expected rows can be worked out by hand from
// the sentence in init, so changing that sentence changes nearly every number below.
class AdvancedCollocationTest : public TFrameTest {
    Q_OBJECT

    TConcordanceForm* concordance = nullptr;

    // The frame owns one dialog and reuses it for each run, so its fields keep their contents
    // between runs within a test.
    TAdvancedSortDlg& Dialog() { return *frame->Frequency->AdvancedCollocDlg; }
    // Collects the open word list windows; the cast gives null for other children, such as the
    // concordance, which are passed over.
    QList<TWordListForm*> Results() const {
        QList<TWordListForm*> forms;
        for (QMdiSubWindow* sub : frame->MdiArea->subWindowList())
            if (auto* form = qobject_cast<TWordListForm*>(sub->widget())) forms << form;
        return forms;
    }
    // The menu item, as a user picks it with the concordance active; the dialog answered by answer.
    void RunFromMenu(const TModalDriver::TAnswer& answer) {
        // The command acts on the active window, so the concordance's sub-window is activated
        // first and UpdateCommands then refreshes the menu item before its enabled state is
        // checked.
        frame->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(concordance->parentWidget()));
        frame->UpdateCommands();
        QAction* action = frame->Action(TCommandId::AdvancedCollocation);
        QVERIFY(action && action->isEnabled());
        TModalDriver driver;
        // The answer is registered before trigger(), which does not come back until the dialog has
        // closed.
        driver.Expect("TAdvancedSortDlg", answer);
        action->trigger();
        // Checked first so that a failure names the dialogs that appeared uninvited.
        QVERIFY2(driver.Unexpected.isEmpty(), qPrintable(driver.Unexpected.join(", ")));
        QVERIFY(driver.AllAnswered());
    }

private slots:
    void init() {
        OpenDesktop(QSize(900, 600));
        frame->show();
        // "cat" occurs four times, each time after "the" in some case; three are followed by "sat"
        // and one by "mat". The "sat" after "dog" belongs to no hit.
        const std::string text =
            desktop->Folder.Write("cats.txt", "The cat sat. the cat sat. A dog sat on the cat mat. the Cat sat.");
        program->Registry->LoadCorpusFiles({text});
        TSearchRec request;
        request.Patterns = {"cat"};
        request.PatternNames = {"cat"};
        concordance = RunSearchCommand(*program, frame->MdiArea, nullptr, request, false);
        QVERIFY(concordance);
        // "Cat" with a capital is among the four, so the search ignores case as the count does.
        QCOMPARE(concordance->Hits().Count(), 4);
    }

    void cleanup() { CloseDesktop(); }

    void dialogHasItsCollocationForm() {
        TAdvancedSortDlg& dialog = Dialog();
        QCOMPARE(dialog.windowTitle(), QString("Advanced Collocation"));
        QCOMPARE(dialog.Groups[0]->title() + "|" + dialog.Groups[1]->title() + "|" + dialog.Groups[2]->title(),
                 QString("First Word|Second Word|Third Word"));
        QStringList items;
        for (int i = 0; i < dialog.KeyBoxes[0]->count(); ++i) items << dialog.KeyBoxes[0]->itemText(i);
        QCOMPARE(items, QStringList({"3L", "2L", "1L", "Search Term", "1R", "2R", "3R", "None"}));
        QCOMPARE(dialog.CustomBox->text(), QString("Customised Collocation"));
        // Before any settings: every list at None, "Show first:" 0.
        QCOMPARE(dialog.KeyBoxes[2]->currentIndex(), None);
        QCOMPARE(dialog.ShowFirstEdit->text(), QString("0"));

        // isVisible is true only on a shown dialog, so without this step the check on the reverse
        // boxes would pass whatever the form.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QCheckBox* reverse : dialog.ReverseBoxes) QVERIFY(!reverse->isVisible());
        QStringList labels;
        for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
        QVERIFY(labels.contains("Show first:") && labels.contains("items (0 - Unlimited)"));
        // Digits only, five at most.
        dialog.ShowFirstEdit->clear();
        // The letter, the dash and the blank are dropped, leaving 1234567, and the field stops
        // after the fifth digit.
        QTest::keyClicks(dialog.ShowFirstEdit, "1a2-3 4567");
        QCOMPARE(dialog.ShowFirstEdit->text(), QString("12345"));
        dialog.hide();

        // The sort dialog keeps its own form.
        TAdvancedSortDlg sort(*program);
        QCOMPARE(sort.windowTitle(), QString("Advanced Sort"));
        QCOMPARE(sort.KeyBoxes[0]->count(), 10);
        // In the sort form the pointer stays null, so code shared by both forms has to test it
        // before use.
        QVERIFY(!sort.ShowFirstEdit);
    }

    // The first three columns are list indexes, where a smaller index lies further left; 7 for
    // None is no position and takes no part in the order.
    void okChecksTheWordPositions_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("third");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("result");   // the accepted levels' caption, or the error
        QTest::addColumn<int>("refusedList");  // the list focused on refusal (-1: none or the text)
        QTest::newRow("1L, 0, 1R") << L1 << Hit << R1 << ""
                                   << "Advanced Collocation - 1L, 0, 1R" << -1;
        // None leaves no gap in the result: two levels come out, 2L and 1R.
        QTest::newRow("None is skipped") << None << L2 << R1 << ""
                                         << "Advanced Collocation - 2L, 1R" << -1;
        // No position at all is accepted, and the caption then ends right after the dash and its
        // blank.
        QTest::newRow("all None") << None << None << None << ""
                                  << "Advanced Collocation - " << -1;
        // Index 4 followed by 2 runs from right to left; the focus goes to list 1, the one that
        // broke the order.
        QTest::newRow("1R then 1L") << R1 << L1 << None << ""
                                    << "error: Invalid Order." << 1;
        // The order is checked across the gap: the third list, 1L, is compared with 1R in the
        // first, not with the None between them.
        QTest::newRow("right to left after None") << R1 << None << L1 << ""
                                                  << "error: Invalid Order." << 2;
        QTest::newRow("repeated") << L1 << L1 << None << ""
                                  << "error: Duplicated Item." << 1;
        // 1L, 1R, 1L is both out of order and repeated; the expected message shows that the
        // repetition is reported in preference. It also shows that lists which are not neighbours
        // are compared.
        QTest::newRow("third repeats first") << L1 << R1 << L1 << ""
                                             << "error: Duplicated Item." << 2;
        // The range is filled in from end to end, so 1L-1R also takes the hit itself, written 0,
        // and gives the same caption as the three lists in the first row.
        QTest::newRow("customised range") << None << None << None << "1L-1R"
                                          << "Advanced Collocation - 1L, 0, 1R" << -1;
        // Small letters are understood, which is why the complaint is about the order and not
        // about an unknown item.
        QTest::newRow("customised right to left") << None << None << None << "1r,1l"
                                                  << "error: Invalid order in Customised Collocation." << -1;
        // The trailing r is not accepted in this form, whose reverse boxes are hidden as well.
        QTest::newRow("customised reverse") << None << None << None << "1lr"
                                            << "error: Unknown item in Customised Collocation." << -1;
        // One unknown item refuses the whole text, even though 0 is a position.
        QTest::newRow("customised sort item") << None << None << None << "0,def"
                                              << "error: Unknown item in Customised Collocation." << -1;
    }

    void okChecksTheWordPositions() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, third);
        QFETCH(QString, custom);
        QFETCH(QString, result);
        QFETCH(int, refusedList);
        TAdvancedSortDlg& dialog = Dialog();
        dialog.show();
        // The refusal branch checks the keyboard focus, which a hidden dialog cannot hold, so the
        // dialog has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A refused accept() leaves the result as it was, so it is put to Rejected beforehand and
        // only a real acceptance can change it.
        dialog.setResult(QDialog::Rejected);
        Choose(dialog, first, second, third, custom);
        dialog.accept();
        if (result.startsWith("error: ")) {
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(dialog.isVisible());
            QCOMPARE(QString::fromStdString(messages.Shown().back()), result);
            if (refusedList >= 0) QVERIFY(dialog.KeyBoxes[refusedList]->hasFocus());
            else QVERIFY(dialog.CustomEdit->hasFocus());
            dialog.hide();
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(messages.Shown().empty());
            // Levels is dereferenced on the next line, so its presence is checked first.
            QVERIFY(dialog.Request().Levels);
            QCOMPARE(QString::fromStdString(CollocationCaption(*dialog.Request().Levels)), result);
        }
    }

    void commandCountsTheActiveConcordance() {
        // Counted before the run, because the concordance and perhaps other windows are already
        // open.
        const int before = static_cast<int>(frame->MdiArea->subWindowList().size());
        RunFromMenu([this](QWidget* widget) {
            auto* dialog = static_cast<TAdvancedSortDlg*>(widget);
            // First from right to left: refused, the dialog stays; then in order.
            Choose(*dialog, R1, L1, None, QString(), "10");
            // This refusal leaves the one message read with at(0) below, and the dialog carries on
            // in the same modal run, so a single driver answer covers both tries.
            dialog->accept();
            QVERIFY(dialog->isVisible());
            Choose(*dialog, L1, Hit, R1, QString(), "10");
            dialog->accept();
        });
        QCOMPARE(QString::fromStdString(messages.Shown().at(0)), QString("error: Invalid Order."));
        QCOMPARE(static_cast<int>(frame->MdiArea->subWindowList().size()), before + 1);
        auto* result = qobject_cast<TWordListForm*>(frame->MdiArea->currentSubWindow()->widget());
        QVERIFY(result);
        QCOMPARE(result->windowTitle(), QString("Advanced Collocation - 1L, 0, 1R"));
        QCOMPARE(result->property("childKind").toInt(), int(ChildWordList));
        // 'The cat sat' and 'the Cat sat' count with 'the cat sat', case being ignored.
        QCOMPARE(GridRows(*result), QStringList({"3 75.0000% the cat sat", "1 25.0000% the cat mat"}));
        // The dialog's state is kept for the settings file.
        QCOMPARE(program->AdvancedColloc.First, L1);
        QCOMPARE(program->AdvancedColloc.Third, R1);
        QCOMPARE(program->AdvancedColloc.ShowFirst, std::string("10"));

        // The result saves as a word list window saves, with counts.
        const std::string saved = path + "saved.txt";
        // Both questions of the save command are answered through these hooks, so no file or
        // options dialog opens.
        frame->Frequency->AskSaveFile = [&](const std::string&, const std::string&, const std::string&) { return saved; };
        frame->Frequency->AskOutputOptions = [](TOutputInfoMode, const std::string&, TOutputInfoValues& values) {
            // For a word list this value stands for counts and shares in front of the words, not
            // for file names.
            values.ShowFileNames = true;
            // Zero sets no limit: both rows reach the file.
            values.MaximumLines = 0;
            return true;
        };
        frame->UpdateCommands();
        frame->RunCommand(TCommandId::SaveFrequency);
        // The caption and an empty line come first, then one line per row with tabs between the
        // columns and CR LF at each end.
        QCOMPARE(ReadWholeFile(saved),
                 std::string("Advanced Collocation - 1L, 0, 1R\r\n\r\n3\t75.0000%\tthe cat sat\r\n1\t25.0000%\tthe cat mat\r\n"));

        // Each run makes its own window: the first row only, the hit and its left word.
        RunFromMenu([](QWidget* widget) {
            auto* dialog = static_cast<TAdvancedSortDlg*>(widget);
            Choose(*dialog, L1, Hit, None, QString(), "1");
            dialog->accept();
        });
        QCOMPARE(Results().size(), 2);
        auto* second = qobject_cast<TWordListForm*>(frame->MdiArea->currentSubWindow()->widget());
        QCOMPARE(second->windowTitle(), QString("Advanced Collocation - 1L, 0"));
        // All four hits have "the" on their left, so they fall into one row, and 4 of 4 is
        // 100.0000%.
        QCOMPARE(GridRows(*second), QStringList({"4 100.0000% the cat"}));

        // Cancel: no window.
        RunFromMenu([](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); });
        // Still the two windows from the runs above; the cancelled dialog added none.
        QCOMPARE(Results().size(), 2);

        // The result windows close with their concordance.
        concordance->parentWidget()->close();
        // Lets the closing finish before the windows are counted.
        SettleWindows();
        QCOMPARE(Results().size(), 0);
    }

    void showFirstWithoutANumberCountsNothing() {
        bool failed = false;
        frame->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(concordance->parentWidget()));
        TModalDriver driver;
        driver.Expect("TAdvancedSortDlg", [](QWidget* widget) {
            auto* dialog = static_cast<TAdvancedSortDlg*>(widget);
            Choose(*dialog, L1, Hit, R1, QString(), "");
            dialog->accept();
        });
        try {
            // Called directly and not through the menu item, so that the exception travels
            // straight to the catch below and not through Qt's signal handling.
            frame->Frequency->ShowAdvancedCollocation(*concordance);
        } catch (const std::exception&) {
            failed = true;
        }
        QVERIFY(driver.AllAnswered());
        QVERIFY(failed);
        // The failure must leave no half-made result window behind.
        QCOMPARE(Results().size(), 0);
        // The busy state has to be released on this way out too, not only after a finished count.
        QVERIFY(!program->IsBusy());
    }
};

QTEST_MAIN(AdvancedCollocationTest)
#include "AdvancedCollocationTest.moc"
