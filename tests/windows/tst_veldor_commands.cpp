// SPDX-License-Identifier: GPL-3.0-or-later
// The unit commands on the real main window (Max unit, Max all, Kill, Undo,
// leaving the strength field) and the class and transport chooser through
// the real dialog; then the bytes that a save writes.

#include "support/MainWindowFixture.h"

#include "windows/PrefForm.h"
#include "windows/Edunit.h"

#include <QScrollBar>
#include <QTableView>
#include <QUndoStack>
#include <QTimer>

using namespace tarvik;
using namespace tarvik::test;

class TestVeldorCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tarvik::test::scriptDialogs(); }
    void init() { tarvik::test::scriptDialogs(); }

    void maxUnitRelative_data();
    void maxUnitRelative();
    void maxUnitWithFirstRunValues();
    void maxAllReachesUnitsThatShareAName_data();
    void maxAllReachesUnitsThatShareAName();
    void strengthZeroInTheMaxValues_data();
    void strengthZeroInTheMaxValues();
    void killAndItsStates_data();
    void killAndItsStates();
    void killThenMaxThenUndo();
    void typingZeroIntoStrengthMarksTheUnitDead();
    void undoAfterMaxAll();
    void maxAllAgainBringsTheLastEntryBackIntoView();
    void markerLandsOnTheUnitsOwnEntry();
    void chooserSetsClassAndTransport();
    void chooserCancelAndFilterKeptBetweenOpenings();
    void undoAfterClassAndTransportChange();
    void preferencesTakeEffectForTheNextMax();

private:
    std::unique_ptr<WindowUnderTest> openStandard(Home& home, const MaxValues& mv, QString* path = nullptr,
                                              const SavedGameBuilder& game = standardGame());
};

std::unique_ptr<WindowUnderTest> TestVeldorCommands::openStandard(Home& home, const MaxValues& mv, QString* pathOut,
                                                              const SavedGameBuilder& game)
{
    home.writeSettings(mv);
    const QString path = home.writeGame(QStringLiteral("cmd.sav"), game);
    if (pathOut) *pathOut = path;
    auto w = showWindow();
    openByButton(*w, path);
    return w;
}

void TestVeldorCommands::maxUnitRelative_data()
{
    QTest::addColumn<QString>("experience");
    QTest::addColumn<int>("strength");
    QTest::newRow("599") << "599" << 15;
    QTest::newRow("0") << "0" << 10;
    QTest::newRow("150") << "150" << 11;
}

void TestVeldorCommands::maxUnitRelative()
{
    QFETCH(QString, experience);
    QFETCH(int, strength);
    Home home;
    auto w = openStandard(home, Home::firstRunValues(true));
    typeInto(w->ExpEd, experience);
    click(w->MaxBtn);
    QCOMPARE(w->StrEd->Value(), (long double)strength);
    QCOMPARE(w->ExpEd->Value(), (long double)experience.toInt());
    QCOMPARE(w->FuelEd->Value(), 255.0L);
    QVERIFY(!w->MovCB->isChecked());
}

void TestVeldorCommands::maxUnitWithFirstRunValues()
{
    Home home;
    auto w = openStandard(home, Home::firstRunValues(false));
    const TroupRecord current = w->form.CurUnit();
    w->MaxUnit1->trigger();
    QCOMPARE(w->ExpEd->Value(), 599.0L);
    QCOMPARE(w->StrEd->Value(), 15.0L);
    QCOMPARE(w->EntrEd->Value(), 8.0L);
    QCOMPARE(w->FuelEd->Value(), 255.0L);
    QCOMPARE(w->AmmoEd->Value(), 255.0L);
    QVERIFY(!w->MovCB->isChecked());
    // The current unit takes nothing before a commit; the document holds
    // what the fields show, as a commit would store it (for every other
    // view and the history). Kill and Undo keep their states.
    QVERIFY(w->form.CurUnit() == current);
    const TroupRecord now = w->form.Document().Unit(1);
    QCOMPARE(now.Strength(), quint8(15));
    QCOMPARE(now.Fuel(), quint8(255));
    QVERIFY(!now.Moved());
    QVERIFY(w->KillBtn->isEnabled());
    QVERIFY(w->UndoBtn->isEnabled());
    QVERIFY(!w->form.FileSaved());
}

