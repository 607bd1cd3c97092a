// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user sees it: size, places, texts, hints, tab order,
// menu, the drawing of the side-list entries. With TARVIK_SCREENSHOT_DIR set,
// screenshots of a short journey go there for a person to look at.

#include "support/MainWindowFixture.h"

#include "controls/FieldLabel.h"
#include "support/Screenshots.h"

#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QHelpEvent>
#include <QToolTip>

using namespace tarvik;
using namespace tarvik::test;

// Each test function builds its own Home, writes first-run settings into it and only then shows a
// new main window, so no state passes from one test to the next. Places, texts and menu entries
// are compared with fixed values from the _data tables, with one new window for each row. The
// tests of tab order and drawing first open a saved game built in code, and the drawing tests then
// read single pixels from grabbed images of the lists and the name label. The screenshot journey
// is skipped unless its environment variable is set.
class TestVeldorLooks : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test function; the rows of a data-driven test do
    // not run it again.
    void initTestCase() { tarvik::test::scriptDialogs(); }
    void windowFrame();
    void controlPlaces_data();
    void controlPlaces();
    void tabOrder();
    void menuItems_data();
    void menuItems();
    void sideListEntriesAreDrawnWithTheirMarker();
    void namesOfFullLengthEndInAnEllipsis();
    void screenshots();

private:
    // Kept out of the private slots, so Qt Test does not run it as a test of its own.
    void shoot(QWidget* w, const char* name);
};

// A failed QVERIFY2 returns only from this helper. The test is then marked as failed, but the
// caller goes on to the next step and the next picture.
void TestVeldorLooks::shoot(QWidget* w, const char* name)
{
    // Events still queued from the step before, such as updates and layout, are handled first, so
    // that the picture shows the finished state.
    QApplication::processEvents();
    QVERIFY2(tarvik::test::keepScreenshot(w->grab().toImage(), QLatin1String(name)), name);
}

void TestVeldorLooks::windowFrame()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    auto w = showWindow();
    // This is the area below the menu bar, measured without the bar, whose height depends on the
    // platform's style and font.
    QCOMPARE(w->Central->size(), QSize(514, 399));
    // QRect::bottom() is top + height - 1, the last row inside the rectangle. A bar 22 pixels high
    // at 0 has its bottom at 21, so the central area has to start at 22, with no gap and no
    // overlap.
    QCOMPARE(w->Central->geometry().top(), w->form.menuBar()->geometry().bottom() + 1);
    // Equal minimum and maximum sizes are what stop the user from resizing the window; the missing
    // maximize button checked below goes with that.
    QCOMPARE(w->form.minimumSize(), w->form.maximumSize());
    const Qt::WindowFlags f = w->form.windowFlags();
    QVERIFY(f & Qt::WindowMinimizeButtonHint);
    QVERIFY(f & Qt::WindowSystemMenuHint);
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->form.font().family(), QStringLiteral("Arial"));
    // pixelSize() gives -1 for a font set in points, so this also holds the font to a size in
    // pixels. The fixed control places rely on that, as a size in points would change with the
    // screen's resolution.
    QCOMPARE(w->form.font().pixelSize(), 12);
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor"));
    QCOMPARE(w->SzLabel->text(), QStringLiteral("Scenario:"));
    QVERIFY(w->CName->text().isEmpty());
    const QRect screen = w->form.screen()->availableGeometry();
    // Only the horizontal centre is checked. QRect::center() rounds to whole pixels for both
    // rectangles, hence the small allowance.
    QVERIFY(qAbs(w->form.frameGeometry().center().x() - screen.center().x()) <= 2);
}

