// The context of concordance lines: a type and one size per type.
#pragma once

#include <array>
#include <cstdint>

#include "settings/SettingsValues.h"  // TContextRange, ContextRanges: the size range of each type

enum TContextType : std::uint8_t { ctCharacters = 0, ctWords = 1, ctLines = 2, ctSentence = 3 };

struct TContextSpec {
    std::uint8_t Type = ctCharacters;
    std::array<std::int32_t, 4> Sizes{40, 8, 3, 1};  // indexed by TContextType

    std::int32_t Size() const { return Sizes[Type < 4 ? Type : 0]; }
    bool operator==(const TContextSpec&) const = default;
};
