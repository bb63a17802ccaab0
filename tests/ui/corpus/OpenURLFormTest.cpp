// Loading URL texts in the desktop program from a real server on 127.0.0.1: the "Open URL" dialog
// and its history, a download box that grows as the text trickles in and goes when it is done,
// the window staying responsive meanwhile, and "Stop Loading U&RL(s)" ending a stalled download.
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

#include "app/Program.h"
#include "app/ui/FrameForm.h"
#include "app/ui/StatusPanels.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/ui/OpenURLForm.h"
#include "support/FakeMessages.h"
#include "support/ModalDriver.h"
#include "support/TestFolder.h"
#include "support/TestServer.h"

// The first test works on the dialog alone, with a Program and fake messages. The other two build
// the whole main window against a test server and run the load command. That command returns while
// the text is still arriving: the registry already has the entry, UnfinishedUrlCount is 1 and the
// status panel is visible. The rest of the download needs the event loop, which the QTRY macros
// keep turning until the panel goes. A test that blocked without it would see no progress.
class UrlLoadingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openUrlDialogChecksTheTextAndKeepsHistoryWithoutPasswords();
    void aTricklingDownloadGrowsItsBoxWhileTheWindowStaysResponsive();
    void stopEndsAStalledDownloadAndKeepsWhatArrived();

private:
    void MakeFrame();

    std::unique_ptr<TTestFolder> folder;
    std::unique_ptr<Program> program;
    std::unique_ptr<TFrameForm> frame;
    TFakeMessages messages;
    // The path ends in a slash, so file names are appended to it directly.
    const std::string brown = std::string(KWIXEL_SOURCE_DIR) + "/data/brown/plain/";
};

void UrlLoadingTest::init() {
    folder = std::make_unique<TTestFolder>();
    const std::string path = folder->Folder();
    program = std::make_unique<Program>(TProgramFolders{path, path + "config/", path});
    // The test object lives through all tests, so messages from an earlier one are wiped here.
    messages = TFakeMessages();
}

void UrlLoadingTest::cleanup() {
    // The frame was built on *program and must be destroyed before it.
    frame.reset();
    program.reset();
    folder.reset();
}

void UrlLoadingTest::MakeFrame() {
    frame = std::make_unique<TFrameForm>(*program, std::vector<std::string>{});
    frame->CreateDialogs();
    // Only the message side is replaced; the progress object already set in the program is passed
    // back unchanged.
    program->SetUserInterface(&messages, program->Ui.Progress);
    frame->show();
}

void UrlLoadingTest::openUrlDialogChecksTheTextAndKeepsHistoryWithoutPasswords() {
    program->SetUserInterface(&messages, nullptr);
    program->UrlHistory = {"http://one/a.txt", "ftp://two/b.txt"};
    {
        TOpenURLForm form(*program);
        QCOMPARE(form.windowTitle(), QString("Open URL"));
        QComboBox* box = form.UrlBox();
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentText(), QString("http://one/a.txt"));
        auto* ok = form.findChild<QPushButton*>("OKBtn");
        // Blanks alone count as empty, since the text is trimmed before it is checked.
        box->setEditText("   ");
        ok->click();
        box->setEditText("gopher://ann:pw@h/x");
        ok->click();
        // Covers both refused clicks: neither may have accepted the dialog.
        QCOMPARE(form.result(), int(QDialog::Rejected));
        box->setEditText("  ftp://ann:pw@two/c.txt ");
        ok->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The chosen address keeps its password, which the download needs, while the history and
        // the error text below show only "ann@".
        QCOMPARE(form.ChosenUrl(), std::string("ftp://ann:pw@two/c.txt"));
    }
    QCOMPARE(messages.Shown(), (std::vector<std::string>{"error: \"URL\" field can not be empty.",
                                                         "error: \"gopher://ann@h/x\" is incomplete or bad URL."}));
    // The new address goes to the front and the older two move down one place.
    QCOMPARE(program->UrlHistory,
             (std::vector<std::string>{"ftp://ann@two/c.txt", "http://one/a.txt", "ftp://two/b.txt"}));
}

