// The string view as its owners use it: long lists reached through the scroll bar, selection by
// mouse and keys, the label column, font metrics, the centred span, on-demand items and count
// changes from a worker thread.
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "widgets/StringsView.h"

namespace {

// Each text carries its own index, so a test can tell from the text alone which item was laid out.
// A count of 0 gives an empty list.
std::vector<std::string> NumberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

// A list of generated lines that records which items it was asked for.
class TRecordingStrings : public TSVStrings {
public:
    explicit TRecordingStrings(int count) : Items(count) {}
    // Read through the atomic because one test changes the count from a worker thread while the
    // view lives on the UI thread.
    int Count() const override { return Items.load(); }
    std::string Get(int index) const override {
        std::lock_guard<std::mutex> guard(AskedLock);
        Asked.insert(index);
        return "item " + std::to_string(index);
    }
    // Swaps the record out under the lock, so each call returns only the items asked for since the
    // previous call. Tests call it once and drop the result to forget what earlier layouts asked
    // for.
    std::set<int> TakeAsked() {
        std::lock_guard<std::mutex> guard(AskedLock);
        std::set<int> result;
        result.swap(Asked);
        return result;
    }

    // Written directly by the tests. A write alone tells the view nothing, so each one is followed
    // by ItemsChanged().
    std::atomic<int> Items;

private:
    // Mutable, like the set it guards, because Get() is const in the base class and still has to
    // record the index.
    mutable std::mutex AskedLock;
    mutable std::set<int> Asked;
};

// Searches the current layout only, so an item that is not on screen gives (-1, -1), a point
// outside the viewport. Callers must make sure the item is visible before clicking on it.
QPoint CentreOf(const TStringsView& view, int index) {
    for (const TSVScreenDrawInfo& info : view.Screen())
        if (info.Index == index) return info.Rect.center();
    return QPoint(-1, -1);
}

// Horizontal extent of the clearly red pixels within a band of rows.
std::pair<int, int> RedExtent(const QImage& image, int top, int bottom) {
    // Starting values for an empty result: with no red pixel the pair stays {width, -1}, so
    // callers recognise "nothing found" by a negative second value.
    int minX = image.width();
    int maxX = -1;
    // The band is clamped to the image because an item's rectangle may reach beyond the viewport's
    // edge, and pixelColor() needs valid coordinates.
    for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits leave out softened glyph edges: red blended half and half with white is
            // about (255, 128, 128) and fails the green and blue tests.
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    return {minX, maxX};
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot with a "_data" partner once per row of that
// partner. Tests share no state: each builds its own list and view, with the list declared first
// so that it outlives the view that points to it.
class StringsViewTest : public QObject {
    Q_OBJECT

private slots:
    void scrollBarEndsReachFirstAndLastItem_data();
    void scrollBarEndsReachFirstAndLastItem();
    void selection_data();
    void selection();
    void itemChangedFiresOnlyOnChange();
    void keysMoveFocusAndKeepItInView();
    void keysScrollWithoutSelection();
    void labelWidth_data();
    void labelWidth();
    void metricsNeverShrink();
    void centredSpanStaysCentred();
    void builtInWrapping();
    void itemsAskedOnlyWhenLaidOut();
    void itemsChangedFromWorkerThread();
    void itemsChangedAfterViewIsGone();
    void shrunkListDropsStaleItems();
    void emptyListIgnoresInput();
    void horizontalScrolling();
    void ownerHandlersReplaceBuiltIns();
};

void StringsViewTest::scrollBarEndsReachFirstAndLastItem_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("scaled");
    // 500 items fit the bar one position per item, which gives a maximum of 499. The longer list
    // below is scaled to 32767 positions, so one position stands for about three items.
    QTest::newRow("short list") << 500 << false;
    QTest::newRow("100000 items") << 100000 << true;
}

void StringsViewTest::scrollBarEndsReachFirstAndLastItem() {
    QFETCH(int, count);
    QFETCH(bool, scaled);
    TSVStringVector strings(NumberedLines(count));
    TStringsView view;
    view.resize(300, 200);
    view.SetStrings(&strings);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QScrollBar* bar = view.verticalScrollBar();
    QCOMPARE(bar->maximum(), scaled ? 32767 : count - 1);

    // The end of the bar puts the last item at the top of the view, not on its bottom line, which
    // is why the top index reaches count - 1. triggerAction() takes the route of the bar's
    // buttons, while setValue() further down acts as a dragged thumb.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(view.TopIndex(), count - 1);
    QCOMPARE(view.Screen().front().Index, count - 1);
    QCOMPARE(view.Screen().front().Text, "line " + std::to_string(count - 1));
    QCOMPARE(bar->value(), bar->maximum());

    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(view.TopIndex(), 0);
    QCOMPARE(bar->value(), 0);

    // Thumb tracking to either end.
    bar->setValue(bar->maximum());
    QCOMPARE(view.TopIndex(), count - 1);
    bar->setValue(0);
    QCOMPARE(view.TopIndex(), 0);
    if (scaled) {
        // The last few positions of a scaled bar all stand for the ends.
        bar->setValue(32762);
        // Plain proportion would turn 32762 of 32767 into about item 99984 of 99999, and position
        // 1 into item 3. The view has to snap both to the ends.
        QCOMPARE(view.TopIndex(), count - 1);
        bar->setValue(1);
        QCOMPARE(view.TopIndex(), 0);
    }

    // A line step moves exactly one item, also on a scaled bar.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // With 100000 items one item is only a third of a bar position, so the top index cannot be
    // recomputed from the bar's value after a step; it has to be kept on its own.
    QCOMPARE(view.TopIndex(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(view.TopIndex(), 1 + view.VisibleLines());
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(view.TopIndex(), view.VisibleLines());

    // The middle of the bar is the middle of the list.
    bar->setValue(bar->maximum() / 2);
    // The allowance covers the coarse scaled bar. For 100000 items, position 16383 stands for
    // about item 49998 against a middle of 49999, with 101 allowed; for 500 items both are 249 and
    // the allowance is 1.
    QVERIFY(std::abs(view.TopIndex() - (count - 1) / 2) <= count / 1000 + 1);
}

// Actions: "cN" click item N, "sN" Shift-click, "CN" Ctrl-click; "k+"/"k-" Down/Up key, "K" with
// Shift, "^" with Ctrl.
void StringsViewTest::selection_data() {
    QTest::addColumn<bool>("multi");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("focus");

    // The plain click makes 5 the anchor and the Shift-click selects from there to 3. The focus
    // goes to the clicked end, not to the anchor.
    QTest::newRow("extended: Shift-click two above the anchor") << true << true << "c5 s3" << QList<int>{3, 4, 5} << 3;
    // The focus lands on item 4 although that click unselects it, so focus and selection have to
    // be tracked separately.
    QTest::newRow("extended: Ctrl-click unselects") << true << true << "c5 s3 C4" << QList<int>{3, 5} << 4;
    QTest::newRow("extended: plain click starts afresh") << true << true << "c5 s3 c7" << QList<int>{7} << 7;
    // Ctrl-click adds 4 and makes it the anchor, so the Shift-click spans 4 to 6. Item 2 drops out
    // because the range replaces the earlier selection.
    QTest::newRow("extended: Ctrl-click moves the anchor") << true << true << "c2 C4 s6" << QList<int>{4, 5, 6} << 6;
    // The second click unselects 2 but leaves it as the anchor. The range then runs from 2 to 4,
    // and the anchor keeps its own unselected state, leaving 3 and 4.
    QTest::newRow("extended: unselected anchor stays out") << true << true << "c2 C2 s4" << QList<int>{3, 4} << 4;
    // Shift-clicks do not move the anchor: the first selects 5 to 8, the second spans 5 to 3 and
    // drops 6, 7 and 8.
    QTest::newRow("extended: range replaces the anchor's side") << true << true << "c5 s8 s3" << QList<int>{3, 4, 5} << 3;
    QTest::newRow("extended: Shift-Down extends") << true << true << "c5 K+ K+" << QList<int>{5, 6, 7} << 7;
    QTest::newRow("extended: Ctrl-Down only moves the focus") << true << true << "c5 ^+ ^+" << QList<int>{5} << 7;
    QTest::newRow("single: last click wins") << false << false << "c5 c3" << QList<int>{3} << 3;
    QTest::newRow("single: Shift-click selects one") << false << false << "c5 s3" << QList<int>{3} << 3;
    QTest::newRow("single: key moves the selection") << false << false << "c5 k+" << QList<int>{6} << 6;
    // Without extended selection a plain click toggles: 5 on, 3 on, 5 off. Only 3 stays selected
    // while the focus ends on 5.
    QTest::newRow("multiple: clicks toggle") << true << false << "c5 c3 c5" << QList<int>{3} << 5;
    // Down takes the selection of the focused item along from 5 to 6 and leaves that of item 2
    // alone.
    QTest::newRow("multiple: key carries the focused selection") << true << false << "c2 c5 k+" << QList<int>{2, 6} << 6;
    QTest::newRow("multiple: Shift-click toggles only") << true << false << "c2 s5" << QList<int>{2, 5} << 5;
}

void StringsViewTest::selection() {
    QFETCH(bool, multi);
    QFETCH(bool, extended);
    QFETCH(QString, actions);
    QFETCH(QList<int>, selected);
    QFETCH(int, focus);

    TSVStringVector strings(NumberedLines(20));
    TStringsView view;
    view.resize(300, 600);
    view.SetEnableSelect(true);
    view.SetMultiSelect(multi);
    view.SetExtendedSelect(extended);
    view.SetStrings(&strings);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The rows click on items up to 8, and CentreOf() finds only items on screen, so the view must
    // be tall enough before the actions are played.
    QVERIFY(view.LastVisibleIndex() >= 10);

    for (const QString& action : actions.split(' ')) {
        // Case matters: "c" and "C", or "k" and "K", differ only in the modifier that is held
        // down.
        const QChar kind = action[0];
        if (kind == 'k' || kind == 'K' || kind == '^') {
            const Qt::KeyboardModifiers mods = kind == 'K'   ? Qt::ShiftModifier
                                               : kind == '^' ? Qt::ControlModifier
                                                             : Qt::NoModifier;
            QTest::keyClick(&view, action[1] == '+' ? Qt::Key_Down : Qt::Key_Up, mods);
        } else {
            const Qt::KeyboardModifiers mods = kind == 's'   ? Qt::ShiftModifier
                                               : kind == 'C' ? Qt::ControlModifier
                                                             : Qt::NoModifier;
            const int index = action.mid(1).toInt();
            // In a scroll area the mouse belongs to the viewport, and the item rectangles are in
            // its coordinates, while key presses go to the view itself.
            QTest::mouseClick(view.viewport(), Qt::LeftButton, mods, CentreOf(view, index));
        }
    }
    const std::vector<int> actual = view.Selection();
    // The expected lists are ascending whatever the order of the clicks, so Selection() has to
    // report by index: "c5 s3" gives 3, 4, 5.
    QCOMPARE(QList<int>(actual.begin(), actual.end()), selected);
    QCOMPARE(view.ItemIndex(), focus);
    for (int i : selected) QVERIFY(view.IsSelected(i));
}

void StringsViewTest::itemChangedFiresOnlyOnChange() {
    TSVStringVector strings(NumberedLines(20));
    TStringsView view;
    view.resize(300, 600);
    view.SetEnableSelect(true);
    view.SetMultiSelect(true);
    view.SetExtendedSelect(true);
    view.SetStrings(&strings);
    int changes = 0;
    view.OnItemChanged = [&](TStringsView&) { ++changes; };
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(view, 4));
    QCOMPARE(changes, 1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(view, 4));
    QCOMPARE(changes, 1);  // same item, same state
    // The focus stays on item 4 here, so a view that compared only the focused index would miss
    // this change. The change of selection has to count as well.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, CentreOf(view, 4));
    QCOMPARE(changes, 2);  // same item, now unselected
    QVERIFY(!view.IsSelected(4));

    // A disabled view reports nothing as selected.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(view, 6));
    // Disabling only hides the selection from IsSelected(). It must not clear it, since item 6 has
    // to be selected again once the view is enabled.
    view.setEnabled(false);
    QVERIFY(!view.IsSelected(6));
    view.setEnabled(true);
    QVERIFY(view.IsSelected(6));
}

void StringsViewTest::keysMoveFocusAndKeepItInView() {
    TSVStringVector strings(NumberedLines(1000));
    TStringsView view;
    view.resize(300, 200);
    view.SetEnableSelect(true);
    view.SetStrings(&strings);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    const int page = view.VisibleLines();
    QVERIFY(page > 2);
    QCOMPARE(view.ItemIndex(), 0);  // selection on: the first item is focused

    QTest::keyClick(&view, Qt::Key_End);
    QCOMPARE(view.ItemIndex(), 999);
    // With selection on, End brings the last item to the bottom of the view. Without selection it
    // becomes the top item instead, as keysScrollWithoutSelection() expects.
    QCOMPARE(view.LastVisibleIndex(), 999);
    // QRect::bottom() is the last row inside the rectangle, so "less than the height" means wholly
    // visible: an item at top 180, 20 high, ends at 199 and fits a viewport of 200.
    QVERIFY(view.Screen().back().Rect.bottom() < view.viewport()->height());

    QTest::keyClick(&view, Qt::Key_Home);
    QCOMPARE(view.ItemIndex(), 0);
    QCOMPARE(view.TopIndex(), 0);

    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(view.ItemIndex(), page);
    QVERIFY(view.ItemIndex() <= view.LastVisibleIndex());

    // Down past the bottom scrolls one item at a time, the new item wholly shown.
    const int top = view.TopIndex();
    while (view.ItemIndex() < view.LastVisibleIndex()) QTest::keyClick(&view, Qt::Key_Down);
    // The loop above leaves the focus on the last visible item, so both of these presses have to
    // scroll.
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.ItemIndex(), view.LastVisibleIndex());
    QVERIFY(view.Screen().back().Rect.bottom() < view.viewport()->height());
    QVERIFY(view.TopIndex() > top);

    // Up above the top makes it the top.
    const int focus = view.ItemIndex();
    // When the focus is on the bottom line, the top is focus - page + 1. One press more than a
    // page therefore ends two items above the old top, and the view has to follow.
    for (int i = 0; i < page + 1; ++i) QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.ItemIndex(), focus - page - 1);
    QCOMPARE(view.TopIndex(), view.ItemIndex());
}

