#include "corpus/SynchroStream.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "platform/InputFile.h"

namespace {

constexpr std::int32_t CopyBlockSize = 8192;
// Sizes from here on cannot be told apart from "size not known yet".
constexpr off_t LargestFileSize = 2147483646;
// The most files the streams keep open, however high the process's limit: enough for a corpus
// of a thousand texts to be loaded and then searched without reopening each of them.
constexpr rlim_t MostOpenFiles = 1024;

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
    struct stat sa {
    }, sb{};
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int ComputeOpenFileCapacity() {
    struct rlimit limit {};
    rlim_t allowed = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
    if (allowed == RLIM_INFINITY) return MostOpenFiles;
    return static_cast<int>(std::clamp<rlim_t>(allowed / 4, 4, MostOpenFiles));
}

}  // namespace

// The file streams that hold an open descriptor, the most recently used first. A stream joins
// when it opens its file and leaves when it is parked or destroyed. Parking another stream needs
// that stream's lock; the pool only ever tries it, so a stream busy on another thread is passed
// over and the pool never waits for a stream while holding its own mutex.
class TOpenFilePool {
public:
    static TOpenFilePool& Instance() {
        // Never destroyed: streams may outlive the static objects at program end.
        static TOpenFilePool* pool = new TOpenFilePool;
        return *pool;
    }

    int Capacity() const { return capacity; }

    // stream has just opened its file: it becomes the most recent, and the least recently used
    // others are parked until the set fits the capacity again.
    void Admit(TFileSynchroStream& stream) {
        std::vector<int> parked;
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (stream.inPool) recent.erase(stream.poolSlot);
            recent.push_front(&stream);
            stream.poolSlot = recent.begin();
            stream.inPool = true;
            ParkBeyond(static_cast<std::size_t>(capacity), &stream, parked);
        }
        CloseAll(parked);
    }

    // The order is only a hint for parking: when another thread holds the pool, the move to
    // the front is left out rather than waited for (threads that read many files each would
    // otherwise queue here on every read). Parking never takes a stream that is in use.
    void Touch(TFileSynchroStream& stream) {
        std::unique_lock<std::mutex> guard(mutex, std::try_to_lock);
        if (!guard.owns_lock()) return;
        if (stream.inPool && stream.poolSlot != recent.begin()) recent.splice(recent.begin(), recent, stream.poolSlot);
    }

    void Leave(TFileSynchroStream& stream) {
        std::lock_guard<std::mutex> guard(mutex);
        if (!stream.inPool) return;
        recent.erase(stream.poolSlot);
        stream.inPool = false;
    }

    // The process ran out of descriptors: parks every idle stream but keep.
    void ParkIdle(TFileSynchroStream* keep) {
        std::vector<int> parked;
        {
            std::lock_guard<std::mutex> guard(mutex);
            ParkBeyond(0, keep, parked);
        }
        CloseAll(parked);
    }

private:
    TOpenFilePool() : capacity(ComputeOpenFileCapacity()) {}

    // Parks streams from the least recently used end; their descriptors go to parked, to be
    // closed once the pool's mutex is released (closing is a system call, and every stream that
    // opens its file waits for the mutex).
    void ParkBeyond(std::size_t limit, TFileSynchroStream* keep, std::vector<int>& parked) {
        auto it = recent.end();
        while (recent.size() > limit && it != recent.begin()) {
            --it;
            TFileSynchroStream* candidate = *it;
            if (candidate == keep || !candidate->TryLock()) continue;
            parked.push_back(candidate->Park());
            candidate->inPool = false;
            it = recent.erase(it);
            candidate->Unlock();
        }
    }

    static void CloseAll(const std::vector<int>& descriptors) {
        for (int fd : descriptors)
            if (fd >= 0) ::close(fd);
    }

    std::mutex mutex;
    std::list<TFileSynchroStream*> recent;
    const int capacity;
};

std::string OpenFileErrorText(const std::string& name) { return "Unable to open file: " + name + "."; }

std::string ChangedFileText(const std::string& name) { return "File changed since it was loaded: " + name + "."; }

std::int32_t TSynchroStream::ReadAt(void* buffer, std::int32_t count, std::int32_t& position) {
    TLockGuard guard(*this);
    if (position < 0) return 0;
    std::int32_t n = ReadPositioned(buffer, count, position);
    if (n <= 0) return 0;
    position += n;
    return n;
}

std::int32_t TSynchroStream::ReadPositioned(void* buffer, std::int32_t count, std::int32_t position) {
    // A failed seek would leave the shared position wherever the last user put it; reading there
    // would hand this reader someone else's bytes.
    if (Seek(position, 0) != position) return 0;
    return Read(buffer, count);
}

std::int32_t TSynchroStream::SeekLocked(std::int32_t offset, int origin) {
    TLockGuard guard(*this);
    return Seek(offset, origin);
}

