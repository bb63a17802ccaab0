// kwixel-cli with a settings file whose numbers lie outside what the options dialogs allow: the
// search runs on the nearest allowed values, exactly as with a settings file that holds those.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CliRun.h"

using namespace clirun;

namespace {

// Each case runs one and the same search twice, with a settings file that holds a number out of
// range and with one that holds the nearest allowed number, and the two outputs must be equal. The
// settings path is the one thing that varies between runs, so a difference in output comes from
// the stored number.
TRunResult SearchWithSettings(const std::string& settings) {
    return RunCli({"search", "--settings", settings, "made @ mind", BrownFolder("plain")});
}

}  // namespace

TEST(CliSettings, NumbersOutsideTheDialogsLimitsSearchWithTheNearestAllowedValues) {
    struct Case {
        const char* stored;   // the settings file's lines
        const char* allowed;  // the same settings within the limits
    };
    // A number counts in the unit that BatchContextType selects, so the rows for words, lines and
    // sentences set the type as well. The pairs name the limits: characters go from -1000 up to 15
    // and from 2147483647 down to 1000, MatchWordsHi from -1 up to 2 and from 300 down to 9.
    const Case cases[] = {
        {"[BatchSearchConfiguration]\r\nbatchContextChars=-1000\r\n",
         "[BatchSearchConfiguration]\r\nbatchContextChars=15\r\n"},
        {"[BatchSearchConfiguration]\r\nbatchContextChars=2147483647\r\n",
         "[BatchSearchConfiguration]\r\nbatchContextChars=1000\r\n"},
        {"[BatchSearchConfiguration]\r\nBatchContextType=1\r\nbatchContextWords=-1000\r\n",
         "[BatchSearchConfiguration]\r\nBatchContextType=1\r\nbatchContextWords=3\r\n"},
        {"[BatchSearchConfiguration]\r\nBatchContextType=2\r\nbatchContextLines=-5\r\n",
         "[BatchSearchConfiguration]\r\nBatchContextType=2\r\nbatchContextLines=1\r\n"},
        {"[BatchSearchConfiguration]\r\nBatchContextType=3\r\nbatchContextSentences=-1\r\n",
         "[BatchSearchConfiguration]\r\nBatchContextType=3\r\nbatchContextSentences=1\r\n"},
        {"[ConcordanceConfiguration]\r\nFrequencyOfHits=-3\r\n", "[ConcordanceConfiguration]\r\nFrequencyOfHits=1\r\n"},
        {"[ConcordanceConfiguration]\r\nMatchWordsHi=-1\r\n", "[ConcordanceConfiguration]\r\nMatchWordsHi=2\r\n"},
        {"[ConcordanceConfiguration]\r\nMatchWordsLo=-1\r\nMatchWordsHi=300\r\n",
         "[ConcordanceConfiguration]\r\nMatchWordsLo=0\r\nMatchWordsHi=9\r\n"},
    };
    if (!std::filesystem::is_directory(BrownFolder("plain"))) FAIL() << "the sample corpus is missing under data/brown/: scripts/setup.sh installs it";
    TTestFolder folder;
    for (const Case& c : cases) {
        TRunResult stored = SearchWithSettings(folder.Write("stored.ini", c.stored));
        TRunResult allowed = SearchWithSettings(folder.Write("allowed.ini", c.allowed));
        EXPECT_EQ(stored.ExitCode, 0) << c.stored << stored.Err;
        EXPECT_EQ(allowed.ExitCode, 0) << c.allowed << allowed.Err;
        EXPECT_EQ(stored.Err, "") << c.stored;
        EXPECT_EQ(stored.Out, allowed.Out) << c.stored;
        const std::vector<std::string> hits = HitLines(stored.Out);
        // Two empty outputs would compare equal, so the search must really have found something.
        EXPECT_FALSE(hits.empty()) << c.stored;
        // The closing mark has to be in every hit line, so the context may not cut into the hit
        // itself.
        for (const std::string& hit : hits) EXPECT_NE(hit.find("]]"), std::string::npos) << c.stored << hit;
    }
    // The context of the first case: fifteen characters on either side, not none.
    TRunResult narrow = SearchWithSettings(folder.Write("stored.ini", cases[0].stored));
    for (const std::string& hit : HitLines(narrow.Out)) EXPECT_GE(hit.find("[["), 10u) << hit;
}
