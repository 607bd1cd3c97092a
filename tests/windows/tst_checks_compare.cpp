// SPDX-License-Identifier: GPL-3.0-or-later
// Edit ▸ Check Saved Game and File ▸ Compare With through the real main
// window: the rows and grades of a save with each kind of finding, Fix
// writing exactly the mended bytes as one history step, a clean file, no
// catalogue, the check before every save; two saves that differ in one
// kill, one move, one class and prestige, the filter, two scenarios, and a
// backup from Restore Backup compared with the file.

#include "support/ChildByName.h"
#include "support/MainWindowFixture.h"

#include "history/EditHistory.h"
#include "model/SaveGame.h"
#include "support/CheckFixtures.h"
#include "support/DialogDriver.h"
#include "support/Screenshots.h"
#include "views/CheckDialog.h"
#include "views/CompareDialog.h"
#include "views/RestoreDialog.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QUndoStack>

using namespace tarvik;
using namespace tarvik::test;
using tarvik::test::whenShown;
namespace checks = tarvik::test::checks;

namespace {

// The unit table of the checks' scenario (3, "Crusader"), written out here
// so that the expected bytes do not come from the code under test.
constexpr qint64 U = 10177;
// Slots count from 1 and a unit record is 49 bytes long, so slot 1 starts at U itself and slot 2
// at 10177 + 49 = 10226. at(1, 31), the strength byte read further down, is 10208.
constexpr qint64 at(int slot, int offset) { return U + 49 * (slot - 1) + offset; }

using tarvik::test::child;
using tarvik::test::act;

// Gives one string per visible row, with the cells joined by a bar. Empty cells keep their
// separator, so a row without a last value ends in a bar and the expected strings must do the
// same.
QStringList rowTexts(QTreeWidget* tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        // Skipping hidden rows lets a test see the effect of a filter that hides rows instead of
        // removing them. The positions in the result can then differ from the tree's own row
        // numbers.
        if (tree->topLevelItem(i)->isHidden()) continue;
        QStringList cells;
        for (int c = 0; c < tree->columnCount(); ++c) cells << tree->topLevelItem(i)->text(c);
        out << cells.join(u'|');
    }
    return out;
}

// The row number counts top-level items, hidden ones included, unlike the result of rowTexts().
// The row must exist and lie within the visible part of the list, since the clicks go to the
// centre of its rectangle.
void doubleClickRow(QTreeWidget* tree, int row)
{
    QTreeWidgetItem* item = tree->topLevelItem(row);
    const QRect r = tree->visualItemRect(item);
    // The item view accepts a double click only on the index that was pressed before it, and
    // treats it as a plain press otherwise. The single click therefore comes first; it also leaves
    // the row selected, which Fix relies on afterwards.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, r.center());
}

// Pending layout and paint events are handled before the grab, so the picture shows the dialog as
// it stands. A QVERIFY that fails here returns from this helper alone: the calling lambda goes on
// and still closes its dialog.
void keepPicture(QWidget* dialog, const char* name)
{
    QApplication::processEvents();
    QVERIFY(tarvik::test::keepScreenshot(dialog->grab().toImage(), QLatin1String(name)));
}

const QStringList everyFindingRow = {
    "invalid|Axis|2|Ghost Hussars|class 9 is not in the catalogue|",
    "invalid|Allied|3|Lost Lancers|transport 9 is not in the catalogue|",
    "invalid|Axis|4|Iron Wolves|strength 45 is outside its range 0\u201330|",
    "suspicious|Allied|5|Odd Carriers|transport 6 Flak is of type Anti-aircraft, not a transport|",
    "suspicious|Axis|6|Slow Panthers|movement 5 is not the MVT 6 of 2 Panther|6",
    "suspicious|Allied|7|Thirsty Tanks|fuel 61 is above the FUEL 60 of 2 Panther|60",
    "suspicious|Axis|8|Heavy Guns|ammunition 13 is above the AMM 12 of 2 Panther|12",
};

} // namespace

// The tests share one pattern. A lambda is registered with whenShown() before the command that
// opens the dialog; it copies what it sees into local variables and closes the dialog, and the
// checks follow once the command has returned. Checks stay out of the lambdas because a failing
// QVERIFY would leave the lambda early, with the dialog still open. Each test has its own Home,
// declared before the window so that it is destroyed after it.
class TestChecksCompare : public QObject {
    Q_OBJECT

