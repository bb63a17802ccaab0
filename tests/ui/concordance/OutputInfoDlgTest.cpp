// The Output Information dialog: the number field's limits, the maximum switched off, and the
// "Relative Lines" box that counts only while "Page Numbers" is checked.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "concordance/ui/OutputInfoDlg.h"

// The dialogs are driven without being shown: Load fills the widgets from a TOutputInfoValues, the
// test types or ticks, and Result reads the widgets back into a new set of values. Since nothing
// is on screen, the mode test asks isVisibleTo(&dialog), which tells whether a box would appear
// with its dialog. The mode and the verb are fixed at construction, so a second mode needs a
// second dialog.
class OutputInfoDlgTest : public QObject {
    Q_OBJECT

private slots:
    void theNumberIsLimited_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("lines");
        QTest::newRow("within") << "120" << 120;
        QTest::newRow("above the limit") << "9999999" << 32000;
        // 45 is the MaximumLines the test body loads, so the two numbers must change together.
        QTest::newRow("empty falls back to the spinner") << "" << 45;
    }

    void theNumberIsLimited() {
        QFETCH(QString, typed);
        QFETCH(int, lines);
        TOutputInfoDlg dialog(TOutputInfoMode::Full, "save");
        TOutputInfoValues values;
        values.MaximumLines = 45;
        dialog.Load(values);
        QCOMPARE(dialog.Prompt->text(), QString("Enter maximum number of &lines to save:"));
        dialog.LinesEdit->setText(typed);
        QCOMPARE(dialog.Result().MaximumLines, lines);
        // The field ends up showing the accepted number too: 9999999 turns into 32000.
        QCOMPARE(dialog.LinesEdit->text(), QString::number(lines));
    }

    void relativeLinesCountOnlyWithPageNumbers() {
        TOutputInfoDlg dialog(TOutputInfoMode::Full, "print");
        TOutputInfoValues values;
        values.RelativeLines = true;
        dialog.Load(values);
        QVERIFY(!dialog.RelativeLinesBox->isEnabled());
        // The loaded true is held back because "Page Numbers" is still unticked.
        QVERIFY(!dialog.Result().RelativeLines);
        dialog.PageNumbersBox->setChecked(true);
        QVERIFY(dialog.RelativeLinesBox->isEnabled());
        // Nobody ticked "Relative Lines" here, so the loaded tick survived while the box was
        // disabled.
        QVERIFY(dialog.Result().RelativeLines && dialog.Result().PageNumbers);
    }

    void aSwitchedOffMaximumComesBackUnchanged() {
        TOutputInfoDlg dialog(TOutputInfoMode::Full, "save");
        TOutputInfoValues values;
        // -1 marks the maximum as switched off and must not be clamped into the number range.
        values.MaximumLines = -1;
        values.ShowFileNames = true;
        dialog.Load(values);
        QVERIFY(!dialog.LinesEdit->isEnabled() && !dialog.Prompt->isEnabled());
        const TOutputInfoValues result = dialog.Result();
        QCOMPARE(result.MaximumLines, -1);
        QVERIFY(result.ShowFileNames);
    }

    void frequenciesModeRetitlesTheFirstBox() {
        TOutputInfoDlg dialog(TOutputInfoMode::Frequencies, "save");
        QCOMPARE(dialog.FileNamesBox->text(), QString("Include &frequencies with words"));
        QVERIFY(!dialog.ConcealBox->isVisibleTo(&dialog));
        QVERIFY(dialog.FileNamesBox->isVisibleTo(&dialog));
        TOutputInfoDlg lines(TOutputInfoMode::LinesOnly, "print");
        QVERIFY(!lines.FileNamesBox->isVisibleTo(&lines));
    }
};

QTEST_MAIN(OutputInfoDlgTest)
#include "OutputInfoDlgTest.moc"
