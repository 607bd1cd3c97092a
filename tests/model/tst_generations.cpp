// SPDX-License-Identifier: GPL-3.0-or-later
// The store of earlier states of saved games: generations kept per saved
// game, the oldest dropped beyond ten, read back byte for byte; the
// comparison of two saved games and the restore that keeps the present file.

#include "model/BackupGenerations.h"
#include "model/SavedGame.h"
#include "core/NativePath.h"
#include "core/OpenFolder.h"
#include "support/FailingFileLayer.h"
#include "support/Files.h"
#include "tools/SampleData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvik;
using tarvik::test::fileBytes;
using tarvik::test::writeFixture;

namespace {
QByteArray game(int scenario, int strength, qint64 tail = 300)
{
    sample::SavedGameBuilder g(scenario, tail);
    sample::UnitValues u;
    u.name = "Rangers";
    u.unitClass = 1;
    u.strength = strength;
    g.SetUnit(1, u);
    g.SetUnit(2, u);
    return g.Bytes();
}
} // namespace

class TestGenerations : public QObject {
    Q_OBJECT
private slots:
    void keptNewestFirstAndReadBack();
    void eleventhDropsTheOldest();
    void savedGamesAreKeptApart();
    void defaultFolderFollowsXdgDataHome();
    void unitsThatDiffer();
    void mismatch_data();
    void mismatch();
    void restoreKeepsThePresentFile();
    void restoreReplacesTheFileWhole();
    void restoreKeepsHardLinks();
    void namesThatAreNotUtf8KeptApart();
    void plantedLinks_data();
    void plantedLinks();
    void index_data();
    void index();
    void storeThatCannotKeep_data();
    void storeThatCannotKeep();
    void backupOnlyOntoItsOwnFile();
    void indexMadeAgainFromTheFiles_data();
    void indexMadeAgainFromTheFiles();
    void anotherPathsFilesNeverListed();
    void backupNotesNewestTells();
    void keepNotesTheBackup();
};

