/*
 * Shows the strings of a list as a scrolling, selectable column of items, each one line high or
 * wrapped over several. Layout is the centre: from TopItem it asks for the items that fit the
 * viewport plus one neighbour on each side, and leaves them in ScreenItems, ItemBefore and
 * ItemAfter, from which painting, hit testing and dragging work without asking the list for text
 * again. Keys, mouse, wheel and scroll bars end in SelectTowards, ScrollTo or HorzScrollTo, which
 * change the state and then lay out or repaint as needed. Line height and character width must be
 * known before the visible counts, and those before the scroll bars. A worker thread may announce
 * new items through ItemsChanged, which passes the work to the user-interface thread.
 */
#include "widgets/StringsView.h"

#include <algorithm>
#include <cstdint>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QThread>
#include <QWheelEvent>

namespace {

// The vertical bar's limit; longer lists are shown on a scaled bar.
constexpr int ScrollLimit = 32767;
// Thumb positions at or beyond these stand for the first and the last item on a scaled bar.
constexpr int ScaledFirstPos = 1;
constexpr int ScaledLastPos = 32761;
// Items scrolled per wheel notch.
constexpr int WheelItems = 3;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The span holding 0-based character index i, or -1.
int SpanAt(const TSVFormatArray& formats, int i)
{
    // Start is 1-based: a span with Start 3 and Length 2 holds the indexes 2 and 3. Where spans
    // overlap, the earlier one in the array wins; a span of zero length holds nothing.
    for (size_t k = 0; k < formats.size(); ++k) {
        const int start = formats[k].Start - 1;
        if (i >= start && i < start + formats[k].Length) return static_cast<int>(k);
    }
    return -1;
}

// A piece of one screen line drawn in one font: [Begin, End) in item-text offsets, Span -1 for
// the view font.
struct TRun {
    int Begin = 0;
    int End = 0;
    int Span = -1;
};

// Splits the line [lineBegin, lineEnd) of an item at its span boundaries.
std::vector<TRun> SplitRuns(const TSVFormatArray& formats, int lineBegin, int lineEnd)
{
    // For a line [0, 10) and one span with Start 4 and Length 3 the runs are [0, 3) in the view
    // font, [3, 6) in the span's and [6, 10) in the view font. Each run ends beyond pos, so the
    // loop always advances.
    std::vector<TRun> runs;
    int pos = lineBegin;
    while (pos < lineEnd) {
        const int span = SpanAt(formats, pos);
        int end = lineEnd;
        if (span >= 0) {
            // A span runs to its own end or the line's, so another span that begins inside it is
            // noticed only after that.
            end = std::min(lineEnd, formats[span].Start - 1 + formats[span].Length);
        } else {
            // Outside the spans the run stops at the nearest span start ahead, whatever order the
            // array is in.
            for (const TSVFormatInfo& f : formats) {
                const int start = f.Start - 1;
                if (f.Length > 0 && start > pos && start < end) end = start;
            }
        }
        runs.push_back(TRun{pos, end, span});
        pos = end;
    }
    return runs;
}

std::string TabsAsSpaces(std::string text)
{
    // One byte replaces one byte, so offsets into the item's text stay valid for the result.
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

}  // namespace

TStringsView::TStringsView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Until a converter is set, each byte is taken as the Latin-1 character of the same code.
    Converter = [](const std::string& text) {
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    };
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the viewport before a paint, so paintEvent has to cover the whole of it,
    // including the part below the last item.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    SetBorderStyle(bsSingle);
    // Qt emits actionTriggered before the bar takes its new value, which lets OnVertAction put in
    // a position of its own first.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TStringsView::OnVertAction);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TStringsView::OnVertValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TStringsView::OnHorzValue);
    UpdateScrollBarPolicy();
    UpdateScrollBars();
}

TStringsView::~TStringsView() = default;

void TStringsView::SetTextConverter(TTextConverter converter)
{
    Converter = std::move(converter);
    // The cache holds text made by the previous converter; kept, it would give wrong widths when
    // lines are wrapped.
    std::fill(std::begin(CharCached), std::end(CharCached), false);
    Reformat();
}

