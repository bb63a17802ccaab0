// kwixel-cli freq and collocates on the sample corpus against an independent counter
// (freq_counter.py, written from the word rules alone): the first lines of the frequency file,
// the number of distinct words, and the corpus word total the count pass sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "corpus/CorpusRegistry.h"
#include "frequency/CountWords.h"
#include "text/CharTables.h"
#include "support/CliRun.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"

using namespace clirun;

namespace {

// Checks word counting two ways: through the command line, by comparing printed text and exit
// codes, and inside this process, by loading a Program and calling CountCorpusWords on it.
// CountWithPython turns the script's text into the struct below, and BrownCount keeps one such
// result for both Brown tests. The remaining tests write texts of a dozen words or so, small
// enough for their expected tables to be counted by hand.
struct TIndependentCount {
    long long Total = 0;
    std::size_t Distinct = 0;
    std::vector<std::string> TopLines;
};

// Expects the total on the first line, the distinct count on the second and ready-formatted
// frequency lines after them. Only text ended by a line feed becomes a line, so an unterminated
// tail is dropped.
TIndependentCount CountWithPython(const std::string& folder, int top) {
    const std::string output = TestScriptOutput("freq_counter.py", {folder, std::to_string(top)});
    TIndependentCount count;
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = output.find('\n', start)) != std::string::npos) {
        lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 2) throw std::runtime_error("no output from freq_counter.py");
    count.Total = std::stoll(lines[0]);
    count.Distinct = std::stoul(lines[1]);
    count.TopLines.assign(lines.begin() + 2, lines.end());
    return count;
}

// The script runs at the first call only and later callers share the result. If it throws, the
// static stays uninitialised and the next call runs the script again.
const TIndependentCount& BrownCount() {
    static const TIndependentCount count = CountWithPython(BrownFolder("plain"), 20);
    return count;
}

TEST(CliFreqTest, FirstLinesAndEntriesMatchAnIndependentCount) {
    const TIndependentCount& expected = BrownCount();
    TRunResult top = RunCli({"freq", "--no-settings", BrownFolder("plain")});
    ASSERT_EQ(top.ExitCode, 0) << top.Err;
    std::vector<std::string> lines = CrLfLines(top.Out);
    // Two heading lines plus the 20 entries asked of the script; the iterator range below would
    // run past the end with fewer.
    ASSERT_GE(lines.size(), 22u);
    EXPECT_EQ(lines[0], "Batch Frequency Data - Frequency Order");
    EXPECT_EQ(lines[1], std::string(38, '-'));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 22), expected.TopLines);

    // A minimum of 1 keeps words that occur once, so the entries after the two heading lines
    // number exactly the distinct words.
    TRunResult all = RunCli({"freq", "--no-settings", "--min", "1", "--alphabetical", BrownFolder("plain")});
    ASSERT_EQ(all.ExitCode, 0) << all.Err;
    std::vector<std::string> allLines = CrLfLines(all.Out);
    EXPECT_EQ(allLines[0], "Batch Frequency Data - Alphabetical Order");
    EXPECT_EQ(allLines.size() - 2, expected.Distinct);
}

TEST(CliFreqTest, CorpusWordTotalMatchesTheIndependentTotal) {
    TTestFolder folder;
    // Declared before the program, which is given its address, so it is destroyed after the
    // program.
    TFakeMessages messages;
    Program program(TProgramFolders{folder.Folder(), folder.Folder(), folder.Folder()});
    program.Config.SetDefaults();
    RebuildCharTables(program);
    program.SetUserInterface(&messages, nullptr);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(BrownFolder("plain"))) names.push_back(entry.path().string());
    // A directory iterator gives its entries in no specified order; sorting makes the load order
    // the same on each run.
    std::sort(names.begin(), names.end());
    program.Registry->LoadCorpusFiles(names);
    // A text left out would lower the total, so the test stops here rather than report a
    // misleading count.
    ASSERT_EQ(program.Registry->Count(), static_cast<int>(names.size()));
    std::unique_ptr<TFreqList> list = CountCorpusWords(program);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(program.CorpusWordTotal, BrownCount().Total);
    EXPECT_EQ(list->Count(), BrownCount().Distinct);
}

TEST(CliFreqTest, OutputFileStopListAndUsage) {
    TTestFolder folder;
    // The stop words differ in case from the text on purpose: THE must remove both The and the.
    std::string stop = folder.Write("stop.txt", "THE\r\nof\r\n");
    std::string corpus = folder.Write("c.txt", "The cat of the dog. The cat sat; a dog, of course.");
    std::string out = folder.Path() + "/out.txt";
    TRunResult run = RunCli({"freq", "--no-settings", "--min", "2", "--stop-list", stop, "--output", out, corpus});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    // Stop words are not listed but still count in the percentage base: the text has 12 words, and
    // 2 / 12 gives 16.6667%.
    EXPECT_EQ(ReadWholeFile(out),
              "Batch Frequency Data - Frequency Order\r\n--------------------------------------\r\n"
              "         2: 16.6667% cat\r\n         2: 16.6667% dog\r\n");
    // With case kept, The occurs twice and the once, so four words reach the minimum; with the two
    // heading lines that makes 6.
    TRunResult cased = RunCli({"freq", "--no-settings", "--case-sensitive", "--min", "2", corpus});
    EXPECT_EQ(CrLfLines(cased.Out).size(), 6u) << cased.Out;  // The, cat, dog, of
    // A bad option value or an absent corpus exits with 2, while a stop list that cannot be loaded
    // exits with 1.
    EXPECT_EQ(RunCli({"freq", "--no-settings", "--min", "0", corpus}).ExitCode, 2);
    EXPECT_EQ(RunCli({"freq", "--no-settings"}).ExitCode, 2);
    TRunResult missing = RunCli({"freq", "--no-settings", "--stop-list", folder.Path() + "/none.txt", corpus});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_NE(missing.Err.find("Unable to load stop-list words from file"), std::string::npos) << missing.Err;
}

TEST(CliCollocatesTest, WritesTheCollocateWindowText) {
    TTestFolder folder;
    std::string corpus = folder.Write("c.txt", "a big dog ran. the big dog sat. one big dog, the Big cat.");
    // Each row holds four count and word pairs: 2-Left, 1-Left, 1-Right and 2-Right. The columns
    // are ranked separately, so words in one row need not come from the same hit. In 1-Right, dog
    // follows three of the four hits and cat one.
    TRunResult run = RunCli({"collocates", "--no-settings", "--min", "1", "--lines", "2", "big", corpus});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The last hit ends the file: its 2-Right word is the empty word.
    EXPECT_EQ(run.Out, "Word: big\r\n\r\n1\tsat\t2\tthe\t3\tdog\t1\tthe\t\r\n1\tran\t1\tone\t1\tcat\t1\tsat\t\r\n");
    // Only the (2) and dog (3) reach the minimum; the outer columns stay empty but keep their
    // tabs, so positions do not shift.
    TRunResult common = RunCli({"collocates", "--no-settings", "--min", "2", "big", corpus});
    EXPECT_EQ(common.Out, "Word: big\r\n\r\n\t\t2\tthe\t3\tdog\t\t\t\r\n");
}

}  // namespace