void StringsViewTest::keysScrollWithoutSelection() {
    TSVStringVector strings(NumberedLines(1000));
    TStringsView view;
    view.resize(300, 200);
    view.SetStrings(&strings);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();

    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.TopIndex(), 1);
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(view.TopIndex(), 1 + view.VisibleLines());
    QTest::keyClick(&view, Qt::Key_End);
    QCOMPARE(view.TopIndex(), 999);
    QTest::keyClick(&view, Qt::Key_Home);
    QCOMPARE(view.TopIndex(), 0);
    // Without SetEnableSelect() the keys move the view and never a focus, so there is still no
    // current item after all the scrolling.
    QCOMPARE(view.ItemIndex(), -1);
    QVERIFY(view.Selection().empty());
}

void StringsViewTest::labelWidth_data() {
    // The view's client area is measured at run time; widths are given relative to it where the
    // limit matters. A width of 0 relative means an absolute value.
    QTest::addColumn<int>("requested");
    QTest::addColumn<bool>("relativeToClient");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("narrow column") << 40 << false << true;
    QTest::newRow("zero") << 0 << false << false;
    QTest::newRow("negative") << -5 << false << false;
    QTest::newRow("as wide as the view") << 0 << true << false;
    QTest::newRow("wider than the view") << 50 << true << false;
    QTest::newRow("just too wide") << -6 << true << false;
    // Together with the row before it, this fixes the limit from both sides: in a client area 300
    // wide, 293 is accepted and 294 is not.
    QTest::newRow("widest allowed") << -7 << true << true;
}

