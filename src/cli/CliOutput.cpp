#include "cli/CliOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "base/Errors.h"
#include "cli/CliOptions.h"

const char* const StandardOutputName = "standard output";

namespace {

std::string WriteErrorText(const std::string& name, int error) {
    return "Unable to write to file: " + name + " (" + std::strerror(error) + ").";
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The temporary file a signal must not leave behind. A handler may only read it; it is set
// before the handlers are installed and cleared after they are restored.
char pendingTemporary[PATH_MAX + 1];
bool watching = false;

const int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
constexpr std::size_t CleanupSignalCount = sizeof CleanupSignals / sizeof CleanupSignals[0];
struct sigaction previousActions[CleanupSignalCount];

extern "C" void RemoveTemporaryOnSignal(int signal) {
    if (pendingTemporary[0] != '\0') ::unlink(pendingTemporary);
    // The handler was reset to the default on entry: the signal, once this returns, ends the
    // process as it would have without us (a fault simply happens again).
    ::raise(signal);
}

// A crash from a too deep recursion has no stack left for the handler.
void ProvideSignalStack() {
    static bool provided = false;
    if (provided) return;
    static char stack[64 * 1024];
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    if (::sigaltstack(&alternate, nullptr) == 0) provided = true;
}

void WatchTemporary(const std::string& path) {
    if (watching || path.size() > PATH_MAX) return;
    watching = true;
    std::memcpy(pendingTemporary, path.c_str(), path.size() + 1);
    ProvideSignalStack();
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryOnSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < CleanupSignalCount; ++i) {
        ::sigaction(CleanupSignals[i], nullptr, &previousActions[i]);
        // A signal ignored since the start (nohup) stays ignored.
        if (previousActions[i].sa_handler != SIG_IGN) ::sigaction(CleanupSignals[i], &action, nullptr);
    }
}

void ForgetTemporary() {
    if (!watching) return;
    watching = false;
    for (std::size_t i = 0; i < CleanupSignalCount; ++i) ::sigaction(CleanupSignals[i], &previousActions[i], nullptr);
    pendingTemporary[0] = '\0';
}

mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool StandardOutputIsOpen() { return ::fcntl(STDOUT_FILENO, F_GETFD) != -1; }

void FillClosedStandardOutput() {
    if (StandardOutputIsOpen()) return;
    int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd >= 0 && fd != STDOUT_FILENO) ::close(fd);  // descriptor 1 was taken meanwhile: nothing to fill
}

std::string CloseStandardOutput() {
    errno = 0;
    bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    int error = errno;
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    if (!failed) return "";
    return WriteErrorText(StandardOutputName, error == 0 ? EIO : error);
}

void RefuseOutputOverInputs(const std::string& outputFile, bool toStandardOutput,
                            const std::vector<TInputFile>& inputs) {
    struct stat output {};
    bool haveOutput = !outputFile.empty() && ::stat(outputFile.c_str(), &output) == 0;
    struct stat standard {};
    bool haveStandard = toStandardOutput && ::fstat(STDOUT_FILENO, &standard) == 0 && S_ISREG(standard.st_mode);
    if (!haveOutput && !haveStandard) return;
    for (const TInputFile& input : inputs) {
        struct stat read {};
        if (input.Path.empty() || ::stat(input.Path.c_str(), &read) != 0) continue;
        if (haveOutput && SameFile(output, read)) {
            std::string shown = outputFile == input.Path ? "" : " (" + input.Path + ")";
            throw EUsageError("--output: " + outputFile + " is " + input.Role + shown);
        }
        if (haveStandard && SameFile(standard, read))
            throw EUsageError("standard output is " + input.Path + ", " + input.Role);
    }
}

TOutputFile::TOutputFile(const std::string& target) : target(target) {
    struct stat existing {};
    bool exists = ::stat(target.c_str(), &existing) == 0;
    struct stat standard {};
    if (exists && ::fstat(STDOUT_FILENO, &standard) == 0 && SameFile(existing, standard)) {
        // "--output /dev/stdout" and the like: standard output, shared with whoever else writes it.
        output = std::make_unique<TTextFileOutput>(stdout, target);
        return;
    }
    // A file we may not write is not replaced either.
    if (exists && S_ISREG(existing.st_mode) && ::access(target.c_str(), W_OK) != 0)
        throw EFileError("Unable to open file: " + target + ".");
    if (exists && !S_ISREG(existing.st_mode)) {
        output = std::make_unique<TTextFileOutput>(target, false);
        return;
    }
    // A link is followed: the file it names is the one replaced, the link stays.
    std::error_code error;
    std::filesystem::path replaced = target;
    if (std::filesystem::is_symlink(replaced, error)) {
        replaced = std::filesystem::weakly_canonical(replaced, error);
        if (error) throw EFileError("Unable to open file: " + target + ".");
    }
    this->target = replaced.string();
    std::filesystem::path folder = replaced.parent_path();
    std::string pattern = (folder.empty() ? std::string(".") : folder.string()) + "/." +
                          replaced.filename().string() + ".XXXXXX";
    // A signal that came between creating the file and watching it would leave it behind: the
    // asynchronous ones wait until it is watched.
    sigset_t held, previous;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous);
    int fd = ::mkstemp(pattern.data());
    int openError = errno;
    if (fd >= 0) {
        temporary = pattern;
        WatchTemporary(temporary);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (fd < 0) {
        errno = openError;
        // A folder we may not create files in, holding a file we may write: written in place.
        if (errno == EACCES || errno == EPERM) {
            output = std::make_unique<TTextFileOutput>(target, false);
            return;
        }
        throw EFileError("Unable to open file: " + target + ".");
    }
    // Only a privileged user can give the new file the old one's owner; others keep their own.
    if (exists && ::fchown(fd, existing.st_uid, existing.st_gid) != 0) errno = 0;
    ::fchmod(fd, exists ? (existing.st_mode & 07777) : NewFileMode());
    stream = ::fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        Discard();
        throw EFileError("Unable to open file: " + target + ".");
    }
    output = std::make_unique<TTextFileOutput>(stream, target);
}

TOutputFile::~TOutputFile() { Discard(); }

void TOutputFile::Discard() {
    output.reset();
    if (stream) std::fclose(stream);
    stream = nullptr;
    if (temporary.empty()) return;
    ::unlink(temporary.c_str());
    ForgetTemporary();
    temporary.clear();
}

void TOutputFile::Commit() {
    output->Close();
    if (temporary.empty()) return;
    int error = 0;
    if (::fsync(::fileno(stream)) != 0) error = errno;
    if (std::fclose(stream) != 0 && error == 0) error = errno;
    stream = nullptr;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        Discard();
        throw EFileError(WriteErrorText(target, error));
    }
    ForgetTemporary();
    temporary.clear();
    // The rename itself is made durable with the folder.
    std::string folder = std::filesystem::path(target).parent_path().string();
    int directory = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}
