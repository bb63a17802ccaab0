/*
 * Paints list items whose tabs act as column stops, and converts those stops between pixels and
 * font-based units. The delegate splits a text at its tabs and asks the list box where each later
 * piece begins. Pixel positions are computed from the current font at each request, so none has to
 * be refreshed when it changes.
 */
#include "widgets/TListBox.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Dialog units between the default stops past the last stop in force.
constexpr int DefaultTabUnits = 32;

// Draws an item's text piece by piece, each piece after a tab starting at the next tab stop.
class TTabDelegate : public QStyledItemDelegate {
public:
    explicit TTabDelegate(TTListBox* owner) : QStyledItemDelegate(owner), Owner(owner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // Emptied so that the style draws only the rest of the item, not the text under the
        // pieces.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const QFontMetrics metrics(opt.font);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setClipRect(textRect);
        int x = 0;
        const QStringList pieces = text.split(QLatin1Char('\t'));
        for (qsizetype k = 0; k < pieces.size(); ++k) {
            // An empty piece between two tabs adds no width, yet the second tab still advances,
            // since a stop must lie beyond x.
            if (k > 0) x = Owner->NextTabPosition(x);
            const QRect pieceRect(textRect.left() + x, textRect.top(), textRect.width() - x, textRect.height());
            painter->drawText(pieceRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pieces[k]);
            x += metrics.horizontalAdvance(pieces[k]);
        }
        painter->restore();
    }

private:
    TTListBox* Owner;
};

}  // namespace

TTListBox::TTListBox(QWidget* parent) : QListWidget(parent) {
    Converter = [](const std::string& text) {
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    };
    setItemDelegate(new TTabDelegate(this));
}

int TTListBox::BaseWidth() const {
    // At least 1, because SetTabStop divides by it.
    return std::max(1, QFontMetrics(font()).averageCharWidth());
}

void TTListBox::CheckIndex(int index) {
    if (index < 1 || index > MaxTabStops) throw ETabStopRangeError();
}

int TTListBox::TabStop(int index) const {
    CheckIndex(index);
    return static_cast<int>(std::lround(Stops[static_cast<size_t>(index - 1)] * BaseWidth() / 4.0));
}

void TTListBox::SetTabStop(int index, int pixels) {
    CheckIndex(index);
    // Rounding to whole units can shift a stop: with a base width of 7 a unit is 1.75 pixels, so
    // 20 pixels become 11 units and read back as 19.
    Stops[static_cast<size_t>(index - 1)] = static_cast<int>(std::lround(pixels / (BaseWidth() / 4.0)));
    StopsInForce = 0;
    // Searching down from the top lets the count shrink when the highest stop is set to 0.
    for (int i = MaxTabStops; i >= 1; --i) {
        if (Stops[static_cast<size_t>(i - 1)] != 0) {
            StopsInForce = i;
            break;
        }
    }
    viewport()->update();
}

std::vector<int> TTListBox::TabStopPixels() const {
    std::vector<int> result;
    for (int i = 1; i <= StopsInForce; ++i) result.push_back(TabStop(i));
    return result;
}

int TTListBox::NextTabPosition(int x) const {
    for (int stop : TabStopPixels())
        if (stop > x) return stop;
    // A position exactly on a multiple moves to the next one: with a base width of 8 the unit is
    // 64 pixels, so 63 gives 64 and 64 gives 128.
    const double unit = DefaultTabUnits * BaseWidth() / 4.0;
    return static_cast<int>(std::lround((std::floor(x / unit) + 1) * unit));
}

void TTListBox::AddLine(const std::string& line) {
    addItem(Converter ? Converter(line) : QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
}
