// kwixel-cli distribution: on the sample corpus, the table for "the" in steps of 10% against an
// independent count made from line numbers (distribution_counter.py); on two small texts, the
// exact saved table for the corpus and for one file, with the line indexes the run collects
// itself; the usage errors of --step and --file.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/CliRun.h"

using namespace clirun;

namespace {

std::vector<std::string> CountWithPython(const std::string& folder, const std::string& word, const std::string& step) {
    const std::string output = TestScriptOutput("distribution_counter.py", {folder, word, step});
    std::vector<std::string> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        int percent = 0, last = 0, hits = 0;
        std::istringstream(line) >> percent >> last >> hits;
        char row[64];
        std::snprintf(row, sizeof row, "%3d%8d%7d", percent, last, hits);
        rows.push_back(row);
    }
    return rows;
}

TEST(CliDistributionTest, TableMatchesAnIndependentCountOverTheSampleCorpus) {
    TRunResult run = RunCli({"distribution", "--no-settings", "--step", "10", "the", BrownFolder("plain")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string> expected = CountWithPython(BrownFolder("plain"), "the", "10");
    ASSERT_EQ(expected.size(), 10u);
    std::vector<std::string> lines = CrLfLines(run.Out);
    ASSERT_EQ(lines.size(), 12u) << run.Out;
    EXPECT_EQ(lines[0], "  %     Line    Hits");
    EXPECT_EQ(lines[1], "--------------------");
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i + 2], expected[i]) << "bucket " << i + 1;
}

TEST(CliDistributionTest, WritesTheSavedTableForTheCorpusOrOneFile) {
    TTestFolder folder;
    // a: 5 lines, hits on lines 1, 3, 3 and 5; b: 4 lines, hits on lines 2 and 4 (the last, no break).
    const std::string a = folder.Write("a.txt", "the\nx\nthe the\ny\nthe\n");
    const std::string b = folder.Write("b.txt", "x\nthe\ny\nthe");
    const struct {
        std::vector<std::string> Options;
        const char* Table;
    } cases[] = {
        // 10 lines over the two files: a's last (empty) line 6 ends at b's start.
        {{"--step", "50"}, "  %     Line    Hits\r\n--------------------\r\n 50       5      4\r\n100      10      2\r\n"},
        {{"--step", "33"},
         "  %     Line    Hits\r\n--------------------\r\n 33       3      3\r\n 66       7      1\r\n 99      10      2\r\n"},
        // a alone: 6 lines (the final break starts an empty one).
        {{"--file", "1", "--step", "50"},
         "  %     Line    Hits\r\n--------------------\r\n 50       3      3\r\n100       6      1\r\n"},
        // b alone: 4 lines force 25% unless 50% is chosen.
        {{"--file", "2", "--step", "10"},
         "  %     Line    Hits\r\n--------------------\r\n 25       1      0\r\n 50       2      1\r\n 75       3      0\r\n"
         "100       4      1\r\n"},
        {{"--file", "2", "--step", "50"}, "  %     Line    Hits\r\n--------------------\r\n 50       2      1\r\n100       4      1\r\n"},
    };
    for (const auto& c : cases) {
        TRunResult run = RunCommand("distribution", c.Options, {"the", a, b});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Out, c.Table) << c.Options[1];
    }
    const std::string saved = folder.Path() + "/table.txt";
    TRunResult run = RunCli({"distribution", "--no-settings", "--step", "50", "--output", saved, "the", a, b});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(ReadWholeFile(saved), cases[0].Table);
}

TEST(CliDistributionTest, BadStepsAndFilesAreUsageErrors) {
    TTestFolder folder;
    const std::string corpus = folder.Write("c.txt", "the cat sat");
    const struct {
        std::vector<std::string> Options;
        const char* Message;
    } cases[] = {
        {{"--step", "3"}, "kwixel-cli: --step: "},
        {{"--step", "x"}, "kwixel-cli: --step: "},
        {{"--step", "100"}, "kwixel-cli: --step: "},
        {{"--file", "-1"}, "kwixel-cli: --file: "},
        {{"--file", "2"}, "kwixel-cli: --file: "},
    };
    for (const auto& c : cases) {
        TRunResult run = RunCommand("distribution", c.Options, {"the", corpus});
        EXPECT_EQ(run.ExitCode, 2) << c.Options[1];
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
}

}  // namespace
