// SPDX-License-Identifier: GPL-3.0-or-later
// Crash and fault drills of saving. A save is stopped at many points — by the
// file layer's faults after every byte count of interest, and by killing a
// process that saves over and over — and each time the files must hold:
//   - the saved game is its old content or its new one, or, when it is torn,
//     every byte is old or new and the backup holds the old content complete;
//   - a file carrying the backup's name is always a complete earlier state,
//     never a partial copy;
//   - a save that reported success wrote everything.
// Also: a full disk, a saved game deleted or shortened since it was opened,
// and a folder in which no backup can be made.
//
// The quick forms run in make test. TARVIK_DRILLS=long (make drills) stops the
// save after every single byte count and kills many more times.

#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "core/GameFile.h"
#include "support/FailingFileLayer.h"
#include "support/KillDrill.h"
#include "support/ModelFiles.h"
#include "tools/SampleData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <optional>

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

bool longDrills() { return qEnvironmentVariable("TARVIK_DRILLS") == QLatin1String("long"); }

// Scenario 1 has the smallest unit table offset: a file of one copy block.
constexpr int Scenario = 1;

QByteArray baseGame() { return sample::SampleGame(Scenario).Bytes(); }

// The content after `records` and both prestige words were written at their
// places into `bytes`, worked out from the layout alone.
QByteArray patched(QByteArray bytes, const QList<TroupRecord>& records, quint16 allied, quint16 axis)
{
    const qint64 U = UnitTableOffset(Scenario);
    for (int i = 0; i < records.size(); ++i)
        bytes.replace(savlayout::SlotOffset(U, i + 1), TroupRecord::Size, records[i].ToBytes());
    const char words[4] = {char(allied & 0xFF), char(allied >> 8), char(axis & 0xFF), char(axis >> 8)};
    bytes.replace(U + savlayout::PrestigeOffset, 4, QByteArray(words, 4));
    return bytes;
}

QList<TroupRecord> recordsOf(const TTroupList& list)
{
    QList<TroupRecord> out;
    for (qint32 i = 0; i < list.Count(); ++i) out << list.At(i).rec;
    return out;
}

// Generation g of the kill drill: every slot's fuel and both prestige words
// carry g, so a save of g over g - 1 changes bytes all through the table.
QByteArray generation(const QByteArray& base, int g, TTroupList* list = nullptr)
{
    const qint64 U = UnitTableOffset(Scenario);
    QList<TroupRecord> records;
    for (int k = 1; k <= savlayout::SlotCount; ++k) {
        TroupRecord rec = TroupRecord::FromBytes(base.mid(savlayout::SlotOffset(U, k), TroupRecord::Size));
        rec.SetFuel(g + k);
        records << rec;
    }
    if (list) {
        list->Clear();
        for (int k = 1; k <= records.size(); ++k) list->Add(records[k - 1], qint16(k));
    }
    return patched(base, records, quint16(g), quint16(g * 7));
}

// What a save's end looked like: the failures the steps returned, and
// whether an I/O error ended it.
struct SaveEnd {
    Outcome open;
    Outcome backup;
    bool threw = false;
    bool opened() const { return open.ok(); }
};

// The programs' save sequence, without the window's progress notice: a
// failed backup is told and the save goes on. A device whose writes failed
// while the backup was copied stays failed for the rest of the save, as a
// real one would.
SaveEnd runSave(const QString& path, const TTroupList& list, quint16 allied, quint16 axis)
{
    SaveEnd o;
    SaveSession session;
    o.open = session.Open(path, Scenario);
    if (o.open.failed()) return o;
    try {
        o.backup = session.MakeBackup();
        test::FailingFileLayer& f = test::faults();
        if (o.backup.failed() && f.failWritesAfter >= 0) f.failWritesAfter = qMin(f.failWritesAfter, f.bytesWritten);
        session.WritePrestige(allied, axis);
        session.WriteUnits(list);
        session.Finish();
    } catch (const IoError&) {
        o.threw = true;
    }
    return o;
}

