// kwixel-cli search with heading, context and sentence options: a heading named in the settings
// file or given by its four texts, context ranges, the sentence settings, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/CliRun.h"
#include "support/TestFolder.h"

namespace {

using clirun::RunCli;

// Runs searches over one tiny tagged corpus and checks the printed count, or the exit code and
// message when the options are refused. SetUp writes the corpus, a settings file and an exceptions
// file into a temporary folder that belongs to the fixture, so each test starts with fresh files.
// Both tests are tables of options whose loops build the argument list, run the program and
// compare. The expected counts depend on the exact corpus text, so a change there means recounting
// the table.
class HeadingsCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FAIL returns from SetUp, and GoogleTest then skips the test body, so a missing program
        // gives one clear message.
        if (!std::filesystem::exists(KWIXEL_CLI_PATH)) FAIL() << "kwixel-cli is missing: scripts/setup.sh (or cmake --build build) builds it";
        corpus = folder.Write("corpus.txt",
                              "<h>news</h><t>cats one. Dr. cats</t> cats <h>sport</h><t>cats</t>\r\n"
                              "L cats R cats\r\n");
        // The tags here are upper case and those in the corpus lower case, so the named heading
        // matches only if case is ignored.
        settings = folder.Write("KWIXPRO.INI",
                                "[Headings]\r\nNamesCount=1\r\nNames0=Docs\r\n"
                                "[Heading.Docs]\r\nHeadStart=<H>\r\nHeadStop=</H>\r\nTextStart=<T>\r\nTextStop=</T>\r\n");
        exceptions = folder.Write("exceptions.txt", "Dr\r\n");
    }
    TTestFolder folder;
    std::string corpus, settings, exceptions;
};

TEST_F(HeadingsCliTest, RestrictionsAndSentenceSettingsChangeTheCount) {
    const std::vector<std::string> direct = {"--heading-start", "<h>", "--heading-stop", "</h>",
                                             "--text-start", "<t>", "--text-stop", "</t>"};
    // Of the six cats, two stand under news, one between the sections, one under sport and two on
    // the second line. Both of those have L to their left, but only the first also has R to its
    // right. The full stop after Dr ends a sentence unless an abbreviation setting or other
    // delimiters say otherwise, which decides the last five rows.
    struct TCase {
        std::vector<std::string> Options;
        std::string Pattern;
        std::string Count;
    } cases[] = {
        {{}, "cats", "6"},
        {{"--settings", settings, "--heading", "docs", "--heading-pattern", "news"}, "cats", "2"},
        {{"--heading-pattern", "sport"}, "cats", "1"},  // with the four texts below
        {{"--left", "L", "--right", "R"}, "cats", "1"},
        {{"--left", "L"}, "cats", "2"},
        {{"--sentence-mode"}, "one dr", "0"},
        {{"--sentence-mode", "--smart-abbreviations"}, "dr cats", "1"},
        {{"--sentence-mode", "--exceptions", exceptions}, "dr cats", "1"},
        {{"--sentence-mode"}, "dr cats", "0"},
        {{"--sentence-mode", "--sentence-delimiters", "! ?"}, "one dr", "1"},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> arguments = {"search", "--count"};
        // The empty test must come first, since Options[0] does not exist for the first row. Rows
        // that name a settings file must not also get --no-settings.
        if (c.Options.empty() || c.Options[0] != "--settings") arguments.push_back("--no-settings");
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        // Matches only the sport row; the news row has its heading pattern too, but takes the tags
        // from the settings file.
        if (c.Options.size() == 2 && c.Options[0] == "--heading-pattern")
            arguments.insert(arguments.end(), direct.begin(), direct.end());
        arguments.push_back(c.Pattern);
        arguments.push_back(corpus);
        clirun::TRunResult run = RunCli(arguments);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Out, c.Count + "\n") << arguments[3] << " " << c.Pattern;
    }
}

// Incomplete or unknown choices of options exit with 2, and patterns or files that turn out
// unusable with 1. Message is only a part of the expected error text, often the option that is
// missing.
TEST_F(HeadingsCliTest, IncompleteOrUnknownRestrictionsAreRefused) {
    struct TCase {
        std::vector<std::string> Options;
        int ExitCode;
        std::string Message;
    } cases[] = {
        {{"--heading", "Docs"}, 2, "--heading-pattern"},
        {{"--heading", "Weather", "--heading-pattern", "x"}, 2, "Weather"},
        {{"--heading-start", "<h>", "--heading-pattern", "x"}, 2, "--text-stop"},
        {{"--right", "R"}, 2, "--left"},
        {{"--left", "a,b"}, 1, "left context pattern"},
        {{"--syntax", "regex", "--left", "L", "--right", "a("}, 1, "Unmatched ( or \\("},
        {{"--exceptions", "missing.txt"}, 1, "missing.txt"},
    };
    for (const TCase& c : cases) {
        // The settings file is always given, so Docs is a known heading and its row fails only for
        // want of a pattern, while Weather fails as a name.
        std::vector<std::string> arguments = {"search", "--count", "--settings", settings};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        arguments.push_back("cats");
        arguments.push_back(corpus);
        clirun::TRunResult run = RunCli(arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Options[0];
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        // Even with --count a refused run prints nothing, not a zero that could pass for a result.
        EXPECT_EQ(run.Out, "");
    }
}

}  // namespace
