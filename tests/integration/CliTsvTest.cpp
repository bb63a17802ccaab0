// kwixel-cli --format tsv, read back with Python's csv module (tests/integration/tsv_rows.py):
// the search rows agree hit for hit with the saved concordance of the same run (file, number,
// line, the line around the hit, and the corpus bytes at the offset); tabs and line breaks of the
// text never split a cell; freq, collocates and distribution give the numbers of their text
// forms; the commands that write only tab-separated rows take --format tsv, and a format they
// cannot write is bad usage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseLabel.h"
#include "support/CliRun.h"
#include "support/TestFolder.h"

using namespace clirun;

namespace {

// The rows of a TSV output as tsv_rows.py reads them: the header first.
std::vector<std::string> ReadBack(const TTestFolder& folder, const std::string& tsv) {
    // The reader script takes a file, so the output is stored first. For the search tests a row
    // comes back as six parts joined by "|": the number of cells, the file, the hit's number, the
    // line, the context with the marked hit, and the text found at the offset. For other tables
    // the first part is the number of cells as well.
    const std::string file = folder.File("out.tsv");
    WriteWholeFile(file, tsv);
    return LfLines(TestScriptOutput("tsv_rows.py", {file}));
}

// Keeps empty cells: n separators always give n + 1 cells, so "a||b" gives three and an empty text
// gives one. The checks on cell counts depend on this.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> cells;
    std::size_t start = 0, end;
    while ((end = text.find(by, start)) != std::string::npos) {
        cells.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    cells.push_back(text.substr(start));
    return cells;
}

// Thirteen names, the "13" that the rows below must report as their number of cells.
const std::string ConcordanceHeader = "file|number|offset|line|left|hit|right|L3|L2|L1|R1|R2|R3";

std::vector<std::string> Brown(std::initializer_list<const char*> names) {
    std::vector<std::string> files;
    for (const char* name : names) files.push_back(BrownFolder("plain") + "/" + name);
    return files;
}

// What a case adds to the common command line; an empty list is the plain search.
struct CliTsvSearchCase {
    std::vector<std::string> options;
};

// GoogleTest finds this function through the type of its argument, so it has to stay in the
// namespace of CliTsvSearchCase.
void PrintTo(const CliTsvSearchCase& c, std::ostream* out) {
    std::string label;
    for (const auto& option : c.options) label += option + " ";
    *out << CaseLabel(label.empty() ? "plain" : label);
}

class CliTsvSearchCases : public ::testing::TestWithParam<CliTsvSearchCase> {};

TEST_P(CliTsvSearchCases, EveryRowAgreesWithTheSavedConcordance) {
    TTestFolder folder;
    std::vector<std::string> arguments = {"search", "--no-settings", "-e", "the * of", "-e", "in @ and"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    for (const std::string& file : Brown({"ca01.txt", "cb02.txt", "cf03.txt"})) arguments.push_back(file);
    // Copied before the two command lines part, so both runs share patterns, options and file
    // order and their hits can be compared one by one.
    std::vector<std::string> textArguments = arguments;
    // The saved form names file and line only on request, while the table has columns for them in
    // any case.
    textArguments.insert(textArguments.end(), {"--show-files", "--line-numbers"});
    arguments.insert(arguments.end(), {"--format", "tsv"});

    const TRunResult text = RunCli(textArguments);
    const TRunResult tsv = RunCli(arguments);
    ASSERT_EQ(text.ExitCode, 0) << text.Err;
    ASSERT_EQ(tsv.ExitCode, 0) << tsv.Err;

    // The saved form: "FILE, Line N:" above "   K. LINE".
    std::vector<std::string> expected;
    // Keeps the last heading read, which supplies file and line for the numbered line that follows
    // it.
    std::string heading;
    for (const std::string& line : CrLfLines(text.Out)) {
        if (!line.empty() && line.back() == ':') {
            heading = line.substr(0, line.size() - 1);
            continue;
        }
        const std::size_t dot = line.find(". ");
        if (line.empty() || dot == std::string::npos) continue;
        // Searched from the right, so a path that happens to contain the same words does no harm.
        // The separator has 7 characters, which is why the number is read from comma + 7.
        const std::size_t comma = heading.rfind(", Line ");
        ASSERT_NE(comma, std::string::npos) << heading;
        std::string shown = line.substr(dot + 2);
        // The table writes tabs and carriage returns of the text as spaces, so the saved line is
        // brought to the same form before comparing.
        for (char& c : shown)
            if (c == '\t' || c == '\r') c = ' ';
        // The hit's number is padded on the left: in "   1. LINE" the first character that is no
        // space is at 3 and the dot at 4, which leaves "1".
        expected.push_back(heading.substr(0, comma) + "|" + line.substr(line.find_first_not_of(' '), dot - line.find_first_not_of(' ')) +
                           "|" + heading.substr(comma + 7) + "|" + shown);
    }
    ASSERT_GT(expected.size(), 20u);

    const std::vector<std::string> rows = ReadBack(folder, tsv.Out);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], ConcordanceHeader);
    // Has to be an ASSERT: the loop reads rows[i + 1] for each expected hit.
    ASSERT_EQ(rows.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string> cells = Split(rows[i + 1], '|');
        ASSERT_EQ(cells.size(), 6u) << rows[i + 1];
        EXPECT_EQ(cells[0], "13");
        EXPECT_EQ(cells[1] + "|" + cells[2] + "|" + cells[3] + "|" + cells[4], expected[i]);
        // The offset is where the hit's first word stands in the file.
        const std::string hit = cells[4].substr(cells[4].find("[[") + 2);
        EXPECT_EQ(cells[5], hit.substr(0, hit.find_first_of(" ]"))) << rows[i + 1];
    }
}

