// The message dialog on screen: the five message boxes' buttons, default and cancel buttons,
// focus, icon and caption; the answers of clicks, Enter and Esc; the layout in dialog units with
// the text wrapped to half the screen; the modal run with its arrow cursor; the input line.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/Program.h"
#include "app/ui/MessageDlg.h"
#include "support/TestFolder.h"

namespace {

// Runs check on the next modal dialog as soon as it is open.
void WhenModalOpens(std::function<void(QWidget*)> check) {
    // A modal run blocks its caller in a nested event loop, so the check has to be armed
    // beforehand and is fired by a timer inside that loop. The timer has no owner and keeps
    // polling until a modal dialog appears.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            // Stopped before check runs, so that a check which processes events cannot be entered
            // a second time. deleteLater() is used because the timer is still emitting its own
            // signal here.
            timer->stop();
            timer->deleteLater();
            check(dialog);
        }
    });
    timer->start();
}

}  // namespace

class MessageDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theFiveBoxesShowTheirButtons_data();
    void theFiveBoxesShowTheirButtons();
    void enterAndEscAnswerWithTheirButtons_data();
    void enterAndEscAnswerWithTheirButtons();
    void layoutFollowsDialogUnitsAndWrapsAtHalfTheScreen();
    void modalRunGivesTheAnswerAndKeepsTheArrowCursor();
    void inputLineGivesTheTextEitherWay();

private:
    std::unique_ptr<TTestFolder> folder;
    std::unique_ptr<Program> program;
};

// Every dialog under test is given the program, so a new one is made for each test and each data
// row.
void MessageDlgTest::init() {
    folder = std::make_unique<TTestFolder>();
    const std::string path = folder->Folder();
    program = std::make_unique<Program>(TProgramFolders{path, path, path});
}

void MessageDlgTest::cleanup() {
    // The program goes first, since its folders all lie in the temporary folder removed next.
    program.reset();
    folder.reset();
}

void MessageDlgTest::theFiveBoxesShowTheirButtons_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("focused");
    QTest::newRow("error") << 0 << "Error" << QStringList{"OK"} << "OK"
                           << "OK";
    QTest::newRow("warning") << 1 << "Warning" << QStringList{"OK"} << "OK"
                             << "OK";
    QTest::newRow("information") << 2 << "Information" << QStringList{"OK"} << "OK"
                                 << "OK";
    // The one row where default and focus differ: &Yes is the default button but &No has the
    // focus, which decides what Enter does in the next test.
    QTest::newRow("yes/no") << 3 << "Warning" << QStringList{"&Yes", "&No"} << "&Yes"
                            << "&No";
    QTest::newRow("ok/cancel") << 4 << "Confirm" << QStringList{"OK", "Cancel"} << "OK"
                               << "OK";
}

// Turns the "box" number of the data rows into a dialog model. Here 4 is the OK/Cancel box, and
// any number outside 0 to 3 gives that one too.
TMessageDialogModel ModelOf(int box, const std::string& text) {
    switch (box) {
    case 0: return ErrorDialog(text);
    case 1: return WarningDialog(text);
    case 2: return InformationDialog(text);
    case 3: return YesNoDialog(text);
    default: return OkCancelDialog(text);
    }
}

void MessageDlgTest::theFiveBoxesShowTheirButtons() {
    QFETCH(int, box);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    QFETCH(QString, defaultButton);
    QFETCH(QString, focused);
    TMessageDlg dialog(ModelOf(box, "Unable to open file: <a.txt>."), program.get());
    QCOMPARE(dialog.windowTitle(), caption);
    QStringList shown;
    QString actualDefault;
    // Collects the captions in button order. Without a default button actualDefault stays empty,
    // and the comparison below fails.
    for (QPushButton* button : dialog.Buttons()) {
        shown << button->text();
        if (button->isDefault()) actualDefault = button->text();
    }
    QCOMPARE(shown, buttons);
    QCOMPARE(actualDefault, defaultButton);
    QVERIFY(dialog.IconLabel() && !dialog.IconLabel()->pixmap().isNull());
    QCOMPARE(dialog.TextLabel()->text(), QString("Unable to open file: <a.txt>."));  // shown as written

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Reads the caption through the "text" property, so no cast to a button type is needed. If
    // nothing has the focus the result is an empty string, which fails the comparison instead of
    // dereferencing null.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->property("text").toString() : QString(),
             focused);
}

void MessageDlgTest::enterAndEscAnswerWithTheirButtons_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("enter");
    QTest::addColumn<int>("esc");
    // Enter acts on the focused button, as on the desktop; Esc on the cancel button.
    QTest::newRow("error") << 0 << int(TModalResult::Ok) << int(TModalResult::Ok);
    // Enter gives No although Yes is the default button, because the focused button wins. Esc
    // gives No as well, since this box has no Cancel.
    QTest::newRow("yes/no") << 3 << int(TModalResult::No) << int(TModalResult::No);
    QTest::newRow("ok/cancel") << 4 << int(TModalResult::Ok) << int(TModalResult::Cancel);
}

