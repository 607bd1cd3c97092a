// SPDX-License-Identifier: GPL-3.0-or-later
// Crash and fault drills of the settings file. A process that writes the
// settings over and over (the seven keys of confirmed preferences one after
// the other, or a whole first-run file) is killed at random moments: the file
// must then be exactly one of the states the writes pass through, never a
// torn one. A full disk refuses the write with "Unable to write to ..." and
// leaves the file as it was.
//
// The quick forms run in make test; TARVIK_DRILLS=long (make drills) kills
// many more times.

#include "core/Errors.h"
#include "core/IniFile.h"
#include "settings/Settings.h"
#include "support/Files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tarvik;
using tarvik::test::fileBytes;

namespace {

bool longDrills() { return qEnvironmentVariable("TARVIK_DRILLS") == QLatin1String("long"); }

const QString Section = QStringLiteral("Main");
const QStringList Keys = {QStringLiteral("Exp"), QStringLiteral("Str"), QStringLiteral("Fuel"),
                          QStringLiteral("Ammo"), QStringLiteral("Ent"), QStringLiteral("Moved"),
                          QStringLiteral("Relative")};
const QString EquipA = QStringLiteral("/games/tarvik/Data/Panzequp.eqp");
const QString EquipB = QStringLiteral("/other place/with a longer name/DATA/PANZEQUP.EQP");

// The value key i holds in generation g; generation 0 is the first-run file.
int valueOf(int g, int i)
{
    static const int fresh[] = {599, 15, 255, 255, 8, 1, 1};
    if (g == 0) return fresh[i];
    return i < 5 ? g * 10 + i : (g + i) % 2;
}

// The file after the writes of generation g reached key `upTo` (keys before
// it hold g, the others g - 1).
QByteArray keysState(int g, int upTo)
{
    QByteArray text = "[Main]\r\nPanzEquip=" + EquipA.toUtf8() + "\r\nSaveDir=NotUsed\r\n";
    for (int i = 0; i < Keys.size(); ++i)
        text += Keys[i].toUtf8() + "=" + QByteArray::number(valueOf(i < upTo ? g : g - 1, i)) + "\r\n";
    return text;
}

void writeFresh(const QString& equip)
{
    TSettings s;
    s.PanzEquip = equip;
    s.WriteFreshSettings();
}

bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestDrillSettings : public QObject {
    Q_OBJECT

private slots:
    // Not part of the drill itself: the program that the kill drill starts
    // and kills, writing into the settings of $XDG_CONFIG_HOME until killed.
    void childWriteLoop()
    {
        const QString mode = qEnvironmentVariable("TARVIK_DRILL_CHILD");
        if (mode.isEmpty()) QSKIP("runs only as the kill drill's child");
        fputs("ready\n", stdout);
        fflush(stdout);
        IniFile ini(SettingsFilePath());
        for (int g = 1;; ++g) {
            if (mode == QLatin1String("keys")) {
                // As confirmed preferences write them: one key after the other.
                for (int i = 0; i < Keys.size(); ++i) ini.WriteInteger(Section, Keys[i], valueOf(g, i));
            } else {
                writeFresh(g % 2 ? EquipB : EquipA);
            }
        }
    }

    void killedWhileWriting_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("preferences, key by key") << QStringLiteral("keys");
        QTest::newRow("first-run file") << QStringLiteral("fresh");
    }