QString TStringsView::Convert(const std::string& text) const
{
    // An empty converter is allowed and falls back to Latin-1.
    return Converter ? Converter(text) : QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// ---- the list and the selection ----

void TStringsView::SetStrings(TSVStrings* strings)
{
    {
        // The list and the state that indexes into it change under one lock. Layout takes the same
        // lock again, which works because it is recursive.
        std::lock_guard<std::recursive_mutex> guard(Lock);
        StringList = strings;
        TopItem = 0;
        TopLinesOff = 0;
        HorzPos = 0;
        Selected.clear();
        FocusIndex = -1;
        AnchorIndex = -1;
        // The first item gets the focus but is not selected.
        if (SelectEnabled && Count() > 0) FocusIndex = 0;
        Layout();
    }
    viewport()->update();
    UpdateScrollBars();
}

int TStringsView::Count() const
{
    // A missing list and a negative answer both count as empty, so callers need only test for 0.
    return StringList ? std::max(0, StringList->Count()) : 0;
}

bool TStringsView::IsSelected(int index) const
{
    // A disabled view reports nothing as selected, though Selected keeps its contents and they
    // show again once it is enabled.
    return isEnabled() && Selected.count(index) > 0;
}

std::vector<int> TStringsView::Selection() const
{
    return std::vector<int>(Selected.begin(), Selected.end());
}

void TStringsView::ClearSelection()
{
    // Focus and anchor stay where they are, and OnItemChanged is not called.
    if (Selected.empty()) return;
    Selected.clear();
    viewport()->update();
}

// Moves the focus to item a and changes the selection by the mode (single, multiple, extended),
// the source of the input and the modifiers. The new focus is then scrolled into view, and
// OnItemChanged comes last, so that a handler finds the state settled.
void TStringsView::SelectTowards(int a, TSelectSource source, Qt::KeyboardModifiers modifiers)
{
    const int count = Count();
    if (!SelectEnabled || count == 0) return;
    a = std::clamp(a, 0, count - 1);
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    // A drag extends from the anchor unless Ctrl is down; a click or a key extends only with
    // Shift.
    const bool extend = source == TSelectSource::Drag ? !ctrl : shift;
    const int oldFocus = FocusIndex;
    const bool oldFocusSelected = Selected.count(oldFocus) > 0;

    // The anchor does not move in this branch, so successive extensions all pivot on the same
    // item. With anchor 3, extending to 6 selects 3 to 6, and then extending to 1 selects 1 to 3.
    if (MultipleSelect && ExtendSelect && extend && AnchorIndex >= 0) {
        const bool anchorWasSelected = Selected.count(AnchorIndex) > 0;
        Selected.clear();
        const int from = std::min(AnchorIndex, a);
        const int to = std::max(AnchorIndex, a);
        // The indexes come in ascending order, so the end of the set is the right insertion hint.
        for (int i = from; i <= to; ++i) Selected.insert(Selected.end(), i);
        // An anchor that Ctrl had switched off stays off: with anchor 3 unselected, extending to 6
        // selects 4, 5 and 6.
        if (!anchorWasSelected && AnchorIndex != a) Selected.erase(AnchorIndex);
    } else if (!MultipleSelect) {
        Selected.clear();
        Selected.insert(a);
    } else if (ExtendSelect) {
        // A Ctrl drag toggles an item only on entering it. With a key Ctrl toggles nothing:
        // neither branch below runs, so focus and anchor move and the selection stays.
        const bool toggle = ctrl && (source == TSelectSource::Click ||
                                     (source == TSelectSource::Drag && a != oldFocus));
        if (toggle) {
            if (!Selected.erase(a)) Selected.insert(a);
        } else if (!ctrl) {
            Selected.clear();
            Selected.insert(a);
        }
        AnchorIndex = a;
    } else {
        switch (source) {
        case TSelectSource::Click:
            // Without extended selection each click toggles its item and leaves the others alone.
            if (!Selected.erase(a)) Selected.insert(a);
            break;
        case TSelectSource::Key:
            // A key carries the selection along: the item losing the focus is deselected and the
            // new one selected. A drag moves just the focus.
            Selected.erase(oldFocus);
            Selected.insert(a);
            break;
        case TSelectSource::Drag:
            break;
        }
    }

    FocusIndex = a;
    viewport()->update();
    MakeVisible(a);
    const bool focusSelected = Selected.count(a) > 0;
    // The handler hears of a moved focus or of the focused item being switched on or off. A change
    // confined to other items is not reported.
    const bool changed = a != oldFocus || focusSelected != oldFocusSelected;
    if (changed && OnItemChanged) OnItemChanged(*this);
}

// ---- properties ----

void TStringsView::SetLabelsVisible(bool visible)
{
    if (visible == ShowLabels) return;
    ShowLabels = visible;
    Reformat();
}

void TStringsView::SetLabelWidth(int width)
{
    // A column that would leave no room for the text is refused.
    if (width == LabelColumnWidth || width <= 0 || width + 4 >= ClientWidth() - 2) return;
    LabelColumnWidth = width;
    if (!ShowLabels) return;
    Reformat();
}

void TStringsView::SetAlignment(TAlignment alignment)
{
    if (alignment == TextAlignment) return;
    // The policy comes before the layout, since centred text has no horizontal scrolling and
    // HorzPos must be back at 0 by then.
    TextAlignment = alignment;
    UpdateScrollBarPolicy();
    Reformat();
    UpdateScrollBars();
}

void TStringsView::SetWordWrap(bool wrap)
{
    if (wrap == Wrapping) return;
    Wrapping = wrap;
    // The offset counts lines of the old wrapping and would mean something else in the new one.
    TopLinesOff = 0;
    UpdateScrollBarPolicy();
    Reformat();
    UpdateScrollBars();
}

void TStringsView::SetBorderStyle(TBorderStyle style)
{
    Border = style;
    if (style == bsSingle)
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    else
        setFrameStyle(QFrame::NoFrame);
}

void TStringsView::SetEnableSelect(bool enable)
{
    // The call has no effect while the widget is disabled. Otherwise focus and anchor start
    // afresh, with the focus on item 0 if there is one.
    if (!isEnabled()) return;
    SelectEnabled = enable;
    FocusIndex = -1;
    AnchorIndex = -1;
    if (!enable)
        Selected.clear();
    else if (Count() > 0)
        FocusIndex = 0;
    viewport()->update();
}

void TStringsView::SetMultiSelect(bool multi)
{
    if (multi == MultipleSelect) return;
    MultipleSelect = multi;
    // Single selection allows one item at most, so a selection of several cannot be carried over.
    if (!multi) {
        FocusIndex = -1;
        AnchorIndex = -1;
        Selected.clear();
        viewport()->update();
    }
}

void TStringsView::SetExtendedSelect(bool extended)
{
    if (extended == ExtendSelect) return;
    ExtendSelect = extended;
    // Without an anchor the next Shift click or key selects plainly and sets a new one, instead of
    // extending from an item chosen under the other mode.
    AnchorIndex = -1;
}

QColor TStringsView::FontColor() const
{
    // An invalid colour means that the text follows the palette; SetFontColor with an invalid
    // colour returns to that.
    return TextColor.isValid() ? TextColor : palette().color(QPalette::Text);
}

void TStringsView::SetFontColor(const QColor& color)
{
    TextColor = color;
    viewport()->update();
}

// ---- metrics ----

void TStringsView::SetFonts(const TSVFontsArray& fonts)
{
    // The fonts are only measured, not kept. The one line height serves all lines, so it must suit
    // the tallest font that spans will use; both measures only grow here.
    for (const TSVFontInfo& info : fonts) {
        const QFontMetrics metrics(ChangedFont(info));
        LineHeightPx = std::max(LineHeightPx, metrics.height() + std::max(0, metrics.leading()));
        CharWidthPx = std::max(CharWidthPx, metrics.maxWidth());
    }
    // The counts depend on the metrics, and the page size of the bars on the counts, hence this
    // order.
    UpdateVisibleCounts();
    Reformat();
    UpdateScrollBars();
}

void TStringsView::EnsureMetrics()
{
    // Both measures are used as divisors or as the step down the screen, so they have to be
    // positive before layout starts.
    if (LineHeightPx > 0 && CharWidthPx > 0) return;
    const QFontMetrics metrics(font());
    LineHeightPx = std::max(LineHeightPx, metrics.height() + std::max(0, metrics.leading()));
    CharWidthPx = std::max({CharWidthPx, metrics.maxWidth(), 1});
}

void TStringsView::UpdateVisibleCounts()
{
    // Whole lines only: 205 pixels with lines of 20 give 10. Unknown metrics give 0, which callers
    // raise to 1 where they need a page.
    VisibleLineCount = LineHeightPx > 0 ? ClientHeight() / LineHeightPx : 0;
    VisibleColumnCount = CharWidthPx > 0 ? ClientWidth() / CharWidthPx : 0;
}

int TStringsView::ClientWidth() const { return viewport()->width(); }
int TStringsView::ClientHeight() const { return viewport()->height(); }
// The 2 pixels keep the text clear of the label column; item rectangles start here, so the labels
// lie outside them.
int TStringsView::TextLeft() const { return ShowLabels ? LabelColumnWidth + 2 : 0; }
// True when not even one whole line fits, in which case keys and mouse do not move the selection.
bool TStringsView::TooLowForInput() const { return LineHeightPx <= 0 || ClientHeight() < LineHeightPx; }

QFont TStringsView::ChangedFont(const TSVFontInfo& info) const
{
    // Starts from the view font and replaces only what the entry names: an empty name, a zero
    // style or a size that is not positive leaves that part as it is.
    QFont result = font();
    if (!info.Name.empty()) result.setFamily(Convert(info.Name));
    // A style that is not zero sets all four attributes, so an italic span in a bold view is
    // italic and not bold.
    if (info.Style != 0) {
        result.setBold(info.Style & TFontSpec::Bold);
        result.setItalic(info.Style & TFontSpec::Italic);
        result.setUnderline(info.Style & TFontSpec::Underline);
        result.setStrikeOut(info.Style & TFontSpec::StrikeOut);
    }
    if (info.Size > 0) result.setPointSize(info.Size);
    return result;
}

QColor TStringsView::ChangedColor(const TSVFontInfo& info) const
{
    // Zero means no colour of its own, so the item takes the view's text colour.
    return info.Color != 0 ? ColorFromValue(info.Color) : FontColor();
}

QColor TStringsView::ColorFromValue(std::int32_t value) const
{
    // Negative values have the top bit set, for example -2147483643, which is 0x80000005 and gives
    // number 5, the palette's base colour.
    if (value < 0) {
        // A system colour: the low byte is the system colour number.
        switch (static_cast<std::uint32_t>(value) & 0xFFu) {
        case 5: return palette().color(QPalette::Base);
        case 13: return palette().color(QPalette::Highlight);
        case 14: return palette().color(QPalette::HighlightedText);
        case 15: return palette().color(QPalette::Button);
        case 17: return palette().color(QPalette::Disabled, QPalette::Text);
        case 18: return palette().color(QPalette::ButtonText);
        default: return palette().color(QPalette::Text);
        }
    }
    // Red is in the low byte, then green, then blue: 0x00FF8000 gives red 0, green 128, blue 255.
    const auto bits = static_cast<std::uint32_t>(value);
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

int TStringsView::CharAdvance(const QFont& fontUsed, unsigned char c) const
{
    // What is cached is the converted text of the byte and not its width, because the width
    // depends on the font passed in. The index must be an unsigned char, or codes from 128 up
    // would be negative.
    if (!CharCached[c]) {
        CharCache[c] = Convert(std::string(1, static_cast<char>(c)));
        CharCached[c] = true;
    }
    return QFontMetrics(fontUsed).horizontalAdvance(CharCache[c]);
}

int TStringsView::TextWidth(const QFont& fontUsed, const std::string& text) const
{
    // Measures the text as it is painted, with tabs as spaces, so that widths and drawing agree.
    return QFontMetrics(fontUsed).horizontalAdvance(Convert(TabsAsSpaces(text)));
}

// ---- layout ----

void TStringsView::Reformat()
{
    Layout();
    viewport()->update();
}

// Takes the view's lock itself, so callers need not.
void TStringsView::Layout()
{
    // Some callers already hold the lock while they change TopItem or the list, so it has to be
    // recursive.
    std::lock_guard<std::recursive_mutex> guard(Lock);
    ScreenItems.clear();
    ItemBefore.reset();
    ItemAfter.reset();
    const int count = Count();
    EnsureMetrics();
    if (count == 0) {
        // With -1 here IsWhollyVisible answers false for any index from 0 up.
        LastVisible = -1;
        IsScreenFull = false;
        LastComplete = true;
        LastOverflow = 0;
        return;
    }
    // std::clamp needs a lower bound not above the upper one, which holds only because the empty
    // list has returned above.
    TopItem = std::clamp(TopItem, 0, count - 1);
    const int height = ClientHeight();
    // Lines of the top item that are scrolled off lie above the viewport: 2 lines of 20 pixels put
    // its top at -40.
    const int firstTop = -TopLinesOff * LineHeightPx;

    if (TopItem > 0) {
        // The height of this item is known only after laying it out, so it is laid out at 0 and
        // then moved to end just above the top item. ScrollTo and dragging above the viewport use
        // it.
        TSVScreenDrawInfo before = LayoutItem(TopItem - 1, 0);
        before.Rect.moveBottom(firstTop - 1);
        ItemBefore = std::move(before);
    }
    int y = firstTop;
    int i = TopItem;
    // The body runs at least once, so ScreenItems holds the top item even if the viewport has no
    // height.
    do {
        TSVScreenDrawInfo info = LayoutItem(i, y);
        if (i == TopItem) info.StartIndex = TopLinesOff;
        // QRect::bottom is the last row inside the rectangle, so the next item starts one below
        // it.
        y = info.Rect.bottom() + 1;
        ScreenItems.push_back(std::move(info));
        ++i;
    } while (i < count && y < height);

    LastVisible = i - 1;
    // With a height of 100 and items of 30, y ends at 120: the screen is full, the fourth item is
    // incomplete and 20 pixels overflow. At exactly 100 the screen is full and the last item
    // complete as well.
    IsScreenFull = y >= height;
    LastComplete = y <= height;
    LastOverflow = std::max(0, y - height);
    // The item below the screen is kept for dragging past the lower edge.
    if (i < count) ItemAfter = LayoutItem(i, y);
}

TSVScreenDrawInfo TStringsView::LayoutItem(int index, int top) const
{
    TSVScreenDrawInfo info;
    info.Index = index;
    // A format handler takes the place of the list: it supplies the text as well as the spans and
    // the label, and Get is not called.
    if (OnFormatItem)
        OnFormatItem(const_cast<TStringsView&>(*this), viewport(), index, info.Text, info.Formats, info.Label);
    else if (StringList)
        info.Text = StringList->Get(index);

    const int left = TextLeft();
    info.Rect = QRect(left, top, std::max(0, ClientWidth() - left), LineHeightPx);
    if (Wrapping) {
        // The wrap handler is first offered the room down to the viewport's lower edge, and at
        // least one line. The built-in wrapping sets its own height below.
        info.Rect.setBottom(std::max(top + LineHeightPx, ClientHeight()) - 1);
        if (OnWrapItem) {
            OnWrapItem(const_cast<TStringsView&>(*this), viewport(), index, info.Text, info.Rect,
                       info.Formats, info.Lines);
        } else {
            // The text gets 4 pixels less than the rectangle. A width of zero or less is no
            // obstacle, as WrapText puts at least one character on each line.
            info.Lines = WrapText(info.Text, info.Formats, info.Rect.width() - 4);
            info.Rect.setHeight(static_cast<int>(info.Lines.size()) * LineHeightPx);
        }
        if (info.Lines.empty()) info.Lines.push_back(std::string());
        // An item is at least one line high, whatever a handler answered, so that layout always
        // advances down the screen.
        if (info.Rect.height() < LineHeightPx) info.Rect.setHeight(LineHeightPx);
    } else {
        info.Lines.push_back(info.Text);
    }
    // Lines are final from here on; painting reads LineStarts by the same index, so the two must
    // have equal length.
    ComputeLineStarts(info);
    return info;
}

// Fills each line with as many characters as fit, measuring each in the font of its span. With
// characters 10 wide and a width of 50, "ab cdefg" overflows at "e" and becomes "ab " and "cdefg".
// The blank stays at the end of its line, so the lines joined together give the text again, which
// ComputeLineStarts relies on.
TSVStringsArray TStringsView::WrapText(const std::string& text, const TSVFormatArray& formats, int width) const
{
    TSVStringsArray lines;
    const QFont viewFont = font();
    std::vector<QFont> spanFonts;
    // The fonts are built once per item; advanceAt runs for each character and again after each
    // break.
    for (const TSVFormatInfo& f : formats) spanFonts.push_back(ChangedFont(f.Font));
    auto advanceAt = [&](int i) {
        const int span = SpanAt(formats, i);
        const unsigned char c = text[static_cast<size_t>(i)] == '\t' ? ' ' : static_cast<unsigned char>(text[static_cast<size_t>(i)]);
        return CharAdvance(span >= 0 ? spanFonts[static_cast<size_t>(span)] : viewFont, c);
    };

    const int n = static_cast<int>(text.size());
    int lineStart = 0;
    int lastBlank = -1;
    int x = 0;
    for (int i = 0; i < n; ++i) {
        const int advance = advanceAt(i);
        // One break may not be enough: after breaking at a blank, the rest of the word plus a wide
        // character can still exceed the width. A character wider than the whole line stays alone
        // on its line, since i equals lineStart then.
        while (x + advance > width && i > lineStart) {
            // Break after the last blank of the line, or before this character when there is none.
            const int breakAt = lastBlank >= lineStart ? lastBlank + 1 : i;
            lines.push_back(text.substr(static_cast<size_t>(lineStart), static_cast<size_t>(breakAt - lineStart)));
            lineStart = breakAt;
            lastBlank = -1;
            x = 0;
            // The characters between the break and i have moved to the new line, so their widths
            // are added up again.
            for (int k = lineStart; k < i; ++k) x += advanceAt(k);
        }
        x += advance;
        if (IsBlank(text[static_cast<size_t>(i)])) lastBlank = i;
    }
    // The remainder is added even when empty, so an empty text gives one empty line.
    lines.push_back(text.substr(static_cast<size_t>(lineStart)));
    return lines;
}

void TStringsView::ComputeLineStarts(TSVScreenDrawInfo& info) const
{
    // Lines are consecutive pieces of the text; a handler's lines are found in order.
    info.LineStarts.clear();
    size_t pos = 0;
    for (const std::string& line : info.Lines) {
        // Searching from the end of the previous line keeps repeated lines apart: for "ab ab" cut
        // into "ab " and "ab" the starts are 0 and 3. A line that is not part of the text gets the
        // current position.
        size_t found = info.Text.find(line, pos);
        if (found == std::string::npos) found = pos;
        info.LineStarts.push_back(static_cast<int>(found));
        pos = std::min(info.Text.size(), found + line.size());
    }
}

// ---- scrolling ----

bool TStringsView::IsScaled() const
{
    // The calculation is in 64 bits so that a huge count cannot overflow. With 20 visible lines
    // the bar is scaled from 32750 items on.
    return static_cast<std::int64_t>(Count()) + std::max(1, VisibleLineCount) - 2 > ScrollLimit;
}

// Maps the top item to a bar position, one to one on a plain bar. On a scaled one, top 50000 of
// 100001 items gives 50000 * 32767 / 100000, rounded down to 16383.
int TStringsView::ScrollBarPosForTop(int top) const
{
    const int count = Count();
    if (!IsScaled()) return top;
    if (count <= 1) return 0;
    return static_cast<int>(static_cast<std::int64_t>(top) * ScrollLimit / (count - 1));
}

// The reverse mapping, rounded to the nearest item. It does not always return the item a position
// came from: 16383 in a list of 100001 gives 49998, not 50000. The positions near the ends go
// straight to the first and last item.
int TStringsView::TopForScrollBarPos(int pos) const
{
    const int count = Count();
    if (!IsScaled()) return pos;
    if (pos <= ScaledFirstPos) return 0;
    if (pos >= ScaledLastPos) return count - 1;
    const std::int64_t item = (static_cast<std::int64_t>(pos) * (count - 1) + ScrollLimit / 2) / ScrollLimit;
    return static_cast<int>(std::clamp<std::int64_t>(item, 0, count - 1));
}

void TStringsView::UpdateScrollBars()
{
    // The flag keeps OnVertValue and OnHorzValue from taking the view's own changes for the
    // user's. The earlier value is restored rather than cleared, because a range change can show
    // or hide the bar, resize the viewport and so come back here through resizeEvent.
    const bool wasUpdating = UpdatingScrollBars;
    UpdatingScrollBars = true;
    QScrollBar* bar = verticalScrollBar();
    const int count = Count();
    const int page = std::max(1, VisibleLineCount);
    if (count == 0) {
        bar->setRange(0, 0);
    } else if (!IsScaled()) {
        // The range comes before the value, which Qt limits to the range. It ends at count - 1
        // because even the last item may stand at the top.
        bar->setRange(0, count - 1);
        bar->setPageStep(page);
        bar->setSingleStep(1);
        bar->setValue(TopItem);
    } else {
        bar->setRange(0, ScrollLimit);
        bar->setPageStep(page);
        bar->setSingleStep(1);
        bar->setValue(ScrollBarPosForTop(TopItem));
    }
    UpdatingScrollBars = wasUpdating;
    UpdateHorzScrollBar();
}

bool TStringsView::HorzScrollExists() const
{
    // Centred and wrapped text have no columns to scroll, and both conditions can change, so their
    // setters call UpdateScrollBarPolicy.
    return TextAlignment != taCenter && !Wrapping;
}

int TStringsView::HorzMax() const
{
    // Range 0 .. half the visible columns + the widest item, with a page of half the columns.
    const int half = VisibleColumnCount / 2;
    const int rangeMax = half + WidestColumns;
    // With 80 visible columns and a widest item of 100, half is 40, the range ends at 140 and the
    // largest position is 140 - 40 + 1 = 101.
    return half > 0 ? std::max(0, rangeMax - half + 1) : rangeMax;
}

void TStringsView::UpdateHorzScrollBar()
{
    if (!HorzScrollExists()) return;
    const bool wasUpdating = UpdatingScrollBars;
    UpdatingScrollBars = true;
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, HorzMax());
    bar->setPageStep(std::max(1, VisibleColumnCount / 2));
    bar->setSingleStep(1);
    bar->setValue(HorzPos);
    UpdatingScrollBars = wasUpdating;
}

void TStringsView::UpdateScrollBarPolicy()
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (HorzScrollExists()) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        HorzPos = 0;
        const bool wasUpdating = UpdatingScrollBars;
        UpdatingScrollBars = true;
        horizontalScrollBar()->setRange(0, 0);
        UpdatingScrollBars = wasUpdating;
    }
}

