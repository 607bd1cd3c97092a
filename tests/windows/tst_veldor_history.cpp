// SPDX-License-Identifier: GPL-3.0-or-later
// The history, the review of changes, the backups to go back to, the unit
// search and the recent files, through the real main window.

#include "support/ChildByName.h"
#include "support/MainWindowFixture.h"

#include "model/BackupGenerations.h"
#include "support/DialogDriver.h"
#include "windows/Edunit.h"
#include "views/FindDialog.h"
#include "views/RestoreDialog.h"
#include "views/ReviewDialog.h"
#include "support/Screenshots.h"

#include "model/SaveGame.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTreeWidget>
#include <QUndoStack>

using namespace tarvik;
using namespace tarvik::test;
using tarvik::test::whenShown;

namespace {

using tarvik::test::child;
QAction* act(TVeldorForm& w, const char* name) { return child<QAction>(&w, name); }
TNumEdit* field(TVeldorForm& w, const char* name) { return child<TNumEdit>(&w, name); }
SideList* list(TVeldorForm& w, const char* name) { return child<SideList>(&w, name); }

// What the window shows of the document: the values of each unit as its
// fields showed them last (the current unit's now), the prestige fields and
// every entry's marker.
struct Shown {
    QMap<qint16, QStringList> units;
    QStringList prestige;
    QList<bool> dead;
};

QStringList currentValues(TVeldorForm& w)
{
    QStringList values;
    for (const char* name : {"StrEd", "ExpEd", "EntrEd", "FuelEd", "AmmoEd", "XKoEd", "YKoEd"})
        values << field(w, name)->text();
    values << QString::number(child<QCheckBox>(&w, "MovCB")->isChecked()) << child<QLineEdit>(&w, "UnTypEd")->text();
    return values;
}

Shown shown(TVeldorForm& w, Shown s = {})
{
    s.units[w.CurSlot()] = currentValues(w);
    s.prestige = QStringList{field(w, "AllPrestEd")->text(), field(w, "AxPrestEd")->text()};
    s.dead.clear();
    for (const char* name : {"AlliedLB", "AxisLB"}) {
        SideList* l = list(w, name);
        for (int i = 0; i < l->count(); ++i) s.dead << l->item(i)->data(DeadRole).toBool();
    }
    return s;
}

// The window shows state `s` with the unit of `slot` current.
bool shows(TVeldorForm& w, const Shown& s, qint16 slot)
{
    const Shown now = shown(w);
    if (w.CurSlot() != slot) qWarning("current slot %d, not %d", w.CurSlot(), slot);
    return w.CurSlot() == slot && now.units[slot] == s.units[slot] && now.prestige == s.prestige && now.dead == s.dead;
}

SideList* listOfSlotIn(TVeldorForm& w, qint16 slot)
{
    return slot % 2 ? list(w, "AlliedLB") : list(w, "AxisLB");
}

// Picks a catalogue entry in the class chooser and confirms it.
void chooseClass(int equipNo)
{
    QTimer::singleShot(50, [=] {
        auto* d = qobject_cast<TUnitForm*>(QApplication::activeModalWidget());
        if (!d) return;
        const QAbstractItemModel* lines = d->ListBox->model();
        for (int i = 0; i < lines->rowCount(); ++i)
            if (lines->index(i, 0).data(Qt::UserRole).toInt() == equipNo) {
                QTest::mouseClick(d->ListBox->viewport(), Qt::LeftButton, {},
                                  d->ListBox->visualRect(lines->index(i, 0)).center());
                QTest::mouseClick(d->OkBtn, Qt::LeftButton);
                return;
            }
        d->reject();
    });
}

QStringList rowTexts(QTreeWidget* tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < tree->columnCount(); ++c) cells << tree->topLevelItem(i)->text(c);
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

class TestVeldorHistory : public QObject {
    Q_OBJECT
private slots:
    void init() { tarvik::test::scriptDialogs(); }

