// The progress dialogs on screen: their buttons and what each sets in CancelRequest, Esc, the
// window flags, the double dialog's details with the heights of its strips, values shown bold and
// as written, and Cancel reaching a long job that pumps events.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/Program.h"
#include "app/ui/ProgressDialogs.h"
#include "support/TestFolder.h"

// Drives the progress dialogs with simulated clicks and keys and reads back the request number
// each one holds: 0 while nothing is asked, 1 after Cancel, Esc or a close request, 2 after Cancel
// All. Some dialogs come from the factory, which returns the base type, so those tests cast down
// to reach the widgets; others are built directly on the program. They are locals of the test
// methods and so are gone before cleanup() destroys the program they were given.
class ProgressFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buttonsSetTheirCancelRequests();
    void staysOnTopWithoutCloseBox();
    void detailsAddTheVisibleStrips();
    void detailValuesAreBoldAndShownAsWritten();
    void cancelReachesAJobThatPumpsEvents();

private:
    // Declared before the program, so that it is destroyed after it even when cleanup() has not
    // run.
    std::unique_ptr<TTestFolder> folder;
    std::unique_ptr<Program> program;
};

void ProgressFormTest::init() {
    folder = std::make_unique<TTestFolder>();
    const std::string path = folder->Folder();
    // One folder serves for all three program folders, which keeps each test's files apart from
    // those of a real installation.
    program = std::make_unique<Program>(TProgramFolders{path, path, path});
}

void ProgressFormTest::cleanup() {
    // The program goes first because its folder paths point into the test folder.
    program.reset();
    folder.reset();
}

void ProgressFormTest::buttonsSetTheirCancelRequests() {
    TQtProgressFactory factory(*program, nullptr);

    // The argument chooses between two layouts: false gives the special text line and no Cancel
    // All button, true gives Cancel All and no special text. The absent widget is a null pointer,
    // so code that handles both kinds must check it.
    std::unique_ptr<TProgressForm> single = factory.CreateProgressDialog(false);
    auto* one = dynamic_cast<TQtProgressForm*>(single.get());
    QVERIFY(one);
    QCOMPARE(one->CancelRequest(), 0);
    QCOMPARE(one->ProgressBar->value(), 0);
    QCOMPARE(one->ProgressBar->maximum(), 100);
    QCOMPARE(one->ProgressLabel->width(), 361);
    QVERIFY(!one->CancelAllButton);
    one->Show();
    QVERIFY(one->SpecialText && one->SpecialText->isVisible() && one->SpecialText->text().isEmpty());
    QVERIFY(one->SpecialText->font().italic());
    QTest::mouseClick(one->CancelButton, Qt::LeftButton);
    QCOMPARE(one->CancelRequest(), 1);
    QVERIFY(one->isVisible());  // the owner decides when it goes

    std::unique_ptr<TProgressForm> pair = factory.CreateProgressDialog(true);
    auto* two = dynamic_cast<TQtProgressForm*>(pair.get());
    two->Show();
    QVERIFY(!two->SpecialText);
    QCOMPARE(two->CancelButton->text(), QString("Cancel"));
    QCOMPARE(two->CancelAllButton->text(), QString("Cancel All"));
    QTest::mouseClick(two->CancelAllButton, Qt::LeftButton);
    QCOMPARE(two->CancelRequest(), 2);
    // The request stands at 2 from Cancel All; from 0, the 1 read next can only come from Esc.
    two->SetCancelRequest(0);
    QTest::keyClick(two, Qt::Key_Escape);
    QCOMPARE(two->CancelRequest(), 1);
    QVERIFY(two->isVisible());

    TQtDoubleProgressForm doubleForm(program.get());
    doubleForm.Show();
    QTest::keyClick(&doubleForm, Qt::Key_Escape);
    QCOMPARE(doubleForm.CancelRequest(), 1);
    // Esc and Cancel both give 1, so without this reset the last check would pass even if the
    // click did nothing.
    doubleForm.SetCancelRequest(0);
    QTest::mouseClick(doubleForm.CancelButton, Qt::LeftButton);
    QCOMPARE(doubleForm.CancelRequest(), 1);
}

void ProgressFormTest::staysOnTopWithoutCloseBox() {
    TQtProgressForm single(program.get(), false);
    TQtDoubleProgressForm doubleForm(program.get());
    for (QWidget* form : {static_cast<QWidget*>(&single), static_cast<QWidget*>(&doubleForm)}) {
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(form->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!form->isModal());
    }
    // A close request from the system counts as Cancel and leaves the dialog to its owner.
    single.Show();
    // QWidget::close() returns false when the close event was ignored, which is how the dialog
    // shows that it stays open.
    QVERIFY(!single.close());
    QCOMPARE(single.CancelRequest(), 1);
}

