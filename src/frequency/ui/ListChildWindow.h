// AddListChild: shows a list window (word lists, collocates, statistics) as a child of the main
// window's area at a share of the area's size, with at least the given size, and keeps it inside
// the area: where the area's placement would leave part of it off the right or bottom edge, it is
// moved back in (to the left or top edge when it is larger than the area). User-interface thread
// only.
#pragma once

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The least size, and the share of the area (numerator over denominator) for width and height.
struct TChildSize {
    int LeastWidth;
    int LeastHeight;
    int WidthNumerator, WidthDenominator;
    int HeightNumerator, HeightDenominator;
};

QMdiSubWindow* AddListChild(QMdiArea& area, QWidget* form, const TChildSize& size);

// Moves sub so that it lies inside its area's viewport where it fits.
void KeepInsideArea(QMdiSubWindow& sub);
