// SPDX-License-Identifier: GPL-3.0-or-later
// What the Windows build does through the system's own calls: the replace of
// a saved game (one rename with write-through, the old file's attributes
// kept, a folder at the name never replaced), the save lock (LockFileEx,
// bounded wait, one lock for every spelling of a folder), all by names that
// no single ANSI code page holds. Windows only.

#include "core/ReplaceFile.h"
#include "core/WindowsFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace tarvik;

// Runs the replace and the save lock against the real Windows file system and looks at both the
// target and what is left beside it. initTestCase makes one folder that all tests share, so each
// test uses file names of its own and removes any temporary file it made. On other systems only
// initTestCase is compiled, and it skips the whole class.
class TestWindowsFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
#ifndef Q_OS_WIN
        // A skip in initTestCase skips every test of the class and returns at once, so the folder
        // below is not made.
        QSKIP("the Windows calls are tried on Windows (make test-windows)");
#endif
        QVERIFY(dir_.isValid());
        folder_ = dir_.filePath(QStringLiteral("Spiele \u00c4\u0394\u0416 \u6226\u4e89"));
        QVERIFY(QDir().mkpath(folder_));
    }

#ifdef Q_OS_WIN
    void replaceKeepsTheAttributes_data()
    {
        QTest::addColumn<bool>("existing");
        // Whether the path is handed over with backslashes or with Qt's forward slashes; both must
        // reach the same file.
        QTest::addColumn<bool>("native");
        QTest::newRow("hidden file, by its native path") << true << true;
        QTest::newRow("hidden file") << true << false;
        QTest::newRow("no file yet") << false << true;
    }
    void replaceKeepsTheAttributes()
    {
        QFETCH(bool, existing);
        QFETCH(bool, native);
        // Both flags go into the name, for example "10" for an existing file given with forward
        // slashes, so no row finds the file of another.
        const QString path = folder_ + QStringLiteral("/\u0421\u0442\u0430\u043b\u0438\u043d\u0433\u0440\u0430\u0434 %1%2.sav")
                                           .arg(int(existing))
                                           .arg(int(native));
        const std::wstring wide = QDir::toNativeSeparators(path).toStdWString();
        if (existing) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old content");
            old.close();
            // Set only after the file is closed and before the replace, so the attributes are
            // those of the old file on disk.
            QVERIFY(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
        }
        const QString given = native ? QDir::toNativeSeparators(path) : path;
        const Outcome replaced = ReplaceFileContent(given, QByteArrayView("new content, longer"));
        QVERIFY2(replaced.ok(), qPrintable(replaced.text()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new content, longer"));
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        // Hidden exactly when the old file was: the attribute is carried over, and a new file does
        // not get it.
        QCOMPARE(bool(attributes & FILE_ATTRIBUTE_HIDDEN), existing);
        // QDir leaves out hidden files unless asked, and a leftover temporary file may carry the
        // hidden attribute.
        const QStringList left = QDir(folder_).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    }

    void folderAtTheNameStays()
    {
        const QString taken = folder_ + QStringLiteral("/taken.sav");
        // The subfolder makes the folder non-empty and shows afterwards that its content was left
        // alone.
        QVERIFY(QDir().mkpath(taken + QStringLiteral("/inside")));
        const QString fresh = folder_ + QStringLiteral("/fresh.tmp");
        QFile f(fresh);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        QString error;
        QVERIFY(!windows::ReplaceByName(fresh, taken, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(taken + QStringLiteral("/inside")).isDir());
        // A refused replace leaves the source file where it was, so the caller still has to remove
        // it.
        QVERIFY(QFileInfo(fresh).isFile());
        QFile::remove(fresh);
    }

    void lockIsExclusiveForEverySpellingOfTheFolder()
    {
        const QString path = folder_ + QStringLiteral("/GAME01.SAV");
        QString otherSpelling = QDir::toNativeSeparators(path);
        // Upper-cases the folder part and appends another file name: C:\Temp\a\GAME01.SAV would
        // become C:\TEMP\A\OTHER.SAV. The lock belongs to the folder, so neither the case nor the
        // file name may matter.
        otherSpelling = otherSpelling.left(otherSpelling.lastIndexOf(u'\\')).toUpper() + QStringLiteral("\\OTHER.SAV");
        QCOMPARE(SaveLock::LockFileOf(path), SaveLock::LockFileOf(otherSpelling));
        {
            // The inner block ends the first lock's life; without it the lock taken afterwards
            // would find the folder still busy.
            SaveLock first(path);
            QVERIFY(first.held());
            QElapsedTimer waited;
            waited.start();
            SaveLock second(otherSpelling, 300);
            QVERIFY(!second.held());
            QVERIFY(second.busy());
            // Shows that the second lock really waited and did not give up at once; 50 ms of the
            // 300 are allowed for coarse timers.
            QVERIFY(waited.elapsed() >= 250);
        }
        SaveLock again(otherSpelling, 300);
        QVERIFY(again.held());
        QVERIFY(!again.busy());
        // Another folder has a lock of its own.
        SaveLock elsewhere(dir_.filePath(QStringLiteral("GAME02.SAV")), 300);
        QVERIFY(elsewhere.held());
    }
#endif

private:
    // Removes the folder and everything in it when the test object is destroyed.
    QTemporaryDir dir_;
    QString folder_;
};

QTEST_GUILESS_MAIN(TestWindowsFiles)
#include "tst_windowsfiles.moc"
