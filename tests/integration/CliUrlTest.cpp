// kwixel-cli with URL texts from real servers on 127.0.0.1: a completed download searches exactly
// like the same file read locally, and no output shows a URL's password.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseLabel.h"
#include "support/CliRun.h"
#include "support/TestFolder.h"
#include "support/TestServer.h"

namespace {

const std::string BrownPlain = std::string(KWIXEL_SOURCE_DIR) + "/data/brown/plain/";

// Replaces from left to right and resumes the search after the inserted text, so a new text that
// contains the old one is not replaced again. The old text must not be empty: an empty one matches
// at every position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Both sides of a comparison go through here, so they get the same patterns and options and differ
// only in the names, which go last. With --show-files the output carries those names, and the
// caller must even them out before comparing.
clirun::TRunResult Search(const std::vector<std::string>& names) {
    std::vector<std::string> arguments = {"search", "--no-settings", "--show-files", "--context", "words:6",
                                          "-e", "the * of", "-e", "in @ and"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    clirun::TRunLimits limits;
    limits.TimeoutSeconds = 120;
    return clirun::RunCliWith(arguments, limits);
}

struct CliUrlCase {
    const char* server;  // "http" or "ftp"
    const char* path;    // before the file name
    const char* login;   // shown as "user@" when it names a password
};

// GoogleTest finds this printer through the argument's type, so it has to stay in the namespace of
// the struct.
void PrintTo(const CliUrlCase& c, std::ostream* out) {
    *out << CaseLabel(std::string(c.server) + "://" + c.login + c.path);
}

class CliUrlCases : public ::testing::TestWithParam<CliUrlCase> {};

TEST_P(CliUrlCases, ADownloadedTextGivesTheHitsOfTheLocalFile) {
    const CliUrlCase& c = GetParam();
    TTestFolder folder;
    const bool ftp = std::string(c.server) == "ftp";
    TTestServer server(ftp ? "ftp_server.py" : "http_cases.py",
                       ftp ? std::vector<std::string>{BrownPlain, "natural", folder.File("ftp.log")}
                           : std::vector<std::string>{BrownPlain});
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.Port());
    for (const std::string file : {"ca05.txt", "cb01.txt"}) {
        const std::string url = std::string(c.server) + "://" + c.login + hostPort + c.path + file;
        const std::string local = BrownPlain + file;
        clirun::TRunResult remote = Search({url});
        clirun::TRunResult plain = Search({local});
        ASSERT_EQ(remote.ExitCode, 0) << remote.Err;
        ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
        EXPECT_EQ(remote.Out.find("secret"), std::string::npos) << "the password is never written";
        // Two empty outputs would compare equal below, so the local run must first prove that the
        // patterns hit.
        EXPECT_GT(clirun::HitLines(plain.Out).size(), 10u);
        // The name expected in the output keeps the user but not the password: the login
        // "ann:secret@" becomes "ann@". Both names then turn into TEXT, so that any other
        // difference between the two outputs fails the test.
        const std::string shown = std::string(c.server) + "://" + (*c.login ? "ann@" : "") + hostPort + c.path + file;
        EXPECT_EQ(Replace(remote.Out, shown, "TEXT"), Replace(plain.Out, local, "TEXT"));
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, CliUrlCases,
                         ::testing::Values(CliUrlCase{"http", "/len/", ""}, CliUrlCase{"http", "/nolen/", ""},
                                           CliUrlCase{"http", "/chunked/", ""},
                                           CliUrlCase{"http", "/auth/", "ann:secret@"},
                                           CliUrlCase{"ftp", "/", ""}, CliUrlCase{"ftp", "/", "ann:secret@"}));

// One job gets a URL that loads and one that fails with too many redirects. The first is still
// listed although the second makes the exit code 1, and the password is looked for in both the
// output and the error text.
TEST(CliUrlTest, TheCorpusListShowsNoPasswordAndAFailedUrlFailsTheJob) {
    TTestServer server("http_cases.py", {BrownPlain});
    const std::string base = "127.0.0.1:" + std::to_string(server.Port());
    clirun::TRunLimits limits;
    limits.TimeoutSeconds = 120;
    clirun::TRunResult run = clirun::RunCliWith(
        {"corpus", "--no-settings", "http://ann:secret@" + base + "/auth/ca01.txt", "http://" + base + "/loop/a"}, limits);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(clirun::CrLfLines(run.Out).at(0), "http://ann@" + base + "/auth/ca01.txt\t12.41 kbytes\t2,026 words");
    EXPECT_EQ(run.Out.find("secret"), std::string::npos);
    EXPECT_EQ(run.Err.find("secret"), std::string::npos);
    EXPECT_NE(run.Err.find("HTTP error: \"Too many redirects.\""), std::string::npos) << run.Err;
}

}  // namespace