void StringsViewTest::labelWidth() {
    QFETCH(int, requested);
    QFETCH(bool, relativeToClient);
    QFETCH(bool, accepted);

    TSVStringVector strings(NumberedLines(10));
    TStringsView view;
    view.resize(300, 200);
    view.SetStrings(&strings);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SetLabelsVisible(true);
    // A known good width comes first, because a refused request must leave the old value standing
    // and not be clamped to the limit.
    view.SetLabelWidth(20);
    QCOMPARE(view.LabelWidth(), 20);

    // The viewport's width is read only now that the view is shown, so that it is the width the
    // limit is checked against.
    const int width = relativeToClient ? view.viewport()->width() + requested : requested;
    view.SetLabelWidth(width);
    const int expected = accepted ? width : 20;
    QCOMPARE(view.LabelWidth(), expected);
    // Items start right of the column.
    QCOMPARE(view.Screen().front().Rect.left(), expected + 2);
}

void StringsViewTest::metricsNeverShrink() {
    TSVStringVector strings(NumberedLines(50));
    TStringsView view;
    view.resize(300, 300);
    view.SetStrings(&strings);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int startHeight = view.LineHeight();
    QVERIFY(startHeight > 0);

    view.SetFonts({TSVFontInfo{"", TFontSpec::Bold, 0, 30}});
    const int bigHeight = view.LineHeight();
    const int bigWidth = view.CharWidth();
    QVERIFY(bigHeight > startHeight);
    // Whole lines only: the division drops a line that is cut off at the bottom.
    QCOMPARE(view.VisibleLines(), view.viewport()->height() / bigHeight);

    view.SetFonts({TSVFontInfo{"", 0, 0, 6}});
    // Line height and character width are the largest seen so far, so replacing the fonts by a
    // smaller one must not reduce them.
    QCOMPARE(view.LineHeight(), bigHeight);
    QCOMPARE(view.CharWidth(), bigWidth);

    // The view's own font change goes through the same rule.
    QFont small = view.font();
    small.setPointSize(5);
    view.setFont(small);
    QCOMPARE(view.LineHeight(), bigHeight);
    // Items are laid out one line of the largest font high.
    QCOMPARE(view.Screen().front().Rect.height(), bigHeight);
}

