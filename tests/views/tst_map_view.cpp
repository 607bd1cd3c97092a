// SPDX-License-Identifier: GPL-3.0-or-later
// The map window on real widgets: clicks, stacks, drags, the Alt+arrow
// keys, zoom and fit, the switches of the View menu and what the window
// remembers of them, the tooltip, and the exported picture.

#include "settings/MapSettings.h"
#include "settings/Settings.h"
#include "support/Screenshots.h"
#include "tst_map_fixture.h"

#include <QAction>
#include <QCursor>
#include <QImageReader>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>

using namespace maptest;

namespace {

// Allied 1 at 3,4; Axis 2 and Allied 5 share 10,6; dead Axis 4 at 12,2;
// Allied 7 at 255,0 (the corner of the fields' limits); Axis 8 lies at
// X 300, outside them; slot 9 is not listed.
sample::SavedGameBuilder battleGame()
{
    sample::SavedGameBuilder g(16);
    // The last two numbers are strength and experience; class 1 is the "Rifle Bn" of the fixture's
    // catalogue.
    g.SetUnit(1, unit("First Rifles", 1, 3, 4, 9, 230));
    g.SetUnit(2, unit("Panzer Group", 2, 10, 6, 12, 410));
    g.SetUnit(5, unit("Second Rifles", 1, 10, 6, 7));
    // Strength 0 is what makes this unit dead, so the map leaves it out until dead units are
    // shown.
    g.SetUnit(4, unit("Lost Battery", 5, 12, 2, 0));
    // This unit stretches the map to its full 256 columns, so the tests that reach for it have to
    // scroll.
    g.SetUnit(7, unit("Far Corner", 3, 255, 0, 5));
    g.SetUnit(8, unit("Off The Map", 2, 300, 5, 5));
    g.SetUnit(9, unit("-not listed", 1, 4, 4, 5));
    return g;
}

// Records the moves the map asks for from the moment it is built. Tests create it after the clicks
// that merely prepare a selection.
struct Moves {
    explicit Moves(MapView* map) : spy(map, &MapView::moveRequested) {}
    QSignalSpy spy;
    QList<QList<int>> all() const
    {
        QList<QList<int>> out;
        // Every signal becomes a list of slot, X and Y as plain numbers, so that a test can
        // compare it with a literal such as 1, 6, 8.
        for (const QList<QVariant>& a : spy) out << QList<int>{a[0].toInt(), a[1].toInt(), a[2].toInt()};
        return out;
    }
};

} // namespace

// QtTest calls init before and cleanup after each test and each data row, so every run has its own
// settings folder, document and window. Settings therefore carry over between windows of one test
// but not between tests.
class TestMapView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void clickSelectsTheUnitOfTheHex();
    void clicksOnOneHexReachEveryUnitOfTheStack();
    void dragAskesForTheTargetHex();
    void dragBackOntoItsHexOrEscapeMovesNothing();
    void altArrowsMoveByOneWithinTheLimits_data();
    void altArrowsMoveByOneWithinTheLimits();
    void wheelZoomsAroundThePointer();
    void fitAllShowsEveryUnit();
    void keysZoomAndFit();
    void keyZoomKeepsTheSelectedUnitInSight_data();
    void keyZoomKeepsTheSelectedUnitInSight();
    void showDeadUnitsShowsThemAndIsRemembered();
    void shiftEvenColumnsMovesOddColumnsUpAndIsRemembered();
    void zoomIsRemembered();
    void statusLineAndToolTipNameTheUnits();
    void exportWritesThePicture();
    void exportThatCannotBeWrittenSaysSo();
    void programsSelectionCentresWithoutSignal();
    void stacksOnTheEdgesStayInsideAndAnswerClicks_data();
    void stacksOnTheEdgesStayInsideAndAnswerClicks();

private:
    // Declared in the order of dependence: the window uses the document, and the document was read
    // from files in the home.
    std::unique_ptr<Home> home_;
    std::unique_ptr<EditDocument> doc_;
    std::unique_ptr<MapWindow> window_;
    // Belongs to window_ and is gone once that is replaced. A test that opens a new window must
    // take Map() from it again.
    MapView* map_ = nullptr;
};

