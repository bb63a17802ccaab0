// TSynchroStream: a byte stream that several threads may read at once while one thread may still
// append to it. Readers never share a position: each keeps its own and reads with ReadAt, which
// holds the stream's re-entrant lock from the seek to the end of the read.
#pragma once

#include <cstdint>
#include <mutex>

class TSynchroStream {
public:
    virtual ~TSynchroStream() = default;

    // The size in bytes, or UnknownSize (2147483647) while it is not known yet.
    virtual std::int32_t GetSize() = 0;
    // Waits until the bytes up to position are available or gives up; true when they are.
    virtual bool WaitForData(std::int32_t position) = 0;
    // Plain operations: the caller holds the lock or is the only user.
    virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
    virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
    virtual std::int32_t Seek(std::int32_t offset, int origin) = 0;  // origin 0 start, 1 current, 2 end

    void Lock() { lock.lock(); }
    void Unlock() { lock.unlock(); }

    // Reads up to count bytes at position under the lock; position advances by the bytes read.
    std::int32_t ReadAt(void* buffer, std::int32_t count, std::int32_t& position);
    std::int32_t SeekLocked(std::int32_t offset, int origin);

private:
    std::recursive_mutex lock;
};
