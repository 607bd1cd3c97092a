// The settings file as the editor reads and writes it, the start-up with its
// setup dialog, the preferences and the remembered saved-game directory,
// against real files in a configuration directory of the test's own.

#include "DialogDriver.h"

#include "controls/NumCtrl.h"
#include "gui/CommandGuard.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "settings/Brequi.h"
#include "settings/Pref.h"
#include "settings/Settings.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvik;
using tarvik::test::activate;
using tarvik::test::whenShown;

namespace tarvik {
char* toString(const MaxValues& v)
{
    return QTest::toString(QStringLiteral("{Exp %1, Str %2, Fuel %3, Ammo %4, Ent %5, Moved %6, Relative %7}")
                               .arg(v.Exp).arg(v.Str).arg(v.Fuel).arg(v.Ammo).arg(v.Ent)
                               .arg(v.Moved).arg(v.Relative));
}
} // namespace tarvik

namespace {

MaxValues mv(qint16 exp, qint16 str, qint16 fuel, qint16 ammo, qint16 ent, bool moved, bool relative)
{
    return MaxValues{exp, str, fuel, ammo, ent, moved, relative};
}
const MaxValues kDefaults = mv(0, 10, 40, 6, 0, false, true);
const MaxValues kFirstRun = mv(599, 15, 255, 255, 8, true, true);

QByteArray freshFile(const QString& equip)
{
    return "[Main]\r\nPanzEquip=" + equip.toUtf8()
           + "\r\nSaveDir=NotUsed\r\nExp=599\r\nStr=15\r\nFuel=255\r\nAmmo=255\r\nEnt=8\r\n"
             "Moved=1\r\nRelative=1\r\n";
}

// A hand-kept file with Max values of its own but no equipment file.
const QByteArray kNoEquipFile = "[Main]\r\nExp=100\r\nStr=20\r\nFuel=30\r\nAmmo=40\r\nEnt=5\r\n"
                                "Moved=0\r\nRelative=0\r\n";

} // namespace

Q_DECLARE_METATYPE(tarvik::MaxValues)

