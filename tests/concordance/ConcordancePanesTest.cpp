/*
 * Checks the text behind the concordance's panes: what a pane shows for a context and its hit
 * span, what a selection in that pane copies, and the status texts. Two ways of counting meet
 * here. The spans handed to ContextPaneText start at 1 and carry a length, while the pane's own
 * SpanStart and SpanEnd count from 0, with the end one past the hit.
 */
#include <gtest/gtest.h>

#include <string>

#include "concordance/ConcordancePanes.h"

namespace {

TSVFormatArray Span(int start, int length) {
    TSVFormatInfo span;
    span.Start = start;
    span.Length = length;
    return {span};
}

}  // namespace

// Has to stand outside the unnamed namespace: GoogleTest finds it through the namespace of
// TContextPaneText, and would otherwise print a failed pane as raw bytes.
void PrintTo(const TContextPaneText& pane, std::ostream* out) {
    *out << "{\"" << pane.Text << "\", " << pane.SpanStart << ", " << pane.SpanEnd << "}";
}

TEST(ContextPaneText, LineBreaksBecomeOneBreakAndTheSpanMovesAlong) {
    struct Case {
        const char* name;
        std::string text;
        TSVFormatArray spans;
        TContextPaneText pane;
    };
    // A CR LF before or inside the hit shrinks to one character, so the positions behind it drop
    // by one. In "a\r\n\r\nb" the span (2, 4) covers offsets 1 to 5 and ends up as 1 to 3. A start
    // on the LF lands behind the merged break.
    const Case cases[] = {
        {"no breaks", "ab HIT cd", Span(4, 3), {"ab HIT cd", 3, 6}},
        {"CR LF before the hit", "ab\r\nHIT cd", Span(5, 3), {"ab\nHIT cd", 3, 6}},
        {"lone CR and lone LF", "a\rb\nHIT", Span(5, 3), {"a\nb\nHIT", 4, 7}},
        {"hit inside a CR LF run", "a\r\n\r\nb", Span(2, 4), {"a\n\nb", 1, 3}},
        {"start on the LF of a CR LF", "a\r\nHIT", Span(3, 4), {"a\nHIT", 2, 5}},
        {"hit at the very end", "ab HIT", Span(4, 3), {"ab HIT", 3, 6}},
        {"no span", "a\r\nb", {}, {"a\nb", -1, -1}},
        {"end beyond the text keeps an empty span", "ab HIT", Span(4, 10), {"ab HIT", 3, 3}},
        {"start beyond the text: no span", "ab", Span(9, 1), {"ab", -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContextPaneText(c.text, c.spans), c.pane);
    }
}

TEST(ContextCopyText, MarksTheHitWhereTheSelectionTouchesIt) {
    // The pane holds "one\u2029two HIT three" with the hit at positions 8..11.
    const std::u16string pane = u"one\u2029two HIT three";
    const int spanStart = 8, spanEnd = 11;
    struct Case {
        const char* name;
        int from, to;
        int spanStart;
        std::u16string copied;
    };
    // Marks appear once the selection reaches the hit's start at 8, even with nothing of the hit
    // in it: 4 to 8 gives empty marks, 0 to 7 gives none. The paragraph separator is copied as CR
    // LF.
    const Case cases[] = {
        {"whole pane", 0, 17, spanStart, u"one\r\ntwo [[HIT]] three"},
        {"selection ends inside the hit", 4, 10, spanStart, u"two [[HI]]"},
        {"selection starts inside the hit", 9, 14, spanStart, u"[[IT]] th"},
        {"selection ends where the hit begins: empty marks", 4, 8, spanStart, u"two [[]]"},
        {"selection apart from the hit", 0, 7, spanStart, u"one\r\ntwo"},
        {"pane without a hit", 4, 17, -1, u"two HIT three"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string selected = pane.substr(static_cast<std::size_t>(c.from), static_cast<std::size_t>(c.to - c.from));
        EXPECT_TRUE(ContextCopyText(selected, c.from, c.to, c.spanStart, spanEnd) == c.copied);
    }
}

TEST(ConcordanceStatusTexts, CountNotePatternAndCaption) {
    EXPECT_EQ(MatchCountText(0, ""), "  0 matches");
    EXPECT_EQ(MatchCountText(1, ""), "  1 match");
    EXPECT_EQ(MatchCountText(12, " (search cancelled)"), "  12 matches (search cancelled)");

    // The limit's note wins over the cancel note when both flags are set.
    EXPECT_EQ(SearchEndNote("", false, false, 100), "");
    EXPECT_EQ(SearchEndNote("", true, false, 100), " (search cancelled)");
    EXPECT_EQ(SearchEndNote("", true, true, 100), " (hit limit of 100 reached)");
    // A further search that ran to its end leaves a partial window's note.
    EXPECT_EQ(SearchEndNote(" (search cancelled)", false, false, 100), " (search cancelled)");

    EXPECT_EQ(TemplatePaneText("made @ mind"), "Strings matching: made @ mind");
    EXPECT_EQ(ConcordanceCaption("made @ mind"), "Concordance - [made @ mind]");
    EXPECT_EQ(ConcordanceCaption(""), "Concordance");
}