void StringsViewTest::centredSpanStaysCentred() {
    const std::vector<std::string> texts = {"a short left HIT and a much longer right context here",
                                            "a much longer left context of many words HIT right",
                                            "HIT"};
    TSVStringVector strings(texts);
    TStringsView view;
    view.SetAlignment(TStringsView::taCenter);
    view.SetFontColor(Qt::black);
    view.OnFormatItem = [&](TStringsView&, QPaintDevice*, int index, std::string& text,
                            TSVFormatArray& format, TSVLabelInfo& label) {
        text = texts[static_cast<size_t>(index)];
        // Format positions count from 1: in the first text "HIT" is found at offset 13 and the
        // span starts at 14, while in the last text it starts at 1.
        const int start = static_cast<int>(text.find("HIT")) + 1;
        // The colour value 0x000000FF has red in its lowest byte. With the rest of the text in
        // black, RedExtent() picks out just this span.
        format.push_back(TSVFormatInfo{start, 3, true, TSVFontInfo{"", TFontSpec::Bold, 0x000000FF, 0}});
        label.Text = "a";
    };
    view.SetStrings(&strings);
    view.resize(520, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    for (bool labels : {false, true}) {
        view.SetLabelsVisible(labels);
        view.SetLabelWidth(24);
        // The view grows and then shrinks, so a position kept from an earlier width would show up
        // in either direction.
        for (int width : {520, 760, 430}) {
            view.resize(width, 200);
            QTest::qWait(1);
            const QImage image = view.viewport()->grab().toImage();
            // Checked first, because the loop below would pass without testing anything if items
            // were missing from the layout.
            QCOMPARE(view.Screen().size(), texts.size());
            for (const TSVScreenDrawInfo& info : view.Screen()) {
                const auto [minX, maxX] = RedExtent(image, info.Rect.top(), info.Rect.bottom());
                // Needed before the middle is worked out: with nothing found the pair is {width,
                // -1}, whose middle lies next to the centre of the image, so a span that was not
                // drawn could pass as centred.
                QVERIFY2(maxX >= 0, "the span is drawn in its own colour");
                const int spanMiddle = (minX + maxX) / 2;
                // The middle is that of the item's rectangle, not of the viewport, because a
                // visible label column pushes the rectangle to the right.
                const int rectMiddle = info.Rect.left() + info.Rect.width() / 2;
                QVERIFY2(std::abs(spanMiddle - rectMiddle) <= 3,
                         qPrintable(QString("item %1 width %2 labels %3: span at %4, middle %5")
                                        .arg(info.Index)
                                        .arg(width)
                                        .arg(labels)
                                        .arg(spanMiddle)
                                        .arg(rectMiddle)));
            }
        }
    }
}

void StringsViewTest::builtInWrapping() {
    const std::string words = "the quick brown fox jumps over the lazy dog and keeps on running far away";
    const std::string oneWord(120, 'w');
    TSVStringVector strings({words, oneWord, ""});
    TStringsView view;
    view.resize(160, 400);
    view.SetWordWrap(true);
    view.SetStrings(&strings);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!view.horizontalScrollBar()->isVisible());
    const QFontMetrics metrics(view.font());
    const int usable = view.Screen().front().Rect.width() - 4;

    for (const TSVScreenDrawInfo& info : view.Screen()) {
        std::string joined;
        for (const std::string& line : info.Lines) {
            joined += line;
            // A line may exceed the usable width only if it is a single character. Wrapping must
            // take at least one character per line to make progress, however narrow the view is.
            QVERIFY(metrics.horizontalAdvance(QString::fromLatin1(line.c_str())) <= usable ||
                    line.size() == 1);
        }
        QCOMPARE(joined, info.Text);  // nothing lost or doubled at the breaks
        // An empty text still takes up one line of height.
        QCOMPARE(info.Rect.height(), static_cast<int>(std::max<size_t>(1, info.Lines.size())) * view.LineHeight());
    }
    const TSVScreen& screen = view.Screen();
    QVERIFY(screen[0].Lines.size() > 1);
    // The last line is left out since it ends with the text and not at a break. Writing i + 1 <
    // size() also avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < screen[0].Lines.size(); ++i)
        QCOMPARE(screen[0].Lines[i].back(), ' ');  // broken after a space
    QVERIFY(screen[1].Lines.size() > 1);           // a word longer than the view is broken inside
    QCOMPARE(screen[2].Lines.size(), size_t(1));
    // Items follow one another down the screen.
    QCOMPARE(screen[1].Rect.top(), screen[0].Rect.bottom() + 1);
}