void TStringsView::HorzScrollTo(int column)
{
    column = std::clamp(column, 0, HorzMax());
    if (column == HorzPos) return;
    // A move to a higher column shifts the text left: from 5 to 8 with columns of 10 pixels dx is
    // -30.
    const int dx = (HorzPos - column) * CharWidthPx;
    // The new position must be in place before the viewport is scrolled, since the strip uncovered
    // there is painted with it.
    HorzPos = column;
    UpdateHorzScrollBar();
    // Only the text area moves; the label column stays.
    const QRect textArea(TextLeft(), 0, std::max(0, ClientWidth() - TextLeft()), ClientHeight());
    viewport()->scroll(dx, 0, textArea);
}

void TStringsView::ScrollTo(int index)
{
    const int count = Count();
    if (index < 0 || index >= count || index == TopItem) return;
    int dy = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(Lock);
        // A step of one item moves the painted pixels by that item's height and repaints only what
        // is uncovered. The heights are read here because Layout replaces ScreenItems and
        // ItemBefore.
        if (TopLinesOff == 0 && index == TopItem + 1 && !ScreenItems.empty())
            dy = -(ScreenItems.front().Rect.bottom() + 1);
        else if (TopLinesOff == 0 && index == TopItem - 1 && ItemBefore)
            dy = ItemBefore->Rect.height();
        TopItem = index;
        TopLinesOff = 0;
    }
    UpdateScrollBars();
    Layout();
    if (dy != 0)
        viewport()->scroll(0, dy);
    else
        viewport()->update();
}

