// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a player meets it from outside: the saved game
// replaced by the game itself while the editor holds it open, and the
// other ways in which the file on disk stops being the one that was read.

#include "support/ChildByName.h"
#include "support/MainWindowFixture.h"

#include "support/DialogDriver.h"
#include "views/RestoreDialog.h"

#include <QAbstractItemView>
#include <QTreeWidget>

using namespace tarvik;
using namespace tarvik::test;

class TestVeldorOutside : public QObject {
    Q_OBJECT
private slots:
    void fileNowOfAnotherScenario();
    void restoreAfterTheViewsWereOpen_data();
    void restoreAfterTheViewsWereOpen();
    void openAnotherGameWithTheUnitsTableOpen();
};

namespace {
constexpr qint64 U16 = 34162; // unit table of scenario 16
using tarvik::test::child;
using tarvik::test::act;
}

// The game saved a battle of another scenario under the name the editor
// holds open. Its unit table lies elsewhere: the save is refused before
// anything is asked or written, and the edits stay in the window.
void TestVeldorOutside::fileNowOfAnotherScenario()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("slot1.sav"), standardGame(16));
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->StrEd, QStringLiteral("21"));

    // Scenario 39 ("Berlin"), a longer file whose bytes at this game's unit
    // table are that game's own.
    const QByteArray theirs = standardGame(39).Bytes();
    QVERIFY(test::writeBytes(path, theirs));
    MessageBox::clearShown();
    click(w->SaveBtn);

    QCOMPARE(shownTexts(),
             QStringList{QStringLiteral("Error writing file.\nThe file is now a saved game of scenario 39, not of "
                                        "scenario 16; open it again to edit it.")});
    QCOMPARE(MessageBox::shown().first().icon, MsgIcon::Warning);
    QCOMPARE(fileBytes(path), theirs);
    QVERIFY(!QFile::exists(home.dir.path() + QStringLiteral("/slot1.VDB")));
    QVERIFY(!w->form.FileSaved());
    QCOMPARE(w->StrEd->Value(), 21.0L);
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [slot1.sav] *"));

    // The same game put back: the save goes through, the edit in place.
    QVERIFY(test::writeBytes(path, standardGame(16).Bytes()));
    MessageBox::clearShown();
    click(w->SaveBtn);
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(slotIn(fileBytes(path), U16, 1).Strength(), quint8(21));
    QVERIFY(w->form.FileSaved());
}

// Restore Backup puts the chosen file back and reads it afresh, whichever
// of the views were opened before.
void TestVeldorOutside::restoreAfterTheViewsWereOpen_data()
{
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("tableFilter");
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("units table") << QStringList{"UnitsTable1"} << QString();
    QTest::newRow("units table filtered") << QStringList{"UnitsTable1"} << QStringLiteral("dead=no str>5");
    QTest::newRow("units table closed") << QStringList{"UnitsTable1", "TableClose"} << QString();
    QTest::newRow("map") << QStringList{"Map1"} << QString();
    QTest::newRow("history") << QStringList{"History1"} << QString();
    QTest::newRow("undone Max all") << QStringList{"MaxAll1", "UndoChange1"} << QString();
}

void TestVeldorOutside::restoreAfterTheViewsWereOpen()
{
    QFETCH(QStringList, opened);
    QFETCH(QString, tableFilter);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("back.sav"), standardGame(16));
    const QByteArray first = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->StrEd, QStringLiteral("21"));
    click(w->SaveBtn);
    typeInto(w->AllPrestEd, QStringLiteral("77"));
    click(w->SaveBtn);
    for (const QString& name : opened) act(w->form, qPrintable(name))->trigger();
    if (!tableFilter.isEmpty()) {
        QLineEdit* filter = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("UnitsTable")) filter = top->findChild<QLineEdit*>("FilterEd");
        QVERIFY(filter);
        filter->setText(tableFilter);
    }
    QVERIFY(activate(&w->form));

    MessageBox::clearShown();
    MessageBox::queueAnswer(MsgResult::Yes);
    auto run = whenShown<RestoreDialog>([](RestoreDialog* d) {
        auto* tree = child<QTreeWidget>(d, "BackupList");
        tree->setCurrentItem(tree->topLevelItem(tree->topLevelItemCount() - 1)); // Generation 1
        child<QPushButton>(d, "RestoreBtn")->click();
    });
    act(w->form, "RestoreBackup1")->trigger();
    QVERIFY(run->shown);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Replace back.sav with Generation 1?")});
    QCOMPARE(fileBytes(path), first);
    // The window shows the file as it is now.
    QCOMPARE(w->StrEd->text(), QStringLiteral("9"));
    QCOMPARE(w->AllPrestEd->text(), QStringLiteral("1,200"));
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [back.sav]"));
}

// Opening the next saved game while the Units Table is open: the table and
// the window show the new game, and no error comes.
void TestVeldorOutside::openAnotherGameWithTheUnitsTableOpen()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString first = home.writeGame(QStringLiteral("first.sav"), standardGame(16));
    SavedGameBuilder small(1);
    small.SetUnit(1, unit("Only One", 1, 4));
    const QString second = home.writeGame(QStringLiteral("second.sav"), small);
    auto w = showWindow();
    openByButton(*w, first);
    act(w->form, "UnitsTable1")->trigger();
    QWidget* table = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("UnitsTable")) table = top;
    QVERIFY(table && table->isVisible());
    QVERIFY(activate(&w->form));
    MessageBox::clearShown();
    openByButton(*w, second);
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [second.sav]"));
    QCOMPARE(w->StrEd->text(), QStringLiteral("4"));
    auto* grid = table->findChild<QAbstractItemView*>();
    QVERIFY(grid);
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("Only One"));
}

QTEST_MAIN(TestVeldorOutside)
#include "tst_veldor_outside.moc"
