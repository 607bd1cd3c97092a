// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli restore and the folder's lock, run as the program itself: a
// backup is put back only onto the saved game it was made of; names that
// are not UTF-8 restore and keep generations of their own; a lock held by a
// stopped program is reported within the lock's wait with nothing written,
// and a lock that another user takes on the folder blocks nothing; a store
// that cannot keep a generation is told.

#include "support/StoppedHolder.h"
#include "support/ProgramRun.h"
#include "core/ReplaceFile.h"
#include "model/SaveGame.h"
#include "tst_cli_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvik;
using namespace clitest;
using Result = tarvik::test::ProgramResult;
using tarvik::test::StoppedHolder;

namespace {

QByteArray bytesOf(const QByteArray& file)
{
    QByteArray bytes;
    const int in = ::open(file.constData(), O_RDONLY);
    char buffer[65536];
    for (ssize_t n; in >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    if (in >= 0) ::close(in);
    return bytes;
}

bool writeBytesOf(const QByteArray& file, const QByteArray& bytes)
{
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    ::close(fd);
    return ok;
}

} // namespace

class TestCliRestore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString cli_;
    QByteArray original_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return env;
    }
    Result run(const QStringList& args) const
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.setProcessEnvironment(environment());
        p.start(cli_, args);
        return tarvik::test::Finish(p, 30000);
    }
    // The command through sh, so that names are given as the system's bytes.
    Result runSh(const QString& script) const
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), cli_});
        return tarvik::test::Finish(p, 30000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        cli_ = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-cli");
        QVERIFY2(QFileInfo(cli_).isExecutable(), qPrintable(cli_));
        original_ = fixtureGame().Bytes();
        // The lock file lives in the user's cache; this test's own.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral("cache"))));
    }
    void init() { QDir(path(QStringLiteral("data"))).removeRecursively(); }

    // GAME01.SAV and GAME01.OLD share GAME01.VDB. After saves of both, the
    // backup holds GAME01.OLD's old content: restoring GAME01.SAV from it is
    // refused with the reason, and nothing changes.
    void twoSavedGamesOneBackup()
    {
        const QString sav = path(QStringLiteral("GAME01.SAV"));
        const QString old = path(QStringLiteral("GAME01.OLD"));
        QVERIFY(writeFile(sav, original_));
        QVERIFY(writeFile(old, original_));
        QCOMPARE(run({"set", sav, "1", "str=14"}).code, 0);
        QCOMPARE(run({"set", old, "1", "str=3"}).code, 0);
        const QByteArray savNow = readFile(sav);
        QCOMPARE(readFile(BackupName(sav)), original_); // GAME01.OLD's, as it was

        for (const QStringList& args : {QStringList{"restore", sav}, QStringList{"restore", sav, "--dry-run"}}) {
            const Result r = run(args);
            QCOMPARE(r.code, 1);
            QCOMPARE(r.err, QStringLiteral("tarvik-cli restore: %1: not a backup of %2 (GAME01.VDB is the backup of "
                                           "GAME01.OLD, not of GAME01.SAV); nothing restored\n")
                                .arg(BackupName(sav), sav));
            QCOMPARE(readFile(sav), savNow);
        }
        QVERIFY(!QFile::exists(sav + QStringLiteral(".undo")));
        // GAME01.OLD's own restore goes through.
        const Result r = run({"restore", old});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(old), original_);
        QFile::remove(sav);
        QFile::remove(old);
        QFile::remove(BackupName(sav));
        QFile::remove(old + QStringLiteral(".undo"));
    }

    // Two names that differ in a byte that is not UTF-8: each restores by
    // its own name, and each keeps its own generations.
    void namesThatAreNotUtf8()
    {
        const QByteArray folder = QFile::encodeName(dir_.path()) + "/Latin";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0 || errno == EEXIST);
        const QByteArray a = folder + "/Sp\xe4t.SAV";
        const QByteArray b = folder + "/Sp\xe5t.SAV";
        QVERIFY(writeBytesOf(a, original_));
        QVERIFY(writeBytesOf(b, original_));
        const QString shA = QStringLiteral("\"$1\" %2 \"$(printf 'Latin/Sp\\344t.SAV')\"");
        const QString shB = QStringLiteral("\"$1\" %2 \"$(printf 'Latin/Sp\\345t.SAV')\"");
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(runSh(shA.arg(QStringLiteral("set")) + QStringLiteral(" 1 str=%1").arg(10 + round)).code, 0);
            QCOMPARE(runSh(shB.arg(QStringLiteral("set")) + QStringLiteral(" 1 str=%1").arg(5 + round)).code, 0);
        }
        for (const QString& sh : {shA, shB}) {
            const Result listed = runSh(sh.arg(QStringLiteral("restore --list")));
            QCOMPARE(listed.code, 0);
            QCOMPARE(listed.out.count(QStringLiteral("generation ")), 2);
        }
        const QByteArray beforeB = bytesOf(b);
        const Result r = runSh(sh(shA, QStringLiteral("restore --generation 1")));
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(bytesOf(a), original_);
        QCOMPARE(bytesOf(b), beforeB);
        for (const QByteArray& f : {a, b, a.left(a.size() - 4) + ".VDB", b.left(b.size() - 4) + ".VDB", a + ".undo"})
            ::unlink(f.constData());
        ::rmdir(folder.constData());
    }

    // Another program holds the folder's lock and is stopped: a writing
    // command reports it within the lock's wait; nothing is written.
    void lockHeldByAStoppedProgram()
    {
        const QString save = path(QStringLiteral("LOCKED.SAV"));
        QVERIFY(writeFile(save, original_));
        QVERIFY(writeFile(BackupName(save), original_));
        const QString edits = path(QStringLiteral("edits.json"));
        QVERIFY(writeFile(edits, R"({"prestige": {"allied": 7}})"));
        StoppedHolder holder([&save] {
            static SaveLock* lock = new SaveLock(save, 0);
            return lock->held();
        });
        QVERIFY(holder.ready());
        // Each command waits the lock's full bound, so one stands for the
        // writing commands here (they share FinishEdit); the model's tests
        // show the save and the restore refused the same way.
        for (const QStringList& args : {QStringList{"apply", save, edits}}) {
            QElapsedTimer t;
            t.start();
            const Result r = run(args);
            QVERIFY2(t.elapsed() < SaveLock::DefaultWaitMs + 3000, qPrintable(QString::number(t.elapsed())));
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(QStringLiteral("Another program is saving in this folder.")), qPrintable(r.err));
            QCOMPARE(readFile(save), original_);
            QVERIFY(!QFile::exists(BackupName(save)) || readFile(BackupName(save)) == original_);
        }
        QFile::remove(save);
        QFile::remove(BackupName(save));
    }

    // Another user locks the folder itself (which anyone who can read it
    // may): our saves do not wait for it.
    void anotherUsersLockOfTheFolder()
    {
        if (::geteuid() != 0) QSKIP("needs root to act as another user");
        const QString folder = path(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(folder));
        const QString save = folder + QStringLiteral("/GAME01.SAV");
        QVERIFY(writeFile(save, original_));
        StoppedHolder holder([&folder] {
            const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
            return fd >= 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::flock(fd, LOCK_EX) == 0;
        });
        QVERIFY(holder.ready());
        QElapsedTimer t;
        t.start();
        const Result r = run({"set", save, "1", "str=2"});
        QCOMPARE(r.code, 0);
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(readFile(save) != original_);
        QDir(folder).removeRecursively();
    }

    // The store is a file: the save goes on, with a warning line.
    void generationThatCannotBeKeptIsTold()
    {
        const QString save = path(QStringLiteral("TOLD.SAV"));
        QVERIFY(writeFile(save, original_));
        QVERIFY(writeFile(path(QStringLiteral("data")), "not a folder"));
        const Result r = run({"set", save, "1", "str=2"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.startsWith(QStringLiteral("tarvik-cli set: warning: The earlier state of %1 could not be kept in ").arg(save)),
                 qPrintable(r.err));
        QVERIFY(r.err.endsWith(QStringLiteral(" Saved all the same.\n")));
        QCOMPARE(readFile(path(QStringLiteral("data"))), QByteArray("not a folder"));
        QFile::remove(path(QStringLiteral("data")));
        QFile::remove(save);
        QFile::remove(BackupName(save));
    }

private:
    static QString sh(const QString& pattern, const QString& command) { return pattern.arg(command); }
};

QTEST_GUILESS_MAIN(TestCliRestore)
#include "tst_cli_restore.moc"
