// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialogs at work: the start-up with its setup dialog and the
// preferences, driven from inside their modal loops, with the settings file
// they leave behind in a configuration directory of the test's own.

#include "controls/NumCtrl.h"
#include "core/Errors.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "settings/Settings.h"
#include "support/DialogDriver.h"
#include "support/SettingsFixture.h"
#include "support/TestEnv.h"
#include "tools/SampleData.h"
#include "windows/BrowseForm.h"
#include "windows/PrefForm.h"
#include "windows/SettingsDialogs.h"
#include "windows/Veldor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tarvik;
using namespace tarvik::test;

// Runs StartUpSettings and RunPreferences, which do not return until their dialog closes. A test
// therefore first prepares the settings file and any queued file paths, then arms whenShown with
// the clicks and keys to perform, and only then makes the blocking call. The callback works on the
// dialog's own widgets and stores what it sees in captured locals. After the call the test
// compares those, the TSettings object, the bytes of the settings file and the recorded message
// boxes. Tests share the configuration folder and the records of boxes and file requests, so init
// resets them each time.
class TestSettingsFlow : public QObject, public test::SettingsFolders {
    Q_OBJECT

private slots:
    // Qt Test runs this once, ahead of the first test.
    void initTestCase()
    {
        // Before anything asks where the settings file lies.
        useConfigFolder();
        // From here on message boxes are recorded and file dialogs answered from a queue, so
        // neither waits for a user.
        test::scriptDialogs();
        // The program and the fixture must mean the same file. If they differed, the tests would
        // compare one file while the program wrote another.
        QCOMPARE(SettingsFilePath(), iniPath());
    }

    // Qt Test runs this before each test function and again before each data row, so a check such
    // as "no boxes shown" counts only the current run.
    void init()
    {
        clearConfigFolder();
        MessageBox::clearShown();
        FileDialog::clearRequests();
    }

    // A PanzEquip entry is enough to skip the setup dialog. No file is created at /g/P.eqp here,
    // and the start-up is still expected to succeed.
    void startUpWithEquipmentNamedAsksNothing()
    {
        writeIni(freshFile("/g/P.eqp"));
        const QByteArray before = iniBytes();
        // The callback does nothing; it is armed only so that run->shown would tell of a dialog
        // that appeared.
        auto run = whenShown<TBrowseForm>([](TBrowseForm*) {});
        TSettings s;
        // Starts as the opposite of the expected result, so the check below passes only if
        // StartUpSettings really sets it.
        bool loadFailed = true;
        StartUpSettings(s, nullptr, loadFailed);
        QVERIFY(!run->shown);
        QVERIFY(!loadFailed);
        QCOMPARE(s.PanzEquip, QString("/g/P.eqp"));
        QCOMPARE(iniBytes(), before);
    }