// Each place is relative to the control's parent, as QWidget::geometry() gives it. That is why
// AlliedLB and AxisLB can both have 7, 18, 165, 245 and still stand in different parts of the
// window.
void TestVeldorLooks::controlPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    // The name serves twice: as the tag of the row and as the object name by which controlPlaces()
    // finds the control. An empty hint is an expectation too: the control must have no tooltip.
    auto row = [](const char* n, QRect r, const char* text, const char* hint) {
        QTest::newRow(n) << QString::fromLatin1(n) << r << QString::fromLatin1(text) << QString::fromLatin1(hint);
    };
    row("Panel1", {0, 0, 514, 31}, "", "");
    row("OpenBtn", {12, 3, 25, 25}, "", "Open file");
    row("SaveBtn", {35, 3, 25, 25}, "", "Save file");
    row("MaxBtn", {67, 3, 25, 25}, "", "Max current unit");
    row("MaxAllBtn", {90, 3, 25, 25}, "", "Max all units in current list");
    row("KillBtn", {113, 3, 25, 25}, "", "Kill current unit");
    row("UndoBtn", {147, 3, 25, 25}, "", "Undo last change");
    row("CloseBtn", {183, 3, 25, 25}, "", "Exit");
    row("GroupBox1", {9, 38, 180, 270}, "Allied Units", "");
    row("AlliedLB", {7, 18, 165, 245}, "", "");
    row("GroupBox2", {321, 38, 180, 270}, "Axis Units", "");
    row("AxisLB", {7, 18, 165, 245}, "", "");
    row("CName", {194, 40, 122, 16}, "", "");
    row("StrEd", {262, 68, 50, 20}, "", "valid values: 0 - 30");
    // The space at the end belongs to the compared text; without it this row fails.
    row("ExpEd", {262, 100, 50, 20}, "", "valid values: 0 (killed) - 15 ");
    row("EntrEd", {262, 132, 50, 20}, "", "valid values: 0 - 8");
    row("FuelEd", {262, 165, 50, 20}, "", "valid values: 0 - 255");
    row("AmmoEd", {262, 196, 50, 20}, "", "valid values: 0 - 255");
    row("XKoEd", {262, 228, 50, 20}, "", "valid values: 0 - 255 / check the map before editing");
    row("YKoEd", {262, 260, 50, 20}, "", "valid values: 0 - 255 / check the map before editing");
    row("MovCB", {209, 294, 97, 15}, "Unit moved", "");
    row("UnTypEd", {10, 329, 205, 20}, "", "");
    row("ChTypBtn", {220, 327, 100, 22}, "Change Class", "");
    row("TransEd", {10, 369, 205, 20}, "", "");
    row("ChTransBtn", {220, 367, 100, 22}, "Change Transp.", "");
    row("GroupBox3", {325, 314, 176, 77}, "Prestige", "");
    row("AllPrestEd", {68, 19, 85, 20}, "", "valid values: 0 (?) - 65535");
    row("AxPrestEd", {69, 48, 85, 20}, "", "valid values: 0 (!) - 65535");
    // Labels: only their top-left corner is given.
    row("SzLabel", {231, 8, -1, -1}, "Scenario:", "");
    // For the labels beside a numeric field the height given here is only a guide: controlPlaces()
    // works out the exact one from the field and allows up to 4 pixels between the two.
    row("Label1", {194, 73, -1, -1}, "Strength", "");
    row("Label2", {194, 105, -1, -1}, "Experience", "");
    row("Label3", {194, 137, -1, -1}, "Entrench.", "");
    row("Label4", {194, 169, -1, -1}, "Fuel", "");
    row("Label9", {194, 201, -1, -1}, "Ammo", "");
    row("Label5", {194, 233, -1, -1}, "X-Coord.", "");
    row("Label6", {194, 265, -1, -1}, "Y-Coord.", "");
    // Label7 and Label8 are not paired with a numeric field in controlPlaces(), so their top-left
    // corner has to match exactly.
    row("Label7", {10, 311, -1, -1}, "Class of Unit", "");
    row("Label8", {10, 351, -1, -1}, "Transport", "");
    row("Label10", {23, 24, -1, -1}, "Allies", "");
    row("Label11", {23, 53, -1, -1}, "Axis", "");
}

void TestVeldorLooks::controlPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    auto w = showWindow();
    // findChild() searches the whole tree below the form, so controls inside a group box are found
    // as well as direct children.
    auto* c = w->form.findChild<QWidget*>(name);
    QVERIFY2(c, qPrintable(name));
    // A label beside a numeric field keeps its left edge; its text stands on
    // the field's text baseline, at whatever height that puts the label.
    static const QMap<QString, QString> beside = {
        {"Label1", "StrEd"}, {"Label2", "ExpEd"}, {"Label3", "EntrEd"},   {"Label4", "FuelEd"},
        {"Label9", "AmmoEd"}, {"Label5", "XKoEd"}, {"Label6", "YKoEd"},    {"Label10", "AllPrestEd"},
        {"Label11", "AxPrestEd"}};
    if (beside.contains(name)) {
        // The casts give null if a name belongs to another class of widget. Both pointers are
        // checked before they are dereferenced for the comparison of heights.
        auto* label = qobject_cast<QLabel*>(c);
        auto* field = w->form.findChild<QLineEdit*>(beside.value(name));
        QVERIFY(label && field);
        QCOMPARE(c->x(), place.x());
        // The expected height comes from LabelTopForField() and not from the table, so it follows
        // the label and the field as they really are on this platform.
        QCOMPARE(c->y(), LabelTopForField(*label, *field));
        // Within a few pixels of the place the layout gives it.
        QVERIFY2(qAbs(c->y() - place.y()) <= 4, qPrintable(QString::number(c->y())));
    } else if (place.width() < 0)
        QCOMPARE(c->pos(), place.topLeft());
    else
        QCOMPARE(c->geometry(), place);
    // The class of the control decides which text is compared. For a control that is neither
    // label, button nor group box, such as a list or an edit field, the text column is not used
    // and only place and hint count.
    if (auto* l = qobject_cast<QLabel*>(c)) QCOMPARE(l->text(), text);
    if (auto* b = qobject_cast<QAbstractButton*>(c)) QCOMPARE(b->text(), text);
    if (auto* g = qobject_cast<QGroupBox*>(c)) QCOMPARE(g->title(), text);
    QCOMPARE(c->toolTip(), hint);
}