void TestGenerations::keptNewestFirstAndReadBack()
{
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString save = dir.filePath(QStringLiteral("a.sav"));
    QVERIFY(store.List(save).empty());
    QVERIFY(store.Keep(save, game(16, 5)).ok());
    QVERIFY(store.Keep(save, game(16, 6)).ok());
    const std::vector<Generation> list = store.List(save);
    QCOMPARE(list.size(), size_t(2));
    QCOMPARE(list[0].number, 2);
    QCOMPARE(list[1].number, 1);
    QCOMPARE(list[0].scenario, 16);
    QCOMPARE(list[0].size, qint64(game(16, 6).size()));
    QVERIFY(qAbs(list[0].time.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    QCOMPARE(store.Read(list[0]), std::optional<QByteArray>(game(16, 6)));
    QCOMPARE(store.Read(list[1]), std::optional<QByteArray>(game(16, 5)));
    // Bytes that are no saved game are kept all the same.
    QVERIFY(store.Keep(save, QByteArray("junk")).ok());
    QCOMPARE(store.List(save).front().scenario, -1);
    QCOMPARE(store.Read(store.List(save).front()), std::optional<QByteArray>(QByteArray("junk")));
    // The same bytes again (a save of an unchanged file): nothing new.
    QVERIFY(store.Keep(save, QByteArray("junk")).ok());
    QCOMPARE(store.List(save).size(), size_t(3));
    QVERIFY(store.Keep(save, game(16, 5)).ok());
    QCOMPARE(store.List(save).size(), size_t(4));
}

void TestGenerations::eleventhDropsTheOldest()
{
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString save = dir.filePath(QStringLiteral("a.sav"));
    for (int i = 1; i <= 10; ++i) QVERIFY(store.Keep(save, game(16, i)).ok());
    QCOMPARE(store.List(save).size(), size_t(10));
    QCOMPARE(store.List(save).back().number, 1);
    QVERIFY(store.Keep(save, game(16, 11)).ok());
    const std::vector<Generation> list = store.List(save);
    QCOMPARE(list.size(), size_t(10));
    QCOMPARE(list.front().number, 11);
    QCOMPARE(list.back().number, 2);
    QCOMPARE(store.Read(list.back()), std::optional<QByteArray>(game(16, 2)));
    // The dropped generation's file is gone too: index, owner and files, nothing more.
    QCOMPARE(QDir(store.FolderOf(save)).entryList(QDir::Files).size(), 12);
}

void TestGenerations::savedGamesAreKeptApart()
{
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString a = dir.filePath(QStringLiteral("save1.sav"));
    const QString b = dir.filePath(QStringLiteral("save1.SAV"));
    QVERIFY(store.Keep(a, game(16, 1)).ok());
    QVERIFY(store.Keep(b, game(16, 2)).ok());
    QVERIFY(store.FolderOf(a) != store.FolderOf(b));
    QCOMPARE(store.List(a).size(), size_t(1));
    QCOMPARE(store.Read(store.List(b).front()), std::optional<QByteArray>(game(16, 2)));
    // A relative path names the same saved game as its absolute form.
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QCOMPARE(store.List(QStringLiteral("save1.sav")).size(), size_t(1));
    QDir::setCurrent(old);
}

void TestGenerations::defaultFolderFollowsXdgDataHome()
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    QCOMPARE(BackupGenerations().Folder(), dir.path() + QStringLiteral("/tarvik-editor/backups"));
    qputenv("XDG_DATA_HOME", "relative/folder");
#ifdef Q_OS_WIN
    // The local application data folder, the same for the editor and
    // tarvik-cli whatever the program's name.
    QVERIFY2(BackupGenerations().Folder().endsWith(QStringLiteral("/AppData/Local/Tarvik Editor/backups")),
             qPrintable(BackupGenerations().Folder()));
#else
    QCOMPARE(BackupGenerations().Folder(), QDir::homePath() + QStringLiteral("/.local/share/tarvik-editor/backups"));
#endif
    qputenv("XDG_DATA_HOME", old);
}

void TestGenerations::unitsThatDiffer()
{
    QCOMPARE(UnitsThatDiffer(game(16, 5), game(16, 5)), 0);
    QCOMPARE(UnitsThatDiffer(game(16, 5), game(16, 6)), 2);
    QCOMPARE(UnitsThatDiffer(game(16, 5), game(17, 5)), -1);
    QCOMPARE(UnitsThatDiffer(game(16, 5), QByteArray("junk")), -1);
}

void TestGenerations::mismatch_data()
{
    QTest::addColumn<QByteArray>("present");
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same scenario and size") << game(16, 5) << game(16, 9) << false;
    QTest::newRow("other scenario") << game(16, 5) << game(17, 5) << true;
    QTest::newRow("other size") << game(16, 5) << game(16, 5, 200) << true;
    QTest::newRow("backup no saved game") << game(16, 5) << QByteArray("junk") << true;
    QTest::newRow("saved game cut short") << game(16, 5).left(1000) << game(17, 5) << false;
}

void TestGenerations::mismatch()
{
    QFETCH(QByteArray, present);
    QFETCH(QByteArray, backup);
    QFETCH(bool, refused);
    const Outcome fits = BackupFits(present, backup);
    QCOMPARE(fits.failed(), refused);
    if (refused) QCOMPARE(fits.kind(), Failure::Kind::BackupMismatch);
}

void TestGenerations::restoreKeepsThePresentFile()
{
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString save = writeFixture(dir, QStringLiteral("a.sav"), game(16, 5) + "longer");
    QVERIFY(RestoreSavedGame(store, save, fileBytes(save), game(16, 9)).ok());
    QCOMPARE(fileBytes(save), game(16, 9));
    QCOMPARE(store.Read(store.List(save).front()), std::optional<QByteArray>(game(16, 5) + "longer"));
    // A file written by another program since `present` was read is left.
    const Outcome overwritten = RestoreSavedGame(store, save, game(16, 3), game(16, 1));
    QVERIFY(overwritten.failed());
    QCOMPARE(overwritten.kind(), Failure::Kind::ChangedOnDisk);
    QCOMPARE(fileBytes(save), game(16, 9));
    // A store that cannot be written refuses the restore and leaves the file.
    const QString blocker = writeFixture(dir, QStringLiteral("blocker"), "x");
    BackupGenerations blocked(blocker + QStringLiteral("/store"));
    const Outcome restore = RestoreSavedGame(blocked, save, fileBytes(save), game(16, 1));
    QVERIFY(restore.failed());
    QCOMPARE(restore.kind(), Failure::Kind::WriteBackup);
    QCOMPARE(fileBytes(save), game(16, 9));
}

void TestGenerations::restoreReplacesTheFileWhole()
{
    // A new file takes the name, so that a crash leaves the old content or
    // the new one; the old inode is not written.
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString save = writeFixture(dir, QStringLiteral("a.sav"), game(16, 5));
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(save).constData(), &before), 0);
    const int old = ::open(QFile::encodeName(save).constData(), O_RDONLY);
    QVERIFY(old >= 0);
    QVERIFY(RestoreSavedGame(store, save, fileBytes(save), game(16, 9)).ok());
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(save).constData(), &after), 0);
    QVERIFY(before.st_ino != after.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    char first[64] = {};
    QCOMPARE(::pread(old, first, sizeof first, 0), ssize_t(sizeof first));
    ::close(old);
    QCOMPARE(QByteArray(first, sizeof first), game(16, 5).left(sizeof first));
    QCOMPARE(fileBytes(save), game(16, 9));
    // Nothing of ours is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.sav")});
}

