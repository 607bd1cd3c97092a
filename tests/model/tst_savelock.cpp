// SPDX-License-Identifier: GPL-3.0-or-later
// The rules around a save's file work: the folder's lock is never held while
// the user is asked something, and the file is looked at again once the
// answer is in; a folder locked by another program for longer than the
// lock's wait is refused with nothing written; a saved game with another
// hard link is written in place, so every name sees the save; a state that
// the store cannot keep is told; a file far too large for a saved game is
// refused unread.

#include "core/ReplaceFile.h"
#include "model/BackupGenerations.h"
#include "model/EditDocument.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "support/Files.h"
#include "tools/SampleData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarvik;
using tarvik::test::fileBytes;

namespace {

constexpr int Scenario = 3;
constexpr qint64 U = 10177;

// An observer that answers as told and records, at each question, whether
// another program could have taken the folder's lock just then.
class AskingObserver : public SaveObserver {
public:
    QString path;
    bool overwrite = true;
    bool goOnWithoutBackup = true;
    std::function<void()> whileAsked; // runs inside each question
    int questions = 0;
    bool lockFreeAtEveryQuestion = true;
    QStringList notKept;

    bool OverwriteChangedFile() override { return ask(overwrite); }
    bool ContinueWithoutBackup(const Failure&) override { return ask(goOnWithoutBackup); }
    void GenerationNotKept(const Failure& failure) override { notKept << failure.text; }

private:
    bool ask(bool answer)
    {
        ++questions;
        const SaveLock other(path, 0);
        if (!other.held()) lockFreeAtEveryQuestion = false;
        if (whileAsked) whileAsked();
        return answer;
    }
};

} // namespace