// Sorting checks that both forms put the hits in the same order, and the word context that both
// cut the line at the same places.
INSTANTIATE_TEST_SUITE_P(Options, CliTsvSearchCases,
                         ::testing::Values(CliTsvSearchCase{{}}, CliTsvSearchCase{{"--sort", "1r,1l"}},
                                           CliTsvSearchCase{{"--context", "words:4"}}));

TEST(CliTsvTest, TabsAndLineBreaksOfTheTextNeverSplitACell) {
    TTestFolder folder;
    const std::string text = folder.File("tabs.txt");
    // The hit's own line has only five characters on either side of "pivot", so a context of 20
    // characters takes in line breaks before and after it as well as the tabs.
    WriteWholeFile(text, "one\ttwo\r\nthree\r\nfour\tpivot\tfive\r\n\r\nsix seven\r\n");
    const TRunResult run = RunCli({"search", "--no-settings", "--format", "tsv", "--context", "chars:20", "pivot", text});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string> rows = ReadBack(folder, run.Out);
    // The header and a single hit; a line break that got through into a cell would disturb this
    // count.
    ASSERT_EQ(rows.size(), 2u) << run.Out;
    const std::vector<std::string> cells = Split(rows[1], '|');
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0], "13");
    EXPECT_EQ(cells[2], "1");
    EXPECT_EQ(cells[3], "3") << "the hit stands on the third line";
    EXPECT_EQ(cells[5], "pivot");
    EXPECT_EQ(cells[4].find('\t'), std::string::npos);
    // The tabs beside the hit have become one space each.
    EXPECT_NE(cells[4].find("four [[pivot]] five"), std::string::npos) << cells[4];
}

