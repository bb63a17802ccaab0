// The pieces a Qt test keeps from its init to its cleanup: the recorded messages, a desktop over
// a temporary folder and its program (TProgramTest); for a test of the main window also the
// folder's path and the frame, over one shared folder (TFrameTest). User-interface thread only.
#pragma once

#include <QObject>
#include <QSize>

#include <memory>
#include <string>

#include "support/FakeMessages.h"
#include "support/ui/TestDesktop.h"

class TProgramTest : public QObject {
protected:
    // A fresh desktop with no messages yet; no main window.
    void OpenProgram(TTestProgramFolders folders = TTestProgramFolders::Shared) {
        messages = TFakeMessages();
        desktop = std::make_unique<TTestDesktop>(messages, folders);
        program = desktop->Prog.get();
    }
    void CloseProgram() {
        program = nullptr;
        desktop.reset();
    }

    TFakeMessages messages;
    std::unique_ptr<TTestDesktop> desktop;
    Program* program = nullptr;
};

class TFrameTest : public TProgramTest {
protected:
    // A fresh desktop with its frame made at size, not shown.
    void OpenDesktop(QSize size) {
        OpenProgram();
        desktop->CreateFrame({}, size);
        path = desktop->Folder.Folder();
        frame = desktop->Frame.get();
    }
    // The frame goes first and its closes settle; then the program and the folder.
    void CloseDesktop() {
        frame = nullptr;
        desktop->Frame.reset();
        SettleWindows();
        CloseProgram();
    }

    std::string path;
    TFrameForm* frame = nullptr;
};