void TestVeldorCommands::maxAllReachesUnitsThatShareAName_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute") << false;
    QTest::newRow("relative") << true;
}

// Max all over the Allied list, where two units are called "Twin"; then the
// bytes of every slot after a save.
void TestVeldorCommands::maxAllReachesUnitsThatShareAName()
{
    QFETCH(bool, relative);
    Home home;
    QString path;
    const SavedGameBuilder game = standardGame();
    MaxValues mv = Home::firstRunValues(relative);
    mv.Fuel = 200;
    mv.Ammo = 300; // from a settings file edited by hand: stored as its low 8 bits
    mv.Moved = false;
    auto w = openStandard(home, mv, &path, game);
    const QByteArray before = fileBytes(path);
    MessageBox::clearShown();

    click(w->MaxAllBtn);
    // The ammunition field refuses 300 with its range warning.
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Value must be between 0 and 255")});
    QVERIFY(!w->UndoBtn->isEnabled());
    QVERIFY(!w->Undo1->isEnabled());
    QVERIFY(w->KillBtn->isEnabled());
    // The last entry is selected, the fields still show the current unit.
    QCOMPARE(w->AlliedLB->selectedItems().first()->data(SlotRole).toInt(), 13);
    QCOMPARE(w->CName->text(), QStringLiteral("Rangers"));
    QCOMPARE(w->form.CurSlot(), qint16(1));
    click(w->SaveBtn);

    const QByteArray after = fileBytes(path);
    const qint64 U = game.UnitTableOffset();
    const QList<int> allied = {1, 3, 5, 11, 13};
    for (int slot = 1; slot <= 413; ++slot) {
        const qint64 at = savlayout::SlotOffset(U, slot);
        QByteArray expected = before.mid(at, 49);
        if (allied.contains(slot)) {
            const TroupRecord orig = TroupRecord::FromBytes(expected);
            const int strength = relative ? orig.ExpLevel() + 10 : 15;
            expected[31] = char(strength), expected[32] = char(1);
            expected[35] = char(200), expected[36] = char(300 & 0xFF), expected[37] = char(8);
            if (!relative) expected[39] = char(99), expected[40] = char(5);
            expected[43] = char(0), expected[44] = char(1);
            if (slot == 1) {
                // The current unit takes its fields on commit: the ammunition
                // field kept 7, the class's MVT goes into Movement.
                expected[36] = char(7);
                expected[41] = char(7), expected[42] = char(0);
            }
        }
        QVERIFY2(after.mid(at, 49) == expected,
                 qPrintable(QStringLiteral("slot %1: %2 / %3")
                                .arg(slot)
                                .arg(QString::fromLatin1(after.mid(at, 49).toHex(' ')),
                                     QString::fromLatin1(expected.toHex(' ')))));
    }
    QCOMPARE(after.left(U), before.left(U));
    QCOMPARE(after.mid(U + 20237), before.mid(U + 20237));
}

void TestVeldorCommands::strengthZeroInTheMaxValues_data()
{
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("all");
    QTest::newRow("absolute, Max unit") << false << false;
    QTest::newRow("absolute, Max all") << false << true;
    QTest::newRow("relative, Max unit") << true << false;
    QTest::newRow("relative, Max all") << true << true;
}

