// SPDX-License-Identifier: GPL-3.0-or-later
// Whole journeys through the real main window: open a made-up saved game,
// look at units in both lists, edit every field by typing, switch units,
// save, and then the bytes of the file and of its backup.

#include "support/MainWindowFixture.h"

#include "model/Scenarios.h"
#include "support/DialogDriver.h"
#include "support/SettingsFixture.h"
#include "windows/BrowseForm.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTimer>

using namespace tarvik;
using namespace tarvik::test;

class TestVeldorJourney : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tarvik::test::scriptDialogs(); }
    void init()
    {
        tarvik::test::scriptDialogs();
    }

    void openShowsTheFirstAlliedUnit_data();
    void openShowsTheFirstAlliedUnit();
    void editEveryFieldSwitchUnitsAndSave();
    void backupHoldsTheFileBeforeTheLatestSave();
    void sameNamedUnitsAreEditedEachInItsSlot();
    void valuesAboveTheLimitsAreShownAndKept();
    void typedValueIsSavedByTheSaveKey();
    void keyboardSelectsAndTabDoesNot();
    void typedValueIsSavedThroughTheMenu();
    void unitOnlyLookedAtIsWrittenByTheEncodingRules_data();
    void unitOnlyLookedAtIsWrittenByTheEncodingRules();
    void noAlliedUnitOpensWithTheFirstAxisUnit();
    void noListedUnitAtAllStillSavesPrestige();
    void saveWithoutEditsStillMakesTheBackup();
    void killWritesStrengthByTheEncodingRules();
    void equipmentFileSwitchedTakesEffectAtOnce_data();
    void equipmentFileSwitchedTakesEffectAtOnce();
    void equipmentFileAfterCancelledSetupCompletesTheFirstRun_data();
    void equipmentFileAfterCancelledSetupCompletesTheFirstRun();
    void equipmentFileAfterCancelledSetupThatCannotBeWritten();
};

void TestVeldorJourney::openShowsTheFirstAlliedUnit_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Overlord") << 16 << QStringLiteral("SAVE01.SAV");
    QTest::newRow("Crusader") << 3 << QStringLiteral("game.sav");
    QTest::newRow("Berlin") << 39 << QStringLiteral("LAST.sav");
}

void TestVeldorJourney::openShowsTheFirstAlliedUnit()
{
    QFETCH(int, scenario);
    QFETCH(QString, fileName);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(fileName, standardGame(scenario));
    auto w = showWindow();
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor"));
    QVERIFY(!w->SaveBtn->isEnabled());
    QVERIFY(!w->ChTypBtn->isEnabled());

    openByButton(*w, path);

    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [") + fileName + QStringLiteral("]"));
    QCOMPARE(w->SzLabel->text(), QStringLiteral("Scenario: ") + ScenarioName(scenario));
    QCOMPARE(entryTexts(w->AlliedLB), (QStringList{"Rangers", "Twin", "Twin", "Lost Class", "Dup Class"}));
    QCOMPARE(entryTexts(w->AxisLB), (QStringList{"Panzer Lehr", "Dead Axis", "twin", "Over Max"}));
    QVERIFY(entryDead(w->AxisLB, 4));
    QVERIFY(!entryDead(w->AxisLB, 2));
    // The first Allied entry is selected, the Axis list has no selection.
    QCOMPARE(w->AlliedLB->selectedItems().size(), 1);
    QCOMPARE(w->AlliedLB->selectedItems().first()->data(SlotRole).toInt(), 1);
    QVERIFY(w->AxisLB->selectedItems().isEmpty());
    QCOMPARE(w->CName->text(), QStringLiteral("Rangers"));
    QCOMPARE(w->StrEd->Value(), 9.0L);
    QCOMPARE(w->ExpEd->Value(), 230.0L);
    QCOMPARE(w->FuelEd->Value(), 40.0L);
    QCOMPARE(w->AmmoEd->Value(), 7.0L);
    QCOMPARE(w->EntrEd->Value(), 1.0L);
    QCOMPARE(w->XKoEd->Value(), 12.0L);
    QCOMPARE(w->YKoEd->Value(), 34.0L);
    QVERIFY(!w->MovCB->isChecked());
    QCOMPARE(w->UnTypEd->text(), QStringLiteral("Sherman"));
    QCOMPARE(w->TransEd->text(), QStringLiteral("Opel Blitz"));
    QCOMPARE(w->AllPrestEd->Value(), 1200.0L);
    QCOMPARE(w->AxPrestEd->Value(), 900.0L);
    for (QWidget* c : std::initializer_list<QWidget*>{w->SaveBtn, w->MaxBtn, w->MaxAllBtn, w->KillBtn, w->UndoBtn,
                                                      w->ChTypBtn, w->ChTransBtn})
        QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
    for (QAction* a : {w->Save1, w->MaxUnit1, w->MaxAll1, w->KillUnit1, w->Undo1}) QVERIFY(a->isEnabled());
    // Opened, nothing changed yet.
    QVERIFY(w->form.FileSaved());
    QVERIFY(MessageBox::shown().isEmpty());
}

