// SPDX-License-Identifier: GPL-3.0-or-later
// The map's hex geometry (pixel to hex and back, in both layouts), the
// stacks of units that share a hex, what the map takes from a document,
// and the side colours.

#include "controls/ClassicLook.h"
#include "model/EditDocument.h"
#include "model/EditSession.h"
#include "support/Files.h"
#include "tools/SampleData.h"
#include "views/CounterArt.h"
#include "views/HexGeometry.h"
#include "views/MapUnits.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvik;

// Tests the arithmetic and bookkeeping behind the map without opening a window. The geometry tests
// compare HexGeometry with centres worked out by hand, with its own outlines and with its bounds.
// The stack and extent tests feed MapContents with units made by unitAt, while one test goes the
// whole way from written files through EditDocument and EditSession into MapContents. Functions
// ending in _data fill a table, and QtTest runs the function of the same name once per row. The
// two metatype declarations let hexes and symbols be columns of such a table.
Q_DECLARE_METATYPE(tarvik::HexCoord)
Q_DECLARE_METATYPE(tarvik::UnitSymbol)

namespace {

// Builds a map unit directly, so that the tests of stacks and extents need no saved game. Fields
// not set here keep the defaults of MapUnit.
MapUnit unitAt(qint16 slot, int x, int y, bool alive = true)
{
    MapUnit u;
    u.slot = slot;
    // The side follows from the slot number: the document test below finds slot 1 Allied and slot
    // 2 Axis.
    u.side = SideOfSlot(slot);
    u.hex = {x, y};
    u.alive = alive;
    // Strength goes along with the alive flag, as in a saved game, where strength 0 means a dead
    // unit.
    u.strength = alive ? 10 : 0;
    u.name = QStringLiteral("Unit %1").arg(slot);
    return u;
}

} // namespace

// QtTest finds the private slots by name and runs them in the order declared here. No test leaves
// state behind for the next, since the class has no fields.
class TestMapGeometry : public QObject {
    Q_OBJECT
private slots:
    void centresOfBothLayouts_data();
    void centresOfBothLayouts();
    void pixelToHexMatchesTheDrawnHex_data();
    void pixelToHexMatchesTheDrawnHex();
    void neighboursAcrossColumns_data();
    void neighboursAcrossColumns();
    void boundsHoldEveryHex_data();
    void boundsHoldEveryHex();

    void stackOrderAndCycling();
    void deadUnitsOnlyWhenShown();
    void unitsOffTheFieldLimitsAreNotOnTheMap();
    void mapGrowsWithTheFarthestUnit();

    void symbolOfEachUnitType_data();
    void symbolOfEachUnitType();
    void documentUnitsWithTheirCatalogueTypes();

    void sideColoursContrast();
};

void TestMapGeometry::centresOfBothLayouts_data()
{
    QTest::addColumn<bool>("shiftEven");
    QTest::addColumn<HexCoord>("hex");
    QTest::addColumn<QPointF>("centre");
    // The height of a flat-topped hex is the square root of 3 times its radius, about 17.32 for
    // radius 10. A lowered column sits half of that further down.
    const double h = std::sqrt(3.0) * 10.0;
    // Radius 10: columns 15 pixels apart, rows h apart.
    QTest::newRow("odd lowered 0,0") << false << HexCoord{0, 0} << QPointF(10, h / 2);
    // Column 1 is odd and so lowered: h / 2 for the first row plus h / 2 for the shift gives h.
    QTest::newRow("odd lowered 1,0") << false << HexCoord{1, 0} << QPointF(25, h);
    // Column 2 lies at 10 + 2 * 15 = 40 and is not lowered, so row 3 is simply three heights below
    // row 0.
    QTest::newRow("odd lowered 2,3") << false << HexCoord{2, 3} << QPointF(40, h / 2 + 3 * h);
    QTest::newRow("even lowered 0,0") << true << HexCoord{0, 0} << QPointF(10, h);
    QTest::newRow("even lowered 1,0") << true << HexCoord{1, 0} << QPointF(25, h / 2);
    // The far corner of the largest map. Column 255 is odd, so in this layout it is not lowered; x
    // is 10 + 15 * 255 = 3835.
    QTest::newRow("even lowered 255,255") << true << HexCoord{255, 255}
                                          << QPointF(10 + 15 * 255, h / 2 + 255 * h);
}