void UrlLoadingTest::aTricklingDownloadGrowsItsBoxWhileTheWindowStaysResponsive() {
    TTestServer server("http_cases.py", {brown});
    MakeFrame();
    const std::string url = server.Url("http", "/slow/ca01.txt");
    // The size of the file on disk serves twice: as the length the box should expect and as the
    // final size of the loaded text.
    const auto size = static_cast<std::int32_t>(std::filesystem::file_size(brown + "ca01.txt"));
    TModalDriver driver;
    // Set up before the command runs, because the modal dialog holds RunCommand until it is
    // answered.
    driver.Expect("TOpenURLForm", [&](QWidget* dialog) {
        dialog->findChild<QComboBox*>("URLComboBox")->setEditText(QString::fromStdString(url));
        dialog->findChild<QPushButton*>("OKBtn")->click();
    });
    frame->RunCommand(TCommandId::LoadCorpusUrl);
    QVERIFY(driver.AllAnswered());
    QCOMPARE(program->Registry->Count(), 1);
    QCOMPARE(program->UnfinishedUrlCount, 1);
    TURLStatusPanel* panel = frame->URLStatusPanel;
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->Boxes().Boxes().size(), std::size_t(1));
    QCOMPARE(panel->Boxes().Boxes()[0].Expected, size);
    QVERIFY(frame->Action(TCommandId::StopLoadingUrls)->isEnabled());

    // While the text trickles in, timers keep firing and the box's count rises step by step.
    int ticks = 0;
    std::vector<std::int32_t> seen;
    QTimer ticker;
    ticker.setInterval(5);
    connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        // The box may be gone before the last tick, and then there is no element 0 to read.
        if (!panel->Boxes().Boxes().empty()) {
            const std::int32_t received = panel->Boxes().Boxes()[0].Received;
            // Only changes are stored, so seen.size() counts distinct steps and not ticks.
            if (seen.empty() || seen.back() != received) seen.push_back(received);
        }
    });
    ticker.start();
    // The wait runs the event loop, which lets both the download and the ticker advance; it gives
    // up after 60000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 60000);
    QVERIFY(ticks > 20);
    QVERIFY(seen.size() > 5);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    // The first count must be below the full size, otherwise the text would have come in one
    // piece.
    QVERIFY(seen.front() < size);
    QCOMPARE(program->UnfinishedUrlCount, 0);
    QCOMPARE(program->Registry->Entry(0).Stream->GetSize(), size);
    // Waited for separately, as the menu item may be updated later than the panel is hidden.
    QTRY_VERIFY_WITH_TIMEOUT(!frame->Action(TCommandId::StopLoadingUrls)->isEnabled(), 5000);
    QCOMPARE(program->UrlHistory, std::vector<std::string>{url});
}

void UrlLoadingTest::stopEndsAStalledDownloadAndKeepsWhatArrived() {
    TTestServer server("http_cases.py", {brown});
    MakeFrame();
    const std::string url = server.Url("http", "/stall/ca01.txt");
    // Stands in for the dialog, so this test needs no modal driver.
    frame->AskCorpusUrl = [&] { return std::optional<std::string>(url); };
    frame->RunCommand(TCommandId::LoadCorpusUrl);
    QCOMPARE(program->Registry->Count(), 1);
    QVERIFY(frame->URLStatusPanel->isVisible());
    QCOMPARE(program->UnfinishedUrlCount, 1);
    frame->RunCommand(TCommandId::StopLoadingUrls);
    // Stopping is not taken to be immediate: the panel is given up to 20 seconds to go.
    QTRY_VERIFY_WITH_TIMEOUT(!frame->URLStatusPanel->isVisible(), 20000);
    QCOMPARE(program->UnfinishedUrlCount, 0);
    // The entry stays in the registry with the 100 bytes received before the stall.
    QCOMPARE(program->Registry->Entry(0).Stream->GetSize(), 100);
    // A download ended by the user is not reported as an error.
    QVERIFY(messages.Shown().empty());
}

QTEST_MAIN(UrlLoadingTest)
#include "OpenURLFormTest.moc"
