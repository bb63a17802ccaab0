// TSynchroStream: a byte stream that several threads may read at once while one thread may still
// append to it. Readers never share a position: each keeps its own and reads with ReadAt, which
// holds the stream's re-entrant lock from the seek to the end of the read. A writer that holds the
// lock may move the shared file position freely; readers never see it.
//
// TFileSynchroStream: the stream over one file on disk (a local corpus text, or the file a URL
// text is kept or downloaded in). Its size is measured once, when it is opened.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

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
    virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;        // 0 at the end
    virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
    virtual std::int32_t Seek(std::int32_t offset, int origin) = 0;  // origin 0 start, 1 current, 2 end

    // Enter and leave the stream's critical section; re-entrant on the same thread.
    void Lock() { criticalSection.lock(); }
    void Unlock() { criticalSection.unlock(); }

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
    // it (nothing stays open then). A file too large for a 32-bit size is refused the same way.
    TFileSynchroStream(const std::string& fileName, std::uint16_t mode);
    ~TFileSynchroStream() override;

    std::int32_t GetSize() override { return Size; }
    bool WaitForData(std::int32_t) override { return true; }
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    std::int32_t Seek(std::int32_t offset, int origin) override;

    // Under the lock: writes the whole file into targetName (created or replaced), then leaves the
    // position at the end of the data. The stream keeps reading its own file. A target that cannot
    // be opened raises "Unable to open file: %s."; a copy that cannot be completed raises "Unable
    // to write to file: %s."; either way the stream is unchanged. A target that is the stream's
    // own file is left as it is.
    void CopyTo(const std::string& targetName);
    // Under the lock: continues on otherName, which the caller guarantees holds the same bytes,
    // at the position of the end of the data. "Unable to open file: %s." leaves the stream as it was.
    void SwitchTo(const std::string& otherName);

    std::string FileName;
    std::uint16_t Mode = OpenReadOnly;
    std::int32_t Size = 0;
    int Handle = -1;             // POSIX file descriptor
    bool Persistent = false;     // the bytes live in a file that outlives the run
    bool TempCopy = false;       // the file is a temporary copy that goes with its corpus entry
};

// "Unable to open file: %s." filled with name.
std::string OpenFileErrorText(const std::string& name);
