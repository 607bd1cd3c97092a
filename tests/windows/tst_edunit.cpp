// SPDX-License-Identifier: GPL-3.0-or-later
// The class and transport chooser, driven through its real widgets: what it
// lists under each unit type, what it shows of the highlighted entry, which
// entry a choice yields, and how it closes.

#include "model/EquipList.h"
#include "support/Screenshots.h"
#include "support/TestEnv.h"
#include "tools/SampleData.h"
#include "windows/Edunit.h"

#include <QTableView>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tarvik;
using sample::EquipValues;

namespace {

// Indices into the chooser's list of types, as TypesBox and UnitTypeNames() number them. The unit
// types run from 0 to 17, and 18 is "All", the item behind them, which filters nothing.
constexpr int kFighter = 8;
// No catalogue entry has this type, so choosing it gives an empty list.
constexpr int kCarrier = 14;
constexpr int kAll = 18;

// Values that differ from row to row and from entry to entry.
EquipValues valuesFor(int no, quint8 tt = 0)
{
    // Each entry gets its own block of 20 numbers and uses 13 of them, so no value occurs in two
    // entries. Entry 3 runs from 61 (MVT) to 73 (CD), entry 6 from 121 to 133. A quint8 holds this
    // up to entry 12, whose last value is 253; entry 13 would wrap round.
    EquipValues v;
    const int b = no * 20;
    v.MVT = quint8(b + 1); v.SPT = quint8(b + 2); v.FUEL = quint8(b + 3); v.AMM = quint8(b + 4);
    v.INT = quint8(b + 5); v.RNG = quint8(b + 6); v.SA = quint8(b + 7); v.HA = quint8(b + 8);
    v.AA = quint8(b + 9); v.NA = quint8(b + 10); v.GD = quint8(b + 11); v.AD = quint8(b + 12);
    v.CD = quint8(b + 13); v.TT = tt;
    return v;
}

// One row of the catalogue. The type is 16 bits wide so that a row can fill both type bytes of the
// record: the high byte lands at 19, the low byte at 20. A plain type such as 8 therefore leaves
// byte 19 at zero.
struct Entry {
    const char* name;
    quint16 type;
    quint8 tt;
};

// The catalogue of most tests, numbered from 1 in this order.
const Entry kCatalogue[] = {
    {"Grenadier", 0, 0},
    {"Panther", 1, 1},
    {"Hawk", kFighter, 2},
    {"Oddity", 0x0108, 0},   // byte 19 is 1: no unit type
    {"Swift", kFighter, 2},
    {"Hawk", kFighter, 3},   // same name as entry 3, other values
    {"Mystery", kFighter, 9},
    {"Barge", 17, 3},
    {"Backwards", 0x0800, 0}, // byte 19 is 8, byte 20 is 0: no unit type either
    {"Longest name here19", 1, 255},
};
// Taken from the array, so a row added at its end is counted by itself. The numbers written out in
// the data tables below still have to be changed by hand.
constexpr int kCatalogueSize = int(sizeof kCatalogue / sizeof kCatalogue[0]);

// Builds the record of catalogue entry `no`, counted from 1, hence the index no - 1; 0 or a number
// past the end would read outside the array. The tests use it both to fill the list and to work
// out what the grid and the choice must show, so the two cannot drift apart.
EquipRecord catalogueRecord(int no)
{
    const Entry& e = kCatalogue[no - 1];
    return sample::MakeEquip(QString::fromLatin1(e.name), e.type, valuesFor(no, e.tt), quint32(no));
}

// Adds the entries in catalogue order under the numbers 1 to 10. Under "All", line n of the
// chooser is therefore entry n + 1, a rule that several tests below rely on.
void fillCatalogue(TEquipList& list)
{
    for (int no = 1; no <= kCatalogueSize; ++no)
        list.Add(catalogueRecord(no), EquipNo(no));
}

// The list's lines as the view has them.
int lineCount(const TUnitForm& form)
{
    return form.ListBox->model()->rowCount();
}

QModelIndex lineIndex(const TUnitForm& form, int line)
{
    return form.ListBox->model()->index(line, 0);
}

// Gives -1 when no line is current, since an invalid model index has row -1.
int currentLine(const TUnitForm& form)
{
    return form.ListBox->currentIndex().row();
}

// Only the names are read here. The two entries called Hawk look the same in the result, so a test
// that must tell them apart also compares the grid.
QStringList listLines(const TUnitForm& form)
{
    QStringList lines;
    for (int i = 0; i < lineCount(form); ++i)
        lines << lineIndex(form, i).data().toString();
    return lines;
}

QStringList namesOf(const QList<int>& numbers)
{
    QStringList names;
    for (int no : numbers)
        names << QString::fromLatin1(kCatalogue[no - 1].name);
    return names;
}

// Column 1 of the grid as the rows list them.
QStringList gridValues(const TUnitForm& form)
{
    // Needs an item in every cell of column 1, because item() gives null for a cell without one. A
    // grid that shows no entry is thus expected to hold empty texts, not missing items.
    QStringList values;
    for (int row = 0; row < form.InfoGr->rowCount(); ++row)
        values << form.InfoGr->item(row, 1)->text();
    return values;
}

// The 14 texts the grid must show for a record, in the order of its rows: 13 plain numbers, then
// the target type.
QStringList expectedGrid(const EquipRecord& r)
{
    QStringList values;
    for (int v : {r.MVT(), r.SPT(), r.FUEL(), r.AMM(), r.INT(), r.RNG(), r.SA(), r.HA(), r.AA(),
                  r.NA(), r.GD(), r.AD(), r.CD()})
        values << QString::number(v);
    // Target types 0 to 3 have a word; a higher one shows as its number. Entry 8 with 3 gives
    // "Ship", entry 7 with 9 gives "9".
    static const char* const names[] = {"Soft", "Hard", "Plane", "Ship"};
    values << (r.TT() <= 3 ? QString::fromLatin1(names[r.TT()]) : QString::number(r.TT()));
    return values;
}

// Looks the button up by its text, so it does not depend on the order in which findChildren
// returns the buttons. It relies on no two types having the same name, and gives null when no
// button bears the text.
QRadioButton* typeButton(const TUnitForm& form, int index)
{
    const QString text = TUnitForm::UnitTypeNames().at(index);
    for (QRadioButton* b : form.TypesBox->findChildren<QRadioButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void clickType(TUnitForm& form, int index)
{
    QRadioButton* b = typeButton(form, index);
    // A failed check in a helper leaves only the helper. The calling test is marked as failed but
    // runs on.
    QVERIFY(b);
    // The press lands 8 pixels in from the left edge, near the round mark, whatever the length of
    // the text.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// The point is in the coordinates of the list's viewport, so clicks on it have to go to the
// viewport and not to ListBox itself. The line must be in view without scrolling; ten lines of 13
// pixels take 130 of the list's 253.
QPoint lineCentre(const TUnitForm& form, int line)
{
    return form.ListBox->visualRect(lineIndex(form, line)).center();
}

void clickLine(TUnitForm& form, int line)
{
    QTest::mouseClick(form.ListBox->viewport(), Qt::LeftButton, {}, lineCentre(form, line));
}

// A person's double click: a click, then the second press as a double click.
void doubleClickAt(QWidget* viewport, QPoint pos)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
}

// Runs the chooser and lets `act` work on the open dialog. Whatever `act`
// leaves open is closed with Cancel, so that no test can wait forever.
int runChooser(TUnitForm& form, TEquipList& list, const std::function<void()>& act)
{
    bool acted = false;
    // Has to be set up before Execute, which does not return until the dialog is closed. The event
    // loop that runs inside Execute then fires the timer with the dialog open.
    QTimer::singleShot(0, &form, [&] {
        // Key presses and focus checks need an active window, so `act` does not start before that.
        if (QTest::qWaitForWindowActive(&form))
            act();
        else
            QTest::qFail("chooser never became active", __FILE__, __LINE__);
        // Set even when the window never became active, so that the message after Execute appears
        // only if this function did not run at all.
        acted = true;
        // A failed QCOMPARE inside `act` returns from `act` alone and can leave the dialog open.
        // Execute would then go on waiting.
        if (form.isVisible())
            form.CancelBtn->click();
    });
    const int result = form.Execute(list);
    if (!acted)
        QTest::qFail("the chooser was not shown", __FILE__, __LINE__);
    return result;
}

} // namespace

// Each test fills its own list and form and hands runChooser a function that works on the open
// dialog. What must hold while it is open is checked in that function; the result and the Chosen
// fields are checked after it has closed. Reusing one form for a second run is deliberate: it
// shows what the chooser keeps between openings and what it resets.
class TestEdunit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::scriptDialogs(); }

