// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as the editor reads and writes it: the keys and their
// forms, the fresh file of the first run, the Max values written by the
// preferences and the remembered saved-game directory, against real files in
// a configuration directory of the test's own.

#include "core/Errors.h"
#include "core/IniFile.h"
#include "settings/Settings.h"
#include "support/SettingsFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvik;
using namespace tarvik::test;

class TestSettings : public QObject, public test::SettingsFolders {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Before anything asks where the settings file lies.
        useConfigFolder();
        QCOMPARE(SettingsFilePath(), iniPath());
    }

    void init()
    {
        clearConfigFolder();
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
        // Paths longer than 255 characters are kept whole.
        const QString longFolder = "/g/" + QString(300, u'd') + "/";
        QTest::newRow("long paths")
            << QByteArray("[Main]\r\nPanzEquip=" + longFolder.toLatin1() + "P.eqp\r\nSaveDir=" + longFolder.toLatin1() +
                          "\r\n")
            << true << longFolder + "P.eqp" << longFolder << false << longFolder << kDefaults;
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

        // The same bytes held in memory read alike.
        TSettings m;
        m.SaveDir = "before";
        bool memoryLoadFailed = true;
        QCOMPARE(m.ReadSettings(IniFile::FromBytes(file), memoryLoadFailed), s.ReadSettings(loadFailed));
        QCOMPARE(memoryLoadFailed, loadFailed);
        QCOMPARE(m.PanzEquip, s.PanzEquip);
        QCOMPARE(m.SaveDir, s.SaveDir);
        QCOMPARE(m.MaxValues, s.MaxValues);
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
            QCOMPARE(e.message(), "Cannot create file " + QDir::toNativeSeparators(iniPath()));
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
            QCOMPARE(e.message(), "Unable to write to " + QDir::toNativeSeparators(iniPath()));
        }
        // The new directory is held already; the open dialog keeps its old one.
        QCOMPARE(s.SaveDir, QString("/home/ann/games/"));
        QCOMPARE(s.OpenDialogDir(), QString());
    }

};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
