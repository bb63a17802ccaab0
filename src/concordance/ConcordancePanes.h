// The texts a concordance window shows and copies, apart from the hit lines themselves: the large
// context as its pane shows it (one paragraph break per line break, the hit's span moved along),
// the context text a copy puts on the clipboard (the hit marked with "[[" and "]]"), the status
// bar's match count, its pattern pane and the window caption. Plain functions; safe from any
// thread.
#pragma once

#include <cstdint>
#include <string>

#include "search/ViewFormat.h"

// The context pane's text and the hit's span in it, as document positions: SpanStart -1 when the
// hit has no span; SpanEnd never before SpanStart.
struct TContextPaneText {
    std::string Text;
    int SpanStart = -1;
    int SpanEnd = -1;
    bool operator==(const TContextPaneText&) const = default;
};

// The large context text (8-bit, as BigContext builds it) with spans (the first one marks the hit;
// 1-based Start) as the pane shows it: every CR LF, CR or LF becomes one LF, and the span's ends
// move with the text before them. An end that falls outside the text is lost: a lost start leaves
// no span, a lost end leaves an empty span at the start.
TContextPaneText ContextPaneText(const std::string& text, const TSVFormatArray& spans);

// The paragraph separator in which a selection of the pane reports its line breaks.
constexpr char16_t PaneParagraphSeparator = u'\u2029';

// What copying a selection of the context pane puts on the clipboard. selected is the selection's
// text as the pane gives it (UTF-16, paragraph breaks as PaneParagraphSeparator) and runs from
// document position selectionStart to selectionEnd; spanStart..spanEnd is the hit (spanStart -1:
// none). When the selection touches the hit, "[[" and "]]" go where the hit begins and ends, cut
// to the selection; every paragraph break becomes CR LF.
std::u16string ContextCopyText(std::u16string selected, int selectionStart, int selectionEnd, int spanStart,
                               int spanEnd);

// The note a window's count carries after its last search: " (hit limit of N reached)" when the
// limit stopped it (also when cancelled then), " (search cancelled)" when cancelled, else the
// note it had (a finished search appended to a partial window keeps the partial note).
std::string SearchEndNote(const std::string& previous, bool cancelled, bool hitLimitReached, std::uint32_t maximumHits);
// The match-count pane: "  1 match", "  N matches", then the search-end note.
std::string MatchCountText(int count, const std::string& searchEndNote);
// The pattern pane: "Strings matching: " and the pattern text.
std::string TemplatePaneText(const std::string& patternText);
// The window caption: "Concordance - [" + pattern text + "]", or "Concordance" without a pattern.
std::string ConcordanceCaption(const std::string& patternText);