// Qt moves the focus by Tab only to controls that are visible, enabled and accept it. The expected
// list therefore also shows that these fourteen can be used once a game is open.
void TestVeldorLooks::tabOrder()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("tab.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    w->AlliedLB->setFocus(Qt::TabFocusReason);
    QStringList seen;
    // The name is noted before the key is pressed. Fourteen rounds thus note fourteen controls and
    // leave the focus one step beyond the last, which the final check uses to prove that the order
    // closes into a ring.
    for (int i = 0; i < 14; ++i) {
        seen << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(seen, (QStringList{"AlliedLB", "AxisLB", "StrEd", "ExpEd", "EntrEd", "FuelEd", "AmmoEd", "XKoEd",
                                "YKoEd", "MovCB", "ChTypBtn", "ChTransBtn", "AllPrestEd", "AxPrestEd"}));
    // Round again to the first list; the name fields are never reached.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("AlliedLB"));
}

// The last column is the state before any game is open. Just the five entries that are of use
// without one are enabled then: Open1, Options1, EquipmentFile1, Close1 and History1. Map1 and
// ExportMapPictureMain1 have no row here; menuItems() checks only their position.
void TestVeldorLooks::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabledAtStart");
    QTest::newRow("Open1") << "Open1" << "&Open" << "Ctrl+O" << true;
    QTest::newRow("Save1") << "Save1" << "&Save" << "Ctrl+S" << false;
    QTest::newRow("Options1") << "Options1" << "&Preferences..." << "" << true;
    QTest::newRow("EquipmentFile1") << "EquipmentFile1" << "E&quipment File..." << "" << true;
    QTest::newRow("Close1") << "Close1" << "&Exit" << "" << true;
    QTest::newRow("MaxUnit1") << "MaxUnit1" << "&Max Unit" << "" << false;
    QTest::newRow("MaxAll1") << "MaxAll1" << "Max &All" << "" << false;
    QTest::newRow("KillUnit1") << "KillUnit1" << "&Kill Unit" << "" << false;
    QTest::newRow("Undo1") << "Undo1" << "&Undo" << "" << false;
    QTest::newRow("ReviewChanges1") << "ReviewChanges1" << "Re&view Changes..." << "Ctrl+D" << false;
    QTest::newRow("RestoreBackup1") << "RestoreBackup1" << "&Restore Backup..." << "" << false;
    QTest::newRow("UndoChange1") << "UndoChange1" << "Undo &Change" << "Ctrl+Z" << false;
    QTest::newRow("RedoChange1") << "RedoChange1" << "&Redo Change" << "Ctrl+Shift+Z" << false;
    QTest::newRow("FindUnit1") << "FindUnit1" << "&Find Unit..." << "Ctrl+F" << false;
    QTest::newRow("CheckSavedGame1") << "CheckSavedGame1" << "C&heck Saved Game..." << "Ctrl+K" << false;
    QTest::newRow("CompareWith1") << "CompareWith1" << "Compare &With..." << "Ctrl+Shift+D" << false;
    QTest::newRow("History1") << "History1" << "&History" << "" << true;
    QTest::newRow("UnitsTable1") << "UnitsTable1" << "&Units Table" << "Ctrl+T" << false;
    QTest::newRow("BatchEdit1") << "BatchEdit1" << "&Batch Edit..." << "Ctrl+B" << false;
    QTest::newRow("ExportUnits1") << "ExportUnits1" << "E&xport Units..." << "" << false;
    QTest::newRow("ImportUnits1") << "ImportUnits1" << "&Import Units..." << "" << false;
}

