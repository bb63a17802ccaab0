/*
 * Builds a Program over a temporary folder, then on request its main window, and takes them down
 * in the opposite order. CreateFrame only makes the window; Start also shows it and runs the event
 * loop until the first activation is over.
 */
#include "support/ui/TestDesktop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QtTest>

#include <filesystem>

#include "corpus/CorpusRegistry.h"
#include "text/CharTables.h"
#include "app/SettingsFile.h"

TTestDesktop::TTestDesktop(IMessages& messages, TTestProgramFolders folders) : messages(messages) {
    const std::string base = Folder.Folder();
    if (folders == TTestProgramFolders::Apart) {
        std::filesystem::create_directories(base + "program");
        Prog = std::make_unique<Program>(TProgramFolders{base + "program/", base + "config/", base});
        ResetFonts(*Prog);
    } else {
        Prog = std::make_unique<Program>(TProgramFolders{base, base, base});
        Prog->Config.SetDefaults();
        RebuildCharTables(*Prog);
    }
    Prog->SetUserInterface(&messages, nullptr);
}

TTestDesktop::~TTestDesktop() {
    Frame.reset();
    // Deletions the window left posted run now, while the program still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Prog.reset();
}

void TTestDesktop::CreateFrame(const std::vector<std::string>& files, QSize size) {
    Frame = std::make_unique<TFrameForm>(*Prog, files);
    Frame->CreateDialogs();
    // Sends messages to the test's sink again and passes on the progress factory that the program
    // holds by now.
    Prog->SetUserInterface(&messages, Prog->Ui.Progress);
    if (size.isValid()) Frame->resize(size);
}

bool TTestDesktop::Start(const std::vector<std::string>& files, QSize size) {
    CreateFrame(files, size);
    Frame->show();
    Frame->activateWindow();
    if (!QTest::qWaitForWindowExposed(Frame.get())) return false;
    return QTest::qWaitFor([this] { return !Frame->FirstActivationPending(); });
}

bool TTestDesktop::AddText(const std::string& name, const std::string& text) {
    std::string file = Folder.Write(name, text);
    return Prog->Registry->AddCorpusEntry(file, std::string());
}

void SettleWindows() {
    // Handling events can post deletions and a deletion can post events, hence several rounds;
    // processEvents alone does not carry out deferred deletions here.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
