// The context of concordance lines: a type and one size per type.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "settings/SettingsValues.h"  // TContextRange, ContextRanges: the size range of each type

// The numbers are those of the settings file and of the type's place in the context dialogs.
enum class TContextType : std::uint8_t {
    ctCharacters = 0,
    ctWords = 1,
    ctLines = 2,
    ctSentence = 3
};
using enum TContextType;

// The type's index into TContextSpec::Sizes and ContextRanges; a number that is no type counts as
// characters.
constexpr std::size_t ContextTypeIndex(TContextType type) {
    const auto index = static_cast<std::size_t>(type);
    return index <= static_cast<std::size_t>(ctSentence) ? index : 0;
}

struct TContextSpec {
    TContextType Type = ctCharacters;
    std::array<std::int32_t, 4> Sizes{40, 8, 3, 1};  // indexed by ContextTypeIndex(Type)

    std::int32_t Size() const { return Sizes[ContextTypeIndex(Type)]; }
    bool operator==(const TContextSpec&) const = default;
};
