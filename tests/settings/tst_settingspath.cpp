// SPDX-License-Identifier: GPL-3.0-or-later
// Where the settings file lies on Windows: VELDOR.INI in the Windows
// directory when one is there (an older setup put it there), else in the
// user's roaming application data folder, or below XDG_CONFIG_HOME when
// that is set. Windows only; it runs alone, since it puts a file into the
// Windows directory for a moment.

#include "core/WindowsFiles.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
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
#endif
};

QTEST_GUILESS_MAIN(TestSettingsPath)
#include "tst_settingspath.moc"