    // The journey of a first run: OK with no path and with a wrong one is
    // refused with a box and the dialog stays; Browse fills the field; OK
    // writes a complete new file, whose values are then in use.
    void startUpSetupAccepted()
    {
        // This file has Max values but no PanzEquip, which is what brings up the setup dialog.
        writeIni(kNoEquipFile);
        const QString equip = makeEquipFile();
        FileDialog::queuePath(QString()); // the first Browse is cancelled
        FileDialog::queuePath(equip);

        // These locals are captured by reference and filled while StartUpSettings is still
        // running. The comparisons wait until it has returned, because a failed QCOMPARE inside
        // the callback would leave only the callback.
        QStringList boxes;
        QString textAfterCancelledBrowse;
        bool openAfterRefusals = false;
        auto run = whenShown<TBrowseForm>([&](TBrowseForm* d) {
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);           // empty field
            d->Edit1->setText(games.filePath("Data/Missing.eqp"));
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);           // no such file
            d->Edit1->setText(games.filePath("Data"));
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);           // a folder, not a file
            // Copied before Browse is used, so the list holds just the boxes of the three refused
            // OK clicks.
            for (const ShownMessage& m : MessageBox::shown())
                boxes << m.caption + "|" + m.text + "|" + QString::number(int(m.icon));
            openAfterRefusals = d->isVisible();
            // Takes the empty path queued first; the second click below takes the real one. The
            // field still holds the Data folder at this point.
            QTest::mouseClick(d->BrowseBtn, Qt::LeftButton);
            textAfterCancelledBrowse = d->Edit1->text();
            QTest::mouseClick(d->BrowseBtn, Qt::LeftButton);
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        });

        TSettings s;
        bool loadFailed = true;
        StartUpSettings(s, nullptr, loadFailed);

        QVERIFY(run->shown);
        QVERIFY(!run->leftOpen);
        QVERIFY(openAfterRefusals);
        const QString box = QString("Tarvik Editor|File not found! - Please use Browse Button.|%1")
                                .arg(int(MsgIcon::Exclamation));
        // An empty field, a missing file and a folder all give the same box.
        QCOMPARE(boxes, QStringList({box, box, box}));
        QCOMPARE(textAfterCancelledBrowse, games.filePath("Data")); // a cancelled Browse changes nothing
        QCOMPARE(FileDialog::requests().size(), 2);
        QCOMPARE(FileDialog::requests().at(0).filter, QString("*.eqp|*.eqp"));
        // The request names no start folder, even though the field held one when Browse was
        // clicked.
        QCOMPARE(FileDialog::requests().at(0).initialDir, QString());

        QVERIFY(!loadFailed);
        // The path as the Browse field showed it: with backslashes on Windows.
        QCOMPARE(s.PanzEquip, QDir::toNativeSeparators(equip));
        QCOMPARE(iniBytes(), freshFile(QDir::toNativeSeparators(equip))); // the earlier Max values are gone
        QCOMPARE(s.MaxValues, kFirstRun);
        QCOMPARE(s.OpenDialogDir(), QString());
    }

    // A path typed relative to the folder the editor was started from is
    // kept as the absolute path of that file, so an editor started later
    // from another folder still reads the catalogue.
    void startUpSetupRelativePathKeptAbsolute()
    {
        writeIni(kNoEquipFile);
        const QString equip = makeEquipFile();
        // Puts a real catalogue at the path, because the main window further down has to load it
        // and count its entries.
        QVERIFY(sample::SampleCatalogue().WriteTo(equip));
        // The current directory belongs to the whole process, so it is remembered here and put
        // back for the tests that follow.
        const QString startDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(games.path()));
        auto run = whenShown<TBrowseForm>([&](TBrowseForm* d) {
            d->Edit1->setText(QStringLiteral("Data/Panzequp.eqp"));
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        });
        TSettings s;
        bool loadFailed = true;
        StartUpSettings(s, nullptr, loadFailed);
        QVERIFY(run->shown);
        QCOMPARE(s.PanzEquip, QDir::toNativeSeparators(equip));
        QCOMPARE(iniBytes(), freshFile(QDir::toNativeSeparators(equip)));

        // An empty folder: a path stored as Data/Panzequp.eqp would lead to nothing from here.
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        {
            // The window is given no path, so it can reach the catalogue only through the settings
            // file just written.
            TVeldorForm window;
            QVERIFY(!window.LoadFailed());
            QCOMPARE(window.Document().Equipment().Count(), sample::SampleCatalogue().Count());
        }
        // Done while the temporary folder still exists, as Windows does not remove a folder that
        // is a process's current directory.
        QVERIFY(QDir::setCurrent(startDir));
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Qt Test pairs this with startUpSetupCancelled by name and runs that test once for each row.
    void startUpSetupCancelled_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("file"); // empty: none
        QTest::newRow("Cancel, file without PanzEquip") << "cancel" << kNoEquipFile;
        QTest::newRow("Esc, file without PanzEquip") << "esc" << kNoEquipFile;
        QTest::newRow("close box, no file") << "close" << QByteArray();
    }
    void startUpSetupCancelled()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, file);
        if (!file.isEmpty()) writeIni(file);
        // The typed path is a good one that OK would accept, so the failure can come only from
        // giving up.
        const QString equip = makeEquipFile();
        auto run = whenShown<TBrowseForm>([&](TBrowseForm* d) {
            d->Edit1->setText(equip); // typed, then given up
            if (how == "cancel") {
                QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
            } else if (how == "esc") {
                QVERIFY(activate(d));
                // The line edit has no use for Esc, so the key passes up to the dialog, which
                // rejects itself.
                QTest::keyClick(d->Edit1, Qt::Key_Escape);
            } else {
                // QDialog treats closing as a rejection, the same outcome as Cancel.
                d->close();
            }
        });
        TSettings s;
        bool loadFailed = false;
        StartUpSettings(s, nullptr, loadFailed);
        QVERIFY(run->shown);
        QVERIFY(!run->leftOpen);
        QVERIFY(loadFailed);
        QCOMPARE(s.PanzEquip, QString("ERROR"));
        // iniBytes gives "<missing>" when there is no file, so the last row also checks that
        // giving up creates none.
        QCOMPARE(iniBytes(), file.isEmpty() ? QByteArray("<missing>") : file);
        // Values read from an existing file stay in use even though the start-up failed; with no
        // file the defaults hold.
        QCOMPARE(s.MaxValues, file.isEmpty() ? kDefaults : mv(100, 20, 30, 40, 5, false, false));
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // The dialog accepts the path, but the write behind it fails, and the failure reaches the
    // caller as an AppError.
    void startUpSetupCannotWrite()
    {
        blockSettingsFolder();
        const QString equip = makeEquipFile();
        auto run = whenShown<TBrowseForm>([&](TBrowseForm* d) {
            d->Edit1->setText(equip);
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        });
        TSettings s;
        bool loadFailed = false;
        // Stays empty if nothing is thrown, and then the comparison below fails.
        QString error;
        try {
            StartUpSettings(s, nullptr, loadFailed);
        } catch (const AppError& e) {
            error = e.message();
        }
        QVERIFY(run->shown);
        QCOMPARE(error, "Cannot create file " + QDir::toNativeSeparators(iniPath()));
    }

    // The preferences show the values in use, and OK takes the values typed
    // and writes their seven keys, keeping every other line of the file.
    void preferencesRoundTrip()
    {
        // The comment line, SaveDir and a second Exp under [Other] are there to be kept: only the
        // keys in [Main] may change.
        const QByteArray before = "; kept\r\n[Main]\r\nPanzEquip=/g/P.eqp\r\nSaveDir=/home/ann/\r\n"
                                  "Exp=120\r\nStr=12\r\nFuel=200\r\nAmmo=9\r\nEnt=3\r\nMoved=1\r\nRelative=0\r\n"
                                  "[Other]\r\nExp=1\r\n";
        writeIni(before);
        TSettings s;
        bool loadFailed = false;
        s.ReadSettings(loadFailed);

        QStringList shownValues;
        auto run = whenShown<TPrefForm>([&](TPrefForm* d) {
            for (TNumEdit* f : {d->ExEd, d->StEd, d->FuEd, d->AmEd, d->EnEd})
                shownValues << f->text();
            shownValues << QString::number(d->MvCB->isChecked()) << QString::number(d->RelCB->isChecked());
            // Keyboard focus can move between the fields only while the dialog is the active
            // window.
            QVERIFY(activate(d));
            // Includes values on the limits, which must be accepted: 30 for strength, 0 for fuel
            // and 255 for ammo.
            const QList<QPair<TNumEdit*, QString>> typed = {
                {d->ExEd, "450"}, {d->StEd, "30"}, {d->FuEd, "0"}, {d->AmEd, "255"}, {d->EnEd, "7"}};
            for (const auto& [field, text] : typed) {
                field->setFocus();
                // Selects the old text so that typing replaces it; otherwise 450 would be added to
                // the 120 already there.
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(field, text);
                QTest::keyClick(field, Qt::Key_Tab);
            }
            // Each click flips its box: Moved goes from 1 to 0 and Relative from 0 to 1.
            QTest::mouseClick(d->MvCB, Qt::LeftButton);
            QTest::mouseClick(d->RelCB, Qt::LeftButton);
            QTest::mouseClick(d->OKBtn, Qt::LeftButton);
        });
        QVERIFY(RunPreferences(s, nullptr));
        QVERIFY(run->shown);
        QVERIFY(!run->leftOpen);
        QCOMPARE(shownValues, QStringList({"120", "12", "200", "9", "3", "1", "0"}));
        QVERIFY(MessageBox::shown().isEmpty());

        const MaxValues confirmed = mv(450, 30, 0, 255, 7, false, true);
        QCOMPARE(s.MaxValues, confirmed);
        QCOMPARE(iniBytes(), QByteArray("; kept\r\n[Main]\r\nPanzEquip=/g/P.eqp\r\nSaveDir=/home/ann/\r\n"
                                        "Exp=450\r\nStr=30\r\nFuel=0\r\nAmmo=255\r\nEnt=7\r\nMoved=0\r\n"
                                        "Relative=1\r\n[Other]\r\nExp=1\r\n"));
        // A second object reads the file afresh, so the values must have survived the writing and
        // not just be in memory.
        TSettings next;
        next.ReadSettings(loadFailed);
        QCOMPARE(next.MaxValues, confirmed);
    }

    void preferencesCancelled_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    // Both ways out must leave the values in use and the file as they were, even after a field has
    // taken a new value.
    void preferencesCancelled()
    {
        QFETCH(bool, byEsc);
        writeIni(freshFile("/g/P.eqp"));
        const QByteArray before = iniBytes();
        TSettings s;
        bool loadFailed = false;
        s.ReadSettings(loadFailed);
        auto run = whenShown<TPrefForm>([&](TPrefForm* d) {
            QVERIFY(activate(d));
            d->StEd->setFocus();
            QTest::keyClick(d->StEd, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d->StEd, "3");
            // Leaving the field makes it take the 3, so Cancel has a completed edit to discard,
            // not just half-typed text.
            QTest::keyClick(d->StEd, Qt::Key_Tab);
            QTest::mouseClick(d->RelCB, Qt::LeftButton);
            // Esc goes to whichever widget has the focus by now, as a real key press would.
            if (byEsc) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
        });
        QVERIFY(!RunPreferences(s, nullptr));
        QVERIFY(run->shown);
        QVERIFY(!run->leftOpen);
        QCOMPARE(s.MaxValues, kFirstRun);
        QCOMPARE(iniBytes(), before);
    }

    // Values edited by hand beyond the fields' limits are refused by the
    // fields when the dialog is filled; they show 0, and OK stores 0.
    void preferencesRefuseValuesOutOfRange()
    {
        writeIni("[Main]\r\nPanzEquip=/g/P.eqp\r\nExp=700\r\nStr=-1\r\nFuel=255\r\nAmmo=6\r\nEnt=9\r\n");
        TSettings s;
        bool loadFailed = false;
        s.ReadSettings(loadFailed);
        // ReadSettings takes the numbers without checking limits. Moved and Relative are not in
        // the file and come out as false and true.
        QCOMPARE(s.MaxValues, mv(700, -1, 255, 6, 9, false, true));

        QStringList shownValues;
        auto run = whenShown<TPrefForm>([&](TPrefForm* d) {
            for (TNumEdit* f : {d->ExEd, d->StEd, d->FuEd, d->AmEd, d->EnEd})
                shownValues << f->text();
            QTest::mouseClick(d->OKBtn, Qt::LeftButton);
        });
        QVERIFY(RunPreferences(s, nullptr));
        QVERIFY(run->shown);
        QCOMPARE(shownValues, QStringList({"0", "0", "255", "6", "0"}));
        QStringList boxes;
        for (const ShownMessage& m : MessageBox::shown()) boxes << m.caption + "|" + m.text;
        // One box for each refused field, in the order Exp, Str, Ent. Fuel at 255 is exactly on
        // its limit and passes, as does Ammo.
        QCOMPARE(boxes, QStringList({"Error|Value must be between 0 and 599",
                                     "Error|Value must be between 0 and 30",
                                     "Error|Value must be between 0 and 8"}));
        QCOMPARE(s.MaxValues, mv(0, 0, 255, 6, 0, false, true));
        // The two keys the file lacked are added at the end of the section.
        QCOMPARE(iniBytes(), QByteArray("[Main]\r\nPanzEquip=/g/P.eqp\r\nExp=0\r\nStr=0\r\nFuel=255\r\nAmmo=6\r\n"
                                        "Ent=0\r\nMoved=0\r\nRelative=1\r\n"));
    }

    // A value typed beyond its limit and then OK clicked: the field warns,
    // keeps the focus, and the dialog stays open until the value is right.
    void preferencesKeepOpenOnRefusedTypedValue()
    {
        writeIni(freshFile("/g/P.eqp"));
        TSettings s;
        bool loadFailed = false;
        s.ReadSettings(loadFailed);
        bool openAfterRefusal = false;
        QString focusAfterRefusal;
        auto run = whenShown<TPrefForm>([&](TPrefForm* d) {
            QVERIFY(activate(d));
            d->ExEd->setFocus();
            QTest::keyClick(d->ExEd, Qt::Key_A, Qt::ControlModifier);
            // No Tab follows, so 700 is still unchecked when OK is clicked.
            QTest::keyClicks(d->ExEd, "700");
            QTest::mouseClick(d->OKBtn, Qt::LeftButton);
            openAfterRefusal = d->isVisible();
            focusAfterRefusal = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
            QTest::keyClicks(d->ExEd, "500"); // the refused text is selected: typing replaces it
            QTest::mouseClick(d->OKBtn, Qt::LeftButton);
        });
        QVERIFY(RunPreferences(s, nullptr));
        QVERIFY(run->shown);
        QVERIFY(!run->leftOpen);
        QVERIFY(openAfterRefusal);
        QCOMPARE(focusAfterRefusal, QString("ExEd"));
        // Only the 700 raised a box; the corrected 500 went through on the second OK.
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("Value must be between 0 and 599"));
        QCOMPARE(s.MaxValues.Exp, qint16(500));
        // The line breaks on both sides make this match the whole line and not part of a longer
        // key or number.
        QVERIFY(iniBytes().contains("\r\nExp=500\r\n"));
    }

    // Unlike a cancelled dialog, a failed write does not take the confirmed values back: the error
    // is thrown and the settings object keeps them.
    void preferencesThatCannotBeWritten()
    {
        blockSettingsFolder();
        TSettings s;
        bool loadFailed = false;
        s.ReadSettings(loadFailed);
        auto run = whenShown<TPrefForm>([&](TPrefForm* d) {
            d->MvCB->setChecked(true);
            QTest::mouseClick(d->OKBtn, Qt::LeftButton);
        });
        QString error;
        try {
            RunPreferences(s, nullptr);
        } catch (const AppError& e) {
            error = e.message();
        }
        QVERIFY(run->shown);
        QCOMPARE(error, "Unable to write to " + QDir::toNativeSeparators(iniPath()));
        // The confirmed values are in use although none reached the file.
        QVERIFY(s.MaxValues.Moved);
    }
};

// Supplies a main that creates the QApplication the dialogs need. The .moc file is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestSettingsFlow)
#include "tst_settingsflow.moc"
