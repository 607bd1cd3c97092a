// SPDX-License-Identifier: GPL-3.0-or-later
// Kill drill of restore, the path that the editor's File menu and tarvik-cli
// restore both take: a process puts back one large saved game after the
// other (each a valid saved game, differing in every unit and in the bytes
// behind the prestige) and is killed at a random moment. Each time the file
// must hold one of the two contents whole: restore never writes in place
// over a file with one name, so no mix of old and new bytes is left.
//
// The quick form runs in make test; TARVIK_DRILLS=long (make drills) kills
// many more times.

#include "core/FileLayer.h"
#include "model/BackupGenerations.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "support/Files.h"
#include "support/KillDrill.h"
#include "tools/SampleData.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace tarvik;
using tarvik::test::fileBytes;
using tarvik::test::writeBytes;

namespace {

bool longDrills() { return qEnvironmentVariable("TARVIK_DRILLS") == QLatin1String("long"); }

// One of the two saved games: as large as a saved game of scenario 1 may
// be, so that writing it takes a while.
QByteArray content(char which)
{
    const qint64 tail = MaxSavedGameSize(1) - UnitTableOffset(1) - savlayout::MinSizeAfterU;
    sample::SavedGameBuilder g(1, tail, quint32(which));
    sample::UnitValues u;
    for (int slot = 1; slot <= savlayout::SlotCount; ++slot) {
        u.name = which == 'a' ? "Alpha" : "Bravo";
        u.strength = which == 'a' ? 3 : 12;
        u.fuel = slot % 200;
        g.SetUnit(slot, u);
    }
    g.SetPrestige(which == 'a' ? 100 : 200, 0);
    QByteArray bytes = g.Bytes();
    const qint64 behind = UnitTableOffset(1) + savlayout::MinSizeAfterU;
    bytes.replace(behind, bytes.size() - behind, QByteArray(bytes.size() - behind, which));
    return bytes;
}

} // namespace

class TestDrillRestore : public QObject {
    Q_OBJECT
    QByteArray a_, b_;

private slots:
    void initTestCase()
    {
        a_ = content('a');
        b_ = content('b');
        QCOMPARE(a_.size(), b_.size());
        TTroupList units;
        SavedGameInfo info;
        QVERIFY(ParseSavedGame(a_, units, info, {}).ok());
    }

    // Not part of the drill itself: the program that the drill kills. It
    // restores the other content over the file, over and over.
    void childRestoreLoop()
    {
        const QString dir = qEnvironmentVariable("TARVIK_DRILL_CHILD");
        if (dir.isEmpty()) QSKIP("runs only as the kill drill's child");
        const QString path = dir + QStringLiteral("/GAME01.SAV");
        BackupGenerations store(dir + QStringLiteral("/store"));
        // A slow disk: every write goes in small pieces, so that a kill
        // often lands in the middle of writing the file.
        struct SlowDisk : FileLayer {
            FileLayer* previous = FileLayer::install(this);
            ~SlowDisk() override { FileLayer::install(previous); }
            qint64 write(QFile& file, const char* data, qint64 n, QString& error) override
            {
                QThread::usleep(20);
                return FileLayer::write(file, data, qMin<qint64>(n, 4096), error);
            }
        } slow;
        fputs("ready\n", stdout);
        fflush(stdout);
        for (;;) {
            const QByteArray present = fileBytes(path);
            const Outcome restored = RestoreSavedGame(store, path, present, present == a_ ? b_ : a_);
            if (restored.failed()) QFAIL(qPrintable(restored.text()));
        }
    }

    void killedWhileRestoring()
    {
        const int kills = longDrills() ? 200 : 12;
        QRandomGenerator rng(413);
        int torn = 0, changed = 0;
        for (int round = 0; round < kills; ++round) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("GAME01.SAV"));
            QVERIFY(writeBytes(path, a_));
            const QString trouble = test::RunAndKill(QStringLiteral("childRestoreLoop"), dir.path(), rng.bounded(1, 200000));
            QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
            const QByteArray now = fileBytes(path);
            if (now == b_) ++changed;
            else if (now != a_) ++torn;
        }
        qInfo("killed %d times: %d torn, %d holding the other content", kills, torn, changed);
        QCOMPARE(torn, 0);
    }
};

QTEST_GUILESS_MAIN(TestDrillRestore)
#include "tst_drill_restore.moc"
