// SPDX-License-Identifier: GPL-3.0-or-later
// Saving: the backup's name, the backup copy and its failures, and writing
// prestige and units back in place without touching any other byte.

#include "support/Privileges.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "model/UnitOps.h"
#include "core/GameFile.h"
#include "support/FailingFileLayer.h"
#include "support/ModelFiles.h"
#include "tools/SampleData.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tarvik;
using tarvik::test::fileBytes;

namespace {
// What a saved game reads into: the units and the facts beside them. The tests keep it on the heap
// so that readGame can hand back null for a game that won't read.
struct OpenGame {
    TTroupList list;
    SavedGameInfo info;
};

// Reads the game at path into a fresh OpenGame that the caller owns. A failed read comes back as
// null with its Outcome dropped, so each caller checks the pointer before using it.
std::unique_ptr<OpenGame> readGame(const QString& path)
{
    auto g = std::make_unique<OpenGame>();
    if (ReadSavedGame(path, g->list, g->info, nullptr).failed()) return nullptr;
    return g;
}

// Every step of a save in a row, as the programs run them: a failed backup
// is told and the save goes on. What would be told lands in `told`.
bool saveAll(const QString& path, int scenario, quint16 allied, quint16 axis, const TTroupList& list,
             QStringList* told = nullptr)
{
    // The order matters: Open comes first because nothing may be copied or written when it fails,
    // and the backup has to be taken before the first write, or it would hold the new bytes
    // instead of the old ones.
    SaveSession session;
    if (const Outcome opened = session.Open(path, scenario); opened.failed()) {
        if (told) *told << opened.text();
        return false;
    }
    // Only the text is recorded here. The return value stays true after a failed backup, so a
    // caller that cares has to look at told. An IoError from the writes below isn't caught and
    // reaches the caller.
    if (const Outcome backup = session.MakeBackup(); backup.failed())
        if (told) *told << backup.text();
    session.WritePrestige(allied, axis);
    session.WriteUnits(list);
    session.Finish();
    return true;
}

QByteArray recordsOf(const TTroupList& list)
{
    // Joins the records in list order. The result can be compared directly with the file's unit
    // table because entry 0 of the list belongs to slot 1, the first record in the table.
    QByteArray out;
    for (qint32 i = 0; i < list.Count(); ++i) out.append(list.At(i).rec.ToBytes());
    return out;
}

// The file with the unit table and the prestige words blanked out: what a
// save must leave alone.
QByteArray outsideOwnedBytes(QByteArray bytes, qint64 U)
{
    // Each replacement is as long as what it replaces, so no byte moves and the prestige offset on
    // the next line still counts from the same U. The array is a by-value copy; the caller's bytes
    // stay as they were.
    bytes.replace(U, savlayout::UnitTableSize, QByteArray(savlayout::UnitTableSize, '\0'));
    bytes.replace(U + savlayout::PrestigeOffset, 4, QByteArray(4, '\0'));
    return bytes;
}
} // namespace

