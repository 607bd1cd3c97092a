// SPDX-License-Identifier: GPL-3.0-or-later
// The map as the player sees it: one counter of every unit type for each
// side, a stack, a dead unit and the selection, read back from the screen.
// With TARVIK_SCREENSHOT_DIR set the pictures are kept for a person to
// look at; the run is repeated at a fractional scale factor.

#include "support/Screenshots.h"
#include "tst_map_fixture.h"

using namespace maptest;

namespace {

// Row 2: the Allied side, classes 1..19 (unit types 0..17, then none) in
// columns 1..19; row 5: the Axis side the same. A stack of three at 3,8, a
// dead unit at 6,8.
sample::SavedGameBuilder everyTypeGame()
{
    sample::SavedGameBuilder g(16);
    for (int cls = 1; cls <= 19; ++cls) {
        const QByteArray name = "Type " + QByteArray::number(cls - 1);
        g.SetUnit(2 * cls - 1, unit(name.constData(), quint16(cls), quint16(cls), 2, 1 + cls % 15));
        g.SetUnit(2 * cls, unit(name.constData(), quint16(cls), quint16(cls), 5, 1 + (cls + 3) % 15));
    }
    g.SetUnit(41, unit("Stack A", 1, 3, 8));
    g.SetUnit(42, unit("Stack B", 2, 3, 8));
    g.SetUnit(43, unit("Stack C", 5, 3, 8));
    g.SetUnit(45, unit("Fallen", 1, 6, 8, 0));
    return g;
}

} // namespace

class TestMapLooks : public QObject {
    Q_OBJECT
private slots:
    void countersOfEveryType();
};

void TestMapLooks::countersOfEveryType()
{
    Home home;
    auto doc = openDocument(home, home.writeGame(QStringLiteral("TYPES.SAV"), everyTypeGame()));
    QVERIFY(doc);
    auto window = showMap(doc.get());
    window->resize(1000, 560);
    MapView* map = window->Map();
    map->SetShowDead(true);
    map->SetZoom(26);
    map->horizontalScrollBar()->setValue(0);
    map->verticalScrollBar()->setValue(0);
    map->SelectUnit(42, false);
    QApplication::processEvents();

    const QImage shot = map->viewport()->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    const double c = map->Zoom() * 1.15;
    // Each side's fill beside the symbol of its counters.
    for (int cls = 1; cls <= 19; ++cls) {
        for (const auto& [row, side] : {std::pair{2, Side::Allied}, std::pair{5, Side::Axis}}) {
            const QPointF at = map->CentreOf({cls, row}) + QPointF(-0.42 * c, 0.3 * c);
            QCOMPARE(shot.pixelColor((at * dpr).toPoint()), SideColours(side).fill);
        }
    }
    const QString suffix = QStringLiteral("_x%1").arg(qEnvironmentVariable("QT_SCALE_FACTOR", "1"));
    QVERIFY(tarvik::test::keepScreenshot(window->grab().toImage(), QStringLiteral("map") + suffix));
    map->SetZoom(60);
    map->horizontalScrollBar()->setValue(0);
    map->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    QVERIFY(tarvik::test::keepScreenshot(window->grab().toImage(), QStringLiteral("map_large") + suffix));
    map->FitAll();
    QApplication::processEvents();
    QVERIFY(tarvik::test::keepScreenshot(window->grab().toImage(), QStringLiteral("map_fit") + suffix));
}

QTEST_MAIN(TestMapLooks)
#include "tst_map_looks.moc"
