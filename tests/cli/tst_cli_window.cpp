// SPDX-License-Identifier: GPL-3.0-or-later
// The same edit made through the editor's window and through tarvik-cli
// gives the same bytes: the unit's record, and the whole saved game.
//
// The window is driven as a player drives it (typing into the fields, the
// check box, the toolbar buttons, a click on a list entry, Save); the
// command line runs in-process through RunCli.

#include "cli/Cli.h"
#include "controls/NumCtrl.h"
#include "controls/W95speed.h"
#include "model/SaveGame.h"
#include "gui/MessageBox.h"
#include "settings/Settings.h"
#include "support/Gestures.h"
#include "support/MainWindowControls.h"
#include "support/TestEnv.h"
#include "tst_cli_fixture.h"
#include "windows/SideList.h"
#include "windows/Veldor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tarvik;
using namespace clitest;
using tarvik::test::click;
using tarvik::test::clickEntry;
using tarvik::test::typeInto;

namespace {

// Makes one edit twice, through widgets in a real window and through a command line, on two files
// that start with the same bytes. Each data row pairs a named gesture with its command; sameEdit()
// performs the gesture, saves, closes the window, runs the command and compares the files. The
// settings and the equipment file are written once beforehand and serve both sides. slotOf() cuts
// one unit's record out of a file, so that a difference can be shown for that unit before the
// whole files are compared.
TroupRecord slotOf(const QByteArray& file, int slot)
{
    return TroupRecord::FromBytes(file.mid(savlayout::SlotOffset(UnitTableOffset(kScenario), slot), TroupRecord::Size));
}

} // namespace

// Keeps one temporary directory for the whole run; sameEdit() writes both saved games anew for
// each row, so rows do not build on each other.
class TestCliWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        test::scriptDialogs();
        QVERIFY(dir_.isValid());
        TVeldorForm::ProgressDuration = 20;
        // Must come before SettingsFilePath() is used below, so that a path based on this variable
        // lies in the temporary directory.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
        const QString equip = dir_.filePath(QStringLiteral("Panzequp.eqp"));
        QVERIFY(catalogue().WriteTo(equip));
        QDir().mkpath(QFileInfo(SettingsFilePath()).path());
        // None of the commands in sameEdit_data names an equipment file, so it is given here, in
        // the settings, for window and command alike.
        QVERIFY(writeFile(SettingsFilePath(),
                          QStringLiteral("[Main]\r\nPanzEquip=%1\r\nSaveDir=NotUsed\r\nExp=599\r\nStr=15\r\n"
                                         "Fuel=255\r\nAmmo=200\r\nEnt=8\r\nMoved=1\r\nRelative=0\r\n")
                              .arg(equip)
                              .toUtf8()));
    }

    void sameEdit_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("cliArgs"); // SAVE stands for the file
        QTest::addColumn<int>("slot");

        // The check box is toggled by a click and not set, so moved=1 matches the gesture only
        // because this unit starts as not moved; in the next row it is the other way round.
        QTest::newRow("fields of the first Allied unit")
            << "fields" << QStringList{"set", "SAVE", "1", "strength=15", "exp=345", "fuel=0", "moved=1", "x=200"} << 1;
        QTest::newRow("fields of a selected Axis unit")
            << "axis fields" << QStringList{"set", "SAVE", "2", "str=3", "ent=7", "ammo=1", "moved=0", "y=9"} << 2;
        QTest::newRow("max unit") << "max unit" << QStringList{"max", "SAVE", "--slot", "1"} << 1;
        // The button takes no side, so the command has to name the Allied one to do the same work.
        // Slot 413 just picks the record shown first if the files differ.
        QTest::newRow("max all") << "max all" << QStringList{"max", "SAVE", "--side", "allied"} << 413;
        QTest::newRow("prestige") << "prestige" << QStringList{"prestige", "SAVE", "--allied", "5000", "--axis", "7"} << 1;
    }
    void sameEdit()
    {
        QFETCH(QString, gesture);
        QFETCH(QStringList, cliArgs);
        QFETCH(int, slot);
        const QByteArray original = fixtureGame().Bytes();
        const QString byWindow = dir_.filePath(QStringLiteral("WINDOW.SAV"));
        const QString byCli = dir_.filePath(QStringLiteral("CLI.SAV"));
        QVERIFY(writeFile(byWindow, original));
        QVERIFY(writeFile(byCli, original));
        // Forgets boxes recorded in earlier rows, so the count checked after the window closes
        // belongs to this row.
        MessageBox::clearShown();

        {
            // The block ends the window's life before the command starts, so the two never run
            // side by side.
            auto w = std::make_unique<tarvik::test::WindowUnderTest>();
            w->form.show();
            w->form.activateWindow();
            // Typed keys go to the widget with the focus, which needs an active window.
            QVERIFY(QTest::qWaitForWindowActive(&w->form));
            QVERIFY(!w->form.LoadFailed());
            w->form.OpenSavedGame(byWindow);
            QCOMPARE(w->form.CurSlot(), qint16(1));

            if (gesture == "fields") {
                typeInto(w->StrEd, "15");
                typeInto(w->ExpEd, "345");
                typeInto(w->FuelEd, "0");
                click(w->MovCB);
                typeInto(w->XKoEd, "200");
            } else if (gesture == "axis fields") {
                clickEntry(w->AxisLB, 2);
                QCOMPARE(w->form.CurSlot(), qint16(2));
                typeInto(w->StrEd, "3");
                typeInto(w->EntrEd, "7");
                typeInto(w->AmmoEd, "1");
                click(w->MovCB); // it was moved
                typeInto(w->YKoEd, "9");
            } else if (gesture == "max unit") {
                click(w->MaxBtn);
            } else if (gesture == "max all") {
                click(w->MaxAllBtn);
            } else if (gesture == "prestige") {
                typeInto(w->AllPrestEd, "5000");
                typeInto(w->AxPrestEd, "7");
            }
            click(w->SaveBtn);
            // Saving goes on after the click returns, so this keeps the event loop running until
            // the form reports the file as saved.
            QTRY_VERIFY(w->form.FileSaved());
            QVERIFY(!w->form.IsSaving());
        }
        QCOMPARE(MessageBox::shown().size(), 0);

        for (QString& a : cliArgs)
            if (a == "SAVE") a = byCli;
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        QCOMPARE(cli::RunCli(cliArgs, outStream, errStream), 0);
        QCOMPARE(err, QString());
        QVERIFY2(out.contains(QStringLiteral("Saved ")), qPrintable(out));
        QVERIFY(MessageBox::isScripted()); // the command gave the tests' boxes back

        const QByteArray windowBytes = readFile(byWindow);
        const QByteArray cliBytes = readFile(byCli);
        // Guards against a gesture that did nothing: two untouched files would otherwise compare
        // as equal.
        QVERIFY(windowBytes != original);
        // Compared as spaced hex first, so that a failure shows which bytes of the record differ;
        // the next line covers the rest of the file.
        QCOMPARE(slotOf(cliBytes, slot).ToBytes().toHex(' '), slotOf(windowBytes, slot).ToBytes().toHex(' '));
        QCOMPARE(cliBytes, windowBytes);
        QCOMPARE(readFile(BackupName(byCli)), original);
        QCOMPARE(readFile(BackupName(byWindow)), original);
    }
};

// Starts a full QApplication, which the window's widgets require.
QTEST_MAIN(TestCliWindow)
#include "tst_cli_window.moc"