// Every field of one unit typed, a unit of the other side edited, then save:
// each edited slot as the encoding rules store it, every other byte as it was.
void TestVeldorJourney::editEveryFieldSwitchUnitsAndSave()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const SavedGameBuilder game = standardGame();
    const QString path = home.writeGame(QStringLiteral("SAVE01.SAV"), game);
    const QByteArray before = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);

    typeInto(w->StrEd, QStringLiteral("25"));
    typeInto(w->ExpEd, QStringLiteral("345"));
    typeInto(w->EntrEd, QStringLiteral("4"));
    typeInto(w->FuelEd, QStringLiteral("200"));
    typeInto(w->AmmoEd, QStringLiteral("99"));
    typeInto(w->XKoEd, QStringLiteral("77"));
    typeInto(w->YKoEd, QStringLiteral("88"));
    w->MovCB->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->MovCB, Qt::Key_Space);
    QVERIFY(w->MovCB->isChecked());
    typeInto(w->AllPrestEd, QStringLiteral("65535"));
    typeInto(w->AxPrestEd, QStringLiteral("3"));
    QVERIFY(MessageBox::shown().isEmpty());

    // An Axis unit: the Allied list loses its selection.
    clickEntry(w->AxisLB, 2);
    QVERIFY(w->AlliedLB->selectedItems().isEmpty());
    QCOMPARE(w->CName->text(), QStringLiteral("Panzer Lehr"));
    QCOMPARE(w->form.ActiveLB(), w->AxisLB);
    QCOMPARE(w->StrEd->Value(), 12.0L);
    QVERIFY(w->MovCB->isChecked());
    typeInto(w->StrEd, QStringLiteral("0"));
    // Back to the first unit: it shows what was typed for it.
    clickEntry(w->AlliedLB, 1);
    QVERIFY(w->AxisLB->selectedItems().isEmpty());
    QCOMPARE(w->StrEd->Value(), 25.0L);
    QCOMPARE(w->ExpEd->Value(), 345.0L);
    QVERIFY(w->MovCB->isChecked());

    click(w->SaveBtn);
    QVERIFY(w->form.FileSaved());
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(shownTexts().join('|')));

    const QByteArray after = fileBytes(path);
    QCOMPARE(after.size(), before.size());
    const qint64 U = game.UnitTableOffset();
    QCOMPARE(U, 34162);
    // Slot 1: every field and the encoding rules' bytes.
    const qint64 s1 = savlayout::SlotOffset(U, 1);
    QByteArray expected1 = before.mid(s1, 49);
    auto put = [&](QByteArray& b, int at, int v) { b[at] = char(quint8(v)); };
    put(expected1, 27, 77), put(expected1, 28, 0);
    put(expected1, 29, 88), put(expected1, 30, 0);
    put(expected1, 31, 25), put(expected1, 32, 1);
    put(expected1, 35, 200);
    put(expected1, 36, 99);
    put(expected1, 37, 4);
    put(expected1, 39, 45), put(expected1, 40, 3);
    put(expected1, 41, 7), put(expected1, 42, 0); // Sherman's MVT
    put(expected1, 43, 0), put(expected1, 44, 1);
    QCOMPARE(after.mid(s1, 49).toHex(' '), expected1.toHex(' '));
    // Slot 2: strength 0, and what committing writes of the rest.
    const qint64 s2 = savlayout::SlotOffset(U, 2);
    QByteArray expected2 = before.mid(s2, 49);
    put(expected2, 31, 0), put(expected2, 32, 1);
    put(expected2, 41, 4), put(expected2, 42, 0); // entry 2, "Tiger I", MVT 4
    put(expected2, 43, 0), put(expected2, 44, 1);
    QCOMPARE(after.mid(s2, 49).toHex(' '), expected2.toHex(' '));
    QVERIFY(entryDead(w->AxisLB, 2));
    // Prestige words behind the table.
    QCOMPARE(wordAt(after, U + 20257), quint16(65535));
    QCOMPARE(wordAt(after, U + 20259), quint16(3));
    // Every other byte is as it was.
    QByteArray rest = after;
    rest.replace(s1, 49, before.mid(s1, 49));
    rest.replace(s2, 49, before.mid(s2, 49));
    rest.replace(U + 20257, 4, before.mid(U + 20257, 4));
    QVERIFY(rest == before);
    // The backup is the file before the save, named by its last four
    // characters replaced.
    QCOMPARE(fileBytes(home.dir.path() + QStringLiteral("/SAVE01.VDB")), before);
}