void TestMapView::init()
{
    // Home comes first, because its constructor points the settings folder at the temporary
    // directory, and that must be done before a window looks for its settings.
    home_ = std::make_unique<Home>();
    doc_ = openDocument(*home_, home_->writeGame(QStringLiteral("BATTLE.SAV"), battleGame()));
    // openDocument returns null when the catalogue or the game cannot be read; stopping here keeps
    // showMap from getting a null document.
    QVERIFY(doc_);
    window_ = showMap(doc_.get());
    map_ = window_->Map();
    // A fixed zoom, the hex radius in pixels, gives the tests known distances. The width expected
    // of the exported picture is worked out from this 24.
    map_->SetZoom(24);
}

void TestMapView::cleanup()
{
    // The reverse of init: the window holds a plain pointer to the document, so it has to go
    // first, and the temporary folder goes last.
    window_.reset();
    doc_.reset();
    home_.reset();
}

void TestMapView::clickSelectsTheUnitOfTheHex()
{
    QSignalSpy clicked(map_, &MapView::unitClicked);
    clickHex(map_, {3, 4});
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked[0][0].value<qint16>(), qint16(1));
    QCOMPARE(map_->SelectedSlot(), qint16(1));
    // An empty hex selects nothing, and a unit hidden from the list is on
    // no hex.
    clickHex(map_, {4, 4});
    // Hex 5,9 has no unit at all, while 4,4 holds slot 9, whose name starts with a minus. Neither
    // click sends a signal or clears the selection.
    clickHex(map_, {5, 9});
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(map_->SelectedSlot(), qint16(1));
}

