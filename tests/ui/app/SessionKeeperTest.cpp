// The remembered session in the desktop program: a main window remembered outside every screen
// comes back onto one; a list window closed at some place with some column widths gives both to the
// next window of its kind; the end of the run writes the session into the settings file, and the
// next start loads the corpus again when the File menu's choice allows it (files that are gone
// are left out) and not otherwise.
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <memory>

#include "app/Program.h"
#include "app/SessionSettings.h"
#include "app/SettingsPaths.h"
#include "app/ui/FrameForm.h"
#include "app/ui/SessionKeeper.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/ui/FrequencyCommands.h"
#include "frequency/ui/WordListForm.h"
#include "settings/IniFile.h"
#include "support/FakeMessages.h"
#include "support/ui/TestDesktop.h"

class SessionKeeperTest : public QObject {
    Q_OBJECT

    TFakeMessages messages;
    std::unique_ptr<TTestDesktop> desktop;

    std::vector<std::string> CorpusNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < desktop->Prog->Registry->Count(); ++i) names.push_back(desktop->Prog->Registry->Entry(i).Name);
        return names;
    }

private slots:
    void init() {
        messages = TFakeMessages();
        desktop = std::make_unique<TTestDesktop>(messages, TTestProgramFolders::Shared);
    }
    void cleanup() { desktop.reset(); }

    void aMainWindowOutsideEveryScreenComesBackOntoOne() {
        desktop->CreateFrame({}, QSize(640, 480));
        TFrameForm& frame = *desktop->Frame;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        desktop->Prog->Session.MainWindow = {screen.right() + 5000, screen.top() + 20, 300, 200};
        frame.SessionKeeper->RestoreMainWindow();
        QCOMPARE(frame.geometry().size(), QSize(300, 200));
        QVERIFY2(screen.contains(frame.geometry()), "moved onto the screen");
        QCOMPARE(frame.geometry().top(), screen.top() + 20);

        // A place on the screen is taken as it is.
        desktop->Prog->Session.MainWindow = {screen.left() + 10, screen.top() + 30, 320, 240};
        frame.SessionKeeper->RestoreMainWindow();
        QCOMPARE(frame.geometry(), QRect(screen.left() + 10, screen.top() + 30, 320, 240));
    }

    void aListWindowsPlaceAndColumnWidthsGoToTheNextOfItsKind() {
        QVERIFY(desktop->Start({}, QSize(900, 700)));
        QVERIFY(desktop->AddText("a.txt", "one two two three three three four four four four\r\n"));
        TFrameForm& frame = *desktop->Frame;
        frame.RunCommand(TCommandId::CorpusFrequencyOrder);
        TWordListForm* words = frame.Frequency->WordListWindow(false);
        QVERIFY(words);
        QTest::qWait(0);
        auto* window = qobject_cast<QMdiSubWindow*>(words->parentWidget());
        QVERIFY(window);
        window->setGeometry(40, 30, 380, 320);
        words->FreqGrid->setColumnWidth(0, 77);
        words->FreqGrid->setColumnWidth(2, 133);
        window->close();
        QTest::qWait(0);
        const TSessionState& session = desktop->Prog->Session;
        QCOMPARE(session.ChildWindows.at("TWordListForm"), (TWindowRect{40, 30, 380, 320}));
        QCOMPARE(session.ColumnWidths.at("TWordListForm/FreqGrid").at(0), 77);
        QCOMPARE(session.ColumnWidths.at("TWordListForm/FreqGrid").at(2), 133);

        frame.RunCommand(TCommandId::CorpusFrequencyOrder);
        TWordListForm* again = frame.Frequency->WordListWindow(false);
        QVERIFY(again);
        QTRY_COMPARE(again->parentWidget()->geometry(), QRect(40, 30, 380, 320));
        QCOMPARE(again->FreqGrid->columnWidth(0), 77);
        QCOMPARE(again->FreqGrid->columnWidth(2), 133);
    }

    void theNextStartLoadsTheCorpusAgainOnlyWhenAllowed() {
        const std::string a = desktop->Folder.Write("a.txt", "alpha beta gamma\r\n");
        const std::string b = desktop->Folder.Write("b.txt", "delta epsilon\r\n");
        QVERIFY(desktop->Start({a, b}, QSize(700, 500)));
        QCOMPARE(CorpusNames(), (std::vector<std::string>{a, b}));
        desktop->Frame->RunCommand(TCommandId::ReloadCorpusOnStart);
        QVERIFY(desktop->Prog->Session.ReloadLastCorpus);
        QVERIFY(desktop->Frame->close());

        TIniFile written(SettingsPathForReading(desktop->Prog->Folders));
        const TSessionState session = ReadSessionSettings(written);
        QVERIFY(session.ReloadLastCorpus);
        QCOMPARE(session.LastCorpus, (std::vector<std::string>{a, b}));
        QVERIFY(!session.MainWindow.Empty());

        // The next start, without files on its command line: b.txt is gone meanwhile.
        desktop->Prog->Registry->UnloadCorpus();
        std::filesystem::remove(b);
        QVERIFY(desktop->Start({}, QSize(700, 500)));
        QCOMPARE(CorpusNames(), std::vector<std::string>{a});
        QVERIFY(messages.Errors().empty());

        // Not allowed any more: the start after that loads nothing.
        desktop->Frame->RunCommand(TCommandId::ReloadCorpusOnStart);
        QVERIFY(desktop->Frame->close());
        desktop->Prog->Registry->UnloadCorpus();
        QVERIFY(desktop->Start({}, QSize(700, 500)));
        QVERIFY(CorpusNames().empty());
    }
};

QTEST_MAIN(SessionKeeperTest)
#include "SessionKeeperTest.moc"
