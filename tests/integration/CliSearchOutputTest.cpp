// kwixel-cli search as a job: its output is the batch search's saved file byte for byte, every
// Nth match and the hit limit count as the search counts them, --sort orders the blocks, pattern
// lists are split as the search dialog splits them, and exit statuses tell bad patterns (1),
// bad usage (2) and files that cannot be opened (1, after searching the others).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "concordance/BatchSearch.h"
#include "corpus/CorpusRegistry.h"
#include "search/Search.h"
#include "support/CliRun.h"
#include "text/CharTables.h"

using namespace clirun;

namespace {

// Takes the text between the first "[[" and the first "]]", so a block must hold a single hit. A
// block without brackets gives an empty string, which then shows up as a mismatch in the caller's
// comparison instead of stopping the test.
std::string HitText(const std::string& block) {
    std::size_t open = block.find("[[");
    std::size_t close = block.find("]]");
    if (open == std::string::npos || close == std::string::npos) return "";
    return block.substr(open + 2, close - open - 2);
}

// The word right before / after the hit's brackets.
std::string WordBefore(const std::string& block) {
    // In "   1. zebra [[cat]]" the brackets open at 12, the last non-space before them is at 10
    // and the space before the word at 5, so the word is the 5 characters from 6. With no text
    // between the number and the hit, the result is the hit number itself, "1.".
    std::size_t open = block.find("[[");
    if (open == std::string::npos || open < 2) return "";
    std::size_t end = block.find_last_not_of(' ', open - 1);
    // When no space precedes the word, start is npos; start + 1 then wraps to 0 and end - start to
    // end + 1, which takes the word from the beginning of the block.
    std::size_t start = block.find_last_of(' ', end);
    return block.substr(start + 1, end - start);
}

// Skips the spaces after the closing brackets and reads up to the next space. If no space follows,
// the length passed to substr is far too large and is cut at the end of the block, so the last
// word comes with whatever trails it there.
std::string WordAfter(const std::string& block) {
    std::size_t close = block.find("]]");
    if (close == std::string::npos) return "";
    std::size_t start = block.find_first_not_of(' ', close + 2);
    if (start == std::string::npos) return "";
    return block.substr(start, block.find(' ', start) - start);
}

// Runs the command and returns its hits, one string for each. The exit status is checked with
// EXPECT because ASSERT cannot be used in a function that returns a value; after a wrong status
// the caller still gets the hits that were written. Tests that look at standard error or at the
// raw output call RunCli themselves.
std::vector<std::string> Search(const std::vector<std::string>& arguments, int expectedExit = 0) {
    std::vector<std::string> all = {"search", "--no-settings"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    TRunResult run = RunCli(all);
    EXPECT_EQ(run.ExitCode, expectedExit) << run.Err;
    return HitLines(run.Out);
}

std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

}  // namespace

// The program's own batch search saved to a file, run here in-process on the same texts, is what
// the command must write, to a file and to standard output alike; unsorted and sorted.
TEST(CliSearchOutput, IsTheBatchSearchFileByteForByte) {
    TTestFolder folder;
    // The texts mix CRLF and LF line ends, upper and lower case, punctuation next to a match and a
    // leading tab, so that a difference in how either side treats these shows in the comparison.
    std::string first = folder.Write("one.txt", "The cat sat.\r\nA dog and a cat,\r\nthe end of the cat story\r\n");
    std::string second = folder.Write("two.txt", "Cats and one CAT; no cat-like dogs.\n\tcat\n");
    for (bool sorted : {false, true}) {
        Program program({"/nonexistent/p/", "/nonexistent/c/", folder.Path() + "/"});
        program.Config.SetDefaults();
        // Each setting made here has its counterpart among the command's arguments below: ctWords
        // is --context words, BatchFirstKey 3 is --sort 1l, and ShowFileNames is --show-files. A
        // change on one side needs the same change on the other, or the outputs differ for that
        // reason alone.
        program.Config.BatchContext.Type = ctWords;
        if (sorted) program.Config.BatchFirstKey = 3;  // the first word to the left
        RebuildCharTables(program);
        program.Registry->LoadCorpusFiles({first, second});
        // Fatal, because an expected file made from fewer texts would say nothing about the
        // command.
        ASSERT_EQ(program.Registry->Count(), 2);
        TSearch search(program);
        TSearchRec request;
        request.Patterns = request.PatternNames = {"cat"};
        std::string errorText;
        TErrorStage errorStage = TErrorStage::None;
        search.PrepareSearch(request, errorText, errorStage);
        TOutputOptions options;
        options.ShowFileNames = true;
        std::string expectedFile = folder.Path() + "/expected.txt";
        RunBatchSearchToFile(program, search, expectedFile, false, options);
        std::string expected = ReadWholeFile(expectedFile);
        // Guards against an empty comparison: if the in-process search had failed, its file would
        // hold no hit, and a command that also found nothing would seem to agree. It also stands
        // in for a check of errorText.
        ASSERT_NE(expected.find("[[cat]]"), std::string::npos) << expected;

        std::string outputFile = folder.Path() + "/cli.txt";
        std::vector<std::string> arguments = {"search", "--no-settings", "--context", "words", "--show-files"};
        if (sorted) arguments.insert(arguments.end(), {"--sort", "1l"});
        arguments.insert(arguments.end(), {"cat", first, second});
        TRunResult toStdout = RunCli(arguments);
        // The second run reuses the same argument list, so the two runs differ in --output alone.
        // The option comes after the file names, which the command has to accept too.
        arguments.insert(arguments.end(), {"--output", outputFile});
        TRunResult toFile = RunCli(arguments);
        EXPECT_EQ(toStdout.ExitCode, 0) << toStdout.Err;
        EXPECT_EQ(toFile.ExitCode, 0) << toFile.Err;
        EXPECT_EQ(toStdout.Out, expected) << "sorted " << sorted;
        // With --output the hits go to the file and nothing is repeated on standard output.
        EXPECT_EQ(toFile.Out, "");
        EXPECT_EQ(ReadWholeFile(outputFile), expected) << "sorted " << sorted;
    }
}

// The @ takes "up our", two words, the fewest it can stand for. The number is padded to four
// places and followed by a dot and a space, which makes the six characters compared.
TEST(CliSearchOutput, WritesNumberedBracketedBlocksWithCrLf) {
    TTestFolder folder;
    std::string file = folder.Write("a.txt", "We made up our mind at last.\n");
    TRunResult run = RunCli({"search", "--no-settings", "made @ mind", file});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out.substr(0, 6), "   1. ");
    EXPECT_NE(run.Out.find("[[made up our mind]]"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.substr(run.Out.size() - 2), "\r\n");
    // The first line feed is the last character, so one hit is one line: the text's own line end
    // is not copied into it, and no blank line follows.
    EXPECT_EQ(run.Out.find('\n'), run.Out.size() - 1);
    EXPECT_EQ(run.Err, "");
}

// The match count runs over all files: 4 matches in the first file and 3 in the second give the
// 3rd and the 6th as hits.
TEST(CliSearchOutput, EveryNthMatchCountsAcrossFiles) {
    TTestFolder folder;
    std::string first = folder.Write("a.txt", "x one x two x three x four\n");
    std::string second = folder.Write("b.txt", "x five x six x seven\n");
    std::vector<std::string> hits = Search({"--every", "3", "--context", "words:3", "x", first, second});
    // Fatal, since the next lines index both hits. The size alone would not prove the rule: a
    // count restarted in each file would also give two hits, "three" and "seven" instead of
    // "three" and "six".
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(WordAfter(hits[0]), "three");
    EXPECT_EQ(WordAfter(hits[1]), "six");
    // With 1 no match is skipped: 4 in the first file and 3 in the second.
    EXPECT_EQ(Search({"--every", "1", "x", first, second}).size(), 7u);
}

// The first text holds 60 matches, so a limit of 50 is reached before the second text, which would
// add 10.
TEST(CliSearchOutput, MaxHitsStopsInTheMiddleOfAFile) {
    TTestFolder folder;
    std::string first = folder.Write("a.txt", Repeat("the word ", 60));
    std::string second = folder.Write("b.txt", Repeat("the other ", 10));
    TRunResult run = RunCli({"search", "--no-settings", "--show-files", "--max-hits", "50", "the", first, second});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(HitLines(run.Out).size(), 50u);
    // This check depends on --show-files: without file names in the output, the second path would
    // be absent even if that file had been searched.
    EXPECT_EQ(run.Out.find(second), std::string::npos);
    EXPECT_NE(run.Out.find("  50. "), std::string::npos);
    TRunResult count = RunCli({"search", "--no-settings", "--count", "--max-hits", "50", "the", first, second});
    // Counting obeys the same limit as listing. Without it, the next run gives 60 + 10 = 70.
    EXPECT_EQ(count.Out, "50\n");
    TRunResult all = RunCli({"search", "--no-settings", "--count", "the", first, second});
    EXPECT_EQ(all.Out, "70\n");
}

TEST(CliSearchOutput, SortOrdersByTheFirstWordToTheLeft) {
    TTestFolder folder;
    std::string file = folder.Write("a.txt", "zebra cat . apple cat . Mango cat . banana cat .\n");
    std::vector<std::string> words;
    for (const auto& hit : Search({"--sort", "1l", "cat", file})) words.push_back(WordBefore(hit));
    // Case is ignored: by byte value the capital of "Mango" would come first.
    EXPECT_EQ(words, (std::vector<std::string>{"apple", "banana", "Mango", "zebra"}));
    words.clear();
    for (const auto& hit : Search({"cat", file})) words.push_back(WordBefore(hit));
    EXPECT_EQ(words, (std::vector<std::string>{"zebra", "apple", "Mango", "banana"}));
    words.clear();
    for (const auto& hit : Search({"--sort", "1lr", "cat", file})) words.push_back(WordBefore(hit));
    // Read backwards the words are ananab, arbez, elppa and ognam, which puts banana before zebra
    // although both end in a.
    EXPECT_EQ(words, (std::vector<std::string>{"banana", "zebra", "apple", "Mango"}));  // by the word ends
}

// Within a file all hits of the first pattern come before those of the second.
TEST(CliSearchOutput, PatternListsSearchPatternByPatternWithinEachFile) {
    TTestFolder folder;
    std::string first = folder.Write("a.txt", "dog cat bird cat\n");
    std::string second = folder.Write("b.txt", "bird dog\n");
    // The list must give three patterns, cat, dog and bird: the comma separates, outer blanks are
    // dropped and the empty line adds nothing.
    std::string list = folder.Write("list.txt", "  cat, dog  \r\n\r\n bird\r\n");
    // The first four hits are from the first text. In the second, "bird dog", the dog is still
    // listed first, because the order of the patterns counts before the position in the text.
    std::vector<std::string> expected = {"cat", "cat", "dog", "bird", "dog", "bird"};
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"--patterns", list, first, second},
                                                                       {"-e", "cat", "-e", "dog", "-e", "bird", first, second},
                                                                       {first, "-ecat", "--regexp=dog", second, "-e", "bird"}}) {
        std::vector<std::string> texts;
        for (const auto& hit : Search(arguments)) texts.push_back(HitText(hit));
        EXPECT_EQ(texts, expected);
    }
    // In regular-expression syntax a line is one pattern: "cat, dog" then finds nothing here.
    EXPECT_EQ(Search({"--syntax", "regex", "--patterns", list, first}).size(), 1u);
}