TEST(CliTsvTest, FreqCollocatesAndDistributionRowsCarryTheNumbersOfTheirTextForms) {
    TTestFolder folder;
    const std::vector<std::string> files = Brown({"ca01.txt", "ca02.txt"});
    // Takes the arguments by value, because the two files are appended to them; every table below
    // is thus made from the same texts.
    auto run = [&files](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), files.begin(), files.end());
        TRunResult result = RunCli(arguments);
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        return result;
    };

    // freq: "%10d: %1.4f%% word" against rank, word, freq, pct.
    const std::vector<std::string> freqText = CrLfLines(run({"freq", "--no-settings", "--min", "2"}).Out);
    const std::vector<std::string> freqRows = ReadBack(folder, run({"freq", "--no-settings", "--min", "2", "--format", "tsv"}).Out);
    ASSERT_EQ(freqRows.at(0), "rank|word|freq|pct");
    // The text form has two lines above its entries and the table one, so the text line i belongs
    // to the table row i - 1.
    ASSERT_EQ(freqRows.size(), freqText.size() - 1);
    for (std::size_t i = 2; i < freqText.size(); ++i) ASSERT_EQ(Split(freqRows[i - 1], '|').at(0), "4") << freqRows[i - 1];
    {
        // Split at the tabs directly, because the rows from ReadBack begin with the number of
        // cells and not with the rank.
        const std::string tsv = run({"freq", "--no-settings", "--min", "2", "--format", "tsv"}).Out;
        const std::vector<std::string> rows = CrLfLines(tsv);
        for (std::size_t i = 2; i < freqText.size(); ++i) {
            const std::vector<std::string> cells = Split(rows[i - 1], '\t');
            const std::string& line = freqText[i];
            const std::size_t colon = line.find(':');
            EXPECT_EQ(cells.at(0), std::to_string(i - 1));
            EXPECT_EQ(cells.at(2), line.substr(line.find_first_not_of(' '), colon - line.find_first_not_of(' ')));
            // In "        12: 0.5000% word" the percentage starts two characters after the colon
            // and ends before the next space, "0.5000%". The table has the number without the
            // sign, so it is added here.
            EXPECT_EQ(cells.at(3) + "%", line.substr(colon + 2, line.find(' ', colon + 2) - colon - 2));
            // The word is all that follows the space after the percentage.
            EXPECT_EQ(cells.at(1), line.substr(line.find(' ', colon + 2) + 1));
        }
    }

    // collocates: the same eight cells as the window's lines.
    const std::vector<std::string> collocateText = CrLfLines(run({"collocates", "--no-settings", "--min", "1", "the"}).Out);
    const std::vector<std::string> collocateRows = CrLfLines(run({"collocates", "--no-settings", "--min", "1", "--format", "tsv", "the"}).Out);
    ASSERT_EQ(collocateRows.at(0), "L2count\tL2\tL1count\tL1\tR1count\tR1\tR2count\tR2");
    ASSERT_EQ(collocateRows.size(), collocateText.size() - 1);
    // The window's lines end with a tab after the last cell and the table's rows do not, so one is
    // added before comparing.
    for (std::size_t i = 2; i < collocateText.size(); ++i)
        EXPECT_EQ(collocateRows[i - 1] + "\t", collocateText[i]);

    // distribution: percent, last line and hits of each slice.
    const std::vector<std::string> distributionText = CrLfLines(run({"distribution", "--no-settings", "--step", "10", "the"}).Out);
    const std::vector<std::string> distributionRows =
        CrLfLines(run({"distribution", "--no-settings", "--step", "10", "--format", "tsv", "the"}).Out);
    ASSERT_EQ(distributionRows.at(0), "percent\tline\thits");
    // Steps of 10 percent make ten slices: with one heading line the table has 11 lines, with two
    // the text form has 12.
    ASSERT_EQ(distributionRows.size(), 11u);
    ASSERT_EQ(distributionText.size(), 12u);
    for (std::size_t i = 1; i < distributionRows.size(); ++i) {
        std::vector<std::string> numbers;
        // The text form aligns its columns with spaces, and Split turns each extra space into an
        // empty part, which is dropped here.
        for (const std::string& part : Split(distributionText[i + 1], ' '))
            if (!part.empty()) numbers.push_back(part);
        EXPECT_EQ(Split(distributionRows[i], '\t'), numbers);
    }
}

TEST(CliTsvTest, TheFormatOptionTakesOnlyWhatACommandCanWrite) {
    const std::string file = BrownFolder("plain") + "/ca01.txt";
    const TRunResult ngrams = RunCli({"ngrams", "--no-settings", "--n", "2", "--min", "3", file});
    const TRunResult ngramsTsv = RunCli({"ngrams", "--no-settings", "--n", "2", "--min", "3", "--format", "tsv", file});
    ASSERT_EQ(ngrams.ExitCode, 0) << ngrams.Err;
    EXPECT_EQ(ngramsTsv.Out, ngrams.Out) << "n-grams are tab-separated already";
    // The text serves as its own reference; only the acceptance of the option is tested, not the
    // rows.
    EXPECT_EQ(RunCli({"keywords", "--no-settings", "--format", "tsv", "--reference", file, file}).ExitCode, 0);
    // "csv" is known to no command here. ngrams, keywords and freq with --dispersion write nothing
    // but tab-separated rows and so refuse "text", and collocation refuses "tsv".
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"search", "--no-settings", "--format", "csv", "the", file},
          {"ngrams", "--no-settings", "--format", "text", file},
          {"keywords", "--no-settings", "--format", "text", "--reference", file, file},
          {"freq", "--no-settings", "--dispersion", "--format", "text", file},
          {"collocation", "--no-settings", "--levels", "1l,0,1r", "--format", "tsv", "the", file}}) {
        const TRunResult run = RunCli(bad);
        EXPECT_EQ(run.ExitCode, 2) << bad[0] << ": " << run.Err;
        // The format has to be refused before anything is written, so that no half table reaches
        // the reader.
        EXPECT_TRUE(run.Out.empty());
    }
}

}  // namespace