void TestGenerations::restoreKeepsHardLinks()
{
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString save = writeFixture(dir, QStringLiteral("a.sav"), game(16, 5) + "longer");
    const QString other = dir.filePath(QStringLiteral("b.sav"));
    QCOMPARE(::link(QFile::encodeName(save).constData(), QFile::encodeName(other).constData()), 0);
    QVERIFY(RestoreSavedGame(store, save, fileBytes(save), game(16, 9)).ok());
    QCOMPARE(fileBytes(save), game(16, 9));
    QCOMPARE(fileBytes(other), game(16, 9));
}

void TestGenerations::namesThatAreNotUtf8KeptApart()
{
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString a = PathFromNative(QFile::encodeName(dir.path()) + "/Sp\xe4t.sav");
    const QString b = PathFromNative(QFile::encodeName(dir.path()) + "/Sp\xe5t.sav");
    QVERIFY(store.FolderOf(a) != store.FolderOf(b));
    for (int round = 1; round <= 3; ++round) {
        QVERIFY(store.Keep(a, game(16, round)).ok());
        QVERIFY(store.Keep(b, game(16, 10 + round)).ok());
    }
    const std::vector<Generation> ga = store.List(a);
    const std::vector<Generation> gb = store.List(b);
    QCOMPARE(ga.size(), size_t(3));
    QCOMPARE(gb.size(), size_t(3));
    QCOMPARE(ga.back().number, 1);
    QCOMPARE(store.Read(ga.back()), std::optional<QByteArray>(game(16, 1)));
    QCOMPARE(store.Read(gb.front()), std::optional<QByteArray>(game(16, 13)));
    // The index records the path's own bytes.
    QVERIFY(fileBytes(store.FolderOf(a) + QStringLiteral("/index")).contains(NativeFromPath(a).toHex()));
}

void TestGenerations::plantedLinks_data()
{
    QTest::addColumn<QString>("at");
    QTest::newRow("the saved game's folder") << "folder";
    QTest::newRow("the index") << "index";
    QTest::newRow("the next generation's name") << "generation";
}

void TestGenerations::plantedLinks()
{
    QFETCH(QString, at);
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString save = dir.filePath(QStringLiteral("a.sav"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    const QString victim = writeFixture(dir, QStringLiteral("outside/victim"), "keep");
    if (at == QLatin1String("folder")) {
        QDir().mkpath(store.Folder());
        QVERIFY(QFile::link(outside, store.FolderOf(save)));
    } else {
        QVERIFY(store.Keep(save, game(16, 1)).ok());
        const QString name = at == QLatin1String("index") ? QStringLiteral("index") : QStringLiteral("000002.sav");
        QFile::remove(store.FolderOf(save) + QLatin1Char('/') + name);
        QVERIFY(QFile::link(victim, store.FolderOf(save) + QLatin1Char('/') + name));
    }
    const Outcome kept = store.Keep(save, game(16, 2));
    // Nothing is written through the link: told, or kept inside the store.
    QCOMPARE(fileBytes(victim), QByteArray("keep"));
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"victim"});
    if (at == QLatin1String("folder")) {
        QVERIFY(kept.failed());
        QCOMPARE(kept.kind(), Failure::Kind::WriteGeneration);
        QVERIFY(!kept.failure().reason().isEmpty());
        QVERIFY(store.List(save).empty());
    } else {
        QVERIFY(kept.ok());
        QCOMPARE(store.Read(store.List(save).front()), std::optional<QByteArray>(game(16, 2)));
    }
}