void TestMapGeometry::centresOfBothLayouts()
{
    QFETCH(bool, shiftEven);
    QFETCH(HexCoord, hex);
    QFETCH(QPointF, centre);
    const HexGeometry g(10.0, shiftEven);
    const QPointF c = g.centre(hex);
    QVERIFY2(qAbs(c.x() - centre.x()) < 1e-9 && qAbs(c.y() - centre.y()) < 1e-9,
             qPrintable(QStringLiteral("%1,%2").arg(c.x()).arg(c.y())));
    // The way back must agree: the centre of a hex belongs to that hex, in the last column and row
    // too.
    QCOMPARE(g.hexAt(c), hex);
}

void TestMapGeometry::pixelToHexMatchesTheDrawnHex_data()
{
    QTest::addColumn<bool>("shiftEven");
    QTest::addColumn<double>("radius");
    QTest::newRow("odd lowered, radius 10") << false << 10.0;
    QTest::newRow("even lowered, radius 10") << true << 10.0;
    // A radius with a fraction shows up any rounding to whole pixels inside the geometry.
    QTest::newRow("odd lowered, radius 23.7") << false << 23.7;
    QTest::newRow("even lowered, radius 4") << true << 4.0;
}

// Every point of a fine raster lies inside the outline of the hex that
// hexAt names (a point on an edge may go either way).
void TestMapGeometry::pixelToHexMatchesTheDrawnHex()
{
    QFETCH(bool, shiftEven);
    QFETCH(double, radius);
    const HexGeometry g(radius, shiftEven);
    // Six columns by five rows hold lowered and unlowered columns side by side, so the slanted
    // edges between them are crossed both ways.
    const QRectF area = g.mapBounds(6, 5);
    // The step does not divide the column spacing: 1.5 radii are 10.95 steps, so the samples hit a
    // different part of the hex in each column.
    const double step = radius / 7.3;
    int checked = 0;
    // The corners of the bounds lie outside the map's own hexes. With odd columns lowered the
    // first point belongs to hex -1,-1, so hexAt has to count on below zero; clamping to 0,0 would
    // fail the check.
    for (double y = area.top() + 0.01; y < area.bottom(); y += step) {
        for (double x = area.left() + 0.01; x < area.right(); x += step) {
            const QPointF p(x, y);
            const HexCoord hex = g.hexAt(p);
            const QPolygonF outline = g.corners(hex);
            // Slightly larger, so that points on an edge count.
            QPolygonF grown;
            const QPointF c = g.centre(hex);
            // Each corner is pushed away from the centre by a ten-thousandth of its distance,
            // which absorbs rounding on the edges but is far too little to hide a wrong hex.
            for (const QPointF& corner : outline) grown << c + (corner - c) * 1.0001;
            QVERIFY2(grown.containsPoint(p, Qt::OddEvenFill),
                     qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(x).arg(y).arg(hex.x).arg(hex.y)));
            ++checked;
        }
    }
    // Proves that the loops ran at all. The area is about 9.5 radii each way, which makes some 70
    // by 70 points at any radius.
    QVERIFY(checked > 500);
}

void TestMapGeometry::neighboursAcrossColumns_data()
{
    QTest::addColumn<bool>("shiftEven");
    QTest::addColumn<HexCoord>("hex");
    QTest::addColumn<HexCoord>("upperRight");
    QTest::addColumn<HexCoord>("lowerRight");
    // Odd columns lower: from an even column the right neighbours are one
    // row up and the same row; from an odd column the same row and one down.
    QTest::newRow("odd lowered, even column") << false << HexCoord{2, 3} << HexCoord{3, 2} << HexCoord{3, 3};
    QTest::newRow("odd lowered, odd column") << false << HexCoord{3, 3} << HexCoord{4, 3} << HexCoord{4, 4};
    // With even columns lowered the two cases change places: the even column now has its right
    // neighbours in the same row and one down, the odd column one up and in the same row.
    QTest::newRow("even lowered, even column") << true << HexCoord{2, 3} << HexCoord{3, 3} << HexCoord{3, 4};
    QTest::newRow("even lowered, odd column") << true << HexCoord{3, 3} << HexCoord{4, 2} << HexCoord{4, 3};
}