void TestVeldorJourney::backupHoldsTheFileBeforeTheLatestSave()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("twice.sav"), standardGame());
    const QString backup = home.dir.path() + QStringLiteral("/twice.VDB");
    const QByteArray original = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->AllPrestEd, QStringLiteral("5000"));
    QTest::keyClick(&w->form, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(w->form.FileSaved());
    const QByteArray first = fileBytes(path);
    QVERIFY(first != original);
    QCOMPARE(fileBytes(backup), original);

    typeInto(w->AxPrestEd, QStringLiteral("6000"));
    QVERIFY(!w->form.FileSaved());
    QTest::keyClick(&w->form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fileBytes(backup), first);
    QCOMPARE(wordAt(fileBytes(path), 34162 + 20259), quint16(6000));
    // No temporary copy is left beside the files.
    QCOMPARE(QDir(home.dir.path()).entryList(QDir::Files).size(), 3);
}

// Two Allied units named "Twin" (slots 3 and 5): selecting the second shows
// and edits the second.
void TestVeldorJourney::sameNamedUnitsAreEditedEachInItsSlot()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const SavedGameBuilder game = standardGame();
    const QString path = home.writeGame(QStringLiteral("twins.sav"), game);
    const QByteArray before = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);

    clickEntry(w->AlliedLB, 5);
    QCOMPARE(w->form.CurSlot(), qint16(5));
    QCOMPARE(w->StrEd->Value(), 6.0L);
    QCOMPARE(w->ExpEd->Value(), 120.0L);
    typeInto(w->StrEd, QStringLiteral("22"));
    clickEntry(w->AlliedLB, 3);
    QCOMPARE(w->StrEd->Value(), 5.0L);
    typeInto(w->StrEd, QStringLiteral("11"));
    clickEntry(w->AlliedLB, 5);
    QCOMPARE(w->StrEd->Value(), 22.0L);
    click(w->SaveBtn);

    const QByteArray after = fileBytes(path);
    const qint64 U = game.UnitTableOffset();
    QCOMPARE(slotIn(after, U, 5).Strength(), quint8(22));
    QCOMPARE(slotIn(after, U, 3).Strength(), quint8(11));
    QCOMPARE(slotIn(after, U, 5).Experience(), 120);
    QCOMPARE(slotIn(after, U, 3).Experience(), 100);
}

