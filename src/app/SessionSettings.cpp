/*
 * Turns the remembered session into entries of one settings section and back, and fits remembered
 * windows onto the present screens. Rectangles and column widths are stored as comma-separated
 * integers, which Numbers parses strictly and Joined writes. Malformed values come back empty, so
 * the reader can drop them one entry at a time.
 */
#include "app/SessionSettings.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "settings/IniFile.h"
#include "settings/SettingsValues.h"

namespace {

constexpr const char* ReloadKey = "ReloadLastCorpus";
constexpr const char* MainKey = "MainWindow";
constexpr const char* MaximizedKey = "MainMaximized";
constexpr const char* ChildPrefix = "Window.";
constexpr const char* ColumnsPrefix = "Columns.";
constexpr const char* CorpusKey = "Corpus";

// All or nothing: "10,20,300" gives three numbers, while "10,,20" or "10,20px" gives an empty
// list. Callers therefore never see a partly parsed value.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    std::size_t start = 0;
    // The test includes start == size so that a trailing comma yields an empty last part and is
    // rejected: for "10," the second pass starts at 3, the length of the text.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || *end != 0 || value < INT_MIN || value > INT_MAX) return {};
        numbers.push_back(static_cast<int>(value));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return numbers;
}

std::string Joined(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? "," : "") + std::to_string(numbers[i]);
    return text;
}

TWindowRect RectOf(const std::string& text) {
    const std::vector<int> n = Numbers(text);
    // X and Y may be negative, as on a screen to the left of the first one; only the size has to
    // be positive.
    if (n.size() != 4 || n[2] <= 0 || n[3] <= 0) return {};
    return {n[0], n[1], n[2], n[3]};
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The area two rectangles share; empty when they do not overlap.
TWindowRect Shared(const TWindowRect& a, const TWindowRect& b) {
    const int left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
    // The edges are added in 64 bits because stored numbers may lie anywhere in the int range: X =
    // 2147483647 with Width = 100 would overflow an int. The shared size never exceeds either
    // rectangle's own, so it fits an int again below.
    const long long right = std::min<long long>(static_cast<long long>(a.X) + a.Width, static_cast<long long>(b.X) + b.Width);
    const long long bottom = std::min<long long>(static_cast<long long>(a.Y) + a.Height, static_cast<long long>(b.Y) + b.Height);
    if (right <= left || bottom <= top) return {};
    return {left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

}  // namespace

TSessionState ReadSessionSettings(const TIniFile& file) {
    TSessionState state;
    state.ReloadLastCorpus = file.ReadBool(SessionSection, ReloadKey, false);
    state.MainWindow = RectOf(file.ReadString(SessionSection, MainKey, ""));
    state.MainMaximized = file.ReadBool(SessionSection, MaximizedKey, false);
    for (const std::string& key : file.ReadSection(SessionSection)) {
        const std::string value = file.ReadString(SessionSection, key, "");
        // A key that is just the prefix names no window kind and is skipped; the same goes for the
        // column keys.
        if (StartsWith(key, ChildPrefix) && key.size() > std::string(ChildPrefix).size()) {
            const TWindowRect rect = RectOf(value);
            if (!rect.Empty()) state.ChildWindows[key.substr(std::string(ChildPrefix).size())] = rect;
        } else if (StartsWith(key, ColumnsPrefix) && key.size() > std::string(ColumnsPrefix).size()) {
            std::vector<int> widths = Numbers(value);
            if (!widths.empty() && std::all_of(widths.begin(), widths.end(), [](int w) { return w > 0; }))
                state.ColumnWidths[key.substr(std::string(ColumnsPrefix).size())] = std::move(widths);
        }
    }
    ReadNumberedList(file, SessionSection, CorpusKey, state.LastCorpus);
    return state;
}

void WriteSessionSettings(const TSessionState& state, TIniFile& file) {
    // Erasing first removes the keys of window kinds and lists that state no longer holds, which
    // would otherwise be read back next time.
    file.EraseSection(SessionSection);
    file.WriteBool(SessionSection, ReloadKey, state.ReloadLastCorpus);
    // The maximized flag is stored only along with a rectangle; without one, both read back as
    // their defaults.
    if (!state.MainWindow.Empty()) {
        const TWindowRect& r = state.MainWindow;
        file.WriteString(SessionSection, MainKey, Joined({r.X, r.Y, r.Width, r.Height}));
        file.WriteBool(SessionSection, MaximizedKey, state.MainMaximized);
    }
    for (const auto& [kind, r] : state.ChildWindows)
        if (!r.Empty()) file.WriteString(SessionSection, ChildPrefix + kind, Joined({r.X, r.Y, r.Width, r.Height}));
    for (const auto& [list, widths] : state.ColumnWidths)
        if (!widths.empty()) file.WriteString(SessionSection, ColumnsPrefix + list, Joined(widths));
    WriteNumberedList(file, SessionSection, CorpusKey, state.LastCorpus);
}

TWindowRect PlaceOnScreen(const TWindowRect& rect, const std::vector<TWindowRect>& screens) {
    if (screens.empty() || rect.Empty()) return rect;
    // A window narrower or lower than the minimum only has to show its own full extent.
    const int wantWidth = std::min(rect.Width, MinimumVisibleWidth);
    const int wantHeight = std::min(rect.Height, MinimumVisibleHeight);
    for (const TWindowRect& screen : screens) {
        const TWindowRect seen = Shared(rect, screen);
        // The screen's own size caps the demand too, so a screen smaller than the minimum can
        // still qualify.
        if (seen.Width >= std::min(wantWidth, screen.Width) && seen.Height >= std::min(wantHeight, screen.Height))
            return rect;
    }
    const TWindowRect& screen = screens.front();
    TWindowRect placed = rect;
    // Shrinking comes before moving: it keeps the upper bound of each clamp from falling below the
    // lower one, which std::clamp requires. On a 1920 by 1080 screen at 0,0, an 800 by 600 window
    // at 1850,100 shows only 70 columns, so its X is clamped to 1920 - 800 = 1120 while its Y
    // stays 100.
    placed.Width = std::min(rect.Width, screen.Width);
    placed.Height = std::min(rect.Height, screen.Height);
    placed.X = std::clamp(rect.X, screen.X, screen.X + (screen.Width - placed.Width));
    placed.Y = std::clamp(rect.Y, screen.Y, screen.Y + (screen.Height - placed.Height));
    return placed;
}
