// The download boxes of the status bar's URL panel as plain data: one box per running download,
// in the order the downloads started, with the arithmetic that lays them out and sizes their bars
// and the text of their hints. The window code only paints what this says. The list belongs to the
// user-interface thread; downloads reach it through the main window's notifications.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TURLInfoBox {
    std::string Url;             // exactly as the download reported it; matched by exact text
    std::int32_t Expected = 0;   // expected length in bytes, or UnknownSize
    std::int32_t Received = 0;   // bytes received so far
};

struct TBoxRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

class TURLInfoBoxes {
public:
    // A download started: a new box at the end with nothing received.
    void Started(const std::string& url, std::int32_t expected);
    // A download progressed: stores the count in the first box with exactly this URL. Returns
    // false (and changes nothing) when no box has it.
    bool Progress(const std::string& url, std::int32_t received);
    // A download ended: removes the first box with exactly this URL. Returns false (and changes
    // nothing) when no box has it.
    bool Ended(const std::string& url);

    // The panel is shown while at least one box is left.
    bool PanelVisible() const { return !boxes.empty(); }
    const std::vector<TURLInfoBox>& Boxes() const { return boxes; }

    // Where each box stands in a panel of the given size, in list order.
    std::vector<TBoxRect> Layout(int panelWidth, int panelHeight) const;

private:
    std::vector<TURLInfoBox> boxes;
};

// Each box is 16 pixels wide, unless count boxes of 16 pixels exceed panelWidth - 4; then each is
// (panelWidth - 4) div count wide.
int URLBoxWidth(int count, int panelWidth);

// The height of a box's progress bar: received / expected of the box height to the nearest pixel,
// at most the box height; 0 when the length is unknown (the box shows "?" instead). A known
// length of 0 counts as complete.
int URLBarHeight(std::int32_t received, std::int32_t expected, int boxHeight);

// The box's hint: "URL (N bytes of unknown)" or "URL (P% of N bytes)" with two decimals. The URL
// is shown without its password.
std::string URLBoxHint(const TURLInfoBox& box);