// A unit with values above its fields' limits is shown without a warning and,
// only looked at, keeps them when it is committed; the next unit gets its own
// values, not ones left over.
void TestVeldorJourney::valuesAboveTheLimitsAreShownAndKept()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const SavedGameBuilder game = standardGame();
    const QString path = home.writeGame(QStringLiteral("over.sav"), game);
    auto w = showWindow();
    openByButton(*w, path);

    clickEntry(w->AxisLB, 8);
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(shownTexts().join('|')));
    QCOMPARE(w->StrEd->Value(), 40.0L);
    QCOMPARE(w->EntrEd->Value(), 12.0L);
    QCOMPARE(w->ExpEd->Value(), 650.0L);
    QCOMPARE(w->XKoEd->Value(), 300.0L);
    clickEntry(w->AxisLB, 6);
    QCOMPARE(w->StrEd->Value(), 7.0L);
    QCOMPARE(w->EntrEd->Value(), 1.0L);
    // The usual limit is back for the next unit.
    typeInto(w->StrEd, QStringLiteral("35"));
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().caption, QStringLiteral("Error"));
    QCOMPARE(w->StrEd->Value(), 7.0L);
    MessageBox::clearShown();
    w->AxisLB->setFocus();
    QApplication::processEvents();
    click(w->SaveBtn);

    const QByteArray after = fileBytes(path);
    const TroupRecord over = slotIn(after, game.UnitTableOffset(), 8);
    QCOMPARE(over.Strength(), quint8(40));
    QCOMPARE(over.Entrenchment(), quint8(12));
    QCOMPARE(over.Experience(), 650);
    QCOMPARE(over.XCoord(), quint16(300));
    QCOMPARE(slotIn(after, game.UnitTableOffset(), 6).Strength(), quint8(7));
}

// A number typed into a field and saved by Ctrl+S without leaving the field
// is what gets written.
void TestVeldorJourney::typedValueIsSavedByTheSaveKey()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const SavedGameBuilder game = standardGame();
    const QString path = home.writeGame(QStringLiteral("typed.sav"), game);
    auto w = showWindow();
    openByButton(*w, path);
    w->StrEd->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(w->StrEd, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->StrEd, QStringLiteral("17"));
    QTest::keyClick(&w->form, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(w->form.FileSaved());
    QCOMPARE(slotIn(fileBytes(path), game.UnitTableOffset(), 1).Strength(), quint8(17));
}

// Reaching a list by Tab selects nothing and loads nothing; moving in it with
// the arrow keys is the user's selection.
void TestVeldorJourney::keyboardSelectsAndTabDoesNot()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("keys.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->StrEd, QStringLiteral("28"));
    w->AlliedLB->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->AlliedLB, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->AxisLB);
    QCOMPARE(w->form.CurSlot(), qint16(1));
    QVERIFY(w->AxisLB->selectedItems().isEmpty());
    QTest::keyClick(w->AxisLB, Qt::Key_Down);
    QVERIFY(!w->AxisLB->selectedItems().isEmpty());
    const int slot = w->AxisLB->selectedItems().first()->data(SlotRole).toInt();
    QCOMPARE(w->form.CurSlot(), qint16(slot));
    QVERIFY(w->AlliedLB->selectedItems().isEmpty());
    QCOMPARE(w->form.ActiveLB(), w->AxisLB);
    // The first unit was committed on the way.
    const TroupRecord first = w->form.Document().Unit(1);
    QCOMPARE(first.Strength(), quint8(28));
    QTest::keyClick(w->AxisLB, Qt::Key_Down);
    QCOMPARE(w->form.CurSlot(), qint16(w->AxisLB->selectedItems().first()->data(SlotRole).toInt()));
    QVERIFY(w->form.CurSlot() != slot);
}

void TestVeldorJourney::unitOnlyLookedAtIsWrittenByTheEncodingRules_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("classShown");
    QTest::addColumn<int>("movement");
    // Class 4 shares its name with entry 2 (MVT 4); its own MVT is 5.
    QTest::newRow("class named twice") << 13 << "Tiger I" << 5;
    // Class 99 is not in the catalogue: the movement stays.
    QTest::newRow("class not in the catalogue") << 11 << "none" << 17;
    QTest::newRow("Axis unit") << 6 << "Tiger I" << 4;
}