void StringsViewTest::itemsAskedOnlyWhenLaidOut() {
    TRecordingStrings strings(100000);
    TStringsView view;
    view.resize(300, 200);
    view.SetStrings(&strings);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    auto checkAsked = [&](const std::set<int>& asked) {
        // Comes before the range check, which dereferences the first and last element of the set.
        // A check that fails here returns from the lambda only, and the test function carries on.
        QVERIFY(!asked.empty());
        // One item above the top and one below the last visible item may be prepared as well;
        // anything further away means the view asks for items it does not show.
        const int from = std::max(0, view.TopIndex() - 1);
        const int to = view.LastVisibleIndex() + 1;
        QVERIFY2(*asked.begin() >= from && *asked.rbegin() <= to,
                 qPrintable(QString("asked %1..%2, on screen %3..%4").arg(*asked.begin()).arg(*asked.rbegin()).arg(view.TopIndex()).arg(view.LastVisibleIndex())));
    };
    strings.TakeAsked();
    view.ScrollTo(50000);
    QTest::qWait(1);
    checkAsked(strings.TakeAsked());

    // With a format handler the owner is asked instead, for the same items.
    std::set<int> formatted;
    view.OnFormatItem = [&](TStringsView&, QPaintDevice*, int index, std::string& text, TSVFormatArray&, TSVLabelInfo&) {
        formatted.insert(index);
        text = "formatted";
    };
    view.Reformat();
    QTest::qWait(1);
    checkAsked(formatted);
    // The items on screen number last - top + 1, and one neighbour on either side adds two. For
    // 50000 to 50009 that is 10 + 2 = 12, or 9 + 3.
    QCOMPARE(static_cast<int>(formatted.size()), view.LastVisibleIndex() - view.TopIndex() + 3);
    QVERIFY(strings.TakeAsked().empty());
    QCOMPARE(view.Screen().front().Text, std::string("formatted"));
}

