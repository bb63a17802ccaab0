/*
 * Keeps the list of running downloads and computes the geometry and hints of their boxes. Started,
 * Progress and Ended change the list, finding a box by its URL; Layout and the free functions only
 * calculate. Two downloads of the same URL have two boxes, and both updates and removal go to the
 * earlier one.
 */
#include "app/UrlInfoBoxes.h"

#include <algorithm>
#include <cstdio>

#include "app/Program.h"
#include "corpus/SizeFormat.h"
#include "corpus/UrlForDisplay.h"

namespace {

constexpr int BoxWidth = 16;
constexpr int PanelMargin = 2;

std::vector<TURLInfoBox>::iterator FindBox(std::vector<TURLInfoBox>& boxes, const std::string& url) {
    return std::find_if(boxes.begin(), boxes.end(), [&](const TURLInfoBox& box) { return box.Url == url; });
}

}  // namespace

void TURLInfoBoxes::Started(const std::string& url, std::int32_t expected) {
    boxes.push_back({url, expected, 0});
}

bool TURLInfoBoxes::Progress(const std::string& url, std::int32_t received) {
    auto box = FindBox(boxes, url);
    if (box == boxes.end()) return false;
    box->Received = received;
    return true;
}

bool TURLInfoBoxes::Ended(const std::string& url) {
    auto box = FindBox(boxes, url);
    if (box == boxes.end()) return false;
    boxes.erase(box);
    return true;
}

std::vector<TBoxRect> TURLInfoBoxes::Layout(int panelWidth, int panelHeight) const {
    const int count = static_cast<int>(boxes.size());
    const int width = URLBoxWidth(count, panelWidth);
    std::vector<TBoxRect> rects;
    for (int i = 0; i < count; ++i)
        rects.push_back({PanelMargin + i * width, PanelMargin, width, std::max(0, panelHeight - 6)});
    return rects;
}

// Ten boxes in a panel 104 wide have 100 pixels of room but want 160, so each gets 10. The
// division rounds down, so the row never exceeds the room; with more boxes than pixels the width
// is 0.
int URLBoxWidth(int count, int panelWidth) {
    if (count <= 0) return BoxWidth;
    const int room = std::max(0, panelWidth - 4);
    if (static_cast<std::int64_t>(BoxWidth) * count > room) return room / count;
    return BoxWidth;
}

int URLBarHeight(std::int32_t received, std::int32_t expected, int boxHeight) {
    // An unknown length is tested before the next line, which would otherwise be able to show it
    // as complete.
    if (expected == UnknownSize || boxHeight <= 0) return 0;
    if (expected <= 0) return boxHeight;
    const std::int64_t got = std::max<std::int32_t>(received, 0);
    // Rounded to the nearest pixel in 64 bits: large downloads times the height overflow 32 bits.
    const std::int64_t height = (2 * got * boxHeight + expected) / (2 * static_cast<std::int64_t>(expected));
    return static_cast<int>(std::min<std::int64_t>(height, boxHeight));
}

std::string URLBoxHint(const TURLInfoBox& box) {
    const std::string url = UrlForDisplay(box.Url);
    char text[64];
    if (box.Expected == UnknownSize)
        return url + " (" + FormatByteSize(box.Received, true) + " of unknown)";
    // A known length of 0 shows as 100%, which avoids a division by zero and agrees with the full
    // bar of URLBarHeight.
    const double percent = box.Expected > 0 ? 100.0 * box.Received / box.Expected : 100.0;
    std::snprintf(text, sizeof text, "%.2f%%", percent);
    return url + " (" + text + " of " + FormatByteSize(box.Expected, true) + ")";
}
