// The files kwixel-cli reads, pointed at things that are not plain files or given in numbers
// beyond what the process may keep open: each run is a child process with a time bound, so a
// hang shows as a failed test instead of a test run that never ends.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CliRun.h"

namespace {

using clirun::RunCliWith;
using clirun::TRunLimits;
using clirun::TRunResult;

constexpr int TimeBound = 120;

}  // namespace

TEST(CliInputFiles, AFifoInPlaceOfAnyInputFileIsRefusedAtOnce) {
    TTestFolder folder;
    const std::string text = folder.Write("text.txt", "the cat and the dog\n");
    const std::string fifo = folder.Path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The settings file read by default lives in the user's configuration folder.
    const std::string config = folder.Path() + "/config";
    std::filesystem::create_directories(config + "/kwixelpro");
    const std::string settingsFifo = config + "/kwixelpro/KWIXPRO.INI";
    ASSERT_EQ(::mkfifo(settingsFifo.c_str(), 0600), 0);
    const std::string besideTheProgram =
        std::filesystem::path(KWIXEL_CLI_PATH).parent_path().string() + "/KWIXPRO.INI";

    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string message;
    };
    const Case cases[] = {
        {"corpus text", {"search", "--no-settings", "--count", "the", fifo}, {}, fifo + " is not a regular file."},
        {"corpus list", {"corpus", "--no-settings", fifo, text}, {}, fifo + " is not a regular file."},
        {"pattern list", {"search", "--no-settings", "--patterns", fifo, text}, {}, fifo + " is not a regular file."},
        {"collocates pattern list",
         {"collocates", "--no-settings", "--patterns", fifo, text},
         {},
         fifo + " is not a regular file."},
        {"stop list of freq", {"freq", "--no-settings", "--stop-list", fifo, text}, {}, "Unable to load stop-list words from file"},
        {"stop list of collocates",
         {"collocates", "--no-settings", "--stop-list", fifo, "the", text},
         {},
         "Unable to load stop-list words from file"},
        {"exceptions",
         {"search", "--no-settings", "--sentence-mode", "--exceptions", fifo, "the", text},
         {},
         fifo + " is not a regular file."},
        {"--settings", {"search", "--settings", fifo, "the", text}, {}, fifo + " is not a regular file."},
        {"settings file",
         {"search", "--count", "the", text},
         {"XDG_CONFIG_HOME=" + config},
         "Could not read from configuration file " + settingsFifo + "!"},
    };
    for (const Case& c : cases) {
        if (!c.environment.empty() && std::filesystem::exists(besideTheProgram)) continue;  // read instead
        TRunResult run = RunCliWith(c.arguments, TRunLimits{TimeBound, 0, c.environment});
        EXPECT_NE(run.ExitCode, clirun::TimedOutExitCode) << c.what << ": still waiting for the FIFO";
        EXPECT_EQ(run.ExitCode, 1) << c.what << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << c.what << ": " << run.Err;
    }
}

TEST(CliInputFiles, ACorpusOfManyMoreFilesThanOpenDescriptorsIsSearchedWhole) {
    TTestFolder folder;
    const int files = 300, limit = 64;
    for (int i = 0; i < files; ++i) folder.Write("t" + std::to_string(10000 + i) + ".txt", "the cat and the dog\r\n");
    TRunResult run = RunCliWith({"search", "--no-settings", "--count", "the", folder.Path()},
                                TRunLimits{TimeBound * 4, limit, {}});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.substr(0, 400);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, std::to_string(files * 2) + "\n");

    // The full concordance reads every text again to build its lines.
    run = RunCliWith({"search", "--no-settings", "--show-files", "dog", folder.Path()}, TRunLimits{TimeBound * 4, limit, {}});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.substr(0, 400);
    EXPECT_EQ(clirun::HitLines(run.Out).size(), static_cast<std::size_t>(files));
}