void StringsViewTest::itemsChangedFromWorkerThread() {
    TRecordingStrings strings(0);
    TStringsView view;
    view.resize(300, 300);
    view.SetStrings(&strings);
    std::atomic<bool> formattedOffUiThread{false};
    // Taken on the test's own thread, which runs the event loop, so the handler can tell whether
    // it was called anywhere else.
    const std::thread::id uiThread = std::this_thread::get_id();
    view.OnFormatItem = [&](TStringsView&, QPaintDevice*, int index, std::string& text, TSVFormatArray&, TSVLabelInfo&) {
        if (std::this_thread::get_id() != uiThread) formattedOffUiThread = true;
        text = "line " + std::to_string(index);
    };
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.Screen().empty());

    std::thread worker([&] {
        for (int i = 1; i <= 5; ++i) {
            // The count is stored before the view is told, so whenever a notification is handled
            // the view reads this count or a later one.
            strings.Items = i;
            view.ItemsChanged();
        }
    });
    // No events are processed during this wait, so ItemsChanged() must return without waiting for
    // the UI thread; a blocking call would deadlock here.
    worker.join();
    // Runs the event loop until the queued notifications have arrived. Only the final count
    // matters, not how many layouts it took.
    QTRY_COMPARE(view.Screen().size(), size_t(5));
    QVERIFY(!formattedOffUiThread);
    QCOMPARE(view.Screen().back().Text, std::string("line 4"));
    QCOMPARE(view.verticalScrollBar()->maximum(), 4);
}

