// kwixel-cli associations, keywords, ngrams and freq --dispersion: on the sample corpus against
// independent computations (stats_counter.py, written from the word rules and the definitions of
// the measures); on small texts, clusters, sentence boundaries, a saved word list as reference,
// the stop list, --output, and the usage errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/CliRun.h"
#include "support/TestFolder.h"

using namespace clirun;

namespace {

// The header and the first rows of a run's table.
std::vector<std::string> Head(const TRunResult& run, std::size_t rows) {
    // The header comes on top of the count: for 20 rows up to 21 lines are returned. A shorter
    // table comes back as it is and then fails the comparison with the expected lines.
    std::vector<std::string> lines = CrLfLines(run.Out);
    // Only cut, never extend: resize on a shorter table would append empty lines.
    if (lines.size() > rows + 1) lines.resize(rows + 1);
    return lines;
}

// Splits the plain texts in two by file name: true gives the names that start with "ca", false
// gives all the others. The two calls share no file and together cover the folder, which the
// keyword test relies on for its texts and its reference.
std::vector<std::string> BrownFiles(bool news) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(BrownFolder("plain")))
        if ((entry.path().filename().string().rfind("ca", 0) == 0) == news) files.push_back(entry.path().string());
    // The directory iterator promises no order; sorting makes the command line the same on every
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(CliStatsTest, CollocatesOfTheByMutualInformationMatchAnIndependentCount) {
    const std::vector<std::string> expected =
        LfLines(TestScriptOutput("stats_counter.py", {"associations", BrownFolder("plain"), "the", "5", "5", "5", "20"}));
    // Header and twenty rows. A script that printed less would otherwise show up only as a
    // confusing difference between the tables.
    ASSERT_EQ(expected.size(), 21u);
    // The span, the minimum and the row count stand in the script's arguments too, as 5, 5, 5 and
    // 20; a change on one side needs the same change on the other.
    TRunResult run = RunCli({"associations", "--no-settings", "--span", "5l,5r", "--measure", "mi", "--min-o", "5", "the",
                             BrownFolder("plain")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The lines are compared as text, with no tolerance: order, ranks and the printed digits of
    // every measure have to agree.
    EXPECT_EQ(Head(run, 20), expected);
}

TEST(CliStatsTest, KeywordsOfTheNewsTextsAgainstTheRestMatchAnIndependentCount) {
    const std::vector<std::string> expected =
        LfLines(TestScriptOutput("stats_counter.py", {"keywords", BrownFolder("plain"), "ca", "20"}));
    ASSERT_EQ(expected.size(), 21u);
    std::vector<std::string> arguments = {"keywords", "--no-settings"};
    // Each reference file gets its own --reference, while the news files below follow as plain
    // arguments and are the texts under study.
    for (const std::string& file : BrownFiles(false)) arguments.insert(arguments.end(), {"--reference", file});
    for (const std::string& file : BrownFiles(true)) arguments.push_back(file);
    TRunResult run = RunCli(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Head(run, 20), expected);

    // The rest saved as a batch frequency file (every word listed) serves as the same reference.
    TTestFolder folder;
    const std::string saved = folder.Path() + "/rest.txt";
    // The threshold of 1 matters: words left out of the saved list would be missing from the
    // reference counts, and the table could no longer equal the one computed from the texts.
    std::vector<std::string> freq = {"freq", "--no-settings", "--min", "1", "--output", saved};
    for (const std::string& file : BrownFiles(false)) freq.push_back(file);
    ASSERT_EQ(RunCli(freq).ExitCode, 0);
    std::vector<std::string> fromList = {"keywords", "--no-settings", "--reference", saved};
    for (const std::string& file : BrownFiles(true)) fromList.push_back(file);
    TRunResult listed = RunCli(fromList);
    ASSERT_EQ(listed.ExitCode, 0) << listed.Err;
    // Compared with the same expected rows as above, so a reference read from texts and one read
    // from a list must lead to identical tables.
    EXPECT_EQ(Head(listed, 20), expected);
}

TEST(CliStatsTest, TrigramsAndDispersionMatchAnIndependentCount) {
    TRunResult ngrams = RunCli({"ngrams", "--no-settings", "--n", "3", "--min", "5", BrownFolder("plain")});
    ASSERT_EQ(ngrams.ExitCode, 0) << ngrams.Err;
    // The script's 3, 5 and 20 stand for the command's --n, --min and the rows kept by Head.
    EXPECT_EQ(Head(ngrams, 20),
              LfLines(TestScriptOutput("stats_counter.py", {"ngrams", BrownFolder("plain"), "3", "5", "20"})));
    TRunResult dispersion = RunCli({"freq", "--no-settings", "--dispersion", BrownFolder("plain")});
    ASSERT_EQ(dispersion.ExitCode, 0) << dispersion.Err;
    EXPECT_EQ(Head(dispersion, 20),
              LfLines(TestScriptOutput("stats_counter.py", {"dispersion", BrownFolder("plain"), "20"})));
}

TEST(CliStatsTest, ClustersSentencesStopListAndOutputOnSmallTexts) {
    TTestFolder folder;
    const std::string one = folder.Write("one.txt", "The cat sat. The cat ran. A dog sat.");
    const std::string two = folder.Write("two.txt", "the cat sat");
    // Uses EXPECT, since the ASSERT macros return without a value and do not compile in a lambda
    // that returns lines. After a failed run the output is still compared, which shows what was
    // printed.
    auto table = [](const std::vector<std::string>& arguments) {
        TRunResult run = RunCli(arguments);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        return CrLfLines(run.Out);
    };
    using Lines = std::vector<std::string>;
    // Upper and lower case count together: "the cat" stands twice in the first text and once in
    // the second, which makes frequency 3 and range 2. "cat sat" stands once in each. All other
    // pairs occur once and fall under --min 2, among them "sat the" and "ran a", which cross a
    // sentence end.
    EXPECT_EQ(table({"ngrams", "--no-settings", "--n", "2", "--min", "2", one, two}),
              (Lines{"rank\tngram\tfreq\trange", "1\tthe cat\t3\t2", "2\tcat sat\t2\t2"}));
    // Across sentence ends: "sat the" and "ran a" are gone.
    EXPECT_EQ(table({"ngrams", "--no-settings", "--n", "2", "--sentences", one}),
              (Lines{"rank\tngram\tfreq\trange", "1\tthe cat\t2\t1", "2\ta dog\t1\t1", "3\tcat ran\t1\t1",
                     "4\tcat sat\t1\t1", "5\tdog sat\t1\t1"}));
    // The pattern has to be the last word of the trigram. "cat sat the" and "sat the cat" also
    // contain "sat" but hold it in the middle or in front, so they are not listed.
    EXPECT_EQ(table({"ngrams", "--no-settings", "--n", "3", "--pattern", "sat", "--position", "right", one, two}),
              (Lines{"rank\tngram\tfreq\trange", "1\tthe cat sat\t2\t2", "2\ta dog sat\t1\t1"}));
    // The listed words are not taken out of the text before counting: that would make neighbours
    // of "sat" and "cat" or of "ran" and "dog", and the expected table has no such pairs.
    const std::string stop = folder.Write("stop.txt", "the\r\na\r\n");
    // With a stop list only n-grams of content words are listed.
    EXPECT_EQ(table({"ngrams", "--no-settings", "--n", "2", "--stop-list", stop, one}),
              (Lines{"rank\tngram\tfreq\trange", "1\tcat ran\t1\t1", "2\tcat sat\t1\t1", "3\tdog sat\t1\t1"}));
    // Three hits of "cat", each after "the" (which occurs three times), then "sat" twice and "ran".
    const std::string out = folder.Path() + "/assoc.tsv";
    TRunResult saved = RunCli({"associations", "--no-settings", "--span", "1l,1r", "--measure", "ll", "--output", out,
                               "cat", one, two});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Err;
    // With --output the table goes to the file alone and standard output stays empty.
    EXPECT_EQ(saved.Out, "");
    const Lines rows = CrLfLines(ReadWholeFile(out));
    // The header and the three neighbours of "cat" within one word: "the", "sat" and "ran".
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "rank\tword\tO\tfc\tO_left\tO_right\tMI\tt\tlogDice\tG2");
    // Compares the first four cells only. The expected text is nine characters long, so the search
    // for the closing tab starts at index 9; a longer last number, such as 30, would be kept whole
    // and fail the comparison.
    EXPECT_EQ(rows[1].substr(0, rows[1].find('\t', 9)), "1\tthe\t3\t3");
}

TEST(CliStatsTest, EachCommandHasItsOwnHelp) {
    // Each command is paired with an option that its own help has to mention.
    const std::pair<const char*, const char*> commands[] = {
        {"associations", "--measure"}, {"keywords", "--reference"}, {"ngrams", "--position"}};
    for (const auto& [command, option] : commands) {
        TRunResult run = RunCli({command, "--help"});
        EXPECT_EQ(run.ExitCode, 0) << command;
        // rfind from position 0 is a test for the beginning: the help must open with this
        // command's usage and not with that of the whole program.
        EXPECT_EQ(run.Out.rfind(std::string("Usage:\n  kwixel-cli ") + command, 0), 0u) << run.Out;
        EXPECT_NE(run.Out.find(option), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find("freq --dispersion"), std::string::npos) << run.Out;
    }
}

TEST(CliStatsTest, UsageErrors) {
    TTestFolder folder;
    // The file exists, so the cases that name it fail because of their options and not because of
    // a missing text.
    const std::string text = folder.Write("t.txt", "a b c");
    struct TCase {
        std::vector<std::string> Arguments;
        const char* Message;
    };
    // Message is a part of the expected error text. Where it is just the option's name, as for
    // --min-o and --n, the wording after it is left open. For --n both 1 and 7 are refused, one
    // too small and one too large.
    const TCase cases[] = {
        {{"associations", "--span", "5l", "a", text}, "--span: '5l' is not NUMBERl,NUMBERr"},
        {{"associations", "--span", "11l,1r", "a", text}, "--span: '11l,1r'"},
        {{"associations", "--span", "0l,0r", "a", text}, "--span: the span holds no word"},
        {{"associations", "--measure", "dice", "a", text}, "--measure: 'dice' is not mi, t, logdice or ll"},
        {{"associations", "--min-o", "0", "a", text}, "--min-o"},
        {{"keywords", text}, "keywords: --reference FILE|DIR is required"},
        {{"keywords", "--reference", text, "--p-value", "0.1", text}, "--p-value: '0.1' is not 0.05, 0.01 or 0.001"},
        {{"keywords", "--reference", text, "--positive", "--negative", text}, "exclude each other"},
        {{"ngrams", "--n", "7", text}, "--n"},
        {{"ngrams", "--n", "1", text}, "--n"},
        {{"ngrams", "--position", "left", text}, "ngrams: --position needs --pattern"},
        {{"ngrams", "--pattern", "a", "--position", "middle", text}, "--position: 'middle' is not left, right or any"},
        {{"ngrams"}, "ngrams: no FILE or DIR given"},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> arguments = c.Arguments;
        // Added at the end, after the files, so no settings file has a say in the result. The bare
        // "ngrams" case still names no text with it.
        arguments.push_back("--no-settings");
        TRunResult run = RunCli(arguments);
        // Exit code 2 stands for bad usage; a job that starts and then fails gives 1, as the
        // broken reference below does.
        EXPECT_EQ(run.ExitCode, 2) << c.Message;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // A reference that is not a text or a word list fails the job.
    const std::string broken = folder.Write("broken.txt", "Batch Frequency Data - Frequency Order\r\n---\r\nno entry\r\n");
    TRunResult run = RunCli({"keywords", "--no-settings", "--reference", broken, text});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("Not a batch frequency file: " + broken + "."), std::string::npos) << run.Err;
}

}  // namespace
