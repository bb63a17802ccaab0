// The records a TStringsView exchanges with its owner: font changes, formatted spans, labels and the
// laid-out state of the items on screen. Plain data; text is 8-bit in the current code page and is
// turned into Unicode only by the view's text converter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QRect>

#include "base/FontSetting.h"
#include "search/ViewFormat.h"

// The font of the settings file as a font change for the view.
inline TSVFontInfo SVFontInfo(const TFontSpec& fontSetting) {
    return TSVFontInfo{fontSetting.Name, fontSetting.StyleBits, fontSetting.Color, fontSetting.Size};
}

// The screen lines of one item after wrapping.
using TSVStringsArray = std::vector<std::string>;

// Font changes, formatted spans and labels are the logic's plain records (search/ViewFormat.h),
// so line builders can describe a highlight without the toolkit.

enum TSVLabelAlignment : int {
    svlaLeft = 0,
    svlaRight = 1,
    svlaCenter = 2
};

// The laid-out state of one item on screen. Rect is in viewport coordinates; StartIndex is the
// number of its lines scrolled off above (only the top item of a wrapped view has any).
struct TSVScreenDrawInfo {
    int Index = -1;
    QRect Rect;
    std::string Text;
    TSVStringsArray Lines;
    std::vector<int> LineStarts;  // 0-based offset of each line in Text
    TSVFormatArray Formats;
    TSVLabelInfo Label;
    int StartIndex = 0;
};

// The items currently on screen, top first.
using TSVScreen = std::vector<TSVScreenDrawInfo>;
