// SPDX-License-Identifier: GPL-3.0-or-later
// File names as the system has them: every name survives the way into a
// QString and back, and a file whose name is not UTF-8 can be read and
// replaced by it.

#include "core/GameFile.h"
#include "core/NativePath.h"
#include "core/ReplaceFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace tarvik;

// Checks that PathFromNative() and NativeFromPath() undo each other for names of arbitrary bytes,
// and that file operations given such a path reach the right file. The first test works on byte
// strings alone; the second makes a file with plain system calls, then reads, replaces, examines
// and removes it through the QString. Both are skipped on Windows, where names are not bytes.
class TestNativePath : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("/games/SAVE01.SAV") << true;
        QTest::newRow("two-byte UTF-8") << QByteArray("Spielst\xc3\xa4nde") << true;
        QTest::newRow("four-byte UTF-8") << QByteArray("save \xf0\x9f\x8e\xae.sav") << true;
        QTest::newRow("Latin-1 byte") << QByteArray("Sp\xe4t.SAV") << false;
        QTest::newRow("0xff") << QByteArray("\xff\xfe") << false;
        // E2 opens a sequence of three bytes, and only two are there.
        QTest::newRow("sequence cut short") << QByteArray("a\xe2\x82") << false;
        // C0 AF would be a slash written in two bytes; UTF-8 allows only the shortest form.
        QTest::newRow("overlong slash") << QByteArray("x\xc0\xafy") << false;
        // These bytes would be U+D800, half of a surrogate pair and no character.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << false;
        // This would be U+110000, one past the last code point U+10FFFF.
        QTest::newRow("beyond Unicode") << QByteArray("\xf4\x90\x80\x80") << false;
    }
    void roundTrip()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows names are UTF-16 and reach the system as such, not as bytes");
#endif
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const QString path = PathFromNative(bytes);
        // The bytes must come back exactly, valid or not. A replacement character in the path
        // would lose them.
        QCOMPARE(NativeFromPath(path), bytes);
        // Valid names read as Qt reads them.
        if (utf8) QCOMPARE(path, QString::fromUtf8(bytes));
        else QVERIFY(path != QString::fromUtf8(bytes));
    }

    void fileWithANameThatIsNotUtf8()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows names are UTF-16: every name a program can make is a valid one");
#endif
        QTemporaryDir dir;
        // E4 followed by "t" is not valid UTF-8, so the byte is added after encoding the directory
        // and never passes through a QString.
        const QByteArray name = QFile::encodeName(dir.path()) + "/Sp\xe4t.SAV";
        // The plain system call sets the name independently of the code under test.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "old!", 4), ssize_t(4));
        ::close(fd);
        const QString path = PathFromNative(name);
        GameFile file;
        const Outcome opened = file.openExisting(path, GameFile::Access::ReadWrite);
        QVERIFY2(opened.ok(), qPrintable(opened.text()));
        char buffer[4] = {};
        QCOMPARE(file.read(buffer, 4), qint64(4));
        QCOMPARE(QByteArray(buffer, 4), QByteArray("old!"));
        file.close();
        QVERIFY(ReplaceFileContent(path, QByteArray("new content")).ok());
        char back[32] = {};
        // Opened by the original bytes again: had the replacement been stored under a converted
        // name, the old four bytes would still be here.
        const int in = ::open(name.constData(), O_RDONLY);
        QVERIFY(in >= 0);
        // The buffer holds 32 bytes, so content longer than the 11 expected would show.
        QCOMPARE(::read(in, back, sizeof back), ssize_t(11));
        ::close(in);
        QCOMPARE(QByteArray(back, 11), QByteArray("new content"));
        QVERIFY(StatPath(path).isFile);
        QVERIFY(RemovePath(path).ok());
    }
};

QTEST_GUILESS_MAIN(TestNativePath)
#include "tst_nativepath.moc"