    // The window with the checks' catalogue (or none) and `game` open.
    std::unique_ptr<WindowUnderTest> open(Home& home, const SavedGameBuilder& game, QString* path,
                                          bool withCatalogue = true)
    {
        // Settings, catalogue and saved game are all on disk before the window is created. The
        // path is handed back through the pointer, because tests need it later to read the file
        // and its backup.
        home.writeSettings(Home::firstRunValues(false));
        if (withCatalogue) checks::Catalogue().WriteTo(home.equipPath);
        else QFile::remove(home.equipPath);
        *path = home.writeGame(QStringLiteral("GAME01.SAV"), game);
        auto w = showWindow();
        openByButton(*w, *path);
        return w;
    }

private slots:
    // QtTest calls this before each test function and each data row, so the dialog scripting is
    // set up afresh for every one of them.
    void init() { tarvik::test::scriptDialogs(); }

    void everyKindOfFinding()
    {
        Home home;
        QString path;
        auto w = open(home, checks::SaveWithEveryFinding(), &path);
        QVERIFY(act(w->form, "CheckSavedGame1")->isEnabled());
        QStringList rows;
        // The flags start with the opposite of what is expected, so a value that the lambda never
        // set makes the checks below fail instead of passing by accident.
        bool noFindings = true, noCatalogue = true, fixEnabled = true;
        QString caption;
        auto run = whenShown<CheckDialog>([&](CheckDialog* d) {
            caption = d->windowTitle();
            rows = rowTexts(child<QTreeWidget>(d, "FindingList"));
            // isVisible() is true only when the label and all its parents are shown, so it has to
            // be read while the dialog is open. After closing it would be false in any case.
            noFindings = child<QLabel>(d, "NoFindings")->isVisible();
            noCatalogue = child<QLabel>(d, "NoCatalogue")->isVisible();
            fixEnabled = child<QPushButton>(d, "FixBtn")->isEnabled();
            keepPicture(d, "check-saved-game");
            child<QPushButton>(d, "OkBtn")->click();
        });
        // Ctrl+K, as the menu item says.
        QTest::keyClick(&w->form, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(run->shown);
        QCOMPARE(caption, QStringLiteral("Check Saved Game"));
        QCOMPARE(rows, everyFindingRow);
        QVERIFY(!noFindings);
        QVERIFY(!noCatalogue);
        QVERIFY(!fixEnabled); // nothing selected yet
    }

    // Every column is in sight without scrolling, the suggested value's too,
    // also when the names of unit and class are as long as a file holds them;
    // a finding's text that does not fit is shown whole as its tooltip.
    void everyColumnInSight_data()
    {
        QTest::addColumn<bool>("longNames");
        QTest::newRow("the checks' save") << false;
        QTest::newRow("names of full length") << true;
    }
    // Does the steps of open() itself, because the catalogue may need an extra class before it is
    // written. The measurements are taken inside the open dialog, where the columns have their
    // real widths.
    void everyColumnInSight()
    {
        QFETCH(bool, longNames);
        Home home;
        QString path;
        SavedGameBuilder game = checks::SaveWithEveryFinding();
        sample::EquipFileBuilder catalogue = checks::Catalogue();
        if (longNames) {
            // 19 and 21 of the widest letters, without a terminating zero.
            catalogue.Add(QString(19, u'W'), 1, {.MVT = 6, .FUEL = 60, .AMM = 12}); // 7
            // The extra unit belongs to the long-named class 7 and has fuel 255 against 60 and
            // ammunition 255 against 12. Both give a finding whose text names the class, so the
            // long unit name and the long class name meet in one row.
            sample::UnitValues u = checks::CleanTank("");
            u.name = QByteArray(21, 'W');
            u.unitClass = 7;
            u.fuel = 255;
            u.ammo = 255;
            game.SetUnit(12, u);
        }
        home.writeSettings(Home::firstRunValues(false));
        catalogue.WriteTo(home.equipPath);
        path = home.writeGame(QStringLiteral("GAME01.SAV"), game);
        auto w = showWindow();
        openByButton(*w, path);
        int lastColumnRight = 0, viewportWidth = 0, suggestedWidth = 0, scrollRange = -1;
        QStringList cutWithoutTip;
        auto run = whenShown<CheckDialog>([&](CheckDialog* d) {
            auto* list = child<QTreeWidget>(d, "FindingList");
            // Lets the outstanding layout finish first; section positions read earlier could still
            // be those from before the columns were fitted.
            QApplication::processEvents();
            const QHeaderView* header = list->header();
            const int last = header->count() - 1;
            // The right edge of the last column in viewport coordinates. If it is no greater than
            // the viewport's width, the suggested value is in sight; the scroll range of 0 checked
            // below confirms that there is nothing to scroll to.
            lastColumnRight = header->sectionViewportPosition(last) + header->sectionSize(last);
            viewportWidth = list->viewport()->width();
            suggestedWidth = header->sectionSize(last);
            scrollRange = list->horizontalScrollBar()->maximum();
            const QFontMetrics metrics(list->font());
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = list->topLevelItem(i);
                // Six pixels of the column are set aside for the cell's margins. In a column 200
                // pixels wide, a text of 195 exceeds 194 and counts as cut, so it must have its
                // full text as tooltip; a text of 194 still fits.
                for (int c = 0; c < list->columnCount(); ++c)
                    if (metrics.horizontalAdvance(item->text(c)) > header->sectionSize(c) - 6 &&
                        item->toolTip(c) != item->text(c))
                        cutWithoutTip << item->text(c);
            }
            keepPicture(d, longNames ? "check-long-names" : "check-columns");
            child<QPushButton>(d, "OkBtn")->click();
        });
        QTest::keyClick(&w->form, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(run->shown);
        QVERIFY2(lastColumnRight <= viewportWidth,
                 qPrintable(QStringLiteral("%1 > %2").arg(lastColumnRight).arg(viewportWidth)));
        QVERIFY(suggestedWidth > 0);
        QCOMPARE(scrollRange, 0);
        QVERIFY2(cutWithoutTip.isEmpty(), qPrintable(cutWithoutTip.join(u'|')));
    }

    // Fix on every row: movement, fuel and ammunition take the catalogue's
    // values, the invalid numbers stay; one step of the history; the save
    // writes exactly those bytes.
    void fixWritesTheMendedBytes()
    {
        Home home;
        QString path;
        auto w = open(home, checks::SaveWithEveryFinding(), &path);
        const QByteArray original = fileBytes(path);
        QStringList after;
        bool fixEnabled = false;
        auto run = whenShown<CheckDialog>([&](CheckDialog* d) {
            auto* list = child<QTreeWidget>(d, "FindingList");
            list->setFocus();
            // Selects the rows that cannot be mended as well, so this also shows that Fix passes
            // over findings without a suggested value instead of failing on them.
            list->selectAll();
            fixEnabled = child<QPushButton>(d, "FixBtn")->isEnabled();
            click(child<QPushButton>(d, "FixBtn"));
            // Read while the dialog is still open: the list has to drop the mended rows by itself.
            // What stays are the three invalid rows and the transport finding, none of which has a
            // suggested value.
            after = rowTexts(list);
            child<QPushButton>(d, "OkBtn")->click();
        });
        act(w->form, "CheckSavedGame1")->trigger();
        QVERIFY(run->shown);
        QVERIFY(fixEnabled);
        QCOMPARE(after, everyFindingRow.mid(0, 4));

        QUndoStack* stack = w->form.SharedHistory().Stack();
        // Three units were changed, yet one step must stand in the history. Fix alters the open
        // game and not the file, which is why the window counts as unsaved until the click on
        // Save.
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->text(0), QStringLiteral("Fix 3 findings"));
        QVERIFY(!w->form.FileSaved());

        click(w->SaveBtn);
        QByteArray expected = original;
        // Movement takes two bytes with the low one first, so 6 is written as 6 and 0; fuel and
        // ammunition take one byte each. For slot 6 the first offset is 10177 + 49 * 5 + 41 =
        // 10463.
        expected[at(checks::MovementSlot, 41)] = char(6);
        expected[at(checks::MovementSlot, 42)] = char(0);
        expected[at(checks::FuelSlot, 35)] = char(60);
        expected[at(checks::AmmoSlot, 36)] = char(12);
        // Compares the whole file, so a stray change anywhere outside these four bytes fails too.
        // The backup must hold the file as it was before the save.
        QCOMPARE(fileBytes(path), expected);
        QCOMPARE(fileBytes(BackupName(path)), original);

        // The step undoes as one. (The undo shows the first unit it
        // concerns, whose movement the window takes from its class again, as
        // it does for every unit it shows; so only fuel and ammunition tell.)
        w->form.SharedHistory().Undo();
        // Compares the unit's complete record of 49 bytes with the one in the original file, so
        // fuel is back at 61 and ammunition at 13 with nothing else disturbed.
        for (int slot : {checks::FuelSlot, checks::AmmoSlot})
            QCOMPARE(w->form.Document().Unit(qint16(slot)).ToBytes(), original.mid(at(slot, 0), 49));
    }