void ProgressFormTest::detailsAddTheVisibleStrips() {
    TQtDoubleProgressForm form(program.get());
    form.Show();
    // The height without details is the base of every sum below. With a main part of 200, search
    // options of 60 and a context strip of 40, opening the details must give 300, and a heading
    // strip of 30 must make it 330 until it is hidden again.
    const int main = form.MainPartHeight();
    QCOMPARE(form.height(), main);
    QVERIFY(!form.DetailsButton->isVisible());
    QCOMPARE(form.SubProgressBar->value(), 0);
    QCOMPARE(form.ProgressBar->value(), 0);

    form.ShowDetailsButton(true);
    form.SetStripVisible(TProgressStrip::Context, true);
    QVERIFY(form.DetailsButton->isVisible());
    QCOMPARE(form.height(), main);  // nothing grows until the details are asked for

    QTest::mouseClick(form.DetailsButton, Qt::LeftButton);
    QVERIFY(form.DetailsShown());
    QCOMPARE(form.DetailsButton->text(), QString("No details <<"));
    // The test never switches this strip on, yet it counts in the height: it belongs to the
    // details from the start, while the context strip counts only because it was made visible
    // above.
    const int search = form.StripHeight(TProgressStrip::SearchOptions);
    const int context = form.StripHeight(TProgressStrip::Context);
    QVERIFY(search > 0 && context > 0);
    QCOMPARE(form.height(), main + search + context);

    // Changed while the details are open, a strip must resize the dialog at once, without another
    // click on the button.
    form.SetStripVisible(TProgressStrip::Heading, true);
    QCOMPARE(form.height(), main + search + form.StripHeight(TProgressStrip::Heading) + context);
    form.SetStripVisible(TProgressStrip::Heading, false);
    QCOMPARE(form.height(), main + search + context);
    QVERIFY(form.findChild<QWidget*>("ContextStrip")->isVisible());
    QVERIFY(!form.findChild<QWidget*>("CharacterStrip")->isVisible());

    QTest::mouseClick(form.DetailsButton, Qt::LeftButton);
    QVERIFY(!form.DetailsShown());
    QCOMPARE(form.DetailsButton->text(), QString("Details >>"));
    QCOMPARE(form.height(), main);
}

void ProgressFormTest::detailValuesAreBoldAndShownAsWritten() {
    TQtDoubleProgressForm form(program.get());
    form.SetDetail("Left context:", "<p>");
    form.SetDetail("Search:", "speak* to");
    form.SetDetail("No such label:", "x");  // ignored
    QCOMPARE(form.DetailValue("Left context:")->text(), QString("<p>"));
    // The text check alone is not enough: text() returns "<p>" under any format, but a label left
    // to detect rich text could take it for markup and show nothing.
    QCOMPARE(form.DetailValue("Left context:")->textFormat(), Qt::PlainText);
    QVERIFY(form.DetailValue("Search:")->font().bold());
    // Looked up by caption, so each string must match the dialog's label to the letter, colon
    // included; the label doubles as the failure message.
    for (const char* label : {"Ignore case:", "Freq. of hits:", "Sent. mode:", "Skipping characters:",
                              "Equal characters:", "Heading start:", "Heading stop:", "Heading match:", "Text start:",
                              "Text stop:", "Right context:"})
        QVERIFY2(form.DetailValue(label), label);
    form.SetProgressLabel("<b>ca01.txt</b>");
    QCOMPARE(form.ProgressLabel->textFormat(), Qt::PlainText);
}

void ProgressFormTest::cancelReachesAJobThatPumpsEvents() {
    TQtProgressFactory factory(*program, nullptr);
    std::unique_ptr<TProgressForm> progress = factory.CreateProgressDialog(false);
    auto* form = dynamic_cast<TQtProgressForm*>(progress.get());
    progress->Show();
    // The click is queued for 50 ms later and can run only when events are processed. With the
    // button as context object, Qt drops the call if the button is destroyed first.
    QTimer::singleShot(50, form->CancelButton, [form] { form->CancelButton->click(); });

    // A long job on this thread: it only sees the click because it lets events through.
    QElapsedTimer clock;
    clock.start();
    int step = 0;
    // The time limit ends the loop after five seconds if the click never gets through, so the test
    // then fails at the comparison instead of hanging.
    while (progress->CancelRequest() == 0 && clock.elapsed() < 5000) {
        // The remainder keeps the position within 0 to 99, inside the bar's range: step 99 gives
        // 99, step 100 gives 0 and step 101 gives 1.
        progress->SetPosition(++step % 100);
        progress->ProcessEvents();
    }
    QCOMPARE(progress->CancelRequest(), 1);
}

QTEST_MAIN(ProgressFormTest)
#include "ProgressDialogsTest.moc"
