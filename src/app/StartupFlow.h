// The order of the main window's first activation and the rules of its closing, with the work
// itself (opening a workspace, reading and writing the settings file, loading corpus files) done
// by hooks, so the window code and tests run the same sequence. User-interface thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Program;

// True when the name's extension is ".KWS" in any letter case.
bool IsWorkspaceFileName(const std::string& name);

struct TStartupHooks {
    // Opens the workspace file; true when it opened. Shows its own errors.
    std::function<bool(const std::string& file)> OpenWorkspace;
    std::function<void()> ReadSettingsFile;
    // Loads the names, in order, as corpus files.
    std::function<void(const std::vector<std::string>& names)> LoadCorpusFiles;
    std::function<void()> ReadSaveOnExitAndWorkspacePath;
    // Optional: puts the default text into the hint panel.
    std::function<void()> RefreshStatusText;
    // Optional: shows the text of an error that escaped OpenWorkspace.
    std::function<void(const std::string& text)> ShowError;
};

// The main window's activations. The first one opens the workspace named by the first command-line
// parameter, or reads the settings file and loads every parameter as a corpus file; every
// activation then refreshes the status text.
class TMainWindowActivation {
public:
    explicit TMainWindowActivation(std::vector<std::string> parameters);

    void Activate(const TStartupHooks& hooks);
    bool FirstActivationPending() const { return firstPending; }

private:
    void FirstActivation(const TStartupHooks& hooks);

    std::vector<std::string> parameters;
    bool firstPending = true;
};

enum class TCloseAction {
    Refuse,          // busy: the window stays open, without a message
    WriteSettings,   // no workspace bound: write the settings file
    SaveWorkspace,   // bound and SaveOnExit: save the workspace, without a question
    WriteNothing,    // bound and not SaveOnExit
};

struct TCloseState {
    bool Busy = false;
    bool WorkspaceBound = false;
    bool SaveOnExit = false;
};

TCloseState CloseStateOf(const Program& program);
TCloseAction DecideClose(const TCloseState& state);

struct TCloseHooks {
    std::function<void()> WriteSettingsFile;
    std::function<void(const std::string& workspaceFile)> SaveWorkspaceTo;
};

// Runs the closing rules: does what DecideClose says through the hooks and returns whether the
// window may close.
bool CloseMainWindow(const TCloseState& state, const std::string& workspaceFile, const TCloseHooks& hooks);