    // A Fix of one selected row mends that one alone; a double click selects
    // the unit in the main window.
    void fixOneAndSelectTheUnit()
    {
        Home home;
        QString path;
        auto w = open(home, checks::SaveWithEveryFinding(), &path);
        qint16 chosen = 0;
        QStringList after;
        auto run = whenShown<CheckDialog>([&](CheckDialog* d) {
            auto* list = child<QTreeWidget>(d, "FindingList");
            // Rows count from 0, so 5 is the sixth finding. The current slot is read right after
            // the double click, with the dialog still open, which shows that the main window
            // follows at once and not on closing.
            doubleClickRow(list, 5); // Thirsty Tanks, fuel
            chosen = w->form.CurSlot();
            // Works on the row that the double click left selected; nothing else is selected here,
            // so exactly one finding may disappear from the list.
            click(child<QPushButton>(d, "FixBtn"));
            after = rowTexts(list);
            child<QPushButton>(d, "OkBtn")->click();
        });
        act(w->form, "CheckSavedGame1")->trigger();
        QVERIFY(run->shown);
        QCOMPARE(chosen, qint16(checks::FuelSlot));
        QCOMPARE(w->AlliedLB->currentItem()->text(), QStringLiteral("Thirsty Tanks"));
        QStringList expected = everyFindingRow;
        expected.removeAt(5);
        QCOMPARE(after, expected);
        // The mended unit is the one on display, so its edit box must show the new value without
        // the unit being selected again.
        QCOMPARE(w->FuelEd->text(), QStringLiteral("60"));
        // Looks at the newest step, whatever its position, and checks that the text uses the
        // singular for a single finding.
        QCOMPARE(w->form.SharedHistory().Stack()->text(w->form.SharedHistory().Stack()->count() - 1),
                 QStringLiteral("Fix 1 finding"));
    }

