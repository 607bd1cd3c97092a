// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the settings tests share: a configuration folder of the test's own
// with VELDOR.INI in it, the files the editor writes there, and the Max
// values as QTest shows them.

#include "model/MaxValues.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tarvik {
inline char* toString(const MaxValues& v)
{
    return QTest::toString(QStringLiteral("{Exp %1, Str %2, Fuel %3, Ammo %4, Ent %5, Moved %6, Relative %7}")
                               .arg(v.Exp).arg(v.Str).arg(v.Fuel).arg(v.Ammo).arg(v.Ent)
                               .arg(v.Moved).arg(v.Relative));
}
} // namespace tarvik

namespace tarvik::test {

inline MaxValues mv(qint16 exp, qint16 str, qint16 fuel, qint16 ammo, qint16 ent, bool moved, bool relative)
{
    return MaxValues{exp, str, fuel, ammo, ent, moved, relative};
}
inline const MaxValues kDefaults = mv(0, 10, 40, 6, 0, false, true);
inline const MaxValues kFirstRun = mv(599, 15, 255, 255, 8, true, true);

inline QByteArray freshFile(const QString& equip)
{
    return "[Main]\r\nPanzEquip=" + equip.toUtf8()
           + "\r\nSaveDir=NotUsed\r\nExp=599\r\nStr=15\r\nFuel=255\r\nAmmo=255\r\nEnt=8\r\n"
             "Moved=1\r\nRelative=1\r\n";
}

// A hand-kept file with Max values of its own but no equipment file.
inline const QByteArray kNoEquipFile = "[Main]\r\nExp=100\r\nStr=20\r\nFuel=30\r\nAmmo=40\r\nEnt=5\r\n"
                                       "Moved=0\r\nRelative=0\r\n";

} // namespace tarvik::test

Q_DECLARE_METATYPE(tarvik::MaxValues)

namespace tarvik::test {

// The folders of one test program: XDG_CONFIG_HOME points into config once
// useConfigFolder() ran; games holds equipment files.
class SettingsFolders {
public:
    QTemporaryDir config;
    QTemporaryDir games;

    void useConfigFolder() { qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); }
    // Removes what the last test left in the configuration folder.
    void clearConfigFolder()
    {
        QFile::remove(config.filePath("tarvik-editor")); // a blocker of the last test
        QDir(config.filePath("tarvik-editor")).removeRecursively();
    }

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
};

} // namespace tarvik::test
