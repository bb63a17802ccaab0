/*
 * Checks the order in which the main window's startup and closing steps run, using hooks that only
 * write down that they were called. TRecorder supplies the startup hooks, TMainWindowActivation
 * calls them, and the tests compare the recorded lines, so an extra, missing or misplaced step
 * fails. Closing is split in two: DecideClose picks an action from the state, and CloseMainWindow
 * carries it out through hooks of its own.
 */
#include <gtest/gtest.h>

#include "app/Program.h"
#include "app/StartupFlow.h"
#include "base/Errors.h"

namespace {

// Records every hook call as one line of text.
struct TRecorder {
    std::vector<std::string> Calls;
    bool WorkspaceOpens = true;
    bool WorkspaceThrows = false;
    std::function<void()> DuringLoad;

    // The hooks capture this, so the recorder must outlive them and must not be moved. They read
    // the flags and DuringLoad when called, not here, so a test may still set those after taking
    // the hooks.
    TStartupHooks Hooks() {
        TStartupHooks hooks;
        hooks.OpenWorkspace = [this](const std::string& file) {
            Calls.push_back("open " + file);
            // The call is recorded before the throw, so a failing open still shows up in Calls.
            if (WorkspaceThrows) throw EKwixelError("Could not read configuration file " + file + "!");
            return WorkspaceOpens;
        };
        hooks.ReadSettingsFile = [this] { Calls.push_back("read settings"); };
        hooks.LoadCorpusFiles = [this](const std::vector<std::string>& names) {
            std::string call = "load";
            for (const std::string& name : names) call += " " + name;
            Calls.push_back(call);
            if (DuringLoad) DuringLoad();
        };
        hooks.ReadSaveOnExitAndWorkspacePath = [this] { Calls.push_back("read save-on-exit"); };
        hooks.RefreshStatusText = [this] { Calls.push_back("refresh"); };
        hooks.ShowError = [this](const std::string& text) { Calls.push_back("error " + text); };
        return hooks;
    }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(StartupFlow, WorkspaceNamesAreToldByTheirExtensionInAnyCase) {
    struct {
        const char* Name;
        bool Workspace;
    } cases[] = {
        {"study.KWS", true},
        {"study.kws", true},
        {"/home/ann/Study.KwS", true},
        {".kws", true},
        {"study.kwsx", false},
        {"kws", false},
        {"study.txt", false},
        {"old.kws/notes.txt", false},
        {"", false},
    };
    // Only the end of the name counts, in any case: "old.kws/notes.txt" has the extension in a
    // folder name and "study.kwsx" runs on past it, so both are refused.
    for (const auto& c : cases) EXPECT_EQ(IsWorkspaceFileName(c.Name), c.Workspace) << c.Name;
}

// Only the first parameter can name the workspace. When it opens, the other parameters and the
// settings file are not read; when it fails, its own name is loaded together with the rest, as
// "load bad.KWS b.txt" shows.
TEST(StartupFlow, FirstActivationOpensTheWorkspaceOrLoadsEveryParameter) {
    struct {
        const char* Name;
        std::vector<std::string> Parameters;
        bool Opens;
        Calls Expected;
    } cases[] = {
        {"no parameters", {}, true, {"read settings", "load", "read save-on-exit", "refresh"}},
        {"lower-case workspace", {"study.kws", "b.txt"}, true, {"open study.kws", "read save-on-exit", "refresh"}},
        {"workspace that fails",
         {"bad.KWS", "b.txt"},
         false,
         {"open bad.KWS", "read settings", "load bad.KWS b.txt", "read save-on-exit", "refresh"}},
        {"workspace not first",
         {"a.txt", "study.kws"},
         true,
         {"read settings", "load a.txt study.kws", "read save-on-exit", "refresh"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecorder recorder;
        recorder.WorkspaceOpens = c.Opens;
        TMainWindowActivation activation(c.Parameters);
        EXPECT_TRUE(activation.FirstActivationPending());
        activation.Activate(recorder.Hooks());
        EXPECT_FALSE(activation.FirstActivationPending());
        EXPECT_EQ(recorder.Calls, c.Expected);
    }
}

TEST(StartupFlow, AWorkspaceErrorIsShownAndTheParametersLoadedAllTheSame) {
    TRecorder recorder;
    recorder.WorkspaceThrows = true;
    TMainWindowActivation activation({"x.kws"});
    activation.Activate(recorder.Hooks());
    EXPECT_EQ(recorder.Calls, (Calls{"open x.kws", "error Could not read configuration file x.kws!", "read settings",
                                     "load x.kws", "read save-on-exit", "refresh"}));
}

TEST(StartupFlow, LaterActivationsOnlyRefreshTheStatusText) {
    TRecorder recorder;
    TMainWindowActivation activation({"a.txt"});
    TStartupHooks hooks = recorder.Hooks();
    // A dialog closing during the load activates the main window again.
    recorder.DuringLoad = [&] { activation.Activate(hooks); };
    activation.Activate(hooks);
    activation.Activate(hooks);
    EXPECT_EQ(recorder.Calls,
              (Calls{"read settings", "load a.txt", "refresh", "read save-on-exit", "refresh", "refresh"}));
}

TEST(StartupFlow, ClosingRules) {
    struct {
        TCloseState State;
        TCloseAction Action;
        bool Closes;
        Calls Expected;
    } cases[] = {
        {{true, false, false}, TCloseAction::Refuse, false, {}},
        {{true, true, true}, TCloseAction::Refuse, false, {}},
        {{false, false, true}, TCloseAction::WriteSettings, true, {"write settings"}},
        {{false, true, true}, TCloseAction::SaveWorkspace, true, {"save /w/study.KWS"}},
        {{false, true, false}, TCloseAction::WriteNothing, true, {}},
    };
    // A true first member refuses whatever the others say. The third member matters only when the
    // second is true: {false, false, true} still writes the settings, while {false, true, true}
    // saves the workspace.
    for (const auto& c : cases) {
        EXPECT_EQ(DecideClose(c.State), c.Action);
        Calls calls;
        TCloseHooks hooks{[&] { calls.push_back("write settings"); },
                          [&](const std::string& file) { calls.push_back("save " + file); }};
        EXPECT_EQ(CloseMainWindow(c.State, "/w/study.KWS", hooks), c.Closes);
        EXPECT_EQ(calls, c.Expected);
    }
}

// One program is changed step by step, so each expectation builds on the assignments before it.
TEST(StartupFlow, CloseStateComesFromTheProgram) {
    Program program({"/p/", "/c/", "/t/"});
    EXPECT_EQ(DecideClose(CloseStateOf(program)), TCloseAction::WriteSettings);
    program.WorkspaceFile = "/w/study.KWS";
    EXPECT_EQ(DecideClose(CloseStateOf(program)), TCloseAction::WriteNothing);
    program.SaveOnExit = true;
    EXPECT_EQ(DecideClose(CloseStateOf(program)), TCloseAction::SaveWorkspace);
    program.Busy.SearchRunning = true;
    EXPECT_EQ(DecideClose(CloseStateOf(program)), TCloseAction::Refuse);
}
