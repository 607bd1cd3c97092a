// SPDX-License-Identifier: GPL-3.0-or-later
// File work through a folder held open, the save lock and bounded reads:
// a folder swapped for a link meanwhile does not redirect a replace; only
// our own stale temporary files are swept; the lock waits no longer than
// its bound for a holder that is stopped, and another user can neither hold
// it nor block it by locking the folder; a read stops at its limit and
// refuses a file that grew.

#include "core/FileLayer.h"
#include "core/GameFile.h"
#include "core/OpenFolder.h"
#include "core/ReplaceFile.h"
#include "core/WholeFile.h"
#include "support/StoppedHolder.h"
#include "support/Files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace tarvik;
using tarvik::test::fileBytes;
using tarvik::test::writeFixture;
using tarvik::test::StoppedHolder;

namespace {

// Exercises file work done through an opened folder, the save lock and the bounded read on real
// files, then checks by plain path what ended up on disk. Each test makes a temporary folder of
// its own, so the tests share no files. The lock tests put the competing holder in a child
// process, which has to be ready before the parent tries the lock and starts its clock. The last
// test replaces the process-wide file layer for as long as its local writer lives.
void makeOld(const QString& path, int secondsAgo)
{
    struct utimbuf t {};
    t.actime = t.modtime = time(nullptr) - secondsAgo;
    ::utime(QFile::encodeName(path).constData(), &t);
}

} // namespace