void TestVeldorLooks::menuItems()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabledAtStart);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    auto w = showWindow();
    auto* a = w->form.findChild<QAction*>(name);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    // toString() gives the portable form by default, so "Ctrl+O" is expected on each platform and
    // in each language. An action without a shortcut gives an empty string.
    QCOMPARE(a->shortcut().toString(), shortcut);
    QCOMPARE(a->isEnabled(), enabledAtStart);
    // From here on nothing depends on the row: the order of the menus is checked again with each
    // entry. A new menu entry has to be added to the lists below, even if it gets no row of its
    // own.
    const QList<QAction*> menus = w->form.menuBar()->actions();
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
    QCOMPARE(menus[1]->text(), QStringLiteral("&Edit"));
    QCOMPARE(menus[2]->text(), QStringLiteral("&View"));
    QStringList file, edit, view;
    for (QAction* x : menus[0]->menu()->actions()) file << (x->isSeparator() ? "-" : x->objectName());
    for (QAction* x : menus[1]->menu()->actions()) edit << (x->isSeparator() ? "-" : x->objectName());
    // No separator is expected in this menu. One without an object name would show up as an empty
    // string and fail the comparison.
    for (QAction* x : menus[2]->menu()->actions()) view << x->objectName();
    // The recent files come above Exit, after a separator of their own.
    QCOMPARE(file, (QStringList{"Open1", "Save1", "ReviewChanges1", "RestoreBackup1", "CompareWith1",
                                "ExportMapPictureMain1", "ExportUnits1", "ImportUnits1", "-", "Options1", "EquipmentFile1", "-", "-",
                                "Close1"}));
    QCOMPARE(edit, (QStringList{"MaxUnit1", "MaxAll1", "KillUnit1", "-", "Undo1", "-", "UndoChange1", "RedoChange1",
                                "-", "FindUnit1", "CheckSavedGame1", "BatchEdit1"}));
    QCOMPARE(view, (QStringList{"History1", "Map1", "UnitsTable1"}));
}

// An entry: the marker at the left, two pixels down, its white left out so
// the background shows; the name after it; 16 pixels high.
void TestVeldorLooks::sideListEntriesAreDrawnWithTheirMarker()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("draw.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    QListWidget* list = w->AxisLB;
    QCOMPARE(list->visualItemRect(list->item(1)).height(), 16);
    // Row 1 starting at 16 means that row 0 fills 0 to 15: there is no spacing between entries and
    // the list is not scrolled.
    QCOMPARE(list->visualItemRect(list->item(1)).top(), 16);
    // visualItemRect() uses the coordinates of the viewport, so the viewport is grabbed and not
    // the list with its frame. The two agree pixel for pixel at a device pixel ratio of 1.
    const QImage img = list->viewport()->grab().toImage();
    const QColor base = list->palette().color(QPalette::Base);
    const QColor highlight = list->palette().color(QPalette::Highlight);
    auto redIn = [&](int row) {
        const QRect r = list->visualItemRect(list->item(row));
        int red = 0;
        for (int y = r.top() + 2; y < r.top() + 14; ++y)
            for (int x = r.left(); x < r.left() + 13; ++x) {
                const QColor c = img.pixelColor(x, y);
                // Green and blue have to be low as well, since white also has a high red part:
                // 255, 0, 0 counts, 255, 255, 255 does not.
                if (c.red() > 120 && c.green() < 90 && c.blue() < 90) ++red;
            }
        return red;
    };
    // Row 1 is "Dead Axis": a red cross; row 0 is alive: no red at all.
    QVERIFY(redIn(1) > 6);
    QCOMPARE(redIn(0), 0);
    // The white of the marker is not drawn: the background shows through.
    const QRect r0 = list->visualItemRect(list->item(0));
    // This point lies inside the marker's box. Where the base colour is itself white, the check on
    // the highlighted entry further down is the one that tells white left out from white painted.
    QCOMPARE(img.pixelColor(r0.left() + 6, r0.top() + 8), base);
    // The text starts after the marker and its gap.
    bool inkBeforeText = false;
    // The 17 columns cover the marker's box and the gap, so the marker of a living unit must leave
    // no trace on the background and the name must not start before column 17. bottom() is still
    // inside the entry, hence <=.
    for (int y = r0.top(); y <= r0.bottom(); ++y)
        for (int x = r0.left(); x < r0.left() + 17; ++x)
            if (img.pixelColor(x, y) != base) inkBeforeText = true;
    QVERIFY(!inkBeforeText);
    // The selected entry of the other list is drawn on the selection colour.
    const QImage allied = w->AlliedLB->viewport()->grab().toImage();
    const QRect s = w->AlliedLB->visualItemRect(w->AlliedLB->item(0));
    QCOMPARE(allied.pixelColor(s.left() + 6, s.top() + 8), highlight);
}