void TestGenerations::index_data()
{
    QTest::addColumn<QByteArray>("lines");   // after the header and path lines
    QTest::addColumn<int>("expectNumber");    // of the generation the keep adds
    QTest::addColumn<int>("expectListed");
    const QByteArray entry = "\t1766000000000\t16\t300\n";
    QByteArray notRising = "12" + entry;
    for (int n = 2; n <= 11; ++n) notRising += QByteArray::number(n) + entry;
    // Ours: every file from its oldest on, the ones it does not name yet (a
    // keep cut off before its index was written) too; the oldest dropped.
    QTest::newRow("ours") << QByteArray("1" + entry + "2" + entry) << 13 << 10;
    // The largest kept + 1, whatever the order; the oldest dropped.
    QTest::newRow("numbers that do not rise") << notRising << 13 << 10;
    // Not a number the store gives: the index is set aside, the files stay.
    QTest::newRow("2147483647") << QByteArray("2147483647" + entry) << 13 << 1;
    QTest::newRow("garbage lines") << QByteArray("x\ty\n\n1" + entry + "-5" + entry) << 13 << 1;
    QByteArray huge;
    for (int n = 1; n <= 200000; ++n) huge += QByteArray::number(n) + entry;
    QTest::newRow("200,000 lines") << huge << 13 << 1;
}

void TestGenerations::index()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, expectNumber);
    QFETCH(int, expectListed);
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString save = dir.filePath(QStringLiteral("a.sav"));
    const QString folder = store.FolderOf(save);
    QVERIFY(QDir().mkpath(folder));
    // Files for every number the fixtures name up to 12.
    for (int n = 1; n <= 12; ++n)
        writeFixture(dir, QStringLiteral("store/%1/%2.sav").arg(NameOfPath(folder)).arg(n, 6, 10, QLatin1Char('0')), game(16, n));
    const QByteArray header = "tarvik-generations 2\npath " + NativeFromPath(QDir::cleanPath(save)).toHex() + '\n';
    QVERIFY(test::writeBytes(folder + QStringLiteral("/index"), header + lines));
    QElapsedTimer t;
    t.start();
    QVERIFY(store.Keep(save, game(17, 1)).ok());
    // Before, one such save took 40 s; a loaded machine (a sanitizer build) gets room.
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    const std::vector<Generation> list = store.List(save);
    QCOMPARE(int(list.size()), expectListed);
    QCOMPARE(list.front().number, expectNumber);
    QCOMPARE(store.Read(list.front()), std::optional<QByteArray>(game(17, 1)));
    // The state before the save is kept, and the list is newest first.
    for (size_t i = 1; i < list.size(); ++i) QVERIFY(list[i].number < list[i - 1].number);
    // A second keep follows the first.
    QVERIFY(store.Keep(save, game(17, 2)).ok());
    QCOMPARE(store.List(save).front().number, expectNumber + 1);
}

void TestGenerations::storeThatCannotKeep_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the store is a file") << "file";
    QTest::newRow("a full disk") << "full";
    QTest::newRow("no new files") << "readonly";
}