void TestVeldorCommands::strengthZeroInTheMaxValues()
{
    QFETCH(bool, relative);
    QFETCH(bool, all);
    Home home;
    MaxValues mv = Home::firstRunValues(relative);
    mv.Str = 0;
    auto w = openStandard(home, mv);
    click(all ? w->MaxAllBtn : w->MaxBtn);
    if (relative) {
        QVERIFY(w->StrEd->Value() >= 10);
        QVERIFY(!entryDead(w->AlliedLB, 1));
    } else {
        QCOMPARE(w->StrEd->Value(), 0.0L);
        QVERIFY(entryDead(w->AlliedLB, 1));
    }
    if (all)
        for (int slot : {3, 5, 11, 13}) QCOMPARE(entryDead(w->AlliedLB, slot), !relative);
    // The Axis list is not touched.
    QVERIFY(!entryDead(w->AxisLB, 2));
}

void TestVeldorCommands::killAndItsStates_data()
{
    QTest::addColumn<int>("strength");
    QTest::newRow("alive") << 9;
    QTest::newRow("already dead") << 0;
}

void TestVeldorCommands::killAndItsStates()
{
    QFETCH(int, strength);
    Home home;
    SavedGameBuilder game = standardGame();
    game.SetUnit(1, unit("First", 1, strength, 320));
    auto w = openStandard(home, Home::firstRunValues(true), nullptr, game);
    // Right after Open Kill is enabled, even for a dead unit.
    QVERIFY(w->KillBtn->isEnabled());
    QCOMPARE(entryDead(w->AlliedLB, 1), strength == 0);
    click(w->KillBtn);
    QCOMPARE(w->StrEd->Value(), 0.0L);
    QCOMPARE(w->ExpEd->Value(), 320.0L);
    QVERIFY(!w->KillBtn->isEnabled());
    QVERIFY(!w->KillUnit1->isEnabled());
    QVERIFY(w->UndoBtn->isEnabled());
    QVERIFY(entryDead(w->AlliedLB, 1));
    // Selecting a dead unit leaves Kill disabled, a live one enables it.
    clickEntry(w->AxisLB, 4);
    QVERIFY(!w->KillBtn->isEnabled());
    clickEntry(w->AxisLB, 2);
    QVERIFY(w->KillBtn->isEnabled());
}

void TestVeldorCommands::killThenMaxThenUndo()
{
    Home home;
    auto w = openStandard(home, Home::firstRunValues(true));
    click(w->KillBtn);
    click(w->MaxBtn);
    QCOMPARE(w->StrEd->Value(), 12.0L); // experience 230
    QVERIFY(!entryDead(w->AlliedLB, 1));
    QVERIFY(!w->KillBtn->isEnabled());
    click(w->UndoBtn);
    QCOMPARE(w->StrEd->Value(), 9.0L);
    QCOMPARE(w->FuelEd->Value(), 40.0L);
    QVERIFY(w->KillBtn->isEnabled());
    QVERIFY(w->UndoBtn->isEnabled());
    // Undo again gives the same.
    click(w->UndoBtn);
    QCOMPARE(w->StrEd->Value(), 9.0L);
}

void TestVeldorCommands::typingZeroIntoStrengthMarksTheUnitDead()
{
    Home home;
    auto w = openStandard(home, Home::firstRunValues(true));
    typeInto(w->StrEd, QStringLiteral("0"));
    QVERIFY(entryDead(w->AlliedLB, 1));
    QVERIFY(w->KillBtn->isEnabled());
    typeInto(w->StrEd, QStringLiteral("4"));
    QVERIFY(!entryDead(w->AlliedLB, 1));
    // Leaving the field selected the unit's own entry, by the program: the
    // current unit stays.
    QCOMPARE(w->form.CurSlot(), qint16(1));
}

