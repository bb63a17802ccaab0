// The desktop program for a Qt test: a Program whose folders lie in a fresh temporary folder, its
// messages going to the test's recording fake, and its main window once the test starts it.
// User-interface thread only.
#pragma once

#include <QSize>

#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/ui/FrameForm.h"
#include "support/TestFolder.h"

// Where the program keeps its files inside the temporary folder.
enum class TTestProgramFolders {
    // Program files in "program/", settings in "config/", documents in the folder itself, and the
    // fonts of a new installation: the program as a user first starts it.
    Apart,
    // One folder for all three and the default configuration with its character tables.
    Shared,
};

class TTestDesktop {
public:
    TTestDesktop(IMessages& messages, TTestProgramFolders folders);
    // The window goes before the program, the program before the folder.
    ~TTestDesktop();
    TTestDesktop(const TTestDesktop&) = delete;
    TTestDesktop& operator=(const TTestDesktop&) = delete;

    // Makes the main window on files given as on the command line, with its dialogs, at size (when
    // valid), and lets the program report to it; not shown yet.
    void CreateFrame(const std::vector<std::string>& files = {}, QSize size = QSize());
    // Opens the main window on files given as on the command line, at size (when valid), shown and
    // active, and waits until its first activation is done; false when the window did not come up.
    bool Start(const std::vector<std::string>& files = {}, QSize size = QSize());

    // Writes a text file into the folder and adds it to the corpus; false when the corpus refused it.
    bool AddText(const std::string& name, const std::string& text);

    TTestFolder Folder;
    std::unique_ptr<Program> Prog;
    std::unique_ptr<TFrameForm> Frame;

private:
    IMessages& messages;
};

// Runs the queued closes of windows and the deletions they post.
void SettleWindows();