// Just either side of the edge between two hexes lie those two hexes.
void TestMapGeometry::neighboursAcrossColumns()
{
    QFETCH(bool, shiftEven);
    QFETCH(HexCoord, hex);
    QFETCH(HexCoord, upperRight);
    QFETCH(HexCoord, lowerRight);
    const HexGeometry g(10.0, shiftEven);
    for (const HexCoord& other : {upperRight, lowerRight}) {
        const QPointF a = g.centre(hex), b = g.centre(other);
        // Hexes that share an edge have centres exactly one hex height apart. For radius 10 that
        // is 15 across and 8.66 down, which gives 17.32. This checks the table itself before the
        // edge is tested.
        QVERIFY2(qAbs(QLineF(a, b).length() - g.hexHeight()) < 1e-9, "not adjacent");
        // The shared edge crosses the line between the centres at its middle, so 49 and 51 percent
        // of the way lie on different sides of it.
        QCOMPARE(g.hexAt(a + (b - a) * 0.49), hex);
        QCOMPARE(g.hexAt(a + (b - a) * 0.51), other);
    }
}

void TestMapGeometry::boundsHoldEveryHex_data()
{
    QTest::addColumn<bool>("shiftEven");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("odd lowered 5x4") << false << 5 << 4;
    QTest::newRow("even lowered 5x4") << true << 5 << 4;
    QTest::newRow("odd lowered, one column") << false << 1 << 3;
    // The single column is a lowered one, so the bounds must begin at h / 2, about 8.66, and not
    // at 0. Bounds that reckon with an unlowered column would be too tall here.
    QTest::newRow("even lowered, one column") << true << 1 << 3;
}

// The bounds hold every corner and each edge of the bounds touches one.
void TestMapGeometry::boundsHoldEveryHex()
{
    QFETCH(bool, shiftEven);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const HexGeometry g(10.0, shiftEven);
    const QRectF b = g.mapBounds(columns, rows);
    // Start values far outside any coordinate at radius 10, so that the first corner replaces all
    // four.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            for (const QPointF& p : g.corners({c, r})) {
                left = std::min(left, p.x());
                top = std::min(top, p.y());
                right = std::max(right, p.x());
                bottom = std::max(bottom, p.y());
            }
    // Comparing for equality checks both directions: bounds that are too small cut a corner off,
    // bounds that are too large leave a gap.
    QVERIFY(qAbs(left - b.left()) < 1e-9);
    QVERIFY(qAbs(top - b.top()) < 1e-9);
    QVERIFY(qAbs(right - b.right()) < 1e-9);
    QVERIFY(qAbs(bottom - b.bottom()) < 1e-9);
}