void TestMapView::clicksOnOneHexReachEveryUnitOfTheStack()
{
    QSignalSpy clicked(map_, &MapView::unitClicked);
    QList<qint16> reached;
    // The hex holds slots 2 and 5. With nothing selected the first click takes 5, the highest; the
    // second wraps round to 2 and the third returns to 5.
    for (int i = 0; i < 3; ++i) {
        clickHex(map_, {10, 6});
        // Apart from the double click a quick second click would be.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    }
    for (const auto& args : clicked) reached << args[0].value<qint16>();
    QCOMPARE(reached, (QList<qint16>{5, 2, 5}));
    // Dragging from the stack takes the selected unit.
    Moves moves(map_);
    // The third click left 5 selected. The press that begins a drag must keep it and not step on
    // to 2, as another click would.
    dragHex(map_, {10, 6}, {11, 7});
    QCOMPARE(moves.all(), (QList<QList<int>>{{5, 11, 7}}));
}

void TestMapView::dragAskesForTheTargetHex()
{
    Moves moves(map_);
    QSignalSpy clicked(map_, &MapView::unitClicked);
    dragHex(map_, {3, 4}, {6, 8});
    // The numbers are slot, X and Y: unit 1 is asked to go to 6,8, although the pointer passed
    // other hexes on the way.
    QCOMPARE(moves.all(), (QList<QList<int>>{{1, 6, 8}}));
    // The press selected the unit it took.
    QCOMPARE(clicked.size(), 1);
    // The map itself changes nothing: the unit stays until the document moves it.
    QCOMPARE(map_->Contents().Find(1)->hex, (HexCoord{3, 4}));
    // The window was given the document as a const pointer, so a drag ends in a request and the
    // stored X remains 3.
    QCOMPARE(doc_->Unit(1).XCoord(), quint16(3));
}

void TestMapView::dragBackOntoItsHexOrEscapeMovesNothing()
{
    Moves moves(map_);
    // The pointer ends where it began, so there is no new hex to ask for.
    dragHex(map_, {3, 4}, {3, 4});
    QWidget* v = map_->viewport();
    const QPoint a = pointOf(map_, {3, 4});
    const QPoint b = map_->CentreOf({7, 7}).toPoint();
    // The second gesture is done by hand, because Escape has to come between the move and the
    // release.
    QTest::mousePress(v, Qt::LeftButton, {}, a);
    // The event itself must say that the left button is held; without that it would be a plain
    // hover and no drag would be under way to cancel.
    QMouseEvent move(QEvent::MouseMove, b, v->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &move);
    QTest::keyClick(map_, Qt::Key_Escape);
    QTest::mouseRelease(v, Qt::LeftButton, {}, b);
    // The spy has watched both gestures, so zero covers the drag back home and the cancelled one.
    QCOMPARE(moves.spy.size(), 0);
}

void TestMapView::altArrowsMoveByOneWithinTheLimits_data()
{
    QTest::addColumn<HexCoord>("hex");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("expected"); // empty: no move
    // Expected are slot, X and Y after the step. The keys change one coordinate by one: from 3,4
    // the right arrow gives 4,4, whichever columns are lowered.
    QTest::newRow("right") << HexCoord{3, 4} << int(Qt::Key_Right) << QList<int>{1, 4, 4};
    QTest::newRow("left") << HexCoord{3, 4} << int(Qt::Key_Left) << QList<int>{1, 2, 4};
    QTest::newRow("up") << HexCoord{3, 4} << int(Qt::Key_Up) << QList<int>{1, 3, 3};
    QTest::newRow("down") << HexCoord{3, 4} << int(Qt::Key_Down) << QList<int>{1, 3, 5};
    // Slot 7 stands on 255,0. A step to X 256 or Y -1 would leave the range of the coordinates, so
    // no request is made.
    QTest::newRow("right of 255") << HexCoord{255, 0} << int(Qt::Key_Right) << QList<int>{};
    QTest::newRow("above 0") << HexCoord{255, 0} << int(Qt::Key_Up) << QList<int>{};
    // At the corner a step back inside still works.
    QTest::newRow("left of 255") << HexCoord{255, 0} << int(Qt::Key_Left) << QList<int>{7, 254, 0};
}

void TestMapView::altArrowsMoveByOneWithinTheLimits()
{
    QFETCH(HexCoord, hex);
    QFETCH(int, key);
    QFETCH(QList<int>, expected);
    // The keys move the selected unit, so it is selected first; clickHex scrolls to it when it is
    // out of view.
    clickHex(map_, hex);
    Moves moves(map_);
    QTest::keyClick(map_, Qt::Key(key), Qt::AltModifier);
    if (expected.isEmpty()) QCOMPARE(moves.spy.size(), 0);
    else QCOMPARE(moves.all(), QList<QList<int>>{expected});
}

void TestMapView::wheelZoomsAroundThePointer()
{
    // The pointer is placed off the centre, so that a zoom which merely keeps the hex's centre in
    // place is told apart from one that keeps the pointed spot.
    const QPoint at = pointOf(map_, {10, 6}) + QPoint(5, -3);
    // The distance from the centre is divided by the zoom, about 5 / 24 and -3 / 24. Measured in
    // radii, it stays the same when the hex grows.
    const QPointF before = (QPointF(at) - map_->CentreOf({10, 6})) / map_->Zoom();
    QSignalSpy zoomed(map_, &MapView::zoomChanged);
    // A wheel delta of 240 is two notches of 120. They arrive in one event, and so one zoomChanged
    // is expected.
    QWheelEvent wheel(at, map_->viewport()->mapToGlobal(at), {}, QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map_->viewport(), &wheel);
    QCOMPARE(zoomed.size(), 1);
    QVERIFY(map_->Zoom() > 30);
    // The same spot of the same hex is still under the pointer.
    QCOMPARE(map_->HexAt(at), (HexCoord{10, 6}));
    const QPointF after = (QPointF(at) - map_->CentreOf({10, 6})) / map_->Zoom();
    // A tenth of a radius is allowed, as scroll bars move by whole pixels and cannot hit the spot
    // exactly.
    QVERIFY2(QLineF(before, after).length() < 0.1, "the map slid under the pointer");
}

void TestMapView::fitAllShowsEveryUnit()
{
    // Starts at the largest zoom, so fitting has to shrink the map and not just scroll it.
    map_->SetZoom(MapView::MaxZoom);
    // The shown units span columns 3 to 255, which is 252 * 1.5 = 378 radii. In a window 700
    // pixels wide the zoom cannot be more than about 1.85.
    map_->FitAll();
    const QRectF view = map_->viewport()->rect();
    for (const MapUnit& u : map_->Contents().Units()) {
        // The dead unit and the one at X 300 are not on the map, so fitting owes them nothing.
        if (!map_->Contents().IsShown(u)) continue;
        QVERIFY2(view.contains(map_->CentreOf(u.hex)), qPrintable(u.name));
    }
    // From 3 to 255 columns in 700 pixels: the zoom is small.
    QVERIFY(map_->Zoom() < 2.0);
}

void TestMapView::keysZoomAndFit()
{
    const double start = map_->Zoom();
    QTest::keyClick(map_, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(map_->Zoom() > start);
    QTest::keyClick(map_, Qt::Key_Minus, Qt::ControlModifier);
    // The first minus step takes back the plus; the second is needed to get below the starting
    // zoom.
    QTest::keyClick(map_, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(map_->Zoom() < start);
    QTest::keyClick(map_, Qt::Key_0, Qt::ControlModifier);
    // Ctrl+0 fits the map, so the units farthest apart, in columns 3 and 255, are in view
    // together.
    QVERIFY(QRectF(map_->viewport()->rect()).contains(map_->CentreOf({255, 0})));
    QVERIFY(QRectF(map_->viewport()->rect()).contains(map_->CentreOf({3, 4})));
}

void TestMapView::keyZoomKeepsTheSelectedUnitInSight_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("inSight");
    QTest::newRow("Ctrl+plus") << int(Qt::Key_Plus) << true;
    // On many keyboards plus is Shift and the = key, so Ctrl with the bare = key must zoom in as
    // well.
    QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << true;
    QTest::newRow("Ctrl+minus") << int(Qt::Key_Minus) << true;
    // When the selected unit cannot be seen there is nothing to hold in place, and the pointer
    // becomes the fixed point.
    QTest::newRow("Ctrl+plus, selected unit out of sight") << int(Qt::Key_Plus) << false;
}

void TestMapView::keyZoomKeepsTheSelectedUnitInSight()
{
    QFETCH(int, key);
    QFETCH(bool, inSight);
    QWidget* v = map_->viewport();
    if (inSight) {
        // Every unit in sight: First Rifles at 3,4 lies near the left edge.
        map_->FitAll();
        // False selects without scrolling, so the view stays as FitAll left it.
        map_->SelectUnit(1, false);
        // After FitAll the zoom is already small. Tripling it around the unit leaves room for five
        // steps down.
        if (key == Qt::Key_Minus) map_->SetZoom(map_->Zoom() * 3, map_->CentreOf({3, 4}));
    } else {
        // Far Corner at 255,0 lies far beyond the view.
        map_->SelectUnit(7, false);
        QVERIFY(!QRectF(v->rect()).contains(map_->CentreOf({255, 0})));
    }
    // The pointer rests over the map, far from the selected unit.
    const QPoint pointer(v->width() - 15, v->height() / 2);
    // Key events carry no pointer position, so the real cursor has to be put over the map.
    QCursor::setPos(v->mapToGlobal(pointer));
    // The window system may move the cursor a little later; the test waits until it has arrived.
    QTRY_COMPARE(v->mapFromGlobal(QCursor::pos()), pointer);
    const HexCoord selectedHex = inSight ? HexCoord{3, 4} : HexCoord{255, 0};
    // Position, hex under the pointer and zoom are noted before the first key, as all three change
    // or may change with it.
    const QPointF before = map_->CentreOf(selectedHex);
    const HexCoord underPointer = map_->HexAt(pointer);
    const double zoom = map_->Zoom();
    for (int i = 0; i < 5; ++i) QTest::keyClick(map_, Qt::Key(key), Qt::ControlModifier);
    // Five steps are taken so that a small drift per step adds up and shows. Zooming in must more
    // than double the zoom.
    QVERIFY(key == Qt::Key_Minus ? map_->Zoom() < zoom : map_->Zoom() > zoom * 2);
    if (inSight) {
        // The unit stays where it was on the screen.
        const QPointF after = map_->CentreOf(selectedHex);
        // Two pixels are allowed for the rounding of the scroll bars over five steps.
        QVERIFY2(QLineF(before, after).length() < 2.0,
                 qPrintable(QStringLiteral("moved from %1,%2 to %3,%4")
                                .arg(before.x())
                                .arg(before.y())
                                .arg(after.x())
                                .arg(after.y())));
    } else {
        // Out of sight, the zoom keeps the hex under the pointer.
        QCOMPARE(map_->HexAt(pointer), underPointer);
    }
}

void TestMapView::showDeadUnitsShowsThemAndIsRemembered()
{
    QAction* showDead = window_->findChild<QAction*>(QStringLiteral("ShowDeadUnits1"));
    QVERIFY(showDead && !showDead->isChecked());
    QSignalSpy clicked(map_, &MapView::unitClicked);
    clickHex(map_, {12, 2});
    // While hidden, the dead unit cannot be clicked either.
    QCOMPARE(clicked.size(), 0);
    showDead->trigger();
    QVERIFY(map_->ShowDead());
    // The dead counter is drawn: beside its symbol lies the pale fill of
    // the dead (the counter is 1.15 radii wide).
    QApplication::processEvents();
    const QImage shot = map_->viewport()->grab().toImage();
    const double c = map_->Zoom() * 1.15;
    // The counter is 24 * 1.15 = 27.6 pixels wide, so the sample lies about 10 pixels left of the
    // hex's centre and 5.5 above it. The picture is in device pixels, hence the factor of the
    // pixel ratio.
    const QPoint mid = ((map_->CentreOf({12, 2}) + QPointF(-0.36 * c, -0.2 * c)) * shot.devicePixelRatio())
                           .toPoint();
    QCOMPARE(shot.pixelColor(mid), DeadColours(Side::Axis).fill);
    clickHex(map_, {12, 2});
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked[0][0].value<qint16>(), qint16(4));
    // The setting is already stored while the window is still open, so it does not depend on
    // closing it.
    QVERIFY(MapSettings::Read().ShowDeadUnits);
    // A new window starts with it.
    window_.reset();
    window_ = showMap(doc_.get());
    QVERIFY(window_->Map()->ShowDead());
    QVERIFY(window_->findChild<QAction*>(QStringLiteral("ShowDeadUnits1"))->isChecked());
}

void TestMapView::shiftEvenColumnsMovesOddColumnsUpAndIsRemembered()
{
    const double oddBefore = map_->CentreOf({3, 4}).y();
    const double evenBefore = map_->CentreOf({4, 4}).y();
    // Both hexes are in row 4, so the difference is the half row by which odd columns are lowered
    // at the start.
    QVERIFY(oddBefore > evenBefore);
    window_->findChild<QAction*>(QStringLiteral("ShiftEvenColumns1"))->trigger();
    QVERIFY(map_->ShiftEvenColumns());
    QVERIFY(map_->CentreOf({3, 4}).y() < map_->CentreOf({4, 4}).y());
    // Clicks must follow the new layout too: hex 3,4 is now drawn higher and still answers with
    // unit 1.
    clickHex(map_, {3, 4});
    QCOMPARE(map_->SelectedSlot(), qint16(1));
    QVERIFY(MapSettings::Read().ShiftEvenColumns);
    window_.reset();
    window_ = showMap(doc_.get());
    QVERIFY(window_->Map()->ShiftEvenColumns());
}

void TestMapView::zoomIsRemembered()
{
    // A value with a fraction and different from the 24 set in init, so that neither rounding nor
    // a leftover could pass for the stored zoom.
    map_->SetZoom(31.5);
    // Closing the window stores the zoom, so the settings are read after it.
    window_->close();
    QCOMPARE(MapSettings::Read().Zoom, 31.5);
    window_.reset();
    window_ = showMap(doc_.get());
    QCOMPARE(window_->Map()->Zoom(), 31.5);
}

void TestMapView::statusLineAndToolTipNameTheUnits()
{
    QLabel* status = window_->findChild<QLabel*>(QStringLiteral("MapStatus"));
    QVERIFY(status);
    const QPoint p = pointOf(map_, {10, 6});
    QTest::mouseMove(map_->viewport(), p);
    // The status line changes when the map handles the mouse move, so the check is repeated for a
    // while.
    QTRY_VERIFY(status->text().startsWith(QStringLiteral("X-Coord. 10  Y-Coord. 6")));
    QVERIFY(status->text().contains(QStringLiteral("Second Rifles")));
    QVERIFY(status->text().contains(QStringLiteral("Panzer Group")));
    const QString tip = map_->ToolTipText({10, 6});
    for (const char* part : {"Panzer Group", "Medium Tank", "Strength 12", "Experience 410",
                             "Second Rifles", "Rifle Bn", "Strength 7"})
        QVERIFY2(tip.contains(QLatin1String(part)), part);
    // The unit on top is named first: with nothing selected that is slot 5, ahead of slot 2.
    QVERIFY(tip.indexOf(QLatin1String("Second Rifles")) < tip.indexOf(QLatin1String("Panzer Group")));
    // Slot 9 stands on 4,4 but is not listed, so the tooltip must not give it away.
    QVERIFY(map_->ToolTipText({4, 4}).isEmpty());
}

void TestMapView::exportWritesThePicture()
{
    const QString path = home_->dir.filePath(QStringLiteral("battle.png"));
    // The answer is queued before the action runs; the scripted dialog then returns this path
    // without waiting for a person.
    FileDialog::queuePath(path);
    window_->findChild<QAction*>(QStringLiteral("ExportMapPicture1"))->trigger();
    QCOMPARE(FileDialog::requests().size(), 1);
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage picture = reader.read();
    QVERIFY(!picture.isNull());
    // The whole map (to column 255) at the zoom of the view, within the cap.
    QVERIFY(picture.width() > 255 * 1.5 * 24 * 0.9 || picture.width() >= MapView::MaxPictureSide * 0.9);
    // The cap holds in either case. At zoom 24 the 255 columns take 255 * 1.5 * 24 = 9180 pixels;
    // the width must reach nine tenths of that or, where the cap is lower, nine tenths of the cap.
    QVERIFY(picture.width() <= MapView::MaxPictureSide && picture.height() <= MapView::MaxPictureSide);
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestMapView::exportThatCannotBeWrittenSaysSo()
{
    // The folder does not exist, which makes the writing fail.
    const QString path = home_->dir.filePath(QStringLiteral("no-such-folder/battle.png"));
    FileDialog::queuePath(path);
    // The handler is called directly, because its result is needed: false for a failed export and,
    // below, for a cancelled one.
    QVERIFY(!window_->ExportMapPicture1Click());
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY(MessageBox::shown()[0].text.startsWith(QStringLiteral("Cannot write the picture battle.png.")));
    QVERIFY(!QFile::exists(path));
    // Cancel writes nothing and says nothing.
    MessageBox::clearShown();
    // The one queued path has been used up, so the dialog now answers as if cancelled.
    QVERIFY(!window_->ExportMapPicture1Click());
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestMapView::programsSelectionCentresWithoutSignal()
{
    QSignalSpy clicked(map_, &MapView::unitClicked);
    // Without a second argument the unit is also scrolled into view; from the start of the map,
    // column 255 is far off.
    map_->SelectUnit(7);
    QCOMPARE(map_->SelectedSlot(), qint16(7));
    const QPointF c = map_->CentreOf({255, 0});
    QVERIFY(QRectF(map_->viewport()->rect()).contains(c));
    // The signal reports clicks by the user. A selection made by the program stays silent.
    QCOMPARE(clicked.size(), 0);
    // Alt+Left now moves that unit.
    Moves moves(map_);
    QTest::keyClick(map_, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(moves.all(), (QList<QList<int>>{{7, 254, 0}}));
}

// Stacks on the four corners of the largest map and on its top row: every
// counter and badge is drawn inside the map, and a click on the outermost
// drawn pixel of a stack (the corner of the lowest counter, which peeks
// out of its hex) selects a unit of that stack.
void TestMapView::stacksOnTheEdgesStayInsideAndAnswerClicks_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("shiftEven");
    // Four zooms in two layouts make eight rows, from hexes a few pixels wide to ones that nearly
    // fill the window.
    for (const double zoom : {6.0, 10.5, 22.0, 96.0})
        for (const bool shift : {false, true})
            QTest::addRow("zoom %g%s", zoom, shift ? ", even columns shifted" : "") << zoom << shift;
}

void TestMapView::stacksOnTheEdgesStayInsideAndAnswerClicks()
{
    QFETCH(double, zoom);
    QFETCH(bool, shiftEven);
    // The window goes before the document it points to. The home stays, as its catalogue is used
    // again.
    window_.reset();
    doc_.reset();
    // Three units on each corner of the 256 x 256 map, two on 3,0.
    const QList<HexCoord> corners{{0, 0}, {255, 0}, {0, 255}, {255, 255}, {3, 0}};
    sample::SavedGameBuilder g(16);
    int slot = 1;
    for (const HexCoord hex : corners)
        for (int i = 0; i < (hex == HexCoord{3, 0} ? 2 : 3); ++i) {
            const QByteArray name = "Edge " + QByteArray::number(slot);
            // Slots count up from 1, fourteen in all, so the sides alternate within a stack.
            // Classes 1 to 3 give the counters different symbols.
            g.SetUnit(slot++, unit(name.constData(), quint16(1 + i), quint16(hex.x), quint16(hex.y)));
        }
    doc_ = openDocument(*home_, home_->writeGame(QStringLiteral("EDGES.SAV"), g));
    QVERIFY(doc_);
    window_ = showMap(doc_.get());
    map_ = window_->Map();
    map_->SetShiftEvenColumns(shiftEven);
    map_->SetZoom(zoom);
    // Nothing selected means the highest slot is on top, so the stacks are drawn in a known order.
    map_->SelectUnit(0, false);

    // A geometry of the test's own, with the same radius and layout as the view, tells where the
    // map ends.
    const HexGeometry geometry(zoom, shiftEven);
    // The colours the map uses where there is no counter. They have to match its drawing exactly,
    // or plain background would be taken for part of a counter.
    const QRgb outside = qRgb(0xC9, 0xC6, 0xBD), ground = qRgb(0xF1, 0xEC, 0xDC), grid = qRgb(0xB0, 0xA8, 0x90);
    for (const HexCoord hex : corners) {
        pointOf(map_, hex); // scrolled into view
        QApplication::processEvents();
        // The difference between where hex 0,0 is on the viewport and where the geometry puts it
        // is the current scroll offset.
        const QPointF origin = map_->CentreOf({0, 0}) - geometry.centre({0, 0});
        // One pixel is added all round for the smoothed outline of the outermost hexes.
        const QRectF map = geometry.mapBounds(256, 256).translated(origin).adjusted(-1, -1, 1, 1);
        const QImage shot = map_->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The scan treats picture pixels and widget pixels as the same, which holds at a ratio of
        // 1.
        QCOMPARE(shot.devicePixelRatio(), 1.0);
        QVERIFY(tarvik::test::keepScreenshot(shot, QStringLiteral("map_edge_%1_%2_%3_%4")
                                                       .arg(zoom).arg(shiftEven).arg(hex.x).arg(hex.y)));
        const QPoint centre = map_->CentreOf(hex).toPoint();
        QPoint outermost;
        int best = std::numeric_limits<int>::min();
        for (int y = 0; y < shot.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); ++x) {
                // Format_RGB32 leaves the top byte open, while qRgb sets it to 0xFF; filling it in
                // makes the colours comparable.
                const QRgb c = line[x] | 0xFF000000u;
                // Half a pixel is added because the middle of the pixel decides whether it is
                // inside.
                if (!map.contains(QPointF(x, y) + QPointF(0.5, 0.5)))
                    QVERIFY2(c == outside, qPrintable(QStringLiteral("pixel %1,%2 drawn outside the map").arg(x).arg(y)));
                // The counters' pixels within a hex's radius of the centre;
                // the one farthest to the upper right.
                if (c == ground || c == grid || c == outside) continue;
                // Keeps to a square of one radius around the hex, so counters of other stacks
                // farther off do not count.
                if (std::abs(x - centre.x()) > zoom || std::abs(y - centre.y()) > zoom) continue;
                // x - y grows to the right and upwards, so the largest value marks the upper right
                // corner of the counter that sticks out farthest.
                if (x - y > best) {
                    best = x - y;
                    outermost = {x, y};
                }
            }
        }
        // Some counter pixel must have been found, or the click below would go to a meaningless
        // point.
        QVERIFY(best != std::numeric_limits<int>::min());
        QSignalSpy clicked(map_, &MapView::unitClicked);
        // One pixel in, away from the anti-aliased edge.
        QTest::mouseClick(map_->viewport(), Qt::LeftButton, {}, outermost + QPoint(-1, 1));
        QCOMPARE(clicked.size(), 1);
        // Any unit of the stack will do; what matters is that the document has the clicked unit on
        // this hex and not on a neighbour.
        QCOMPARE(int(doc_->Unit(map_->SelectedSlot()).XCoord()), hex.x);
        QCOMPARE(int(doc_->Unit(map_->SelectedSlot()).YCoord()), hex.y);
        // Clears the selection, so that the next stack is drawn and clicked from the same state.
        map_->SelectUnit(0, false);
    }
}

QTEST_MAIN(TestMapView)
#include "tst_map_view.moc"