void TStringsView::scrollContentsBy(int, int)
{
    // Scrolling is by items and columns, done by the view itself.
}

void TStringsView::OnVertAction(int action)
{
    // Steps are counted in items. On a scaled bar one bar position can stand for several items, so
    // the bar's own step would skip some.
    const int count = Count();
    if (count == 0) return;
    const int page = std::max(1, VisibleLineCount);
    int target = TopItem;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: target = TopItem + 1; break;
    case QAbstractSlider::SliderSingleStepSub: target = TopItem - 1; break;
    case QAbstractSlider::SliderPageStepAdd: target = TopItem + page; break;
    case QAbstractSlider::SliderPageStepSub: target = TopItem - page; break;
    case QAbstractSlider::SliderToMinimum: target = 0; break;
    case QAbstractSlider::SliderToMaximum: target = count - 1; break;
    default: return;   // thumb tracking arrives as a value change
    }
    ScrollTo(std::clamp(target, 0, count - 1));
    // The bar's own step would land on a scaled position of a different item; keep ours.
    const bool wasUpdating = UpdatingScrollBars;
    UpdatingScrollBars = true;
    verticalScrollBar()->setSliderPosition(ScrollBarPosForTop(TopItem));
    UpdatingScrollBars = wasUpdating;
}

void TStringsView::OnVertValue(int value)
{
    // Positions set by the view itself must not scroll it again.
    if (UpdatingScrollBars) return;
    // Once OnVertAction has returned, the bar reports the position set there with the flag already
    // down. Without this test the rounding of a scaled bar would turn it into a scroll to another
    // item.
    if (value == ScrollBarPosForTop(TopItem)) return;
    ScrollTo(TopForScrollBarPos(value));
}

