/*
 * Sizes a new child window from its area, shows it, and then shifts it by the least distance that
 * brings it inside the viewport.
 */
#include "frequency/ui/ListChildWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

QMdiSubWindow* AddListChild(QMdiArea& area, QWidget* form, const TChildSize& size) {
    QMdiSubWindow* sub = area.addSubWindow(form);
    // Closing the child deletes it together with the form inside, so pointers to either end there.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Multiplying before dividing keeps the integer share from becoming 0. With a share of 1/2 and
    // a least width of 300, an area 1000 wide gives 500, and one 500 wide gives 300.
    sub->resize(std::max(size.LeastWidth, area.width() * size.WidthNumerator / size.WidthDenominator),
                std::max(size.LeastHeight, area.height() * size.HeightNumerator / size.HeightDenominator));
    sub->show();
    KeepInsideArea(*sub);
    return sub;
}

void KeepInsideArea(QMdiSubWindow& sub) {
    QMdiArea* area = sub.mdiArea();
    if (!area) return;
    const QSize room = area->viewport()->size();
    // In a room 800 wide, a window 500 wide at x = 400 moves to 300; one 900 wide gets -100, which
    // the outer max turns into 0.
    const int x = std::max(0, std::min(sub.x(), room.width() - sub.width()));
    const int y = std::max(0, std::min(sub.y(), room.height() - sub.height()));
    if (x != sub.x() || y != sub.y()) sub.move(x, y);
}
