/*
 * Saves a workspace through the application's own classes and then has kwixel-cli read it back.
 * The fixture builds brown.KWS with its corpus and plain.INI with the same settings but no corpus,
 * anew for each test. One test compares a search on the workspace with a search that is handed the
 * texts by name, and checks that reading leaves the kept files untouched. The other checks the
 * exit codes for conflicting options and for a workspace that does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Workspace.h"
#include "corpus/CorpusRegistry.h"
#include "settings/IniFile.h"
#include "support/CliRun.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"
#include "tags/TagInformation.h"

namespace fs = std::filesystem;

namespace {

using clirun::RunCli;
using clirun::TRunResult;

// Keyed by file name, so comparing two of these maps shows added and removed files as well as
// rewritten ones. Subfolders are not entered.
std::map<std::string, fs::file_time_type> FolderTimes(const std::string& folder) {
    std::map<std::string, fs::file_time_type> times;
    for (const auto& item : fs::directory_iterator(folder)) times[item.path().filename().string()] = item.last_write_time();
    return times;
}

// A workspace of three Brown texts with their line and page indexes and word counts kept, and a
// settings file that holds the same settings without the corpus.
class CliWorkspace : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_directory(clirun::BrownFolder("plain")))
            FAIL() << "the sample corpus is missing under data/brown/: scripts/setup.sh installs it";
        Program program({temp.Folder(), temp.Folder(), temp.Folder()});
        program.SetUserInterface(&messages, nullptr);
        program.Config.SetDefaults();
        InstallTagInformation(program);
        for (const char* name : {"ca01.txt", "cg05.txt", "cr09.txt"})
            texts.push_back(work.Write(name, ReadWholeFile(clirun::BrownFolder("plain") + "/" + name)));
        program.Registry->LoadCorpusFiles(texts);
        ApplyKeepFlags(program, {true, true, false});
        workspace = work.File("brown.KWS");
        ASSERT_TRUE(SaveWorkspaceTo(program, workspace, false));
        program.Registry->UnloadCorpus();
        TIniFile settings(work.File("plain.INI"));
        TIniFile copy(workspace);
        // Everything but the corpus section is copied, so a run with plain.INI has to be given the
        // texts on the command line.
        for (const std::string& section : copy.ReadSections())
            for (const std::string& key : copy.ReadSection(section))
                if (section != "Corpus files") settings.WriteString(section, key, copy.ReadString(section, key, ""));
        settings.UpdateFile();
    }

    TTestFolder temp, work;
    TFakeMessages messages;
    std::vector<std::string> texts;
    std::string workspace;
};

TEST_F(CliWorkspace, LoadsTheCorpusWithItsKeptDataAndWritesTheSameBytes) {
    // Taken before the first run. The iterator throws when the folder does not exist, so this also
    // needs the save in SetUp to have made it.
    const auto before = FolderTimes(work.File("brown"));
    for (const char* option : {"--workspace", "--settings"}) {
        // No text is named here, whichever option is used, so the hits can come only from the
        // corpus in the workspace.
        TRunResult kept = RunCli({"search", option, workspace, "--line-numbers", "--page-numbers", "the jury"});
        std::vector<std::string> collected{"search", "--settings", work.File("plain.INI"), "--line-numbers",
                                           "--page-numbers", "the jury"};
        collected.insert(collected.end(), texts.begin(), texts.end());
        TRunResult fresh = RunCli(collected);
        ASSERT_EQ(kept.ExitCode, 0) << option << kept.Err;
        ASSERT_EQ(fresh.ExitCode, 0) << fresh.Err;
        EXPECT_FALSE(clirun::HitLines(kept.Out).empty());
        EXPECT_EQ(kept.Out, fresh.Out) << option;
    }
    TRunResult corpus = RunCli({"corpus", "--workspace", workspace});
    ASSERT_EQ(corpus.ExitCode, 0) << corpus.Err;
    EXPECT_EQ(clirun::CrLfLines(corpus.Out).size(), 5u);
    // A reader never writes the workspace.
    EXPECT_EQ(FolderTimes(work.File("brown")), before);
}

TEST_F(CliWorkspace, RefusesToMixItWithOtherSettings) {
    // Conflicting options end with exit code 2, while a well-formed command whose workspace is
    // missing ends with 1.
    TRunResult run = RunCli({"corpus", "--workspace", workspace, "--no-settings"});
    EXPECT_EQ(run.ExitCode, 2);
    TRunResult missing = RunCli({"corpus", "--workspace", work.File("none.KWS")});
    EXPECT_EQ(missing.ExitCode, 1);
}

}  // namespace