void TStringsView::OnHorzValue(int value)
{
    if (UpdatingScrollBars || !HorzScrollExists()) return;
    HorzScrollTo(value);
}

bool TStringsView::IsWhollyVisible(int index) const
{
    const int last = LastVisible.load();
    // On an empty list last is -1, so the answer is false.
    if (index < TopItem || index > last) return false;
    if (index == TopItem && TopLinesOff > 0) return false;
    // Items before the last one on screen end inside the viewport; the last may be cut off at the
    // lower edge.
    return index < last || LastComplete;
}

void TStringsView::MakeVisible(int index)
{
    const int count = Count();
    if (index < 0 || index >= count) return;
    // An item above the screen becomes the top one.
    if (index < TopItem || index == 0) {
        ScrollTo(index);
        return;
    }
    if (IsWhollyVisible(index)) return;
    const int last = LastVisible.load();
    if (index == count - 1) {
        // With 100 items and 10 visible lines the top becomes 90. That is enough for items of one
        // line; taller ones are left to the loop below. The maximum keeps this from scrolling back
        // up.
        ScrollTo(std::max(TopItem, count - std::max(1, VisibleLineCount)));
    } else if (index > last + 1) {
        // Page towards it: it takes the place of the last visible item.
        ScrollTo(std::clamp(TopItem + (index - last), TopItem, index));
    }
    // Then item by item until it is wholly visible or has become the top.
    while (!IsWhollyVisible(index) && TopItem < index) ScrollTo(TopItem + 1);
}

