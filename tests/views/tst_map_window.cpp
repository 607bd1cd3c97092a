// SPDX-License-Identifier: GPL-3.0-or-later
// The map beside the real main window: opened by View > Map, in step with
// the main window's current unit both ways, moves by drag and Alt+arrows as
// steps of the shared history (undone from either window) that a save
// writes as exactly the X and Y of the unit moved, stacks and dead units
// reachable, and changes made in the main window followed.

#include "history/EditHistory.h"
#include "views/MapController.h"
#include "views/MapView.h"
#include "views/MapWindow.h"
#include "support/Gestures.h"
#include "support/MainWindowFixture.h"
#include "support/Screenshots.h"

#include <QScrollBar>
#include <QUndoStack>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// MVT of the standard catalogue's classes.
quint16 mvtOf(quint16 cls)
{
    const sample::EquipFileBuilder catalogue = standardCatalogue();
    return cls >= 1 && cls <= catalogue.Count() ? catalogue.Entry(cls).MVT() : 2;
}

sample::UnitValues at(const char* name, quint16 cls, quint16 x, quint16 y, int strength = 8)
{
    sample::UnitValues v = unit(name, cls, strength, 120);
    v.x = x;
    v.y = y;
    // The movement of its class, as the editor sets it.
    v.movement = mvtOf(cls);
    return v;
}

// 1 Scouts (Allied) at 4,5; 2 Tigers (Axis) at 9,3; 3 Guards and 5 Lancers
// (Allied) share 14,9; 4 Wreck (Axis, dead) at 6,12; 7 Far Post (Allied) at
// 40,30.
SavedGameBuilder mapGame()
{
    SavedGameBuilder g(16);
    g.SetUnit(1, at("Scouts", 1, 4, 5));
    g.SetUnit(2, at("Tigers", 2, 9, 3, 11));
    g.SetUnit(3, at("Guards", 1, 14, 9));
    g.SetUnit(5, at("Lancers", 5, 14, 9));
    g.SetUnit(4, at("Wreck", 2, 6, 12, 0));
    g.SetUnit(7, at("Far Post", 7, 40, 30));
    g.SetPrestige(500, 600);
    return g;
}

// The point of a hex on the map, scrolled into view first.
QPoint pointOf(MapView* map, HexCoord hex)
{
    QPointF c = map->CentreOf(hex);
    if (!QRectF(map->viewport()->rect()).adjusted(20, 20, -20, -20).contains(c)) {
        const QPointF d = c - QRectF(map->viewport()->rect()).center();
        map->horizontalScrollBar()->setValue(map->horizontalScrollBar()->value() + int(d.x()));
        map->verticalScrollBar()->setValue(map->verticalScrollBar()->value() + int(d.y()));
        c = map->CentreOf(hex);
    }
    return c.toPoint();
}

void clickHex(MapView* map, HexCoord hex)
{
    QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, pointOf(map, hex));
    // The next click is no double click.
    QTest::qWait(QApplication::doubleClickInterval() + 30);
}

void dragHex(MapView* map, HexCoord from, HexCoord to)
{
    const QPoint a = pointOf(map, from);
    const QPoint b = map->CentreOf(to).toPoint();
    QVERIFY(map->viewport()->rect().contains(b));
    QWidget* v = map->viewport();
    QTest::mousePress(v, Qt::LeftButton, {}, a);
    for (int i = 1; i <= 6; ++i) {
        const QPoint p = a + (b - a) * i / 6;
        QMouseEvent move(QEvent::MouseMove, p, v->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v, &move);
    }
    QTest::mouseRelease(v, Qt::LeftButton, {}, b);
}

// The window active, as the user makes it by a click on it.
void activate(QWidget* window)
{
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
}

bool nearMiddle(MapView* map, HexCoord hex)
{
    const QRectF v = map->viewport()->rect();
    const QPointF c = map->CentreOf(hex);
    return QLineF(c, v.center()).length() < map->Zoom() * 2;
}

} // namespace

class TestMapWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void ctrlMOpensTheMapOnTheCurrentUnit();
    void clickOnACounterSelectsTheUnitInTheMainWindow();
    void selectingInTheMainWindowCentresAndMarksIt();
    void twoUnitsOnOneHexAreBothReachable();
    void showDeadUnitsMakesThemSelectable();
    void dragThenSaveWritesExactlyXAndY();
    void altRightThenUndoFromEitherWindow();
    void followsWhatTheMainWindowChanges();
    void anotherFileIsShownWhenOpened();
    void exportFromTheMainWindowsFileMenu();
    void unitsOutsideTheMapAreCountedAndNamed();

private:
    MapView* map() const { return mapWindow_->Map(); }
    void openMap();

    std::unique_ptr<Home> home_;
    std::unique_ptr<WindowUnderTest> w_;
    QString path_;
    MapWindow* mapWindow_ = nullptr;
};

void TestMapWindow::init()
{
    home_ = std::make_unique<Home>();
    home_->writeSettings(Home::firstRunValues(true));
    path_ = home_->writeGame(QStringLiteral("MAP.SAV"), mapGame());
    w_ = showWindow();
    openByButton(*w_, path_);
    QVERIFY(w_->form.HasOpenFile());
    QCOMPARE(w_->form.CurSlot(), qint16(1));
}

void TestMapWindow::cleanup()
{
    MessageBox::queueAnswers({MsgResult::No});
    w_.reset();
    home_.reset();
    mapWindow_ = nullptr;
}

void TestMapWindow::openMap()
{
    activate(&w_->form);
    QTest::keyClick(&w_->form, Qt::Key_M, Qt::ControlModifier);
    mapWindow_ = w_->form.findChild<MapWindow*>(QStringLiteral("MapForm"));
    QVERIFY(mapWindow_);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(mapWindow_));
    map()->SetZoom(20);
    map()->CentreOn(map()->SelectedSlot());
}

void TestMapWindow::ctrlMOpensTheMapOnTheCurrentUnit()
{
    clickEntry(w_->AlliedLB, 7);
    QCOMPARE(w_->form.CurSlot(), qint16(7));
    QAction* mapAction = w_->form.findChild<QAction*>(QStringLiteral("Map1"));
    QVERIFY(mapAction);
    QCOMPARE(mapAction->text(), QStringLiteral("&Map"));
    QCOMPARE(mapAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    QTest::keyClick(&w_->form, Qt::Key_M, Qt::ControlModifier);
    mapWindow_ = w_->form.findChild<MapWindow*>(QStringLiteral("MapForm"));
    QVERIFY(mapWindow_);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(mapWindow_));
    QCOMPARE(mapWindow_->windowTitle(), QStringLiteral("Map"));
    QVERIFY(mapWindow_->isWindow());
    // Not modal: the main window still takes a selection.
    QVERIFY(!mapWindow_->isModal());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(map()));
    QCOMPARE(map()->SelectedSlot(), qint16(7));
    QVERIFY(nearMiddle(map(), {40, 30}));
    QVERIFY(keepScreenshot(mapWindow_->grab().toImage(),
                           QStringLiteral("map_window_x") + qEnvironmentVariable("QT_SCALE_FACTOR", "1")));
    // Keys go to the map at once: Alt+Down moves the unit shown.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(w_->form.Document().Unit(7).YCoord(), quint16(31));
    QCOMPARE(w_->YKoEd->text(), QStringLiteral("31"));
}