void TestMapGeometry::stackOrderAndCycling()
{
    MapContents m;
    // The slots are given out of order on purpose; StackAt must return them ascending, whatever
    // the order of SetUnits.
    m.SetUnits({unitAt(7, 4, 4), unitAt(2, 4, 4), unitAt(5, 4, 4), unitAt(9, 1, 1)});
    const std::vector<qint16> stack = m.StackAt({4, 4});
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    QCOMPARE(stack, (std::vector<qint16>{2, 5, 7}));
    // Nothing selected: the highest slot is on top, and a click takes it.
    QCOMPARE(m.TopOf({4, 4}, 0), qint16(7));
    QCOMPARE(m.NextToSelect({4, 4}, 0), qint16(7));
    // Selected elsewhere: the same.
    QCOMPARE(m.NextToSelect({4, 4}, 9), qint16(7));
    // Clicks on the hex of the selected unit go round the whole stack.
    qint16 selected = 7;
    QList<qint16> reached;
    // Starting from 7, the highest slot, the first step wraps round to 2, then come 5 and 7 again.
    for (int i = 0; i < 3; ++i) {
        selected = m.NextToSelect({4, 4}, selected);
        // The selected unit is drawn on top even when its slot is not the highest, so what is seen
        // and what is selected agree.
        QCOMPARE(m.TopOf({4, 4}, selected), selected);
        reached << selected;
    }
    QCOMPARE(reached, (QList<qint16>{2, 5, 7}));
    // A unit alone stays selected.
    QCOMPARE(m.NextToSelect({1, 1}, 9), qint16(9));
    // An empty hex yields slot 0, which stands for no unit, although 9 is selected elsewhere.
    QCOMPARE(m.NextToSelect({0, 0}, 9), qint16(0));
    // Stacks counts occupied hexes, not units: four units lie on 4,4 and 1,1.
    QCOMPARE(m.Stacks().size(), 2);
}

void TestMapGeometry::deadUnitsOnlyWhenShown()
{
    MapContents m;
    // Slot 3 is dead under a living unit; slot 4 is dead, alone, and far enough right to widen the
    // map.
    m.SetUnits({unitAt(1, 3, 3), unitAt(3, 3, 3, false), unitAt(4, 30, 2, false)});
    QCOMPARE(m.StackAt({3, 3}), (std::vector<qint16>{1}));
    QVERIFY(m.StackAt({30, 2}).empty());
    // A hidden dead unit does not stretch the map, so the least width of 20 columns stays.
    QCOMPARE(m.Columns(), 20);
    m.SetShowDead(true);
    QCOMPARE(m.StackAt({3, 3}), (std::vector<qint16>{1, 3}));
    QCOMPARE(m.StackAt({30, 2}), (std::vector<qint16>{4}));
    // The width is the farthest column plus 5, here 30 + 5, which leaves four empty columns to its
    // right.
    QCOMPARE(m.Columns(), 35);
    // Hiding them again works from the units already held; SetUnits is not called a second time.
    m.SetShowDead(false);
    QCOMPARE(m.StackAt({3, 3}), (std::vector<qint16>{1}));
}

void TestMapGeometry::unitsOffTheFieldLimitsAreNotOnTheMap()
{
    MapContents m;
    // One unit is too far right, one too far down, and one sits on the last valid hex, 255,255.
    m.SetUnits({unitAt(1, 300, 2), unitAt(2, 255, 255), unitAt(3, 2, 256)});
    QVERIFY(m.StackAt({300, 2}).empty());
    QVERIFY(m.StackAt({2, 256}).empty());
    QCOMPARE(m.StackAt({255, 255}), (std::vector<qint16>{2}));
    QCOMPARE(m.Stacks().size(), 1);
    // 255 + 5 would be 260, but the map stops at 256 because coordinates run from 0 to 255.
    QCOMPARE(m.Columns(), 256);
    QCOMPARE(m.Rows(), 256);
    HexCoord tl, br;
    QVERIFY(m.UnitsExtent(tl, br));
    // Units off the map do not count for the extent either, so both corners are the one hex left.
    QCOMPARE(tl, (HexCoord{255, 255}));
    QCOMPARE(br, (HexCoord{255, 255}));
}

void TestMapGeometry::mapGrowsWithTheFarthestUnit()
{
    MapContents m;
    m.SetUnits({});
    QCOMPARE(m.Columns(), 20);
    QCOMPARE(m.Rows(), 15);
    HexCoord tl, br;
    // Without units there is no extent; the result is false and the two corners must not be used.
    QVERIFY(!m.UnitsExtent(tl, br));
    m.SetUnits({unitAt(1, 40, 3), unitAt(2, 5, 60)});
    QCOMPARE(m.Columns(), 45);
    QCOMPARE(m.Rows(), 65);
    QVERIFY(m.UnitsExtent(tl, br));
    // The corner is put together from two units: X 5 comes from slot 2 and Y 3 from slot 1. No
    // unit needs to stand on it.
    QCOMPARE(tl, (HexCoord{5, 3}));
    QCOMPARE(br, (HexCoord{40, 60}));
}