    // With nothing to report, the dialog hides the list and shows a label in its place. Looking
    // must not count as an edit, hence the empty history at the end.
    void cleanFile()
    {
        Home home;
        QString path;
        auto w = open(home, checks::CleanSave(), &path);
        bool listShown = true, noFindings = false;
        QString text;
        auto run = whenShown<CheckDialog>([&](CheckDialog* d) {
            listShown = child<QTreeWidget>(d, "FindingList")->isVisible();
            noFindings = child<QLabel>(d, "NoFindings")->isVisible();
            text = child<QLabel>(d, "NoFindings")->text();
            keepPicture(d, "check-saved-game-clean");
            d->accept();
        });
        act(w->form, "CheckSavedGame1")->trigger();
        QVERIFY(run->shown);
        QVERIFY(!listShown);
        QVERIFY(noFindings);
        QCOMPARE(text, QStringLiteral("No findings."));
        QCOMPARE(w->form.SharedHistory().Stack()->count(), 0);
    }

    // Without a catalogue the dialog says the class checks need one and
    // shows what the ranges find.
    void noCatalogue()
    {
        Home home;
        QString path;
        auto w = open(home, checks::SaveWithEveryFinding(), &path, false);
        QStringList rows;
        bool noCatalogue = false;
        auto run = whenShown<CheckDialog>([&](CheckDialog* d) {
            rows = rowTexts(child<QTreeWidget>(d, "FindingList"));
            noCatalogue = child<QLabel>(d, "NoCatalogue")->isVisible();
            keepPicture(d, "check-saved-game-no-catalogue");
            d->accept();
        });
        act(w->form, "CheckSavedGame1")->trigger();
        QVERIFY(run->shown);
        QVERIFY(noCatalogue);
        // Strength 45 breaks a fixed range of 0 to 30 and needs no class to be judged. The other
        // six findings all compare a unit with the catalogue, so they cannot appear here.
        QCOMPARE(rows, QStringList{everyFindingRow[2]});
    }

