// SPDX-License-Identifier: GPL-3.0-or-later
// The Units Table and its commands through the real windows: a cell edited
// and the bytes saved, its undo in the main window, a sort, a filter and its
// count, the selection followed both ways, a batch edit, a paste of three
// rows, a CSV export imported back with one change, refused CSV files that
// change nothing, and the window's state kept in the settings.

#include "support/MainWindowFixture.h"

#include "model/UnitTableText.h"
#include "support/DialogDriver.h"
#include "support/Screenshots.h"
#include "support/UnitsFixture.h"
#include "views/BatchEditDialog.h"
#include "views/ChangeList.h"
#include "views/UnitsTable.h"
#include "views/UnitTableModel.h"
#include "views/UnitFilterProxy.h"
#include "windows/Edunit.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>

using namespace tarvik;
using namespace tarvik::test;
using Fx = tarvik::test::UnitsFixture;

namespace {

int columnOf(const char* header)
{
    const auto& columns = TableColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (QLatin1String(columns[i].header) == QLatin1String(header)) return int(i);
    return -1;
}

// The slots of the grid's rows, top to bottom.
QList<int> shownSlots(UnitsTableWindow* t)
{
    QList<int> s;
    for (int r = 0; r < t->Grid->model()->rowCount(); ++r)
        s << t->Grid->model()->index(r, 0).data(UnitTableModel::SlotRole).toInt();
    return s;
}

int rowOf(UnitsTableWindow* t, int slot) { return shownSlots(t).indexOf(slot); }

// The bytes of the fixture game with some records replaced.
QByteArray gameWith(const QMap<int, TroupRecord>& units)
{
    sample::SavedGameBuilder g = Fx::Game();
    for (auto it = units.begin(); it != units.end(); ++it) g.SetUnit(it.key(), it.value());
    return g.Bytes();
}

// Where two saved games differ first: "slot 6 byte 35" (or the offset).
QString firstDifference(const QByteArray& a, const QByteArray& b)
{
    const qint64 U = Fx::Game().UnitTableOffset();
    for (qint64 i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (a[i] == b[i]) continue;
        if (i >= U && i < U + 413 * 49) return QStringLiteral("slot %1 byte %2").arg((i - U) / 49 + 1).arg((i - U) % 49);
        return QStringLiteral("offset %1").arg(i);
    }
    return a.size() == b.size() ? QString() : QStringLiteral("size");
}
#define COMPARE_GAME(actual, expected) QCOMPARE(firstDifference(actual, expected), QString())

// Runs `act` on the next modal dialog as soon as it shows. A dialog that
// `act` leaves open, a failed check in it included, is closed at once and
// reported, so that no test waits for its time to run out.
std::unique_ptr<DialogRun> onNextDialog(std::function<void(QDialog*)> act)
{
    return whenShown<QDialog>(std::move(act));
}

} // namespace

// The dialog came and `act` closed it; the watch ends.
#define VERIFY_DIALOG(run)                                                                                   \
    do {                                                                                                     \
        (run)->timer.stop();                                                                                 \
        QVERIFY2((run)->shown, "no dialog was shown");                                                       \
        QVERIFY2(!(run)->leftOpen, "the dialog was left open");                                              \
    } while (false)
// A refused command shows its message box (scripted) and no dialog; the
// watch ends.
#define VERIFY_NO_DIALOG(run)                                                                                \
    do {                                                                                                     \
        (run)->timer.stop();                                                                                 \
        QVERIFY2(!(run)->shown, "a dialog was shown");                                                       \
    } while (false)

class TestUnitsTable : public QObject {
    Q_OBJECT
    std::unique_ptr<Home> home;
    std::unique_ptr<WindowUnderTest> w;
    QString path;

    UnitsTableWindow* openTable()
    {
        // The shortcut is the active window's: after a dialog the main
        // window gets its turn back.
        if (!activate(&w->form)) return nullptr;
        QTest::keyClick(&w->form, Qt::Key_T, Qt::ControlModifier);
        auto* t = w->form.findChild<UnitsTableWindow*>(QStringLiteral("UnitsTable"));
        if (!t) return nullptr;
        // A window with a parent counts as active with it; wait for its own turn.
        if (!QTest::qWaitFor([t] { return QApplication::activeWindow() == t; })) return nullptr;
        return t;
    }