// ---- worker-thread notification ----

void TStringsView::ItemsChanged()
{
    // May be called from any thread; only the user-interface thread goes on directly.
    if (QThread::currentThread() != thread()) {
        // One pending call is enough: it reads the count when it runs.
        if (!ItemsChangedPending.exchange(true)) {
            QMetaObject::invokeMethod(this, [this] {
                // The flag goes down before the count is read, so a change announced during the
                // update queues another call and is not lost.
                ItemsChangedPending = false;
                ItemsChangedOnUiThread();
            }, Qt::QueuedConnection);
        }
        return;
    }
    ItemsChangedOnUiThread();
}

void TStringsView::ItemsChangedOnUiThread()
{
    {
        std::lock_guard<std::recursive_mutex> guard(Lock);
        const int count = Count();
        // Indexes past the end of a shrunk list no longer name items: they leave the focus, the
        // anchor and the selection, so that they do not come back selected when the list grows.
        if (FocusIndex >= count) FocusIndex = count - 1;
        if (AnchorIndex >= count) AnchorIndex = -1;
        Selected.erase(Selected.lower_bound(count), Selected.end());
        const int last = LastVisible.load();
        // When a full screen of items still exists, growth of the list changes just the scroll
        // bar, so a list that is being indexed does not repaint with each notice.
        if (count <= last || !IsScreenFull) {
            if (count <= TopItem) {
                TopItem = std::max(0, count - 1);
                TopLinesOff = 0;
            }
            Layout();
            viewport()->update();
        }
    }
    UpdateScrollBars();
}

// ---- hit testing ----

int TStringsView::ItemAtPos(const QPoint& point, bool pastEnd) const
{
    for (const TSVScreenDrawInfo& info : ScreenItems)
        if (info.Rect.contains(point)) return info.Index;
    // With pastEnd the result for a point outside the items is the count, which names no item;
    // callers that want an item must test for it.
    return pastEnd ? Count() : -1;
}

// ---- painting ----

int TStringsView::LineLeft(const TSVScreenDrawInfo& info, int line, int lineWidth) const
{
    const QRect& rect = info.Rect;
    int x = rect.left();
    if (TextAlignment == taRightJustify) {
        x = rect.left() + rect.width() - lineWidth;
    } else if (TextAlignment == taCenter) {
        const int lineBegin = info.LineStarts[static_cast<size_t>(line)];
        const int lineEnd = lineBegin + static_cast<int>(info.Lines[static_cast<size_t>(line)].size());
        const TSVFormatInfo* centre = nullptr;
        for (const TSVFormatInfo& f : info.Formats) {
            const int start = f.Start - 1;
            // The first centred span that touches this line decides its position; a span may cover
            // several wrapped lines.
            if (f.Center && f.Length > 0 && start < lineEnd && start + f.Length > lineBegin) {
                centre = &f;
                break;
            }
        }
        if (!centre) {
            x = rect.left() + (rect.width() - lineWidth) / 2;
        } else {
            // The span's middle goes to the middle of the item rectangle.
            const int spanBegin = std::max(lineBegin, centre->Start - 1);
            const int spanEnd = std::min(lineEnd, centre->Start - 1 + centre->Length);
            int before = 0;
            for (const TRun& run : SplitRuns(info.Formats, lineBegin, spanBegin)) {
                const QFont f = run.Span >= 0 ? ChangedFont(info.Formats[static_cast<size_t>(run.Span)].Font) : font();
                before += TextWidth(f, info.Text.substr(static_cast<size_t>(run.Begin), static_cast<size_t>(run.End - run.Begin)));
            }
            const int spanWidth = TextWidth(ChangedFont(centre->Font),
                                            info.Text.substr(static_cast<size_t>(spanBegin), static_cast<size_t>(spanEnd - spanBegin)));
            // In a rectangle 200 wide at 0, with 30 pixels before the span and a span of 40, x is
            // 100 - 30 - 20 = 50; the span then covers 80 to 120, around the middle.
            x = rect.left() + rect.width() / 2 - before - spanWidth / 2;
        }
    }
    return x - HorzPos * CharWidthPx;
}