void TestGenerations::storeThatCannotKeep()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString save = dir.filePath(QStringLiteral("a.sav"));
    QString folder = dir.filePath(QStringLiteral("store"));
    if (how == QLatin1String("file")) {
        writeFixture(dir, QStringLiteral("store"), "x");
        folder += QStringLiteral("/inside");
    }
    BackupGenerations store(folder);
    test::FailingFileLayer layer;
    if (how == QLatin1String("full")) layer.failWritesAfter = 100;
    if (how == QLatin1String("readonly")) layer.noNewFiles = true;
    const Outcome kept = store.Keep(save, game(16, 1));
    QVERIFY(kept.failed());
    QVERIFY(!kept.failure().reason().isEmpty());
    QVERIFY(store.List(save).empty());
    // Nothing of it is left behind.
    if (how != QLatin1String("file"))
        QCOMPARE(QDir(store.FolderOf(save)).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestGenerations::backupOnlyOntoItsOwnFile()
{
    // GAME01.SAV and GAME01.OLD share GAME01.VDB; the store's note tells
    // whose it is.
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString sav = writeFixture(dir, QStringLiteral("GAME01.SAV"), game(16, 5));
    const QString old = writeFixture(dir, QStringLiteral("GAME01.OLD"), game(16, 6));
    const QString vdb = dir.filePath(QStringLiteral("GAME01.VDB"));
    writeFixture(dir, QStringLiteral("GAME01.VDB"), game(16, 6));
    QVERIFY(store.NoteBackup(vdb, old, game(16, 6)).ok());
    const Outcome refused = BackupFileFits(store, sav, game(16, 5), vdb, game(16, 6));
    QVERIFY(refused.failed());
    QCOMPARE(refused.kind(), Failure::Kind::BackupMismatch);
    QCOMPARE(refused.text(), QStringLiteral("GAME01.VDB is the backup of GAME01.OLD, not of GAME01.SAV"));
    QVERIFY(BackupFileFits(store, old, game(16, 7), vdb, game(16, 6)).ok());
    // Without a note that fits the bytes: the bytes outside the units and
    // prestige decide.
    BackupGenerations empty(dir.filePath(QStringLiteral("empty")));
    QVERIFY(BackupFileFits(empty, sav, game(16, 5), vdb, game(16, 6)).ok());
    QByteArray otherGame = game(16, 6);
    otherGame[300] = char(otherGame[300] ^ 0x55);
    QVERIFY(BackupFileFits(empty, sav, game(16, 5), vdb, otherGame).failed());
    QVERIFY(BackupFileFits(store, old, game(16, 7), vdb, otherGame).failed()); // the note is of other bytes
    QVERIFY(BackupFileFits(empty, sav, game(16, 5), vdb, game(17, 6)).failed());
}

void TestGenerations::indexMadeAgainFromTheFiles_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("cut off") << "cut";
    QTest::newRow("zeros") << "zeros";
    QTest::newRow("one keep behind") << "behind";
    QTest::newRow("another path's") << "other";
}

void TestGenerations::indexMadeAgainFromTheFiles()
{
    // The index is written without being pushed to the disk: a crash may
    // leave it missing, empty, cut off, full of zeros or a keep behind.
    // Every generation is still listed, each with its own bytes.
    QFETCH(QString, how);
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString save = dir.filePath(QStringLiteral("a.sav"));
    const QString index = store.FolderOf(save) + QStringLiteral("/index");
    QVERIFY(store.Keep(save, game(16, 1)).ok());
    QVERIFY(store.Keep(save, game(16, 2)).ok());
    const QByteArray behind = fileBytes(index);
    QVERIFY(store.Keep(save, game(17, 3)).ok());
    const QByteArray whole = fileBytes(index);
    if (how == QLatin1String("missing")) QVERIFY(QFile::remove(index));
    if (how == QLatin1String("empty")) QVERIFY(test::writeBytes(index, QByteArray()));
    if (how == QLatin1String("cut")) QVERIFY(test::writeBytes(index, whole.left(whole.size() / 2 + 3)));
    if (how == QLatin1String("zeros")) QVERIFY(test::writeBytes(index, QByteArray(whole.size(), '\0')));
    if (how == QLatin1String("behind")) QVERIFY(test::writeBytes(index, behind));
    if (how == QLatin1String("other"))
        QVERIFY(test::writeBytes(index, QByteArray(whole).replace(NativeFromPath(QDir::cleanPath(save)).toHex(),
                                                                 QByteArray("/elsewhere.sav").toHex())));

    const auto check = [&](int newest) {
        const std::vector<Generation> list = store.List(save);
        QCOMPARE(int(list.size()), newest);
        for (int i = 0; i < newest; ++i) {
            const int number = newest - i;
            QCOMPARE(list[size_t(i)].number, number);
            const QByteArray expected = number == 3 ? game(17, 3) : game(16, number);
            QCOMPARE(store.Read(list[size_t(i)]), std::optional<QByteArray>(expected));
            QCOMPARE(list[size_t(i)].scenario, number == 3 ? 17 : 16);
            QCOMPARE(list[size_t(i)].size, qint64(expected.size()));
            QVERIFY(qAbs(list[size_t(i)].time.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        }
    };
    check(3);
    if (QTest::currentTestFailed()) return;
    // What the restore offers is the same.
    const std::vector<BackupSource> sources = BackupSources(store, save, game(16, 9));
    QCOMPARE(sources.size(), size_t(3));
    QCOMPARE(sources.front().generation, 3);
    QCOMPARE(sources.front().bytes, game(17, 3));
    // The next keep goes on above them and writes the index whole again.
    QVERIFY(store.Keep(save, game(16, 4)).ok());
    check(4);
    QVERIFY(fileBytes(index).startsWith("tarvik-generations 2\npath "));
}

void TestGenerations::anotherPathsFilesNeverListed()
{
    // A folder whose owner is another saved game (two paths of one hash) is
    // not offered, however its index reads; a keep takes it over, and then
    // only the generations kept since are listed, with or without an index.
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString save = dir.filePath(QStringLiteral("a.sav"));
    const QString folder = store.FolderOf(save);
    QVERIFY(store.Keep(save, game(16, 1)).ok());
    QVERIFY(store.Keep(save, game(16, 2)).ok());
    const QString owner = folder + QStringLiteral("/owner");
    const QByteArray ours = fileBytes(owner);
    QVERIFY(ours.contains(NativeFromPath(QDir::cleanPath(save)).toHex()));
    QVERIFY(test::writeBytes(owner, QByteArray(ours).replace(NativeFromPath(QDir::cleanPath(save)).toHex(),
                                                             QByteArray("/elsewhere.sav").toHex())));
    QVERIFY(store.List(save).empty());
    QVERIFY(QFile::remove(folder + QStringLiteral("/index")));
    QVERIFY(store.List(save).empty());
    // Taken over: the other's files stay, our numbers go above them.
    QVERIFY(store.Keep(save, game(16, 3)).ok());
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/000001.sav")));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/owner.bad")));
    for (int round = 0; round < 2; ++round) {
        const std::vector<Generation> list = store.List(save);
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(list.front().number, 3);
        QCOMPARE(store.Read(list.front()), std::optional<QByteArray>(game(16, 3)));
        if (round == 0) QVERIFY(QFile::remove(folder + QStringLiteral("/index")));
    }
    // An owner file that is no file of ours at all is not gone by either.
    QVERIFY(test::writeBytes(owner, "tarvik-generations-owner 1\npath 2f\nfrom x\n"));
    QVERIFY(store.List(save).empty());
}

