// TStringsView: a list control over a string list it does not own (TSVStrings). It lays out only the
// items on screen, plus the one just above and the one just below, and asks for an item's text,
// spans and label (OnFormatItem) only when it lays that item out, so a list of a million lines built
// on demand costs no more than a screenful. Items may carry formatted spans, one of which can be the
// centre of a centred line (the KWIC layout), a label in a narrow left column, and may wrap over
// several screen lines. The view scrolls by whole items, keeps the focused item in view and offers
// single, multiple and extended selection by mouse and keyboard.
//
// Threading: everything runs on the user-interface thread except ItemsChanged, which may be called
// from any thread; it is then carried over to the user-interface thread by a queued call (dropped
// if the view is gone by then). LastVisibleIndex may also be read from any thread. Layout and
// painting hold the view's lock.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QString>

#include "widgets/SVStrings.h"
#include "widgets/StringsViewTypes.h"

class QPainter;
class QPaintDevice;

class TStringsView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    enum TBorderStyle { bsNone, bsSingle };
    // Where a selection step comes from; it decides the extend condition and the toggling rules.
    enum class TSelectSource { Click, Drag, Key };

    struct TOwnerDrawState {
        bool Selected = false;
        bool Disabled = false;
        bool Focused = false;
    };

    // Events. ADC is the device to measure against (layout) or the painter to draw with.
    using TFormatItemEvent = std::function<void(TStringsView& control, QPaintDevice* adc, int aIndex,
                                                std::string& aText, TSVFormatArray& aFormat,
                                                TSVLabelInfo& aLabel)>;
    using TWrapItemEvent = std::function<void(TStringsView& control, QPaintDevice* adc, int aIndex,
                                              const std::string& aText, QRect& aRect,
                                              const TSVFormatArray& aFormat, TSVStringsArray& aLines)>;
    using TDrawItemEvent = std::function<void(TStringsView& control, QPainter& adc, const QRect& aRect,
                                              int& aHeight, int& aWidth, const TSVFormatArray& aFormat,
                                              int aIndex, int aStartIndex, const TSVStringsArray& aLines,
                                              TOwnerDrawState aState)>;
    using TDrawLabelEvent = std::function<void(TStringsView& control, QPainter& adc, int aIndex,
                                               const QRect& aRect, const TSVLabelInfo& aLabel)>;
    using TNotifyEvent = std::function<void(TStringsView& sender)>;
    using TMouseEvent = std::function<void(TStringsView& sender, Qt::MouseButton button,
                                           Qt::KeyboardModifiers modifiers, const QPoint& pos)>;
    // Turns 8-bit text of the current code page into display text.
    using TTextConverter = std::function<QString(const std::string&)>;

    explicit TStringsView(QWidget* parent = nullptr);
    ~TStringsView() override;

    TFormatItemEvent OnFormatItem;
    TWrapItemEvent OnWrapItem;
    TDrawItemEvent OnDrawItem;
    TDrawLabelEvent OnDrawLabel;
    TNotifyEvent OnItemChanged;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // The converter for all item, label and font-name texts; Latin-1 until set.
    void SetTextConverter(TTextConverter converter);

    // The list shown (not owned; nullptr empties the view). Assigning resets top, horizontal
    // position, selection, focus and anchor.
    void SetStrings(TSVStrings* strings);
    TSVStrings* Strings() const { return StringList; }
    int Count() const;

    int ItemIndex() const { return FocusIndex; }
    int TopIndex() const { return TopItem; }
    int Anchor() const { return AnchorIndex; }
    bool IsSelected(int index) const;
    std::vector<int> Selection() const;   // ascending
    void ClearSelection();
    // One selection step towards item a, as a click, a drag or a key would make it.
    void SelectTowards(int a, TSelectSource source, Qt::KeyboardModifiers modifiers);

    bool LabelsVisible() const { return ShowLabels; }
    void SetLabelsVisible(bool visible);
    int LabelWidth() const { return LabelColumnWidth; }
    void SetLabelWidth(int width);

    int ItemAtPos(const QPoint& point, bool pastEnd = false) const;
    void SetFonts(const TSVFontsArray& fonts);
    void Reformat();
    void ItemsChanged();
    void ScrollTo(int index);

    TAlignment Alignment() const { return TextAlignment; }
    void SetAlignment(TAlignment alignment);
    bool WordWrap() const { return Wrapping; }
    void SetWordWrap(bool wrap);
    TBorderStyle BorderStyle() const { return Border; }
    void SetBorderStyle(TBorderStyle style);
    bool EnableSelect() const { return SelectEnabled; }
    void SetEnableSelect(bool enable);
    bool MultiSelect() const { return MultipleSelect; }
    void SetMultiSelect(bool multi);
    bool ExtendedSelect() const { return ExtendSelect; }
    void SetExtendedSelect(bool extended);

    int LineHeight() const { return LineHeightPx; }
    int CharWidth() const { return CharWidthPx; }
    int VisibleLines() const { return VisibleLineCount; }
    int VisibleColumns() const { return VisibleColumnCount; }
    int HorzPosition() const { return HorzPos; }
    // Index of the last item on screen (-1 for none); safe to read from any thread.
    int LastVisibleIndex() const { return LastVisible.load(); }
    bool ScreenFull() const { return IsScreenFull; }
    const TSVScreen& Screen() const { return ScreenItems; }

    // The colour the view's font is drawn in; the palette's text colour until set.
    QColor FontColor() const;
    void SetFontColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ItemsChangedOnUiThread();
    void Layout();
    TSVScreenDrawInfo LayoutItem(int index, int top) const;
    TSVStringsArray WrapText(const std::string& text, const TSVFormatArray& formats, int width) const;
    void ComputeLineStarts(TSVScreenDrawInfo& info) const;
    void UpdateVisibleCounts();
    void EnsureMetrics();
    void UpdateScrollBars();
    void UpdateHorzScrollBar();
    void UpdateScrollBarPolicy();
    bool HorzScrollExists() const;
    int HorzMax() const;
    void HorzScrollTo(int column);
    int ScrollBarPosForTop(int top) const;
    int TopForScrollBarPos(int pos) const;
    bool IsScaled() const;
    void OnVertAction(int action);
    void OnVertValue(int value);
    void OnHorzValue(int value);
    void MakeVisible(int index);
    bool IsWhollyVisible(int index) const;
    void PaintItem(QPainter& painter, const TSVScreenDrawInfo& info);
    void DrawItemBuiltIn(QPainter& painter, const TSVScreenDrawInfo& info, bool selected, int& width);
    void PaintLabels(QPainter& painter);
    int LineLeft(const TSVScreenDrawInfo& info, int line, int lineWidth) const;
    int TextWidth(const QFont& font, const std::string& text) const;
    int CharAdvance(const QFont& font, unsigned char c) const;
    QFont ChangedFont(const TSVFontInfo& info) const;
    QColor ChangedColor(const TSVFontInfo& info) const;
    QColor ColorFromValue(std::int32_t value) const;
    QString Convert(const std::string& text) const;
    bool TooLowForInput() const;
    int ClientWidth() const;
    int ClientHeight() const;
    int TextLeft() const;

    TSVStrings* StringList = nullptr;
    TTextConverter Converter;
    mutable std::recursive_mutex Lock;

    int FocusIndex = -1;
    int AnchorIndex = -1;
    std::set<int> Selected;
    int TopItem = 0;
    int TopLinesOff = 0;   // lines of the top item scrolled off above

    TSVScreen ScreenItems;
    std::optional<TSVScreenDrawInfo> ItemBefore;
    std::optional<TSVScreenDrawInfo> ItemAfter;
    std::atomic<int> LastVisible{-1};
    std::atomic<bool> ItemsChangedPending{false};
    bool IsScreenFull = false;
    bool LastComplete = true;
    int LastOverflow = 0;

    int LineHeightPx = 0;
    int CharWidthPx = 0;
    int VisibleLineCount = 0;
    int VisibleColumnCount = 0;
    int HorzPos = 0;
    int WidestPx = 0;
    int WidestColumns = 0;

    bool ShowLabels = false;
    int LabelColumnWidth = 0;
    TAlignment TextAlignment = taLeftJustify;
    bool Wrapping = false;
    TBorderStyle Border = bsSingle;
    bool SelectEnabled = false;
    bool MultipleSelect = false;
    bool ExtendSelect = false;
    QColor TextColor;
    mutable QString CharCache[256];
    mutable bool CharCached[256] = {};

    bool UpdatingScrollBars = false;
    bool Dragging = false;
};