// Each test works on real files in a temporary directory of its own. Most checks compare whole
// files and the full directory listing, so a stray byte or a leftover file fails the test as
// surely as a wrong value.
class TestSaveGame : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

    QString writeFile(const QString& name, const QByteArray& bytes) { return test::writeFixture(*dir, name, bytes); }
    // Every name in the directory, sorted by code point.
    QStringList files() const
    {
        // Hidden files and directories are included so that a leftover copy shows up under
        // whatever name it has. QDir sorts without regard to case by default; the plain sort below
        // puts "save01.VDB" before "save01.sav", since 'V' is a lower code than 's', and the
        // expected lists rely on that.
        QStringList names = QDir(dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        std::sort(names.begin(), names.end());
        return names;
    }

private slots:
    void init()
    {
        // Qt Test runs init before every test function and again for every data row, so no row
        // sees the files or the faults of the one before. Replacing the pointer deletes the
        // previous directory.
        test::clearFaults();
        dir = std::make_unique<QTemporaryDir>();
    }
    // Runs after a failed row too, so a fault set just before a failing check doesn't leak into
    // the next test.
    void cleanup() { test::clearFaults(); }

    // The rows pin down a rule that counts characters and doesn't look for a dot: the last four
    // are taken off and ".VDB" is added, so "SAVE.S" loses "VE.S" and becomes "SA.VDB", and
    // "savegame" becomes "save.VDB". A name that already ends in .VDB, in any case, is kept whole
    // and gets a second ".VDB".
    void backupName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("backup");
        QTest::newRow("usual") << "D:\\GAMES\\SAVE01.SAV" << "D:\\GAMES\\SAVE01.VDB";
        QTest::newRow("posix") << "/home/p/games/save16.sav" << "/home/p/games/save16.VDB";
        QTest::newRow("short extension") << "D:\\G\\SAVE.S" << "D:\\G\\SA.VDB";
        QTest::newRow("no extension") << "/g/savegame" << "/g/save.VDB";
        QTest::newRow("already .VDB") << "/g/SAVE01.VDB" << "/g/SAVE01.VDB.VDB";
        QTest::newRow("already .vdb") << "D:\\G\\save01.vdb" << "D:\\G\\save01.vdb.VDB";
        QTest::newRow("mixed case .Vdb") << "/g/a.Vdb" << "/g/a.Vdb.VDB";
        // The characters taken off stop at the directory.
        QTest::newRow("short name, slash") << "/games/a.s" << "/games/.VDB";
        QTest::newRow("short name, backslash") << "D:\\GAMES\\ab" << "D:\\GAMES\\.VDB";
        QTest::newRow("short name after drive") << "C:x" << "C:.VDB";
        QTest::newRow("dotted directory") << "/my.dir/save.sav" << "/my.dir/save.VDB";
    }
    void backupName()
    {
        QFETCH(QString, file);
        QFETCH(QString, backup);
        QCOMPARE(BackupName(file), backup);
        // The comparison ignores case because on a file system that does the same, a backup name
        // differing only in case would be the saved game itself, and the copy would replace its
        // own source.
        QVERIFY(BackupName(file).compare(file, Qt::CaseInsensitive) != 0);
    }

    // The sizes sit on the edges of a 32768-byte block: nothing at all, exactly one block, and
    // 65537 = 2 * 32768 + 1, where the last block carries a single byte.
    void makeBackupCopiesAndReplaces_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one block") << 32768;
        QTest::newRow("two blocks and a bit") << 65537;
    }
    void makeBackupCopiesAndReplaces()
    {
        QFETCH(int, size);
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i) bytes[i] = char(sample::PatternByte(i, 9));
        const QString source = writeFile("save01.sav", bytes);
        // The earlier backup is longer than every source in the rows, so a copy that wrote over it
        // without replacing it would leave a tail of 'o' behind.
        const QString backup = writeFile("save01.VDB", QByteArray(100000, 'o'));
        QVERIFY(MakeBackup(source, backup).ok());
        QCOMPARE(fileBytes(backup), bytes);
        QCOMPARE(fileBytes(source), bytes);
        // Exactly two names: whatever name the copy went through on its way must be gone by the
        // end.
        QCOMPARE(files(), QStringList({"save01.VDB", "save01.sav"}));
    }

    // A copy left behind by a crash never piles up and is never written
    // through, even when it links to the saved game.
    // A name beside the backup that is already taken (a copy left by a
    // crash, a link planted to the saved game) is never opened or written
    // through: the backup goes through a fresh name of its own.
    void makeBackupLeavesAPlantedNameAlone_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("leftover file") << false;
        QTest::newRow("leftover link to the saved game") << true;
    }
    void makeBackupLeavesAPlantedNameAlone()
    {
        QFETCH(bool, link);
        const QByteArray bytes = sample::SampleGame(3).Bytes();
        const QString source = writeFile("save03.sav", bytes);
        const QString backup = dir->filePath("save03.VDB");
        // Opening this name for writing would follow the link and cut off the saved game itself,
        // which the comparison of source with bytes below would catch.
        if (link)
            QVERIFY(QFile::link(source, backup + ".tmp"));
        else
            writeFile("save03.VDB.tmp", "half a copy");
        QVERIFY(MakeBackup(source, backup).ok());
        QCOMPARE(fileBytes(source), bytes);
        QCOMPARE(fileBytes(backup), bytes);
        // Moving the planted link into place would also make the backup read back with the right
        // bytes, yet it would be the saved game under another name and change with the next save.
        QVERIFY(!QFileInfo(backup).isSymLink());
        QCOMPARE(files(), QStringList({"save03.VDB", "save03.VDB.tmp", "save03.sav"}));
        if (!link) QCOMPARE(fileBytes(dir->filePath("save03.VDB.tmp")), QByteArray("half a copy"));
    }

    // Each fault is run with and without an earlier backup, because the two end differently: the
    // old file has to survive byte for byte, or no backup name may appear at all.
    void makeBackupFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("earlierBackup");
        for (bool earlier : {true, false}) {
            const char* suffix = earlier ? ", earlier backup" : "";
            QTest::newRow(qPrintable(QString("short copy") + suffix)) << "short" << earlier;
            QTest::newRow(qPrintable(QString("write error") + suffix)) << "write" << earlier;
            QTest::newRow(qPrintable(QString("read error") + suffix)) << "read" << earlier;
            QTest::newRow(qPrintable(QString("first block short") + suffix)) << "short0" << earlier;
        }
    }
    void makeBackupFaults()
    {
        QFETCH(QString, fault);
        QFETCH(bool, earlierBackup);
        const QByteArray bytes = sample::SampleGame(33).Bytes(); // two blocks
        const QString source = writeFile("save33.sav", bytes);
        const QString backup = dir->filePath("save33.VDB");
        const QByteArray earlier("the backup of an earlier save");
        if (earlierBackup) writeFile("save33.VDB", earlier);

        test::FailingFileLayer& f = test::faults();
        // 40000 bytes lies inside the second block: the first 32768 go through and the fault
        // strikes 7232 bytes later, when a partial copy already exists. With 0 the very first
        // write is cut short.
        if (fault == "short") f.shortWritesAfter = 40000;
        if (fault == "short0") f.shortWritesAfter = 0;
        if (fault == "write") f.failWritesAfter = 40000;
        if (fault == "read") f.failReadsAfter = 40000;
        const Outcome outcome = MakeBackup(source, backup);
        // The faults are lifted before anything is checked, so that they can bear on the copy
        // alone.
        test::clearFaults();

        QVERIFY(outcome.failed());
        // A read error in the middle of the copy is reported as a backup failure too. Only a
        // source that can't be opened at the start gives ReadFile, as makeBackupCannotStart
        // checks.
        QCOMPARE(outcome.kind(), Failure::Kind::WriteBackup);
        QCOMPARE(outcome.text(), QString("Error writing Backup-file."));
        QCOMPARE(fileBytes(source), bytes);
        // No partial copy anywhere: the earlier backup as it was, or none.
        if (earlierBackup) {
            QCOMPARE(fileBytes(backup), earlier);
            QCOMPARE(files(), QStringList({"save33.VDB", "save33.sav"}));
        } else {
            QCOMPARE(files(), QStringList({"save33.sav"}));
        }
    }

    // Here the copy has no chance to succeed from the outset, unlike makeBackupFaults, where it
    // breaks off partway.
    void makeBackupCannotStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Failure::Kind>("failureKind");
        QTest::addColumn<QString>("message");
        QTest::newRow("source missing") << "source" << Failure::Kind::ReadFile << "Error reading file.";
        QTest::newRow("destination directory missing")
            << "nodir" << Failure::Kind::WriteBackup << "Error writing Backup-file.";
        QTest::newRow("destination is a directory")
            << "isdir" << Failure::Kind::WriteBackup << "Error writing Backup-file.";
    }
    void makeBackupCannotStart()
    {
        QFETCH(QString, kind);
        QFETCH(Failure::Kind, failureKind);
        QFETCH(QString, message);
        QString source = writeFile("save.sav", "saved game");
        QString backup = dir->filePath("save.VDB");
        if (kind == "source") {
            source = dir->filePath("gone.sav");
            writeFile("save.VDB", "earlier");
        }
        if (kind == "nodir") backup = dir->filePath("no/such/dir/save.VDB");
        if (kind == "isdir") QVERIFY(QDir(dir->path()).mkdir("save.VDB"));
        // Taken after the row's own set-up, so the comparison below shows what MakeBackup itself
        // left behind. In the "nodir" row it also shows that the missing directories aren't
        // created.
        const QStringList before = files();
        const Outcome outcome = MakeBackup(source, backup);
        QVERIFY(outcome.failed());
        QCOMPARE(outcome.kind(), failureKind);
        QCOMPARE(outcome.text(), message);
        QCOMPARE(files(), before);
        if (kind == "source") QCOMPARE(fileBytes(backup), QByteArray("earlier"));
        if (kind == "isdir") QVERIFY(QFileInfo(backup).isDir());
    }

    // --- saving ---

    void saveTouchesOnlyPrestigeAndUnits_data()
    {
        QTest::addColumn<int>("scenario");
        for (int s : sample::SampleScenarios()) QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void saveTouchesOnlyPrestigeAndUnits()
    {
        QFETCH(int, scenario);
        const QByteArray original = sample::SampleGame(scenario).Bytes();
        const QString path = writeFile("game.sav", original);
        auto g = readGame(path);
        QVERIFY(g);
        // The table's place depends on the scenario: 10177 for scenario 3 and 34162 for 16, as
        // later tests spell out. Hence a row for each sample scenario.
        const qint64 U = UnitTableOffset(scenario);

        // Change a listed unit, an unlisted one and an empty slot.
        MaxValues max;
        max.Relative = false;
        max.Str = 15;
        max.Exp = 599;
        QVERIFY(g->list.FindByName("Iron Wolves"));
        TroupRecord r;
        qint16 slot;
        // GetCurrent fills r and slot with the unit at the cursor. Changes to r reach the list
        // only through SetCurrent with the same slot, so each edit here is a find, get, change and
        // set.
        QVERIFY(g->list.GetCurrent(r, slot));
        MaxUnitRecord(r, max);
        QVERIFY(g->list.SetCurrent(r, slot));
        for (qint16 k : {qint16(15), qint16(200), qint16(413)}) {
            QVERIFY(g->list.FindBySlot(k));
            QVERIFY(g->list.GetCurrent(r, slot));
            // The three slots get differing values: strengths 15, 14 and 10, and byte 48 becomes
            // 15, 200 and 157, the last because 413 is cut to eight bits (413 - 256).
            r.SetStrength(k % 31);
            r.SetByte(48, quint8(k));
            QVERIFY(g->list.SetCurrent(r, slot));
        }
        // Parks the cursor on a slot that wasn't edited, so that the check after the save can tell
        // if WriteUnits moved it while going through the list.
        QVERIFY(g->list.FindBySlot(100));

        SaveSession s;
        QVERIFY(s.Open(path, scenario).ok());
        QVERIFY(s.MakeBackup().ok());
        // The pair is the top of quint16 and a small number. In the file each is a little-endian
        // word, Allied first, giving ff ff 01 00.
        s.WritePrestige(65535, 1);
        s.WriteUnits(g->list);
        s.Finish();

        const QByteArray saved = fileBytes(path);
        QCOMPARE(saved.size(), original.size());
        // Blanking the owned bytes on both sides leaves the rest to be compared, so any write
        // outside the unit table and the prestige words shows up here.
        QCOMPARE(outsideOwnedBytes(saved, U), outsideOwnedBytes(original, U));
        QCOMPARE(saved.mid(U, savlayout::UnitTableSize), recordsOf(g->list));
        // The offset is spelled out as a number, so the check doesn't lean on
        // savlayout::PrestigeOffset. The explicit length is needed because the literal contains a
        // zero byte.
        QCOMPARE(saved.mid(U + 20257, 4), QByteArray("\xff\xff\x01\x00", 4));
        QCOMPARE(fileBytes(BackupName(path)), original);
        // Slot 200 landed at U + 49 * 199; the cursor was left alone.
        QCOMPARE(quint8(saved[U + 49 * 199 + 48]), quint8(200));
        QVERIFY(g->list.GetCurrent(r, slot));
        QCOMPARE(slot, qint16(100));

        // What was written reads back as the list held it.
        auto again = readGame(path);
        QVERIFY(again);
        QCOMPARE(recordsOf(again->list), recordsOf(g->list));
        QCOMPARE(again->info.AlliedPrestige, quint16(65535));
        QCOMPARE(again->info.AxisPrestige, quint16(1));
    }

    void unchangedSaveKeepsEveryByte()
    {
        // Scenario 16's sample has Axis prestige 65535.
        const QByteArray original = sample::SampleGame(16).Bytes();
        const QString path = writeFile("save16.sav", original);
        auto g = readGame(path);
        QVERIFY(g);
        // 65535 is the largest value the field can hold; a save that clamped it would fail the
        // byte comparison below.
        QCOMPARE(g->info.AxisPrestige, quint16(65535));
        QVERIFY(saveAll(path, g->info.Scenario, g->info.AlliedPrestige, g->info.AxisPrestige, g->list));
        QCOMPARE(fileBytes(path), original);
        QCOMPARE(fileBytes(dir->filePath("save16.VDB")), original);
        QCOMPARE(files(), QStringList({"save16.VDB", "save16.sav"}));
    }

    void secondSaveBacksUpTheFirst()
    {
        const QString path = writeFile("save03.sav", sample::SampleGame(3).Bytes());
        auto g = readGame(path);
        QVERIFY(g);
        QVERIFY(saveAll(path, 3, 111, 222, g->list));
        const QByteArray first = fileBytes(path);
        // The second save must replace the first one's backup: what it keeps is the file with 111
        // and 222 in it, not the original sample.
        QVERIFY(saveAll(path, 3, 333, 444, g->list));
        QCOMPARE(fileBytes(dir->filePath("save03.VDB")), first);
    }

    void saveOfABackupNamedFileKeepsIt()
    {
        const QByteArray original = sample::SampleGame(3).Bytes();
        // A saved game can itself be named like a backup. Its copy then goes to old.VDB.VDB, since
        // old.VDB is the file about to be written.
        const QString path = writeFile("old.VDB", original);
        auto g = readGame(path);
        QVERIFY(g);
        QVERIFY(saveAll(path, 3, 5, 6, g->list));
        QCOMPARE(fileBytes(dir->filePath("old.VDB.VDB")), original);
        const QByteArray saved = fileBytes(path);
        QCOMPARE(saved.size(), original.size());
        QCOMPARE(saved.mid(10177 + 20257, 4), QByteArray("\x05\x00\x06\x00", 4));
    }

    // All rows fail in Open, after the game has been read successfully, as when the file changes
    // on disk between reading and saving.
    void failedOpenDoesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("vanished") << "vanished" << "Error writing file.";
        QTest::newRow("read-only") << "read-only" << "Error writing file.";
        QTest::newRow("unknown scenario") << "scenario" << "Error writing file.";
        QTest::newRow("shortened since read")
            << "shortened" << "Error writing file.\nThe file is too short for a saved game of scenario 3.";
    }
    void failedOpenDoesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        const QByteArray original = sample::SampleGame(3).Bytes();
        const QString path = writeFile("save03.sav", original);
        auto g = readGame(path);
        QVERIFY(g);
        int scenario = 3;
        if (kind == "vanished") QVERIFY(QFile::remove(path));
        if (kind == "read-only") {
            // File permissions don't stop root from writing, so Open would succeed and the row
            // would prove nothing.
            if (tarvik::test::RunsAsRoot()) QSKIP("root may write any file");
            QFile::setPermissions(path, QFile::ReadOwner);
        }
        if (kind == "scenario") scenario = 40;
        QByteArray expected = original;
        if (kind == "shortened") {
            // The cut leaves 30177 bytes, while the prestige words for scenario 3 start at 10177 +
            // 20257 = 30434, so a save would have to write beyond the end of the file.
            expected = original.left(10177 + 20000);
            writeFile("save03.sav", expected);
        }
        const QStringList before = files();
        SaveSession s;
        const Outcome outcome = s.Open(path, scenario);
        QVERIFY(outcome.failed());
        QCOMPARE(outcome.kind(), Failure::Kind::WriteFile);
        QCOMPARE(outcome.text(), text);
        QVERIFY(!s.IsOpen());
        QStringList told;
        // The same failure through the whole sequence: told holds the text from Open and nothing
        // else, so saveAll stopped before the backup.
        QVERIFY(!saveAll(path, scenario, 1, 2, g->list, &told));
        QCOMPARE(told, QStringList{text});
        QCOMPARE(files(), before); // no backup
        if (kind != "vanished") QCOMPARE(fileBytes(path), expected);
    }

    void failedBackupStillSaves()
    {
        const QByteArray original = sample::SampleGame(16).Bytes();
        const QString path = writeFile("save16.sav", original);
        // A directory under the backup's name blocks the backup, while the saved game beside it
        // stays writable.
        QVERIFY(QDir(dir->path()).mkdir("save16.VDB")); // the backup cannot take its name
        auto g = readGame(path);
        QVERIFY(g);
        QStringList told;
        // True despite the failed backup, which is only told. The new prestige must still be in
        // the file: 4321 is 0x10e1 and 8765 is 0x223d, stored low byte first as e1 10 3d 22.
        QVERIFY(saveAll(path, 16, 4321, 8765, g->list, &told));
        QCOMPARE(told, QStringList{"Error writing Backup-file."});
        QCOMPARE(fileBytes(path).mid(34162 + 20257, 4), QByteArray("\xe1\x10\x3d\x22", 4));
        QCOMPARE(files(), QStringList({"save16.VDB", "save16.sav"}));
    }

    void ioErrorWhileWritingPropagates_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("after"); // bytes into the save's own writes
        QTest::newRow("prestige fails") << "fail" << 0;
        // The prestige words take the first 4 bytes and 100 unit records of 49 bytes follow, so
        // 4904 bytes go through and the fault hits at the start of record 101. The short row stops
        // 10 bytes into that record. Both counts rely on prestige being written before the units.
        QTest::newRow("unit table fails") << "fail" << 4 + 49 * 100;
        QTest::newRow("unit table short") << "short" << 4 + 49 * 100 + 10;
    }
    void ioErrorWhileWritingPropagates()
    {
        QFETCH(QString, fault);
        QFETCH(int, after);
        const QString path = writeFile("save01.sav", sample::SampleGame(1).Bytes());
        auto g = readGame(path);
        QVERIFY(g);
        SaveSession s;
        QVERIFY(s.Open(path, 1).ok());
        QVERIFY(s.MakeBackup().ok());
        // The layer's limits count from a running total that the backup has already added to.
        // Adding bytesWritten makes the fault start with the save's own writes.
        test::FailingFileLayer& f = test::faults();
        (fault == "fail" ? f.failWritesAfter : f.shortWritesAfter) = f.bytesWritten + after;
        // All three calls share the block because the test doesn't fix which of them throws, only
        // that the error gets out as an IoError by the time Finish is done.
        QVERIFY_THROWS_EXCEPTION(IoError, {
            s.WritePrestige(1, 2);
            s.WriteUnits(g->list);
            s.Finish();
        });
    }
};

// Supplies a main with a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSaveGame)
#include "tst_savegame.moc"
