/*
 * Builds the status bar texts from the values passed in. A status message replaces the hint, and
 * an empty message falls back to the hint or the file count.
 */
#include "app/StatusTexts.h"

#include "app/Program.h"
#include "corpus/SizeFormat.h"

std::string DefaultStatusText(int entryCount) {
    if (entryCount <= 0) return "No files loaded";
    std::string text = std::to_string(entryCount) + " file";
    if (entryCount != 1) text += "s";
    return text + " in current corpus";
}

std::string HintPanelText(const std::string& currentHint, int entryCount) {
    return " " + (currentHint.empty() ? DefaultStatusText(entryCount) : currentHint);
}

std::string StatusMessagePanelText(const std::string& text, const std::string& currentHint, int entryCount) {
    if (text.empty()) return HintPanelText(currentHint, entryCount);
    std::string shown = " " + text;
    // The space counts towards the limit: a message of 300 characters becomes 301 and is cut to
    // 255, leaving 254 of its own.
    if (shown.size() > MaxStatusTextLength) shown.resize(MaxStatusTextLength);
    return shown;
}

std::string SizePanelText(std::int64_t corpusWordTotal, std::int64_t totalCorpusSize) {
    if (corpusWordTotal != 0) return FormatWordCount(corpusWordTotal);
    // Tested before the next line, so an unknown size is never taken for an empty one.
    if (totalCorpusSize == UnknownSize) return "(unknown)";
    if (totalCorpusSize <= 0) return "";
    return FormatByteSize(totalCorpusSize, true);
}