    void firstOpeningListsEverything()
    {
        TEquipList list;
        fillCatalogue(list);
        TUnitForm form;
        QList<int> all;
        for (int no = 1; no <= kCatalogueSize; ++no)
            all << no;

        const int result = runChooser(form, list, [&] {
            QCOMPARE(form.TypesBox->ItemIndex(), kAll);
            QVERIFY(typeButton(form, kAll)->isChecked());
            QCOMPARE(listLines(form), namesOf(all));
            QCOMPARE(currentLine(form), 0);
            // Qt keeps the current line and the selected lines apart, so the one does not prove
            // the other.
            QVERIFY(form.ListBox->selectionModel()->isSelected(lineIndex(form, 0)));
            QCOMPARE(gridValues(form), expectedGrid(catalogueRecord(1)));
            QVERIFY(form.ListBox->hasFocus());
        });
        QCOMPARE(result, TUnitForm::ModalCancel);
        // The form points at the caller's list and still does so after closing; typeSetWhileClosed
        // covers what follows from that.
        QCOMPARE(form.EquipList, &list);
    }

    void typeFilter_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("entries");

        // Entries 4 and 9 have a non-zero byte at 19: they appear under "All"
        // only, whichever way their two type bytes are read.
        QTest::newRow("Fighter") << kFighter << QList<int>{3, 5, 6, 7};
        // The numbers are catalogue numbers from 1, in the order in which the lines must appear.
        QTest::newRow("Infantry") << 0 << QList<int>{1};
        QTest::newRow("Tank") << 1 << QList<int>{2, 10};
        QTest::newRow("Naval Trans.") << 17 << QList<int>{8};
        QTest::newRow("All") << kAll << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    }

    void typeFilter()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, entries);

        TEquipList list;
        fillCatalogue(list);
        TUnitForm form;
        // Start from another type, so that "All" is a real change too.
        form.TypesBox->SetItemIndex(kCarrier);
        // The dialog opens on Carrier with no lines at all, so everything seen after the click
        // comes from the change of type.
        runChooser(form, list, [&] {
            clickType(form, type);
            QCOMPARE(form.TypesBox->ItemIndex(), type);
            QCOMPARE(listLines(form), namesOf(entries));
            // A change of type makes the first line current and fills the grid without a click on
            // the list. Reading entries.first() needs at least one entry in each data row; types
            // without entries are tested in emptyList.
            QCOMPARE(currentLine(form), 0);
            QCOMPARE(gridValues(form), expectedGrid(catalogueRecord(entries.first())));
            // Every line shows its own entry's values when clicked.
            for (int line = 0; line < entries.size(); ++line) {
                clickLine(form, line);
                QCOMPARE(gridValues(form), expectedGrid(catalogueRecord(entries.at(line))));
            }
        });
    }

    void filterKeptBetweenOpenings()
    {
        TEquipList list;
        fillCatalogue(list);
        TUnitForm form;

        // Pick a type and a line, then leave with Esc.
        QCOMPARE(runChooser(form, list, [&] {
                     clickType(form, kFighter);
                     clickLine(form, 2);
                     QTest::keyClick(form.ListBox, Qt::Key_Escape);
                     QVERIFY(!form.isVisible());
                 }),
                 TUnitForm::ModalCancel);

        // The next opening shows that type again, from its first line.
        runChooser(form, list, [&] {
            QVERIFY(typeButton(form, kFighter)->isChecked());
            QCOMPARE(listLines(form), namesOf({3, 5, 6, 7}));
            QCOMPARE(currentLine(form), 0);
            QCOMPARE(gridValues(form), expectedGrid(catalogueRecord(3)));
        });
    }

    void typeSetWhileClosed()
    {
        TUnitForm form;
        {
            // A list that is gone once the dialog has closed: the chooser
            // must not touch it again when the type changes in between.
            TEquipList gone;
            fillCatalogue(gone);
            runChooser(form, gone, [] {});
        }
        // By now the first list is destroyed. The change may only be noted, and the next opening
        // must apply it to the new list.
        form.TypesBox->SetItemIndex(kFighter);

        TEquipList list;
        fillCatalogue(list);
        runChooser(form, list, [&] {
            QCOMPARE(listLines(form), namesOf({3, 5, 6, 7}));
            QCOMPARE(gridValues(form), expectedGrid(catalogueRecord(3)));
        });
    }

    void choice_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("chosenNo");

        QTest::newRow("OK on line 0") << kAll << 0 << "ok" << 1;
        QTest::newRow("OK on a clicked line") << kAll << 4 << "ok" << 5;
        QTest::newRow("double click") << kAll << 7 << "double click" << 8;
        QTest::newRow("keyboard: Down, then Enter on OK") << kAll << 1 << "keys" << 2;
        QTest::newRow("earlier of two alike") << kFighter << 0 << "ok" << 3;
        QTest::newRow("later of two alike, OK") << kFighter << 2 << "ok" << 6;
        QTest::newRow("later of two alike, double click") << kAll << 5 << "double click" << 6;
        QTest::newRow("entry without a unit type") << kAll << 3 << "ok" << 4;
        QTest::newRow("19-character name") << kAll << 9 << "double click" << 10;
    }

    void choice()
    {
        QFETCH(int, type);
        QFETCH(int, line);
        QFETCH(QString, how);
        QFETCH(int, chosenNo);

        TEquipList list;
        fillCatalogue(list);
        TUnitForm form;
        // Set before opening, so the chooser comes up already filtered and line numbers from the
        // data row fit at once.
        form.TypesBox->SetItemIndex(type);

        const int result = runChooser(form, list, [&] {
            if (how == "keys") {
                for (int i = 0; i < line; ++i)
                    QTest::keyClick(form.ListBox, Qt::Key_Down);
                QCOMPARE(gridValues(form), expectedGrid(catalogueRecord(chosenNo)));
                // Enter in the list chooses nothing: OK is not the default.
                QTest::keyClick(form.ListBox, Qt::Key_Return);
                QVERIFY(form.isVisible());
                form.OkBtn->setFocus();
                QTest::keyClick(form.OkBtn, Qt::Key_Return);
            } else if (how == "double click") {
                // The grid is not compared here, because the double click has already closed the
                // dialog.
                doubleClickAt(form.ListBox->viewport(), lineCentre(form, line));
            } else {
                clickLine(form, line);
                QCOMPARE(gridValues(form), expectedGrid(catalogueRecord(chosenNo)));
                QTest::mouseClick(form.OkBtn, Qt::LeftButton);
            }
            QVERIFY(!form.isVisible());
        });
        QCOMPARE(result, TUnitForm::ModalOk);
        // The Chosen fields are read after the dialog has closed and must outlast it. A ChosenNo
        // of -1 means that nothing was chosen.
        QCOMPARE(int(form.ChosenNo), chosenNo);
        QCOMPARE(form.ChosenName, QString::fromLatin1(kCatalogue[chosenNo - 1].name));
        QCOMPARE(form.ChosenRec, catalogueRecord(chosenNo));
        // Compares with the value that went in, not with another built record, so a mistake shared
        // by both records would show. For entry 6 it is 121. The target type can be left out, as
        // MVT does not depend on it.
        QCOMPARE(form.ChosenRec.MVT(), valuesFor(chosenNo).MVT);

        // A later opening starts again without a choice.
        runChooser(form, list, [&] { QCOMPARE(int(form.ChosenNo), -1); });
    }

    // The keys move through the lines as in a list box; the values follow.
    void keysMoveThroughTheLines_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("line");
        QTest::newRow("Down, Down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2;
        QTest::newRow("End") << QList<int>{Qt::Key_End} << kCatalogueSize - 1;
        QTest::newRow("End, Up") << QList<int>{Qt::Key_End, Qt::Key_Up} << kCatalogueSize - 2;
        QTest::newRow("End, Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
        QTest::newRow("Right, Left stay") << QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_Left} << 1;
    }

    void keysMoveThroughTheLines()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, line);
        TEquipList list;
        fillCatalogue(list);
        TUnitForm form;
        runChooser(form, list, [&] {
            for (int key : keys)
                QTest::keyClick(form.ListBox, Qt::Key(key));
            QCOMPARE(currentLine(form), line);
            QVERIFY(form.ListBox->selectionModel()->isSelected(lineIndex(form, line)));
            // The form is new and lists everything, so the line plus one is the catalogue number.
            QCOMPARE(gridValues(form), expectedGrid(catalogueRecord(line + 1)));
        });
    }

    void cancel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Cancel button") << "cancel";
        QTest::newRow("window closed") << "close";
    }

    void cancel()
    {
        QFETCH(QString, how);
        TEquipList list;
        fillCatalogue(list);
        TUnitForm form;
        const int result = runChooser(form, list, [&] {
            // Makes another line current first: a highlighted entry must not turn leaving the
            // dialog into a choice.
            clickLine(form, 3);
            if (how == "esc")
                QTest::keyClick(&form, Qt::Key_Escape);
            else if (how == "cancel")
                QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
            else
                form.close();
            QVERIFY(!form.isVisible());
        });
        QCOMPARE(result, TUnitForm::ModalCancel);
    }

    void emptyList_data()
    {
        QTest::addColumn<bool>("withEntries");
        QTest::addColumn<int>("type");
        QTest::newRow("type without entries") << true << kCarrier;
        QTest::newRow("catalogue without entries") << false << kAll;
    }

    // Two ways to an empty list: a filled catalogue with nothing of the chosen type, and a
    // catalogue without entries under "All". Only the first has a way on to a choice.
    void emptyList()
    {
        QFETCH(bool, withEntries);
        QFETCH(int, type);

        TEquipList list;
        if (withEntries)
            fillCatalogue(list);
        TUnitForm form;
        // Show some entry first, so that stale values would show.
        TEquipList full;
        fillCatalogue(full);
        runChooser(form, full, [] {});
        // Changed between the two runs, so the second opening itself has to clear the values of
        // entry 1 that the first one showed.
        form.TypesBox->SetItemIndex(type);

        const int result = runChooser(form, list, [&] {
            QCOMPARE(lineCount(form), 0);
            // All 14 values are blank while the labels in column 0 stay.
            QCOMPARE(gridValues(form), QStringList(14, QString()));
            QCOMPARE(form.InfoGr->item(0, 0)->text(), QStringLiteral("MVT"));

            // Neither OK nor a double click chooses anything or closes.
            QTest::mouseClick(form.OkBtn, Qt::LeftButton);
            QVERIFY(form.isVisible());
            // With no lines there is no line centre to aim at. This point lies where the first
            // line, 13 pixels high, would be.
            doubleClickAt(form.ListBox->viewport(), QPoint(20, 6));
            QVERIFY(form.isVisible());
            QCOMPARE(int(form.ChosenNo), -1);

            if (withEntries) {
                // Another type can be picked and chosen from.
                clickType(form, kAll);
                QCOMPARE(lineCount(form), kCatalogueSize);
                QTest::mouseClick(form.OkBtn, Qt::LeftButton);
                QVERIFY(!form.isVisible());
            } else {
                QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
                QVERIFY(!form.isVisible());
            }
        });
        QCOMPARE(result, withEntries ? TUnitForm::ModalOk : TUnitForm::ModalCancel);
        if (withEntries)
            QCOMPARE(int(form.ChosenNo), 1);
    }

    void targetType_data()
    {
        QTest::addColumn<int>("tt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 0 << "Soft";
        QTest::newRow("1") << 1 << "Hard";
        QTest::newRow("2") << 2 << "Plane";
        QTest::newRow("3") << 3 << "Ship";
        QTest::newRow("4") << 4 << "4";
        QTest::newRow("255") << 255 << "255";
    }

    void targetType()
    {
        QFETCH(int, tt);
        QFETCH(QString, shown);

        // Line 0 is named and shown first; line 1 carries the value tested.
        TEquipList list;
        list.Add(sample::MakeEquip("Named", 0, valuesFor(1, tt == 1 ? 2 : 1)), 1);
        list.Add(sample::MakeEquip("Tested", 0, valuesFor(2, quint8(tt))), 2);
        TUnitForm form;
        runChooser(form, list, [&] {
            QCOMPARE(form.InfoGr->item(13, 0)->text(), QStringLiteral("TT"));
            clickLine(form, 1);
            QCOMPARE(form.InfoGr->item(13, 1)->text(), shown);
        });
    }

    void looks()
    {
        TEquipList list;
        fillCatalogue(list);
        TUnitForm form;
        runChooser(form, list, [&] {
            QVERIFY(test::keepScreenshot(form.grab().toImage(), "tarvik-chooser"));
            QCOMPARE(form.windowTitle(), QStringLiteral("Tarvik Units"));
            QCOMPARE(form.size(), QSize(481, 318));
            QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(form.font().pixelSize(), 12);
            QCOMPARE(form.TypesBox->title(), QStringLiteral("Unit types"));
            const QStringList items = {"Infantry", "Tank", "Recon", "Anti-tank", "Artillery",
                                       "Anti-aircraft", "Air Defense", "Fortification", "Fighter",
                                       "Tac. Bomber", "Level Bomber", "Submarine", "Destroyer",
                                       "Capital ship", "Carrier", "Land Transp.", "Air Transp.",
                                       "Naval Trans.", "All"};
            QCOMPARE(form.TypesBox->ItemCount(), items.size());
            // Item 10 begins the second column, at or beyond the right edge of item 0.
            QVERIFY(typeButton(form, 10)->x() >= typeButton(form, 0)->geometry().right());
            for (int i = 0; i < items.size(); ++i) {
                QRadioButton* b = typeButton(form, i);
                QVERIFY(b);
                QCOMPARE(form.TypesBox->ItemText(i), items.at(i));
                // Two columns, filled one after the other, every item visible.
                QCOMPARE(b->x(), typeButton(form, i < 10 ? 0 : 10)->x());
                // Items 0 to 9 fill the first column and 10 to 18 the second, so i % 10 is the
                // row: item 13 stands level with item 3.
                QCOMPARE(b->y(), typeButton(form, i % 10)->y());
                QVERIFY(form.TypesBox->rect().contains(b->geometry()));
                // The whole text shows.
                QVERIFY2(form.TypesBox->ItemWidth(i) <= b->width(), qPrintable(b->text()));
                // Together with the check before it, this orders three widths: the bare text is
                // narrower than ItemWidth, which is no wider than the button.
                QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) < form.TypesBox->ItemWidth(i));
            }
            const QStringList labels = {"MVT", "SPT", "FUEL", "AMM", "INT", "RNG", "SA",
                                        "HA", "AA", "NA", "GD", "AD", "CD", "TT"};
            for (int row = 0; row < 14; ++row) {
                QCOMPARE(form.InfoGr->item(row, 0)->text(), labels.at(row));
            }
            QCOMPARE(form.InfoGr->columnWidth(0), 40);
            QCOMPARE(form.InfoGr->columnWidth(1), 40);
            QCOMPARE(form.ListBox->visualRect(lineIndex(form, 0)).height(), 13);
            QCOMPARE(form.OkBtn->text(), QStringLiteral("OK"));
            QCOMPARE(form.CancelBtn->text(), QStringLiteral("Cancel"));
            // A default button would be pressed by Enter in the list, which the "keys" case of
            // choice() rules out.
            QVERIFY(!form.OkBtn->isDefault());
            // The three upper boxes end on one line: 11 + 260 and 18 + 253 both give 271.
            QCOMPARE(form.TypesBox->geometry(), QRect(12, 11, 185, 260));
            QCOMPARE(form.InfoGr->geometry(), QRect(207, 18, 98, 253));
            QCOMPARE(form.ListBox->geometry(), QRect(315, 18, 151, 253));
            QCOMPARE(form.OkBtn->geometry(), QRect(291, 283, 80, 22));
            QCOMPARE(form.CancelBtn->geometry(), QRect(386, 283, 80, 22));
            // The object names matter too: gridIsNoTabStop recognises the widgets by them.
            for (const char* name : {"TypesBox", "InfoGr", "ListBox", "OkBtn", "CancelBtn"})
                QVERIFY2(form.findChild<QWidget*>(name), name);
        });
    }

    // All 14 rows of the grid show in its place, without a scroll bar, and
    // the rows share its height; the place and the width stay as laid out.
    void gridShowsEveryRow()
    {
        TEquipList list;
        fillCatalogue(list);
        TUnitForm form;
        runChooser(form, list, [&] {
            QTableWidget* grid = form.InfoGr;
            QCOMPARE(grid->geometry(), QRect(207, 18, 98, 253));
            QVERIFY(!grid->verticalScrollBar()->isVisible());
            QVERIFY(!grid->horizontalScrollBar()->isVisible());
            const QRect viewport = grid->viewport()->rect();
            int total = 0;
            for (int row = 0; row < 14; ++row) {
                const QRect cell = grid->visualRect(grid->model()->index(row, 1));
                QVERIFY2(viewport.contains(cell), qPrintable(QString::number(row)));
                // A row lower than the font would cut its text.
                QVERIFY(grid->rowHeight(row) >= grid->fontMetrics().height());
                total += grid->rowHeight(row);
            }
            // Heights are whole pixels, so rows that share the space evenly may still differ by
            // one.
            QVERIFY(qAbs(grid->rowHeight(0) - grid->rowHeight(13)) <= 1);
            // Less than one pixel per row may stay unused. A viewport 251 high, for instance,
            // holds 14 rows of 17, which is 238, and leaves 13.
            QVERIFY2(viewport.height() - total < 14, qPrintable(QString::number(total)));
            QCOMPARE(grid->item(13, 0)->text(), QStringLiteral("TT"));
            QCOMPARE(grid->item(13, 1)->text(), QStringLiteral("Soft"));
        });
    }

    // Tab walks the list, the buttons and the unit types, never the grid.
    void gridIsNoTabStop()
    {
        TEquipList list;
        fillCatalogue(list);
        TUnitForm form;
        // Declared outside the function so that the checks after closing can read it.
        QStringList path;
        runChooser(form, list, [&] {
            QCOMPARE(QApplication::focusWidget(), form.ListBox);
            // The focus is noted before each Tab, so the first name is the list's own. Finding it
            // a second time among the eight shows that Tab has gone all the way round.
            for (int i = 0; i < 8; ++i) {
                QWidget* focus = QApplication::focusWidget();
                QVERIFY(focus);
                path << focus->objectName();
                // Focus on a widget inside the grid would count as a stop in the grid as well. The
                // path so far is printed on failure.
                QVERIFY2(focus != form.InfoGr && !form.InfoGr->isAncestorOf(focus),
                         qPrintable(path.join(u',')));
                QTest::keyClick(focus, Qt::Key_Tab);
            }
        });
        // Round the dialog and back to the list within a few steps.
        QVERIFY2(path.count(QStringLiteral("ListBox")) >= 2, qPrintable(path.join(u',')));
        QVERIFY(path.contains(QStringLiteral("OkBtn")));
        QVERIFY(path.contains(QStringLiteral("CancelBtn")));
    }
};

// The test class is declared in this .cpp file, so its moc output has to be included after it;
// without that, the code behind Q_OBJECT would be missing at link time.
QTEST_MAIN(TestEdunit)
#include "tst_edunit.moc"