    // "Check before every save": off at first, remembered in the settings;
    // then a save with findings waits for Save or Cancel, and a clean one
    // does not ask.
    void checkBeforeEverySave()
    {
        // Runs through three saves in turn: one cancelled at the question, one confirmed, and one
        // of a clean file where no question may come. The option switched on in the first dialog
        // stays in force for all three.
        Home home;
        QString path;
        auto w = open(home, checks::SaveWithEveryFinding(), &path);
        const QByteArray original = fileBytes(path);
        bool wasChecked = true;
        auto run = whenShown<CheckDialog>([&](CheckDialog* d) {
            wasChecked = child<QCheckBox>(d, "BeforeSaveBox")->isChecked();
            child<QCheckBox>(d, "BeforeSaveBox")->setChecked(true);
            d->accept();
        });
        act(w->form, "CheckSavedGame1")->trigger();
        QVERIFY(run->shown);
        QVERIFY(!wasChecked);
        // The choice has to be in the settings file as soon as the dialog is closed, not just when
        // the program ends.
        QVERIFY(fileBytes(SettingsFilePath()).contains("CheckBefore=1"));

        // The window is active again, as after any dialog a user closes.
        QVERIFY(tarvik::test::activate(&w->form));
        typeInto(w->StrEd, QStringLiteral("11"));
        QString save, cancel;
        QStringList rows;
        run = whenShown<CheckDialog>([&](CheckDialog* d) {
            // The buttons are the same objects as in the plain check; before a save, OkBtn carries
            // the text Save and CancelBtn stops the save.
            save = child<QPushButton>(d, "OkBtn")->text();
            cancel = child<QPushButton>(d, "CancelBtn")->text();
            rows = rowTexts(child<QTreeWidget>(d, "FindingList"));
            keepPicture(d, "check-before-save");
            child<QPushButton>(d, "CancelBtn")->click();
        });
        click(w->SaveBtn);
        QVERIFY(run->shown);
        QCOMPARE(save, QStringLiteral("Save"));
        QCOMPARE(cancel, QStringLiteral("Cancel"));
        // The list is unchanged by the edit, since strength 11 lies within 0 to 30 and adds no
        // finding.
        QCOMPARE(rows, everyFindingRow);
        // A cancelled save must leave no trace: the file keeps its bytes, no backup appears and
        // the edit still counts as unsaved.
        QCOMPARE(fileBytes(path), original);
        QVERIFY(!QFile::exists(BackupName(path)));
        QVERIFY(!w->form.FileSaved());

        run = whenShown<CheckDialog>([](CheckDialog* d) { child<QPushButton>(d, "OkBtn")->click(); });
        click(w->SaveBtn);
        QVERIFY(run->shown);
        // Reads the strength byte of slot 1, the unit that was on display when 11 was typed. The
        // cast to quint8 keeps a byte above 127 from turning negative.
        QCOMPARE(int(quint8(fileBytes(path)[at(1, 31)])), 11);
        QVERIFY(w->form.FileSaved());

        // A clean file is saved without a question.
        QString cleanPath = home.writeGame(QStringLiteral("CLEAN.SAV"), checks::CleanSave());
        openByButton(*w, cleanPath);
        QVERIFY(tarvik::test::activate(&w->form));
        typeInto(w->StrEd, QStringLiteral("12"));
        // Registered although no dialog should come: if one did, it would be rejected and noted in
        // shown, so the test would fail instead of waiting for an answer.
        run = whenShown<CheckDialog>([](CheckDialog* d) { d->reject(); });
        click(w->SaveBtn);
        QVERIFY(!run->shown);
        QCOMPARE(int(quint8(fileBytes(cleanPath)[at(1, 31)])), 12);
    }

    // --- Compare ---------------------------------------------------------------