void TestMapGeometry::symbolOfEachUnitType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<UnitSymbol>("symbol");
    const std::pair<const char*, UnitSymbol> table[] = {
        {"Infantry", UnitSymbol::Infantry},         {"Tank", UnitSymbol::Armour},
        {"Recon", UnitSymbol::Recon},               {"Anti-tank", UnitSymbol::AntiTank},
        {"Artillery", UnitSymbol::Artillery},       {"Anti-aircraft", UnitSymbol::AntiAircraft},
        {"Air Defense", UnitSymbol::AntiAircraft},  {"Fortification", UnitSymbol::Fortification},
        {"Fighter", UnitSymbol::Air},               {"Tac. Bomber", UnitSymbol::Air},
        {"Level Bomber", UnitSymbol::Air},          {"Submarine", UnitSymbol::Naval},
        {"Destroyer", UnitSymbol::Naval},           {"Capital ship", UnitSymbol::Naval},
        {"Carrier", UnitSymbol::Naval},             {"Land Transp.", UnitSymbol::LandTransport},
        {"Air Transp.", UnitSymbol::Air},           {"Naval Trans.", UnitSymbol::Naval},
    };
    int type = 0;
    // The type number is the position in the table, so a row added or moved in the middle
    // renumbers the ones after it. The text just names the test row.
    for (const auto& [name, symbol] : table) QTest::newRow(name) << type++ << symbol;
    QTest::newRow("18: no type") << 18 << UnitSymbol::Unknown;
    // The low byte of 0x100 is 0, so a type cut down to one byte would wrongly come out as
    // infantry.
    QTest::newRow("0x100: no type") << 0x100 << UnitSymbol::Unknown;
}

void TestMapGeometry::symbolOfEachUnitType()
{
    QFETCH(int, type);
    QFETCH(UnitSymbol, symbol);
    QCOMPARE(SymbolOfUnitType(type), symbol);
}