// A unit that was selected and left without an edit: committing it rewrites
// its values by the encoding rules, nothing else.
void TestVeldorJourney::unitOnlyLookedAtIsWrittenByTheEncodingRules()
{
    QFETCH(int, slot);
    QFETCH(QString, classShown);
    QFETCH(int, movement);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    SavedGameBuilder game = standardGame();
    TroupRecord rec = game.Unit(slot);
    rec.SetByte(32, 0x5A);
    rec.SetByte(42, 0x66);
    rec.SetByte(43, 0x77);
    rec.SetByte(44, 3); // reads as not moved
    game.SetUnit(slot, rec);
    const QString path = home.writeGame(QStringLiteral("look.sav"), game);
    const QByteArray before = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);
    QListWidget* list = slot % 2 ? w->AlliedLB : w->AxisLB;
    clickEntry(list, slot);
    QCOMPARE(w->UnTypEd->text(), classShown);
    clickEntry(w->AlliedLB, 1);
    click(w->SaveBtn);
    const qint64 at = savlayout::SlotOffset(game.UnitTableOffset(), slot);
    QByteArray expected = before.mid(at, 49);
    expected[32] = char(1);
    expected[43] = char(0);
    expected[44] = char(0);
    expected[41] = char(movement);
    if (classShown != QLatin1String("none")) expected[42] = char(0);
    QCOMPARE(fileBytes(path).mid(at, 49).toHex(' '), expected.toHex(' '));
}

// The same through the menu with the mouse: File, then Save, while the
// strength field still holds what was typed.
void TestVeldorJourney::typedValueIsSavedThroughTheMenu()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const SavedGameBuilder game = standardGame();
    const QString path = home.writeGame(QStringLiteral("menu.sav"), game);
    auto w = showWindow();
    openByButton(*w, path);
    w->FuelEd->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(w->FuelEd, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->FuelEd, QStringLiteral("123"));
    QMenuBar* bar = w->form.menuBar();
    QAction* fileMenu = bar->actions().first();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileMenu).center());
    QMenu* menu = fileMenu->menu();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(w->Save1).center());
    QTRY_VERIFY(w->form.FileSaved());
    QCOMPARE(slotIn(fileBytes(path), game.UnitTableOffset(), 1).Fuel(), quint8(123));
}

void TestVeldorJourney::noAlliedUnitOpensWithTheFirstAxisUnit()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    SavedGameBuilder g(5);
    g.SetUnit(4, unit("Afrika One", 2, 9, 300));
    g.SetUnit(6, unit("Afrika Two", 2, 4, 100));
    const QString path = home.writeGame(QStringLiteral("axis.sav"), g);
    auto w = showWindow();
    openByButton(*w, path);
    QCOMPARE(w->AlliedLB->count(), 0);
    QCOMPARE(w->form.CurSlot(), qint16(4));
    QCOMPARE(w->CName->text(), QStringLiteral("Afrika One"));
    QCOMPARE(w->form.ActiveLB(), w->AxisLB);
    QCOMPARE(w->AxisLB->currentRow(), 0);
    QVERIFY(w->MaxBtn->isEnabled());
    typeInto(w->StrEd, QStringLiteral("19"));
    click(w->SaveBtn);
    QCOMPARE(slotIn(fileBytes(path), g.UnitTableOffset(), 4).Strength(), quint8(19));
}

void TestVeldorJourney::noListedUnitAtAllStillSavesPrestige()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    SavedGameBuilder g(7);
    g.SetUnit(1, unit("(unlisted)", 2, 9));
    const QString path = home.writeGame(QStringLiteral("none.sav"), g);
    const QByteArray before = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);
    for (QWidget* c : std::initializer_list<QWidget*>{w->MaxBtn, w->MaxAllBtn, w->KillBtn, w->UndoBtn})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    for (QAction* a : {w->MaxUnit1, w->MaxAll1, w->KillUnit1, w->Undo1}) QVERIFY(!a->isEnabled());
    QVERIFY(w->SaveBtn->isEnabled());
    QVERIFY(w->CName->text().isEmpty());
    typeInto(w->AllPrestEd, QStringLiteral("4321"));
    click(w->SaveBtn);
    const QByteArray after = fileBytes(path);
    const qint64 U = g.UnitTableOffset();
    QCOMPARE(wordAt(after, U + 20257), quint16(4321));
    QByteArray rest = after;
    rest.replace(U + 20257, 2, before.mid(U + 20257, 2));
    QVERIFY(rest == before);
}