class TestOpenFolder : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function, so a default wait set in one test cannot carry
    // over into the next.
    void cleanup() { SaveLock::SetDefaultWait(0); }

    void swappedFolderDoesNotRedirect()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("games")));
        QDir().mkpath(dir.filePath(QStringLiteral("elsewhere")));
        const QString save = writeFixture(dir, QStringLiteral("games/GAME01.SAV"), "old");
        // The folder has to be opened before the rename: the test is about a handle that outlives
        // the path it was opened by.
        const OpenFolder folder = OpenFolder::Open(dir.filePath(QStringLiteral("games")));
        QVERIFY(folder.isOpen());
        // The folder is renamed and a link to another folder takes its name.
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("games")), dir.filePath(QStringLiteral("moved"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(QStringLiteral("games"))));
        // The replace names the file relative to the handle, so the new bytes must turn up in
        // "moved", the folder that was opened, and not behind the link now called "games".
        QVERIFY(ReplaceInFolder(folder, QStringLiteral("GAME01.SAV"), QByteArray("new")).ok());
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("moved/GAME01.SAV"))), QByteArray("new"));
        // Hidden entries are listed too, so a temporary file with a leading dot would also show up
        // here.
        QVERIFY(QDir(dir.filePath(QStringLiteral("elsewhere"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        Q_UNUSED(save);
    }

    void linkAtANameIsNotFollowed()
    {
        QTemporaryDir dir;
        const QString outside = writeFixture(dir, QStringLiteral("outside"), "keep");
        QVERIFY(QFile::link(outside, dir.filePath(QStringLiteral("name"))));
        const OpenFolder folder = OpenFolder::Open(dir.path());
        GameFile file;
        // The link's target exists and is an ordinary file, so a missing file cannot be the reason
        // for this failure.
        QVERIFY(file.openExistingIn(folder, QStringLiteral("name"), GameFile::Access::ReadWrite).failed());
        QVERIFY(!folder.openFolder(QStringLiteral("name")).isOpen());
        // A replace takes the link's place and leaves its target alone.
        QVERIFY(ReplaceInFolder(folder, QStringLiteral("name"), QByteArray("new")).ok());
        QCOMPARE(fileBytes(outside), QByteArray("keep"));
        QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("name"))).isSymLink());
    }

    void staleTemporariesSwept()
    {
        QTemporaryDir dir;
        // A name counts as ours when it has a leading dot, the target's name, a lower-case
        // alphanumeric part and ".tmp". The later names each break one condition: youngOurs its
        // age, oldOther the leading dot, oldForeign the random part with its capitals and hyphen,
        // and otherUsers the owner.
        const QString oldOurs = writeFixture(dir, QStringLiteral(".GAME01.SAV.k3j9x2.tmp"), "x");
        const QString youngOurs = writeFixture(dir, QStringLiteral(".GAME01.SAV.abc.tmp"), "x");
        const QString oldOther = writeFixture(dir, QStringLiteral("GAME01.tmp"), "x");
        const QString oldForeign = writeFixture(dir, QStringLiteral(".notes.AB-C.tmp"), "x");
        const QString oldQt = writeFixture(dir, QStringLiteral("index.Ab12Cd"), "x");
        const QString otherUsers = writeFixture(dir, QStringLiteral(".GAME02.SAV.zz.tmp"), "x");
        // 7200 seconds makes these files two hours old. youngOurs is left out on purpose and keeps
        // the time of its creation.
        for (const QString& p : {oldOurs, oldOther, oldForeign, oldQt, otherUsers}) makeOld(p, 7200);
        // Only root can give a file away. Without root the file stays our own, so its fate is not
        // checked below.
        if (::geteuid() == 0) QCOMPARE(::chown(QFile::encodeName(otherUsers).constData(), 65534, 65534), 0);
        // The extra pattern covers names outside our own scheme: "index." and exactly six letters
        // or digits, as in index.Ab12Cd.
        RemoveStaleTemporaries(OpenFolder::Open(dir.path()), QStringLiteral("index\\.[A-Za-z0-9]{6}"));
        QVERIFY(!QFile::exists(oldOurs));
        QVERIFY(!QFile::exists(oldQt));
        QVERIFY(QFile::exists(youngOurs));
        QVERIFY(QFile::exists(oldOther));
        QVERIFY(QFile::exists(oldForeign));
        if (::geteuid() == 0) QVERIFY(QFile::exists(otherUsers));
    }

    void lockWaitsNoLongerThanItsBound()
    {
        QTemporaryDir dir;
        const QString save = writeFixture(dir, QStringLiteral("GAME01.SAV"), "x");
        // The child keeps its lock through a static pointer that is never deleted, so the lock
        // outlives this function and no destructor releases it early.
        StoppedHolder holder([&save] {
            // Held until the child is killed.
            static SaveLock* lock = new SaveLock(save, 0);
            if (!lock->held()) ::_exit(1);
        });
        QVERIFY(holder.ready());
        QElapsedTimer t;
        t.start();
        const SaveLock lock(save, 300);
        // busy() tells a lock somebody else has from one that was obtained, which is why both
        // states are checked.
        QVERIFY(lock.busy());
        QVERIFY(!lock.held());
        // The wait is bounded at 300 ms; the remaining 1200 ms allow for a slow or loaded machine.
        QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
        // Another folder is not locked by it.
        QTemporaryDir other;
        // A wait of 0 means the lock must be had at the first try. The file name is the same as
        // above, so only the folder differs, and the save itself need not exist.
        const SaveLock free(other.filePath(QStringLiteral("GAME01.SAV")), 0);
        QVERIFY(free.held());
    }

    void anotherUserCannotHoldTheLock()
    {
        if (::geteuid() != 0) QSKIP("needs root to act as another user");
        QTemporaryDir dir;
        // The hex digits are Qt's permission groups, here read, write and execute for everybody. A
        // temporary folder is otherwise open to its owner alone, and the other user could not even
        // enter it.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        const QString save = writeFixture(dir, QStringLiteral("GAME01.SAV"), "x");
        const QString lockFile = SaveLock::LockFileOf(save);
        QVERIFY(!lockFile.isEmpty());
        // The other user locks the folder itself, and cannot open our lock.
        bool couldOpenOurs = true;
        StoppedHolder holder([&] {
            // The folder is opened and locked while the child is still root. The flock belongs to
            // the open descriptor, so it stays in force after the change of user.
            const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
            if (folder < 0 || ::flock(folder, LOCK_EX) != 0) ::_exit(1);
            // The group goes first, because after setuid the process no longer has the right to
            // change it.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
            const int ours = ::open(QFile::encodeName(lockFile).constData(), O_RDWR);
            couldOpenOurs = ours >= 0;
            if (couldOpenOurs) ::flock(ours, LOCK_EX);
            if (couldOpenOurs) ::_exit(2);
        });
        QVERIFY(holder.ready());
        QElapsedTimer t;
        t.start();
        const SaveLock lock(save, 300);
        QVERIFY(lock.held());
        // Less than the full wait: the lock on the folder itself did not hold ours up.
        QVERIFY(t.elapsed() < 300);
    }

    void boundedRead()
    {
        QTemporaryDir dir;
        const QString path = writeFixture(dir, QStringLiteral("f"), QByteArray(1000, 'a'));
        GameFile file;
        QVERIFY(file.openExisting(path, GameFile::Access::ReadOnly).ok());
        // The limit is inclusive: 1000 bytes pass with a limit of 1000 and are too large for 999.
        QCOMPARE(ReadOpenFile(file, 1000).bytes, QByteArray(1000, 'a'));
        QCOMPARE(ReadOpenFile(file, 999).problem, BoundedRead::Problem::TooLarge);
        // A sparse file far beyond the limit is refused without reading it.
        QFile big(dir.filePath(QStringLiteral("big")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Resizing sets the length to 2 GiB without writing data. The shift is done in qint64
        // because 2 << 30 does not fit a 32-bit int.
        QVERIFY(big.resize(qint64(2) << 30));
        big.close();
        GameFile bigFile;
        QVERIFY(bigFile.openExisting(big.fileName(), GameFile::Access::ReadOnly).ok());
        QElapsedTimer t;
        t.start();
        QCOMPARE(ReadOpenFile(bigFile, 1 << 20).problem, BoundedRead::Problem::TooLarge);
        QVERIFY(t.elapsed() < 3000);
    }

    void fileThatGrowsWhileReadIsRefused()
    {
        QTemporaryDir dir;
        const QString path = writeFixture(dir, QStringLiteral("f"), QByteArray(1000, 'a'));
        // A writer appends to the file while it is being read.
        struct Writer : FileLayer {
            QString path;
            // Constructing the writer installs it and remembers the layer it displaced; the
            // destructor puts that one back, even when a failed check leaves the test early.
            FileLayer* previous = FileLayer::install(this);
            ~Writer() override { FileLayer::install(previous); }
            qint64 read(QFile& file, char* data, qint64 n, QString& error) override
            {
                QFile f(path);
                if (f.open(QIODevice::Append)) f.write("more");
                // With at most 100 bytes a call, the 1000 bytes take ten reads or more, and the
                // file gains four bytes before each of them.
                return FileLayer::read(file, data, qMin<qint64>(n, 100), error);
            }
        };
        GameFile file;
        QVERIFY(file.openExisting(path, GameFile::Access::ReadOnly).ok());
        // Declared after the file, so it is destroyed first and the file is closed with the
        // previous layer back in place.
        Writer writer;
        writer.path = path;
        // The limit of 1 MiB is far above the few bytes added, so the refusal comes from the
        // growth and not from the size.
        QVERIFY(!ReadOpenFile(file, 1 << 20).ok());
    }
};

QTEST_GUILESS_MAIN(TestOpenFolder)
#include "tst_openfolder.moc"
