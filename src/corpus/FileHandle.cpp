/*
 * Keeps its own copy of the file position so that consecutive reads need no seek, and turns
 * failures into a count of 0.
 */
#include "corpus/FileHandle.h"

#include <cerrno>
#include <unistd.h>

#include "platform/InputFile.h"

TFileHandle::~TFileHandle() {
    if (fd >= 0) ::close(fd);
}

std::unique_ptr<TFileHandle> TFileHandle::OpenForRead(const std::string& fileName) {
    TOpenFailure failure;
    int handle = OpenInputFile(fileName, false, failure);
    return std::unique_ptr<TFileHandle>(new TFileHandle(handle));
}

std::int32_t TFileHandle::ReadAt(std::int64_t offset, std::int32_t count, void* buffer) {
    if (fd < 0 || count <= 0) return 0;
    // After 512 bytes read from offset 0, a request at 512 skips the seek, as does a negative
    // offset.
    if (offset >= 0 && offset != position) {
        if (::lseek(fd, offset, SEEK_SET) < 0) return 0;
        position = offset;
    }
    ssize_t n;
    do n = ::read(fd, buffer, static_cast<size_t>(count));
    while (n < 0 && errno == EINTR);
    if (n <= 0) return 0;
    position += n;
    return static_cast<std::int32_t>(n);
}