void TestVeldorCommands::undoAfterMaxAll()
{
    Home home;
    auto w = openStandard(home, Home::firstRunValues(false));
    click(w->MaxAllBtn);
    QVERIFY(!w->UndoBtn->isEnabled());
    QCOMPARE(w->AlliedLB->selectedItems().first()->data(SlotRole).toInt(), 13);
    // Max unit selects the current unit's entry again.
    click(w->MaxBtn);
    QCOMPARE(w->AlliedLB->selectedItems().first()->data(SlotRole).toInt(), 1);
    QVERIFY(!w->UndoBtn->isEnabled());
    click(w->KillBtn);
    QVERIFY(w->UndoBtn->isEnabled());
    click(w->UndoBtn);
    QCOMPARE(w->StrEd->Value(), 9.0L);
    QCOMPARE(w->ExpEd->Value(), 230.0L);
    // The other units keep what Max all gave them.
    clickEntry(w->AlliedLB, 5);
    QCOMPARE(w->StrEd->Value(), 15.0L);
    QCOMPARE(w->ExpEd->Value(), 599.0L);
    QCOMPARE(w->FuelEd->Value(), 255.0L);
}

// A press on a side that is at its Max values already changes nothing, yet
// the list still shows its last entry selected, also after the user
// scrolled it away.
void TestVeldorCommands::maxAllAgainBringsTheLastEntryBackIntoView()
{
    Home home;
    SavedGameBuilder game = standardGame();
    for (int slot = 15; slot <= 135; slot += 2)
        game.SetUnit(slot, unit(qPrintable(QStringLiteral("Unit %1").arg(slot)), 1, 5, 100));
    auto w = openStandard(home, Home::firstRunValues(true), nullptr, game);
    SideList* list = w->AlliedLB;
    const int last = list->count() - 1;
    const auto lastShown = [&] {
        QApplication::processEvents();
        return list->viewport()->rect().contains(list->visualItemRect(list->item(last)));
    };
    QVERIFY(!lastShown());

    click(w->MaxAllBtn);
    QCOMPARE(w->form.History()->count(), 1);
    QCOMPARE(list->currentRow(), last);
    QVERIFY(lastShown());

    list->verticalScrollBar()->setValue(0);
    QVERIFY(!lastShown());
    click(w->MaxAllBtn);
    QCOMPARE(w->form.History()->count(), 1);
    QCOMPARE(list->currentRow(), last);
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(last)});
    QVERIFY(lastShown());
    QCOMPARE(w->form.CurSlot(), qint16(1));

    // Pressed once more where everything is in place: nothing moves.
    const int top = list->verticalScrollBar()->value();
    click(w->MaxAllBtn);
    QCOMPARE(list->verticalScrollBar()->value(), top);
    QCOMPARE(list->currentRow(), last);
    QCOMPARE(w->form.History()->count(), 1);

    // Another entry selected by the user: the selection moves back.
    clickEntry(list, 3);
    click(w->MaxAllBtn);
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(last)});
    QVERIFY(lastShown());
}

// "twin" (Axis, slot 6) differs from the Allied "Twin" only in case: its
// marker change lands on its own entry.
void TestVeldorCommands::markerLandsOnTheUnitsOwnEntry()
{
    Home home;
    auto w = openStandard(home, Home::firstRunValues(true));
    clickEntry(w->AxisLB, 6);
    click(w->KillBtn);
    QVERIFY(entryDead(w->AxisLB, 6));
    QVERIFY(!entryDead(w->AlliedLB, 3));
    QVERIFY(!entryDead(w->AlliedLB, 5));
    QVERIFY(w->AlliedLB->selectedItems().isEmpty());
    QCOMPARE(w->AxisLB->selectedItems().first()->data(SlotRole).toInt(), 6);
}