int TFileSynchroStream::OpenFileCapacity() { return TOpenFilePool::Instance().Capacity(); }

int TFileSynchroStream::OpenFile(const std::string& name, struct stat& info) {
    const bool readWrite = (Mode & OpenReadWrite) != 0;
    TOpenFailure failure;
    int fd = OpenInputFile(name, readWrite, failure, &info);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
        TOpenFilePool::Instance().ParkIdle(this);
        fd = OpenInputFile(name, readWrite, failure, &info);
    }
    if (fd < 0) throw EFileError(OpenFailureText(name, failure));
    return fd;
}

void TFileSynchroStream::KeepIdentity(const struct stat& info) {
    device = static_cast<std::uint64_t>(info.st_dev);
    inode = static_cast<std::uint64_t>(info.st_ino);
}

bool TFileSynchroStream::SameIdentity(const struct stat& info) const {
    return static_cast<std::uint64_t>(info.st_dev) == device && static_cast<std::uint64_t>(info.st_ino) == inode;
}

TFileSynchroStream::TFileSynchroStream(const std::string& fileName, std::uint16_t mode)
    : FileName(fileName), Mode(mode) {
    // The status the open took gives the size (of a regular file) and the identity; the new
    // descriptor is at the start already.
    struct stat info {};
    int fd = OpenFile(fileName, info);
    if (info.st_size < 0 || info.st_size > LargestFileSize) {
        ::close(fd);
        throw EFileError(OpenFileErrorText(fileName));
    }
    KeepIdentity(info);
    Handle = fd;
    Size = static_cast<std::int32_t>(info.st_size);
    TOpenFilePool::Instance().Admit(*this);
}

std::unique_ptr<TSynchroStream> TFileSynchroStream::OpenTwin() {
    if (Mode != OpenReadOnly) return nullptr;
    auto twin = std::make_unique<TFileSynchroStream>(FileName, OpenReadOnly);
    if (twin->device != device || twin->inode != inode) throw EFileError(ChangedFileText(FileName));
    twin->Size = Size;
    return twin;
}

TFileSynchroStream::~TFileSynchroStream() {
    TLockGuard guard(*this);
    TOpenFilePool::Instance().Leave(*this);
    if (Handle >= 0) ::close(Handle);
}

int TFileSynchroStream::Park() {
    if (Handle < 0) return -1;
    off_t position = ::lseek(Handle, 0, SEEK_CUR);
    parkedPosition = position < 0 ? 0 : position;
    return std::exchange(Handle, -1);
}

void TFileSynchroStream::EnsureOpen() {
    if (Handle >= 0) {
        TOpenFilePool::Instance().Touch(*this);
        return;
    }
    struct stat info {};
    int fd = OpenFile(FileName, info);
    if (!SameIdentity(info)) {
        ::close(fd);
        throw EFileError(ChangedFileText(FileName));
    }
    ::lseek(fd, parkedPosition, SEEK_SET);
    Handle = fd;
    TOpenFilePool::Instance().Admit(*this);
}

std::int32_t TFileSynchroStream::Read(void* buffer, std::int32_t count) {
    if (count <= 0) return 0;
    TLockGuard guard(*this);
    EnsureOpen();
    ssize_t n;
    do n = ::read(Handle, buffer, static_cast<size_t>(count));
    while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : static_cast<std::int32_t>(n);
}

std::int32_t TFileSynchroStream::ReadPositioned(void* buffer, std::int32_t count, std::int32_t position) {
    if (count <= 0) return 0;
    EnsureOpen();
    ssize_t n;
    do n = ::pread(Handle, buffer, static_cast<size_t>(count), static_cast<off_t>(position));
    while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : static_cast<std::int32_t>(n);
}

std::int32_t TFileSynchroStream::Write(const void* buffer, std::int32_t count) {
    if (count <= 0) return 0;
    TLockGuard guard(*this);
    EnsureOpen();
    return static_cast<std::int32_t>(WriteAll(Handle, static_cast<const char*>(buffer), count));
}

std::int32_t TFileSynchroStream::Seek(std::int32_t offset, int origin) {
    TLockGuard guard(*this);
    EnsureOpen();
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END
                                                      : SEEK_SET;
    off_t result = ::lseek(Handle, offset, whence);
    if (result < 0 || result > INT32_MAX) return -1;
    return static_cast<std::int32_t>(result);
}

void TFileSynchroStream::CopyTo(const std::string& targetName) {
    TLockGuard guard(*this);
    EnsureOpen();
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
    EnsureOpen();
    struct stat info {};
    int other = OpenFile(otherName, info);
    off_t end = ::lseek(Handle, 0, SEEK_END);
    ::close(Handle);
    FileName = otherName;
    Handle = other;
    KeepIdentity(info);
    ::lseek(Handle, end, SEEK_SET);
}
