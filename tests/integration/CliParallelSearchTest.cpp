// kwixel-cli search --jobs N, and without it: searching the files on several threads writes byte
// for byte what one job writes (hit numbers, every Nth match, the hit limit, sorting, counts, the tab-separated
// form, line numbers, a file that cannot be opened among the others), and a bad N is bad usage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseLabel.h"
#include "support/CliRun.h"

using namespace clirun;

namespace {

const std::string Missing = "/nonexistent/kwixel/missing.txt";

struct CliJobsCase {
    std::vector<std::string> arguments;  // options and pattern; the sample corpus follows
    std::string form = "plain";          // which form of the sample corpus
};

void PrintTo(const CliJobsCase& c, std::ostream* out) {
    std::string label;
    for (const auto& argument : c.arguments) label += argument + " ";
    *out << CaseLabel(label + c.form);
}

TRunResult SearchWithJobs(const std::vector<std::string>& arguments, const std::string& jobs,
                          const std::string& form = "plain") {
    std::vector<std::string> all = {"search", "--no-settings", "--jobs", jobs};
    all.insert(all.end(), arguments.begin(), arguments.end());
    all.push_back(BrownFolder(form));
    return RunCli(all);
}

class CliJobsCases : public ::testing::TestWithParam<CliJobsCase> {};

TEST_P(CliJobsCases, EightJobsWriteWhatOneJobWrites) {
    const TRunResult one = SearchWithJobs(GetParam().arguments, "1", GetParam().form);
    const TRunResult eight = SearchWithJobs(GetParam().arguments, "8", GetParam().form);
    EXPECT_FALSE(one.Out.empty());
    EXPECT_EQ(eight.ExitCode, one.ExitCode);
    EXPECT_EQ(eight.Err, one.Err);
    // Compared whole: a difference shows as the first line that differs.
    ASSERT_EQ(eight.Out.size(), one.Out.size());
    EXPECT_TRUE(eight.Out == one.Out) << "the outputs differ";
}

TEST_P(CliJobsCases, TheDefaultRunWritesWhatOneJobWritesWhereverItsThreadsStart) {
    // Without --jobs the search begins on one thread and starts the others once the rest of the
    // corpus looks long enough: here after the first file, or never.
    const TRunResult one = SearchWithJobs(GetParam().arguments, "1", GetParam().form);
    for (const std::string from : {"0", "1000000"}) {
        std::vector<std::string> all = {"search", "--no-settings"};
        all.insert(all.end(), GetParam().arguments.begin(), GetParam().arguments.end());
        all.push_back(BrownFolder(GetParam().form));
        const TRunResult run = RunCliWith(all, {0, 0, {"KWIXEL_THREADS_FROM_MS=" + from}});
        EXPECT_EQ(run.ExitCode, one.ExitCode) << from;
        EXPECT_EQ(run.Err, one.Err) << from;
        ASSERT_EQ(run.Out.size(), one.Out.size()) << from;
        EXPECT_TRUE(run.Out == one.Out) << "the outputs differ, threads from " << from;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SampleCorpus, CliJobsCases,
    ::testing::Values(CliJobsCase{{"man"}},
                      CliJobsCase{{"--every", "3", "the"}},
                      CliJobsCase{{"--max-hits", "50", "the"}},
                      // The limit falls inside a later file and counts only every 3rd match.
                      CliJobsCase{{"--every", "3", "--max-hits", "500", "house"}},
                      CliJobsCase{{"--sort", "1l,0,1r", "man"}},
                      // Sorts whose words and lines are built on the threads.
                      CliJobsCase{{"--sort", "1r,0,1l", "the"}},
                      CliJobsCase{{"--syntax", "regex", "--sort", "0,3l", "th[a-z]+ [a-z]+"}},
                      CliJobsCase{{"--context", "sentence", "--sort", "2r", "of"}},
                      CliJobsCase{{"--format", "tsv", "--sort", "1l", "and"}},
                      CliJobsCase{{"--count", "the"}},
                      CliJobsCase{{"--count", "--every", "7", "--max-hits", "1000", "the"}},
                      CliJobsCase{{"--count", "--every", "7", "of"}},
                      CliJobsCase{{"--format", "tsv", "time"}},
                      CliJobsCase{{"--line-numbers", "--show-files", "time"}},
                      CliJobsCase{{"--syntax", "regex", "colou?r"}},
                      CliJobsCase{{"-e", "the * of", "-e", "in @ and", "--every", "2"}},
                      CliJobsCase{{"--sentence-mode", "end of"}},
                      CliJobsCase{{"--left", "the", "--right", "of", "man"}},
                      CliJobsCase{{"--syntax", "tag", "--pos-delimiter", "/", "--every", "5", "--sort", "1r,0", "&JJ"},
                                  "tagged"},
                      // Reported while the corpus loads, the others searched: exit status 1.
                      CliJobsCase{{"man", Missing}}));

TEST(CliJobs, AMissingFileAmongGoodOnesFailsAsWithOneJob) {
    const TRunResult eight = SearchWithJobs({"man", Missing}, "8");
    EXPECT_EQ(eight.ExitCode, 1);
    EXPECT_EQ(eight.Err, "Unable to open file: " + Missing + ".\n");
}

TEST(CliJobs, ANumberOfJobsBelowOneOrNotANumberIsBadUsage) {
    for (const std::string jobs : {"0", "x", "-2", ""}) {
        const TRunResult run = SearchWithJobs({"--count", "the"}, jobs);
        EXPECT_EQ(run.ExitCode, 2) << "--jobs '" << jobs << "'";
        EXPECT_NE(run.Err.find("--jobs"), std::string::npos) << run.Err;
        EXPECT_TRUE(run.Out.empty()) << run.Out;
    }
}

}  // namespace