// Save with nothing changed: the backup is made all the same, and the file
// keeps every byte (its units were written by the encoding rules already).
void TestVeldorJourney::saveWithoutEditsStillMakesTheBackup()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    SavedGameBuilder g(16);
    sample::UnitValues plain = unit("Plain", 1, 5, 40);
    plain.movement = 3; // the MVT of class 1
    g.SetUnit(1, plain);
    g.SetUnit(2, unit("Other", 2, 6, 50));
    g.SetPrestige(700, 800);
    const QString path = home.writeGame(QStringLiteral("SAME.SAV"), g);
    const QByteArray before = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);
    QVERIFY(w->form.FileSaved());
    click(w->SaveBtn);
    QTRY_VERIFY(!w->form.IsSaving());
    QCOMPARE(fileBytes(home.dir.path() + QStringLiteral("/SAME.VDB")), before);
    QVERIFY(fileBytes(path) == before);
}

// Kill on a unit whose byte 32 is not as the encoding writes it: the
// strength is stored as 256 + 0, so offset 31 becomes 0 and offset 32
// becomes 1; nothing else of the record changes but what a commit writes.
void TestVeldorJourney::killWritesStrengthByTheEncodingRules()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    SavedGameBuilder game = standardGame();
    const int slot = 3; // "Twin", class 1 (MVT 3), strength 5
    TroupRecord rec = game.Unit(slot);
    rec.SetByte(32, 0);
    game.SetUnit(slot, rec);
    const QString path = home.writeGame(QStringLiteral("kill.sav"), game);
    const QByteArray before = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);
    clickEntry(w->AlliedLB, slot);
    click(w->KillBtn);
    QVERIFY(entryDead(w->AlliedLB, slot));
    clickEntry(w->AlliedLB, 5);
    click(w->SaveBtn);
    const qint64 at = savlayout::SlotOffset(game.UnitTableOffset(), slot);
    QByteArray expected = before.mid(at, 49);
    expected[31] = char(0);
    expected[32] = char(1);
    expected[41] = char(3);
    QCOMPARE(fileBytes(path).mid(at, 49).toHex(' '), expected.toHex(' '));
}

void TestVeldorJourney::equipmentFileSwitchedTakesEffectAtOnce_data()
{
    QTest::addColumn<bool>("firstReadable");
    QTest::newRow("from a catalogue") << true;
    QTest::newRow("from one that could not be read") << false;
}

// File > Equipment File... runs the setup dialog with the path in use and
// reads the file chosen at once: the shown names, the chooser's catalogue and
// class editing follow it, and the settings file names it (its other keys
// kept).
void TestVeldorJourney::equipmentFileSwitchedTakesEffectAtOnce()
{
    QFETCH(bool, firstReadable);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    if (!firstReadable) QVERIFY(QFile::remove(home.equipPath));
    EquipFileBuilder other = standardCatalogue();
    other.Add(QStringLiteral("Comet"), 1, mvt(5)); // 8
    QVERIFY(QDir().mkpath(home.dir.path() + QStringLiteral("/Other")));
    const QString otherPath = home.dir.path() + QStringLiteral("/Other/Panzequp.eqp");
    QVERIFY(other.WriteTo(otherPath));
    SavedGameBuilder game = standardGame();
    TroupRecord rangers = game.Unit(1);
    rangers.SetUnitClass(8); // not in the first catalogue
    game.SetUnit(1, rangers);
    const QString path = home.writeGame(QStringLiteral("switch.sav"), game);

    auto w = showWindow();
    MessageBox::clearShown();
    openByButton(*w, path);
    QCOMPARE(w->UnTypEd->text(), QStringLiteral("none"));
    QCOMPARE(w->ChTypBtn->isEnabled(), firstReadable);
    const QByteArray settingsBefore = fileBytes(SettingsFilePath());
    // The units table, open meanwhile, follows too.
    w->form.findChild<QAction*>(QStringLiteral("UnitsTable1"))->trigger();
    QTableView* table = nullptr;
    QTRY_VERIFY((table = QApplication::activeWindow() ? QApplication::activeWindow()->findChild<QTableView*>() : nullptr));
    QCOMPARE(table->model()->index(0, 3).data().toString(), QStringLiteral("none"));

    QString shownPath;
    auto run = tarvik::test::whenShown<TBrowseForm>([&](TBrowseForm* d) {
        shownPath = d->Edit1->text();
        d->Edit1->setText(otherPath);
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
    });
    w->form.findChild<QAction*>(QStringLiteral("EquipmentFile1"))->trigger();
    QVERIFY(run->shown);
    QCOMPARE(shownPath, home.equipPath);
    QCOMPARE(w->UnTypEd->text(), QStringLiteral("Comet"));
    QCOMPARE(table->model()->index(0, 3).data().toString(), QStringLiteral("Comet"));
    QCOMPARE(w->form.Document().Equipment().Count(), other.Count());
    QVERIFY(w->ChTypBtn->isEnabled());
    QVERIFY(w->ChTransBtn->isEnabled());
    QVERIFY(MessageBox::shown().isEmpty());
    // The one key changed, every other byte of the file kept.
    QByteArray expected = settingsBefore;
    expected.replace("PanzEquip=" + home.equipPath.toUtf8(), "PanzEquip=" + otherPath.toUtf8());
    QCOMPARE(fileBytes(SettingsFilePath()), expected);
    // Nothing of the saved game changed.
    QVERIFY(w->form.Document().Changes().empty());
}

