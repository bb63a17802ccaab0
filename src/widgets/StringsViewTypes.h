// The records a TStringsView exchanges with its owner: font changes, formatted spans, labels and the
// laid-out state of the items on screen. Plain data; text is 8-bit in the current code page and is
// turned into Unicode only by the view's text converter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QRect>

#include "settings/FontSpec.h"

// A change to the view's font. A non-empty Name, a non-zero Style, a non-zero Color and a non-zero
// Size each replace the view font's value; an empty or zero member keeps it.
struct TSVFontInfo {
    std::string Name;
    int Style = 0;            // TFontSpec::Bold | Italic | Underline | StrikeOut
    std::int32_t Color = 0;   // 0x00BBGGRR; negative values are system colours
    int Size = 0;             // points
};

// The font of the settings file as a font change for the view.
inline TSVFontInfo SVFontInfo(const TFontSpec& spec)
{
    return TSVFontInfo{spec.Name, spec.StyleBits, spec.Color, spec.Size};
}

// A span of an item drawn in a changed font. Start is the 1-based character index in the item
// text. With Center set and the view centred, the line is placed so that this span stands in the
// middle of the item's rectangle.
struct TSVFormatInfo {
    int Start = 0;
    int Length = 0;
    bool Center = false;
    TSVFontInfo Font;
};

// The spans of one item, in increasing Start, not overlapping.
using TSVFormatArray = std::vector<TSVFormatInfo>;
// Fonts whose metrics the view must accommodate.
using TSVFontsArray = std::vector<TSVFontInfo>;
// The screen lines of one item after wrapping.
using TSVStringsArray = std::vector<std::string>;

enum TSVLabelAlignment : int { svlaLeft = 0, svlaRight = 1, svlaCenter = 2 };

// The label of an item in the label column.
struct TSVLabelInfo {
    std::string Text;
    int Alignment = svlaLeft;
    TSVFontInfo Font;
};

// The laid-out state of one item on screen. Rect is in viewport coordinates; StartIndex is the
// number of its lines scrolled off above (only the top item of a wrapped view has any).
struct TSVScreenDrawInfo {
    int Index = -1;
    QRect Rect;
    std::string Text;
    TSVStringsArray Lines;
    std::vector<int> LineStarts;   // 0-based offset of each line in Text
    TSVFormatArray Formats;
    TSVLabelInfo Label;
    int StartIndex = 0;
};

// The items currently on screen, top first.
using TSVScreen = std::vector<TSVScreenDrawInfo>;
