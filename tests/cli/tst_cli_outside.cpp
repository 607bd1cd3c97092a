// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli as a script writer runs it, on the program itself: a restore
// that is refused leaves the copy of the file that an earlier restore kept
// (SAVE.undo) as it was, so that the earlier restore can still be undone,
// does not read the backup and the file while a save is under way, tells
// the bytes it puts back that no value shows, and its JSON has every
// key it promises; apply and import
// read a named pipe as standard input; export never writes its table over the saved game or its backup, and
// "-o -" is standard output.

#include "support/ProgramRun.h"
#include "support/StoppedHolder.h"
#include "core/ReplaceFile.h"
#include "model/SaveGame.h"
#include "tst_cli_fixture.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvik;
using namespace clitest;
using Result = tarvik::test::ProgramResult;
using tarvik::test::StoppedHolder;

class TestCliOutside : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString cli_;
    QByteArray original_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    Result run(const QStringList& args) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.setProcessEnvironment(env);
        p.start(cli_, args);
        return tarvik::test::Finish(p, 30000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        cli_ = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-cli");
        QVERIFY2(QFileInfo(cli_).isExecutable(), qPrintable(cli_));
        original_ = fixtureGame().Bytes();
        // The folder's lock file lives in the user's cache; this test's own.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral("cache"))));
    }
    void init()
    {
        QFile::remove(path(QStringLiteral("data")));
        QDir(path(QStringLiteral("data"))).removeRecursively();
    }

    // After a restore, SAVE.undo holds the file as it was before it. A
    // later restore that is refused (the folder's lock held by a stopped
    // program, the generation of the present file that cannot be kept)
    // writes nothing: neither the file nor SAVE.undo.
    void refusedRestoreKeepsTheUndoCopy_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("told");
        const QString busy = QString::fromLatin1(kBusyText);
        const QString notKept = QStringLiteral("could not be kept");
        QTest::newRow("lock held, restore") << "lock" << QStringList{} << busy;
        QTest::newRow("lock held, undo") << "lock" << QStringList{"--undo"} << busy;
        QTest::newRow("generation not kept, restore") << "store" << QStringList{} << notKept;
        QTest::newRow("generation not kept, undo") << "store" << QStringList{"--undo"} << notKept;
    }
    void refusedRestoreKeepsTheUndoCopy()
    {
        QFETCH(QString, why);
        QFETCH(QStringList, options);
        QFETCH(QString, told);
        const QString save = path(QStringLiteral("UNDO%1.SAV").arg(QTest::currentDataTag()[0] == 'l' ? 1 : 2));
        const QString kept = save + QStringLiteral(".undo");
        QVERIFY(writeFile(save, original_));
        QCOMPARE(run({"set", save, "1", "str=14"}).code, 0);
        const QByteArray firstEdit = readFile(save);
        QCOMPARE(run({"restore", save}).code, 0);
        QCOMPARE(readFile(kept), firstEdit);
        QCOMPARE(run({"set", save, "2", "fuel=7"}).code, 0);
        const QByteArray now = readFile(save);
        const QByteArray backup = readFile(BackupName(save));

        std::unique_ptr<StoppedHolder> holder;
        if (why == QLatin1String("lock")) {
            holder = std::make_unique<StoppedHolder>([&save] {
                static SaveLock* lock = new SaveLock(save, 0);
                return lock->held();
            });
            QVERIFY(holder->ready());
        } else {
            QVERIFY(QDir(path(QStringLiteral("data"))).removeRecursively());
            QVERIFY(writeFile(path(QStringLiteral("data")), "not a folder"));
        }
        const Result r = run(QStringList{"restore", save} + options);
        holder.reset();
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(told), qPrintable(r.err));
        QCOMPARE(r.err.count(QStringLiteral("othing restored")), 1);
        QCOMPARE(readFile(save), now);
        QCOMPARE(readFile(kept), firstEdit);
        QCOMPARE(readFile(BackupName(save)), backup);

        // The earlier restore is still undone as it was.
        QFile::remove(path(QStringLiteral("data")));
        const Result undone = run({"restore", save, "--undo"});
        QCOMPARE(undone.err, QString());
        QCOMPARE(undone.code, 0);
        QCOMPARE(readFile(save), firstEdit);
        QCOMPARE(readFile(kept), now);
    }

    // A save under way (its lock held) has written the new backup, which
    // equals the file until the file is replaced. A restore does not read
    // that pair: it waits for the lock and, when the save does not end,
    // refuses; it never answers "Nothing to restore" from the half-done save.
    void restoreWaitsForASaveUnderWay_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("restore") << QStringList{};
        QTest::newRow("dry run") << QStringList{"--dry-run"};
        QTest::newRow("json") << QStringList{"--json"};
    }
    void restoreWaitsForASaveUnderWay()
    {
        QFETCH(QStringList, options);
        const QString save = path(QStringLiteral("MIDSAVE.SAV"));
        QVERIFY(writeFile(save, original_));
        QVERIFY(writeFile(BackupName(save), original_));
        StoppedHolder holder([&save] {
            static SaveLock* lock = new SaveLock(save, 0);
            return lock->held();
        });
        QVERIFY(holder.ready());
        const Result r = run(QStringList{"restore", save} + options);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(QString::fromLatin1(kBusyText)), qPrintable(r.err));
        QCOMPARE(readFile(save), original_);
        QVERIFY(!QFile::exists(save + QStringLiteral(".undo")));
    }

    // A restore that puts back bytes no value shows tells how many differ,
    // unit by unit; they are not bytes that encoding rules set.
    void restoreTellsBytesNotShown()
    {
        const QString save = path(QStringLiteral("BYTES.SAV"));
        const qint64 U = UnitTableOffset(kScenario);
        QByteArray edited = original_;
        edited[U + 25] = char(edited[U + 25] ^ 1);           // slot 1, a byte not interpreted
        edited[U + 49 + 45] = char(edited[U + 49 + 45] ^ 1); // slot 2, two of them
        edited[U + 49 + 46] = char(edited[U + 49 + 46] ^ 1);
        QVERIFY(writeFile(save, edited));
        QVERIFY(writeFile(BackupName(save), original_));
        for (const QString& run_ : {QStringLiteral("--dry-run"), QString()}) {
            const Result r = run(run_.isEmpty() ? QStringList{"restore", save} : QStringList{"restore", save, run_});
            QCOMPARE(r.err, QString());
            QCOMPARE(r.code, 0);
            QVERIFY2(r.out.startsWith(QStringLiteral("slot 1 Allied \"Rangers\": 1 byte not shown differs\n"
                                                     "slot 2 Axis \"Panzer Lehr\": 2 bytes not shown differ\n")),
                     qPrintable(r.out));
            QVERIFY(r.out.contains(QStringLiteral("(3 bytes ")));
        }
        QCOMPARE(readFile(save), original_);
    }

    // The edits or the CSV given as a named pipe (as the shell's <(...)
    // gives them) are read as standard input is.
    void editsFromANamedPipe_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("input");
        QTest::newRow("apply") << "apply" << R"({"units": [{"slot": 1, "fuel": 33}]})";
        QTest::newRow("import") << "import" << "Slot,Fuel\r\n1,33\r\n";
    }
    void editsFromANamedPipe()
    {
        QFETCH(QString, command);
        QFETCH(QString, input);
        const QString save = path(QStringLiteral("PIPE.SAV"));
        const QString fifo = path(QStringLiteral("edits.pipe"));
        QVERIFY(writeFile(save, original_));
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$2\" > \"$3\" & exec \"$1\" %1 \"$4\" \"$3\"").arg(command),
                                       QStringLiteral("sh"), cli_, input, fifo, save});
        const Result r = tarvik::test::Finish(p, 30000);
        // A writer still waiting for a reader (when the pipe was not read)
        // is let go.
        if (const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK); fd >= 0) ::close(fd);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QByteArray expected = original_;
        expected[UnitTableOffset(kScenario) + 35] = char(33);
        QCOMPARE(readFile(save), expected);
        QCOMPARE(readFile(BackupName(save)), original_);
        QFile::remove(fifo);
    }

    // restore --json gives every key it promises, also when the file
    // already equals the backup, with and without --dry-run.
    void restoreJsonKeys_data()
    {
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("dryRun");
        QTest::newRow("differs, dry run") << false << true;
        QTest::newRow("differs") << false << false;
        QTest::newRow("equal, dry run") << true << true;
        QTest::newRow("equal") << true << false;
    }
    void restoreJsonKeys()
    {
        QFETCH(bool, equal);
        QFETCH(bool, dryRun);
        const QString save = path(QStringLiteral("KEYS.SAV"));
        QByteArray edited = original_;
        edited[UnitTableOffset(kScenario) + 35] = char(1);
        QVERIFY(writeFile(save, equal ? original_ : edited));
        QVERIFY(writeFile(BackupName(save), original_));
        QStringList args{"restore", save, "--json"};
        if (dryRun) args << "--dry-run";
        const Result r = run(args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        for (const char* key : {"format", "file", "source", "dry_run", "written", "replaced_whole", "bytes", "changes"})
            QVERIFY2(o.contains(QLatin1String(key)), key);
        QCOMPARE(o.value(QStringLiteral("replaced_whole")).toBool(), false);
        QCOMPARE(o.value(QStringLiteral("written")).toBool(), !equal && !dryRun);
        QCOMPARE(o.contains(QStringLiteral("kept")), !equal && !dryRun);
        QFile::remove(save + QStringLiteral(".undo"));
    }

    // -o naming the saved game (by any name that reaches it) or its backup
    // is refused as a usage error with nothing written.
    void exportNeverOverwritesTheSavedGame_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("its own name") << "EXPORT.SAV";
        QTest::newRow("another spelling") << "./sub/../EXPORT.SAV";
        QTest::newRow("a symbolic link to it") << "LINK.SAV";
        QTest::newRow("a hard link to it") << "HARD.SAV";
        QTest::newRow("its backup") << "EXPORT.VDB";
    }
    void exportNeverOverwritesTheSavedGame()
    {
        QFETCH(QString, output);
        const QString save = path(QStringLiteral("EXPORT.SAV"));
        QVERIFY(writeFile(save, original_));
        QVERIFY(writeFile(BackupName(save), original_));
        QVERIFY(QDir().mkpath(path(QStringLiteral("sub"))));
        QFile::remove(path(QStringLiteral("LINK.SAV")));
        QFile::remove(path(QStringLiteral("HARD.SAV")));
        QVERIFY(QFile::link(QStringLiteral("EXPORT.SAV"), path(QStringLiteral("LINK.SAV"))));
        QCOMPARE(::link(QFile::encodeName(save).constData(), QFile::encodeName(path(QStringLiteral("HARD.SAV"))).constData()), 0);
        for (const QString& format : {QStringLiteral("--csv"), QStringLiteral("--json")}) {
            const Result r = run({"export", "EXPORT.SAV", format, "-o", output});
            QCOMPARE(r.code, 2);
            QCOMPARE(r.out, QString());
            QVERIFY2(r.err.startsWith(QStringLiteral("tarvik-cli export: %1 is the saved game").arg(output)), qPrintable(r.err));
            QCOMPARE(readFile(save), original_);
            QCOMPARE(readFile(BackupName(save)), original_);
        }
        // Another file is written as before.
        const Result r = run({"export", "EXPORT.SAV", "-o", "army.csv"});
        QCOMPARE(r.code, 0);
        QVERIFY(readFile(path(QStringLiteral("army.csv"))).startsWith("Side,Slot,Name,"));
    }

    // "-o -" writes to standard output, as "-" reads standard input for
    // import and apply; no file named "-" is made.
    void exportToDashIsStandardOutput()
    {
        const QString save = path(QStringLiteral("DASH.SAV"));
        QVERIFY(writeFile(save, original_));
        for (const QString& format : {QStringLiteral("--csv"), QStringLiteral("--json")}) {
            const Result plain = run({"export", save, format});
            QCOMPARE(plain.code, 0);
            const Result dash = run({"export", save, format, "-o", "-"});
            QCOMPARE(dash.err, QString());
            QCOMPARE(dash.code, 0);
            QVERIFY(!dash.out.isEmpty());
            QCOMPARE(dash.out, plain.out);
            QVERIFY(!QFile::exists(path(QStringLiteral("-"))));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliOutside)
#include "tst_cli_outside.moc"
