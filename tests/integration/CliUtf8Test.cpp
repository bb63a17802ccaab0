#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "support/CaseLabel.h"
#include "support/CliRun.h"
#include "support/TestFolder.h"

namespace {

// A case name as a test name: letters and digits, everything else "_".
std::string TestName(const std::string& text) {
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

using clirun::CrLfLines;
using clirun::RunCli;
using clirun::TRunResult;

const std::string Fixtures = std::string(KWIXEL_SOURCE_DIR) + "/tests/fixtures/utf8/";

struct Utf8Case {
    const char* name;
    const char* file;
    const char* pattern;            // as typed on a UTF-8 terminal
    const char* language;           // the language the script picks
    std::vector<std::string> hits;  // the hits as the saved lines show them, in UTF-8
    std::vector<int> lines;         // their line numbers
};

void PrintTo(const Utf8Case& c, std::ostream* out) { *out << CaseLabel(c.name); }

class CliUtf8Search : public testing::TestWithParam<Utf8Case> {};

// The hit between "[[" and "]]" of each numbered KWIC line, and the line number of each header.
void SplitOutput(const std::string& out, std::vector<std::string>& hits, std::vector<int>& lines) {
    for (const std::string& line : CrLfLines(out)) {
        std::size_t open = line.find("[[");
        if (open != std::string::npos) {
            std::size_t close = line.find("]]", open);
            hits.push_back(line.substr(open + 2, close - open - 2));
        }
        std::size_t at = line.find(", Line ");
        if (at != std::string::npos) lines.push_back(std::stoi(line.substr(at + 7)));
    }
}

TEST_P(CliUtf8Search, FindsEveryCaseFormAndWritesUtf8Lines) {
    const Utf8Case& c = GetParam();
    const std::string file = Fixtures + c.file;
    TRunResult run = RunCli({"search", "--no-settings", "--show-files", "--line-numbers", c.pattern, file});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, file + " is UTF-8 text best held by code page " + std::string(c.language) + "\n");
    std::vector<std::string> hits;
    std::vector<int> lines;
    SplitOutput(run.Out, hits, lines);
    EXPECT_EQ(hits, c.hits);
    EXPECT_EQ(lines, c.lines);

    TRunResult count = RunCli({"search", "--no-settings", "--count", c.pattern, file});
    EXPECT_EQ(count.Out, std::to_string(c.hits.size()) + "\n");

    // Read as code-page bytes, the two-byte letters have no case partners and the pattern's
    // letters are not the text's.
    TRunResult raw = RunCli({"search", "--no-settings", "--encoding", "cp", "--count", c.pattern, file});
    EXPECT_EQ(raw.ExitCode, 0) << raw.Err;
    EXPECT_LT(std::stoi(raw.Out), static_cast<int>(c.hits.size()));
}

const Utf8Case utf8Cases[] = {
    {"Czech", "czech.txt", "kůň", "1250: the language is now Czech.", {"kůň", "Kůň", "KŮŇ", "kůň"}, {1, 2, 2, 3}},
    {"Greek", "greek.txt", "γ?τα", "1253: the language is now Greek.", {"γάτα", "ΓΑΤΑ", "γάτα"}, {1, 2, 3}},
    {"Russian", "russian.txt", "кошка", "1251: the language is now Russian.", {"Кошка", "КОШКА", "кошка"}, {1, 2, 3}},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, CliUtf8Search, testing::ValuesIn(utf8Cases),
                         [](const auto& info) { return TestName(info.param.name); });

TEST(CliUtf8, OutputEncodingChoosesTheCodePageOrUtf8) {
    const std::string file = Fixtures + "russian.txt";
    TRunResult cp = RunCli({"search", "--no-settings", "--output-encoding", "cp", "кошка", file});
    ASSERT_EQ(cp.ExitCode, 0) << cp.Err;
    // "Кошка" in code page 1251.
    EXPECT_NE(cp.Out.find("[[\xCA\xEE\xF8\xEA\xE0]]"), std::string::npos) << cp.Out;

    // A code-page corpus is written in UTF-8 only when asked.
    TTestFolder folder;
    std::string latin = folder.Write("latin.txt", "un caf\xE9 noir\r\n");
    TRunResult plain = RunCli({"search", "--no-settings", "caf*", latin});
    EXPECT_NE(plain.Out.find("[[caf\xE9]]"), std::string::npos) << plain.Out;
    EXPECT_EQ(plain.Err, "");
    TRunResult utf8 = RunCli({"search", "--no-settings", "--output-encoding", "utf-8", "caf*", latin});
    EXPECT_NE(utf8.Out.find("[[caf\xC3\xA9]]"), std::string::npos) << utf8.Out;

    // Word lists follow the same rule.
    TRunResult freq = RunCli({"freq", "--no-settings", "--min", "1", file});
    ASSERT_EQ(freq.ExitCode, 0) << freq.Err;
    EXPECT_NE(freq.Out.find("кошка"), std::string::npos) << freq.Out;
}

TEST(CliUtf8, ACafeInUtf8IsFoundInBothCases) {
    TTestFolder folder;
    std::string text = folder.Write("cafe.txt", "caf\xC3\xA9 and CAF\xC3\x89\r\n");
    TRunResult run = RunCli({"search", "--no-settings", "--count", "café", text});
    EXPECT_EQ(run.Out, "2\n") << run.Err;
    EXPECT_EQ(run.Err, "");  // held by the default code page: nothing to say
}

TEST(CliUtf8, InvalidUtf8FallsBackToTheCodePageWithANotice) {
    TTestFolder folder;
    std::string text = folder.Write("broken.txt", "caf\xC3\xA9 then caf\xE9\r\n");
    TRunResult run = RunCli({"search", "--no-settings", "caf\xE9", text});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, text + " is not valid UTF-8: read in code page 1252\n");
    // The code-page byte is found, and the output is written as it was read.
    EXPECT_NE(run.Out.find("[[caf\xE9]]"), std::string::npos) << run.Out;

    TRunResult asked = RunCli({"search", "--no-settings", "--encoding", "utf-8", "--count", "caf*", text});
    EXPECT_EQ(asked.Err, text + " is not valid UTF-8: read in code page 1252\n");
    EXPECT_EQ(asked.Out, "2\n");
}

TEST(CliUtf8, CharactersOutsideTheCodePageAreCountedOncePerFile) {
    TTestFolder folder;
    std::string text = folder.Write("mixed.txt", "Кошка and κόσμος and κόσμος\r\n");
    TRunResult run = RunCli({"search", "--no-settings", "--count", "and", text});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The twelve Greek letters outweigh the five Cyrillic ones, which are replaced.
    EXPECT_EQ(run.Err, text + " is UTF-8 text best held by code page 1253: the language is now Greek.\n" +
                           "5 characters of " + text + " are not in code page 1253\n");
    EXPECT_EQ(run.Out, "2\n");
}

TEST(CliUtf8, BadEncodingValuesAreUsageErrors) {
    for (const char* option : {"--encoding", "--output-encoding"}) {
        TRunResult run = RunCli({"search", "--no-settings", option, "latin1", "x", Fixtures + "greek.txt"});
        EXPECT_EQ(run.ExitCode, 2) << option;
        EXPECT_NE(run.Err.find(std::string(option) + ": expected auto, utf-8 or cp, got 'latin1'"), std::string::npos)
            << run.Err;
    }
}

}  // namespace
