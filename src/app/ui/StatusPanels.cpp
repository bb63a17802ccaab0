/*
 * Paints the clock text and the download boxes. Download notifications go into the TURLInfoBoxes
 * model first: a start or an end rebuilds the widget list, while progress updates a single widget.
 * After Rebuild, widgets[i] shows box i of the model, and UpdateBox and LayOut rely on that match.
 */
#include "app/ui/StatusPanels.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTime>

#include "app/Program.h"
#include "search/ui/DialogSupport.h"

// ---- TClockPanel

TClockPanel::TClockPanel(QWidget* parent) : QLabel(parent) {
    setObjectName("ClockWindow");
    setAlignment(Qt::AlignCenter);
    Refresh();
}

QString ClockTimeFormat() {
    // The short format without any seconds part, whatever the locale puts there.
    QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    // Removes the seconds together with the separator before them: "HH:mm:ss" becomes "HH:mm", and
    // "h:mm:ss AP" becomes "h:mm AP".
    format.remove(QRegularExpression("[:.,]\\s*s{1,2}(\\.z+)?"));
    return format.trimmed();
}

void TClockPanel::Refresh() { setText(QLocale::system().toString(QTime::currentTime(), ClockTimeFormat())); }

void TClockPanel::mousePressEvent(QMouseEvent* event) {
    Refresh();
    QLabel::mousePressEvent(event);
}

// ---- TURLBoxWidget

void TURLBoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // The box fills (1, 1) up to, not including, (width - 2, height).
    const QRect area(1, 1, std::max(0, w - 3), std::max(0, h - 1));
    painter.fillRect(area, QColor(0, 0, 128));
    if (box.Expected == UnknownSize) {
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(Qt::yellow);
        painter.drawText(area, Qt::AlignCenter, "?");
        return;
    }
    // The bar height is worked out from the full height h but capped to the box: with h = 20 a
    // result of 20 becomes 19, so the bar starts at row 1, the box's top.
    const int bar = std::min(URLBarHeight(box.Received, box.Expected, h), area.height());
    if (bar > 0) painter.fillRect(QRect(area.left(), h - bar, area.width(), bar), QColor(128, 0, 0));
}

// ---- TURLStatusPanel

TURLStatusPanel::TURLStatusPanel(const Program& program, QWidget* parent) : QWidget(parent), program(program) {
    setObjectName("URLStatusPanel");
    setFixedWidth(PanelWidth);
    setVisible(false);
}

void TURLStatusPanel::Started(const std::string& url, std::int32_t expected) {
    boxes.Started(url, expected);
    Rebuild();
}

void TURLStatusPanel::Progress(const std::string& url, std::int32_t received) {
    if (!boxes.Progress(url, received)) return;
    for (std::size_t i = 0; i < boxes.Boxes().size(); ++i)
        if (boxes.Boxes()[i].Url == url) {
            UpdateBox(i);
            break;
        }
}

void TURLStatusPanel::Ended(const std::string& url) {
    if (boxes.Ended(url)) Rebuild();
}

void TURLStatusPanel::Rebuild() {
    const std::size_t count = boxes.Boxes().size();
    // Widgets aren't tied to a download. If the first of three ends, the last widget is deleted
    // and the other two take over the remaining boxes in UpdateBox below.
    while (widgets.size() > count) {
        delete widgets.back();
        widgets.pop_back();
    }
    while (widgets.size() < count) {
        auto* widget = new TURLBoxWidget(this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        widget->show();
        widgets.push_back(widget);
    }
    for (std::size_t i = 0; i < count; ++i) UpdateBox(i);
    setVisible(boxes.PanelVisible());
    LayOut();
}

void TURLStatusPanel::UpdateBox(std::size_t index) {
    const TURLInfoBox& box = boxes.Boxes()[index];
    widgets[index]->SetBox(box);
    widgets[index]->setToolTip(ToQString(program, URLBoxHint(box)));
}

void TURLStatusPanel::LayOut() {
    const std::vector<TBoxRect> rects = boxes.Layout(width(), height());
    // Bounded by both lists, so a difference in length can't index past either.
    for (std::size_t i = 0; i < rects.size() && i < widgets.size(); ++i)
        widgets[i]->setGeometry(rects[i].Left, rects[i].Top, rects[i].Width, rects[i].Height);
}

void TURLStatusPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}
