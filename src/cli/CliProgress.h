// The progress dialogs of the program as kwixel-cli shows them: while standard error is a
// terminal, a long job keeps one status line there (the file being scanned, how far through the
// corpus, the words/sec figure), redrawn at most ten times a second and erased when the job
// ends; otherwise nothing is shown, so that redirected output and logs stay clean. Never
// cancelled: an interrupt ends the process. Main thread only.
#pragma once

#include <memory>

#include "base/ProgressForms.h"

class TCliProgressFactory : public IProgressFactory {
public:
    // showLine: draw the status line (the caller passes whether standard error is a terminal).
    explicit TCliProgressFactory(bool showLine) : showLine(showLine) {}

    std::unique_ptr<TProgressForm> CreateProgressDialog(bool twoButtons) override;
    std::unique_ptr<TDoubleProgressForm> CreateDoubleProgressDialog() override;

private:
    bool showLine;
};

// True when standard error is a terminal.
bool StandardErrorIsTerminal();