void TestMapWindow::clickOnACounterSelectsTheUnitInTheMainWindow()
{
    openMap();
    clickHex(map(), {9, 3});
    QCOMPARE(w_->form.CurSlot(), qint16(2));
    QCOMPARE(w_->CName->text(), QStringLiteral("Tigers"));
    QCOMPARE(w_->AxisLB->currentRow(), rowOfSlot(w_->AxisLB, 2));
    QVERIFY(w_->AxisLB->currentItem()->isSelected());
    QCOMPARE(map()->SelectedSlot(), qint16(2));
    // The map did not jump: the clicked hex stays where it was clicked.
    clickHex(map(), {4, 5});
    QCOMPARE(w_->form.CurSlot(), qint16(1));
    QCOMPARE(w_->AlliedLB->currentRow(), rowOfSlot(w_->AlliedLB, 1));
}

void TestMapWindow::selectingInTheMainWindowCentresAndMarksIt()
{
    openMap();
    clickHex(map(), {4, 5});
    activate(&w_->form);
    clickEntry(w_->AlliedLB, 7);
    QCOMPARE(w_->form.CurSlot(), qint16(7));
    QCOMPARE(map()->SelectedSlot(), qint16(7));
    QVERIFY(nearMiddle(map(), {40, 30}));
    clickEntry(w_->AxisLB, 2);
    QCOMPARE(map()->SelectedSlot(), qint16(2));
    QVERIFY(nearMiddle(map(), {9, 3}));
}

void TestMapWindow::twoUnitsOnOneHexAreBothReachable()
{
    openMap();
    QList<qint16> reached;
    for (int i = 0; i < 3; ++i) {
        clickHex(map(), {14, 9});
        reached << w_->form.CurSlot();
    }
    QCOMPARE(reached, (QList<qint16>{5, 3, 5}));
    QCOMPARE(w_->CName->text(), QStringLiteral("Lancers"));
}

void TestMapWindow::showDeadUnitsMakesThemSelectable()
{
    openMap();
    clickHex(map(), {6, 12});
    QCOMPARE(w_->form.CurSlot(), qint16(1));
    QAction* showDead = mapWindow_->findChild<QAction*>(QStringLiteral("ShowDeadUnits1"));
    QVERIFY(showDead);
    showDead->trigger();
    clickHex(map(), {6, 12});
    QCOMPARE(w_->form.CurSlot(), qint16(4));
    QCOMPARE(w_->CName->text(), QStringLiteral("Wreck"));
    showDead->trigger();
    clickHex(map(), {6, 12});
    QCOMPARE(w_->form.CurSlot(), qint16(4));
    QVERIFY(map()->Contents().StackAt({6, 12}).empty());
}

void TestMapWindow::dragThenSaveWritesExactlyXAndY()
{
    const QByteArray before = fileBytes(path_);
    openMap();
    const int steps = w_->form.History()->count();
    dragHex(map(), {9, 3}, {11, 6});
    QCOMPARE(w_->form.History()->count(), steps + 1);
    QCOMPARE(w_->form.History()->undoText(), QStringLiteral("Position of Tigers: 9,3 \u2192 11,6"));
    QCOMPARE(map()->Contents().Find(2)->hex, (HexCoord{11, 6}));
    QCOMPARE(w_->form.CurSlot(), qint16(2));
    QCOMPARE(w_->XKoEd->text(), QStringLiteral("11"));
    QCOMPARE(w_->YKoEd->text(), QStringLiteral("6"));
    QVERIFY(!w_->form.FileSaved());

    activate(&w_->form);
    click(w_->SaveBtn);
    QVERIFY(w_->form.FileSaved());
    QVERIFY(MessageBox::shown().isEmpty());
    // Exactly the two words of slot 2's X and Y differ.
    QByteArray expected = before;
    const qint64 slot2 = savlayout::SlotOffset(mapGame().UnitTableOffset(), 2);
    expected[slot2 + 27] = 11;
    expected[slot2 + 28] = 0;
    expected[slot2 + 29] = 6;
    expected[slot2 + 30] = 0;
    const QByteArray after = fileBytes(path_);
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        if (after[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("byte %1 differs (slot %2, offset %3): %4 for %5")
                                 .arg(i)
                                 .arg((i - mapGame().UnitTableOffset()) / 49 + 1)
                                 .arg((i - mapGame().UnitTableOffset()) % 49)
                                 .arg(quint8(after[i]))
                                 .arg(quint8(expected[i]))));
}