TEST(CliSearchOutput, ExitStatusesAndMessages) {
    TTestFolder folder;
    std::string file = folder.Write("a.txt", "a cat of the house\n");
    // The comma splits this line into two patterns, so the dot is the one character the message
    // may name as invalid.
    std::string badList = folder.Write("bad.txt", "cat, end.\n");
    // Every row must leave standard output empty and write something to standard error. An empty
    // Message is found in any text, so such a row checks no wording, just that a message exists.
    struct TCase {
        std::vector<std::string> Arguments;
        int Exit;
        std::string Message;  // part of standard error
    } cases[] = {
        {{"end.", file}, 1, "The following characters in the search term are invalid:\n.\n"},
        {{"@ of", file}, 1, "You cannot begin or end a search term with @"},
        {{"a @@ b", file}, 1, "You cannot specify @@ in the search term"},
        {{"--patterns", badList, file}, 1, "The following characters in the search pattern are invalid:\n.\n"},
        {{"--syntax", "regex", "a(", file}, 1, ""},
        {{"--syntax", "tag", "cat", file}, 1, "You cannot use \"Tag Search\". Define \"Part of Speech Tags\" first."},
        {{"--patterns", folder.Path() + "/none.txt", file}, 1, "Unable to open file: " + folder.Path() + "/none.txt."},
        {{"--bogus", "cat", file}, 2, "unknown option: --bogus"},
        {{"cat"}, 2, "no FILE or DIR"},
        {{}, 2, "no PATTERN"},
        {{"--every", "0", "cat", file}, 2, "--every"},
        {{"--max-hits", "many", "cat", file}, 2, "--max-hits"},
        {{"--context", "pages", "cat", file}, 2, "--context"},
        {{"--context", "chars:5", "cat", file}, 2, "--context"},
        {{"--sort", "1l,1l", "cat", file}, 2, "Duplicated Item in Customised Sort."},
        {{"--syntax", "words", "cat", file}, 2, "--syntax"},
        {{"--pos-stop", ">", "cat", file}, 2, "--pos-starts"},
        {{"--pos-delimiter", "//", "cat", file}, 2, "--pos-delimiter"},
        {{"--tag-chars", "<", "cat", file}, 2, "--tag-chars"},
        {{"cat", file, "--output", file}, 2, "is one of the texts searched"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"search", "--no-settings"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        TRunResult run = RunCli(arguments);
        // Names the row in a failure by its first argument; front() may not be called on the row
        // without arguments.
        std::string shown = c.Arguments.empty() ? "(none)" : c.Arguments.front();
        EXPECT_EQ(run.ExitCode, c.Exit) << shown << "\n"
                                        << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << shown << "\n"
                                                              << run.Err;
        EXPECT_FALSE(run.Err.empty()) << shown;
        EXPECT_EQ(run.Out, "") << shown;
    }
    EXPECT_EQ(ReadWholeFile(file), "a cat of the house\n");  // not emptied by --output naming it
}

TEST(CliSearchOutput, AFileThatCannotBeOpenedIsReportedAndTheOthersSearched) {
    TTestFolder folder;
    std::string missing = folder.Path() + "/missing.txt";
    std::string file = folder.Write("a.txt", "a cat\n");
    // The missing file is named first, so the hit in the other one shows that the search went on
    // after the failure. Standard error is compared whole, which rules out a second message.
    TRunResult run = RunCli({"search", "--no-settings", "cat", missing, file});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "Unable to open file: " + missing + ".\n");
    EXPECT_EQ(HitLines(run.Out).size(), 1u);
}

// The joined tag delimiter stops being a word delimiter, as the part-of-speech dialog's OK makes
// it, so text search sees "dog/nn" as one word.
TEST(CliSearchOutput, PosDelimiterLeavesTheWordDelimiters) {
    TTestFolder folder;
    std::string file = folder.Write("a.txt", "the/at dog/nn barks/vbz\n");
    TRunResult plain = RunCli({"search", "--no-settings", "--count", "dog", file});
    TRunResult joined = RunCli({"search", "--no-settings", "--count", "--pos-delimiter", "/", "dog", file});
    // Finding "dog/nn" whole shows that the 0 for "dog" comes from the joined word and not from a
    // text that was left unsearched.
    TRunResult whole = RunCli({"search", "--no-settings", "--count", "--pos-delimiter", "/", "dog/nn", file});
    EXPECT_EQ(plain.Out, "1\n");
    EXPECT_EQ(joined.Out, "0\n");
    EXPECT_EQ(whole.Out, "1\n");
}
