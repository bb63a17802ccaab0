// TFileHandle: a small reader of a file's first bytes, used for the text-file test before a
// corpus text is opened as a stream. A file that cannot be opened, or is not a regular file, gives
// a handle whose reads return nothing, so the caller needs no error path. Not shared between threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TFileHandle {
public:
    ~TFileHandle();
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    // Opens fileName for reading at position 0.
    static std::unique_ptr<TFileHandle> OpenForRead(const std::string& fileName);
    // Reads up to count bytes at offset, or at the current position when offset is negative; the
    // position advances by the bytes read. Returns the bytes read, 0 when nothing could be read.
    std::int32_t ReadAt(std::int64_t offset, std::int32_t count, void* buffer);
    // Closes the file and destroys the handle.
    static void Close(std::unique_ptr<TFileHandle>& handle) { handle.reset(); }

    bool IsOpen() const { return fd >= 0; }

private:
    explicit TFileHandle(int fd) : fd(fd) {}
    int fd = -1;
    std::int64_t position = 0;
};
