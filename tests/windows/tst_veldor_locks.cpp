// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the folder's lock: while its "Save over it?" box is
// open, tarvik-cli saves another file of the folder without waiting; a folder
// where another program saves is refused with the reason; a state the store
// cannot keep is told once the save has ended; the backup of another saved
// game is never restored over this one.

#include "support/MainWindowFixture.h"

#include "core/ReplaceFile.h"
#include "model/SaveGame.h"
#include "support/DialogDriver.h"
#include "views/RestoreDialog.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTreeWidget>

using namespace tarvik;
using namespace tarvik::test;
using tarvik::test::whenShown;

namespace {
const QString Changed =
    QStringLiteral("The saved game was changed by another program since it was opened. Save over it?");
constexpr qint64 U16 = 34162; // unit table of scenario 16

void writeOver(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || f.write(bytes) != bytes.size()) QFAIL("cannot write the fixture");
}
} // namespace

class TestVeldorLocks : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SaveLock::SetDefaultWait(0);
        MessageBox::setHandler(nullptr);
        MessageBox::setScripted(true);
    }

    void cliSavesWhileTheQuestionIsOpen()
    {
        Home home;
        home.writeSettings(Home::firstRunValues(true));
        const QString mine = home.writeGame(QStringLiteral("mine.sav"), standardGame());
        const QString other = home.writeGame(QStringLiteral("other.sav"), standardGame());
        auto w = showWindow();
        openByButton(*w, mine);
        typeInto(w->StrEd, QStringLiteral("21"));
        QByteArray theirs = fileBytes(mine);
        theirs[5] = char(theirs[5] ^ 0x5A);
        writeOver(mine, theirs);

        // The box is open: tarvik-cli saves the other file of the folder.
        QStringList asked;
        int cliCode = -1;
        qint64 cliTook = -1;
        MessageBox::setScripted(false);
        MessageBox::setHandler([&](const ShownMessage& m) {
            asked << m.text;
            QProcess cli;
            QElapsedTimer t;
            t.start();
            cli.start(qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-cli"),
                      {QStringLiteral("set"), other, QStringLiteral("1"), QStringLiteral("str=3")});
            if (cli.waitForFinished(20000)) cliCode = cli.exitCode();
            cliTook = t.elapsed();
            return MsgResult::Yes;
        });
        click(w->SaveBtn);
        QCOMPARE(asked, QStringList{Changed});
        QCOMPARE(cliCode, 0);
        QVERIFY2(cliTook < SaveLock::DefaultWaitMs, qPrintable(QString::number(cliTook)));
        QCOMPARE(slotIn(fileBytes(other), U16, 1).Strength(), quint8(3));
        // The window's save went on after the answer, over the other
        // program's bytes.
        QCOMPARE(slotIn(fileBytes(mine), U16, 1).Strength(), quint8(21));
        QCOMPARE(fileBytes(mine)[5], theirs[5]);
        QVERIFY(w->form.FileSaved());
    }

    void busyFolderIsTold()
    {
        Home home;
        home.writeSettings(Home::firstRunValues(true));
        const QString path = home.writeGame(QStringLiteral("busy.sav"), standardGame());
        auto w = showWindow();
        openByButton(*w, path);
        typeInto(w->StrEd, QStringLiteral("22"));
        const QByteArray before = fileBytes(path);
        SaveLock::SetDefaultWait(200);
        const SaveLock other(path, 0);
        QVERIFY(other.held());
        MessageBox::clearShown();
        click(w->SaveBtn);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Another program is saving in this folder.")});
        QCOMPARE(fileBytes(path), before);
        QVERIFY(!w->form.FileSaved());
        QCOMPARE(w->StrEd->Value(), 22.0L);
    }

    void generationNotKeptIsToldAfterTheSave()
    {
        Home home;
        home.writeSettings(Home::firstRunValues(true));
        const QString path = home.writeGame(QStringLiteral("told.sav"), standardGame());
        // The store's folder cannot be made: its parent is a file.
        const QString data = home.dir.path() + QStringLiteral("/data");
        QVERIFY(tarvik::test::writeBytes(data, "a file"));
        auto w = showWindow();
        openByButton(*w, path);
        typeInto(w->StrEd, QStringLiteral("23"));
        MessageBox::clearShown();
        click(w->SaveBtn);
        const QStringList texts = shownTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith(QStringLiteral("The earlier state of %1 could not be kept in ").arg(path)),
                 qPrintable(texts[0]));
        QCOMPARE(slotIn(fileBytes(path), U16, 1).Strength(), quint8(23));
        QVERIFY(w->form.FileSaved());
        QCOMPARE(fileBytes(data), QByteArray("a file"));
    }

    // GAME01.SAV and GAME01.OLD share GAME01.VDB; after a save of
    // GAME01.OLD its backup is not offered as GAME01.SAV's to put back.
    void backupOfAnotherSavedGameRefused()
    {
        Home home;
        home.writeSettings(Home::firstRunValues(true));
        const QString sav = home.writeGame(QStringLiteral("GAME01.SAV"), standardGame());
        const QString old = home.writeGame(QStringLiteral("GAME01.OLD"), standardGame());
        auto w = showWindow();
        openByButton(*w, old);
        typeInto(w->StrEd, QStringLiteral("4"));
        click(w->SaveBtn);
        QVERIFY(w->form.FileSaved());
        openByButton(*w, sav);
        const QByteArray before = fileBytes(sav);

        MessageBox::clearShown();
        MessageBox::queueAnswer(MsgResult::Yes);
        auto run = whenShown<RestoreDialog>([](RestoreDialog* d) {
            auto* tree = d->findChild<QTreeWidget*>(QStringLiteral("BackupList"));
            tree->setCurrentItem(tree->topLevelItem(0));
            d->findChild<QPushButton*>(QStringLiteral("RestoreBtn"))->click();
        });
        w->form.findChild<QAction*>(QStringLiteral("RestoreBackup1"))->trigger();
        QVERIFY(run->shown);
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("GAME01.VDB does not fit this saved game: GAME01.VDB is the "
                                                          "backup of GAME01.OLD, not of GAME01.SAV.")});
        QCOMPARE(fileBytes(sav), before);
    }
};

QTEST_MAIN(TestVeldorLocks)
#include "tst_veldor_locks.moc"