    void compareWithAnotherSave()
    {
        // The open game is the old side and the chosen file the new one, so the values in a row
        // read from GAME01 to GAME02.
        Home home;
        QString path;
        auto w = open(home, checks::DiffFirst(), &path);
        const QString second = home.writeGame(QStringLiteral("GAME02.SAV"), checks::DiffSecond());
        QVERIFY(act(w->form, "CompareWith1")->isEnabled());

        QString caption, files;
        QStringList rows, filtered;
        bool warning = true;
        qint16 chosen = 0;
        auto run = whenShown<CompareDialog>([&](CompareDialog* d) {
            caption = d->windowTitle();
            files = child<QLabel>(d, "FilesLabel")->text();
            warning = child<QLabel>(d, "ScenarioWarning")->isVisible();
            auto* list = child<QTreeWidget>(d, "DiffList");
            rows = rowTexts(list);
            keepPicture(d, "compare");
            child<QCheckBox>(d, "HideMovesBox")->setChecked(true);
            filtered = rowTexts(list);
            // Row 1 of the tree is still the second row after filtering, because the hidden move
            // stands below it at row 2.
            doubleClickRow(list, 1); // Doomed Dragoons
            chosen = w->form.CurSlot();
            child<QPushButton>(d, "CloseBtn")->click();
        });
        // The path has to be queued before the shortcut is pressed, as the command asks for the
        // second file before it opens the comparison.
        FileDialog::queuePath(second);
        QTest::keyClick(&w->form, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(run->shown);
        QCOMPARE(caption, QStringLiteral("Compare"));
        QCOMPARE(files, QStringLiteral("Old: GAME01.SAV\nNew: GAME02.SAV"));
        QVERIFY(!warning);
        // The cells are side, slot, unit, kind of change, old value and new value. Prestige
        // belongs to a side, so its slot and name are empty. A kill is strength 10 falling to 0,
        // and a move gives both positions as x,y.
        const QStringList expected = {
            "Allied|||prestige|1200|1350",
            "Axis|2|Doomed Dragoons|killed|10|0",
            "Allied|3|Roving Rangers|moved|10,12|11,13",
            "Axis|4|Changing Guard|class|2 Panther|1 Rifles",
        };
        QCOMPARE(rows, expected);
        // The parentheses around the list are needed: the preprocessor does not group by braces,
        // so the commas would otherwise split it into several macro arguments.
        QCOMPARE(filtered, (QStringList{expected[0], expected[1], expected[3]}));
        QCOMPARE(chosen, qint16(checks::KilledSlot));
        QCOMPARE(w->AxisLB->currentItem()->text(), QStringLiteral("Doomed Dragoons"));
    }

    void sameFileHasNoDifferences()
    {
        Home home;
        QString path;
        auto w = open(home, checks::DiffFirst(), &path);
        bool listShown = true, noDifferences = false;
        auto run = whenShown<CompareDialog>([&](CompareDialog* d) {
            listShown = child<QTreeWidget>(d, "DiffList")->isVisible();
            noDifferences = child<QLabel>(d, "NoDifferences")->isVisible();
            keepPicture(d, "compare-same");
            d->accept();
        });
        // The file is compared with the open game read from it, unedited, so the two sides are
        // equal and the label takes the place of the list.
        FileDialog::queuePath(path);
        act(w->form, "CompareWith1")->trigger();
        QVERIFY(run->shown);
        QVERIFY(!listShown);
        QVERIFY(noDifferences);
    }

    // The open game as edited is what is compared; saves of two scenarios
    // get the warning line.
    void unsavedChangesAndTwoScenarios()
    {
        Home home;
        QString path;
        auto w = open(home, checks::DiffFirst(), &path);
        typeInto(w->ExpEd, QStringLiteral("300"));
        QStringList rows;
        QString files;
        auto run = whenShown<CompareDialog>([&](CompareDialog* d) {
            rows = rowTexts(child<QTreeWidget>(d, "DiffList"));
            files = child<QLabel>(d, "FilesLabel")->text();
            d->accept();
        });
        FileDialog::queuePath(path);
        act(w->form, "CompareWith1")->trigger();
        QVERIFY(run->shown);
        QCOMPARE(files, QStringLiteral("Old: GAME01.SAV (with the changes not saved)\nNew: GAME01.SAV"));
        // The edited game is the old side, so the typed 300 stands first and the 250 still on disk
        // second, although 300 is the later value.
        QCOMPARE(rows, QStringList{"Allied|1|Clean Cuirassiers|experience|300|250"});

        // A game of scenario 16 with a single unit placed in it. Slot 1 is left unfilled, so the
        // open game's first unit is reported as gone, with both value cells empty.
        sample::SavedGameBuilder other(16);
        other.SetUnit(checks::KilledSlot, checks::CleanTank("Doomed Dragoons"));
        const QString overlord = home.writeGame(QStringLiteral("OVERLORD.SAV"), other);
        bool warningShown = false;
        QString warning;
        run = whenShown<CompareDialog>([&](CompareDialog* d) {
            warningShown = child<QLabel>(d, "ScenarioWarning")->isVisible();
            warning = child<QLabel>(d, "ScenarioWarning")->text();
            rows = rowTexts(child<QTreeWidget>(d, "DiffList"));
            keepPicture(d, "compare-two-scenarios");
            d->accept();
        });
        FileDialog::queuePath(overlord);
        act(w->form, "CompareWith1")->trigger();
        QVERIFY(run->shown);
        QVERIFY(warningShown);
        QCOMPARE(warning, QStringLiteral("Warning: The saved games are of different scenarios (3 Crusader, 16 "
                                         "Overlord); their units are compared by slot."));
        QCOMPARE(rows.first(), QStringLiteral("Allied|1|Clean Cuirassiers|gone||"));

        // A file that is not a saved game is told and compared with nothing.
        const QString broken = home.writeGame(QStringLiteral("BROKEN.SAV"), SavedGameBuilder(3));
        // Replaces the valid game just written with 100 bytes, far short of the unit table at
        // 10177. The comparison must then not open, and the last message shown has to be the read
        // error.
        tarvik::test::writeBytes(broken, QByteArray(100, 'x'));
        run = whenShown<CompareDialog>([](CompareDialog* d) { d->accept(); });
        FileDialog::queuePath(broken);
        act(w->form, "CompareWith1")->trigger();
        QVERIFY(!run->shown);
        QVERIFY(shownTexts().last().startsWith(QStringLiteral("Error reading file.")));
    }

    // Restore Backup ▸ Differences: what putting a backup back would change
    // in the file on disk; nothing is restored by looking.
    void backupComparedWithTheFile()
    {
        Home home;
        QString path;
        auto w = open(home, checks::DiffFirst(), &path);
        QVERIFY(tarvik::test::activate(&w->form));
        // Strength 0 is saved to disk, while the backup made by that save keeps the earlier
        // strength 10. The two files then differ in this one unit.
        typeInto(w->StrEd, QStringLiteral("0"));
        click(w->SaveBtn);
        const QByteArray saved = fileBytes(path);

        QStringList rows;
        QString files;
        // Both lambdas are registered before the command, because the dialogs are nested: the
        // click on DiffBtn inside the second lambda opens the comparison, which the first one
        // reads and closes before the click returns.
        auto compare = whenShown<CompareDialog>([&](CompareDialog* d) {
            rows = rowTexts(child<QTreeWidget>(d, "DiffList"));
            files = child<QLabel>(d, "FilesLabel")->text();
            d->accept();
        });
        bool diffEnabled = false;
        auto restore = whenShown<RestoreDialog>([&](RestoreDialog* d) {
            auto* list = child<QTreeWidget>(d, "BackupList");
            list->setCurrentItem(list->topLevelItem(1)); // Generation 1
            diffEnabled = child<QPushButton>(d, "DiffBtn")->isEnabled();
            keepPicture(d, "restore-backup");
            click(child<QPushButton>(d, "DiffBtn"));
            // Leaves the dialog without restoring, so the comparison of the file's bytes at the
            // end shows that looking at the differences wrote nothing.
            d->reject();
        });
        act(w->form, "RestoreBackup1")->trigger();
        QVERIFY(restore->shown);
        QVERIFY(compare->shown);
        QVERIFY(diffEnabled);
        QCOMPARE(files, QStringLiteral("Old: GAME01.SAV (on disk)\nNew: Generation 1"));
        // The file on disk is the old side and the backup the new one, so going from 0 to 10 reads
        // as revived, the reverse of a kill.
        QCOMPARE(rows, QStringList{"Allied|1|Clean Cuirassiers|revived|0|10"});
        QCOMPARE(fileBytes(path), saved);
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestChecksCompare)
#include "tst_checks_compare.moc"