void StringsViewTest::itemsChangedAfterViewIsGone() {
    TRecordingStrings strings(3);
    // Created on the heap so that it can be deleted at a chosen moment, between the notification
    // and its delivery.
    auto* view = new TStringsView;
    view->SetStrings(&strings);
    std::thread worker([&] { view->ItemsChanged(); });
    // Joining first makes sure the call has finished, so the notification is already pending when
    // the view goes away.
    worker.join();
    delete view;  // the queued notification must not reach a deleted view
    // There is nothing to compare afterwards: the test passes if delivering the pending events
    // does not touch the deleted view.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

void StringsViewTest::shrunkListDropsStaleItems() {
    TRecordingStrings strings(200);
    TStringsView view;
    view.resize(300, 200);
    view.SetEnableSelect(true);
    view.SetMultiSelect(true);
    view.SetStrings(&strings);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.ScreenFull());
    const int last = view.LastVisibleIndex();
    QVERIFY(last > 3);
    // Multiple but not extended selection, so the two clicks add up: both items are selected and
    // the focus rests on last - 1.
    view.SelectTowards(last - 2, TStringsView::TSelectSource::Click, Qt::NoModifier);
    view.SelectTowards(last - 1, TStringsView::TSelectSource::Click, Qt::NoModifier);
    QCOMPARE(view.TopIndex(), 0);
    QCOMPARE(view.LastVisibleIndex(), last);

    // The list loses exactly the last visible item: it must leave the screen.
    strings.Items = last;
    view.ItemsChanged();
    QCOMPARE(view.Screen().back().Index, last - 1);
    QCOMPARE(view.LastVisibleIndex(), last - 1);

    // Losing the focused, selected item moves the focus back and drops the item's selection.
    strings.Items = last - 1;
    view.ItemsChanged();
    // For example, with last = 9 items 7 and 8 are selected and 8 has the focus. A count of 8
    // removes item 8, so the focus falls back to 7, the only one still selected.
    QCOMPARE(view.ItemIndex(), last - 2);
    QCOMPARE(view.Selection(), std::vector<int>{last - 2});

    // Growing again does not bring back the old selection.
    strings.Items = 200;
    view.ItemsChanged();
    QVERIFY(!view.IsSelected(last - 1));

    // Shrinking below the top makes the last item the top.
    view.ScrollTo(150);
    strings.Items = 100;
    view.ItemsChanged();
    QCOMPARE(view.TopIndex(), 99);
    QCOMPARE(view.Screen().front().Index, 99);
    QCOMPARE(view.verticalScrollBar()->maximum(), 99);
}

void StringsViewTest::emptyListIgnoresInput() {
    // A missing list and a list without items have to behave alike.
    for (bool absent : {true, false}) {
        TSVStringVector strings;
        TStringsView view;
        view.resize(200, 150);
        view.SetEnableSelect(true);
        view.SetMultiSelect(true);
        view.SetStrings(absent ? nullptr : &strings);
        int changes = 0;
        view.OnItemChanged = [&](TStringsView&) { ++changes; };
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Down);
        QTest::keyClick(&view, Qt::Key_End);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
        QCOMPARE(view.ItemIndex(), -1);
        QCOMPARE(changes, 0);
        QCOMPARE(view.ItemAtPos(QPoint(20, 5)), -1);
        // With the second argument true, a point below the items gives the index just past the
        // last one, which is 0 for an empty list, instead of -1.
        QCOMPARE(view.ItemAtPos(QPoint(20, 5), true), 0);
        const QImage image = view.viewport()->grab().toImage();
        const QColor background = view.palette().color(QPalette::Base);
        // One point where the first item would be and one near the opposite corner: an empty view
        // has to be painted with plain background throughout.
        QCOMPARE(image.pixelColor(10, 10), background);
        QCOMPARE(image.pixelColor(image.width() - 5, image.height() - 5), background);
    }
}