void TStringsView::DrawItemBuiltIn(QPainter& painter, const TSVScreenDrawInfo& info, bool selected, int& width)
{
    const bool disabled = !isEnabled();
    const QColor highlight = palette().color(QPalette::Highlight);
    // The whole rectangle is filled, since Qt does not clear the viewport first.
    painter.fillRect(info.Rect, selected ? highlight : palette().color(QPalette::Base));
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    // Disabled goes before selected, and selected before the view's own text colour.
    const QColor plain = disabled ? grey : selected ? palette().color(QPalette::HighlightedText) : FontColor();

    // Both lists are complete before the lines are drawn, because the pieces below keep pointers
    // into spanFonts, which a later push_back could invalidate.
    std::vector<QFont> spanFonts;
    std::vector<QColor> spanColors;
    for (const TSVFormatInfo& f : info.Formats) {
        spanFonts.push_back(ChangedFont(f.Font));
        // On a highlight of (0, 0, 255) a red span (255, 0, 0) turns into (255, 0, 255) when
        // selected.
        QColor c = ChangedColor(f.Font);
        if (selected) {
            // A span of a selected item stays distinct from the highlight.
            c = QColor(c.red() ^ highlight.red(), c.green() ^ highlight.green(), c.blue() ^ highlight.blue());
        }
        spanColors.push_back(disabled ? grey : c);
    }
    const QFont viewFont = font();

    width = 0;
    for (size_t line = 0; line < info.Lines.size(); ++line) {
        const int lineTop = info.Rect.top() + static_cast<int>(line) * LineHeightPx;
        // Lines below the viewport are neither drawn nor measured, so they do not count in width.
        if (lineTop >= ClientHeight()) break;
        const int lineBegin = info.LineStarts[line];
        const int lineEnd = lineBegin + static_cast<int>(info.Lines[line].size());
        struct TPiece { QString Text; const QFont* Font; QColor Color; int Width; };
        std::vector<TPiece> pieces;
        int lineWidth = 0;
        // The pieces are measured before any is drawn, because right-aligned and centred lines
        // need their full width to find the left edge.
        for (const TRun& run : SplitRuns(info.Formats, lineBegin, lineEnd)) {
            const QFont* f = run.Span >= 0 ? &spanFonts[static_cast<size_t>(run.Span)] : &viewFont;
            const QColor c = run.Span >= 0 ? spanColors[static_cast<size_t>(run.Span)] : plain;
            QString text = Convert(TabsAsSpaces(info.Text.substr(static_cast<size_t>(run.Begin), static_cast<size_t>(run.End - run.Begin))));
            const int w = QFontMetrics(*f).horizontalAdvance(text);
            pieces.push_back(TPiece{std::move(text), f, c, w});
            lineWidth += w;
        }
        int x = LineLeft(info, static_cast<int>(line), lineWidth);
        for (const TPiece& piece : pieces) {
            const QFontMetrics metrics(*piece.Font);
            // Smaller fonts are centred in the common line height: with 20 for the line, 16 for
            // the font and an ascent of 12 the baseline lies 2 + 12 = 14 below the line's top.
            const int baseline = lineTop + (LineHeightPx - metrics.height()) / 2 + metrics.ascent();
            painter.setFont(*piece.Font);
            painter.setPen(piece.Color);
            painter.drawText(x, baseline, piece.Text);
            x += piece.Width;
        }
        width = std::max(width, lineWidth);
    }
}

void TStringsView::PaintItem(QPainter& painter, const TSVScreenDrawInfo& info)
{
    TOwnerDrawState state;
    state.Selected = IsSelected(info.Index);
    state.Disabled = !isEnabled();
    state.Focused = info.Index == FocusIndex && hasFocus();
    int width = 0;
    // Saving the painter keeps the clip, and whatever a draw handler sets, from reaching the next
    // item.
    painter.save();
    painter.setClipRect(info.Rect);
    if (OnDrawItem) {
        int itemHeight = info.Rect.height();
        OnDrawItem(*this, painter, info.Rect, itemHeight, width, info.Formats, info.Index, info.StartIndex,
                   info.Lines, state);
    } else {
        DrawItemBuiltIn(painter, info, state.Selected, width);
    }
    painter.restore();
    // The horizontal range grows as wider items come to be painted, since the list is not measured
    // in advance. A handler that leaves width at 0 adds nothing to it.
    if (width > WidestPx && CharWidthPx > 0) {
        WidestPx = width;
        // A started column counts in full: 205 pixels at 10 per column give 21.
        WidestColumns = width / CharWidthPx + 1;
        // Scroll bars change the viewport's size; never while painting it.
        QMetaObject::invokeMethod(this, [this] { UpdateHorzScrollBar(); }, Qt::QueuedConnection);
    }
}

