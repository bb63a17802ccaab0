// kwixel-cli writes the line, page and tracked-tag values of the tag information: line numbers
// of the Brown texts agree with an independent count, and page, relative-line and tracked-tag
// headers come out as the saved concordance writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Program.h"
#include "settings/IniFile.h"
#include "support/CliRun.h"
#include "tagset/TagSettings.h"

using namespace clirun;

namespace {

// The numbers of the "Line N:" headers of a saved concordance, in order.
std::vector<std::string> HeaderLineNumbers(const std::string& output) {
    std::vector<std::string> numbers;
    for (const std::string& line : CrLfLines(output))
        if (line.rfind("Line ", 0) == 0 && !line.empty() && line.back() == ':')
            numbers.push_back(line.substr(5, line.size() - 6));
    return numbers;
}

// Splits at line feeds. A line feed at the end adds no empty line, so "3\n7\n" gives two lines;
// empty lines in between are kept, and so is a last line without a line feed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

TEST(CliTagInfo, LineNumbersOfTheBrownTextsAgreeWithAnIndependentCount) {
    const std::string folder = BrownFolder("tagged");
    if (!std::filesystem::is_directory(folder)) FAIL() << "the sample corpus is missing under data/brown/: scripts/setup.sh installs it";
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(folder)) files.push_back(item.path().string());
    // Sorted before the cut to ten, as the iterator's order is unspecified and each run should
    // take the same texts. The folder has to hold at least ten files.
    std::sort(files.begin(), files.end());
    files.resize(10);