// The map shows listed units only, with the class's type from the
// catalogue, and the current unit as the document holds it now.
void TestMapGeometry::documentUnitsWithTheirCatalogueTypes()
{
    QTemporaryDir dir;
    sample::EquipFileBuilder eq;
    // Classes are numbered from 1 in the order they are added, so class 1 has type 0 here.
    eq.Add(QStringLiteral("Rifles"), 0);
    eq.Add(QStringLiteral("Heavy Tank"), 1);
    eq.Add(QStringLiteral("Strange"), 0x0100);
    eq.Add(QStringLiteral("Cruiser"), 13);
    const QString eqPath = dir.filePath(QStringLiteral("Panzequp.eqp"));
    QVERIFY(eq.WriteTo(eqPath));
    sample::SavedGameBuilder game(16);
    auto unit = [](const char* name, quint16 cls, quint16 x, quint16 y, int str) {
        sample::UnitValues v;
        v.name = name;
        v.unitClass = cls;
        v.x = x;
        v.y = y;
        v.strength = str;
        v.experience = 230;
        return v;
    };
    game.SetUnit(1, unit("Rifles A", 1, 3, 4, 9));
    game.SetUnit(2, unit("Tanks B", 2, 5, 6, 12));
    game.SetUnit(3, unit("Odd C", 3, 7, 8, 4));
    // The catalogue ends at class 4, so class 99 finds no entry and gets the class name "none".
    game.SetUnit(4, unit("No Class D", 99, 7, 8, 4));
    game.SetUnit(5, unit("Ship E", 4, 9, 9, 0));
    game.SetUnit(6, unit("-hidden", 1, 1, 1, 5));
    const QString savPath = dir.filePath(QStringLiteral("GAME.SAV"));
    QVERIFY(game.WriteTo(savPath));

    EditDocument doc;
    QVERIFY(doc.LoadEquipment(eqPath).ok());
    QVERIFY(doc.Open(savPath, {}).ok());
    EditSession session(doc);
    session.MakeCurrent(2, QStringLiteral("Tanks B"));
    // The file puts Tanks B on 5,6. The change to 11,12 goes through the session and is stored in
    // the document, so Collect must show the new place and not the one in the file.
    UnitValues v = UnitValues::Of(session.CurUnit());
    v.X = 11;
    v.Y = 12;
    session.Commit(v);
    session.StoreCurrent();

    MapContents m;
    m.Collect(doc);
    // Six units were written and the one named with a leading minus is left out. The dead Ship E
    // still counts, as Units also holds what no hex shows.
    QCOMPARE(int(m.Units().size()), 5);
    QVERIFY(!m.Find(6));
    const MapUnit* rifles = m.Find(1);
    QCOMPARE(rifles->symbol, UnitSymbol::Infantry);
    QCOMPARE(rifles->className, QStringLiteral("Rifles"));
    QCOMPARE(rifles->hex, (HexCoord{3, 4}));
    QCOMPARE(rifles->strength, 9);
    QCOMPARE(rifles->experience, 230);
    QCOMPARE(rifles->side, Side::Allied);
    const MapUnit* tanks = m.Find(2);
    QCOMPARE(tanks->symbol, UnitSymbol::Armour);
    QCOMPARE(tanks->side, Side::Axis);
    QCOMPARE(tanks->hex, (HexCoord{11, 12}));
    QCOMPARE(m.Find(3)->symbol, UnitSymbol::Unknown);
    QCOMPARE(m.Find(4)->symbol, UnitSymbol::Unknown);
    QCOMPARE(m.Find(4)->className, QStringLiteral("none"));
    QCOMPARE(m.Find(5)->symbol, UnitSymbol::Naval);
    QVERIFY(!m.Find(5)->alive);
    QVERIFY(m.StackAt({9, 9}).empty());
    QCOMPARE(m.StackAt({7, 8}), (std::vector<qint16>{3, 4}));

    // One slot read again: moved, then no longer listed, then listed again.
    TroupRecord rec = doc.Unit(3);
    rec.SetXCoord(1);
    rec.SetYCoord(1);
    // The edited record reaches the document here, and the map learns of it through Update for
    // that slot.
    doc.SetUnit(3, rec);
    m.Update(doc, 3);
    QCOMPARE(m.StackAt({7, 8}), (std::vector<qint16>{4}));
    QCOMPARE(m.StackAt({1, 1}), (std::vector<qint16>{3}));
    // A leading # takes a unit off the list just as a leading minus does.
    rec.SetName(QStringLiteral("#gone"));
    doc.SetUnit(3, rec);
    m.Update(doc, 3);
    QVERIFY(!m.Find(3));
    QVERIFY(m.StackAt({1, 1}).empty());
    rec.SetName(QStringLiteral("Back Again"));
    doc.SetUnit(3, rec);
    m.Update(doc, 3);
    QCOMPARE(m.Find(3)->name, QStringLiteral("Back Again"));
    QCOMPARE(m.StackAt({1, 1}), (std::vector<qint16>{3}));
    // The slot came back in its own place without being entered twice: five units, as after
    // Collect.
    QCOMPARE(int(m.Units().size()), 5);
}

void TestMapGeometry::sideColoursContrast()
{
    for (const Side side : {Side::Allied, Side::Axis}) {
        // The writing on a counter must stay readable against its fill, for living and dead units
        // alike.
        for (const CounterColours& c : {SideColours(side), DeadColours(side)})
            QVERIFY2(ContrastRatio(c.fill, c.ink) >= MinContrast,
                     qPrintable(QString::number(ContrastRatio(c.fill, c.ink))));
    }
    // The two sides differ in lightness too, not only in hue.
    QVERIFY(ContrastRatio(SideColours(Side::Allied).fill, SideColours(Side::Axis).fill) >= 2.0);
}

// Supplies main with an application object. As the test class is declared in a source file, the
// moc include has to follow it.
QTEST_MAIN(TestMapGeometry)
#include "tst_map_geometry.moc"
