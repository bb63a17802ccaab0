/*
 * Runs the main window's first activation and its closing as fixed sequences of hook calls. At
 * startup either a workspace opens, or the settings file is read and the parameters are loaded as
 * corpus files. Closing turns a snapshot of the program into one action and carries it out.
 * RefreshStatusText and ShowError may be empty; the other hooks are called unchecked and must be
 * set.
 */
#include "app/StartupFlow.h"

#include <cctype>

#include "app/Program.h"
#include "base/Errors.h"

bool IsWorkspaceFileName(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    // A dot inside a folder name starts no extension: "/data.old/list" has its last dot before its
    // last slash and gives false.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string extension = name.substr(dot);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension == ".KWS";
}

TMainWindowActivation::TMainWindowActivation(std::vector<std::string> parameters)
    : parameters(std::move(parameters)) {}

void TMainWindowActivation::Activate(const TStartupHooks& hooks) {
    if (firstPending) {
        // Cleared before the work: a dialog shown while the corpus loads activates the main
        // window again when it closes, and that must not read or load everything a second time.
        firstPending = false;
        FirstActivation(hooks);
    }
    if (hooks.RefreshStatusText) hooks.RefreshStatusText();
}

void TMainWindowActivation::FirstActivation(const TStartupHooks& hooks) {
    bool opened = false;
    if (!parameters.empty() && IsWorkspaceFileName(parameters.front())) {
        try {
            opened = hooks.OpenWorkspace(parameters.front());
        } catch (const EAbort&) {
            opened = false;
        } catch (const EKwixelError& error) {
            if (hooks.ShowError) hooks.ShowError(error.what());
            opened = false;
        }
    }
    if (!opened) {
        hooks.ReadSettingsFile();
        // A workspace file that failed to open is loaded like every other parameter.
        hooks.LoadCorpusFiles(parameters);
    }
    // Runs on both paths and last, so these two values replace what the workspace or the settings
    // gave.
    hooks.ReadSaveOnExitAndWorkspacePath();
}

TCloseState CloseStateOf(const Program& program) {
    return {program.IsBusy(), !program.WorkspaceFile.empty(), program.SaveOnExit};
}

TCloseAction DecideClose(const TCloseState& state) {
    // Tested first, so a busy program refuses to close whatever the other two flags say.
    if (state.Busy) return TCloseAction::Refuse;
    if (!state.WorkspaceBound) return TCloseAction::WriteSettings;
    return state.SaveOnExit ? TCloseAction::SaveWorkspace : TCloseAction::WriteNothing;
}

bool CloseMainWindow(const TCloseState& state, const std::string& workspaceFile, const TCloseHooks& hooks) {
    switch (DecideClose(state)) {
    case TCloseAction::Refuse:
        return false;
    case TCloseAction::WriteSettings:
        hooks.WriteSettingsFile();
        break;
    case TCloseAction::SaveWorkspace:
        hooks.SaveWorkspaceTo(workspaceFile);
        break;
    case TCloseAction::WriteNothing:
        break;
    }
    return true;
}