namespace {
// Acts on the chooser once it is up: picks a unit type (-1: leave it), then
// takes the line of the given equipment number by OK, double click or
// gives up with Esc.
enum class How { Ok, DoubleClick, Esc };
void actOnChooser(int type, int equipNo, How how, QStringList* listed = nullptr)
{
    QTimer::singleShot(50, [=] {
        auto* d = qobject_cast<TUnitForm*>(QApplication::activeModalWidget());
        if (!d) {
            qWarning("chooser not up");
            return;
        }
        if (type >= 0) d->TypesBox->SetItemIndex(type);
        const QAbstractItemModel* lines = d->ListBox->model();
        if (listed) {
            listed->clear();
            for (int i = 0; i < lines->rowCount(); ++i) *listed << lines->index(i, 0).data().toString();
        }
        if (how == How::Esc) {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        int row = -1;
        for (int i = 0; i < lines->rowCount(); ++i)
            if (lines->index(i, 0).data(Qt::UserRole).toInt() == equipNo) row = i;
        if (row < 0) {
            qWarning("no line for the entry");
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        const QPoint at = d->ListBox->visualRect(lines->index(row, 0)).center();
        if (how == How::Ok) {
            QTest::mouseClick(d->ListBox->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        } else {
            // A person's double click: a click, then the second press.
            QTest::mouseClick(d->ListBox->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(d->ListBox->viewport(), Qt::LeftButton, {}, at);
        }
        // Whatever is left open is closed, so that no test waits forever.
        QTimer::singleShot(1000, d, [d] {
            if (d->isVisible()) {
                qWarning("chooser left open");
                d->reject();
            }
        });
    });
}
} // namespace

// Class by OK copies the entry's MVT into Movement; transport by double click
// leaves Movement. The later of two "Tiger I" entries is the one taken.
void TestVeldorCommands::chooserSetsClassAndTransport()
{
    Home home;
    QString path;
    const SavedGameBuilder game = standardGame();
    auto w = openStandard(home, Home::firstRunValues(true), &path, game);
    const QByteArray before = fileBytes(path);
    TUnitForm chooser;
    w->form.setUnitForm(&chooser);

    QStringList listed;
    actOnChooser(-1, 4, How::Ok, &listed);
    click(w->ChTypBtn);
    // First opening: every entry in file order.
    QCOMPARE(listed, (QStringList{"Grenadier 43", "Tiger I", "Opel Blitz", "Tiger I", "Sherman", "Odd Thing",
                                  "Fighter X"}));
    QCOMPARE(w->UnTypEd->text(), QStringLiteral("Tiger I"));
    QCOMPARE(w->form.CurUnit().UnitClass(), quint16(4));
    QCOMPARE(w->form.CurUnit().Movement(), quint8(5));

    actOnChooser(-1, 7, How::DoubleClick);
    click(w->ChTransBtn);
    QCOMPARE(w->TransEd->text(), QStringLiteral("Fighter X"));
    QCOMPARE(w->form.CurUnit().Transport(), quint16(7));
    QCOMPARE(w->form.CurUnit().Movement(), quint8(5));
    // A new class is a change to save; Undo and Kill keep their states.
    click(w->SaveBtn);
    QVERIFY(w->form.FileSaved());
    actOnChooser(-1, 2, How::Ok);
    click(w->ChTypBtn);
    QVERIFY(!w->form.FileSaved());
    QVERIFY(w->UndoBtn->isEnabled());
    QVERIFY(w->KillBtn->isEnabled());
    actOnChooser(-1, 4, How::Ok);
    click(w->ChTypBtn);
    clickEntry(w->AxisLB, 2);
    click(w->SaveBtn);

    const QByteArray after = fileBytes(path);
    const QByteArray s1 = after.mid(savlayout::SlotOffset(game.UnitTableOffset(), 1), 49);
    QCOMPARE(quint8(s1[21]), quint8(4));
    QCOMPARE(quint8(s1[22]), quint8(0));
    QCOMPARE(quint8(s1[23]), quint8(7));
    QCOMPARE(quint8(s1[24]), quint8(0));
    QCOMPARE(quint8(s1[41]), quint8(5));
    QCOMPARE(quint8(s1[42]), quint8(0));
    QCOMPARE(s1.mid(25, 2), before.mid(savlayout::SlotOffset(game.UnitTableOffset(), 1) + 25, 2));
    w->form.setUnitForm(nullptr);
}

void TestVeldorCommands::chooserCancelAndFilterKeptBetweenOpenings()
{
    Home home;
    auto w = openStandard(home, Home::firstRunValues(true));
    TUnitForm chooser;
    w->form.setUnitForm(&chooser);
    const TroupRecord unitBefore = w->form.CurUnit();
    QStringList listed;
    actOnChooser(1, 0, How::Esc, &listed);
    click(w->ChTypBtn);
    QCOMPARE(listed, (QStringList{"Tiger I", "Tiger I", "Sherman"}));
    QVERIFY(w->form.CurUnit() == unitBefore);
    QCOMPARE(w->UnTypEd->text(), QStringLiteral("Sherman"));
    // Opened again for the transport: the Tank type is still picked.
    actOnChooser(-1, 0, How::Esc, &listed);
    click(w->ChTransBtn);
    QCOMPARE(listed, (QStringList{"Tiger I", "Tiger I", "Sherman"}));
    QCOMPARE(w->TransEd->text(), QStringLiteral("Opel Blitz"));
    QVERIFY(w->form.CurUnit() == unitBefore);
    // A type without entries: nothing can be taken, Esc leaves.
    actOnChooser(11, 0, How::Esc, &listed);
    click(w->ChTypBtn);
    QVERIFY(listed.isEmpty());
    QVERIFY(w->form.CurUnit() == unitBefore);
    w->form.setUnitForm(nullptr);
}

void TestVeldorCommands::undoAfterClassAndTransportChange()
{
    Home home;
    auto w = openStandard(home, Home::firstRunValues(true));
    TUnitForm chooser;
    w->form.setUnitForm(&chooser);
    actOnChooser(18, 7, How::Ok);
    click(w->ChTypBtn);
    actOnChooser(-1, 1, How::Ok);
    click(w->ChTransBtn);
    QCOMPARE(w->UnTypEd->text(), QStringLiteral("Fighter X"));
    QCOMPARE(w->TransEd->text(), QStringLiteral("Grenadier 43"));
    click(w->UndoBtn);
    QCOMPARE(w->UnTypEd->text(), QStringLiteral("Sherman"));
    QCOMPARE(w->TransEd->text(), QStringLiteral("Opel Blitz"));
    QCOMPARE(w->form.CurUnit().UnitClass(), quint16(5));
    QCOMPARE(w->form.CurUnit().Transport(), quint16(3));
    QCOMPARE(w->form.CurUnit().Movement(), quint8(5));
    w->form.setUnitForm(nullptr);
}

// The menu item "&Preferences...": confirmed values are used by the next Max
// and written to the settings file.
void TestVeldorCommands::preferencesTakeEffectForTheNextMax()
{
    Home home;
    auto w = openStandard(home, Home::firstRunValues(true));
    bool acted = false;
    QTimer::singleShot(50, [&] {
        auto* d = qobject_cast<TPrefForm*>(QApplication::activeModalWidget());
        if (!d) return;
        acted = true;
        if (d->RelCB->isChecked()) QTest::mouseClick(d->RelCB, Qt::LeftButton);
        typeInto(d->StEd, QStringLiteral("21"));
        typeInto(d->FuEd, QStringLiteral("77"));
        QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    });
    w->Options1->trigger();
    QVERIFY(acted);
    QVERIFY(!w->form.Settings().MaxValues.Relative);
    click(w->MaxBtn);
    QCOMPARE(w->StrEd->Value(), 21.0L);
    QCOMPARE(w->FuelEd->Value(), 77.0L);
    QCOMPARE(w->ExpEd->Value(), 599.0L);
    const QString ini = QString::fromLatin1(fileBytes(SettingsFilePath()));
    QVERIFY(ini.contains(QStringLiteral("Str=21")));
    QVERIFY(ini.contains(QStringLiteral("Relative=0")));
}

QTEST_MAIN(TestVeldorCommands)
#include "tst_veldor_commands.moc"