    void chainUndoneAndRedoneThenSaved();
    void keysUndoAndRedo();
    void classChangeTakesItsMovementAlong_data();
    void classChangeTakesItsMovementAlong();
    void maxAllIsOneStep();
    void maxAllUndoneKeepsTheBytesOfTheUnitItShows_data();
    void maxAllUndoneKeepsTheBytesOfTheUnitItShows();
    void openEmptiesTheHistory();
    void reviewRows();
    void reviewNoChanges();
    void reviewBeforeSave_data();
    void reviewBeforeSave();
    void restoreFirstGenerationAndUndoIt();
    void restoreRefusesABackupOfAnotherScenario();
    void eleventhSaveDropsTheOldestGeneration();
    void recentFilesAfterThreeOpensAndADeletedFile();
    void findSelectsTheSecondOfTwoThatShareAName();
    void findKeysMoveTheHighlight();
    void findFocusesTheFoundUnitsList();

private:
    std::unique_ptr<WindowUnderTest> open(Home& home, QString* path = nullptr, const QString& name = "hist.sav");
};

std::unique_ptr<WindowUnderTest> TestVeldorHistory::open(Home& home, QString* pathOut, const QString& name)
{
    home.writeSettings(Home::firstRunValues(false));
    const QString path = home.writeGame(name, standardGame());
    if (pathOut) *pathOut = path;
    auto w = showWindow();
    openByButton(*w, path);
    return w;
}

void TestVeldorHistory::chainUndoneAndRedoneThenSaved()
{
    Home home;
    QString path;
    auto w = open(home, &path);
    const QByteArray original = fileBytes(path);
    TUnitForm chooser;
    w->form.setUnitForm(&chooser);
    QUndoStack* history = w->form.History();
    QCOMPARE(history->count(), 0);
    QVERIFY(!act(w->form, "UndoChange1")->isEnabled());

    // Each edit of a different kind, what the window shows after it, and
    // the unit an undo or redo of it shows.
    QList<Shown> states{shown(w->form)};
    QList<qint16> concerned{0};
    auto step = [&](qint16 slot) {
        states << shown(w->form, states.last());
        concerned << slot;
    };
    typeInto(field(w->form, "StrEd"), "12");                       // a field left with Tab
    step(1);
    click(child<QCheckBox>(&w->form, "MovCB"));                // the "Unit moved" box
    step(1);
    clickEntry(list(w->form, "AlliedLB"), 3);                      // no change by itself
    QCOMPARE(w->form.History()->count(), 2);
    states.last() = shown(w->form, states.last());
    click(child<TWin95SpeedButton>(&w->form, "MaxBtn"));       // Max unit
    step(3);
    click(child<TWin95SpeedButton>(&w->form, "KillBtn"));      // Kill
    step(3);
    chooseClass(7);
    click(child<QPushButton>(&w->form, "ChTypBtn"));           // a class chosen
    QVERIFY(tarvik::test::activate(&w->form));
    step(3);
    typeInto(field(w->form, "AxPrestEd"), "950");                  // a prestige value
    step(3);
    click(child<TWin95SpeedButton>(&w->form, "UndoBtn"));      // the unit's own Undo
    step(3);
    QCOMPARE(history->count(), states.size() - 1);
    // Each step is named after what it did.
    QStringList texts;
    for (int i = 0; i < history->count(); ++i) texts << history->text(i);
    QCOMPARE(texts, (QStringList{
                        QStringLiteral("Strength of Rangers: 9 → 12"),
                        QStringLiteral("Moved of Rangers: no → yes"),
                        QStringLiteral("Max unit: Twin"),
                        QStringLiteral("Kill: Twin"),
                        QStringLiteral("Class of Twin: Grenadier 43 → Fighter X"),
                        QStringLiteral("Axis prestige: 900 → 950"),
                        QStringLiteral("Twin back as selected"),
                    }));
    QCOMPARE(act(w->form, "UndoChange1")->text(), QStringLiteral("U&ndo Twin back as selected"));
    QCOMPARE(states[1].units[1][0], QStringLiteral("12"));
    QCOMPARE(states[5].units[3][8], QStringLiteral("Fighter X"));
    QCOMPARE(states[6].prestige[1], QStringLiteral("950"));

    for (int i = states.size() - 2; i >= 0; --i) {
        act(w->form, "UndoChange1")->trigger();
        QVERIFY2(shows(w->form, states[i], concerned[i + 1]), qPrintable(QStringLiteral("undone to %1").arg(i)));
        // The unit concerned is the selected entry of its list.
        QCOMPARE(listOfSlotIn(w->form, concerned[i + 1])->selectedSlot(), concerned[i + 1]);
    }
    QVERIFY(!act(w->form, "UndoChange1")->isEnabled());
    for (int i = 1; i < states.size(); ++i) {
        act(w->form, "RedoChange1")->trigger();
        QVERIFY2(shows(w->form, states[i], concerned[i]), qPrintable(QStringLiteral("redone to %1").arg(i)));
    }
    QVERIFY(!act(w->form, "RedoChange1")->isEnabled());

    click(child<TWin95SpeedButton>(&w->form, "SaveBtn"));
    QVERIFY(w->form.FileSaved());
    const QByteArray saved = fileBytes(path);
    const qint64 U = standardGame().UnitTableOffset();
    TroupRecord rangers = slotIn(original, U, 1);
    QCOMPARE(slotIn(saved, U, 1).Strength(), 12);
    QCOMPARE(slotIn(saved, U, 1).Moved(), !rangers.Moved());
    // Twin went back to how it was selected: its own Undo was the last step.
    QCOMPARE(slotIn(saved, U, 3).Strength(), slotIn(original, U, 3).Strength());
    QCOMPARE(slotIn(saved, U, 3).UnitClass(), slotIn(original, U, 3).UnitClass());
    QCOMPARE(wordAt(saved, U + savlayout::PrestigeOffset + 2), quint16(950));
    // Every slot but those two is as it was.
    for (int slot = 4; slot <= savlayout::SlotCount; ++slot) QCOMPARE(slotIn(saved, U, slot), slotIn(original, U, slot));

    // Away from the saved point and back to it: unsaved, then saved again.
    act(w->form, "UndoChange1")->trigger();
    QVERIFY(!w->form.FileSaved());
    QVERIFY(w->form.windowTitle().endsWith(QStringLiteral(" *")));
    act(w->form, "RedoChange1")->trigger();
    QVERIFY(w->form.FileSaved());
    QVERIFY(!w->form.windowTitle().endsWith(QStringLiteral(" *")));
}

void TestVeldorHistory::keysUndoAndRedo()
{
    Home home;
    auto w = open(home);
    typeInto(field(w->form, "StrEd"), "3");
    list(w->form, "AlliedLB")->setFocus();
    QTest::keyClick(&w->form, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field(w->form, "StrEd")->text(), QStringLiteral("9"));
    QTest::keyClick(&w->form, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(field(w->form, "StrEd")->text(), QStringLiteral("3"));
    QTest::keyClick(&w->form, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w->form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(field(w->form, "StrEd")->text(), QStringLiteral("3"));

    // With the focus in a field: after Tab it sits in the next one, and the
    // keys still reach the history.
    typeInto(field(w->form, "ExpEd"), "300");
    QVERIFY(qobject_cast<TNumEdit*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field(w->form, "ExpEd")->text(), QStringLiteral("230"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(field(w->form, "ExpEd")->text(), QStringLiteral("300"));
    // A value typed and not yet left is a step of its own, undone at once.
    QWidget* fuel = field(w->form, "FuelEd");
    fuel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fuel, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fuel, QStringLiteral("77"));
    QTest::keyClick(fuel, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field(w->form, "FuelEd")->text(), QStringLiteral("40"));
    QCOMPARE(field(w->form, "ExpEd")->text(), QStringLiteral("300"));
}

void TestVeldorHistory::classChangeTakesItsMovementAlong_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("unitsOwnUndo");
    // Twin's movement is its class's MVT (3), as a commit writes it; Lost
    // Class has a class the catalogue lacks, so its movement (17) is the
    // file's own and nothing could give it back but the step itself.
    QTest::newRow("movement of the class, Edit undo") << 3 << false;
    QTest::newRow("movement of the class, unit's Undo") << 3 << true;
    QTest::newRow("movement of its own, Edit undo") << 11 << false;
    QTest::newRow("movement of its own, unit's Undo") << 11 << true;
}

// A new class brings the movement of its catalogue entry; both are one step,
// and taking the step back (or the unit's own Undo) brings back the old
// movement byte with the class, so that saving gives the original bytes.
void TestVeldorHistory::classChangeTakesItsMovementAlong()
{
    QFETCH(int, slot);
    QFETCH(bool, unitsOwnUndo);
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    SavedGameBuilder game = standardGame();
    sample::UnitValues twin = unit("Twin", 1, 5, 100);
    twin.movement = 3;
    game.SetUnit(3, twin);
    const QString path = home.writeGame("class.sav", game);
    const QByteArray original = fileBytes(path);
    const qint64 U = game.UnitTableOffset();
    auto w = showWindow();
    openByButton(*w, path);
    TUnitForm chooser;
    w->form.setUnitForm(&chooser);
    clickEntry(list(w->form, "AlliedLB"), slot);
    QCOMPARE(w->form.CurSlot(), qint16(slot));
    const TroupRecord before = slotIn(original, U, slot);
    QCOMPARE(w->form.Document().Unit(qint16(slot)), before);
    QCOMPARE(w->form.History()->count(), 0);

    chooseClass(7);
    click(child<QPushButton>(&w->form, "ChTypBtn"));
    QVERIFY(tarvik::test::activate(&w->form));
    QCOMPARE(w->form.History()->count(), 1);
    TroupRecord changed = before;
    changed.SetUnitClass(7);
    changed.SetMovement(10);
    QCOMPARE(w->form.Document().Unit(qint16(slot)), changed);

    if (unitsOwnUndo) {
        click(child<TWin95SpeedButton>(&w->form, "UndoBtn"));
        QCOMPARE(w->form.History()->count(), 2);
    } else {
        act(w->form, "UndoChange1")->trigger();
        QCOMPARE(w->form.History()->index(), 0);
    }
    QCOMPARE(child<QLineEdit>(&w->form, "UnTypEd")->text(), w->form.Document().EquipmentName(before.UnitClass()));
    QCOMPARE(w->form.Document().Unit(qint16(slot)).Movement(), before.Movement());
    QCOMPARE(w->form.Document().Unit(qint16(slot)), before);

    // Done again, the new class comes with its movement once more.
    if (unitsOwnUndo) {
        act(w->form, "UndoChange1")->trigger();
        QCOMPARE(w->form.Document().Unit(qint16(slot)), changed);
        act(w->form, "RedoChange1")->trigger();
    } else {
        act(w->form, "RedoChange1")->trigger();
        QCOMPARE(w->form.Document().Unit(qint16(slot)), changed);
        act(w->form, "UndoChange1")->trigger();
    }
    QCOMPARE(w->form.Document().Unit(qint16(slot)), before);

    click(child<TWin95SpeedButton>(&w->form, "SaveBtn"));
    QVERIFY(w->form.FileSaved());
    const QByteArray saved = fileBytes(path);
    QCOMPARE(slotIn(saved, U, slot), before);
    // Rangers, current after the Open, is written in the form a commit
    // gives it; every other slot is as it was.
    for (int s = 2; s <= savlayout::SlotCount; ++s) QCOMPARE(slotIn(saved, U, s), slotIn(original, U, s));
}

void TestVeldorHistory::maxAllIsOneStep()
{
    Home home;
    auto w = open(home);
    clickEntry(list(w->form, "AxisLB"), 2);
    const Shown before = shown(w->form);
    QList<TroupRecord> axisBefore;
    for (int slot : {4, 6, 8}) axisBefore << w->form.Document().Unit(qint16(slot));
    click(child<TWin95SpeedButton>(&w->form, "MaxAllBtn"));
    QCOMPARE(w->form.History()->count(), 1);
    QVERIFY(!(w->form.Document().Unit(4) == axisBefore[0]));
    act(w->form, "UndoChange1")->trigger();
    QCOMPARE(w->form.History()->index(), 0);
    QVERIFY(shows(w->form, before, 2));
    int i = 0;
    for (int slot : {4, 6, 8}) QCOMPARE(w->form.Document().Unit(qint16(slot)), axisBefore[i++]);
    act(w->form, "RedoChange1")->trigger();
    QCOMPARE(w->form.Document().Unit(4).Strength(), 15);
    QVERIFY(!entryDead(list(w->form, "AxisLB"), 4));
}

// Every unit stores its encoding bytes (32, 42, 43) and movement as the
// game left them, not as a commit would. Axis slot 4 is selected, Max all
// raises slots 2 to 8, Undo brings slot 2 into view; Save. The units the
// user looked at (slot 1, current after the Open, and slot 4) are written
// as a commit gives them; slot 2, which only the undo showed, keeps its
// bytes, but for a value typed into it afterwards.
void TestVeldorHistory::maxAllUndoneKeepsTheBytesOfTheUnitItShows_data()
{
    QTest::addColumn<QString>("typed"); // into StrEd after the undo
    QTest::newRow("nothing typed") << QString();
    QTest::newRow("a strength typed") << QStringLiteral("3");
}

void TestVeldorHistory::maxAllUndoneKeepsTheBytesOfTheUnitItShows()
{
    QFETCH(QString, typed);
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    SavedGameBuilder g(16);
    for (int slot = 1; slot <= 8; ++slot) {
        TroupRecord rec = sample::MakeUnit(unit(qPrintable(QStringLiteral("Unit %1").arg(slot)), slot % 2 ? 1 : 2,
                                                5 + slot, 100 + slot),
                                           quint32(100 + slot));
        rec.SetByte(32, 7);
        rec.SetByte(42, 9);
        rec.SetByte(43, 5);
        g.SetUnit(slot, rec);
    }
    const QString path = home.writeGame("bytes.sav", g);
    const QByteArray original = fileBytes(path);
    const qint64 U = g.UnitTableOffset();
    auto w = showWindow();
    openByButton(*w, path);
    clickEntry(list(w->form, "AxisLB"), 4);
    click(child<TWin95SpeedButton>(&w->form, "MaxAllBtn"));
    act(w->form, "UndoChange1")->trigger();
    QCOMPARE(w->form.CurSlot(), qint16(2));
    QCOMPARE(w->form.Document().Unit(2), slotIn(original, U, 2));
    if (!typed.isEmpty()) typeInto(field(w->form, "StrEd"), typed);
    click(child<TWin95SpeedButton>(&w->form, "SaveBtn"));
    QVERIFY(w->form.FileSaved());

    const QByteArray saved = fileBytes(path);
    TroupRecord two = slotIn(original, U, 2);
    if (!typed.isEmpty()) two.SetStrength(typed.toInt());
    QCOMPARE(slotIn(saved, U, 2), two);
    for (const int looked : {1, 4}) {
        const TroupRecord rec = slotIn(saved, U, looked);
        QCOMPARE(int(rec.Byte(32)), 1);
        QCOMPARE(int(rec.Byte(42)), 0);
        QCOMPARE(int(rec.Byte(43)), 0);
    }
    for (int slot = 3; slot <= savlayout::SlotCount; ++slot)
        if (slot != 4) QCOMPARE(slotIn(saved, U, slot), slotIn(original, U, slot));
}

void TestVeldorHistory::openEmptiesTheHistory()
{
    Home home;
    QString path;
    auto w = open(home, &path);
    typeInto(field(w->form, "StrEd"), "3");
    QCOMPARE(w->form.History()->count(), 1);
    MessageBox::queueAnswer(MsgResult::No);
    openByButton(*w, path);
    QCOMPARE(w->form.History()->count(), 0);
    QVERIFY(!act(w->form, "UndoChange1")->isEnabled());
}

void TestVeldorHistory::reviewRows()
{
    Home home;
    auto w = open(home);
    typeInto(field(w->form, "StrEd"), "12");
    typeInto(field(w->form, "AxPrestEd"), "950");
    clickEntry(list(w->form, "AlliedLB"), 5);
    TUnitForm chooser;
    w->form.setUnitForm(&chooser);
    chooseClass(7);
    click(child<QPushButton>(&w->form, "ChTypBtn"));
    QVERIFY(tarvik::test::activate(&w->form));
    typeInto(field(w->form, "ExpEd"), "130"); // still in the fields, not stored

    QStringList rows;
    qint16 chosenAfterDoubleClick = 0;
    auto run = whenShown<ReviewDialog>([&](ReviewDialog* d) {
        QVERIFY(!child<QLabel>(d, "NoChanges")->isVisible());
        auto* tree = child<QTreeWidget>(d, "ChangeList");
        rows = rowTexts(tree);
        // The columns fill the list's width, none cut below its texts.
        int widths = 0;
        for (int c = 0; c < tree->columnCount(); ++c) {
            widths += tree->header()->sectionSize(c);
            for (int r = 0; r < tree->topLevelItemCount(); ++r)
                QVERIFY(tree->header()->sectionSize(c)
                        >= tree->fontMetrics().horizontalAdvance(tree->topLevelItem(r)->text(c)));
        }
        QCOMPARE(widths, tree->viewport()->width());
        QVERIFY(tarvik::test::keepScreenshot(d->grab().toImage(), QStringLiteral("review-changes")));
        // A double click on Rangers' row selects Rangers.
        QTreeWidgetItem* item = tree->topLevelItem(1);
        const QRect r = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        chosenAfterDoubleClick = w->form.CurSlot();
        child<QPushButton>(d, "OkBtn")->click();
    });
    act(w->form, "ReviewChanges1")->trigger();
    QVERIFY(run->shown);
    // Rangers' movement follows its class (Sherman, 7) once it is stored.
    QCOMPARE(rows, (QStringList{
                       "Axis|||Prestige|900|950",
                       "Allied|1|Rangers|Strength|9|12",
                       "Allied|1|Rangers|Movement|5|7",
                       "Allied|5|Twin|Experience|120|130",
                       "Allied|5|Twin|Class|Grenadier 43|Fighter X",
                       "Allied|5|Twin|Movement|2|10",
                   }));
    QCOMPARE(chosenAfterDoubleClick, qint16(1));
}

void TestVeldorHistory::reviewNoChanges()
{
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    // A unit whose stored form is the one a commit gives (the movement of
    // its class): selecting it changes nothing.
    SavedGameBuilder game(16);
    sample::UnitValues plain = unit("Plain", 1, 5);
    plain.movement = 3;
    game.SetUnit(1, plain);
    auto w = showWindow();
    openByButton(*w, home.writeGame(QStringLiteral("plain.sav"), game));
    bool noChangesShown = false, checked = true;
    QString text;
    auto run = whenShown<ReviewDialog>([&](ReviewDialog* d) {
        noChangesShown = !child<QLabel>(d, "NoChanges")->isHidden() && child<QTreeWidget>(d, "ChangeList")->isHidden();
        text = child<QLabel>(d, "NoChanges")->text();
        // Centred in the place the list would take, not squeezed below it.
        QVERIFY(child<QLabel>(d, "NoChanges")->alignment() & Qt::AlignHCenter);
        QVERIFY(child<QLabel>(d, "NoChanges")->alignment() & Qt::AlignVCenter);
        QVERIFY(child<QLabel>(d, "NoChanges")->height() > d->height() / 2);
        QVERIFY(tarvik::test::keepScreenshot(d->grab().toImage(), QStringLiteral("review-no-changes")));
        checked = child<QCheckBox>(d, "BeforeSaveBox")->isChecked();
        // The check box is the setting: on from now.
        child<QCheckBox>(d, "BeforeSaveBox")->setChecked(true);
        d->accept();
    });
    act(w->form, "ReviewChanges1")->trigger();
    QVERIFY(run->shown);
    QVERIFY(noChangesShown);
    QCOMPARE(text, QStringLiteral("No changes."));
    QVERIFY(!checked);
    QVERIFY(w->form.Settings().ReviewBeforeSave());
    QVERIFY(fileBytes(SettingsFilePath()).contains("ReviewBefore=1"));
}

void TestVeldorHistory::reviewBeforeSave_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK saves") << true;
    QTest::newRow("Cancel does not") << false;
}

void TestVeldorHistory::reviewBeforeSave()
{
    QFETCH(bool, ok);
    Home home;
    QString path;
    auto w = open(home, &path);
    TSettings().SetReviewBeforeSave(true);
    const QByteArray before = fileBytes(path);
    typeInto(field(w->form, "StrEd"), "12");
    QStringList rows;
    QString okText;
    auto run = whenShown<ReviewDialog>([&](ReviewDialog* d) {
        rows = rowTexts(child<QTreeWidget>(d, "ChangeList"));
        okText = child<QPushButton>(d, "OkBtn")->text();
        child<QPushButton>(d, ok ? "OkBtn" : "CancelBtn")->click();
    });
    click(child<TWin95SpeedButton>(&w->form, "SaveBtn"));
    QVERIFY(run->shown);
    QVERIFY(rows.contains(QStringLiteral("Allied|1|Rangers|Strength|9|12")));
    QCOMPARE(okText, QStringLiteral("Save"));
    QCOMPARE(fileBytes(path) != before, ok);
    QCOMPARE(w->form.FileSaved(), ok);
}

void TestVeldorHistory::restoreFirstGenerationAndUndoIt()
{
    Home home;
    QString path;
    auto w = open(home, &path);
    const QByteArray beforeFirstSave = fileBytes(path);
    for (const char* strength : {"11", "12", "13"}) {
        typeInto(field(w->form, "StrEd"), QString::fromLatin1(strength));
        click(child<TWin95SpeedButton>(&w->form, "SaveBtn"));
    }
    const QByteArray beforeRestore = fileBytes(path);
    QCOMPARE(BackupGenerations().List(path).size(), size_t(3));

    // The list: the backup file, then generations 3, 2, 1.
    auto restore = [&](int row, QStringList* sources, QStringList* differ) {
        return whenShown<RestoreDialog>([=](RestoreDialog* d) {
            auto* tree = child<QTreeWidget>(d, "BackupList");
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                if (sources) *sources << tree->topLevelItem(i)->text(0);
                if (differ) *differ << tree->topLevelItem(i)->text(3);
            }
            tree->setCurrentItem(tree->topLevelItem(row));
            child<QPushButton>(d, "RestoreBtn")->click();
        });
    };
    QStringList sources, differ;
    MessageBox::queueAnswer(MsgResult::Yes);
    auto run = restore(3, &sources, &differ);
    act(w->form, "RestoreBackup1")->trigger();
    QVERIFY(run->shown);
    QCOMPARE(sources, (QStringList{"hist.VDB", "Generation 3", "Generation 2", "Generation 1"}));
    QCOMPARE(differ, (QStringList{"1", "1", "1", "1"}));
    QVERIFY(MessageBox::shown().last().text.startsWith(QStringLiteral("Replace hist.sav with Generation 1?")));
    QCOMPARE(fileBytes(path), beforeFirstSave);
    // The editor shows the restored file.
    QCOMPARE(field(w->form, "StrEd")->text(), QStringLiteral("9"));
    QVERIFY(w->form.FileSaved() || !w->form.windowTitle().endsWith(QStringLiteral(" *")));

    // The file the restore replaced is the newest generation: restoring it
    // undoes the restore.
    sources.clear();
    MessageBox::queueAnswer(MsgResult::Yes);
    run = restore(1, &sources, nullptr);
    act(w->form, "RestoreBackup1")->trigger();
    QCOMPARE(sources.mid(0, 2), (QStringList{"hist.VDB", "Generation 4"}));
    QCOMPARE(fileBytes(path), beforeRestore);
    QCOMPARE(field(w->form, "StrEd")->text(), QStringLiteral("13"));

    // No answers Yes: nothing is written.
    MessageBox::queueAnswer(MsgResult::No);
    run = restore(3, nullptr, nullptr);
    act(w->form, "RestoreBackup1")->trigger();
    QCOMPARE(fileBytes(path), beforeRestore);
}

void TestVeldorHistory::restoreRefusesABackupOfAnotherScenario()
{
    Home home;
    QString path;
    auto w = open(home, &path);
    // save1.SAV and save1.sav share one backup name.
    standardGame(17).WriteTo(BackupName(path));
    const QByteArray before = fileBytes(path);
    auto run = whenShown<RestoreDialog>([](RestoreDialog* d) { child<QPushButton>(d, "RestoreBtn")->click(); });
    act(w->form, "RestoreBackup1")->trigger();
    QVERIFY(run->shown);
    QVERIFY(shownTexts().last().contains(QStringLiteral("does not fit")));
    QCOMPARE(fileBytes(path), before);
}

void TestVeldorHistory::eleventhSaveDropsTheOldestGeneration()
{
    Home home;
    QString path;
    auto w = open(home, &path);
    QByteArray beforeSecond;
    for (int i = 1; i <= 11; ++i) {
        if (i == 2) beforeSecond = fileBytes(path);
        typeInto(field(w->form, "StrEd"), QString::number(i));
        click(child<TWin95SpeedButton>(&w->form, "SaveBtn"));
    }
    QStringList sources;
    auto run = whenShown<RestoreDialog>([&](RestoreDialog* d) {
        auto* tree = child<QTreeWidget>(d, "BackupList");
        for (int i = 0; i < tree->topLevelItemCount(); ++i) sources << tree->topLevelItem(i)->text(0);
        d->reject();
    });
    act(w->form, "RestoreBackup1")->trigger();
    QVERIFY(run->shown);
    QCOMPARE(sources.size(), 11);
    QCOMPARE(sources[1], QStringLiteral("Generation 11"));
    QCOMPARE(sources.last(), QStringLiteral("Generation 2"));
    // The oldest kept is the file as it was before the second save.
    QCOMPARE(BackupGenerations().Read(BackupGenerations().List(path).back()), std::optional<QByteArray>(beforeSecond));
}

void TestVeldorHistory::recentFilesAfterThreeOpensAndADeletedFile()
{
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    QStringList paths;
    for (const char* name : {"a.sav", "b.sav", "c.sav"}) paths << home.writeGame(QString::fromLatin1(name), standardGame());
    auto w = showWindow();
    for (const QString& p : paths) {
        MessageBox::queueAnswer(MsgResult::No);
        openByButton(*w, p);
    }
    // Opening one again moves it to the top.
    MessageBox::queueAnswer(MsgResult::No);
    openByButton(*w, paths[0]);
    QCOMPARE(w->form.RecentFiles(), (QStringList{paths[0], paths[2], paths[1]}));
    QStringList texts;
    for (QAction* a : child<QMenu>(&w->form, "File1")->actions())
        if (a->objectName().startsWith(QStringLiteral("Recent"))) texts << a->text();
    QCOMPARE(texts, (QStringList{"&1 a.sav", "&2 c.sav", "&3 b.sav"}));

    // Remembered in the settings: a new window has the same list.
    w.reset();
    w = showWindow();
    QCOMPARE(w->form.RecentFiles(), (QStringList{paths[0], paths[2], paths[1]}));

    // A file that is gone: a message, and it leaves the list.
    QFile::remove(paths[2]);
    MessageBox::clearShown();
    act(w->form, "Recent2")->trigger();
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("The file %1 no longer exists.").arg(paths[2])});
    QCOMPARE(w->form.RecentFiles(), (QStringList{paths[0], paths[1]}));
    QVERIFY(!w->form.HasOpenFile());
    act(w->form, "Recent2")->trigger();
    QCOMPARE(w->form.FileName(), paths[1]);
}

