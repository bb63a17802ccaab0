// kwixel-cli given a regular expression that crashed the matcher, took many gigabytes or would match
// for hours: it reports "Regular expression too big" and exits 1. Each run is a child process with a time bound and,
// outside sanitizer builds, a bound on its address space, so that a regression fails the test
// instead of taking the machine.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CliRun.h"

using namespace clirun;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSpaceBoundable = false;  // the sanitizer reserves terabytes of shadow memory
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSpaceBoundable = false;
#else
constexpr bool AddressSpaceBoundable = true;
#endif
#else
constexpr bool AddressSpaceBoundable = true;
#endif

struct TBoundedRun {
    bool Exited = false;  // false: killed by a signal (the time bound's among them)
    int ExitCode = -1;
    int Signal = 0;
    std::string Err;
};

// Runs kwixel-cli with arguments for at most seconds, its address space bounded to 1 GB where
// that is possible; standard output is discarded.
TBoundedRun RunBounded(const std::vector<std::string>& arguments, unsigned seconds) {
    TTestFolder folder;
    const std::string errFile = folder.Path() + "/err.txt";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KWIXEL_CLI_PATH));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int null = ::open("/dev/null", O_RDWR);
        if (err < 0 || null < 0)
            ::_exit(126);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        if (AddressSpaceBoundable) {
            rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::alarm(seconds);
        ::execv(KWIXEL_CLI_PATH, argv.data());
        ::_exit(127);
    }
    TBoundedRun run;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return run;
    run.Exited = WIFEXITED(status);
    run.ExitCode = run.Exited ? WEXITSTATUS(status) : -1;
    run.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.Err = ReadWholeFile(errFile);
    return run;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(CliRegexLimits, HostileExpressionsAreRefusedWithoutCrashOrExhaustion) {
    TTestFolder folder;
    const std::string text = folder.Write("text.txt", "The aaa jury said Friday that abc was done.\r\n");
    const std::vector<std::string> patterns = {
        "()(\\1\\1)*",
        "(a*)(\\1\\1)*",
        "(|)(\\1\\1)*",
        Repeat("(", 20000) + "a" + Repeat(")", 20000),
        "a" + Repeat("+", 24),
        "(((a{100}){100}){100}){100}",
    };
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(pattern.substr(0, 40));
        TBoundedRun run = RunBounded({"--no-settings", "search", "--syntax", "regex", pattern, text}, 120);
        EXPECT_TRUE(run.Exited) << "signal " << run.Signal;
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find("Regular expression too big"), std::string::npos) << run.Err;
    }
}

TEST(CliRegexLimits, ExponentialBackReferenceMatchingIsCutShort) {
    // Each + doubles the copies of the referencing group and multiplies the matcher's paths: with
    // eleven, one search of this short text would take hours.
    TTestFolder folder;
    const std::string text = folder.Write("text.txt", "2++++++++++\x94+++++++++\r\n");
    TBoundedRun run =
        RunBounded({"--no-settings", "search", "--syntax", "regex", "()(\\1\\1)" + Repeat("+", 11), text}, 120);
    EXPECT_TRUE(run.Exited) << "signal " << run.Signal;
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("Regular expression too big"), std::string::npos) << run.Err;
}

TEST(CliRegexLimits, BackReferencesThatConsumeTextStillSearch) {
    TTestFolder folder;
    const std::string text = folder.Write("text.txt", "The aaa jury said Friday that abc was done.\r\n");
    TRunResult result = RunCli({"--no-settings", "search", "--count", "--syntax", "regex", "(a)(\\1\\1)*", text});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // "aaa" once, and the single a of said, Friday, that, abc and was.
    EXPECT_EQ(result.Out.substr(0, result.Out.find_first_of("\r\n")), "6") << result.Out;
}

}  // namespace
