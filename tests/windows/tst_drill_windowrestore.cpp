// SPDX-License-Identifier: GPL-3.0-or-later
// Kill drill of File > Restore Backup in the main window: a process runs the
// real window, puts back the newest generation over and over (so the file
// swaps between two large saved games) and is killed at a random moment,
// on a slow disk so that many kills land while the file is being written.
// Each time the file must hold one of the two contents whole.
//
// The quick form runs in make test; TARVIK_DRILLS=long (make drills) kills
// many more times.

#include "support/MainWindowFixture.h"

#include "core/FileLayer.h"
#include "model/BackupGenerations.h"
#include "model/Scenarios.h"
#include "support/DialogDriver.h"
#include "support/KillDrill.h"
#include "views/RestoreDialog.h"

#include <QRandomGenerator>
#include <QThread>
#include <QTreeWidget>

using namespace tarvik;
using namespace tarvik::test;
using tarvik::test::whenShown;

namespace {

bool longDrills() { return qEnvironmentVariable("TARVIK_DRILLS") == QLatin1String("long"); }

// The standard game, as large as a saved game of its scenario may be, with
// every byte behind the prestige set to `which` and the Rangers' strength
// told apart.
QByteArray content(char which)
{
    QByteArray bytes = standardGame().Bytes();
    const qint64 U = UnitTableOffset(16);
    const qint64 behind = U + savlayout::MinSizeAfterU;
    bytes = bytes.left(behind) + QByteArray(MaxSavedGameSize(16) - behind, which);
    bytes[savlayout::SlotOffset(U, 1) + 31] = char(which == 'a' ? 3 : 12);
    return bytes;
}

QString storeOf(const QString& dir) { return dir + QStringLiteral("/data/tarvik-editor/backups"); }

} // namespace

class TestDrillWindowRestore : public QObject {
    Q_OBJECT
private slots:
    // Not part of the drill itself: the program that the drill kills.
    void childRestoreLoop()
    {
        const QString dir = qEnvironmentVariable("TARVIK_DRILL_CHILD");
        if (dir.isEmpty()) QSKIP("runs only as the kill drill's child");
        Home home;
        home.writeSettings(Home::firstRunValues(true));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir + QStringLiteral("/data")));
        const QString path = dir + QStringLiteral("/GAME01.SAV");
        auto w = showWindow();
        openByButton(*w, path);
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
            MessageBox::queueAnswer(MsgResult::Yes);
            auto run = whenShown<RestoreDialog>([](RestoreDialog* d) {
                auto* tree = d->findChild<QTreeWidget*>(QStringLiteral("BackupList"));
                tree->setCurrentItem(tree->topLevelItem(0)); // the newest generation
                d->findChild<QPushButton*>(QStringLiteral("RestoreBtn"))->click();
            });
            w->form.findChild<QAction*>(QStringLiteral("RestoreBackup1"))->trigger();
            if (!run->shown) QFAIL("the restore dialog did not come");
        }
    }

    void killedWhileRestoring()
    {
        const QByteArray a = content('a');
        const QByteArray b = content('b');
        const int kills = longDrills() ? 100 : 6;
        QRandomGenerator rng(1625);
        int torn = 0, swapped = 0;
        for (int round = 0; round < kills; ++round) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("GAME01.SAV"));
            QVERIFY(tarvik::test::writeBytes(path, a));
            QVERIFY(BackupGenerations(storeOf(dir.path())).Keep(path, b).ok());
            const QString trouble =
                tarvik::test::RunAndKill(QStringLiteral("childRestoreLoop"), dir.path(), rng.bounded(1, 400000));
            QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
            const QByteArray now = fileBytes(path);
            if (now == b) ++swapped;
            else if (now != a) ++torn;
        }
        qInfo("killed %d times: %d torn, %d holding the other content", kills, torn, swapped);
        QCOMPARE(torn, 0);
    }
};

QTEST_MAIN(TestDrillWindowRestore)
#include "tst_drill_windowrestore.moc"
