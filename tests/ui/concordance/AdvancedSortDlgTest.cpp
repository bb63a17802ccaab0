// The Advanced Sort dialog's OK: repeated keys and customised texts that do not parse keep it open
// with the offending control focused; acceptable input closes it with the request.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "app/Program.h"
#include "concordance/ui/AdvancedSortDlg.h"
#include "text/CharTables.h"
#include "support/FakeMessages.h"

namespace {

}  // namespace

// Drives the real dialog on screen: each test loads a settings record and then either presses OK
// through accept() or reads the state back, and checks the result, the request, the recorded
// messages and the focused control. Every test and data row starts with a new program and dialog
// from init(). The last test instead makes its own dialog bound to the program's settings record
// and answers it from inside Execute().
class AdvancedSortDlgTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> program;
    TFakeMessages messages;
    std::unique_ptr<TAdvancedSortDlg> dialog;

private slots:
    void init() {
        program = std::make_unique<Program>(TProgramFolders{"/nonexistent/", "/nonexistent/", "/nonexistent/"});
        program->Config.SetDefaults();
        RebuildCharTables(*program);
        // The recorder is shared by all tests, and the refusal tests compare its whole error list,
        // so messages of an earlier row would make a later one fail.
        messages.Clear();
        program->SetUserInterface(&messages, nullptr);
        dialog = std::make_unique<TAdvancedSortDlg>(*program);
        dialog->show();
        // A refusal is recognised by the focused widget, which needs the window on screen before
        // the test body runs.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // The dialog was made from the program, so it goes before the next init() replaces that
    // program.
    void cleanup() { dialog.reset(); }

    // Dialog item indexes: 0 "3L", 1 "2L", 2 "1L", 3 "Search Term", 4 "1R", ..., 7 "Defined",
    // 8 "Original Order", 9 "Unsorted".
    void keysAreCheckedForDuplicates_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("third");
        QTest::addColumn<int>("refusedList");  // -1: accepted
        QTest::newRow("three different keys") << 2 << 3 << 4 << -1;
        // The later of two equal lists is the one refused: keys 2, 2, 9 focus list 1, and 3, 4, 3
        // focus list 2. Lists count from 0.
        QTest::newRow("second repeats first") << 2 << 2 << 9 << 1;
        QTest::newRow("third repeats first") << 3 << 4 << 3 << 2;
        QTest::newRow("third repeats second") << 3 << 4 << 4 << 2;
        QTest::newRow("unsorted may repeat") << 2 << 9 << 9 << -1;
        QTest::newRow("all unsorted") << 9 << 9 << 9 << -1;
    }

    void keysAreCheckedForDuplicates() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, third);
        QFETCH(int, refusedList);
        // The values after the keys are the three reverse flags, the customised text and the
        // switch for using it. With the switch off, OK judges the three lists.
        dialog->Load(TAdvancedSortSettings{first, second, third, true, false, false, "", false});
        dialog->accept();
        if (refusedList < 0) {
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            QVERIFY(messages.Errors().empty());
            const TSortState& keys = dialog->Request().Keys;
            QCOMPARE(keys.FirstKey, DialogIndexToKey(first));
            QCOMPARE(keys.FirstReverse, true);
            QCOMPARE(keys.ThirdKey, DialogIndexToKey(third));
            // Plain keys leave Levels unset, which is how a request tells them from a customised
            // sort.
            QVERIFY(!dialog->Request().Levels);
        } else {
            QVERIFY(dialog->isVisible());
            QCOMPARE(messages.Errors(), std::vector<std::string>{"Duplicated Item."});
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->KeyBoxes[refusedList]));
        }
    }

    void customisedTextIsParsed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("levels");
        QTest::newRow("spaces and capitals") << "1L, 0 , 1R"
                                             << "" << 0 << 3;
        // A range counts both ends and the search term between them: 2l, 1l, 0, 1r makes four
        // levels.
        QTest::newRow("range") << "2l-1r"
                               << "" << 0 << 4;
        // The caret goes to the start of the item at fault: in "1l,1l" the second item begins at
        // offset 3, just past the comma.
        QTest::newRow("repeated item") << "1l,1l"
                                       << "Duplicated Item in Customised Sort." << 3 << 0;
        // The missing item would start at offset 3, the end of the text, so the caret lands there.
        QTest::newRow("final comma") << "1l,"
                                     << "Unknown item in Customised Sort." << 3 << 0;
    }

    void customisedTextIsParsed() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(int, caret);
        QFETCH(int, levels);
        // The lists hold key 2 twice on purpose. They would be refused in plain mode, so the
        // accepted rows also show that OK ignores them while the customised text is in use.
        dialog->Load(TAdvancedSortSettings{2, 2, 9, false, false, false, text.toStdString(), true});
        QVERIFY(!dialog->Groups[0]->isEnabled());
        QVERIFY(dialog->CustomEdit->isEnabled());
        dialog->accept();
        if (error.isEmpty()) {
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            QVERIFY(dialog->Request().Levels);
            QCOMPARE(int(dialog->Request().Levels->size()), levels);
        } else {
            QVERIFY(dialog->isVisible());
            QCOMPARE(messages.Errors(), std::vector<std::string>{error.toStdString()});
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->CustomEdit));
            QCOMPARE(dialog->CustomEdit->cursorPosition(), caret);
        }
    }

    void stateSurvivesAsValues() {
        // The keys and flags differ from list to list, so values swapped between two lists would
        // show.
        const TAdvancedSortSettings state{0, 8, 7, true, false, true, "1l,def", true};
        dialog->Load(state);
        const TAdvancedSortSettings back = dialog->State();
        QCOMPARE(back.First, 0);
        QCOMPARE(back.Second, 8);
        QCOMPARE(back.Third, 7);
        QVERIFY(back.FirstReverse && !back.SecondReverse && back.ThirdReverse && back.Custom);
        QCOMPARE(back.CustomText, std::string("1l,def"));
        // Unticking the box alone switches the controls over; neither OK nor a new Load is needed.
        dialog->CustomBox->setChecked(false);
        QVERIFY(dialog->Groups[2]->isEnabled());
        QVERIFY(!dialog->CustomEdit->isEnabled());
    }

    // The instance bound to the program's settings shows them when it opens and leaves its state
    // there when it closes, so that the settings file keeps what the dialog shows.
    void boundDialogIsTheSettingsRecord_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void boundDialogIsTheSettingsRecord() {
        QFETCH(bool, accept);
        program->AdvancedSort = TAdvancedSortSettings{2, 9, 9, true, false, false, "2l-1r", false, "3"};
        TAdvancedSortDlg bound(*program, nullptr, &program->AdvancedSort);
        program->AdvancedSort.First = 4;  // read from the settings after the dialog was made
        bool shown = false;
        // Execute() blocks until the dialog closes, so the answer is queued first and runs once
        // the dialog's event loop turns.
        QTimer::singleShot(0, &bound, [&] {
            // The outcome is stored and checked after Execute(): a failing QVERIFY in here would
            // leave only the lambda, before the dialog is closed.
            shown = bound.KeyBoxes[0]->currentIndex() == 4 && bound.ReverseBoxes[0]->isChecked() &&
                    bound.CustomEdit->text() == "2l-1r";
            // Key 3 differs from the first list's 4, so OK is not refused as a duplicate.
            bound.KeyBoxes[1]->setCurrentIndex(3);
            if (accept)
                bound.accept();
            else
                bound.reject();
        });
        TAdvancedSortRequest request;
        QCOMPARE(bound.Execute(request), accept);
        QVERIFY(shown);
        QCOMPARE(program->AdvancedSort.First, 4);
        // Checked for both rows: the second list's change from 9 to 3 reaches the settings after
        // Cancel as well as after OK.
        QCOMPARE(program->AdvancedSort.Second, 3);
        QCOMPARE(program->AdvancedSort.CustomText, std::string("2l-1r"));
        QCOMPARE(program->AdvancedSort.ShowFirst, std::string("3"));
        if (accept) QCOMPARE(request.Keys.SecondKey, DialogIndexToKey(3));
    }
};

QTEST_MAIN(AdvancedSortDlgTest)
#include "AdvancedSortDlgTest.moc"
