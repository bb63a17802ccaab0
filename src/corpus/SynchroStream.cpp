#include "corpus/SynchroStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "app/Errors.h"

namespace {

constexpr std::int32_t CopyBlockSize = 8192;
// Sizes from here on cannot be told apart from "size not known yet".
constexpr off_t LargestFileSize = 2147483646;

int OpenFlags(std::uint16_t mode) {
    return ((mode & OpenReadWrite) ? O_RDWR : O_RDONLY) | O_CLOEXEC;
}

// Writes all of count bytes unless the system refuses; returns the bytes written.
std::int64_t WriteAll(int fd, const char* data, std::int64_t count) {
    std::int64_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd, data + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

bool SameFile(int a, int b) {
    struct stat sa {}, sb {};
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

std::string OpenFileErrorText(const std::string& name) { return "Unable to open file: " + name + "."; }

std::int32_t TSynchroStream::ReadAt(void* buffer, std::int32_t count, std::int32_t& position) {
    TLockGuard guard(*this);
    // A failed seek would leave the shared position wherever the last user put it; reading there
    // would hand this reader someone else's bytes.
    if (position < 0 || Seek(position, 0) != position) return 0;
    std::int32_t n = Read(buffer, count);
    if (n <= 0) return 0;
    position += n;
    return n;
}

std::int32_t TSynchroStream::SeekLocked(std::int32_t offset, int origin) {
    TLockGuard guard(*this);
    return Seek(offset, origin);
}

TFileSynchroStream::TFileSynchroStream(const std::string& fileName, std::uint16_t mode)
    : FileName(fileName), Mode(mode) {
    int fd;
    do fd = ::open(fileName.c_str(), OpenFlags(mode));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throw EFileError(OpenFileErrorText(fileName));
    struct stat st {};
    off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0 || end > LargestFileSize || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw EFileError(OpenFileErrorText(fileName));
    }
    ::lseek(fd, 0, SEEK_SET);
    Handle = fd;
    Size = static_cast<std::int32_t>(end);
}

TFileSynchroStream::~TFileSynchroStream() {
    if (Handle >= 0) ::close(Handle);
}

std::int32_t TFileSynchroStream::Read(void* buffer, std::int32_t count) {
    if (count <= 0) return 0;
    ssize_t n;
    do n = ::read(Handle, buffer, static_cast<size_t>(count));
    while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : static_cast<std::int32_t>(n);
}

std::int32_t TFileSynchroStream::Write(const void* buffer, std::int32_t count) {
    if (count <= 0) return 0;
    return static_cast<std::int32_t>(WriteAll(Handle, static_cast<const char*>(buffer), count));
}

std::int32_t TFileSynchroStream::Seek(std::int32_t offset, int origin) {
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    off_t result = ::lseek(Handle, offset, whence);
    if (result < 0 || result > INT32_MAX) return -1;
    return static_cast<std::int32_t>(result);
}

void TFileSynchroStream::CopyTo(const std::string& targetName) {
    TLockGuard guard(*this);
    int target = ::open(targetName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (target < 0) throw EFileError(OpenFileErrorText(targetName));
    off_t before = ::lseek(Handle, 0, SEEK_CUR);
    off_t end = ::lseek(Handle, 0, SEEK_END);
    if (SameFile(Handle, target)) {
        // Emptying the target would destroy the very bytes to be copied; it already holds them.
        ::close(target);
        return;
    }
    bool complete = ::ftruncate(target, 0) == 0;
    ::lseek(Handle, 0, SEEK_SET);
    std::vector<char> block(CopyBlockSize);
    std::int64_t copied = 0;
    while (complete) {
        std::int32_t n = Read(block.data(), CopyBlockSize);
        if (n > 0 && WriteAll(target, block.data(), n) != n) complete = false;
        copied += n;
        if (n < CopyBlockSize) break;
    }
    if (::close(target) != 0) complete = false;
    if (!complete || copied != end) {
        ::lseek(Handle, before, SEEK_SET);
        throw EFileError("Unable to write to file: " + targetName + ".");
    }
    ::lseek(Handle, end, SEEK_SET);
}

void TFileSynchroStream::SwitchTo(const std::string& otherName) {
    TLockGuard guard(*this);
    int other;
    do other = ::open(otherName.c_str(), OpenFlags(Mode));
    while (other < 0 && errno == EINTR);
    if (other < 0) throw EFileError(OpenFileErrorText(otherName));
    off_t end = ::lseek(Handle, 0, SEEK_END);
    ::close(Handle);
    FileName = otherName;
    Handle = other;
    ::lseek(Handle, end, SEEK_SET);
}
