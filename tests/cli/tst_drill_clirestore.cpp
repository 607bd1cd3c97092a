// SPDX-License-Identifier: GPL-3.0-or-later
// Kill drill of tarvik-cli restore, run as the program itself: restore
// --undo swaps a large saved game with the file it kept, and the process is
// killed at a random moment. Each time the saved game must hold one of the
// two contents whole, never a mix.
//
// The quick form runs in make test; TARVIK_DRILLS=long (make drills) kills
// many more times.

#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "tst_cli_fixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace tarvik;
using namespace clitest;

namespace {

bool longDrills() { return qEnvironmentVariable("TARVIK_DRILLS") == QLatin1String("long"); }

// A saved game of scenario 16 as large as one may be, every byte behind the
// prestige set to `which`, the units' strength too.
QByteArray content(char which)
{
    const qint64 tail = MaxSavedGameSize(kScenario) - UnitTableOffset(kScenario) - savlayout::MinSizeAfterU;
    SavedGameBuilder g(kScenario, tail, quint32(which));
    for (const FixtureUnit& u : listedUnits()) {
        UnitValues v = u.values;
        v.strength = which == 'a' ? 2 : 11;
        g.SetUnit(u.slot, v);
    }
    QByteArray bytes = g.Bytes();
    const qint64 behind = UnitTableOffset(kScenario) + savlayout::MinSizeAfterU;
    bytes.replace(behind, bytes.size() - behind, QByteArray(bytes.size() - behind, which));
    return bytes;
}

} // namespace

class TestDrillCliRestore : public QObject {
    Q_OBJECT

private slots:
    void killedWhileRestoring()
    {
        const QString cli = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-cli");
        const QByteArray a = content('a');
        const QByteArray b = content('b');
        const int kills = longDrills() ? 200 : 10;
        QRandomGenerator rng(16);
        QTemporaryDir dir;
        const QString save = dir.filePath(QStringLiteral("GAME01.SAV"));
        QVERIFY(writeFile(save, a));
        QVERIFY(writeFile(save + QStringLiteral(".undo"), b));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        int torn = 0, whole = 0;
        for (int round = 0; round < kills; ++round) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(cli, {QStringLiteral("restore"), QStringLiteral("--undo"), save});
            QVERIFY(p.waitForStarted(10000));
            QThread::usleep(rng.bounded(1000, 120000));
            ::kill(pid_t(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(10000));
            const QByteArray now = readFile(save);
            if (now == a || now == b) ++whole;
            else ++torn;
            // The kept file may be the one a kill cut short; the next round
            // swaps with a whole one.
            const QByteArray kept = readFile(save + QStringLiteral(".undo"));
            if (kept != a && kept != b) QVERIFY(writeFile(save + QStringLiteral(".undo"), now == a ? b : a));
        }
        qInfo("killed %d times: %d torn", kills, torn);
        QCOMPARE(torn, 0);
    }
};

QTEST_GUILESS_MAIN(TestDrillCliRestore)
#include "tst_drill_clirestore.moc"