    // Types `text` into the cell of `slot` in `column` and ends with `end`.
    void typeCell(UnitsTableWindow* t, int slot, const char* column, const QString& text, Qt::Key end = Qt::Key_Return)
    {
        const QModelIndex at = t->Grid->model()->index(rowOf(t, slot), columnOf(column));
        t->Grid->setCurrentIndex(at);
        t->Grid->setFocus();
        QTest::keyClick(t->Grid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY2(qobject_cast<QLineEdit*>(editor), editor ? editor->metaObject()->className() : "none");
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, end);
        QApplication::processEvents();
    }

    // File > Save in the main window, by its keys.
    void save()
    {
        w->form.activateWindow();
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == &w->form; }));
        QTest::keyClick(&w->form, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(w->form.Document().IsSaved());
    }

private slots:
    void init()
    {
        home = std::make_unique<Home>();
        QVERIFY(Fx::Catalogue().WriteTo(home->equipPath));
        home->writeSettings(Home::firstRunValues(false));
        path = home->writeGame(QStringLiteral("army.sav"), Fx::Game());
        w = showWindow();
        openByButton(*w, path);
        QCOMPARE(w->CName->text(), QStringLiteral("1st Marsh Rifles"));
    }
    void cleanup()
    {
        w.reset();
        home.reset();
    }

    void showsEveryListedUnit()
    {
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        QCOMPARE(t->windowTitle(), QStringLiteral("Units Table"));
        QVERIFY(!t->isModal());
        QStringList headers;
        for (int c = 0; c < t->Grid->model()->columnCount(); ++c)
            headers << t->Grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Side", "Slot", "Name", "Class", "Transport", "Strength", "Experience",
                                       "Entrench.", "Fuel", "Ammo", "X-Coord.", "Y-Coord.", "Moved", "Movement", "Dead"}));
        QCOMPARE(shownSlots(t), Fx::Listed());
        QCOMPARE(t->CountLbl->text(), QStringLiteral("7 of 7 units"));
        const QModelIndex moved = t->Grid->model()->index(rowOf(t, 8), columnOf("Moved"));
        QCOMPARE(moved.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(t->Grid->model()->index(rowOf(t, 4), columnOf("Dead")).data().toString(), QStringLiteral("yes"));
        QCOMPARE(t->Grid->model()->index(rowOf(t, 3), columnOf("Class")).data().toString(), QStringLiteral("Scout, Mk \"A\""));
        QApplication::processEvents();
        QVERIFY(test::keepScreenshot(t->grab().toImage(), QStringLiteral("units-table")));
    }

    // A value typed into a cell is one step of the shared history; the
    // save writes its bytes; the main window's Undo takes it back.
    void cellEditSavedAndUndoneInTheMainWindow()
    {
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        typeCell(t, 6, "Fuel", QStringLiteral("99"));
        QCOMPARE(w->form.Document().Unit(6).Fuel(), quint8(99));
        QCOMPARE(w->form.History()->count(), 1);
        QCOMPARE(w->form.History()->text(0), QStringLiteral("Fuel of Storm Rifles: 50 → 99"));
        // Out of its limits: the message of the main window's fields, and no change.
        typeCell(t, 6, "Strength", QStringLiteral("31"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Value must be between 0 and 30")});
        QCOMPARE(MessageBox::shown().last().caption, QStringLiteral("Error"));
        QCOMPARE(w->form.Document().Unit(6).Strength(), quint8(11));
        // A strength stored above the limits (slot 8's 40) taken back
        // unchanged is no change and no warning; another one is refused.
        MessageBox::clearShown();
        typeCell(t, 8, "Strength", QStringLiteral("40"));
        QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(shownTexts().join(u'|')));
        typeCell(t, 8, "Strength", QStringLiteral("41"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Value must be between 0 and 30")});
        QCOMPARE(w->form.Document().Unit(8).Strength(), quint8(40));
        QCOMPARE(w->form.History()->count(), 1);
        // Moved is a check box.
        const QModelIndex moved = t->Grid->model()->index(rowOf(t, 2), columnOf("Moved"));
        QVERIFY(t->Grid->model()->setData(moved, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(w->form.History()->count(), 2);

        save();
        TroupRecord fuel = Fx::Game().Unit(6);
        fuel.SetFuel(99);
        TroupRecord moves = Fx::Game().Unit(2);
        moves.SetMoved(true);
        COMPARE_GAME(fileBytes(path), gameWith({{6, fuel}, {2, moves}}));

        QAction* undo = w->form.findChild<QAction*>(QStringLiteral("UndoChange1"));
        undo->trigger();
        undo->trigger();
        QCOMPARE(w->form.Document().Unit(6).Fuel(), quint8(50));
        QCOMPARE(t->Grid->model()->index(rowOf(t, 6), columnOf("Fuel")).data().toString(), QStringLiteral("50"));
        save();
        COMPARE_GAME(fileBytes(path), Fx::Game().Bytes());
    }

    // A double click on a Class cell opens the chooser for that unit; its
    // choice is one step, and Undo in the table's own menu takes it back.
    // Max all again after one unit of the side was changed: that unit alone
    // takes the Max values, in the table as in the document, as one step
    // that one undo takes back whole; a press that changes nothing is no step.
    void maxAllOverAPartlyMaxedSide()
    {
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        const auto cell = [t](int slot, const char* column) {
            return t->Grid->model()->index(rowOf(t, slot), columnOf(column)).data().toString();
        };
        w->form.activateWindow();
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == &w->form; }));
        click(w->MaxAllBtn);
        QCOMPARE(w->form.History()->count(), 1);
        QCOMPARE(cell(3, "Fuel"), QStringLiteral("255"));

        t->activateWindow();
        QVERIFY(QTest::qWaitFor([t] { return QApplication::activeWindow() == t; }));
        typeCell(t, 3, "Fuel", QStringLiteral("7"));
        typeCell(t, 413, "Strength", QStringLiteral("0"));
        QCOMPARE(w->form.History()->count(), 3);
        QVERIFY(entryDead(w->AlliedLB, 413));
        std::vector<TroupRecord> before;
        for (qint16 slot = 1; slot <= 413; ++slot) before.push_back(w->form.Document().Unit(slot));

        w->form.activateWindow();
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == &w->form; }));
        click(w->MaxAllBtn);
        QCOMPARE(w->form.History()->count(), 4);
        QCOMPARE(w->form.History()->text(3), QStringLiteral("Max all: 3 Allied units"));
        QCOMPARE(cell(3, "Fuel"), QStringLiteral("255"));
        QCOMPARE(cell(413, "Strength"), QStringLiteral("15"));
        QCOMPARE(cell(413, "Dead"), QStringLiteral("no"));
        QVERIFY(!entryDead(w->AlliedLB, 413));
        QCOMPARE(w->StrEd->text(), QString::number(w->form.Document().Unit(w->form.CurSlot()).Strength()));
        QCOMPARE(w->form.Document().Unit(3).Fuel(), quint8(255));
        for (qint16 slot = 1; slot <= 413; ++slot)
            if (slot != 3 && slot != 413) QCOMPARE(w->form.Document().Unit(slot), before[size_t(slot - 1)]);

        w->MaxAll1->trigger();
        QCOMPARE(w->form.History()->count(), 4);

        w->UndoChange1->trigger();
        for (qint16 slot = 1; slot <= 413; ++slot) QCOMPARE(w->form.Document().Unit(slot), before[size_t(slot - 1)]);
        QCOMPARE(cell(3, "Fuel"), QStringLiteral("7"));
        QCOMPARE(cell(413, "Dead"), QStringLiteral("yes"));
        QVERIFY(entryDead(w->AlliedLB, 413));
        QCOMPARE(w->StrEd->text(), QString::number(w->form.Document().Unit(w->form.CurSlot()).Strength()));
        w->RedoChange1->trigger();
        QCOMPARE(cell(3, "Fuel"), QStringLiteral("255"));
        QVERIFY(!entryDead(w->AlliedLB, 413));
    }

    void classCellOpensTheChooser()
    {
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        TUnitForm chooser;
        w->form.setUnitForm(&chooser);
        bool shown = false;
        const auto dialog = onNextDialog([&shown](QDialog* d) {
            auto* form = qobject_cast<TUnitForm*>(d);
            QVERIFY(form);
            shown = true;
            const QAbstractItemModel* lines = form->ListBox->model();
            for (int i = 0; i < lines->rowCount(); ++i)
                if (lines->index(i, 0).data(Qt::UserRole).toInt() == Fx::Panther)
                    QTest::mouseClick(form->ListBox->viewport(), Qt::LeftButton, {},
                                      form->ListBox->visualRect(lines->index(i, 0)).center());
            QTest::mouseClick(form->OkBtn, Qt::LeftButton);
        });
        const QRect cell = t->Grid->visualRect(t->Grid->model()->index(rowOf(t, 2), columnOf("Class")));
        QTest::mouseClick(t->Grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(t->Grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(shown);
        VERIFY_DIALOG(dialog);
        QCOMPARE(w->CName->text(), QStringLiteral("Iron Wolves"));
        QCOMPARE(int(w->form.Document().Unit(2).UnitClass()), int(Fx::Panther));
        QCOMPARE(int(w->form.Document().Unit(2).Movement()), 6);
        QTRY_COMPARE(t->Grid->model()->index(rowOf(t, 2), columnOf("Class")).data().toString(), QStringLiteral("Panther"));
        QVERIFY(t->UndoAct->isEnabled());
        t->UndoAct->trigger();
        QCOMPARE(int(w->form.Document().Unit(2).UnitClass()), int(Fx::Tiger));
        QCOMPARE(w->UnTypEd->text(), QStringLiteral("Tiger"));
        w->form.setUnitForm(nullptr);
    }

    void sortByFuel()
    {
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        QHeaderView* header = t->Grid->horizontalHeader();
        const int fuel = columnOf("Fuel");
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(fuel) + header->sectionSize(fuel) / 2, header->height() / 2));
        // Numbers as numbers: 5 before 15 before 100.
        QCOMPARE(shownSlots(t), (QList<int>{1, 4, 2, 3, 6, 8, 413}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(fuel) + header->sectionSize(fuel) / 2, header->height() / 2));
        QCOMPARE(shownSlots(t), (QList<int>{413, 8, 6, 3, 2, 4, 1}));
    }

    void filterAndCount()
    {
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        QTest::keyClicks(t->FilterEd, QStringLiteral("side=axis type=Tank fuel<20"));
        QCOMPARE(shownSlots(t), (QList<int>{2, 4}));
        QCOMPARE(t->CountLbl->text(), QStringLiteral("2 of 7 units"));
        t->FilterEd->setText(QStringLiteral("side=axis  fule<20"));
        QCOMPARE(t->CountLbl->text(), QStringLiteral("unknown field 'fule' at 12, did you mean fuel?"));
        QCOMPARE(shownSlots(t), (QList<int>{2, 4})); // the last good filter stays
        t->FilterEd->setText(QStringLiteral("wolves"));
        QCOMPARE(shownSlots(t), (QList<int>{2, 8}));
        QCOMPARE(t->CountLbl->text(), QStringLiteral("2 of 7 units"));
        // An edit that takes a unit out of the filter takes its row away.
        t->FilterEd->setText(QStringLiteral("fuel<20"));
        QCOMPARE(t->CountLbl->text(), QStringLiteral("3 of 7 units"));
        typeCell(t, 2, "Fuel", QStringLiteral("40"), Qt::Key_Tab);
        QTRY_COMPARE(t->CountLbl->text(), QStringLiteral("2 of 7 units"));
        QCOMPARE(shownSlots(t), (QList<int>{1, 4}));
    }

    void selectionFollowedBothWays()
    {
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        QCOMPARE(t->SelectedSlots(), std::vector<qint16>{1});
        const QRect cell = t->Grid->visualRect(t->Grid->model()->index(rowOf(t, 4), columnOf("Name")));
        QTest::mouseClick(t->Grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w->CName->text(), QStringLiteral("Black Hounds"));
        QCOMPARE(w->AxisLB->currentRow(), rowOfSlot(w->AxisLB, 4));
        w->form.activateWindow();
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == &w->form; }));
        clickEntry(w->AlliedLB, 413);
        QCOMPARE(t->SelectedSlots(), std::vector<qint16>{413});
    }

    // The batch edit changes the bytes of every matching unit and of no
    // other, in one step.
    void batchEditAxisTanks()
    {
        bool inSightBefore = false, inSightAfter = false;
        const auto dialog = onNextDialog([&](QDialog* d) {
            auto* dialog = qobject_cast<BatchEditDialog*>(d);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Batch Edit"));
            // The change list's columns, the new value's among them, are in
            // sight before and after the preview.
            auto lastColumnInSight = [dialog] {
                QApplication::processEvents();
                const QHeaderView* header = dialog->Changes->header();
                const int last = header->count() - 1;
                return header->sectionViewportPosition(last) + header->sectionSize(last) <=
                       dialog->Changes->viewport()->width();
            };
            inSightBefore = lastColumnInSight();
            QTest::keyClicks(dialog->WhereEd, QStringLiteral("side=axis type=Tank"));
            QCOMPARE(dialog->CountLbl->text(), QStringLiteral("3 of 7 units"));
            QTest::keyClicks(dialog->SetEd, QStringLiteral("exp=300 fuel=cap"));
            click(dialog->PreviewBtn);
            QCOMPARE(dialog->Changes->topLevelItemCount(), 6);
            QCOMPARE(dialog->Changes->topLevelItem(0)->text(2), QStringLiteral("Iron Wolves"));
            QCOMPARE(dialog->Changes->topLevelItem(0)->text(4), QStringLiteral("250"));
            QCOMPARE(dialog->Changes->topLevelItem(0)->text(5), QStringLiteral("300"));
            inSightAfter = lastColumnInSight();
            QVERIFY(test::keepScreenshot(dialog->grab().toImage(), QStringLiteral("batch-edit")));
            click(dialog->ApplyBtn);
        });
        QTest::keyClick(&w->form, Qt::Key_B, Qt::ControlModifier);
        VERIFY_DIALOG(dialog);
        QVERIFY(inSightBefore);
        QVERIFY(inSightAfter);
        QCOMPARE(w->form.History()->count(), 1);
        QCOMPARE(w->form.History()->text(0), QStringLiteral("Batch Edit: exp=300 fuel=cap (3 units)"));
        save();
        QMap<int, TroupRecord> expected;
        for (const auto& [slot, fuel] : {std::pair{2, 60}, {4, 70}, {8, 50}}) {
            TroupRecord rec = Fx::Game().Unit(slot);
            rec.SetExperience(300);
            rec.SetFuel(fuel);
            expected[slot] = rec;
        }
        COMPARE_GAME(fileBytes(path), gameWith(expected));
    }

    // The preview's line counts values and units in the singular where
    // there is one, and names the values a step leaves outside their range
    // (slot 8's strength 40).
    void batchEditPreviewLine_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("line");
        QTest::newRow("one value") << "slot=2" << "fuel=1" << "1 value of 1 unit changes.";
        QTest::newRow("two values of one unit") << "slot=2" << "fuel=1 ammo=1" << "2 values of 1 unit change.";
        QTest::newRow("values of units") << "slot<3" << "fuel=1" << "2 values of 2 units change.";
        QTest::newRow("a value held outside its range")
            << "slot=8" << "str=+1" << "No changes. One value outside its range stays as it is.";
        QTest::newRow("held, and a change")
            << "slot=8" << "str=+1 fuel=1" << "1 value of 1 unit changes. One value outside its range stays as it is.";
    }
    void batchEditPreviewLine()
    {
        QFETCH(QString, where);
        QFETCH(QString, set);
        QFETCH(QString, line);
        QString shown;
        const auto dialog = onNextDialog([&](QDialog* d) {
            auto* dialog = qobject_cast<BatchEditDialog*>(d);
            QVERIFY(dialog);
            QTest::keyClicks(dialog->WhereEd, where);
            QTest::keyClicks(dialog->SetEd, set);
            click(dialog->PreviewBtn);
            shown = dialog->MessageLbl->text();
            dialog->reject();
        });
        QTest::keyClick(&w->form, Qt::Key_B, Qt::ControlModifier);
        VERIFY_DIALOG(dialog);
        QCOMPARE(shown, line);
        QCOMPARE(w->form.History()->count(), 0);
    }

    void setValueOnSelectedRows()
    {
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        t->Grid->selectionModel()->select(t->Grid->model()->index(rowOf(t, 1), 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        t->Grid->selectionModel()->select(t->Grid->model()->index(rowOf(t, 3), 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const auto dialog = onNextDialog([](QDialog* d) {
            auto* dialog = qobject_cast<BatchEditDialog*>(d);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Set Value"));
            QCOMPARE(dialog->CountLbl->text(), QStringLiteral("2 units selected"));
            QTest::keyClicks(dialog->SetEd, QStringLiteral("ent=max"));
            click(dialog->ApplyBtn);
        });
        t->SetValueAct->trigger();
        VERIFY_DIALOG(dialog);
        QCOMPARE(w->form.Document().Unit(1).Entrenchment(), quint8(8));
        QCOMPARE(w->form.Document().Unit(3).Entrenchment(), quint8(8));
        QCOMPARE(w->form.Document().Unit(413).Entrenchment(), quint8(2));
        QCOMPARE(w->form.History()->count(), 1);
    }

    // Three rows copied from the table go back by their slots; three rows
    // of a spreadsheet go to the three selected rows; one step each.
    void pasteThreeRows()
    {
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        QGuiApplication::clipboard()->setText(QStringLiteral("Fuel\tAmmo\tStrength\n1\t2\t3\n4\t5\t6\n7\t8\t9\n"));
        for (const int slot : {2, 4, 6})
            t->Grid->selectionModel()->select(t->Grid->model()->index(rowOf(t, slot), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        t->Grid->selectionModel()->select(t->Grid->model()->index(rowOf(t, 1), 0),
                                          QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        QCOMPARE(t->SelectedSlots(), (std::vector<qint16>{2, 4, 6}));
        QTest::keyClick(t->Grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->form.History()->count(), 1);
        QCOMPARE(int(w->form.Document().Unit(4).Fuel()), 4);
        QCOMPARE(int(w->form.Document().Unit(6).Strength()), 9);

        QTest::keyClick(t->Grid, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.count(u'\n') == 4, qPrintable(copied));
        w->form.findChild<QAction*>(QStringLiteral("UndoChange1"))->trigger();
        QCOMPARE(int(w->form.Document().Unit(4).Fuel()), 5);
        t->Grid->selectionModel()->clearSelection();
        QTest::keyClick(t->Grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->form.History()->index(), 1);
        QCOMPARE(w->form.History()->count(), 1);
        save();
        QMap<int, TroupRecord> expected;
        for (const auto& [slot, f, a, s] : {std::tuple{2, 1, 2, 3}, {4, 4, 5, 6}, {6, 7, 8, 9}}) {
            TroupRecord rec = Fx::Game().Unit(slot);
            rec.SetFuel(f);
            rec.SetAmmo(a);
            rec.SetStrength(s);
            expected[slot] = rec;
        }
        COMPARE_GAME(fileBytes(path), gameWith(expected));
    }

    // Export, one value changed in the text, import: exactly that change.
    void exportChangeImport()
    {
        const QString csv = home->dir.filePath(QStringLiteral("army.csv"));
        FileDialog::queuePath(csv);
        w->form.findChild<QAction*>(QStringLiteral("ExportUnits1"))->trigger();
        QString text = QString::fromUtf8(fileBytes(csv));
        QCOMPARE(text, QString::fromUtf8(ExportCsv(w->form.Document())));
        text.replace(QStringLiteral("Axis,6,Storm Rifles,Rifles,Truck,1,4,11,90,"),
                     QStringLiteral("Axis,6,Storm Rifles,Rifles,Truck,1,4,11,95,"));
        QVERIFY(test::writeBytes(csv, text.toUtf8()));

        FileDialog::queuePath(csv);
        const auto dialog = onNextDialog([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Import Units"));
            auto* list = d->findChild<ChangeList*>();
            QCOMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("experience"));
            click(d->findChild<QPushButton*>(QStringLiteral("OkBtn")));
        });
        w->form.findChild<QAction*>(QStringLiteral("ImportUnits1"))->trigger();
        VERIFY_DIALOG(dialog);
        QCOMPARE(w->form.History()->count(), 1);
        save();
        TroupRecord rec = Fx::Game().Unit(6);
        rec.SetExperience(95);
        COMPARE_GAME(fileBytes(path), gameWith({{6, rec}}));
    }

    void importRefused_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("message");
        QTest::newRow("a slot that does not exist") << QByteArray("Slot,Fuel\n2,1\n999,1\n") << "line 3, Slot: there is no slot 999 (slots are 1 to 413)";
        QTest::newRow("a value out of range") << QByteArray("Slot,Fuel\n2,256\n") << "line 2, Fuel: Value must be between 0 and 255 ('256')";
        QTest::newRow("a duplicated slot") << QByteArray("Slot,Fuel\n2,1\n2,1\n") << "line 3, Slot: slot 2 is also on line 2";
        QTest::newRow("a wrong header") << QByteArray("Slot,Fuell\n2,1\n") << "unknown column 'Fuell' in the header, did you mean Fuel?";
    }
    void importRefused()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, message);
        const QString file = home->dir.filePath(QStringLiteral("bad.csv"));
        QVERIFY(test::writeBytes(file, csv));
        FileDialog::queuePath(file);
        const auto unexpected = onNextDialog([](QDialog*) {});
        w->form.findChild<QAction*>(QStringLiteral("ImportUnits1"))->trigger();
        VERIFY_NO_DIALOG(unexpected);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("bad.csv\n") + message});
        QCOMPARE(w->form.History()->count(), 0);
        for (int slot = 1; slot <= 413; ++slot) QCOMPARE(w->form.Document().Unit(qint16(slot)), Fx::Game().Unit(slot));
    }

    // With a catalogue entry that has no name, a blank Class cell is
    // refused by Import and Paste alike, and is no change for the unit
    // whose class is that entry.
    void emptyClassCell()
    {
        w.reset();
        sample::EquipFileBuilder catalogue = Fx::Catalogue();
        catalogue.Add(QString(), 1); // 7
        QVERIFY(catalogue.WriteTo(home->equipPath));
        sample::SavedGameBuilder game = Fx::Game();
        game.SetUnit(3, Fx::Unit("Grey Lancers", 7, 9, 80, 30, 6, 30, 32));
        QVERIFY(game.WriteTo(path));
        w = showWindow();
        openByButton(*w, path);
        MessageBox::clearShown();

        const QString file = home->dir.filePath(QStringLiteral("blank.csv"));
        QVERIFY(test::writeBytes(file, QByteArrayLiteral("Slot,Fuel,Class\n6,1,Rifles\n2,1,\n")));
        FileDialog::queuePath(file);
        const auto unexpected = onNextDialog([](QDialog*) {});
        w->form.findChild<QAction*>(QStringLiteral("ImportUnits1"))->trigger();
        VERIFY_NO_DIALOG(unexpected);
        const QString empty = QStringLiteral("the cell is empty; give the name of an entry of the equipment file");
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("blank.csv\nline 3, Class: ") + empty});
        QCOMPARE(w->form.History()->count(), 0);
        QCOMPARE(int(w->form.Document().Unit(2).UnitClass()), int(Fx::Tiger));

        // The unit whose class has no name keeps it: nothing to change.
        QVERIFY(test::writeBytes(file, QByteArrayLiteral("Slot,Class\n3,\n")));
        FileDialog::queuePath(file);
        bool noChanges = false;
        const auto dialog = onNextDialog([&](QDialog* d) {
            noChanges = d->findChild<QLabel*>(QStringLiteral("NoChanges"))->isVisible();
            click(d->findChild<QPushButton*>(QStringLiteral("OkBtn")));
        });
        w->form.findChild<QAction*>(QStringLiteral("ImportUnits1"))->trigger();
        QVERIFY(noChanges);
        VERIFY_DIALOG(dialog);
        QCOMPARE(w->form.History()->count(), 0);
        QCOMPARE(int(w->form.Document().Unit(3).UnitClass()), 7);

        // Pasted into the table, the same rule.
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        MessageBox::clearShown();
        QGuiApplication::clipboard()->setText(QStringLiteral("Slot\tClass\n2\t\n"));
        QTest::keyClick(t->Grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("line 2, Class: ") + empty});
        QCOMPARE(w->form.History()->count(), 0);
        QCOMPARE(int(w->form.Document().Unit(2).UnitClass()), int(Fx::Tiger));
    }

    // A name is text of the Windows code page 1252: the side list, the
    // unit's name label and the table show its signs and letters, and the
    // byte the code page leaves free as U+FFFD and its hex digits. The unit
    // is found by that text, and its bytes are saved as they were.
    void namesInTheWindowsCodePage()
    {
        w.reset();
        sample::SavedGameBuilder game = Fx::Game();
        game.SetUnit(3, Fx::Unit("Caf\x80 \x8A\x81 Lancers", Fx::Scout, 9, 80, 30, 6, 30, 32));
        QVERIFY(game.WriteTo(path));
        w = showWindow();
        openByButton(*w, path);
        const QString text = QStringLiteral("Caf\u20AC \u0160\uFFFD81 Lancers");
        QCOMPARE(w->AlliedLB->item(rowOfSlot(w->AlliedLB, 3))->text(), text);
        clickEntry(w->AlliedLB, 3);
        QCOMPARE(w->CName->text(), text);
        QCOMPARE(w->StrEd->IntegerValue(), 9);
        QCOMPARE(int(w->form.CurSlot()), 3);
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        QCOMPARE(t->Grid->model()->index(rowOf(t, 3), columnOf("Name")).data().toString(), text);
        QVERIFY(keepScreenshot(t->grab().toImage(), QStringLiteral("units_table_code_page")));
        QVERIFY(keepScreenshot(w->form.grab().toImage(), QStringLiteral("main_window_code_page")));
        save();
        const qint64 at = game.SlotOffset(3);
        QCOMPARE(fileBytes(path).mid(at, 21), game.Bytes().mid(at, 21));
    }

    // Size, column widths and sort come back at the next start.
    void stateKept()
    {
        UnitsTableWindow* t = openTable();
        QVERIFY(t);
        t->resize(700, 300);
        t->Grid->horizontalHeader()->resizeSection(columnOf("Name"), 222);
        t->Grid->sortByColumn(columnOf("Strength"), Qt::DescendingOrder);
        // Left open: the editor's exit keeps it as it is.
        QVERIFY(w->form.close());
        w.reset();
        w = showWindow();
        openByButton(*w, path);
        t = openTable();
        QVERIFY(t);
        QCOMPARE(t->size(), QSize(700, 300));
        QCOMPARE(t->Grid->horizontalHeader()->sectionSize(columnOf("Name")), 222);
        QCOMPARE(t->Grid->horizontalHeader()->sortIndicatorSection(), columnOf("Strength"));
        QCOMPARE(shownSlots(t).first(), 8);
    }
};

QTEST_MAIN(TestUnitsTable)
#include "tst_units_table.moc"