class TestSaveLock : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QByteArray original;
    QString gamePath;
    std::unique_ptr<EditDocument> doc;

    void openSample()
    {
        doc = std::make_unique<EditDocument>();
        QVERIFY(doc->Open(gamePath, {}).ok());
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        original = sample::SampleGame(Scenario).Bytes();
        gamePath = test::writeFixture(*dir, QStringLiteral("save03.sav"), original);
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir->filePath(QStringLiteral("data"))));
    }
    void cleanup()
    {
        doc.reset();
        SaveLock::SetDefaultWait(0);
        qunsetenv("XDG_DATA_HOME");
    }

    // Changed on disk: the question comes with the lock free; a second
    // change while the question is open is looked at again and asked about
    // once more; the save then writes over what the user agreed to.
    void questionAskedWithoutTheLock()
    {
        openSample();
        doc->SetPrestige(Side::Allied, 0x1234);
        QByteArray theirs = original;
        theirs[100] = 'T';
        QVERIFY(test::writeBytes(gamePath, theirs));
        AskingObserver observer;
        observer.path = gamePath;
        QByteArray theirsAgain = theirs;
        theirsAgain[101] = 'U';
        observer.whileAsked = [&] {
            if (observer.questions == 1) QVERIFY(test::writeBytes(gamePath, theirsAgain));
        };
        QVERIFY(doc->Save(observer).ok());
        QCOMPARE(observer.questions, 2);
        QVERIFY(observer.lockFreeAtEveryQuestion);
        QByteArray expected = theirsAgain;
        expected.replace(U + 20257, 2, QByteArray("\x34\x12", 2));
        QCOMPARE(fileBytes(gamePath), expected);
        QCOMPARE(fileBytes(dir->filePath(QStringLiteral("save03.VDB"))), theirsAgain);
    }

    // The backup cannot be made: asked with the lock free, too.
    void backupQuestionWithoutTheLock()
    {
        openSample();
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("save03.VDB")));
        doc->SetPrestige(Side::Axis, 7);
        AskingObserver observer;
        observer.path = gamePath;
        QVERIFY(doc->Save(observer).ok());
        QCOMPARE(observer.questions, 1);
        QVERIFY(observer.lockFreeAtEveryQuestion);
        QCOMPARE(quint8(fileBytes(gamePath)[U + 20259]), quint8(7));
    }

    // Another program holds the folder's lock: refused within the wait,
    // nothing written, the document still unsaved.
    void busyFolderIsRefused()
    {
        openSample();
        doc->SetPrestige(Side::Allied, 99);
        SaveLock::SetDefaultWait(200);
        const SaveLock other(gamePath, 0);
        QVERIFY(other.held());
        AskingObserver observer;
        observer.path = gamePath;
        QElapsedTimer t;
        t.start();
        const Outcome saved = doc->Save(observer);
        QVERIFY(t.elapsed() < 2000);
        QVERIFY(saved.failed());
        QCOMPARE(saved.kind(), Failure::Kind::Busy);
        QCOMPARE(saved.text(), QStringLiteral("Another program is saving in this folder."));
        QCOMPARE(fileBytes(gamePath), original);
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("save03.VDB"))));
        QVERIFY(!doc->IsSaved());
    }

    // A restore in a busy folder is refused the same way.
    void busyFolderRefusesARestore()
    {
        SaveLock::SetDefaultWait(200);
        const SaveLock other(gamePath, 0);
        BackupGenerations store(dir->filePath(QStringLiteral("store")));
        QByteArray backup = original;
        backup[U + 20257] = 9;
        const Outcome restored = RestoreSavedGame(store, gamePath, original, backup);
        QVERIFY(restored.failed());
        QCOMPARE(restored.kind(), Failure::Kind::Busy);
        QCOMPARE(fileBytes(gamePath), original);
        QVERIFY(store.List(gamePath).empty());
    }

    // A second hard link sees the save: the file is written in place, the
    // backup first, and only the unit table and prestige change.
    void hardLinkedFileWrittenInPlace()
    {
        const QString other = dir->filePath(QStringLiteral("linked.sav"));
        QCOMPARE(::link(QFile::encodeName(gamePath).constData(), QFile::encodeName(other).constData()), 0);
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(gamePath).constData(), &before), 0);
        openSample();
        doc->SetPrestige(Side::Allied, 0x0102);
        AskingObserver observer;
        observer.path = gamePath;
        QVERIFY(doc->Save(observer).ok());
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(gamePath).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QByteArray expected = original;
        expected.replace(U + 20257, 2, QByteArray("\x02\x01", 2));
        QCOMPARE(fileBytes(gamePath), expected);
        QCOMPARE(fileBytes(other), expected);
        QCOMPARE(fileBytes(dir->filePath(QStringLiteral("save03.VDB"))), original);
    }

    // The store cannot keep the state before the save: the save goes on
    // and the observer is told why.
    void generationNotKeptIsTold()
    {
        test::writeFixture(*dir, QStringLiteral("data"), "a file where the store's folder would be");
        openSample();
        doc->SetPrestige(Side::Allied, 5);
        AskingObserver observer;
        observer.path = gamePath;
        QVERIFY(doc->Save(observer).ok());
        QCOMPARE(observer.notKept.size(), 1);
        QVERIFY2(observer.notKept[0].startsWith(QLatin1String("The earlier state of")), qPrintable(observer.notKept[0]));
        QCOMPARE(quint8(fileBytes(gamePath)[U + 20257]), quint8(5));
        QCOMPARE(fileBytes(dir->filePath(QStringLiteral("data"))), QByteArray("a file where the store's folder would be"));
    }

    // A file with a valid header and 2 GiB behind it is no saved game.
    void oversizedFileRefusedUnread()
    {
        QFile big(gamePath);
        QVERIFY(big.open(QIODevice::ReadWrite));
        QVERIFY(big.resize(qint64(2) << 30));
        big.close();
        EditDocument d;
        QElapsedTimer t;
        t.start();
        const Outcome opened = d.Open(gamePath, {});
        QVERIFY(t.elapsed() < 3000);
        QVERIFY(opened.failed());
        QCOMPARE(opened.text(), QStringLiteral("Error reading file.\nThe file is too large to be a saved game."));
        // One byte beyond the limit of its scenario is refused as well; at
        // the limit it is read.
        QVERIFY(test::writeBytes(gamePath, original + QByteArray(int(MaxSavedGameSize(Scenario) - original.size()), 0)));
        QVERIFY(EditDocument().Open(gamePath, {}).ok());
        QVERIFY(test::writeBytes(gamePath, original + QByteArray(int(MaxSavedGameSize(Scenario) - original.size() + 1), 0)));
        QVERIFY(EditDocument().Open(gamePath, {}).failed());
    }

    // A killed save's temporary files of ours, older than an hour, go at
    // the next save of the folder.
    void leftoversOfAKilledSaveGo()
    {
        const QString leftover = test::writeFixture(*dir, QStringLiteral(".save03.sav.4fzq9.tmp"), "half");
        const QString young = test::writeFixture(*dir, QStringLiteral(".save03.sav.5abc.tmp"), "half");
        QFile f(leftover);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
        f.close();
        openSample();
        doc->SetPrestige(Side::Allied, 5);
        AskingObserver observer;
        observer.path = gamePath;
        QVERIFY(doc->Save(observer).ok());
        QVERIFY(!QFile::exists(leftover));
        QVERIFY(QFile::exists(young));
    }
};

QTEST_GUILESS_MAIN(TestSaveLock)
#include "tst_savelock.moc"