void TestMapWindow::altRightThenUndoFromEitherWindow()
{
    openMap();
    clickHex(map(), {4, 5});
    QTest::keyClick(map(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(w_->form.Document().Unit(1).XCoord(), quint16(5));
    QCOMPARE(map()->Contents().Find(1)->hex, (HexCoord{5, 5}));
    QCOMPARE(w_->XKoEd->text(), QStringLiteral("5"));
    // Undo in the main window.
    activate(&w_->form);
    QTest::keyClick(&w_->form, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w_->form.Document().Unit(1).XCoord(), quint16(4));
    QCOMPARE(map()->Contents().Find(1)->hex, (HexCoord{4, 5}));
    QCOMPARE(w_->XKoEd->text(), QStringLiteral("4"));
    QVERIFY(w_->form.FileSaved());

    // Undo in the map window, and redo there.
    activate(mapWindow_);
    map()->setFocus();
    QTest::keyClick(map(), Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(w_->form.Document().Unit(1).YCoord(), quint16(4));
    QTest::keyClick(map(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w_->form.Document().Unit(1).YCoord(), quint16(5));
    QCOMPARE(w_->YKoEd->text(), QStringLiteral("5"));
    QTest::keyClick(map(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w_->form.Document().Unit(1).YCoord(), quint16(4));
    QCOMPARE(map()->Contents().Find(1)->hex, (HexCoord{4, 4}));
}

void TestMapWindow::followsWhatTheMainWindowChanges()
{
    openMap();
    activate(&w_->form);
    clickEntry(w_->AxisLB, 2);
    typeInto(w_->XKoEd, QStringLiteral("20"));
    QCOMPARE(w_->form.Document().Unit(2).XCoord(), quint16(20));
    QCOMPARE(map()->Contents().Find(2)->hex, (HexCoord{20, 3}));
    typeInto(w_->StrEd, QStringLiteral("0"));
    // Dead now, and hidden as dead units are.
    QVERIFY(map()->Contents().StackAt({20, 3}).empty());
    // Max all brings it back (strength from its experience).
    w_->MaxAll1->trigger();
    QVERIFY(map()->Contents().Find(2)->alive);
    QCOMPARE(map()->Contents().StackAt({20, 3}), (std::vector<qint16>{2}));
}

void TestMapWindow::anotherFileIsShownWhenOpened()
{
    openMap();
    SavedGameBuilder other(16);
    other.SetUnit(1, at("Newcomer", 1, 2, 2));
    const QString otherPath = home_->writeGame(QStringLiteral("OTHER.SAV"), other);
    activate(&w_->form);
    openByButton(*w_, otherPath);
    QCOMPARE(w_->form.FileName(), otherPath);
    QCOMPARE(int(map()->Contents().Units().size()), 1);
    QCOMPARE(map()->Contents().StackAt({2, 2}), (std::vector<qint16>{1}));
    QCOMPARE(map()->SelectedSlot(), qint16(1));
}

void TestMapWindow::exportFromTheMainWindowsFileMenu()
{
    QAction* exportPicture = w_->form.findChild<QAction*>(QStringLiteral("ExportMapPictureMain1"));
    QVERIFY(exportPicture);
    QCOMPARE(exportPicture->text(), QStringLiteral("Export &Map Picture..."));
    QVERIFY(exportPicture->isEnabled());
    const QString picture = home_->dir.path() + QStringLiteral("/map.png");
    FileDialog::queuePath(picture);
    exportPicture->trigger();
    const QImage written(picture);
    QVERIFY(!written.isNull());
    // The map window was not needed on the screen for it.
    auto* mapWindow = w_->form.findChild<MapWindow*>(QStringLiteral("MapForm"));
    QVERIFY(!mapWindow->isVisible());
    QVERIFY(mapWindow->findChild<QAction*>(QStringLiteral("ExportMapPicture1"))->isEnabled());

    // Without a file there is nothing to export.
    MessageBox::queueAnswers({MsgResult::No});
    w_.reset();
    w_ = showWindow();
    QVERIFY(!w_->form.findChild<QAction*>(QStringLiteral("ExportMapPictureMain1"))->isEnabled());
    QTest::keyClick(&w_->form, Qt::Key_M, Qt::ControlModifier);
    mapWindow = w_->form.findChild<MapWindow*>(QStringLiteral("MapForm"));
    QVERIFY(!mapWindow->findChild<QAction*>(QStringLiteral("ExportMapPicture1"))->isEnabled());
    openByButton(*w_, path_);
    QVERIFY(mapWindow->findChild<QAction*>(QStringLiteral("ExportMapPicture1"))->isEnabled());
    QCOMPARE(int(mapWindow->Map()->Contents().Units().size()), 6);
}

void TestMapWindow::unitsOutsideTheMapAreCountedAndNamed()
{
    // Beside the map game's units: Axis 8 at X 300, Allied 9 at 65535,65535,
    // and Axis 6, dead, at 400,2.
    SavedGameBuilder g = mapGame();
    g.SetUnit(8, at("Stray", 2, 300, 5));
    g.SetUnit(9, at("Lost Patrol", 1, 65535, 65535));
    g.SetUnit(6, at("Sunk", 2, 400, 2, 0));
    const QString offPath = home_->writeGame(QStringLiteral("OFFMAP.SAV"), g);
    openByButton(*w_, offPath);
    QCOMPARE(w_->form.FileName(), offPath);
    openMap();
    QLabel* note = mapWindow_->findChild<QLabel*>(QStringLiteral("MapNote"));
    QVERIFY(note);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("2 units outside the map"));

    // Chosen in the main window, the unit the map cannot draw is named.
    activate(&w_->form);
    clickEntry(w_->AxisLB, 8);
    QCOMPARE(map()->SelectedSlot(), qint16(8));
    QCOMPARE(note->text(), QStringLiteral("Stray lies outside the map (X-Coord. 300  Y-Coord. 5)"
                                          "  \u2014  2 units outside the map"));
    QApplication::processEvents();
    QVERIFY(keepScreenshot(mapWindow_->grab().toImage(), QStringLiteral("map_window_off_map")));
    // The dead one counts once dead units are shown.
    mapWindow_->findChild<QAction*>(QStringLiteral("ShowDeadUnits1"))->trigger();
    QVERIFY(note->text().endsWith(QStringLiteral("3 units outside the map")));
    mapWindow_->findChild<QAction*>(QStringLiteral("ShowDeadUnits1"))->trigger();

    // Brought onto the map from the main window: drawn and no longer named.
    typeInto(w_->XKoEd, QStringLiteral("12"));
    QCOMPARE(map()->Contents().StackAt({12, 5}), (std::vector<qint16>{8}));
    QCOMPARE(note->text(), QStringLiteral("1 unit outside the map"));
    clickEntry(w_->AlliedLB, 9);
    QCOMPARE(note->text(), QStringLiteral("Lost Patrol lies outside the map (X-Coord. 65535  Y-Coord. "
                                          "65535)  \u2014  1 unit outside the map"));
    // A unit on the map chosen: only the count stays.
    activate(mapWindow_);
    clickHex(map(), {4, 5});
    QCOMPARE(w_->form.CurSlot(), qint16(1));
    QCOMPARE(note->text(), QStringLiteral("1 unit outside the map"));

    // Every unit on the map: nothing to say (the changes are not saved).
    activate(&w_->form);
    MessageBox::queueAnswers({MsgResult::No});
    openByButton(*w_, path_);
    QCOMPARE(w_->form.FileName(), path_);
    QCOMPARE(note->text(), QString());
}

QTEST_MAIN(TestMapWindow)
#include "tst_map_window.moc"