void TestVeldorJourney::equipmentFileAfterCancelledSetupCompletesTheFirstRun_data()
{
    // %E: the catalogue the file names before, %P: the one chosen.
    QTest::addColumn<QByteArray>("file"); // empty: none
    QTest::addColumn<QByteArray>("expectedFile");
    QTest::addColumn<MaxValues>("expectedValues");
    QTest::newRow("no settings file")
        << QByteArray()
        << QByteArray("[Main]\r\nExp=599\r\nStr=15\r\nFuel=255\r\nAmmo=255\r\nEnt=8\r\nMoved=1\r\nRelative=1\r\n"
                      "PanzEquip=%P\r\n")
        << Home::firstRunValues(true);
    // The player's own Max keys stay, and so does every other line.
    QTest::newRow("own Max keys, no PanzEquip")
        << QByteArray("; mine\r\n[Main]\r\nFuel = 100\r\nrelative=0\r\nSaveDir=NotUsed\r\n\r\n[Other]\r\nExp=1\r\n")
        << QByteArray("; mine\r\n[Main]\r\nFuel = 100\r\nrelative=0\r\nSaveDir=NotUsed\r\nExp=599\r\nStr=15\r\n"
                      "Ammo=255\r\nEnt=8\r\nMoved=1\r\nPanzEquip=%P\r\n\r\n[Other]\r\nExp=1\r\n")
        << MaxValues{599, 15, 100, 255, 8, true, false};
    QTest::newRow("PanzEquip ERROR, line feeds")
        << QByteArray("[main]\nPanzEquip=ERROR\nMoved=0\n")
        << QByteArray("[main]\nPanzEquip=%P\nMoved=0\nExp=599\nStr=15\nFuel=255\nAmmo=255\nEnt=8\nRelative=1\n")
        << MaxValues{599, 15, 255, 255, 8, false, true};
    // A catalogue named already: the one key changes, the Max values stay
    // as read (a missing key giving its read default).
    QTest::newRow("catalogue named already")
        << QByteArray("[Main]\r\nPanzEquip=%E\r\nFuel=100\r\n")
        << QByteArray("[Main]\r\nPanzEquip=%P\r\nFuel=100\r\n")
        << MaxValues{0, 10, 100, 6, 0, false, true};
}

