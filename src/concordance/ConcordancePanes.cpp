/*
 * Turns a concordance window's context text and counts into what the user reads or copies.
 * ContextPaneText folds line breaks and carries the hit's span along; ContextCopyText later takes
 * positions in that folded text to mark the copied part. The remaining functions join short status
 * and caption strings and keep no state.
 */
#include "concordance/ConcordancePanes.h"

#include <algorithm>

TContextPaneText ContextPaneText(const std::string& text, const TSVFormatArray& spans) {
    int spanStart = spans.empty() ? -1 : spans.front().Start - 1;
    int spanEnd = spans.empty() ? -1 : spans.front().Start - 1 + spans.front().Length;
    TContextPaneText pane;
    std::string& folded = pane.Text;
    folded.reserve(text.size());
    int start = -1, end = -1;
    // Runs one step past the last character so that a span ending exactly at the end of the text
    // is still found. With "ab\r\ncd", Start 5 and Length 2, the ends 4 and 6 become 3 and 5 in
    // "ab\ncd".
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (spanStart >= 0 && static_cast<int>(i) == spanStart) start = static_cast<int>(folded.size());
        if (spanEnd >= 0 && static_cast<int>(i) == spanEnd) end = static_cast<int>(folded.size());
        if (i == text.size()) break;
        const char c = text[i];
        if (c == '\r') {
            folded += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
                // A position on the LF of a CR LF is the position after the break.
                if (spanStart == static_cast<int>(i)) start = static_cast<int>(folded.size());
                if (spanEnd == static_cast<int>(i)) end = static_cast<int>(folded.size());
            }
        } else {
            folded += c;
        }
    }
    pane.SpanStart = start;
    pane.SpanEnd = end >= start ? end : start;
    return pane;
}

std::u16string ContextCopyText(std::u16string selected, int selectionStart, int selectionEnd, int spanStart,
                               int spanEnd) {
    const int a = selectionStart;
    const int b = selectionEnd;
    // A span that only meets the edge of the selection counts as touching: with spanEnd equal to
    // a, both marks land at offset 0.
    const bool apart = spanStart < 0 || spanEnd < a || b < spanStart;
    if (!apart) {
        const auto open = static_cast<std::size_t>(std::clamp(spanStart, a, b) - a);
        const auto close = static_cast<std::size_t>(std::clamp(spanEnd, a, b) - a);
        // A mark beyond the text pads it with spaces up to the mark.
        if (close > selected.size()) selected.resize(close, u' ');
        // The closing mark goes in first, since inserting "[[" earlier would shift close by two.
        // Selection 10..20 with hit 15..30 gives open 5 and close 10.
        selected.insert(close, u"]]");
        selected.insert(open, u"[[");
    }
    std::u16string copied;
    copied.reserve(selected.size());
    for (const char16_t c : selected) {
        if (c == PaneParagraphSeparator) copied += u"\r\n";
        else copied += c;
    }
    return copied;
}

std::string SearchEndNote(const std::string& previous, bool cancelled, bool hitLimitReached, std::uint32_t maximumHits) {
    if (hitLimitReached) return " (hit limit of " + std::to_string(maximumHits) + " reached)";
    if (cancelled) return " (search cancelled)";
    return previous;
}

std::string MatchCountText(int count, const std::string& searchEndNote) {
    return "  " + std::to_string(count) + " match" + (count == 1 ? "" : "es") + searchEndNote;
}

std::string TemplatePaneText(const std::string& patternText) { return "Strings matching: " + patternText; }

std::string ConcordanceCaption(const std::string& patternText) {
    return patternText.empty() ? std::string("Concordance") : "Concordance - [" + patternText + "]";
}
