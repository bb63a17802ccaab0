// Where kwixel-cli writes, run as a child process with real descriptors and real files: a closed
// standard output is refused before any text is opened; standard output shares its offset with
// the shell and may be a socket; --output replaces its file only after a run that succeeded (a
// failure or a signal leaves the old file and no temporary file); no output may be a file the run
// reads; write errors fail the run; messages have no lone carriage return. The corpus is a copy
// of Brown texts whose bytes and modification times must stay as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/CliRun.h"

using namespace clirun;

namespace {

struct TFileState {
    std::string Bytes;
    long long Seconds = 0;
    long Nanoseconds = 0;
    mode_t Mode = 0;
    bool operator==(const TFileState&) const = default;
};

TFileState StateOf(const std::string& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return {};
    return {ReadWholeFile(file), status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_mode & 07777};
}

// A modification time far in the past, so that any write shows.
void MakeOld(const std::string& file) {
    struct timespec times[2] = {{978307200, 0}, {978307200, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Three Brown texts copied into corpus/ of a temporary folder, and what they were.
class TCorpusCopy {
public:
    TCorpusCopy() {
        std::filesystem::create_directory(Dir());
        for (const char* name : {"ca01.txt", "ca02.txt", "ca03.txt"}) {
            std::string copy = Text(name);
            std::filesystem::copy_file(BrownFolder("plain") + "/" + name, copy);
            MakeOld(copy);
            before[copy] = StateOf(copy);
        }
    }
    std::string Dir() const { return folder.Path() + "/corpus"; }
    std::string Text(const std::string& name) const { return Dir() + "/" + name; }
    const TTestFolder& Folder() const { return folder; }

    void ExpectUnchanged(const std::string& shown) const {
        EXPECT_EQ(Names(Dir()), (std::vector<std::string>{"ca01.txt", "ca02.txt", "ca03.txt"})) << shown;
        for (const auto& [file, state] : before) EXPECT_TRUE(StateOf(file) == state) << file << " changed by " << shown;
    }

private:
    TTestFolder folder;
    std::map<std::string, TFileState> before;
};

struct TChildRun {
    int Status = -1;
    std::string Err;
    int ExitCode() const { return ExitCodeOf(Status); }
};

// Runs kwixel-cli with descriptor 1 set to outFd (-1: closed), standard error captured.
TChildRun RunOn(const std::vector<std::string>& arguments, int outFd) {
    char errName[] = "/tmp/kwxerrXXXXXX";
    int errFd = ::mkstemp(errName);
    TChildRun run;
    run.Status = WaitCli(StartCli(arguments, outFd, errFd));
    ::close(errFd);
    run.Err = ReadWholeFile(errName);
    ::unlink(errName);
    return run;
}

// Runs it with standard output appended to file, as "K ... >> file" does.
TChildRun RunAppendingTo(const std::vector<std::string>& arguments, const std::string& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    TChildRun run = RunOn(arguments, fd);
    ::close(fd);
    return run;
}

std::string Shown(const std::vector<std::string>& arguments) {
    std::string shown;
    for (const auto& argument : arguments) shown += argument + " ";
    return shown;
}

std::vector<std::string> Search(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"search", "--no-settings"});
    return arguments;
}

}  // namespace

// With descriptor 1 closed, the first file the run opened would become standard output.
TEST(CliOutputSafety, ClosedStandardOutputIsRefusedBeforeAnyTextIsOpened) {
    TCorpusCopy corpus;
    std::string out = corpus.Folder().Path() + "/hits.txt";
    std::vector<std::string> refused[] = {
        Search({"the", corpus.Dir()}),
        Search({"--count", "the", corpus.Dir()}),
        Search({"--count", "the", corpus.Dir(), "--output", out}),  // the count still goes to standard output
        {"corpus", "--no-settings", corpus.Dir()},
        {"freq", "--no-settings", corpus.Dir()},
        {"collocates", "--no-settings", "the", corpus.Dir()},
        {"collocation", "--no-settings", "--levels", "1l,0", "the", corpus.Dir()},
        {"--version"},
    };
    for (const auto& arguments : refused) {
        TChildRun run = RunOn(arguments, -1);
        EXPECT_EQ(run.ExitCode(), 2) << Shown(arguments) << run.Err;
        EXPECT_NE(run.Err.find("standard output is closed"), std::string::npos) << run.Err;
        corpus.ExpectUnchanged(Shown(arguments));
    }
    EXPECT_FALSE(std::filesystem::exists(out));

    // A run that writes only its --output file needs no standard output.
    std::vector<std::string> toFile = Search({"the", corpus.Dir(), "--output", out});
    TChildRun run = RunOn(toFile, -1);
    EXPECT_EQ(run.ExitCode(), 0) << run.Err;
    EXPECT_EQ(ReadWholeFile(out), RunCli(Search({"the", corpus.Dir()})).Out);
    corpus.ExpectUnchanged(Shown(toFile));
}

// The shell's own writes and ours go to one open file, one after the other; a socket is as good
// as a file.
TEST(CliOutputSafety, StandardOutputIsTheInheritedDescriptor) {
    TCorpusCopy corpus;
    std::string expected = RunCli(Search({"the @ of", corpus.Dir()})).Out;
    ASSERT_GT(HitLines(expected).size(), 5u);

    std::string out = corpus.Folder().Path() + "/out.txt";
    std::string command = "{ echo START; " + Quote(KWIXEL_CLI_PATH) + " search --no-settings 'the @ of' " +
                          Quote(corpus.Dir()) + "; echo END; } > " + Quote(out);
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadWholeFile(out), "START\n" + expected + "END\n");

    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    pid_t pid = StartCli(Search({"the @ of", corpus.Dir()}), sockets[1], -1);
    ::close(sockets[1]);
    std::string received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(sockets[0], buffer, sizeof buffer)) > 0;) received.append(buffer, std::size_t(n));
    ::close(sockets[0]);
    EXPECT_EQ(ExitCodeOf(WaitCli(pid)), 0);
    EXPECT_EQ(received, expected);
    corpus.ExpectUnchanged("writing to a shared descriptor");
}

