// Running the real kwixel-cli from tests: its exit status, standard output and standard
// error; the CR LF lines of an output; where the sample corpus lies.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestFolder.h"

namespace clirun {

struct TRunResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command and returns its standard output; its wait status goes to status when
// given (-1 when it could not be started).
inline std::string CommandOutput(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return output;
    }
    std::array<char, 65536> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int waited = ::pclose(pipe);
    if (status) *status = waited;
    return output;
}

// The standard output of an independent counting script of tests/integration/, run by python3.
inline std::string TestScriptOutput(const std::string& script, const std::vector<std::string>& arguments) {
    std::string command = "python3 " + Quote(std::string(KWIXEL_SOURCE_DIR) + "/tests/integration/" + script);
    for (const auto& argument : arguments) command += " " + Quote(argument);
    return CommandOutput(command);
}

// How a child run is bounded: a time after which it is killed (0: none), a limit of open files
// (0: the test's own), and environment variables set for it ("NAME=value").
struct TRunLimits {
    int TimeoutSeconds = 0;
    int OpenFileLimit = 0;
    std::vector<std::string> Environment;
};

// The exit code of a run killed because it outlasted TimeoutSeconds.
constexpr int TimedOutExitCode = 128 + 9;

// Runs kwixel-cli with arguments, standard input empty, standard error to a file, within limits.
inline TRunResult RunCliWith(const std::vector<std::string>& arguments, const TRunLimits& limits) {
    static int serial = 0;
    std::string errFile = (std::filesystem::temp_directory_path() /
                           ("kwxsearch" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".err"))
                              .string();
    std::string command;
    if (limits.OpenFileLimit > 0) command += "ulimit -n " + std::to_string(limits.OpenFileLimit) + " && ";
    if (!limits.Environment.empty()) command += "env ";
    for (const auto& variable : limits.Environment) command += Quote(variable) + " ";
    if (limits.TimeoutSeconds > 0) command += "timeout -s KILL " + std::to_string(limits.TimeoutSeconds) + " ";
    command += Quote(KWIXEL_CLI_PATH);
    for (const auto& argument : arguments) command += " " + Quote(argument);
    command += " </dev/null 2>" + Quote(errFile);
    TRunResult result;
    int status = -1;
    result.Out = CommandOutput(command, &status);
    if (status == -1) return result;
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Err = ReadWholeFile(errFile);
    std::filesystem::remove(errFile);
    return result;
}

// Runs kwixel-cli with arguments, standard input empty, standard error to a file.
inline TRunResult RunCli(const std::vector<std::string>& arguments) { return RunCliWith(arguments, {}); }

// Runs "kwixel-cli command --no-settings options... operands...": one case of a command's table.
inline TRunResult RunCommand(const std::string& command, const std::vector<std::string>& options,
                             const std::vector<std::string>& operands) {
    std::vector<std::string> arguments{command, "--no-settings"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), operands.begin(), operands.end());
    return RunCli(arguments);
}

// Starts kwixel-cli with arguments and standard input empty; in the child, descriptor 1 becomes
// outFd (-1: closed) and descriptor 2 errFd (-1: /dev/null). Returns the child's pid.
inline pid_t StartCli(const std::vector<std::string>& arguments, int outFd, int errFd) {
    std::vector<std::string> all = {KWIXEL_CLI_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(errFd >= 0 ? errFd : null, 2);
    if (outFd >= 0) ::dup2(outFd, 1);
    else ::close(1);
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Waits for the child at most seconds, then kills it; returns its wait status, or -1 when it
// had to be killed.
inline int WaitCli(pid_t pid, int seconds = 120) {
    for (int waited = 0; waited < seconds * 100; ++waited) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// The exit code of a wait status; -1 when the child did not exit by itself.
inline int ExitCodeOf(int status) { return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The lines of a text whose lines end in CR LF (a last line without one counts too).
inline std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The complete lines of text split at LF (what a script prints), without their line ends; a last
// line without its LF is left out.
inline std::vector<std::string> LfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The numbered hit lines of a saved concordance ("   1. ..."), without their number.
inline std::vector<std::string> HitLines(const std::string& output) {
    std::vector<std::string> hits;
    for (const auto& line : CrLfLines(output)) {
        std::size_t dot = line.find(". ");
        if (line.size() < 6 || dot == std::string::npos || dot < 4) continue;
        bool numbered = line.find_first_not_of(' ') < dot;
        for (std::size_t i = line.find_first_not_of(' '); numbered && i < dot; ++i)
            numbered = line[i] >= '0' && line[i] <= '9';
        if (numbered) hits.push_back(line.substr(dot + 2));
    }
    return hits;
}

inline std::string BrownFolder(const std::string& form) {
    return std::string(KWIXEL_SOURCE_DIR) + "/data/brown/" + form;
}

// The paths of the first count texts of a sample corpus folder ("plain" or "tagged"), in name order.
inline std::vector<std::string> BrownFiles(const std::string& form, std::size_t count) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(BrownFolder(form)))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    names.resize(std::min(names.size(), count));
    return names;
}

}  // namespace clirun