// A name of 21 of the widest letters is wider than the side lists and the
// unit's name label: each shows its beginning and an ellipsis, with nothing
// cut at an edge, and the whole name as tooltip.
void TestVeldorLooks::namesOfFullLengthEndInAnEllipsis()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    SavedGameBuilder game = standardGame();
    const QString wide(21, u'W');
    sample::UnitValues u = unit("", 5, 9, 230);
    u.name = wide.toLatin1();
    game.SetUnit(1, u); // the Allied unit shown after Open
    // Unit 2 gives the Axis list its wide name, so the loop at the end can test the first entry of
    // both lists in the same way.
    game.SetUnit(2, u);
    const QString path = home.writeGame(QStringLiteral("wide.sav"), game);
    auto w = showWindow();
    openByButton(*w, path);

    // The label keeps the whole name as its text; its first and last
    // columns are background, not the middle of a name cut at both ends.
    QCOMPARE(w->CName->text(), wide);
    QCOMPARE(w->CName->toolTip(), wide);
    const QImage label = w->CName->grab().toImage();
    const QColor background = w->CName->palette().color(w->CName->backgroundRole());
    // A name cut at both ends would leave ink in column 0 or in the last column, so these two are
    // checked over the full height.
    for (int y = 0; y < label.height(); ++y)
        for (int x : {0, label.width() - 1}) QVERIFY2(label.pixelColor(x, y) == background, qPrintable(QString::number(x)));
    // A short name must also take the tooltip away again, or the long name would still be shown
    // for the next unit.
    clickEntry(w->AlliedLB, 3);
    QCOMPARE(w->CName->text(), QStringLiteral("Twin"));
    QVERIFY(w->CName->toolTip().isEmpty());

    // The casts bring both lists to their common base class, since a braced list in a range-for
    // needs one single type.
    for (QListWidget* list : {static_cast<QListWidget*>(w->AlliedLB), static_cast<QListWidget*>(w->AxisLB)}) {
        QListWidgetItem* item = list->item(0);
        QCOMPARE(item->text(), wide);
        const QRect r = list->visualItemRect(item);
        const QImage img = list->viewport()->grab().toImage();
        // The last pixels of the entry, inside a focus frame, are its
        // background (selected or not), which the alive marker lets through.
        const QColor background = img.pixelColor(r.left() + 6, r.top() + 8);
        // The outermost pixel is left out on each side because a focus frame may be drawn there.
        // With right() at 160, the columns 157 to 159 are checked.
        for (int y = r.top() + 1; y < r.bottom(); ++y)
            for (int x = r.right() - 3; x < r.right(); ++x)
                QVERIFY2(img.pixelColor(x, y) == background, qPrintable(list->objectName()));
        // The help event is sent straight to the viewport, so the test need not hover and wait for
        // the tooltip delay. It takes the position twice, in the viewport and on the screen.
        QHelpEvent help(QEvent::ToolTip, r.center(), list->viewport()->mapToGlobal(r.center()));
        QCoreApplication::sendEvent(list->viewport(), &help);
        QCOMPARE(QToolTip::text(), wide);
        // The tooltip is shared by the whole application, so it is dismissed before the other list
        // is tried.
        QToolTip::hideText();
    }
}

void TestVeldorLooks::screenshots()
{
    // An unset variable and an empty one count the same. QSKIP leaves the function, so no window
    // is built.
    if (qEnvironmentVariableIsEmpty("TARVIK_SCREENSHOT_DIR"))
        QSKIP("pictures for a person to look at: set TARVIK_SCREENSHOT_DIR to keep them");
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    const QString path = home.writeGame(QStringLiteral("SAVE01.SAV"), standardGame());
    auto w = showWindow();
    shoot(&w->form, "veldor-start");
    openByButton(*w, path);
    shoot(&w->form, "veldor-open");
    // The steps add up: the last picture shows the kill on top of Max all, not on a freshly opened
    // game.
    click(w->MaxAllBtn);
    shoot(&w->form, "veldor-maxall");
    clickEntry(w->AxisLB, 2);
    click(w->KillBtn);
    shoot(&w->form, "veldor-kill");
}

// Makes a main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestVeldorLooks)
#include "tst_veldor_looks.moc"