// The old file stays exactly as it was until a run has produced the new one in full.
TEST(CliOutputSafety, AFailedRunLeavesTheOldOutputFileAsItWas) {
    TCorpusCopy corpus;
    std::string outDir = corpus.Folder().Path() + "/out";
    std::filesystem::create_directory(outDir);
    std::string out = outDir + "/hits.txt";
    WriteWholeFile(out, "an older concordance\r\n");
    ::chmod(out.c_str(), 0640);
    MakeOld(out);
    TFileState old = StateOf(out);

    std::vector<std::vector<std::string>> failing = {
        // a text that cannot be opened: the others are searched, the job fails
        Search({"the", corpus.Dir(), corpus.Folder().Path() + "/missing.txt", "--output", out}),
        // a sorted search that fails after its hits were collected
        Search({"--sort", "1l", "the", corpus.Dir(), corpus.Folder().Path() + "/missing.txt", "--output", out}),
        // the word list and the collocate table keep the file alike
        {"freq", "--no-settings", corpus.Dir(), corpus.Folder().Path() + "/missing.txt", "--output", out},
        {"collocates", "--no-settings", "the", corpus.Dir(), corpus.Folder().Path() + "/missing.txt", "--output", out},
        {"collocation", "--no-settings", "--levels", "0,1r", "the", corpus.Dir(), corpus.Folder().Path() + "/missing.txt",
         "--output", out},
    };
    // A file whose size claims more than it holds ends the search halfway, after hits were written.
    const std::string shortFile = "/sys/kernel/mm/transparent_hugepage/enabled";
    if (std::filesystem::exists(shortFile))
        failing.push_back(Search({"--force", "*", corpus.Dir(), shortFile, "--output", out}));
    for (const auto& arguments : failing) {
        TChildRun run = RunOn(arguments, -1);
        EXPECT_EQ(run.ExitCode(), 1) << Shown(arguments) << run.Err;
        EXPECT_TRUE(StateOf(out) == old) << Shown(arguments);
        EXPECT_EQ(Names(outDir), std::vector<std::string>{"hits.txt"}) << Shown(arguments);
    }
    corpus.ExpectUnchanged("failed runs");
}