void StringsViewTest::horizontalScrolling() {
    TSVStringVector strings({std::string(300, 'x'), "short"});
    TStringsView view;
    view.resize(300, 200);
    view.SetStrings(&strings);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    // Waits for the range to settle and also makes sure it is wide enough for the steps below, so
    // that they are not cut short at the right end.
    QTRY_VERIFY(view.horizontalScrollBar()->maximum() > view.VisibleColumns());

    QTest::keyClick(&view, Qt::Key_Left);
    QCOMPARE(view.HorzPosition(), 0);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(view.HorzPosition(), 2);
    QCOMPARE(view.horizontalScrollBar()->value(), 2);
    QTest::keyClick(&view, Qt::Key_PageDown, Qt::ControlModifier);
    // Ctrl+Page Down moves by half the visible columns, counted from the current position: with 40
    // columns visible, from 2 to 22.
    QCOMPARE(view.HorzPosition(), 2 + view.VisibleColumns() / 2);
    QCOMPARE(view.TopIndex(), 0);  // Ctrl+Page Down is horizontal here
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.HorzPosition(), view.horizontalScrollBar()->maximum());
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view.HorzPosition(), 0);

    // A centred view has no horizontal scrolling.
    view.SetAlignment(TStringsView::taCenter);
    QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(view.HorzPosition(), 0);
    QVERIFY(!view.horizontalScrollBar()->isVisible());
}

void StringsViewTest::ownerHandlersReplaceBuiltIns() {
    TSVStringVector strings(NumberedLines(30));
    TStringsView view;
    view.resize(300, 300);
    view.SetEnableSelect(true);
    view.SetWordWrap(true);
    view.OnWrapItem = [](TStringsView& control, QPaintDevice*, int index, const std::string& text, QRect& rect,
                         const TSVFormatArray&, TSVStringsArray& lines) {
        // Item i takes i % 3 + 1 lines.
        for (int k = 0; k <= index % 3; ++k) lines.push_back(k == 0 ? text : std::string());
        // The handler also sets the height, and the view has to place the items by this rectangle
        // and not by a height of its own.
        rect.setHeight(static_cast<int>(lines.size()) * control.LineHeight());
    };
    struct TDrawn {
        int Index;
        size_t Lines;
        bool Selected;
    };
    std::vector<TDrawn> drawn;
    view.OnDrawItem = [&](TStringsView&, QPainter& painter, const QRect& rect, int&, int& width, const TSVFormatArray&,
                          int index, int, const TSVStringsArray& lines, TStringsView::TOwnerDrawState state) {
        painter.fillRect(rect, Qt::white);
        drawn.push_back(TDrawn{index, lines.size(), state.Selected});
        width = 10;
    };
    view.SetStrings(&strings);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    for (const TSVScreenDrawInfo& info : view.Screen())
        QCOMPARE(info.Rect.height(), (info.Index % 3 + 1) * view.LineHeight());
    view.SelectTowards(2, TStringsView::TSelectSource::Click, Qt::NoModifier);
    drawn.clear();
    // repaint() paints before it returns, so after the clear above the record holds only items
    // drawn since item 2 was selected.
    view.viewport()->repaint();
    QVERIFY(!drawn.empty());
    for (const TDrawn& d : drawn) {
        QCOMPARE(d.Lines, static_cast<size_t>(d.Index % 3 + 1));
        QCOMPARE(d.Selected, d.Index == 2);
    }
    // Focus moved to a tall item near the bottom is brought wholly into view.
    const int target = view.LastVisibleIndex() + 1;
    // The target is the first item past the last visible one, so it cannot be focused and shown
    // without scrolling. Its height comes from the wrap handler, so scrolling by a fixed line
    // count would not be enough for every item.
    view.SelectTowards(target, TStringsView::TSelectSource::Key, Qt::NoModifier);
    QCOMPARE(view.ItemIndex(), target);
    // Stays false if the target is not in the layout at all, so the check below covers a missing
    // item as well as a cut-off one.
    bool wholly = false;
    for (const TSVScreenDrawInfo& info : view.Screen())
        if (info.Index == target) wholly = info.Rect.top() >= 0 && info.Rect.bottom() < view.viewport()->height();
    QVERIFY(wholly);
    QVERIFY(view.TopIndex() > 0);
}

QTEST_MAIN(StringsViewTest)
#include "StringsViewTest.moc"
