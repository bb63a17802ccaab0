// Patterns that once kept kwixel-cli searching for minutes or for ever (many wildcards in a word,
// long chains of word ranges) end with the counts the matcher always gave, and patterns that could
// never match (a line break or another control character) are refused. Every run is killed
// after 300 seconds (room for a sanitizer build on a busy machine), so that a search that does
// not end fails instead of hanging the suite.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "support/CliRun.h"

using namespace clirun;

namespace {

// kwixel-cli --no-settings with arguments, killed after 300 seconds (exit code -1 then).
TRunResult RunBounded(const std::vector<std::string>& arguments) {
    std::string command = "timeout -s KILL 300 " + Quote(KWIXEL_CLI_PATH) + " --no-settings";
    for (const auto& argument : arguments) command += " " + Quote(argument);
    command += " </dev/null 2>&1";
    TRunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.Out.append(buffer.data(), n);
    int status = ::pclose(pipe);
    result.ExitCode = WIFEXITED(status) && WEXITSTATUS(status) != 137 ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int k = 0; k < times; ++k) repeated += text;
    return repeated;
}

TEST(CliHostilePatternTest, ManyWildcardsInAWordEnd) {
    // The count of the sample corpus as backtracking gave it, in about a minute.
    TRunResult stars = RunBounded({"search", "--count", "********x", BrownFolder("plain")});
    EXPECT_EQ(stars.ExitCode, 0) << stars.Out;
    EXPECT_EQ(stars.Out, "1294\n");

    TTestFolder folder;
    std::string file = folder.Write("long.txt", Repeat("a", 40) + " bbb " + Repeat("c", 200) + "d\n");
    TRunResult percents = RunBounded({"search", "--count", Repeat("%", 25), file});
    EXPECT_EQ(percents.ExitCode, 0) << percents.Out;
    EXPECT_EQ(percents.Out, "1\n");  // bbb: the other words are longer than 25
    TRunResult mixed = RunBounded({"search", "--count", Repeat("*c", 30) + "d", file});
    EXPECT_EQ(mixed.Out, "1\n");
}

TEST(CliHostilePatternTest, LongChainsOfWordRangesEnd) {
    TTestFolder folder;
    std::string file = folder.Write("x.txt", Repeat("x ", 400) + "y\n");
    struct TCase {
        std::string Pattern;
        const char* Count;
    };
    const TCase cases[] = {
        {"x" + Repeat(" @", 100) + " y", "1\n"},  // 399 words between: 100 ranges of 2 to 5 reach y
        {"x" + Repeat(" @", 100) + " z", "0\n"},
        {"x" + Repeat(" @", 50) + " y", "1\n"},  // at most 250 words: from the 150th x on
    };
    for (const TCase& item : cases) {
        TRunResult run = RunBounded({"search", "--count", item.Pattern, file});
        EXPECT_EQ(run.ExitCode, 0) << run.Out;
        EXPECT_EQ(run.Out, item.Count) << item.Pattern.size();
    }
    // Any number of words, allowed in a context pattern.
    TRunResult left = RunBounded({"search", "--count", "--left", "x" + Repeat(" @@ x", 40) + " z", "y", file});
    EXPECT_EQ(left.ExitCode, 0) << left.Out;
    EXPECT_EQ(left.Out, "0\n");
}

TEST(CliHostilePatternTest, ControlCharactersInPatternsAreRefused) {
    TTestFolder folder;
    std::string file = folder.Write("a.txt", "made up his mind\n");
    TRunResult search = RunBounded({"search", "made\nup", file});
    EXPECT_EQ(search.ExitCode, 1);
    EXPECT_EQ(search.Out, "The search term holds an invalid control character (code 10)\n");
    TRunResult left = RunBounded({"search", "--left", "made\rup", "mind", file});
    EXPECT_EQ(left.ExitCode, 1);
    EXPECT_EQ(left.Out, "The left context pattern holds an invalid control character (code 13)\n");
    TRunResult tab = RunBounded({"search", "--count", "made\t@\tmind", file});
    EXPECT_EQ(tab.Out, "1\n");
}

TEST(CliHostilePatternTest, PatternsTooLongForTheMatcherAreRefused) {
    TTestFolder folder;
    std::string file = folder.Write("a.txt", Repeat("a ", 5000) + "\n");
    // The longest pattern accepted, 1000 tokens: each match takes 1333 words, the ranges taking 2
    // each, and is found at the depth all the tokens give.
    std::string longest = "a" + Repeat(" @ a", 333) + Repeat(" a", 333);
    TRunResult run = RunBounded({"search", "--count", longest, file});
    EXPECT_EQ(run.ExitCode, 0) << run.Out;
    EXPECT_EQ(run.Out, "3\n");
    // One pattern of 200 000 words from a pattern file once overflowed the matcher's stack.
    std::string patterns = folder.Write("patterns.txt", "a" + Repeat(" @ a", 100000) + "\n");
    TRunResult refused = RunBounded({"search", "--count", "--patterns", patterns, file});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_EQ(refused.Out, "The search pattern holds more than 1000 words\n");
}

}  // namespace
