// Crash and fault drills of the settings file. A process that writes the
// settings over and over (the seven keys of confirmed preferences one after
// the other, or a whole first-run file) is killed at random moments: the file
// must then be exactly one of the states the writes pass through, never a
// torn one. A full disk refuses the write with "Unable to write to ..." and
// leaves the file as it was.
//
// The quick forms run in make test; TARVIK_DRILLS=long (make drills) kills
// many more times.

#include "platform/CommandGuard.h"
#include "platform/IniFile.h"
#include "settings/Settings.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <signal.h>
#include <unistd.h>

using namespace tarvik;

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

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
    void initTestCase() { test::scriptDialogs(); }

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

    // The disk is full when a key is written: the write is refused with
    // "Unable to write to <file>", and the file keeps every byte. Needs a
    // small file system of its own, which root can mount.
    void fullDisk()
    {
        if (::geteuid() != 0) QSKIP("mounting a small file system needs root");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString mnt = home.filePath(QStringLiteral("tarvik-editor"));
        QVERIFY(QDir().mkpath(mnt));
        if (!run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                           QStringLiteral("size=16k"), QStringLiteral("tarvik-drill"), mnt}))
            QSKIP("cannot mount a file system here");
        const auto unmount = qScopeGuard([&] { run(QStringLiteral("umount"), {mnt}); });
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        const QString path = SettingsFilePath();
        QCOMPARE(QFileInfo(path).absolutePath(), mnt);
        writeFresh(EquipA);
        const QByteArray before = fileBytes(path);

        // Fill what is left.
        QFile filler(mnt + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) {}
        filler.close();

        const QString expected = QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path));
        try {
            IniFile(path).WriteInteger(Section, QStringLiteral("Str"), 30);
            QFAIL("a write on a full disk was taken as done");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), expected);
        }
        QCOMPARE(fileBytes(path), before);

        // The same through the editor's remembering of the saved-game folder.
        TSettings settings;
        bool loadFailed = false;
        QVERIFY(settings.ReadSettings(loadFailed));
        try {
            settings.RememberSaveDir(QStringLiteral("/games/save/GAME01.SAV"));
            QFAIL("a write on a full disk was taken as done");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), expected);
        }
        QCOMPARE(fileBytes(path), before);

        // And a first-run file, which replaces the whole file.
        try {
            writeFresh(EquipB);
            QFAIL("a first-run file on a full disk was taken as done");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path)));
        }
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(mnt).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({QStringLiteral("VELDOR.INI"), QStringLiteral("filler")}));
    }
};

QTEST_MAIN(TestDrillSettings)
#include "tst_drill_settings.moc"
