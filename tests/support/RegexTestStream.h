// A stream over bytes held in memory, for tests of readers and scans that need no file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "corpus/SynchroStream.h"

class TRegexTestStream : public TSynchroStream {
public:
    explicit TRegexTestStream(std::string bytes) : bytes(std::move(bytes)) {}

    std::int32_t GetSize() override { return static_cast<std::int32_t>(bytes.size()); }
    bool WaitForData(std::int32_t) override { return true; }
    std::int32_t Read(void* buffer, std::int32_t count) override {
        std::int32_t n = std::max<std::int32_t>(0, std::min<std::int32_t>(count, Held() - position));
        std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        return n;
    }
    std::int32_t Write(const void*, std::int32_t) override { return 0; }
    std::int32_t Seek(std::int32_t offset, int origin) override {
        std::int32_t base = origin == 0 ? 0 : origin == 1 ? position
                                                          : Held();
        std::int32_t target = base + offset;
        if (target < 0 || target > Held())
            return -1;
        position = target;
        return position;
    }

protected:
    // The bytes there are to read; GetSize may claim more (a text still arriving).
    std::int32_t Held() const { return static_cast<std::int32_t>(bytes.size()); }

    std::string bytes;
    std::int32_t position = 0;
};
