// The tab-stop list box: stops kept in dialog units and read back in pixels, the stops in force,
// the range error, and text drawn at the stops.
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <cmath>

#include "widgets/TListBox.h"

namespace {

// The leftmost clearly dark pixel of the first item's row, or -1.
int LeftmostInk(TTListBox& box) {
    const QImage image = box.viewport()->grab().toImage();
    const QRect row = box.visualItemRect(box.item(0));
    for (int x = 0; x < image.width(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 100) return x;
    return -1;
}

}  // namespace

class TListBoxTest : public QObject {
    Q_OBJECT

private slots:
    void stopsRoundToDialogUnits_data();
    void stopsRoundToDialogUnits();
    void stopsInForceEndAtHighestNonZero();
    void invalidIndexRaises();
    void textIsDrawnAtTheStops();
};

void TListBoxTest::stopsRoundToDialogUnits_data() {
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0;
    QTest::newRow("one pixel") << 1;
    QTest::newRow("small") << 37;
    QTest::newRow("column") << 120;
    QTest::newRow("wide") << 613;
}

void TListBoxTest::stopsRoundToDialogUnits() {
    QFETCH(int, pixels);
    TTListBox box;
    const double unit = std::max(1, QFontMetrics(box.font()).averageCharWidth()) / 4.0;
    for (int index : {1, 20}) {
        box.SetTabStop(index, pixels);
        const long units = std::lround(pixels / unit);
        QCOMPARE(box.TabStop(index), static_cast<int>(std::lround(units * unit)));
        // Stored in units, a stop is off by at most half a unit.
        QVERIFY(std::abs(box.TabStop(index) - pixels) <= std::ceil(unit / 2));
    }
}

void TListBoxTest::stopsInForceEndAtHighestNonZero() {
    TTListBox box;
    for (int i = 1; i <= TTListBox::MaxTabStops; ++i) QCOMPARE(box.TabStop(i), 0);
    QVERIFY(box.TabStopPixels().empty());

    box.SetTabStop(1, 100);
    box.SetTabStop(3, 300);
    QCOMPARE(box.TabStopPixels().size(), size_t(3));
    QCOMPARE(box.TabStopPixels()[1], 0);
    QCOMPARE(box.TabStopPixels()[2], box.TabStop(3));

    box.SetTabStop(3, 0);
    QCOMPARE(box.TabStopPixels().size(), size_t(1));
    QCOMPARE(box.NextTabPosition(0), box.TabStop(1));
    // Past the last stop tabs still move right.
    QVERIFY(box.NextTabPosition(box.TabStop(1)) > box.TabStop(1));
}

void TListBoxTest::invalidIndexRaises() {
    TTListBox box;
    for (int index : {0, -1, 21, 1000}) {
        try {
            box.SetTabStop(index, 10);
            QFAIL("setting an invalid stop must fail");
        } catch (const ETabStopRangeError& e) {
            QCOMPARE(QString(e.what()), QString("Invalid tab stop index"));
        }
        QVERIFY_THROWS_EXCEPTION(ETabStopRangeError, box.TabStop(index));
    }
    QVERIFY(box.TabStopPixels().empty());  // nothing was stored
}

void TListBoxTest::textIsDrawnAtTheStops() {
    TTListBox box;
    box.setPalette(QPalette(Qt::black, Qt::white));
    box.resize(400, 100);
    box.AddLine("\tX");
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    box.SetTabStop(1, 100);
    const int stop100 = box.TabStop(1);
    const int at100 = LeftmostInk(box);
    box.SetTabStop(1, 200);
    const int stop200 = box.TabStop(1);
    const int at200 = LeftmostInk(box);
    QVERIFY(at100 >= stop100);
    QVERIFY2(std::abs((at200 - at100) - (stop200 - stop100)) <= 1,
             qPrintable(QString("ink at %1 and %2").arg(at100).arg(at200)));
}

QTEST_MAIN(TListBoxTest)
#include "TListBoxTest.moc"
