// SPDX-License-Identifier: GPL-3.0-or-later
// Kill drills of the store of generations. A keep pushes a generation's
// bytes to the disk before the file takes its name; the index beside it is
// written without being pushed, since it can be made again from the files.
// A process that keeps one generation after the other is stopped right
// between a generation's file and its index, or inside the index, and is
// killed there; another is killed at random moments. Each time, every
// listed generation holds the very bytes it was kept with, the newest is
// the last one whose file was written, and a restore puts it back.
//
// The quick forms run in make test; TARVIK_DRILLS=long (make drills) kills
// many more times.

#include "core/FileLayer.h"
#include "model/BackupGenerations.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "support/Files.h"
#include "support/KillDrill.h"
#include "tools/SampleData.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

using namespace tarvik;
using tarvik::test::fileBytes;
using tarvik::test::writeBytes;

namespace {

bool longDrills() { return qEnvironmentVariable("TARVIK_DRILLS") == QLatin1String("long"); }

// Generation g: a saved game whose Allied prestige and every byte behind
// the unit table carry g, large enough that writing it takes a while.
QByteArray content(int g)
{
    constexpr int Scenario = 16;
    const qint64 tail = 256 * 1024;
    sample::SavedGameBuilder b(Scenario, tail, quint32(g));
    b.SetPrestige(quint16(g), 0);
    QByteArray bytes = b.Bytes();
    const qint64 behind = UnitTableOffset(Scenario) + savlayout::MinSizeAfterU;
    bytes.replace(behind, bytes.size() - behind, QByteArray(bytes.size() - behind, char('a' + g % 26)));
    return bytes;
}

// Every listed generation holds the bytes it was kept with, newest first;
// empty when so, otherwise what is wrong.
QString checkListed(const BackupGenerations& store, const QString& save, int& newest)
{
    const std::vector<Generation> list = store.List(save);
    newest = list.empty() ? 0 : list.front().number;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0 && list[i].number >= list[i - 1].number) return QStringLiteral("the list is not newest first");
        const std::optional<QByteArray> bytes = store.Read(list[i]);
        if (!bytes || *bytes != content(list[i].number))
            return QStringLiteral("generation %1 does not hold its own bytes").arg(list[i].number);
        if (list[i].size != bytes->size()) return QStringLiteral("generation %1 has a wrong size").arg(list[i].number);
    }
    if (list.size() > size_t(BackupGenerations::Capacity) + 1)
        return QStringLiteral("%1 generations listed").arg(list.size());
    return QString();
}

// Stops the keep of this process for good at the index: when its new file
// is opened, or halfway through its bytes.
struct StopAtIndex : FileLayer {
    enum class Where { Open, Write } where;
    QFile* index = nullptr;
    FileLayer* previous = FileLayer::install(this);
    explicit StopAtIndex(Where w) : where(w) {}
    ~StopAtIndex() override { FileLayer::install(previous); }
    [[noreturn]] static void stop()
    {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (;;) QThread::sleep(10);
    }
    bool open(QFile& file, QIODevice::OpenMode mode, QString& error, const OpenAt& at) override
    {
        const bool isIndex = at.name.startsWith(QLatin1String(".index.")) && (mode & QIODevice::WriteOnly);
        if (isIndex && where == Where::Open) stop();
        const bool opened = FileLayer::open(file, mode, error, at);
        if (isIndex) index = &file;
        return opened;
    }
    qint64 write(QFile& file, const char* data, qint64 n, QString& error) override
    {
        if (&file == index && where == Where::Write) {
            const qint64 half = n / 2;
            if (FileLayer::write(file, data, half, error) != half) return -1;
            file.flush();
            stop();
        }
        return FileLayer::write(file, data, n, error);
    }
};

} // namespace

class TestDrillGenerations : public QObject {
    Q_OBJECT

