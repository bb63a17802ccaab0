#include "corpus/SynchroStream.h"

std::int32_t TSynchroStream::ReadAt(void* buffer, std::int32_t count, std::int32_t& position) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    Seek(position, 0);
    std::int32_t n = Read(buffer, count);
    if (n > 0) position += n;
    return n > 0 ? n : 0;
}

std::int32_t TSynchroStream::SeekLocked(std::int32_t offset, int origin) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return Seek(offset, origin);
}
