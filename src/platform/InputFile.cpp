#include "platform/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Errors.h"

namespace {

TOpenFailure FailureOf(int error) {
    return error == ENOENT || error == ENOTDIR ? TOpenFailure::Missing : TOpenFailure::Refused;
}

// close may overwrite errno, which has to reach the caller with the reason of the earlier failure.
void CloseKeepingErrno(int fd) {
    int error = errno;
    ::close(fd);
    errno = error;
}

}  // namespace

int OpenInputFile(const std::string& path, bool readWrite, TOpenFailure& failure, struct stat* info) {
    failure = TOpenFailure::None;
    // O_NONBLOCK makes the open of a FIFO without a writer (or of a device that waits for a
    // carrier) return at once. Only a regular file is kept, and for one the flag changes nothing
    // (its reads and writes never wait on it), so it stays set: clearing it would be two more
    // system calls for every text of a corpus.
    // O_NOCTTY keeps a terminal named by mistake from becoming the controlling terminal.
    const int flags = (readWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd;
    do fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        failure = errno == EISDIR ? TOpenFailure::NotRegular : FailureOf(errno);
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        failure = TOpenFailure::Refused;
        CloseKeepingErrno(fd);
        return -1;
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        failure = TOpenFailure::NotRegular;
        errno = EINVAL;
        return -1;
    }
    if (info != nullptr) *info = opened;
    return fd;
}

std::string OpenFailureText(const std::string& path, TOpenFailure failure) {
    if (failure == TOpenFailure::NotRegular) return path + " is not a regular file.";
    return "Unable to open file: " + path + ".";
}

int OpenInputFileOrThrow(const std::string& path, bool readWrite) {
    TOpenFailure failure;
    int fd = OpenInputFile(path, readWrite, failure);
    if (fd < 0) throw EFileError(OpenFailureText(path, failure));
    return fd;
}

std::string ReadInputFile(const std::string& path) {
    int fd = OpenInputFileOrThrow(path, false);
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            throw EFileError("Unable to read file: " + path + ".");
        }
        if (got == 0) break;
        // read may deliver less than the buffer holds, so only the bytes received are appended;
        // zero bytes in the file are kept.
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}