void TestVeldorHistory::findSelectsTheSecondOfTwoThatShareAName()
{
    Home home;
    auto w = open(home);
    typeInto(field(w->form, "StrEd"), "12"); // committed when another unit is found
    QStringList lines;
    auto run = whenShown<FindDialog>([&](FindDialog* d) {
        QTest::keyClicks(child<QLineEdit>(d, "FindText"), QStringLiteral("WI"));
        auto* found = child<QListWidget>(d, "FoundList");
        for (int i = 0; i < found->count(); ++i) lines << found->item(i)->text();
        QCOMPARE(found->currentRow(), 0);
        const QRect r = found->visualItemRect(found->item(1));
        QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(found->viewport(), Qt::LeftButton, {}, r.center());
    });
    act(w->form, "FindUnit1")->trigger();
    QVERIFY(run->shown);
    QCOMPARE(lines, (QStringList{"Allied 3: Twin, strength 5, Grenadier 43", "Allied 5: Twin, strength 6, Grenadier 43",
                                 "Axis 6: twin, strength 7, Tiger I"}));
    QCOMPARE(w->form.CurSlot(), qint16(5));
    QCOMPARE(list(w->form, "AlliedLB")->selectedSlot(), qint16(5));
    QCOMPARE(w->form.Document().Unit(1).Strength(), 12);
    QCOMPARE(field(w->form, "StrEd")->text(), QStringLiteral("6"));
}

