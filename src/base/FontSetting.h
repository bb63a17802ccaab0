// A font as the logic keeps it: the parts of the settings file's font text. The desktop program
// turns it into a QFont; nothing here depends on a toolkit.
#pragma once

#include <cstdint>
#include <string>

struct TFontSpec {
    enum Style : int {
        Bold = 1,
        Italic = 2,
        Underline = 4,
        StrikeOut = 8
    };

    std::string Name;
    int Size = 8;            // points
    int StyleBits = 0;       // Bold | Italic | Underline | StrikeOut
    std::int32_t Color = 0;  // colour value; system colours are negative
    int Charset = 1;         // 0..255

    bool operator==(const TFontSpec&) const = default;
};

// Colour values used by the built-in fonts.
constexpr std::int32_t clWindowText = static_cast<std::int32_t>(0x80000008u);
constexpr std::int32_t clBlue = 0x00FF0000;  // stored as 0x00BBGGRR

// The system font: the program's default text font.
inline TFontSpec SystemFont() { return TFontSpec{"MS Sans Serif", 8, 0, clWindowText, 1}; }
