// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-sample as a user runs it: its help and version, the command lines it
// refuses (and that nothing is made then), and the files it writes.

#include "support/ProgramRun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Result = tarvik::test::ProgramResult;

} // namespace

// Runs the built tarvik-sample as a child process in one temporary folder and checks its exit
// code, both output streams and what it leaves on disk. initTestCase must come first, since it
// builds the program's path from TARVIK_BINARY_DIR. The rows of answers, refused and writes feed
// the slots of the same name. cleanup empties the folder after each row, which lets a row compare
// the whole listing. The expected exit codes are 0 for an answer or a write, 2 for a refused
// command line and 1 for a failed write.
class TestSample : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString program_;

    // The child works in the temporary folder, so relative arguments such as "sample" or "."
    // resolve there and entries() sees the result.
    Result run(const QStringList& args)
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.start(program_, args);
        return tarvik::test::Finish(p, 30000);
    }

    QStringList entries() const
    {
        // Hidden entries count too, so a stray dot file would show. The order by name makes
        // listings taken before and after a run comparable.
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        program_ = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-sample");
        QVERIFY2(QFileInfo(program_).isExecutable(), qPrintable(program_));
    }
    void cleanup()
    {
        for (const QString& name : entries()) {
            const QString path = QDir(dir_.path()).filePath(name);
            if (QFileInfo(path).isDir()) QDir(path).removeRecursively();
            else QFile::remove(path);
        }
    }

    void answers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("start");
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: tarvik-sample DIR\n";
        QTest::newRow("-h") << QStringList{"-h"} << "Usage: tarvik-sample DIR\n";
        QTest::newRow("--help after a folder") << QStringList{"out", "--help"} << "Usage: tarvik-sample DIR\n";
        QTest::newRow("--version") << QStringList{"--version"} << "tarvik-sample " TARVIK_VERSION "\n";
    }
    void answers()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, start);
        const Result r = run(args);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        QVERIFY2(r.out.startsWith(start), qPrintable(r.out));
        // The help goes on after its first line and is compared by its start; the version is the
        // whole output.
        if (args.first() == QLatin1String("--version")) QCOMPARE(r.out, start);
        // An answer, not a folder named after the option.
        QCOMPARE(entries(), QStringList());
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder") << QStringList{} << "tarvik-sample: no folder given\n";
        QTest::newRow("two folders") << QStringList{"a", "b"} << "tarvik-sample: give one folder only\n";
        QTest::newRow("unknown option") << QStringList{"--colour"}
                                        << "tarvik-sample: unknown option \"--colour\" (see tarvik-sample --help)\n";
        QTest::newRow("parent missing") << QStringList{"missing/sample"}
                                        << "tarvik-sample: the folder %1/missing does not exist, so missing/sample "
                                           "cannot be made in it\n";
        QTest::newRow("parent missing, trailing slash") << QStringList{"missing/sample/"}
                                                        << "tarvik-sample: the folder %1/missing does not exist";
        QTest::newRow("a file, not a folder") << QStringList{"plain"} << "tarvik-sample: plain is not a folder\n";
    }
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The file is made here and not in refused_data, because the data function runs once
        // before the rows and cleanup would have removed the file by this row.
        if (QTest::currentDataTag() == QLatin1String("a file, not a folder")) {
            QFile f(QDir(dir_.path()).filePath(QStringLiteral("plain")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QStringList before = entries();
        const Result r = run(args);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QString());
        // Rows with %1 get the temporary folder's path. Only the start is compared, so a row may
        // stop before the end of the message.
        QVERIFY2(r.err.startsWith(message.arg(dir_.path())), qPrintable(r.err));
        QCOMPARE(entries(), before);
    }

    void writes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("folder");
        QTest::newRow("new folder") << QStringList{"sample"} << "sample";
        QTest::newRow("existing folder") << QStringList{"."} << ".";
        // After "--" the program takes "-x" as a folder name, not as an option.
        QTest::newRow("folder named like an option") << QStringList{"--", "-x"} << "-x";
    }
    void writes()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, folder);
        const Result r = run(args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QStringList expected = {"Panzequp.eqp", "save01.sav", "save03.sav", "save16.sav", "save33.sav", "save39.sav"};
        QStringList listed;
        // The program prints paths as the user gave the folder, so "sample" gives
        // "sample/save01.sav", not an absolute path.
        for (const QString& name : expected) listed << QDir(folder).filePath(name);
        QCOMPARE(r.out, listed.join(u'\n') + u'\n');
        QDir written(QDir(dir_.path()).filePath(folder));
        QCOMPARE(written.entryList(QDir::Files, QDir::Name), expected);
        for (const QString& name : expected) QVERIFY(QFileInfo(written.filePath(name)).size() > 0);
    }

    void writeFailureIsExitOne()
    {
        // The parent exists, but nothing can be made in it, not even by root.
        const Result r = run({QStringLiteral("/proc/tarvik-sample")});
        // Exit code 1 tells a write that failed from the 2 of a refused command line.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("tarvik-sample: cannot write into /proc/tarvik-sample\n"));
    }
};

// The tests start a process and look at files, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestSample)
#include "tst_sample.moc"
