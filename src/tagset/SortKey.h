// Sort key codes and one level of a customised sort. The key codes are those of the sort menu and
// the settings file; 8 means "no key".
#pragma once

#include <cstdint>
#include <vector>

using TSortKey = std::uint8_t;
constexpr TSortKey skNone = 8;

struct TAdvCollocItem {
    TSortKey Key = skNone;
    bool Reverse = false;
    bool operator==(const TAdvCollocItem&) const = default;
};

using TSortLevels = std::vector<TAdvCollocItem>;
