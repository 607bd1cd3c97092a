// The store of earlier states of saved games: generations kept per saved
// game, the oldest dropped beyond ten, read back byte for byte; the
// comparison of two saved games and the restore that keeps the present file.

#include "model/BackupGenerations.h"
#include "model/SavedGame.h"
#include "support/Files.h"
#include "tools/SampleData.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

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
    // The dropped generation's file is gone too: index and files, nothing more.
    QCOMPARE(QDir(store.FolderOf(save)).entryList(QDir::Files).size(), 11);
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
    QCOMPARE(BackupGenerations().Folder(), QDir::homePath() + QStringLiteral("/.local/share/tarvik-editor/backups"));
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

QTEST_GUILESS_MAIN(TestGenerations)
#include "tst_generations.moc"
