// The texts of the status bar's hint and size panels, as pure functions of the values they show,
// so the main window, kwixel-cli and tests build the very same texts. No state, any thread.
#pragma once

#include <cstdint>
#include <string>

// The longest text the hint panel shows for a status message, the leading space included.
constexpr std::size_t MaxStatusTextLength = 255;

// "No files loaded" for an empty corpus, else "1 file in current corpus" / "N files in current corpus".
std::string DefaultStatusText(int entryCount);

// What RefreshStatusText puts into the hint panel: one space, then the current hint when there is
// one, else the default text.
std::string HintPanelText(const std::string& currentHint, int entryCount);

// What the hint panel shows for a status message (ShowStatusText): one space and the text, cut to
// MaxStatusTextLength characters in all; an empty text brings back the RefreshStatusText text.
std::string StatusMessagePanelText(const std::string& text, const std::string& currentHint, int entryCount);

// What UpdateSizeDisplay puts into the size panel: the word count when it is not 0; otherwise
// "(unknown)" for a size of UnknownSize, nothing for a size of 0 or less, else the byte size with
// its unit.
std::string SizePanelText(std::int64_t corpusWordTotal, std::int64_t totalCorpusSize);
