// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests that run tarvik-cli itself on the made-up saved game share:
// a folder of the test's own with the equipment file, the saved game and a
// settings folder, a run of the program there, and the bytes a change puts
// into the file.
//
// The program itself is run (TARVIK_BINARY_DIR/tarvik-cli) with a settings
// folder of the test's own, so output, exit codes and files are what a
// player gets.

#include "support/ProgramRun.h"
#include "model/SaveGame.h"
#include "model/Scenarios.h"
#include "support/TestEnv.h"
#include "tst_cli_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace clitest {

using Result = tarvik::test::ProgramResult;

inline qint64 unitTable() { return UnitTableOffset(kScenario); }

inline qint64 fileOffset(int slot, int offset)
{
    return slot == 0 ? unitTable() + savlayout::PrestigeOffset + offset
                     : savlayout::SlotOffset(unitTable(), slot) + offset;
}

inline QByteArray applied(QByteArray bytes, const ByteChanges& changes)
{
    for (const QList<int>& c : changes) bytes[fileOffset(c[0], c[1])] = char(c[2]);
    return bytes;
}

// The test's folder and how tarvik-cli is run in it. A test class derives
// from it and calls initCase() from its initTestCase() and initTest() from
// its init().
class CliRun {
protected:
    QTemporaryDir dir_;
    QString cli_;
    QString config_;
    QString equip_;
    QString save_;
    QByteArray original_;

    // Runs tarvik-cli in the test's folder. `asOtherUser` runs it as the
    // user "nobody" when the test runs as root, for whom no file is
    // read-only.
    Result run(const QStringList& args, bool asOtherUser = false) const
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_);
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        if (asOtherUser && geteuid() == 0)
            p.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), cli_} + args);
        else
            p.start(cli_, args);
        return tarvik::test::Finish(p, 30000);
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    void writeSettings(const QString& maxLines)
    {
        QDir().mkpath(config_ + QStringLiteral("/tarvik-editor"));
        writeFile(config_ + QStringLiteral("/tarvik-editor/VELDOR.INI"),
                  (QStringLiteral("[Main]\r\nPanzEquip=%1\r\nSaveDir=NotUsed\r\n").arg(equip_) + maxLines).toUtf8());
    }
    void removeSettings() { QFile::remove(config_ + QStringLiteral("/tarvik-editor/VELDOR.INI")); }

    static QString absoluteMax()
    {
        return QStringLiteral("Exp=599\r\nStr=15\r\nFuel=255\r\nAmmo=200\r\nEnt=8\r\nMoved=1\r\nRelative=0\r\n");
    }

    // Shell words with the system's bytes: sh's printf makes them, since
    // QProcess hands its arguments over as UTF-8.
    Result runSh(const QString& script) const
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), cli_});
        return tarvik::test::Finish(p, 30000);
    }

    void initCase()
    {
        test::scriptDialogs();
        QVERIFY(dir_.isValid());
        // Readable by the user "nobody" for the read-only case.
        QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
        cli_ = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-cli");
        QVERIFY2(QFileInfo(cli_).isExecutable(), qPrintable(cli_));
        config_ = path(QStringLiteral("config"));
        equip_ = path(QStringLiteral("Panzequp.eqp"));
        QVERIFY(catalogue().WriteTo(equip_));
        original_ = fixtureGame().Bytes();
    }

    void initTest()
    {
        save_ = path(QStringLiteral("GAME01.SAV"));
        for (const QString& f : {save_, BackupName(save_), save_ + QStringLiteral(".undo")}) {
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(f);
        }
        // The generations kept by earlier tests' saves of the same file.
        QDir(path(QStringLiteral("data"))).removeRecursively();
        QVERIFY(writeFile(save_, original_));
        writeSettings(absoluteMax());
    }
};

} // namespace clitest
