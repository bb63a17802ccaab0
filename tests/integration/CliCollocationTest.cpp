// kwixel-cli collocation: on the sample corpus, the rows for "the" (more hits than 16 bits can
// count) against an independent count (collocation_counter.py, written from the word rules
// alone); on a small text, the exact saved text with case ignored or kept, gaps, --show and
// --output, and the usage errors of --levels and --show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/CliRun.h"

using namespace clirun;

namespace {

struct TExpectedCount {
    long long Hits = 0;
    std::vector<std::string> Rows;  // "count<TAB>text", by decreasing count, then by text
};

TExpectedCount CountWithPython(const std::string& folder, const std::string& word, const std::string& levels) {
    const std::string output = TestScriptOutput("collocation_counter.py", {folder, word, levels});
    TExpectedCount count;
    std::size_t start = 0, end;
    bool first = true;
    while ((end = output.find('\n', start)) != std::string::npos) {
        std::string line = output.substr(start, end - start);
        if (first) count.Hits = std::stoll(line);
        else count.Rows.push_back(line);
        first = false;
        start = end + 1;
    }
    if (first) throw std::runtime_error("no output from collocation_counter.py");
    return count;
}

std::string Share(long long count, long long hits) {
    char text[64];
    std::snprintf(text, sizeof text, "%1.4f%%", static_cast<double>(count) / static_cast<double>(hits) * 100.0);
    return text;
}

TEST(CliCollocationTest, RowsMatchAnIndependentCountOverTheSampleCorpus) {
    const struct {
        const char* Levels;
        const char* Caption;
    } cases[] = {
        {"0", "Advanced Collocation - 0"},
        {"1l,0,1r", "Advanced Collocation - 1L, 0, 1R"},
        {"2L, 1R", "Advanced Collocation - 2L, 1R"},
        {"3l-1l", "Advanced Collocation - 3L, 2L, 1L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Levels);
        TRunResult run = RunCli({"collocation", "--no-settings", "--levels", c.Levels, "the", BrownFolder("plain")});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        std::string levels = c.Levels;
        levels.erase(std::remove(levels.begin(), levels.end(), ' '), levels.end());
        std::transform(levels.begin(), levels.end(), levels.begin(), [](char ch) { return char(std::tolower(ch)); });
        if (levels == "3l-1l") levels = "3l,2l,1l";
        const TExpectedCount expected = CountWithPython(BrownFolder("plain"), "the", levels);
        ASSERT_GT(expected.Hits, 65535);

        std::vector<std::string> lines = CrLfLines(run.Out);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], c.Caption);
        EXPECT_EQ(lines[1], "");
        // Every row: count, its share of all hits, the text; counts never grow down the list and
        // add up to the number of hits.
        std::vector<std::string> rows;
        long long total = 0, previous = expected.Hits;
        for (std::size_t i = 2; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::size_t tab1 = line.find('\t');
            const std::size_t tab2 = line.find('\t', tab1 + 1);
            ASSERT_NE(tab2, std::string::npos) << line;
            const long long count = std::stoll(line.substr(0, tab1));
            EXPECT_EQ(line.substr(tab1 + 1, tab2 - tab1 - 1), Share(count, expected.Hits)) << line;
            EXPECT_LE(count, previous) << line;
            previous = count;
            total += count;
            rows.push_back(line.substr(0, tab1) + "\t" + line.substr(tab2 + 1));
        }
        EXPECT_EQ(total, expected.Hits);
        // Equal counts stand in the order the count's sort leaves them: compared as one order.
        std::stable_sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
            const long long ca = std::stoll(a), cb = std::stoll(b);
            return ca != cb ? ca > cb : a.substr(a.find('\t')) < b.substr(b.find('\t'));
        });
        EXPECT_EQ(rows.size(), expected.Rows.size());
        EXPECT_TRUE(rows == expected.Rows);
    }
}

TEST(CliCollocationTest, WritesTheResultWindowText) {
    TTestFolder folder;
    const std::string corpus =
        folder.Write("c.txt", "The cat sat. the cat ran. A dog sat on the cat mat. the Cat sat. the cat sat.");
    const struct {
        std::vector<std::string> Options;
        const char* Out;
    } cases[] = {
        {{"--levels", "1l,0,1r"},
         "Advanced Collocation - 1L, 0, 1R\r\n\r\n3\t60.0000%\tthe cat sat\r\n1\t20.0000%\tthe cat ran\r\n"
         "1\t20.0000%\tthe cat mat\r\n"},
        {{"--levels", "1l,0,1r", "--show", "1"}, "Advanced Collocation - 1L, 0, 1R\r\n\r\n3\t60.0000%\tthe cat sat\r\n"},
        {{"--levels", "1l,0,1r", "--show", "10", "--case-sensitive"},
         // Equal counts, from collation order (lower case first), where the count's sort leaves them.
         "Advanced Collocation - 1L, 0, 1R\r\n\r\n1\t25.0000%\tthe cat sat\r\n1\t25.0000%\tThe cat sat\r\n"
         "1\t25.0000%\tthe cat mat\r\n1\t25.0000%\tthe cat ran\r\n"},
        // The first hit has no second left word: its text starts with the gap.
        {{"--levels", "2l,1r"},
         "Advanced Collocation - 2L, 1R\r\n\r\n1\t20.0000%\tsat ... ran\r\n1\t20.0000%\tsat ... sat\r\n"
         "1\t20.0000%\ton ... mat\r\n1\t20.0000%\t ... sat\r\n1\t20.0000%\tmat ... sat\r\n"},
    };
    for (const auto& c : cases) {
        TRunResult run = RunCommand("collocation", c.Options, {"cat", corpus});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Out, c.Out) << c.Options[1];
    }

    const std::string out = folder.Path() + "/out.txt";
    TRunResult toFile = RunCli({"collocation", "--no-settings", "--levels", "0", "--output", out, "cat", corpus});
    ASSERT_EQ(toFile.ExitCode, 0) << toFile.Err;
    EXPECT_EQ(toFile.Out, "");
    EXPECT_EQ(ReadWholeFile(out), "Advanced Collocation - 0\r\n\r\n5\t100.0000%\tcat\r\n");
}

TEST(CliCollocationTest, BadLevelsAndCountsAreUsageErrors) {
    TTestFolder folder;
    const std::string corpus = folder.Write("c.txt", "the cat sat");
    const struct {
        std::vector<std::string> Options;
        const char* Message;
    } cases[] = {
        {{"--levels", "1r,1l"}, "Invalid order in Customised Collocation."},
        {{"--levels", "1l,1l"}, "Duplicated Item in Customised Collocation."},
        {{"--levels", "1lr"}, "Unknown item in Customised Collocation."},
        {{"--levels", "orig"}, "Unknown item in Customised Collocation."},
        {{"--levels", ""}, "--levels"},
        {{}, "--levels is required"},
        {{"--levels", "0", "--show", "x"}, "--show"},
        {{"--levels", "0", "--show", "-1"}, "--show"},
    };
    for (const auto& c : cases) {
        TRunResult run = RunCommand("collocation", c.Options, {"cat", corpus});
        EXPECT_EQ(run.ExitCode, 2) << c.Message;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
}

}  // namespace
