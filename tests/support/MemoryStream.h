// TMemoryStream: a TSynchroStream over bytes held in memory, for tests.
//
// Its size is the bytes held, or UnknownSize while it is marked as growing, which makes it stand
// for a download still in progress: Append adds bytes under the stream's lock, from any thread,
// the way a download appends. ReadCalls counts the plain reads, so a test can tell whether an
// operation touched the stream.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/Program.h"
#include "corpus/SynchroStream.h"

class TMemoryStream : public TSynchroStream {
public:
    explicit TMemoryStream(std::string bytes = {}, bool growing = false)
        : data(std::move(bytes)), growing(growing) {}

    std::int32_t GetSize() override {
        Lock();
        std::int32_t size = growing ? UnknownSize : static_cast<std::int32_t>(data.size());
        Unlock();
        return size;
    }
    bool WaitForData(std::int32_t position) override {
        Lock();
        bool available = !growing || position <= static_cast<std::int32_t>(data.size());
        Unlock();
        return available;
    }
    std::int32_t Read(void* buffer, std::int32_t count) override {
        ++ReadCalls;
        if (count <= 0 || position >= static_cast<std::int64_t>(data.size())) return 0;
        std::int64_t n = std::min<std::int64_t>(count, std::int64_t(data.size()) - position);
        std::memcpy(buffer, data.data() + position, static_cast<std::size_t>(n));
        position += n;
        return static_cast<std::int32_t>(n);
    }
    std::int32_t Write(const void* buffer, std::int32_t count) override {
        if (count <= 0) return 0;
        if (position > std::int64_t(data.size())) data.resize(static_cast<std::size_t>(position));
        data.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(count),
                     static_cast<const char*>(buffer), static_cast<std::size_t>(count));
        position += count;
        return count;
    }
    std::int32_t Seek(std::int32_t offset, int origin) override {
        std::int64_t base = origin == 1 ? position : origin == 2 ? std::int64_t(data.size()) : 0;
        position = std::max<std::int64_t>(0, base + offset);
        return static_cast<std::int32_t>(position);
    }

    // Appends at the end under the lock, as a download does.
    void Append(const std::string& bytes) {
        Lock();
        Seek(0, 2);
        Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        Unlock();
    }
    // Ends the growth: from now on the size is the bytes held.
    void Finish() {
        Lock();
        growing = false;
        Unlock();
    }

    std::atomic<int> ReadCalls{0};

private:
    std::string data;
    bool growing;
    std::int64_t position = 0;
};