// The rules for one stopped save; an empty text when they hold.
QString checkStopped(const QByteArray& saved, const std::optional<QByteArray>& backup,
                     const QByteArray& oldContent, const QByteArray& newContent,
                     const std::optional<QByteArray>& earlierBackup, bool reportedSuccess)
{
    if (saved.size() != oldContent.size())
        return QStringLiteral("the saved game changed its size from %1 to %2")
            .arg(oldContent.size()).arg(saved.size());
    if (backup && *backup != oldContent && (!earlierBackup || *backup != *earlierBackup))
        return QStringLiteral("the file with the backup's name is neither the old content nor the "
                              "earlier backup (%1 bytes)").arg(backup->size());
    if (!backup && earlierBackup) return QStringLiteral("the earlier backup is gone");
    if (reportedSuccess && saved != newContent)
        return QStringLiteral("the save reported success but the file is not the new content");
    if (saved == oldContent || saved == newContent) return QString();
    for (qsizetype i = 0; i < saved.size(); ++i)
        if (saved[i] != oldContent[i] && saved[i] != newContent[i])
            return QStringLiteral("byte %1 is neither old nor new").arg(i);
    if (!backup || *backup != oldContent)
        return QStringLiteral("the saved game is torn and the backup does not hold the old content");
    return QString();
}

