// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GameFile.h"
#include "support/FailingFileLayer.h"
#include "support/Privileges.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>


using tarvik::Failure;
using tarvik::GameFile;
using tarvik::Outcome;
using tarvik::IoError;

// Runs GameFile against real files in a temporary directory and against faults set on
// FailingFileLayer. It pins down two ways of reporting: opening and creating answer with an
// Outcome, while a read or write that fails on an open file throws IoError. Fixtures are written
// and checked with plain QFile, apart from the class under test. The slots share one directory and
// keep apart by using different file names.
class TestGameFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Replaces a file of the same name. The QFile closes when the function returns, so the bytes
    // are in place before the caller opens the path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // An unreadable file gives empty bytes, just as an empty one does, so the callers compare with
    // text that is not empty.
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void openExistingNeverCreates()
    {
        GameFile f;
        const QString path = dir.filePath("missing.sav");
        const Outcome opened = f.openExisting(path);
        QVERIFY(opened.failed());
        QCOMPARE(opened.kind(), Failure::Kind::OpenFile);
        // The failed open must not leave an empty file behind.
        QVERIFY(!QFile::exists(path));
        QVERIFY(!opened.text().isEmpty());
        QVERIFY(f.openExisting(dir.path()).failed()); // a directory is not a file
    }

    void openExistingKeepsContentsAndWritesInPlace()
    {
        const QString path = write("a.sav", "0123456789");
        GameFile f;
        QVERIFY(f.openExisting(path).ok());
        QCOMPARE(f.size(), 10);
        // Writing at offset 4 overwrites "45" and nothing else; the bytes behind it stay and the
        // file keeps its length of 10.
        f.seek(4);
        QCOMPARE(f.write("xy", 2), 2);
        f.flush();
        f.close();
        QCOMPARE(contents(path), QByteArray("0123xy6789"));
    }

    void readReturnsCountAndEnd()
    {
        const QString path = write("b.sav", "abcde");
        GameFile f;
        QVERIFY(f.openExisting(path, GameFile::Access::ReadOnly).ok());
        char buf[8] = {};
        f.seek(3);
        QVERIFY(!f.atEnd());
        // Two bytes are left after offset 3 of 5. Asking for eight gives a count of two, not an
        // error.
        QCOMPARE(f.read(buf, 8), 2);
        QCOMPARE(QByteArray(buf, 2), QByteArray("de"));
        QVERIFY(f.atEnd());
        // At the end a read returns 0 and does not throw, so callers tell the end of the file from
        // a fault.
        QCOMPARE(f.read(buf, 8), 0);
    }

    void readOnlyFileOpensOnlyForReading()
    {
        if (tarvik::test::RunsAsRoot()) QSKIP("root may write any file");
        const QString path = write("ro.eqp", "data");
        QFile::setPermissions(path, QFile::ReadOwner);
        GameFile f;
        QVERIFY(f.openExisting(path, GameFile::Access::ReadWrite).failed());
        QVERIFY(f.openExisting(path, GameFile::Access::ReadOnly).ok());
    }

    void createReplaces()
    {
        const QString path = write("c.vdb", "old contents");
        GameFile f;
        QVERIFY(f.create(path).ok());
        // Shorter than the old text on purpose: without cutting the file, "old contents" would
        // become "new contents".
        QCOMPARE(f.write("new", 3), 3);
        f.close();
        QCOMPARE(contents(path), QByteArray("new"));
    }

    void faultsThrowWithTheSystemText()
    {
        const QString path = write("d.sav", QByteArray(100, 'x'));
        tarvik::test::FailingFileLayer faults;
        GameFile f;
        QVERIFY(f.openExisting(path).ok());
        // Ten bytes may still be read. The first read uses them up, and the next single byte
        // fails.
        faults.failReadsAfter = 10;
        char buf[64];
        QCOMPARE(f.read(buf, 10), 10);
        try {
            f.read(buf, 1);
            // Reached only if no exception came.
            QFAIL("read did not fail");
        } catch (const IoError& e) {
            QCOMPARE(e.message(), "I/O error reading " + path + ": Input/output error");
        }
        faults.failReadsAfter = -1;
        // Six bytes go past the limit of five, so the whole call throws instead of returning a
        // count of five.
        faults.failWritesAfter = 5;
        try {
            f.write(buf, 6);
            QFAIL("write did not fail");
        } catch (const IoError& e) {
            QCOMPARE(e.message(), "I/O error writing " + path + ": No space left on device");
        }
        faults.failWritesAfter = -1;
        // A short write is no exception: the call returns 3 of 6, and the caller has to compare
        // the count. The total of 3 below also shows that the failed write before added nothing.
        faults.shortWritesAfter = 3;
        QCOMPARE(f.write(buf, 6), 3);
        QCOMPARE(faults.bytesWritten, 3);
    }

    // Opening refused by the system reports it by the result and its text,
    // and leaves the file alone.
    void refusedOpens_data()
    {
        // The fault column picks the flag set on the layer and the how column the call to make;
        // the other two hold the expected result.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("error");
        QTest::newRow("read-only, opened for writing") << "readonly" << "readwrite" << false << "Permission denied";
        QTest::newRow("read-only, opened for reading") << "readonly" << "readonly" << true << "";
        QTest::newRow("read-only, created") << "readonly" << "create" << false << "Permission denied";
        QTest::newRow("vanished before the open") << "vanished" << "readonly" << false
                                                   << "No such file or directory";
    }
    void refusedOpens()
    {
        QFETCH(QString, fault);
        QFETCH(QString, how);
        QFETCH(bool, opens);
        QFETCH(QString, error);
        const QString path = write("e.sav", "kept");
        tarvik::test::FailingFileLayer faults;
        faults.readOnly = fault == "readonly";
        faults.vanished = fault == "vanished";
        GameFile f;
        // The name "create" picks create(); the other two pick the access mode of openExisting().
        const Outcome opened = how == "create" ? f.create(path)
            : f.openExisting(path, how == "readonly" ? GameFile::Access::ReadOnly : GameFile::Access::ReadWrite);
        QCOMPARE(opened.ok(), opens);
        QCOMPARE(f.isOpen(), opens);
        // The text is the bare system message, and empty when the open succeeds.
        QCOMPARE(opened.text(), error);
        f.close();
        // Read while the layer is still refusing. The old text shows that a refused create() did
        // not empty the file first.
        QCOMPARE(contents(path), QByteArray("kept"));
    }

    // The layer is in use only while it lives.
    void layerEndsWithItsScope()
    {
        const QString path = write("f.sav", QByteArray(10, 'y'));
        {
            // Lives in a block of its own, so it is destroyed before the second open of the same
            // path.
            tarvik::test::FailingFileLayer faults;
            faults.vanished = true;
            GameFile f;
            QVERIFY(f.openExisting(path).failed());
        }
        GameFile f;
        QVERIFY(f.openExisting(path).ok());
        char buf[10];
        QCOMPARE(f.read(buf, 10), 10);
    }
};

QTEST_GUILESS_MAIN(TestGameFile)
#include "tst_gamefile.moc"
