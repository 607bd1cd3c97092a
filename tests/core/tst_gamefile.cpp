#include "core/GameFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using tarvik::GameFile;
using tarvik::IoError;

class TestGameFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void init() { GameFile::clearTestFaults(); }

    void openExistingNeverCreates()
    {
        GameFile f;
        const QString path = dir.filePath("missing.sav");
        QVERIFY(!f.openExisting(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!f.errorString().isEmpty());
        QVERIFY(!f.openExisting(dir.path())); // a directory is not a file
    }

    void openExistingKeepsContentsAndWritesInPlace()
    {
        const QString path = write("a.sav", "0123456789");
        GameFile f;
        QVERIFY(f.openExisting(path));
        QCOMPARE(f.size(), 10);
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
        QVERIFY(f.openExisting(path, GameFile::Access::ReadOnly));
        char buf[8] = {};
        f.seek(3);
        QVERIFY(!f.atEnd());
        QCOMPARE(f.read(buf, 8), 2);
        QCOMPARE(QByteArray(buf, 2), QByteArray("de"));
        QVERIFY(f.atEnd());
        QCOMPARE(f.read(buf, 8), 0);
    }

    void readOnlyFileOpensOnlyForReading()
    {
        if (geteuid() == 0) QSKIP("root may write any file");
        const QString path = write("ro.eqp", "data");
        QFile::setPermissions(path, QFile::ReadOwner);
        GameFile f;
        QVERIFY(!f.openExisting(path, GameFile::Access::ReadWrite));
        QVERIFY(f.openExisting(path, GameFile::Access::ReadOnly));
    }

    void createReplaces()
    {
        const QString path = write("c.vdb", "old contents");
        GameFile f;
        QVERIFY(f.create(path));
        QCOMPARE(f.write("new", 3), 3);
        f.close();
        QCOMPARE(contents(path), QByteArray("new"));
    }

    void faultsThrowWithTheSystemText()
    {
        const QString path = write("d.sav", QByteArray(100, 'x'));
        GameFile f;
        QVERIFY(f.openExisting(path));
        GameFile::testFaults().failReadsAfter = 10;
        char buf[64];
        QCOMPARE(f.read(buf, 10), 10);
        QVERIFY_THROWS_EXCEPTION(IoError, f.read(buf, 1));
        GameFile::clearTestFaults();
        GameFile::testFaults().failWritesAfter = 5;
        try {
            f.write(buf, 6);
            QFAIL("write did not fail");
        } catch (const IoError& e) {
            QVERIFY(e.message().contains("No space left on device"));
        }
        GameFile::clearTestFaults();
        GameFile::testFaults().shortWritesAfter = 3;
        QCOMPARE(f.write(buf, 6), 3);
    }
};

QTEST_MAIN(TestGameFile)
#include "tst_gamefile.moc"