void TestVeldorHistory::findKeysMoveTheHighlight()
{
    Home home;
    auto w = open(home);
    bool focusKept = false;
    auto run = whenShown<FindDialog>([&](FindDialog* d) {
        auto* text = child<QLineEdit>(d, "FindText");
        // The keys of a user who sees the dialog: once it is the active
        // window with the text field focused.
        if (!QTest::qWaitForWindowActive(d)) return;
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(text), 5000);
        QTest::keyClicks(text, QStringLiteral("twin"));
        QTest::keyClick(text, Qt::Key_Down);
        QTest::keyClick(text, Qt::Key_Down);
        QTest::keyClick(text, Qt::Key_Down); // stays on the last line
        QTest::keyClick(text, Qt::Key_Up);
        focusKept = QApplication::focusWidget() == text;
        QTest::keyClick(text, Qt::Key_Return);
    });
    act(w->form, "FindUnit1")->trigger();
    QVERIFY(run->shown);
    QVERIFY(focusKept);
    QCOMPARE(w->form.CurSlot(), qint16(5));
}

// The found unit's side list takes the focus, so the next Down moves within
// that list from the found unit (and not within the list used before).
void TestVeldorHistory::findFocusesTheFoundUnitsList()
{
    Home home;
    auto w = open(home);
    QListWidget* allied = list(w->form, "AlliedLB");
    QListWidget* axis = list(w->form, "AxisLB");
    QVERIFY(tarvik::test::activate(&w->form));
    allied->setFocus(Qt::OtherFocusReason);
    auto run = whenShown<FindDialog>([&](FindDialog* d) {
        auto* text = child<QLineEdit>(d, "FindText");
        if (!QTest::qWaitForWindowActive(d)) return;
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(text), 5000);
        QTest::keyClicks(text, QStringLiteral("panzer"));
        QTest::keyClick(text, Qt::Key_Return);
    });
    QTest::keyClick(&w->form, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(run->shown);
    QCOMPARE(w->form.CurSlot(), qint16(2));
    QVERIFY(tarvik::test::activate(&w->form));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(axis));
    QTest::keyClick(axis, Qt::Key_Down);
    QCOMPARE(w->form.CurSlot(), qint16(4)); // the Axis unit after Panzer Lehr
    QCOMPARE(list(w->form, "AxisLB")->selectedSlot(), qint16(4));
}

QTEST_MAIN(TestVeldorHistory)
#include "tst_veldor_history.moc"
