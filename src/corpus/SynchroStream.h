// TSynchroStream: a byte stream that several threads may read at once while one thread may still
// append to it. Readers never share a position: each keeps its own and reads with ReadAt, which
// holds the stream's re-entrant lock from the seek to the end of the read. A writer that holds the
// lock may move the shared file position freely; readers never see it.
//
// TFileSynchroStream: the stream over one file on disk (a local corpus text, or the file a URL
// text is kept or downloaded in). Its size is measured once, when it is opened. A corpus may hold
// far more texts than a process may keep files open, so the file streams share a bounded set of
// open descriptors: a stream not used for the longest time is parked (its file closed, its file
// position remembered) when another needs room, and reopens its file by name on its next use.
// A parked file that has meanwhile been removed or replaced by another file is not read: the
// operation that needed it raises an error instead of handing out bytes of a different text.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "base/StreamSize.h"

struct stat;

class TSynchroStream {
public:
    TSynchroStream() = default;
    virtual ~TSynchroStream() = default;
    TSynchroStream(const TSynchroStream&) = delete;
    TSynchroStream& operator=(const TSynchroStream&) = delete;

    // The size in bytes, or UnknownSize (2147483647) while it is not known yet.
    virtual std::int32_t GetSize() = 0;
    // Waits until the bytes up to position are available or gives up; true when they are.
    virtual bool WaitForData(std::int32_t position) = 0;
    // Plain operations: the caller holds the lock or is the only user.
    virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;  // 0 at the end
    virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
    virtual std::int32_t Seek(std::int32_t offset, int origin) = 0;  // origin 0 start, 1 current, 2 end

    // A stream of its own over the same bytes, which one more thread reads side by side with this
    // one without sharing its lock; null when the stream has none (the default).
    virtual std::unique_ptr<TSynchroStream> OpenTwin() { return nullptr; }

    // Enter and leave the stream's critical section; re-entrant on the same thread.
    void Lock() { criticalSection.lock(); }
    void Unlock() { criticalSection.unlock(); }
    // Enters the critical section only when no other thread holds it.
    bool TryLock() { return criticalSection.try_lock(); }

    // Reads up to count bytes at position under the lock; position advances by the bytes read.
    // Returns 0 (position unchanged) at or beyond the end, on a read error and when the stream
    // cannot be positioned there.
    std::int32_t ReadAt(void* buffer, std::int32_t count, std::int32_t& position);
    std::int32_t SeekLocked(std::int32_t offset, int origin);

    // Holds a stream's lock for the life of a scope (also when an error leaves it).
    class TLockGuard {
    public:
        explicit TLockGuard(TSynchroStream& stream) : stream(stream) { stream.Lock(); }
        ~TLockGuard() { stream.Unlock(); }
        TLockGuard(const TLockGuard&) = delete;
        TLockGuard& operator=(const TLockGuard&) = delete;

    private:
        TSynchroStream& stream;
    };

protected:
    // ReadAt's read, under the lock, position not negative: up to count bytes at position; 0 at
    // or beyond the end, on a read error and when the stream cannot be positioned there. By
    // default a Seek and a Read; a stream that can read at a position in one step does so.
    virtual std::int32_t ReadPositioned(void* buffer, std::int32_t count, std::int32_t position);

private:
    std::recursive_mutex criticalSection;
};

// Open modes of a file stream: read-only for a local corpus text, read-write for a kept or
// downloaded URL text.
constexpr std::uint16_t OpenReadOnly = 0x0000;
constexpr std::uint16_t OpenReadWrite = 0x0002;

class TFileSynchroStream : public TSynchroStream {
public:
    // Opens fileName in mode; raises EFileError "Unable to open file: %s." when the system refuses
    // it (nothing stays open then). A file too large for a 32-bit size is refused the same way,
    // and anything but a regular file ("%s is not a regular file."), without waiting for it.
    TFileSynchroStream(const std::string& fileName, std::uint16_t mode);
    ~TFileSynchroStream() override;

    std::int32_t GetSize() override { return Size; }
    bool WaitForData(std::int32_t) override { return true; }
    // Read, Write and Seek take the lock themselves and reopen a parked file first; a parked file
    // that cannot be reopened raises "Unable to open file: %s.", one that was replaced by another
    // file raises ChangedFileText. A read the system reports as failed counts as 0 bytes read.
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    std::int32_t Seek(std::int32_t offset, int origin) override;

    // Under the lock: writes the whole file into targetName (created or replaced), then leaves the
    // position at the end of the data. The stream keeps reading its own file. A target that cannot
    // be opened raises "Unable to open file: %s."; a copy that cannot be completed raises "Unable
    // to write to file: %s."; either way the stream is unchanged. A target that is the stream's
    // own file is left as it is.
    void CopyTo(const std::string& targetName);
    // A read-only stream has a twin: its file opened once more by name, which must still be the
    // file this stream opened (else ChangedFileText is raised), of this stream's size. A stream
    // that may be written has none.
    std::unique_ptr<TSynchroStream> OpenTwin() override;
    // Under the lock: continues on otherName, which the caller guarantees holds the same bytes,
    // at the position of the end of the data. "Unable to open file: %s." leaves the stream as it was.
    void SwitchTo(const std::string& otherName);

    // How many files the file streams keep open at once: a quarter of the process's limit of
    // open files, at least 4 and at most 1024, fixed at the first use.
    static int OpenFileCapacity();

    std::string FileName;
    std::uint16_t Mode = OpenReadOnly;
    std::int32_t Size = 0;
    int Handle = -1;          // POSIX file descriptor; -1 while the stream is parked
    bool Persistent = false;  // the bytes live in a file that outlives the run
    bool TempCopy = false;    // the file is a temporary copy that goes with its corpus entry

protected:
    // One system call that leaves the file position where it was.
    std::int32_t ReadPositioned(void* buffer, std::int32_t count, std::int32_t position) override;

private:
    friend class TOpenFilePool;

    // Makes Handle usable: a parked stream reopens FileName, checks that it is still the file it
    // opened first and goes back to its file position. Caller holds the lock.
    void EnsureOpen();
    // Gives up Handle and remembers the file position; the descriptor is handed back for the
    // caller to close (-1 when the file was not open). Caller holds the lock.
    int Park();
    // Opens name in the stream's mode, info receiving the open file's status; when the process
    // is out of descriptors, parks every idle stream and tries once more. Raises the open error.
    int OpenFile(const std::string& name, struct stat& info);
    // Remembers which file info describes, so that a reopen can tell a replaced file.
    void KeepIdentity(const struct stat& info);
    // Whether info describes the file remembered.
    bool SameIdentity(const struct stat& info) const;

    std::int64_t parkedPosition = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool inPool = false;
    std::list<TFileSynchroStream*>::iterator poolSlot;
};

// "Unable to open file: %s." filled with name.
std::string OpenFileErrorText(const std::string& name);
// "File changed since it was loaded: %s." filled with name: the file of that name is no longer
// the file that was opened.
std::string ChangedFileText(const std::string& name);