    static QString savePath(const QString& dir) { return dir + QStringLiteral("/GAME01.SAV"); }
    static QString storePath(const QString& dir) { return dir + QStringLiteral("/store"); }

private slots:
    // Not part of the drill itself: the programs that the drills kill.
    // Three generations kept whole, then the fourth stopped at its index.
    void childStopsAtIndex_data()
    {
        QTest::addColumn<int>("where");
        QTest::newRow("open") << int(StopAtIndex::Where::Open);
        QTest::newRow("write") << int(StopAtIndex::Where::Write);
    }
    void childStopsAtIndex()
    {
        QFETCH(int, where);
        const QString dir = qEnvironmentVariable("TARVIK_DRILL_CHILD");
        if (dir.isEmpty()) QSKIP("runs only as the kill drill's child");
        BackupGenerations store(storePath(dir));
        for (int g = 1; g <= 3; ++g) QVERIFY(store.Keep(savePath(dir), content(g)).ok());
        StopAtIndex stop{StopAtIndex::Where(where)};
        (void)store.Keep(savePath(dir), content(4));
        QFAIL("the keep was not stopped at its index");
    }
    // Keeps one generation after the other, for ever.
    void childKeepLoop()
    {
        const QString dir = qEnvironmentVariable("TARVIK_DRILL_CHILD");
        if (dir.isEmpty()) QSKIP("runs only as the kill drill's child");
        BackupGenerations store(storePath(dir));
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (int g = 1;; ++g)
            if (const Outcome kept = store.Keep(savePath(dir), content(g)); kept.failed()) QFAIL(qPrintable(kept.text()));
    }

    void killedBetweenGenerationAndIndex_data()
    {
        QTest::addColumn<QString>("child");
        QTest::newRow("before the index is written") << QStringLiteral("childStopsAtIndex:open");
        QTest::newRow("the index cut off") << QStringLiteral("childStopsAtIndex:write");
    }
    void killedBetweenGenerationAndIndex()
    {
        QFETCH(QString, child);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString trouble = test::RunAndKill(child, dir.path(), 1000);
        QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
        BackupGenerations store(storePath(dir.path()));
        int newest = 0;
        const QString wrong = checkListed(store, savePath(dir.path()), newest);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The fourth generation's file was written whole: it is the newest.
        QCOMPARE(newest, 4);
        QCOMPARE(int(store.List(savePath(dir.path())).size()), 4);

        // A restore offers it and puts it back.
        const QString save = savePath(dir.path());
        QVERIFY(writeBytes(save, content(9)));
        const std::vector<BackupSource> sources = BackupSources(store, save, content(9));
        QVERIFY(!sources.empty());
        QCOMPARE(sources.front().generation, 4);
        QCOMPARE(sources.front().bytes, content(4));
        QVERIFY(RestoreSavedGame(store, save, content(9), sources.front().bytes).ok());
        QCOMPARE(fileBytes(save), content(4));
        // The file as it was before the restore became the fifth.
        QCOMPARE(store.List(save).front().number, 5);
        QCOMPARE(store.Read(store.List(save).front()), std::optional<QByteArray>(content(9)));
    }

    void killedWhileKeeping()
    {
        const int kills = longDrills() ? 200 : 12;
        QRandomGenerator rng(29);
        int listed = 0;
        for (int round = 0; round < kills; ++round) {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            const QString trouble = test::RunAndKill(QStringLiteral("childKeepLoop"), dir.path(), rng.bounded(1, 300000));
            QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
            BackupGenerations store(storePath(dir.path()));
            int newest = 0;
            const QString wrong = checkListed(store, savePath(dir.path()), newest);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            listed += int(store.List(savePath(dir.path())).size());
            // The next keep goes above every number there.
            QVERIFY(store.Keep(savePath(dir.path()), content(newest + 1)).ok());
            QCOMPARE(store.List(savePath(dir.path())).front().number, newest + 1);
            QVERIFY2(checkListed(store, savePath(dir.path()), newest).isEmpty(), "after the next keep");
        }
        qInfo("killed %d times, %d generations listed in all", kills, listed);
    }
};

QTEST_GUILESS_MAIN(TestDrillGenerations)
#include "tst_drill_generations.moc"