TEST(CliOutputSafety, ASuccessfulRunReplacesTheFileKeepingItsModeAndItsLinks) {
    TCorpusCopy corpus;
    std::string expected = RunCli(Search({"the", corpus.Dir()})).Out;
    std::string outDir = corpus.Folder().Path() + "/out";
    std::filesystem::create_directory(outDir);

    std::string existing = outDir + "/old.txt";
    WriteWholeFile(existing, "an older concordance\r\n");
    ::chmod(existing.c_str(), 0640);
    std::string fresh = outDir + "/new.txt";
    std::string target = outDir + "/target.txt";
    WriteWholeFile(target, "");
    std::string link = outDir + "/link.txt";
    std::filesystem::create_symlink(target, link);

    for (const std::string& file : {existing, fresh, link}) {
        TChildRun run = RunOn(Search({"the", corpus.Dir(), "--output", file}), -1);
        EXPECT_EQ(run.ExitCode(), 0) << file << run.Err;
        EXPECT_EQ(ReadWholeFile(file), expected) << file;
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(StateOf(existing).Mode, 0640u);
    EXPECT_EQ(StateOf(fresh).Mode, 0666u & ~mask);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(target), expected);
    EXPECT_EQ(Names(outDir), (std::vector<std::string>{"link.txt", "new.txt", "old.txt", "target.txt"}));
    corpus.ExpectUnchanged("successful runs");
}

// An interrupt or a termination while the file is being made removes what was written so far.
TEST(CliOutputSafety, ASignalDuringTheRunLeavesNoTemporaryFile) {
    TTestFolder folder;
    std::string out = folder.Path() + "/hits.txt";
    WriteWholeFile(out, "an older concordance\r\n");
    MakeOld(out);
    TFileState old = StateOf(out);
    for (int signal : {SIGTERM, SIGINT}) {
        // A long sorted search: its temporary file is there from the start of the search to its end.
        pid_t pid = StartCli(Search({"--sort", "1l", "-e", "the", "-e", "of", "-e", "and", "-e", "to", "-e", "a",
                                     BrownFolder("plain"), "--output", out}),
                             -1, -1);
        bool seen = false;
        for (int i = 0; i < 60000 && !seen; ++i) {
            seen = Names(folder.Path()).size() > 1;
            if (!seen) ::usleep(1000);
        }
        ASSERT_TRUE(seen) << "no temporary file appeared";
        ::kill(pid, signal);
        int status = WaitCli(pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"hits.txt"}) << strsignal(signal);
        EXPECT_TRUE(StateOf(out) == old) << strsignal(signal);
    }
}

// Writing into a file the run reads would change it while it is read, or destroy it.
TEST(CliOutputSafety, NoOutputMayBeAFileTheRunReads) {
    TCorpusCopy corpus;
    const TTestFolder& folder = corpus.Folder();
    std::string patterns = folder.Write("patterns.txt", "the\n");
    std::string settings = folder.Write("settings.ini", "[GeneralConfiguration]\r\n");
    std::string exceptions = folder.Write("exceptions.txt", "Mr.\n");
    std::string link = folder.Path() + "/link.txt";
    std::filesystem::create_symlink(corpus.Text("ca01.txt"), link);
    for (const std::string& file : {patterns, settings, exceptions}) MakeOld(file);
    std::map<std::string, TFileState> before;
    for (const std::string& file : {patterns, settings, exceptions}) before[file] = StateOf(file);

    std::string text = corpus.Text("ca02.txt");
    struct TCase {
        std::vector<std::string> Arguments;
        std::string AppendedTo;  // standard output appended to this file; empty: none
        std::string Message;
    } cases[] = {
        {Search({"the", corpus.Dir(), "--output", text}), "", "is one of the texts searched"},
        {Search({"the", corpus.Dir(), "--output", link}), "", "is one of the texts searched"},
        {Search({"--patterns", patterns, corpus.Dir(), "--output", patterns}), "", "is the pattern list"},
        {{"search", "--settings", settings, "the", corpus.Dir(), "--output", settings}, "", "is the settings file"},
        {Search({"--sentence-mode", "--exceptions", exceptions, "the", corpus.Dir(), "--output", exceptions}), "",
         "is the exceptions file"},
        {Search({"the", corpus.Dir()}), text, "one of the texts searched"},
        {Search({"--count", "the", corpus.Dir()}), text, "one of the texts searched"},
        {Search({"--patterns", patterns, corpus.Dir()}), patterns, "the pattern list"},
        {{"search", "--settings", settings, "the", corpus.Dir()}, settings, "the settings file"},
        {{"corpus", "--no-settings", corpus.Dir()}, text, "one of the texts listed"},
        {{"freq", "--no-settings", corpus.Dir(), "--output", text}, "", "is one of the texts read"},
        {{"freq", "--no-settings", corpus.Dir()}, text, "one of the texts read"},
        {{"freq", "--no-settings", "--stop-list", patterns, corpus.Dir(), "--output", patterns}, "", "is the stop list"},
        {{"collocates", "--no-settings", "the", corpus.Dir()}, text, "one of the texts read"},
        {{"collocates", "--settings", settings, "the", corpus.Dir(), "--output", settings}, "", "is the settings file"},
        {{"collocation", "--no-settings", "--levels", "0", "the", corpus.Dir()}, text, "one of the texts read"},
        {{"collocation", "--no-settings", "--levels", "0", "the", corpus.Dir(), "--output", text}, "", "is one of the texts read"},
    };
    for (const auto& c : cases) {
        TChildRun run = c.AppendedTo.empty() ? RunOn(c.Arguments, -1) : RunAppendingTo(c.Arguments, c.AppendedTo);
        EXPECT_EQ(run.ExitCode(), 2) << Shown(c.Arguments) << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << Shown(c.Arguments) << run.Err;
        corpus.ExpectUnchanged(Shown(c.Arguments));
        for (const auto& [file, state] : before) EXPECT_TRUE(StateOf(file) == state) << file << " by " << Shown(c.Arguments);
    }
}

