// SPDX-License-Identifier: GPL-3.0-or-later
// Where the settings file lies on Windows: VELDOR.INI in the Windows
// directory when one is there (an older setup put it there), else in the
// user's roaming application data folder, or below XDG_CONFIG_HOME when
// that is set. Windows only; it runs alone, since it puts a file into the
// Windows directory for a moment.

#include "core/IniFile.h"
#include "core/WindowsFiles.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvik;

class TestSettingsPath : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
#ifndef Q_OS_WIN
        QSKIP("where Windows keeps the file is tried on Windows (make test-windows)");
#endif
    }

#ifdef Q_OS_WIN
    void settingsFileLies()
    {
        const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        const QString system = QDir::fromNativeSeparators(windows::WindowsDirectory()) + QStringLiteral("/VELDOR.INI");
        QVERIFY2(!QFile::exists(system), "a VELDOR.INI is in the Windows directory already");

        // None in the Windows directory: the user's own folder.
        const QString roaming = windows::UserFolder(true);
        QVERIFY(roaming.contains(QStringLiteral("/AppData/Roaming/")));
        QCOMPARE(SettingsFilePath(), roaming + QStringLiteral("/VELDOR.INI"));
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QCOMPARE(SettingsFilePath(), config.path() + QStringLiteral("/tarvik-editor/VELDOR.INI"));

        // One in the Windows directory is read from there.
        QFile old(system);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[Main]\r\nPanzEquip=C:\\Games\\PANZEQUP.EQP\r\n");
        old.close();
        const QString found = SettingsFilePath();
        TSettings s;
        bool loadFailed = true;
        const bool named = s.ReadSettings(loadFailed);
        QFile::remove(system);
        QCOMPARE(found, QDir::cleanPath(system));
        QVERIFY(named);
        QCOMPARE(s.PanzEquip, QStringLiteral("C:\\Games\\PANZEQUP.EQP"));

        qputenv("XDG_CONFIG_HOME", oldXdg);
    }

    // An old VELDOR.INI in the Windows directory that the user may not
    // write (today's Windows closes that folder to normal users; here it is
    // read-only) would refuse every change, and so every Open of a saved
    // game from another folder. The settings go on in the user's own file,
    // which starts as a copy of the old one; the old one stays as it was.
    void oneThatMayNotBeWrittenGoesOnInTheUsersOwn()
    {
        const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const auto restoreXdg = qScopeGuard([&oldXdg] { qputenv("XDG_CONFIG_HOME", oldXdg); });
        const QString system = QDir::fromNativeSeparators(windows::WindowsDirectory()) + QStringLiteral("/VELDOR.INI");
        QVERIFY2(!QFile::exists(system), "a VELDOR.INI is in the Windows directory already");
        // As an older setup wrote it: in the ANSI code page.
        const QByteArray bytes = "[Main]\r\nPanzEquip=C:\\Spiele\\Tarvik \xc4rger\\PANZEQUP.EQP\r\nSaveDir=C:\\GAMES\\\r\n";
        QFile old(system);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(bytes);
        old.close();
        const auto removeOld = qScopeGuard([&system] {
            QFile(system).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile::remove(system);
        });
        QVERIFY(QFile(system).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup
                                             | QFileDevice::ReadOther));
        QVERIFY(!windows::MayWriteFile(system));

        const QString own = config.path() + QStringLiteral("/tarvik-editor/VELDOR.INI");
        QCOMPARE(SettingsFilePath(), own);
        QFile copy(own);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), bytes);
        copy.close();
        QVERIFY(windows::MayWriteFile(own));

        TSettings s;
        bool loadFailed = true;
        QVERIFY(s.ReadSettings(loadFailed));
        QCOMPARE(s.PanzEquip, QStringLiteral("C:\\Spiele\\Tarvik \u00c4rger\\PANZEQUP.EQP"));
        s.RememberSaveDir(QStringLiteral("D:\\SAVES\\GAME01.SAV"));
        QCOMPARE(IniFile(own).ReadString(QStringLiteral("Main"), QStringLiteral("SaveDir"), QString()),
                 QStringLiteral("D:\\SAVES\\"));
        QCOMPARE(SettingsFilePath(), own);
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray left = old.readAll();
        old.close(); // an open file cannot be removed on Windows
        QCOMPARE(left, bytes);
    }
#endif
};

QTEST_GUILESS_MAIN(TestSettingsPath)
#include "tst_settingspath.moc"