void MessageDlgTest::enterAndEscAnswerWithTheirButtons() {
    QFETCH(int, box);
    QFETCH(int, enter);
    QFETCH(int, esc);
    // An answer closes the dialog, so each key gets a new one. In the ok/cancel row, for example,
    // Return must give Ok on the first dialog and Escape must give Cancel on the second.
    for (const auto& [key, expected] : {std::pair{Qt::Key_Return, enter}, std::pair{Qt::Key_Escape, esc}}) {
        TMessageDlg dialog(ModelOf(box, "Question?"), program.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The key goes to the focused widget, as real typing would; the dialog itself is only the
        // fallback when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, key);
        QCOMPARE(int(dialog.Result()), expected);
        QVERIFY(!dialog.isVisible());
    }

    // A click answers with the button's own result.
    TMessageDlg dialog(YesNoDialog("Question?"), program.get());
    dialog.show();
    QTest::mouseClick(dialog.Button(TMsgDlgBtn::Yes), Qt::LeftButton);
    QCOMPARE(dialog.Result(), TModalResult::Yes);
}

void MessageDlgTest::layoutFollowsDialogUnitsAndWrapsAtHalfTheScreen() {
    std::string longText;
    // Makes 1000 characters with a blank after each word, so that the text has places to wrap.
    for (int i = 0; i < 200; ++i) longText += "word ";
    TMessageDlg wide(ErrorDialog(longText), program.get());
    const int halfScreen = QApplication::primaryScreen()->availableGeometry().width() / 2;
    QVERIFY(wide.TextLabel()->width() <= halfScreen + 1);
    QVERIFY(wide.TextLabel()->height() > 3 * wide.TextLabel()->fontMetrics().height());  // wrapped

    const int buttonWidth = wide.HorzUnits(50);
    QCOMPARE(wide.Buttons()[0]->size(), QSize(buttonWidth, wide.VertUnits(14)));
    QCOMPARE(wide.IconLabel()->geometry(), QRect(wide.HorzUnits(8), wide.VertUnits(8), 32, 32));
    // Dialog units and pixels are mixed: the margin of 8 and the gap of 10 are units that are
    // converted, while the icon is a fixed 32 pixels.
    QCOMPARE(wide.TextLabel()->x(), wide.HorzUnits(8) + 32 + wide.HorzUnits(10));

    // Two buttons 4 units apart, centred under the text.
    TMessageDlg two(OkCancelDialog("Remove?"), program.get());
    QPushButton* ok = two.Buttons()[0];
    QPushButton* cancel = two.Buttons()[1];
    // QRect::right() is the last pixel inside the rectangle, x + width - 1, so the extra 1 is
    // taken off to get the true gap.
    QCOMPARE(cancel->x() - ok->geometry().right() - 1, two.HorzUnits(4));
    // The pair is centred when its left edge and its right edge add up to the dialog's width: in a
    // width of 200, edges at 50 and 150 give 200. One pixel is allowed for rounding.
    QVERIFY(std::abs((ok->x() + cancel->geometry().right() + 1) - two.width()) <= 1);
    QCOMPARE(two.height() - cancel->geometry().bottom() - 1, two.VertUnits(8));
}

void MessageDlgTest::modalRunGivesTheAnswerAndKeepsTheArrowCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A shape that neither the test nor the dialog is expected to set, so the comparison below
    // fails if the check never ran.
    Qt::CursorShape whileOpen = Qt::BlankCursor;
    WhenModalOpens([&whileOpen](QWidget* dialog) {
        whileOpen = QGuiApplication::overrideCursor()->shape();
        // Finds the button by its object name, "Yes", not by its caption, which is "&Yes".
        QTest::mouseClick(dialog->findChild<QPushButton*>("Yes"), Qt::LeftButton);
    });
    QCOMPARE(RunMessageDialog(YesNoDialog("Search anyway?"), program.get()), TModalResult::Yes);
    QCOMPARE(whileOpen, Qt::ArrowCursor);
    // Override cursors form a stack, so the dialog must take off exactly what it put on. The wait
    // cursor set above is then on top again, and the next line removes it for the tests that
    // follow.
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();

    TQtMessages messages(*program);
    WhenModalOpens([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // Esc answers with Cancel, which AskOkCancel() reports as false.
    QVERIFY(!messages.AskOkCancel("Remove?"));
}

void MessageDlgTest::inputLineGivesTheTextEitherWay() {
    TQtMessages messages(*program);
    for (bool pressOk : {true, false}) {
        WhenModalOpens([pressOk](QWidget* dialog) {
            auto* input = qobject_cast<TInputLineDlg*>(dialog);
            QVERIFY(input);
            QCOMPARE(input->windowTitle(), QString("Load Corpus URL"));
            // The edit line starts empty although the caller's variable holds "before", so the old
            // value is not offered for editing.
            QVERIFY(input->Edit()->text().isEmpty());
            QVERIFY(input->OkButton()->isDefault());
            QTest::keyClicks(input->Edit(), "http://host/a.txt");
            QTest::mouseClick(pressOk ? input->OkButton() : input->CancelButton(), Qt::LeftButton);
        });
        std::string text = "before";
        QCOMPARE(messages.InputLine("Load Corpus URL", "URL:", TFontSpec{"Courier", 10, 0, 0, 1}, text), pressOk);
        // The typed text replaces "before" after Cancel as well as after OK. Callers must
        // therefore go by the returned bool, not by whether the text has changed.
        QCOMPARE(text, std::string("http://host/a.txt"));
    }
}

QTEST_MAIN(MessageDlgTest)
#include "MessageDlgTest.moc"