class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir config;
    QTemporaryDir games;

    QString iniPath() const { return config.filePath("tarvik-editor/VELDOR.INI"); }

    void writeIni(const QByteArray& bytes)
    {
        QDir().mkpath(config.filePath("tarvik-editor"));
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    QByteArray iniBytes() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Puts a regular file where the settings folder should be, so that
    // nothing can be written there, whoever runs the test.
    void blockSettingsFolder()
    {
        QFile f(config.filePath("tarvik-editor"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("in the way");
    }
    // An equipment file made here: its content does not matter to the setup.
    QString makeEquipFile()
    {
        const QString path = games.filePath("Data/Panzequp.eqp");
        QDir().mkpath(games.filePath("Data"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(52, '\0'));
        return path;
    }

private slots:
    void initTestCase()
    {
        // Before anything asks where the settings file lies.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        test::scriptDialogs();
        QCOMPARE(SettingsFilePath(), iniPath());
    }

    void init()
    {
        QFile::remove(config.filePath("tarvik-editor")); // a blocker of the last test
        QDir(config.filePath("tarvik-editor")).removeRecursively();
        MessageBox::clearShown();
        FileDialog::clearRequests();
    }

    void readSettings_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("panzEquip");
        QTest::addColumn<QString>("saveDir");
        QTest::addColumn<bool>("loadFailed");
        QTest::addColumn<QString>("openDir");
        QTest::addColumn<MaxValues>("values");

        // Without an equipment file SaveDir and LoadFailed keep what they held
        // ("before" and true); the Max values are read all the same.
        QTest::newRow("no file") << QByteArray() << false << "ERROR" << "before" << true << "" << kDefaults;
        QTest::newRow("no PanzEquip key")
            << QByteArray(kNoEquipFile + "SaveDir=/home/ann/games/\r\n") << false << "ERROR" << "before"
            << true << "" << mv(100, 20, 30, 40, 5, false, false);
        QTest::newRow("PanzEquip is ERROR")
            << QByteArray("[Main]\r\nPanzEquip=ERROR\r\nStr=0x1E\r\n") << false << "ERROR" << "before" << true
            << "" << mv(0, 30, 40, 6, 0, false, true);
        QTest::newRow("section in other case, no SaveDir")
            << QByteArray("[MAIN]\nPANZEQUIP=/g/Data/Panzequp.eqp\n") << true << "/g/Data/Panzequp.eqp"
            << "NotUsed" << false << "" << kDefaults;
        QTest::newRow("SaveDir NotUsed") << freshFile("/g/P.eqp") << true << "/g/P.eqp" << "NotUsed" << false
                                         << "" << kFirstRun;
        QTest::newRow("SaveDir named")
            << QByteArray("[Main]\r\nPanzEquip=/g/P.eqp\r\nSaveDir=/home/ann/games/\r\n") << true
            << "/g/P.eqp" << "/home/ann/games/" << false << "/home/ann/games/" << kDefaults;
        // The comparison with ERROR counts case: "error" names a file.
        QTest::newRow("error in small letters")
            << QByteArray("[Main]\r\nPanzEquip=error\r\n") << true << "error" << "NotUsed" << false << ""
            << kDefaults;
    }
    void readSettings()
    {
        QFETCH(QByteArray, file);
        if (!file.isEmpty()) writeIni(file);
        TSettings s;
        s.SaveDir = "before";
        bool loadFailed = true;
        QTEST(s.ReadSettings(loadFailed), "named");
        QTEST(s.PanzEquip, "panzEquip");
        QTEST(s.SaveDir, "saveDir");
        QTEST(loadFailed, "loadFailed");
        QTEST(s.OpenDialogDir(), "openDir");
        QTEST(s.MaxValues, "values");
    }

    // Values that are not what they seem; everything else at its default.
    void valueForms_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<MaxValues>("values");
        auto with = [](auto change) {
            MaxValues v = kDefaults;
            change(v);
            return v;
        };
        QTest::newRow("Str 0x1E") << QByteArray("Str=0x1E") << with([](MaxValues& v) { v.Str = 30; });
        QTest::newRow("Str abc") << QByteArray("Str=abc") << kDefaults;
        QTest::newRow("Str 65536, low 16 bits") << QByteArray("Str=65536") << with([](MaxValues& v) { v.Str = 0; });
        QTest::newRow("Exp 70000, low 16 bits") << QByteArray("Exp=70000") << with([](MaxValues& v) { v.Exp = 4464; });
        QTest::newRow("Fuel 65535 is -1") << QByteArray("Fuel=65535") << with([](MaxValues& v) { v.Fuel = -1; });
        QTest::newRow("Relative 0") << QByteArray("Relative=0") << with([](MaxValues& v) { v.Relative = false; });
        QTest::newRow("Relative 2") << QByteArray("Relative=2") << kDefaults;
        QTest::newRow("Relative yes") << QByteArray("Relative=yes") << kDefaults;
        QTest::newRow("Moved yes") << QByteArray("Moved=yes") << kDefaults;
        QTest::newRow("Moved 2") << QByteArray("Moved=2") << with([](MaxValues& v) { v.Moved = true; });
    }
    void valueForms()
    {
        QFETCH(QByteArray, line);
        writeIni("[Main]\r\nPanzEquip=/g/P.eqp\r\n" + line + "\r\n");
        TSettings s;
        bool loadFailed = false;
        s.ReadSettings(loadFailed);
        QTEST(s.MaxValues, "values");
    }

    void freshFileReplacesAnyFile_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no file, no folder
        QTest::newRow("first run") << QByteArray();
        QTest::newRow("file with other keys") << QByteArray("; mine\r\n" + kNoEquipFile + "[Other]\r\nX=1\r\n");
    }
    void freshFileReplacesAnyFile()
    {
        QFETCH(QByteArray, before);
        if (!before.isEmpty()) writeIni(before);
        TSettings s;
        s.PanzEquip = "/home/ann/Tarvik Game/Data/Panzequp.eqp";
        s.WriteFreshSettings();
        QCOMPARE(iniBytes(), freshFile(s.PanzEquip));

        TSettings again;
        bool loadFailed = true;
        QVERIFY(again.ReadSettings(loadFailed));
        QVERIFY(!loadFailed);
        QCOMPARE(again.MaxValues, kFirstRun);
        QCOMPARE(again.SaveDir, QString("NotUsed"));
        QCOMPARE(again.OpenDialogDir(), QString()); // no preset directory
    }

    void freshFileCannotBeCreated()
    {
        blockSettingsFolder();
        TSettings s;
        s.PanzEquip = "/g/P.eqp";
        try {
            s.WriteFreshSettings();
            QFAIL("no error raised");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), "Cannot create file " + iniPath());
        }
    }

    void directoryOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("dir");
        QTest::newRow("Linux") << "/home/ann/games/SAVE01.SAV" << "/home/ann/games/";
        QTest::newRow("Windows") << "D:\\GAMES\\SAVE\\GAME01.SAV" << "D:\\GAMES\\SAVE\\";
        QTest::newRow("drive only") << "D:GAME01.SAV" << "D:";
        QTest::newRow("last of mixed separators") << "D:\\GAMES/SAVE\\x/GAME01.SAV" << "D:\\GAMES/SAVE\\x/";
        QTest::newRow("no directory") << "GAME01.SAV" << "";
    }
    void directoryOf()
    {
        QFETCH(QString, path);
        QTEST(TSettings::DirectoryOf(path), "dir");
    }

    // Saved games opened one after the other from one folder write SaveDir
    // once; another folder writes it again. Every other line stays.
    void saveDirWrittenOncePerFolder()
    {
        writeIni(freshFile("/g/P.eqp"));
        TSettings s;
        bool loadFailed = false;
        s.ReadSettings(loadFailed);

        s.RememberSaveDir("/home/ann/games/SAVE01.SAV");
        QCOMPARE(s.SaveDir, QString("/home/ann/games/"));
        QCOMPARE(s.OpenDialogDir(), QString("/home/ann/games/"));
        QByteArray expected = freshFile("/g/P.eqp").replace("SaveDir=NotUsed", "SaveDir=/home/ann/games/");
        QCOMPARE(iniBytes(), expected);

        // Were the key written again, this hand edit would be gone.
        const QByteArray edited = QByteArray(expected).replace("SaveDir=/home/ann/games/", "SaveDir=edited");
        writeIni(edited);
        s.RememberSaveDir("/home/ann/games/SAVE02.SAV");
        s.RememberSaveDir("/home/ann/games/SAVE03.SAV");
        QCOMPARE(iniBytes(), edited);

        s.RememberSaveDir("/home/ann/other/SAVE01.SAV");
        QCOMPARE(iniBytes(), QByteArray(edited).replace("SaveDir=edited", "SaveDir=/home/ann/other/"));
        QCOMPARE(s.OpenDialogDir(), QString("/home/ann/other/"));

        // Read back at the next start.
        TSettings next;
        next.ReadSettings(loadFailed);
        QCOMPARE(next.SaveDir, QString("/home/ann/other/"));
        QCOMPARE(next.OpenDialogDir(), QString("/home/ann/other/"));
    }

    void saveDirThatCannotBeWritten()
    {
        blockSettingsFolder();
        TSettings s;
        s.SaveDir = "NotUsed";
        try {
            s.RememberSaveDir("/home/ann/games/SAVE01.SAV");
            QFAIL("no error raised");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), "Unable to write to " + iniPath());
        }
        // The new directory is held already; the open dialog keeps its old one.
        QCOMPARE(s.SaveDir, QString("/home/ann/games/"));
        QCOMPARE(s.OpenDialogDir(), QString());
    }

    void startUpWithEquipmentNamedAsksNothing()
    {
        writeIni(freshFile("/g/P.eqp"));
        const QByteArray before = iniBytes();
        auto run = whenShown<TBrowseForm>([](TBrowseForm*) {});
        TSettings s;
        bool loadFailed = true;
        s.StartUp(nullptr, loadFailed);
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
        writeIni(kNoEquipFile);
        const QString equip = makeEquipFile();
        FileDialog::queuePath(QString()); // the first Browse is cancelled
        FileDialog::queuePath(equip);

        QStringList boxes;
        QString textAfterCancelledBrowse;
        bool openAfterRefusals = false;
        auto run = whenShown<TBrowseForm>([&](TBrowseForm* d) {
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);           // empty field
            d->Edit1->setText(games.filePath("Data/Missing.eqp"));
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);           // no such file
            d->Edit1->setText(games.filePath("Data"));
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);           // a folder, not a file
            for (const ShownMessage& m : MessageBox::shown())
                boxes << m.caption + "|" + m.text + "|" + QString::number(int(m.icon));
            openAfterRefusals = d->isVisible();
            QTest::mouseClick(d->BrowseBtn, Qt::LeftButton);
            textAfterCancelledBrowse = d->Edit1->text();
            QTest::mouseClick(d->BrowseBtn, Qt::LeftButton);
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        });

        TSettings s;
        bool loadFailed = true;
        s.StartUp(nullptr, loadFailed);

        QVERIFY(run->shown);
        QVERIFY(!run->leftOpen);
        QVERIFY(openAfterRefusals);
        const QString box = QString("Tarvik Editor|File not found! - Please use Browse Button.|%1")
                                .arg(int(MsgIcon::Exclamation));
        QCOMPARE(boxes, QStringList({box, box, box}));
        QCOMPARE(textAfterCancelledBrowse, games.filePath("Data")); // a cancelled Browse changes nothing
        QCOMPARE(FileDialog::requests().size(), 2);
        QCOMPARE(FileDialog::requests().at(0).filter, QString("*.eqp|*.eqp"));
        QCOMPARE(FileDialog::requests().at(0).initialDir, QString());

        QVERIFY(!loadFailed);
        QCOMPARE(s.PanzEquip, equip);
        QCOMPARE(iniBytes(), freshFile(equip)); // the earlier Max values are gone
        QCOMPARE(s.MaxValues, kFirstRun);
        QCOMPARE(s.OpenDialogDir(), QString());
    }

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
        const QString equip = makeEquipFile();
        auto run = whenShown<TBrowseForm>([&](TBrowseForm* d) {
            d->Edit1->setText(equip); // typed, then given up
            if (how == "cancel") {
                QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
            } else if (how == "esc") {
                QVERIFY(activate(d));
                QTest::keyClick(d->Edit1, Qt::Key_Escape);
            } else {
                d->close();
            }
        });
        TSettings s;
        bool loadFailed = false;
        s.StartUp(nullptr, loadFailed);
        QVERIFY(run->shown);
        QVERIFY(!run->leftOpen);
        QVERIFY(loadFailed);
        QCOMPARE(s.PanzEquip, QString("ERROR"));
        QCOMPARE(iniBytes(), file.isEmpty() ? QByteArray("<missing>") : file);
        QCOMPARE(s.MaxValues, file.isEmpty() ? kDefaults : mv(100, 20, 30, 40, 5, false, false));
        QVERIFY(MessageBox::shown().isEmpty());
    }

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
        QString error;
        try {
            s.StartUp(nullptr, loadFailed);
        } catch (const AppError& e) {
            error = e.message();
        }
        QVERIFY(run->shown);
        QCOMPARE(error, "Cannot create file " + iniPath());
    }

    // The preferences show the values in use, and OK takes the values typed
    // and writes their seven keys, keeping every other line of the file.
    void preferencesRoundTrip()
    {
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
            QVERIFY(activate(d));
            const QList<QPair<TNumEdit*, QString>> typed = {
                {d->ExEd, "450"}, {d->StEd, "30"}, {d->FuEd, "0"}, {d->AmEd, "255"}, {d->EnEd, "7"}};
            for (const auto& [field, text] : typed) {
                field->setFocus();
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(field, text);
                QTest::keyClick(field, Qt::Key_Tab);
            }
            QTest::mouseClick(d->MvCB, Qt::LeftButton);
            QTest::mouseClick(d->RelCB, Qt::LeftButton);
            QTest::mouseClick(d->OKBtn, Qt::LeftButton);
        });
        QVERIFY(s.RunPreferences(nullptr));
        QVERIFY(run->shown);
        QVERIFY(!run->leftOpen);
        QCOMPARE(shownValues, QStringList({"120", "12", "200", "9", "3", "1", "0"}));
        QVERIFY(MessageBox::shown().isEmpty());

        const MaxValues confirmed = mv(450, 30, 0, 255, 7, false, true);
        QCOMPARE(s.MaxValues, confirmed);
        QCOMPARE(iniBytes(), QByteArray("; kept\r\n[Main]\r\nPanzEquip=/g/P.eqp\r\nSaveDir=/home/ann/\r\n"
                                        "Exp=450\r\nStr=30\r\nFuel=0\r\nAmmo=255\r\nEnt=7\r\nMoved=0\r\n"
                                        "Relative=1\r\n[Other]\r\nExp=1\r\n"));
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
            QTest::keyClick(d->StEd, Qt::Key_Tab);
            QTest::mouseClick(d->RelCB, Qt::LeftButton);
            if (byEsc) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
        });
        QVERIFY(!s.RunPreferences(nullptr));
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
        QCOMPARE(s.MaxValues, mv(700, -1, 255, 6, 9, false, true));

        QStringList shownValues;
        auto run = whenShown<TPrefForm>([&](TPrefForm* d) {
            for (TNumEdit* f : {d->ExEd, d->StEd, d->FuEd, d->AmEd, d->EnEd})
                shownValues << f->text();
            QTest::mouseClick(d->OKBtn, Qt::LeftButton);
        });
        QVERIFY(s.RunPreferences(nullptr));
        QVERIFY(run->shown);
        QCOMPARE(shownValues, QStringList({"0", "0", "255", "6", "0"}));
        QStringList boxes;
        for (const ShownMessage& m : MessageBox::shown()) boxes << m.caption + "|" + m.text;
        QCOMPARE(boxes, QStringList({"Error|Value must be between 0 and 599",
                                     "Error|Value must be between 0 and 30",
                                     "Error|Value must be between 0 and 8"}));
        QCOMPARE(s.MaxValues, mv(0, 0, 255, 6, 0, false, true));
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
            QTest::keyClicks(d->ExEd, "700");
            QTest::mouseClick(d->OKBtn, Qt::LeftButton);
            openAfterRefusal = d->isVisible();
            focusAfterRefusal = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
            QTest::keyClicks(d->ExEd, "500"); // the refused text is selected: typing replaces it
            QTest::mouseClick(d->OKBtn, Qt::LeftButton);
        });
        QVERIFY(s.RunPreferences(nullptr));
        QVERIFY(run->shown);
        QVERIFY(!run->leftOpen);
        QVERIFY(openAfterRefusal);
        QCOMPARE(focusAfterRefusal, QString("ExEd"));
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("Value must be between 0 and 599"));
        QCOMPARE(s.MaxValues.Exp, qint16(500));
        QVERIFY(iniBytes().contains("\r\nExp=500\r\n"));
    }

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
            s.RunPreferences(nullptr);
        } catch (const AppError& e) {
            error = e.message();
        }
        QVERIFY(run->shown);
        QCOMPARE(error, "Unable to write to " + iniPath());
        // The confirmed values are in use although none reached the file.
        QVERIFY(s.MaxValues.Moved);
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
