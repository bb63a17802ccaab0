// The records a string list exchanges with the view that shows it: font changes, formatted spans
// of an item (one of which may be the centre of a centred line) and item labels. Plain data, so
// the logic that builds concordance lines can describe their highlight without a toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A change to the view's font: each non-empty name, non-zero style, colour and size replaces the
// view font's value; an empty or zero member keeps it.
struct TSVFontInfo {
    std::string Name;
    int Style = 0;           // bold 1, italic 2, underline 4, strikeout 8
    std::int32_t Color = 0;  // 0x00BBGGRR; 0 keeps the view's colour
    int Size = 0;
    bool operator==(const TSVFontInfo&) const = default;
};

// A span of an item drawn in a changed font; Start is the 1-based character index in the text.
struct TSVFormatInfo {
    int Start = 1;
    int Length = 0;
    bool Center = false;
    TSVFontInfo Font;
    bool operator==(const TSVFormatInfo&) const = default;
};
using TSVFormatArray = std::vector<TSVFormatInfo>;
using TSVFontsArray = std::vector<TSVFontInfo>;

// The label of an item in the label column.
struct TSVLabelInfo {
    std::string Text;
    int Alignment = 0;  // 0 left, 1 right, 2 centred
    TSVFontInfo Font;
};