TEST(CliOutputSafety, WriteErrorsFailTheRun) {
    TCorpusCopy corpus;
    int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    } cases[] = {
        {Search({"the", corpus.Dir()}), "Unable to write to file: standard output (No space left on device)."},
        {Search({"--count", "the", corpus.Dir()}), "Unable to write to file: standard output (No space left on device)."},
        {{"corpus", "--no-settings", corpus.Dir()}, "Unable to write to file: standard output (No space left on device)."},
        {{"freq", "--no-settings", corpus.Dir()}, "Unable to write to file: standard output (No space left on device)."},
        {{"collocates", "--no-settings", "the", corpus.Dir()},
         "Unable to write to file: standard output (No space left on device)."},
        {{"collocation", "--no-settings", "--levels", "1l,0,1r", "the", corpus.Dir()},
         "Unable to write to file: standard output (No space left on device)."},
        {{"--version"}, "Unable to write to file: standard output (No space left on device)."},
        {Search({"the", corpus.Dir(), "--output", "/dev/full"}), "Unable to write to file: /dev/full (No space left on device)."},
    };
    for (const auto& c : cases) {
        TChildRun run = RunOn(c.Arguments, full);
        EXPECT_EQ(run.ExitCode(), 1) << Shown(c.Arguments) << run.Err;
        EXPECT_EQ(run.Err, c.Message + "\n") << Shown(c.Arguments);
    }
    ::close(full);
    corpus.ExpectUnchanged("write errors");
}

// A message box breaks a line at a lone CR as well; on a terminal that CR would overwrite the
// start of the line.
TEST(CliOutputSafety, MessagesBreakTheirLinesWithLineFeeds) {
    const std::string shortFile = "/sys/kernel/mm/transparent_hugepage/enabled";
    if (!std::filesystem::exists(shortFile)) GTEST_SKIP() << "no file whose size claims more than it holds";
    TRunResult run = RunCli(Search({"--force", "*", shortFile}));
    EXPECT_EQ(run.Err.find('\r'), std::string::npos) << run.Err;
    if (run.Err.find("ValidateBuffer") != std::string::npos) {
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, "Internal error:\nValidateBuffer failed\n");
    }
}

// When no text could be loaded (every file missing or refused), listing fails as searching does.
TEST(CliOutputSafety, NothingLoadedFailsListingAndSearchingAlike) {
    TTestFolder folder;
    std::string binary = folder.Write("x.bin", std::string("\x01\x02\x03\x04\x05\x06", 6));
    TRunResult listed = RunCli({"corpus", "--no-settings", binary});
    TRunResult searched = RunCli(Search({"the", binary}));
    EXPECT_EQ(listed.ExitCode, 1) << listed.Err;
    EXPECT_EQ(searched.ExitCode, 1) << searched.Err;
    EXPECT_NE(listed.Err.find("does not seem to be a text file"), std::string::npos) << listed.Err;
    EXPECT_EQ(RunCli({"corpus", "--no-settings", "--force", binary}).ExitCode, 0);
}