    std::vector<std::string> arguments = {"search", "--no-settings", "--line-numbers", "the"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    TRunResult run = RunCli(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    std::vector<std::string> scriptArguments = {"the"};
    // The script gets the files in the order the command got them: the line numbers are compared
    // as one flat list that does not say which file a number belongs to.
    scriptArguments.insert(scriptArguments.end(), files.begin(), files.end());
    const std::vector<std::string> expected = Lines(TestScriptOutput("scripts/word_lines.py", scriptArguments));
    // Makes sure that the comparison below covers a good number of hits.
    ASSERT_GT(expected.size(), 500u);
    EXPECT_EQ(HeaderLineNumbers(run.Out), expected);
    // One header for each hit, even when two hits stand on the same line; the script's list
    // likewise has an entry per hit.
    EXPECT_EQ(HitLines(run.Out).size(), expected.size());
}

TEST(CliTagInfo, PagesRelativeLinesAndTrackedTagsInTheSavedBlocks) {
    TTestFolder folder;
    // The second <pb> opens page 3 on the third line of the text. Kent replaces Lear there as the
    // latest speaker, and no <act> occurs at all.
    std::string text = "<speaker>Lear</speaker> nothing\r\n<pb>\r\n<pb><speaker>Kent</speaker>\r\n";
    for (int i = 0; i < 10; ++i) text += "line\r\n";
    text += "the hit\r\n";
    const std::string corpus = folder.Write("play.txt", text);
    {
        // The inner block ends the life of the settings object before the command reads the file.
        TIniFile ini(folder.Path() + "/KWIXPRO.INI");
        ConcordConfig config;
        config.PageSeparator = "<pb>";
        // The second tag has no name, so its header line shows the start tag instead.
        WriteTagSettings(config, {MakeWatchedTag("speaker", "<speaker>", "</speaker>"), MakeWatchedTag("", "<act>", "</act>")},
                         ini);
        ini.UpdateFile();
    }
    TRunResult run = RunCli({"search", "--settings", folder.Path() + "/KWIXPRO.INI", "--page-numbers", "--relative-lines",
                             "--tracked-tags", "--line-numbers", "hit", corpus});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Everything in front of the first numbered hit. The labels are padded on the left to the
    // width of the longest: "<act>" gets two spaces to match "speaker".
    EXPECT_EQ(run.Out.substr(0, run.Out.find("   1. ")),
              "\r\nPage 3, Line 12:\r\n"
              "speaker: <speaker>Kent</speaker>\r\n"
              "  <act>: N/A\r\n");

    // Without output options a block has no header.
    TRunResult plain = RunCli({"search", "--settings", folder.Path() + "/KWIXPRO.INI", "hit", corpus});
    ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
    // The settings still hold the page separator and the tags, yet the output begins at once with
    // the first hit.
    EXPECT_EQ(plain.Out.rfind("   1. ", 0), 0u) << plain.Out;
}

TEST(CliTagInfo, ARunEndedByASignalLeavesNoIndexFiles) {
    const std::string folder = BrownFolder("tagged");
    if (!std::filesystem::is_directory(folder)) FAIL() << "the sample corpus is missing under data/brown/: scripts/setup.sh installs it";
    TTestFolder temp;
    const char* previous = std::getenv("TMPDIR");
    // The value is copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string kept = previous ? previous : "";
    ::setenv("TMPDIR", temp.Path().c_str(), 1);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // Far more output than a pipe holds: the run is still writing when the reader goes away.
    pid_t pid = StartCli({"search", "--no-settings", "--line-numbers", "--page-numbers", "the", folder}, pipeFds[1], -1);
    // The pointer now only tells whether the variable was set at all; a variable that was unset is
    // removed again and not left empty.
    if (previous) ::setenv("TMPDIR", kept.c_str(), 1);
    else ::unsetenv("TMPDIR");
    ::close(pipeFds[1]);
    char buffer[4096];
    // Waits for the first output, so the reader goes away in the middle of the run and not before
    // it. The test's own write end is closed by now, so a child that ended without output makes
    // read return 0 instead of waiting forever.
    ASSERT_GT(::read(pipeFds[0], buffer, sizeof buffer), 0);
    ::close(pipeFds[0]);
    const int status = WaitCli(pid);
    // The run must end by the signal itself; an ordinary exit after a failed write would not do.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    for (const auto& item : std::filesystem::directory_iterator(temp.Path()))
        ADD_FAILURE() << "left behind: " << item.path();
}

// Every command that loads texts makes its index files only when its output needs them and takes
// them away again: the temporary folder is as empty afterwards as it was before.
TEST(CliTagInfo, NoCommandLeavesIndexFilesBehind) {
    TTestFolder texts;
    const std::string dir = texts.Path() + "/corpus";
    std::filesystem::create_directory(dir);
    for (const char* name : {"a.txt", "b.txt"})
        WriteWholeFile(dir + "/" + name, "The cat sat on the mat.\r\n<pb>\r\nThe dog saw the cat.\r\n");
    const std::vector<std::vector<std::string>> commands = {
        {"corpus", "--no-settings", dir},
        {"search", "--no-settings", "the", dir},
        {"search", "--no-settings", "--count", "the", dir},
        {"search", "--no-settings", "--line-numbers", "--page-numbers", "--relative-lines", "the", dir},
        {"freq", "--no-settings", dir},
        {"collocates", "--no-settings", "the", dir},
        {"collocation", "--no-settings", "--levels", "1l,0", "the", dir},
        {"distribution", "--no-settings", "the", dir},
    };
    for (const auto& arguments : commands) {
        // A new folder for each command, apart from the texts, so whatever is found in it was left
        // by this command.
        TTestFolder temp;
        TRunLimits limits;
        limits.TimeoutSeconds = 300;
        // Set for the child alone; the test's own environment stays as it is, unlike in the test
        // above.
        limits.Environment = {"TMPDIR=" + temp.Path()};
        const TRunResult run = RunCliWith(arguments, limits);
        // A command that failed early would leave the folder empty too, so success is checked
        // first.
        EXPECT_EQ(run.ExitCode, 0) << arguments[0] << ": " << run.Err;
        for (const auto& item : std::filesystem::directory_iterator(temp.Path()))
            ADD_FAILURE() << arguments[0] << " left behind: " << item.path();
    }
}