// A player who gave up the setup at the start and then names the catalogue
// through File > Equipment File... has completed the first run: the Max keys
// the file lacks get the first-run values and are used by the next Max unit,
// and the next start reads the same.
void TestVeldorJourney::equipmentFileAfterCancelledSetupCompletesTheFirstRun()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expectedFile);
    QFETCH(MaxValues, expectedValues);
    Home home;
    const QString otherPath = home.dir.path() + QStringLiteral("/Other/Panzequp.eqp");
    QVERIFY(QDir().mkpath(QFileInfo(otherPath).path()));
    QVERIFY(standardCatalogue().WriteTo(otherPath));
    const bool named = file.contains("%E");
    if (!file.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(SettingsFilePath()).path()));
        QFile f(SettingsFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(file).replace("%E", home.equipPath.toUtf8()));
    }
    const SavedGameBuilder game = standardGame();
    const QString path = home.writeGame(QStringLiteral("first.sav"), game);

    auto setup = tarvik::test::whenShown<TBrowseForm>([](TBrowseForm* d) {
        QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
    });
    auto w = showWindow();
    QCOMPARE(setup->shown, !named);
    setup.reset();
    QCOMPARE(w->form.LoadFailed(), !named);
    MessageBox::clearShown();

    auto choose = tarvik::test::whenShown<TBrowseForm>([&](TBrowseForm* d) {
        d->Edit1->setText(otherPath);
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
    });
    w->form.findChild<QAction*>(QStringLiteral("EquipmentFile1"))->trigger();
    QVERIFY(choose->shown);
    QVERIFY(!choose->leftOpen);
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(!w->form.LoadFailed());
    QCOMPARE(QString::fromUtf8(fileBytes(SettingsFilePath())),
             QString::fromUtf8(QByteArray(expectedFile).replace("%P", otherPath.toUtf8())));

    // Max unit on Rangers (experience 230, class 5) writes these values.
    openByButton(*w, path);
    QCOMPARE(w->form.CurSlot(), qint16(1));
    const qint64 at = savlayout::SlotOffset(game.UnitTableOffset(), 1);
    const QByteArray before = fileBytes(path);
    click(w->MaxBtn);
    click(w->SaveBtn);
    QVERIFY(MessageBox::shown().isEmpty());
    QByteArray expected = before.mid(at, 49);
    const int strength = expectedValues.Relative ? 2 + 10 : expectedValues.Str;
    expected[31] = char(strength);
    expected[32] = char(1);
    expected[35] = char(expectedValues.Fuel);
    expected[36] = char(expectedValues.Ammo);
    expected[37] = char(expectedValues.Ent);
    if (!expectedValues.Relative) {
        expected[39] = char(expectedValues.Exp % 100);
        expected[40] = char(expectedValues.Exp / 100);
    }
    // The commit of the current unit takes the class's MVT as movement.
    expected[41] = char(7);
    expected[42] = char(0);
    expected[43] = char(0);
    expected[44] = char(expectedValues.Moved ? 0 : 1);
    QCOMPARE(fileBytes(path).mid(at, 49).toHex(' '), expected.toHex(' '));

    // The next start asks nothing and reads the same values.
    TSettings next;
    bool loadFailed = true;
    QVERIFY(next.ReadSettings(loadFailed));
    QCOMPARE(next.PanzEquip, otherPath);
    QCOMPARE(next.MaxValues, expectedValues);
}

// When the settings file cannot be written, the command says so and the
// next start asks again.
void TestVeldorJourney::equipmentFileAfterCancelledSetupThatCannotBeWritten()
{
    Home home;
    const QString folder = QFileInfo(SettingsFilePath()).path();
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    {
        QFile blocker(folder); // a file where the settings folder belongs
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    auto setup = tarvik::test::whenShown<TBrowseForm>([](TBrowseForm* d) {
        QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
    });
    auto w = showWindow();
    QVERIFY(setup->shown);
    MessageBox::clearShown();
    auto choose = tarvik::test::whenShown<TBrowseForm>([&](TBrowseForm* d) {
        d->Edit1->setText(home.equipPath);
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
    });
    w->form.findChild<QAction*>(QStringLiteral("EquipmentFile1"))->trigger();
    QVERIFY(choose->shown);
    QCOMPARE(shownTexts(), QStringList{"Unable to write to " + QDir::toNativeSeparators(SettingsFilePath())});
    QVERIFY(QFileInfo(folder).isFile());
}

QTEST_MAIN(TestVeldorJourney)
#include "tst_veldor_journey.moc"