void TestGenerations::backupNotesNewestTells()
{
    // GAME01.SAV and GAME01.OLD take turns writing GAME01.VDB: the newest
    // note of the backup's bytes tells whose it is, each saved game keeps
    // one note per backup, and a note of the store's earlier form is read.
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString sav = writeFixture(dir, QStringLiteral("GAME01.SAV"), game(16, 5));
    const QString old = writeFixture(dir, QStringLiteral("GAME01.OLD"), game(16, 6));
    const QString vdb = dir.filePath(QStringLiteral("GAME01.VDB"));
    const auto pause = [] { QTest::qSleep(3); }; // notes are told apart by the millisecond
    QVERIFY(store.NoteBackup(vdb, sav, game(16, 1)).ok());
    pause();
    QVERIFY(store.NoteBackup(vdb, old, game(16, 2)).ok());
    QCOMPARE(store.OriginOf(vdb, game(16, 2)), std::optional<QString>(QDir::cleanPath(old)));
    QCOMPARE(store.OriginOf(vdb, game(16, 1)), std::optional<QString>(QDir::cleanPath(sav)));
    QCOMPARE(BackupFileFits(store, sav, game(16, 5), vdb, game(16, 2)).text(),
             QStringLiteral("GAME01.VDB is the backup of GAME01.OLD, not of GAME01.SAV"));
    // The same bytes written by the other later: the newer note holds.
    pause();
    QVERIFY(store.NoteBackup(vdb, sav, game(16, 2)).ok());
    QCOMPARE(store.OriginOf(vdb, game(16, 2)), std::optional<QString>(QDir::cleanPath(sav)));
    QVERIFY(BackupFileFits(store, sav, game(16, 5), vdb, game(16, 2)).ok());
    // One note of this backup in the saved game's folder: its earlier bytes are forgotten.
    QCOMPARE(QDir(store.FolderOf(sav)).entryList({QStringLiteral("backup-*")}, QDir::Files).size(), 1);
    QCOMPARE(store.OriginOf(vdb, game(16, 1)), std::nullopt);
    // Another backup's note, or other bytes, tell nothing.
    QCOMPARE(store.OriginOf(dir.filePath(QStringLiteral("GAME02.VDB")), game(16, 2)), std::nullopt);
    QCOMPARE(store.OriginOf(vdb, game(16, 3)), std::nullopt);

    // A store of the earlier form: the note a file of its own in "origins".
    BackupGenerations earlier(dir.filePath(QStringLiteral("earlier")));
    const QString origins = dir.filePath(QStringLiteral("earlier/origins"));
    QVERIFY(QDir().mkpath(origins));
    const QByteArray vdbHash =
        QCryptographicHash::hash(NativeFromPath(QDir::cleanPath(vdb)), QCryptographicHash::Sha256).toHex().left(24);
    const QByteArray text = "tarvik-backup-origin 1\nof " + NativeFromPath(QDir::cleanPath(old)).toHex() + "\nsha256 " +
                            QCryptographicHash::hash(game(16, 2), QCryptographicHash::Sha256).toHex() + '\n';
    QVERIFY(test::writeBytes(origins + QLatin1Char('/') + QString::fromLatin1(vdbHash), text));
    QCOMPARE(earlier.OriginOf(vdb, game(16, 2)), std::optional<QString>(QDir::cleanPath(old)));
    QVERIFY(BackupFileFits(earlier, sav, game(16, 5), vdb, game(16, 2)).failed());
    // A newer note of ours goes before it.
    QVERIFY(earlier.NoteBackup(vdb, sav, game(16, 2)).ok());
    QCOMPARE(earlier.OriginOf(vdb, game(16, 2)), std::optional<QString>(QDir::cleanPath(sav)));
}