    void killedWhileWriting()
    {
        QFETCH(QString, mode);
        const int kills = longDrills() ? 300 : 12;
        QRandomGenerator rng(2101);
        for (int round = 0; round < kills; ++round) {
            QTemporaryDir home;
            QVERIFY(home.isValid());
            qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
            const QString path = SettingsFilePath();
            writeFresh(EquipA);
            QCOMPARE(fileBytes(path), keysState(1, 0));

            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TARVIK_DRILL_CHILD"), mode);
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childWriteLoop")});
            QVERIFY(child.waitForStarted(10000));
            QByteArray out;
            QElapsedTimer t;
            t.start();
            while (!out.contains("ready\n") && t.elapsed() < 10000) {
                child.waitForReadyRead(100);
                out += child.readAllStandardOutput();
            }
            QVERIFY2(out.contains("ready\n"), "the child did not start writing");
            QThread::usleep(rng.bounded(1, 30000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                     qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));

            const QByteArray now = fileBytes(path);
            bool known = false;
            if (mode == QLatin1String("keys")) {
                // Exp is written first: it holds g once generation g began.
                const int exp = IniFile(path).ReadInteger(Section, QStringLiteral("Exp"), -1);
                const int g = exp == 599 ? 0 : exp / 10;
                for (int upTo = 0; upTo <= Keys.size() && !known; ++upTo)
                    known = now == keysState(g, upTo) || now == keysState(g + 1, upTo);
            } else {
                writeFresh(EquipA);
                const QByteArray a = fileBytes(path);
                writeFresh(EquipB);
                const QByteArray b = fileBytes(path);
                known = now == a || now == b;
            }
            QVERIFY2(known, qPrintable(QStringLiteral("kill %1 left a settings file that no write "
                                                      "makes:\n%2").arg(round).arg(QString::fromUtf8(now))));
        }
    }

    // The system refuses the bytes of a settings write: the disk is full (a
    // small file system of its own, which root can mount), or the process
    // may not write a file that long (its file-size limit, which anyone can
    // set). Writing a key and writing a first-run file are then refused with
    // their messages, and the file keeps every byte.
    void refusedWrites_data()
    {
        QTest::addColumn<bool>("fileSystemFull");
        QTest::newRow("file system full") << true;
        QTest::newRow("file size limit") << false;
    }

    void refusedWrites()
    {
        QFETCH(bool, fileSystemFull);
        if (fileSystemFull && ::geteuid() != 0) QSKIP("mounting a small file system needs root");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString folder = home.filePath(QStringLiteral("tarvik-editor"));
        QVERIFY(QDir().mkpath(folder));
        if (fileSystemFull
            && !run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=16k"), QStringLiteral("tarvik-drill"), folder}))
            QSKIP("cannot mount a file system here");
        const auto unmount = qScopeGuard([&] {
            if (fileSystemFull) run(QStringLiteral("umount"), {folder});
        });
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        const QString path = SettingsFilePath();
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
        writeFresh(EquipA);
        const QByteArray before = fileBytes(path);

        struct rlimit oldLimit {};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &oldLimit) == 0);
        const auto unlimit = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &oldLimit);
            ::signal(SIGXFSZ, SIG_DFL);
        });
        if (fileSystemFull) {
            // Fill what is left.
            QFile filler(folder + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(512, 'x');
            while (filler.write(block) == block.size()) {}
        } else {
            // Shorter than any settings file; a longer write fails (EFBIG)
            // instead of raising the signal.
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small = oldLimit;
            small.rlim_cur = 64;
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        }

        const QString unable = QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path));
        const QString cannot = QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path));
        TSettings settings;
        bool loadFailed = false;
        QVERIFY(settings.ReadSettings(loadFailed));
        const QList<std::pair<QString, std::function<void()>>> writers = {
            {unable, [&] { IniFile(path).WriteInteger(Section, QStringLiteral("Str"), 30); }},
            {unable, [&] { settings.RememberSaveDir(QStringLiteral("/games/save/GAME01.SAV")); }},
            {cannot, [&] { writeFresh(EquipB); }},
        };
        for (const auto& [message, write] : writers) {
            try {
                write();
                QFAIL(qPrintable(QStringLiteral("a refused write was taken as done (%1)").arg(message)));
            } catch (const AppError& e) {
                QCOMPARE(e.message(), message);
            }
            QCOMPARE(fileBytes(path), before);
        }
        QStringList expect{QStringLiteral("VELDOR.INI")};
        if (fileSystemFull) expect << QStringLiteral("filler");
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        expect.sort();
        QCOMPARE(files, expect);
    }
};

QTEST_GUILESS_MAIN(TestDrillSettings)
#include "tst_drill_settings.moc"
