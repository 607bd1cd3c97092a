// SPDX-License-Identifier: GPL-3.0-or-later
// Crash drills of the edit document's save, which writes the whole new file
// under a fresh name and renames it over the saved game. Stopped at any
// point, the saved game is byte for byte its old content or its new one —
// never a mix — and a file carrying the backup's name is a complete earlier
// state. Stopped by the file layer failing after every byte count of
// interest, and by killing a process that saves over and over. Two
// processes saving one file at once never lose an edit silently.
//
// The quick forms run in make test; TARVIK_DRILLS=long (make drills) kills
// many more times and tries every byte count.

#include "model/EditDocument.h"
#include "model/SaveGame.h"
#include "model/Scenarios.h"
#include "support/FailingFileLayer.h"
#include "support/KillDrill.h"
#include "support/ModelFiles.h"
#include "tools/SampleData.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>

using namespace tarvik;
using tarvik::test::fileBytes;

namespace {

constexpr int Scenario = 16;

bool longDrills() { return qEnvironmentVariable("TARVIK_DRILLS") == QLatin1String("long"); }

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

std::optional<QByteArray> optionalFile(const QString& path)
{
    if (!QFileInfo::exists(path)) return std::nullopt;
    return fileBytes(path);
}

// Generation g: every listed slot's fuel and both prestige words carry g.
void makeGeneration(EditDocument& doc, int g)
{
    for (qint16 k = 1; k <= doc.Units().Count(); ++k) {
        TroupRecord rec = doc.Unit(k);
        rec.SetFuel(g + k);
        doc.SetUnit(k, rec);
    }
    doc.SetPrestige(Side::Allied, quint16(g));
    doc.SetPrestige(Side::Axis, quint16(g * 7));
}

QByteArray generationBytes(const QByteArray& base, int g)
{
    const qint64 U = UnitTableOffset(Scenario);
    QByteArray out = base;
    for (int k = 1; k <= savlayout::SlotCount; ++k) out[savlayout::SlotOffset(U, k) + 35] = char(quint8(g + k));
    const qint64 p = U + savlayout::PrestigeOffset;
    out[p] = char(g & 0xFF);
    out[p + 1] = char((g >> 8) & 0xFF);
    out[p + 2] = char((g * 7) & 0xFF);
    out[p + 3] = char(((g * 7) >> 8) & 0xFF);
    return out;
}

int generationOf(const QByteArray& saved)
{
    const qint64 p = UnitTableOffset(Scenario) + savlayout::PrestigeOffset;
    // A file cut short is no generation at all.
    if (saved.size() < p + 2) return -1;
    return quint8(saved[p]) | (quint8(saved[p + 1]) << 8);
}

// Saves without asking: a file changed by someone else or a failed backup
// is accepted (the drills look at the bytes, not at the questions).
struct AcceptAll : SaveObserver {
    bool OverwriteChangedFile() override { return true; }
    bool ContinueWithoutBackup(const Failure&) override { return true; }
};

// Refuses to save over another program's change, as tarvik-cli does.
struct RefuseChanged : SaveObserver {
    bool OverwriteChangedFile() override { return false; }
    bool ContinueWithoutBackup(const Failure&) override { return false; }
};

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestDrillDocSave : public QObject {
    Q_OBJECT
    QByteArray base_;

private slots:
    void initTestCase() { base_ = sample::SampleGame(Scenario).Bytes(); }
    void init() { test::clearFaults(); }
    void cleanup() { test::clearFaults(); }

    // The file layer fails after n bytes (a full disk, a dying device),
    // anywhere in the backup's copy or in the new file: the saved game is
    // old or new, never a mix; no new file stays behind.
    void stoppedAtEveryWritePoint()
    {
        const qint64 size = base_.size();
        QList<qint64> points{0, 1, 49, size / 2, size - 1, size, size + 1, size + 4096, 2 * size - 1, 2 * size};
        if (longDrills())
            for (qint64 n = 0; n <= 2 * size; n += 7) points << n;
        for (const bool shortWrite : {false, true}) {
            for (const qint64 n : points) {
                QTemporaryDir dir;
                const QString path = dir.filePath(QStringLiteral("GAME16.SAV"));
                QVERIFY(writeBytes(path, base_));
                EditDocument doc;
                QVERIFY(doc.Open(path, {}).ok());
                makeGeneration(doc, 1);
                AcceptAll accept;
                bool threw = false;
                Outcome save;
                {
                    test::FailingFileLayer layer;
                    (shortWrite ? layer.shortWritesAfter : layer.failWritesAfter) = n;
                    try {
                        save = doc.Save(accept);
                    } catch (const IoError&) {
                        threw = true;
                    }
                }
                const QByteArray saved = fileBytes(path);
                const QString where = QStringLiteral("%1 after %2 bytes").arg(shortWrite ? "short" : "failed").arg(n);
                QVERIFY2(saved == base_ || saved == generationBytes(base_, 1), qPrintable(where + ": torn"));
                // Reported success wrote everything; a failure left the old file.
                if (!threw && save.ok()) QVERIFY2(saved == generationBytes(base_, 1), qPrintable(where));
                if (threw) QVERIFY2(saved == base_, qPrintable(where));
                if (const auto backup = optionalFile(BackupName(path)))
                    QVERIFY2(*backup == base_, qPrintable(where + ": partial backup"));
                const QStringList left = filesIn(dir.path()).filter(QStringLiteral(".tmp"));
                QVERIFY2(left.isEmpty(), qPrintable(where + ": left " + left.join(u' ')));
            }
        }
    }

    // The program of the kill drill, started by it: saves generation after
    // generation into TARVIK_DRILL_CHILD until it is killed.
    void childSaveLoop()
    {
        const QString dir = qEnvironmentVariable("TARVIK_DRILL_CHILD");
        if (dir.isEmpty()) QSKIP("runs only as the kill drill's child");
        const QString path = dir + QStringLiteral("/GAME16.SAV");
        EditDocument doc;
        QVERIFY(doc.Open(path, {}).ok());
        fputs("ready\n", stdout);
        fflush(stdout);
        AcceptAll accept;
        for (int g = 1;; ++g) {
            makeGeneration(doc, g);
            if (doc.Save(accept).failed()) QFAIL("a save failed in the child");
        }
    }

    // Killed at a random moment while saving over and over: the saved game
    // is always one whole generation.
    void killedWhileSaving()
    {
        const int kills = longDrills() ? 600 : 20;
#ifdef Q_OS_WIN
        // A save takes longer there (under Wine above all): the kill comes
        // within 300 ms, so that it meets later generations too.
        constexpr int killWithin = 300000;
#else
        constexpr int killWithin = 30000;
#endif
        QRandomGenerator rng(4711);
        int generations = 0;
        for (int round = 0; round < kills; ++round) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("GAME16.SAV"));
            QVERIFY(writeBytes(path, base_));
            const QString trouble = test::RunAndKill(QStringLiteral("childSaveLoop"), dir.path(), rng.bounded(1, killWithin));
            QVERIFY2(trouble.isEmpty(), qPrintable(trouble));

            const QByteArray saved = fileBytes(path);
            const int g = saved == base_ ? 0 : generationOf(saved);
            QVERIFY2(g >= 0 && saved == (g == 0 ? base_ : generationBytes(base_, g)),
                     qPrintable(QStringLiteral("kill %1: the saved game (%2 bytes) is no whole generation")
                                    .arg(round)
                                    .arg(saved.size())));
            if (const auto backup = optionalFile(BackupName(path))) {
                const int b = *backup == base_ ? 0 : generationOf(*backup);
                QVERIFY2(*backup == (b == 0 ? base_ : generationBytes(base_, b)) && (b == g || b == g - 1),
                         qPrintable(QStringLiteral("kill %1: the backup is no whole earlier generation").arg(round)));
            }
            generations += g;
        }
        qInfo("killed %d times, %d generations written in all", kills, generations);
    }

    // Two saves of one file at once, each from a copy read before either
    // wrote: one lands, the other is refused as changed by another program;
    // never are both reported saved with one edit lost.
    void concurrentSavesNeverLoseAnEdit()
    {
        const int rounds = longDrills() ? 200 : 25;
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("GAME16.SAV"));
            QVERIFY(writeBytes(path, base_));
            EditDocument a, b;
            QVERIFY(a.Open(path, {}).ok());
            QVERIFY(b.Open(path, {}).ok());
            TroupRecord ra = a.Unit(1);
            ra.SetFuel(201);
            a.SetUnit(1, ra);
            TroupRecord rb = b.Unit(3);
            rb.SetFuel(202);
            b.SetUnit(3, rb);
            RefuseChanged refuse;
            Outcome fa, fb;
            QThread* other = QThread::create([&] { fb = b.Save(refuse); });
            other->start();
            fa = a.Save(refuse);
            other->wait();
            delete other;
            const QByteArray saved = fileBytes(path);
            const qint64 U = UnitTableOffset(Scenario);
            const bool hasA = quint8(saved[savlayout::SlotOffset(U, 1) + 35]) == 201;
            const bool hasB = quint8(saved[savlayout::SlotOffset(U, 3) + 35]) == 202;
            // Exactly one was saved; the other was told the file changed.
            QVERIFY2(fa.ok() != fb.ok(), qPrintable(QStringLiteral("round %1").arg(round)));
            const Outcome& refused = fa.ok() ? fb : fa;
            QCOMPARE(refused.kind(), Failure::Kind::ChangedOnDisk);
            QCOMPARE(hasA, fa.ok());
            QCOMPARE(hasB, fb.ok());
        }
    }
};

QTEST_GUILESS_MAIN(TestDrillDocSave)
#include "tst_drill_docsave.moc"
