/*
 * Runs the command-line program as a separate process and checks its exit code, standard output
 * and error output. The listing tests split the output into lines: one for each file with name,
 * size and word count, then the file count and the total. The tests pin three exit codes: 0 for
 * success, 1 when a file cannot be opened, 2 for bad usage. The large listing needs the installed
 * sample corpus, while the error cases build their own small folder. A last test inspects the
 * libraries the program is linked with.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "corpus/SizeFormat.h"
#include "support/CliRun.h"
#include "support/TestFolder.h"

namespace {

using clirun::Quote;
using clirun::RunCli;
using clirun::TRunResult;

std::vector<std::string> Lines(const std::string& text) { return clirun::CrLfLines(text); }

// Built from the source directory set at compile time, so the test does not depend on the
// directory it is started in.
const std::string BrownPlain = std::string(KWIXEL_SOURCE_DIR) + "/data/brown/plain";

}  // namespace

TEST(CliCorpus, ListsTheBrownCorpusWithTheStatusTexts) {
    // A missing corpus fails the test rather than skipping it, and FAIL also returns before the
    // command is run.
    if (!std::filesystem::is_directory(BrownPlain)) FAIL() << "the sample corpus is missing under data/brown/: scripts/setup.sh installs it";
    TRunResult run = RunCli({"corpus", "--no-settings", BrownPlain});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    std::vector<std::string> lines = Lines(run.Out);
    // 500 files and the two summary lines. This has to be an ASSERT because the code below indexes
    // up to lines[501].
    ASSERT_EQ(lines.size(), 502u);
    std::uint64_t total = 0;
    std::string previous;
    for (std::size_t i = 0; i < 500; ++i) {
        std::size_t tab = lines[i].find('\t');
        ASSERT_NE(tab, std::string::npos) << lines[i];
        std::string name = lines[i].substr(0, tab);
        // The strict comparison also rules out a file listed twice.
        EXPECT_GT(name, previous);  // name order
        previous = name;
        ASSERT_TRUE(name.rfind(BrownPlain + "/", 0) == 0) << name;
        std::size_t words = lines[i].find('\t', tab + 1);
        ASSERT_NE(words, std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("bytes", tab), std::string::npos) << lines[i];
        // Each text's running words, as the status bar writes a count.
        std::string count = lines[i].substr(words + 1);
        // " words" has six characters, so a longer text is needed both for the subtraction below
        // and for at least one digit in front.
        ASSERT_GT(count.size(), 6u) << lines[i];
        EXPECT_EQ(count.substr(count.size() - 6), " words") << lines[i];
        // Takes out the grouping commas so that stoull reads the whole number: "2,242 words"
        // becomes "2242 words", and parsing stops at the space.
        count.erase(std::remove(count.begin(), count.end(), ','), count.end());
        total += std::stoull(count);
    }
    EXPECT_EQ(lines[500], " 500 files in current corpus");
    // The status bar shows the corpus word total once every text is counted.
    EXPECT_EQ(lines[501], FormatWordCount(static_cast<std::int64_t>(total)));
    // A floor for the sum, since totals that agree could still both be far too small.
    EXPECT_GT(total, 1000000u);
}

TEST(CliCorpus, ReportsFilesThatCannotBeOpenedAndGoesOn) {
    TTestFolder temporary;
    const std::string folder = temporary.Path();
    std::filesystem::create_directories(folder + "/sub");
    // Written before a.txt, so the listing cannot simply follow the order of creation.
    std::ofstream(folder + "/b.txt", std::ios::binary) << "bb";
    // 1024 letters without a break make exactly 1.00 kbytes and a single word.
    std::ofstream(folder + "/a.txt", std::ios::binary) << std::string(1024, 'a');
    std::ofstream(folder + "/sub/c.txt", std::ios::binary) << "not listed: not recursive";
    std::ofstream(folder + "/x.bin", std::ios::binary) << std::string("\x01\x02\x03\x04\x05\x06", 6);
    std::string missing = folder + "/missing.txt";

    // Also covers an option placed before the command and "--" before the folder. The missing file
    // sets the exit code to 1, but the folder after it is still listed.
    TRunResult run = RunCli({"--no-settings", "corpus", missing, "--", folder});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{folder + "/a.txt\t1.00 kbytes\t1 word", folder + "/b.txt\t2 bytes\t1 word",
                                                        " 2 files in current corpus", "2 words"}));
    EXPECT_NE(run.Err.find("Unable to open file: " + missing + ".\n"), std::string::npos) << run.Err;
    // The question goes to the error output and the file is left out of the listing; --force, used
    // next, lets it in.
    EXPECT_NE(run.Err.find("does not seem to be a text file. Open anyway?"), std::string::npos) << run.Err;

    TRunResult forced = RunCli({"corpus", folder + "/x.bin", "--force", "--no-settings"});
    EXPECT_EQ(forced.ExitCode, 0) << forced.Err;
    // With no words to total, the last line shows the size instead, here 6 bytes.
    EXPECT_EQ(Lines(forced.Out), (std::vector<std::string>{folder + "/x.bin\t6 bytes\t0 words", " 1 file in current corpus", "6 bytes"}));

    TRunResult empty = RunCli({"corpus", "--no-settings", folder + "/sub/none"});
    EXPECT_EQ(empty.ExitCode, 1);
    // Even with nothing loaded both summary lines are printed, the second one empty.
    EXPECT_EQ(Lines(empty.Out), (std::vector<std::string>{" No files loaded", ""}));
}

TEST(CliCorpus, BadUsageExitsWithTwo) {
    // In order: no command, an unknown command, no files, an unknown option, --settings without
    // its value, two options that exclude each other, and a value given to a plain switch.
    struct {
        std::vector<std::string> Arguments;
    } cases[] = {
        {{}},
        {{"nosuchcommand"}},
        {{"corpus"}},
        {{"corpus", "--no-such-option", "x"}},
        {{"corpus", "x", "--settings"}},
        {{"corpus", "--settings", "a.ini", "--no-settings", "x"}},
        {{"corpus", "--force=yes", "x"}},
    };
    for (const auto& c : cases) {
        TRunResult run = RunCli(c.Arguments);
        std::string shown;
        for (const auto& a : c.Arguments) shown += a + " ";
        EXPECT_EQ(run.ExitCode, 2) << shown;
        EXPECT_EQ(run.Out, "") << shown;
        EXPECT_NE(run.Err, "") << shown;
    }
}

TEST(CliCorpus, HelpVersionAndAMissingSettingsFile) {
    TRunResult help = RunCli({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Out.find("kwixel-cli corpus"), std::string::npos);
    TRunResult version = RunCli({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, BuildVersionText() + "\n");
    std::string missing = "/nonexistent/KWIXPRO.INI";
    TRunResult settings = RunCli({"corpus", "--settings", missing, "/etc/hostname"});
    // A missing settings file stops the run before anything is listed, unlike a missing corpus
    // file, after which the listing goes on.
    EXPECT_EQ(settings.ExitCode, 1);
    EXPECT_EQ(settings.Out, "");
    EXPECT_EQ(settings.Err, "Unable to open file: " + missing + ".\n");
}

TEST(CliCorpus, LinksNoQt) {
    int status = -1;
    const std::string libraries = clirun::CommandOutput("ldd " + clirun::Quote(KWIXEL_CLI_PATH), &status);
    ASSERT_EQ(status, 0);
    // Shows that ldd really printed a library list; without this, empty output would pass the
    // check for Qt below.
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt"), std::string::npos) << libraries;
}