std::optional<QByteArray> optionalFile(const QString& path)
{
    if (!QFileInfo::exists(path)) return std::nullopt;
    return fileBytes(path);
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A folder in memory where there is one: the long drills save thousands of
// times, and pushing to a real disk each time only costs time there.
std::unique_ptr<QTemporaryDir> drillDir()
{
    if (longDrills() && QFileInfo(QStringLiteral("/dev/shm")).isDir())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tarvik-drill-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

// Runs a shell command; true when it exited with 0.
bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestDrillSave : public QObject {
    Q_OBJECT

private:
    QByteArray base_;
    TTroupList newList_;
    QByteArray newContent_;
    quint16 newAllied_ = 0, newAxis_ = 0;

private slots:
    void initTestCase()
    {
        base_ = baseGame();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("GAME01.SAV"));
        QVERIFY(writeBytes(path, base_));
        SavedGameInfo info;
        QVERIFY(ReadSavedGame(path, newList_, info, {}).ok());
        // The edit: every record changes (so a torn table shows), both
        // prestige words change.
        for (qint32 i = 0; i < newList_.Count(); ++i) {
            TroupRecord rec = newList_.At(i).rec;
            rec.SetFuel(rec.Fuel() ^ 0x5A);
            rec.SetStrength((rec.Strength() + 3) % 16);
            QVERIFY(newList_.FindBySlot(qint16(i + 1)));
            QVERIFY(newList_.SetCurrent(rec, qint16(i + 1)));
        }
        newAllied_ = quint16(info.AlliedPrestige + 1111);
        newAxis_ = quint16(info.AxisPrestige ^ 0xFFFF);
        newContent_ = patched(base_, recordsOf(newList_), newAllied_, newAxis_);
        QVERIFY(newContent_ != base_);
    }

    void init() { test::clearFaults(); }
    void cleanup() { test::clearFaults(); }

    // The file layer stops the save after a given number of bytes: writes
    // fail ("No space left on device"), writes stop short without an error,
    // or the copy's reads fail. Counts are bytes over the whole save: the
    // backup copy first, then the prestige words, then the unit table.
    void stoppedByFaults_data()
    {
        QTest::addColumn<int>("fault");   // 0 fail writes, 1 short writes, 2 fail reads
        QTest::addColumn<bool>("earlier"); // an earlier backup lies there

        for (bool earlier : {false, true}) {
            const char* e = earlier ? ", earlier backup" : "";
            QTest::addRow("writes fail%s", e) << 0 << earlier;
            QTest::addRow("writes stop short%s", e) << 1 << earlier;
            QTest::addRow("reads fail%s", e) << 2 << earlier;
        }
    }

    void stoppedByFaults()
    {
        QFETCH(int, fault);
        QFETCH(bool, earlier);
        const qint64 size = base_.size();
        const qint64 total = size + 4 + savlayout::UnitTableSize;

        QList<qint64> counts;
        if (longDrills()) {
            for (qint64 n = 0; n <= total + 1; ++n) counts << n;
        } else {
            counts = {0, 1, size / 2, size - 1, size, size + 1, size + 3, size + 4, size + 5,
                      size + 4 + 49, size + 4 + 49 * 206 + 20, total - 49, total - 1, total, total + 1};
        }
        // Reads happen only in the backup copy. The device hands out the
        // bytes before the failing one and fails the next read, so every
        // limit up to the file's size (the read that finds the end
        // included) fails the copy; one beyond it does not.
        if (fault == 2) counts = {0, 1, size / 2, size - 1, size, size + 1, size + 32768};

        auto dir = drillDir();
        QVERIFY(dir->isValid());
        const QString path = dir->filePath(QStringLiteral("GAME01.SAV"));
        const QString backupPath = BackupName(path);
        // An earlier backup: a complete saved game of another state.
        const QByteArray earlierBackup = generation(base_, 77);

        for (const qint64 n : counts) {
            QVERIFY(writeBytes(path, base_));
            QFile::remove(backupPath);
            if (earlier) QVERIFY(writeBytes(backupPath, earlierBackup));

            test::clearFaults();
            test::FailingFileLayer& f = test::faults();
            (fault == 0 ? f.failWritesAfter : fault == 1 ? f.shortWritesAfter : f.failReadsAfter) = n;
            const SaveEnd o = runSave(path, newList_, newAllied_, newAxis_);
            test::clearFaults();

            QVERIFY(o.opened());
            const QString why = checkStopped(fileBytes(path), optionalFile(backupPath), base_,
                                             newContent_,
                                             earlier ? std::optional(earlierBackup) : std::nullopt,
                                             !o.threw);
            QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("stopped after %1 bytes: %2").arg(n).arg(why)));

            // A backup that could not be finished was reported and left
            // nothing behind but the files that were there.
            const bool backupFailed = o.backup.failed();
            if (backupFailed) {
                QCOMPARE(o.backup.kind(), Failure::Kind::WriteBackup);
                QCOMPARE(o.backup.text(), QStringLiteral("Error writing Backup-file."));
            }
            if (fault == 2)
                QVERIFY2(backupFailed == (n <= size),
                         qPrintable(QStringLiteral("reads failing after %1 bytes: the backup %2")
                                        .arg(n).arg(backupFailed ? "failed" : "was made")));
            QStringList expectFiles{QFileInfo(path).fileName()};
            if (earlier || !backupFailed) expectFiles << QFileInfo(backupPath).fileName();
            expectFiles.sort();
            QVERIFY2(filesIn(dir->path()) == expectFiles,
                     qPrintable(QStringLiteral("after %1 bytes the folder holds %2")
                                    .arg(n).arg(filesIn(dir->path()).join(u' '))));
        }
    }

    // Not part of the drill itself: the program that the kill drill starts
    // and kills. It saves generation after generation into the folder named
    // by TARVIK_DRILL_CHILD until it is killed.
    void childSaveLoop()
    {
        const QString dir = qEnvironmentVariable("TARVIK_DRILL_CHILD");
        if (dir.isEmpty()) QSKIP("runs only as the kill drill's child");
        const QString path = dir + QStringLiteral("/GAME01.SAV");
        const QByteArray base = fileBytes(dir + QStringLiteral("/base.bin"));
        QVERIFY(!base.isEmpty());
        fputs("ready\n", stdout);
        fflush(stdout);
        for (int g = 1;; ++g) {
            TTroupList list;
            generation(base, g, &list);
            const SaveEnd o = runSave(path, list, quint16(g), quint16(g * 7));
            if (!o.opened() || o.backup.failed() || o.threw) QFAIL("a save failed in the child");
        }
    }

    // A process saves over and over and is killed at a random moment; the
    // files are checked each time against the generations it was writing.
    void killedWhileSaving()
    {
        const int kills = longDrills() ? 400 : 15;
        QRandomGenerator rng(20261);
        int before = 0, clean = 0, torn = 0;
        for (int round = 0; round < kills; ++round) {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            const QString path = dir.filePath(QStringLiteral("GAME01.SAV"));
            QVERIFY(writeBytes(path, base_));
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("base.bin")), base_));

            // Somewhere within the first few saves.
            const QString trouble = test::RunAndKill(QStringLiteral("childSaveLoop"), dir.path(), rng.bounded(1, 25000));
            QVERIFY2(trouble.isEmpty(), qPrintable(trouble));

            const QByteArray saved = fileBytes(path);
            const std::optional<QByteArray> backup = optionalFile(BackupName(path));
            QString why;
            int g = 0;
            if (saved == base_) {
                // Killed before the first save wrote anything.
                ++before;
                if (backup && *backup != base_) why = QStringLiteral("the backup is no complete generation");
            } else {
                // The prestige word is written first and tells which save ran.
                const qint64 U = UnitTableOffset(Scenario);
                g = uchar(saved[U + savlayout::PrestigeOffset])
                    | (uchar(saved[U + savlayout::PrestigeOffset + 1]) << 8);
                const QByteArray gNew = generation(base_, g);
                const QByteArray gOld = g <= 1 ? base_ : generation(base_, g - 1);
                if (saved == gNew) {
                    ++clean;
                    // Save g finished, or save g + 1 was killed before it
                    // wrote: the backup is g - 1, or already g.
                    if (!backup) why = QStringLiteral("the backup is gone");
                    else if (*backup != gOld && *backup != gNew)
                        why = QStringLiteral("the backup is no complete generation");
                } else {
                    ++torn;
                    why = checkStopped(saved, backup, gOld, gNew, std::nullopt, false);
                }
            }
            QVERIFY2(why.isEmpty(),
                     qPrintable(QStringLiteral("kill %1, generation %2: %3").arg(round).arg(g).arg(why)));
        }
        qInfo("killed %d times: %d before the first write, %d between saves, %d in the middle of "
              "writing in place", kills, before, clean, torn);
    }

    // No room for the backup while it is copied: a real, small memory file
    // system that fills up (when the test may mount one, as root), or the
    // process's file-size limit, set below the saved game's size but above
    // the bytes a save writes in place (anyone can set it). The backup is
    // reported, an earlier one stays, the save writes the file all the same.
    void fullDisk_data()
    {
        QTest::addColumn<bool>("fileSystem");
        QTest::addColumn<bool>("earlier");
        QTest::newRow("file system full") << true << false;
        QTest::newRow("file system full, earlier backup kept") << true << true;
        QTest::newRow("file size limit") << false << false;
        QTest::newRow("file size limit, earlier backup kept") << false << true;
    }

    void fullDisk()
    {
        QFETCH(bool, fileSystem);
        QFETCH(bool, earlier);
        if (fileSystem && ::geteuid() != 0) QSKIP("mounting a small file system needs root");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString mnt = dir.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(mnt));
        // Room for the saved game (and the earlier backup), and half a copy.
        const qint64 pages = (base_.size() + 4095) / 4096;
        const qint64 room = (earlier ? 2 * pages : pages) + pages / 2;
        if (fileSystem
            && !run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k").arg(room * 4), QStringLiteral("tarvik-drill"), mnt}))
            QSKIP("cannot mount a file system here");
        const auto unmount = qScopeGuard([&] {
            if (fileSystem) run(QStringLiteral("umount"), {mnt});
        });

        const QString path = mnt + QStringLiteral("/GAME01.SAV");
        const QString backupPath = BackupName(path);
        const QByteArray earlierBackup = generation(base_, 5);
        QVERIFY(writeBytes(path, base_));
        if (earlier) QVERIFY(writeBytes(backupPath, earlierBackup));

        struct rlimit oldLimit {};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &oldLimit) == 0);
        const auto restoreLimit = [&] {
            ::setrlimit(RLIMIT_FSIZE, &oldLimit);
            ::signal(SIGXFSZ, SIG_DFL);
        };
        const auto unlimit = qScopeGuard(restoreLimit);
        if (!fileSystem) {
            const qint64 inPlaceEnd = UnitTableOffset(Scenario) + savlayout::MinSizeAfterU;
            QVERIFY(inPlaceEnd < base_.size() - 1);
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = oldLimit;
            limit.rlim_cur = rlim_t(base_.size() - 1);
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
        }

        const SaveEnd o = runSave(path, newList_, newAllied_, newAxis_);
        restoreLimit(); // before QTest writes its report
        QVERIFY(o.opened());
        QVERIFY2(!o.threw, "writing in place needs no new room and must go through");
        QVERIFY(o.backup.failed());
        QCOMPARE(o.backup.kind(), Failure::Kind::WriteBackup);
        QCOMPARE(o.backup.text(), QStringLiteral("Error writing Backup-file."));
        QCOMPARE(fileBytes(path), newContent_);
        QCOMPARE(optionalFile(backupPath), earlier ? std::optional(earlierBackup) : std::nullopt);
        QStringList expect{QStringLiteral("GAME01.SAV")};
        if (earlier) expect << QStringLiteral("GAME01.VDB");
        QCOMPARE(filesIn(mnt), expect);
    }

    // The saved game was removed or cut short by another program after it
    // was opened in the editor. The save says "Error writing file." and
    // writes nothing: no backup replaces the earlier one with a copy of what
    // is left, and the file is neither made again nor extended.
    void savedGameChangedSinceOpened_data()
    {
        QTest::addColumn<qint64>("keep"); // bytes left; -1: deleted
        QTest::addColumn<QString>("text");
        const QString tooShort = QStringLiteral("Error writing file.\nThe file is too short for a saved game of scenario 1.");
        QTest::newRow("deleted") << qint64(-1) << QStringLiteral("Error writing file.");
        QTest::newRow("emptied") << qint64(0) << tooShort;
        QTest::newRow("cut inside the unit table") << qint64(UnitTableOffset(Scenario) + 4000) << tooShort;
        QTest::newRow("cut one byte short of the prestige")
            << qint64(UnitTableOffset(Scenario) + savlayout::MinSizeAfterU - 1) << tooShort;
    }

    void savedGameChangedSinceOpened()
    {
        QFETCH(qint64, keep);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("GAME01.SAV"));
        const QString backupPath = BackupName(path);
        const QByteArray earlierBackup = generation(base_, 9);
        QVERIFY(writeBytes(backupPath, earlierBackup));
        if (keep >= 0) QVERIFY(writeBytes(path, base_.left(keep)));

        const SaveEnd o = runSave(path, newList_, newAllied_, newAxis_);
        QVERIFY(!o.opened());
        QCOMPARE(o.open.kind(), Failure::Kind::WriteFile);
        QCOMPARE(o.open.text(), text);
        QVERIFY(o.backup.ok());
        QCOMPARE(fileBytes(backupPath), earlierBackup);
        if (keep < 0) QVERIFY(!QFileInfo::exists(path));
        else QCOMPARE(fileBytes(path), base_.left(keep));
    }

    // The backup's name already leads to the saved game itself, by a
    // symbolic or a hard link. Copying into that name in place would empty
    // the saved game before it is read; the backup must end up a copy of
    // its own and the saved game the new content.
    void backupNameLeadsToTheSavedGame_data()
    {
        QTest::addColumn<bool>("symbolic");
        QTest::newRow("symbolic link") << true;
        QTest::newRow("hard link") << false;
    }

    void backupNameLeadsToTheSavedGame()
    {
        QFETCH(bool, symbolic);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("GAME01.SAV"));
        const QString backupPath = BackupName(path);
        QVERIFY(writeBytes(path, base_));
        if (symbolic) QVERIFY(QFile::link(path, backupPath));
        else QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(backupPath).constData()) == 0);

        const SaveEnd o = runSave(path, newList_, newAllied_, newAxis_);
        QVERIFY(o.opened());
        QVERIFY(!o.threw);
        QVERIFY(o.backup.ok());
        QCOMPARE(fileBytes(path), newContent_);
        QCOMPARE(fileBytes(backupPath), base_);
        QVERIFY(!QFileInfo(backupPath).isSymLink());
    }

    // No backup can be made beside the saved game: the folder takes no new
    // file, or a folder has the backup's name. The save says so, the saved
    // game is written all the same, and nothing else in the folder changes.
    void backupCannotBeMade_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("folder cannot be written") << true;
        QTest::newRow("a folder has the backup's name") << false;
    }

    void backupCannotBeMade()
    {
        QFETCH(bool, readOnlyFolder);
        QTemporaryDir top;
        QVERIFY(top.isValid());
        const QString dir = top.filePath(QStringLiteral("saves"));
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + QStringLiteral("/GAME01.SAV");
        const QString backupPath = BackupName(path);
        QVERIFY(writeBytes(path, base_));
        if (!readOnlyFolder) QVERIFY(QDir().mkpath(backupPath));

        // Root writes into any folder: the save then runs as another user
        // who owns the saved game but not its folder.
        const bool asRoot = ::geteuid() == 0;
        const uid_t nobody = 65534;
        if (readOnlyFolder) {
            QVERIFY(QFile::setPermissions(top.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                              | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                              | QFileDevice::ExeGroup));
            QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
            if (asRoot) QVERIFY(::chown(QFile::encodeName(path).constData(), nobody, nobody) == 0);
        }
        const auto restore = qScopeGuard([&] {
            if (asRoot) (void)::seteuid(0);
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        if (readOnlyFolder && asRoot && ::seteuid(nobody) != 0) QSKIP("cannot run as another user here");

        const SaveEnd o = runSave(path, newList_, newAllied_, newAxis_);
        if (asRoot) QVERIFY(::seteuid(0) == 0);
        QVERIFY(o.opened());
        QVERIFY(!o.threw);
        QVERIFY(o.backup.failed());
        QCOMPARE(o.backup.kind(), Failure::Kind::WriteBackup);
        QCOMPARE(o.backup.text(), QStringLiteral("Error writing Backup-file."));
        QCOMPARE(fileBytes(path), newContent_);
        QStringList expect{QStringLiteral("GAME01.SAV")};
        if (!readOnlyFolder) expect << QStringLiteral("GAME01.VDB");
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), expect);
        if (!readOnlyFolder) QVERIFY(QFileInfo(backupPath).isDir());
    }
};

QTEST_GUILESS_MAIN(TestDrillSave)
#include "tst_drill_save.moc"