void TestGenerations::keepNotesTheBackup()
{
    // A save keeps the file's bytes and notes its backup in one step: the
    // note tells as NoteBackup's does, newest first, also when the bytes
    // were kept already; a keep without a backup notes nothing.
    QTemporaryDir dir;
    BackupGenerations store(dir.filePath(QStringLiteral("store")));
    const QString sav = writeFixture(dir, QStringLiteral("GAME01.SAV"), game(16, 5));
    const QString old = writeFixture(dir, QStringLiteral("GAME01.OLD"), game(16, 6));
    const QString vdb = dir.filePath(QStringLiteral("GAME01.VDB"));
    const auto pause = [] { QTest::qSleep(3); }; // notes are told apart by the millisecond
    const auto notes = [&](const QString& of) {
        return QDir(store.FolderOf(of)).entryList({QStringLiteral("backup-*")}, QDir::Files).size();
    };
    QVERIFY(store.Keep(sav, game(16, 1)).ok());
    QCOMPARE(notes(sav), 0);
    QCOMPARE(store.OriginOf(vdb, game(16, 1)), std::nullopt);

    QVERIFY(store.Keep(sav, game(16, 2), vdb).ok());
    QCOMPARE(store.OriginOf(vdb, game(16, 2)), std::optional<QString>(QDir::cleanPath(sav)));
    QCOMPARE(store.List(sav).size(), size_t(2));
    pause();
    // A saved game whose folder is new: its owner file comes with the note.
    QVERIFY(store.Keep(old, game(16, 2), vdb).ok());
    QVERIFY(QFileInfo(store.FolderOf(old) + QStringLiteral("/owner")).isFile());
    QCOMPARE(store.OriginOf(vdb, game(16, 2)), std::optional<QString>(QDir::cleanPath(old)));
    QCOMPARE(store.List(old).size(), size_t(1));
    pause();
    // The same bytes again: kept already, noted anew.
    QVERIFY(store.Keep(sav, game(16, 2), vdb).ok());
    QCOMPARE(store.List(sav).size(), size_t(2));
    QCOMPARE(store.OriginOf(vdb, game(16, 2)), std::optional<QString>(QDir::cleanPath(sav)));
    QCOMPARE(notes(sav), 1);
    QVERIFY(BackupFileFits(store, sav, game(16, 5), vdb, game(16, 2)).ok());
    QCOMPARE(BackupFileFits(store, old, game(16, 6), vdb, game(16, 2)).text(),
             QStringLiteral("GAME01.VDB is the backup of GAME01.SAV, not of GAME01.OLD"));
}

QTEST_GUILESS_MAIN(TestGenerations)
#include "tst_generations.moc"