void TStringsView::PaintLabels(QPainter& painter)
{
    const int height = ClientHeight();
    // The item rectangles begin to the right of this strip, so nothing else has filled it.
    painter.fillRect(QRect(0, 0, LabelColumnWidth + 2, height), palette().color(QPalette::Base));
    for (const TSVScreenDrawInfo& info : ScreenItems) {
        // A label stands beside the first line of its item and is left out when that line is
        // scrolled off.
        if (info.Label.Text.empty() || info.StartIndex > 0 || info.Rect.top() < 0 || info.Rect.top() >= height)
            continue;
        const QRect rect(0, info.Rect.top(), LabelColumnWidth, LineHeightPx);
        if (OnDrawLabel) {
            OnDrawLabel(*this, painter, info.Index, rect, info.Label);
            continue;
        }
        int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        flags |= info.Label.Alignment == svlaRight ? Qt::AlignRight
               : info.Label.Alignment == svlaCenter ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.setFont(ChangedFont(info.Label.Font));
        painter.setPen(isEnabled() ? ChangedColor(info.Label.Font) : palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(rect, flags, Convert(info.Label.Text));
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(LabelColumnWidth - 2, 0, LabelColumnWidth - 2, height);
}

void TStringsView::paintEvent(QPaintEvent*)
{
    // Held for the whole paint, so that the items cannot be replaced while they are being drawn.
    std::lock_guard<std::recursive_mutex> guard(Lock);
    QPainter painter(viewport());
    const QRect client = viewport()->rect();
    int bottom = 0;
    for (const TSVScreenDrawInfo& info : ScreenItems) {
        PaintItem(painter, info);
        bottom = info.Rect.bottom() + 1;
    }
    // Fills what the items leave free below them; with an empty list that is the whole viewport.
    if (bottom < client.height())
        painter.fillRect(QRect(0, bottom, client.width(), client.height() - bottom), palette().color(QPalette::Base));
    if (ShowLabels) PaintLabels(painter);

    // Drawn last, so that neither items nor labels paint over the frame.
    if (hasFocus() && SelectEnabled) {
        for (const TSVScreenDrawInfo& info : ScreenItems) {
            if (info.Index != FocusIndex) continue;
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = info.Rect;
            option.backgroundColor = palette().color(IsSelected(info.Index) ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
}

// ---- events ----

void TStringsView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Metrics first, then the counts taken from them, then the bars and the layout that use both.
    EnsureMetrics();
    UpdateVisibleCounts();
    // The width may have changed, and with it the wrapping that the line offset refers to.
    TopLinesOff = 0;
    UpdateScrollBars();
    Reformat();
}

void TStringsView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // A new font changes the measures and so needs a layout; a new palette or enabled state
    // affects only colours and is simply repainted.
    if (event->type() == QEvent::FontChange)
        SetFonts(TSVFontsArray{TSVFontInfo{}});
    else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        viewport()->update();
}

void TStringsView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool navigation = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                            key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End ||
                            key == Qt::Key_Left || key == Qt::Key_Right;
    if (!navigation) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int count = Count();
    if (TooLowForInput() || count == 0) {
        // An ignored key goes on to the parent widget.
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (HorzScrollExists()) {
        const int half = std::max(1, VisibleColumnCount / 2);
        if (key == Qt::Key_Left) { HorzScrollTo(HorzPos - 1); return; }
        if (key == Qt::Key_Right) { HorzScrollTo(HorzPos + 1); return; }
        // Ctrl with the paging keys, Home and End moves by columns only while horizontal scrolling
        // exists; otherwise these keys go on to move through the items.
        if (ctrl) {
            if (key == Qt::Key_PageUp) { HorzScrollTo(HorzPos - half); return; }
            if (key == Qt::Key_PageDown) { HorzScrollTo(HorzPos + half); return; }
            if (key == Qt::Key_Home) { HorzScrollTo(0); return; }
            if (key == Qt::Key_End) { HorzScrollTo(HorzMax()); return; }
        }
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        event->ignore();
        return;
    }

    const int page = std::max(1, VisibleLineCount);
    // Without selection there is no focus to move, so the keys move the top item. A focus of -1 is
    // fine as a start: Down leads to item 0.
    const int from = SelectEnabled ? FocusIndex : TopItem;
    int target = from;
    switch (key) {
    case Qt::Key_Up: target = from - 1; break;
    case Qt::Key_Down: target = from + 1; break;
    case Qt::Key_PageUp: target = from - page; break;
    case Qt::Key_PageDown: target = from + page; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default: break;
    }
    target = std::clamp(target, 0, count - 1);
    if (SelectEnabled)
        SelectTowards(target, TSelectSource::Key, modifiers);
    else
        ScrollTo(target);
}

void TStringsView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The handler runs for any button and before focus and selection change, so it sees the state
    // as it was.
    if (OnMouseDown) OnMouseDown(*this, event->button(), event->modifiers(), pos);
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || TooLowForInput() || !SelectEnabled || Count() == 0) return;
    // A drag may begin on empty space and selects once the pointer reaches an item.
    Dragging = true;
    const int index = ItemAtPos(pos);
    if (index >= 0) SelectTowards(index, TSelectSource::Click, event->modifiers());
}

void TStringsView::mouseMoveEvent(QMouseEvent* event)
{
    if (!Dragging || !(event->buttons() & Qt::LeftButton) || TooLowForInput() || !SelectEnabled || Count() == 0)
        return;
    const QPoint pos = event->position().toPoint();
    int index = -1;
    // Outside the viewport a drag takes the neighbour just off the screen, and SelectTowards
    // scrolls it into view, so each mouse movement there goes on through the list.
    if (pos.y() < 0)
        index = ItemBefore ? ItemBefore->Index : TopItem;
    else if (pos.y() >= ClientHeight())
        index = ItemAfter ? ItemAfter->Index : LastVisible.load();
    else
        index = ItemAtPos(pos);
    // Movement within the focused item does nothing, so small movements do not repeat the
    // selection work.
    if (index >= 0 && index != FocusIndex) SelectTowards(index, TSelectSource::Drag, event->modifiers());
}

void TStringsView::mouseReleaseEvent(QMouseEvent* event)
{
    Dragging = false;
    const QPoint pos = event->position().toPoint();
    if (OnMouseUp) OnMouseUp(*this, event->button(), event->modifiers(), pos);
    // A click counts wherever in the viewport the left button is released, even below the last
    // item, and is reported after OnMouseUp.
    if (event->button() == Qt::LeftButton && viewport()->rect().contains(pos) && OnClick) OnClick(*this);
}

void TStringsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler is not called; Qt's default would treat the second press as an ordinary one
    // and, with Ctrl down, toggle the item again.
    if (OnDblClick && event->button() == Qt::LeftButton) OnDblClick(*this);
}

void TStringsView::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 units per notch, positive when turning up. From top 10, a delta of 240
    // scrolls to 10 - 2 * 3 = 4; less than 120 gives no notch and is left to the parent.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0 || Count() == 0) {
        event->ignore();
        return;
    }
    ScrollTo(std::clamp(TopItem - notches * WheelItems, 0, Count() - 1));
    event->accept();
}

void TStringsView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The focus frame and the Focused state given to draw handlers depend on hasFocus, so gaining
    // or losing the focus needs a repaint.
    viewport()->update();
}

void TStringsView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
