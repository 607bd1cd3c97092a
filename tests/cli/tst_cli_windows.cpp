// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli as a program where systems differ: file names with letters of
// several scripts (outside any one ANSI code page), paths with backslashes
// and drive letters on Windows, and the line ends of what it prints: the
// system's own for text; JSON (LF) and CSV (CRLF, as CSV files have them)
// are data for other programs, the same bytes on every system and as
// written with --output.

#include "tst_cli_fixture.h"

#include "support/ProgramRun.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace tarvik;
using namespace clitest;

// Each test writes a made-up saved game into one shared temporary folder, starts the built program
// on it as a separate process and judges it by its output and the bytes left on disk. run() gives
// the output as text with the exit code; runBytes() leaves it undecoded, so that line ends can be
// counted. Both go through start(), which points the settings and data folders into the temporary
// folder. The console test bypasses them, because it needs a real console screen instead of pipes.
class TestCliWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure here stops the whole class: Qt Test skips the test functions when initTestCase
        // fails.
        QVERIFY(dir_.isValid());
        cli_ = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-cli");
        equip_ = dir_.filePath(QStringLiteral("Panzequp.eqp"));
        catalogue().WriteTo(equip_);
        QDir().mkpath(dir_.filePath(QStringLiteral("config/tarvik-editor")));
        // The folder is the one start() passes as XDG_CONFIG_HOME, so a run depends on these
        // settings and not on those of the user's account.
        QVERIFY(writeFile(dir_.filePath(QStringLiteral("config/tarvik-editor/VELDOR.INI")),
                          QStringLiteral("[Main]\r\nPanzEquip=%1\r\nSaveDir=NotUsed\r\n").arg(equip_).toUtf8()));
    }

    void namesReachTheirFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("native");
        QTest::newRow("plain") << QStringLiteral("GAME01.SAV") << false;
        // The slash makes a folder of the first part, so folder and file name both hold letters
        // from beyond one code page.
        QTest::newRow("several scripts") << QStringLiteral("Spiele \u00c4\u0394\u0416/\u6226\u4e89 \u03a9.SAV") << false;
        // This character lies above U+FFFF and takes two UTF-16 units, which code that handles one
        // unit at a time would split.
        QTest::newRow("emoji") << QStringLiteral("save \U0001F3AE.sav") << false;
#ifdef Q_OS_WIN
        // Only Windows has this row, since toNativeSeparators changes nothing elsewhere. The blank
        // in the folder name also tests the quoting of the argument.
        QTest::newRow("backslashes and a drive letter")
            << QStringLiteral("Sub Folder/\u0421\u0442\u0430\u043b\u0438\u043d\u0433\u0440\u0430\u0434.SAV") << true;
#endif
    }
    // Reads with show and then writes with set through the same spelling of the path, and checks
    // the file itself, so a write that went to a differently named file would be noticed.
    void namesReachTheirFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, native);
        const QString path = dir_.filePath(name);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        const QByteArray before = fixtureGame().Bytes();
        QVERIFY(writeFile(path, before));
        const QString given = native ? QDir::toNativeSeparators(path) : path;
#ifdef Q_OS_WIN
        // Makes sure the row tests what its name says: a temporary folder on a network share, for
        // example, would have no drive letter.
        if (native) QVERIFY2(given.at(1) == u':' && given.contains(u'\\'), qPrintable(given));
#endif

        const test::ProgramResult shown = run({QStringLiteral("show"), given});
        // The error text is compared before the exit code, so that a failure shows the program's
        // own message.
        QCOMPARE(shown.err, QString());
        QCOMPARE(shown.code, 0);
        QVERIFY2(shown.out.contains(QStringLiteral("Overlord")), qPrintable(shown.out));

        const test::ProgramResult set = run({QStringLiteral("set"), given, QStringLiteral("1"), QStringLiteral("str=13")});
        QCOMPARE(set.err, QString());
        QCOMPARE(set.code, 0);
        const QByteArray after = readFile(path);
        // Setting a field overwrites bytes in place, so the length must stay the same.
        QCOMPARE(after.size(), before.size());
        QVERIFY(after != before);
        // The record is cut out of the raw file at the place the scenario's unit table gives for
        // slot 1, so the check does not rely on the program's own output.
        const TroupRecord unit = TroupRecord::FromBytes(
            after.mid(savlayout::SlotOffset(UnitTableOffset(kScenario), 1), TroupRecord::Size));
        QCOMPARE(unit.Strength(), quint8(13));
    }

    void textHasTheSystemsLineEnds()
    {
        const QString path = dir_.filePath(QStringLiteral("LINES.SAV"));
        QVERIFY(writeFile(path, fixtureGame().Bytes()));
        const QByteArray text = runBytes({QStringLiteral("show"), path});
        // Guards the checks below: the "<failed>" of runBytes() has no line ends and would pass
        // the test for a missing CR.
        QVERIFY(text.count('\n') > 3);
#ifdef Q_OS_WIN
        // Two counts are needed. Text translated twice ends its lines in CR CR LF: the CRLF count
        // would still equal the LF count, but there would be twice as many CRs.
        QCOMPARE(text.count("\r\n"), text.count('\n'));
        QCOMPARE(text.count('\r'), text.count('\n'));
#else
        QVERIFY(!text.contains('\r'));
#endif
        const QByteArray help = runBytes({QStringLiteral("--help")});
        QVERIFY(help.endsWith(kTextLineEnd.toLatin1()));
    }

    void dataKeepsItsOwnLineEnds_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("crlf");
        // SAVE stands for the path of the game, which the test puts in.
        QTest::newRow("show --json") << QStringList{"show", "SAVE", "--json"} << false;
        QTest::newRow("export --json") << QStringList{"export", "SAVE", "--json"} << false;
        QTest::newRow("export CSV") << QStringList{"export", "SAVE"} << true;
    }
    void dataKeepsItsOwnLineEnds()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, crlf);
        const QString path = dir_.filePath(QStringLiteral("DATA.SAV"));
        QVERIFY(writeFile(path, fixtureGame().Bytes()));
        // This replaces the text anywhere in an argument and minds the case, so no other argument
        // of a row may contain SAVE in capitals.
        args.replaceInStrings(QStringLiteral("SAVE"), path);
        const QByteArray out = runBytes(args);
        QVERIFY(out.count('\n') > 3);
        // For JSON both counts must be 0, so neither a CRLF nor a lone CR may occur; for CSV each
        // LF must have its CR and no CR may be left over.
        QCOMPARE(out.count("\r\n"), crlf ? out.count('\n') : 0);
        QCOMPARE(out.count('\r'), crlf ? out.count('\n') : 0);
        if (args.first() == QLatin1String("export")) {
            // Printed and written, the same bytes.
            const QString file = dir_.filePath(QStringLiteral("out.data"));
            // The export rows share this file; removing it first ensures that the bytes compared
            // come from this run.
            QFile::remove(file);
            QCOMPARE(run(args + QStringList{QStringLiteral("--output"), file}).code, 0);
            QCOMPARE(readFile(file), out);
        }
    }

#ifdef Q_OS_WIN
    // Windows takes a file name in any case: the generations kept by a save
    // are those of the file, however its name is spelled afterwards.
    void generationsOfTheFileInAnyCase()
    {
        // No other test here uses this name, so the set below makes generation 1.
        const QString path = dir_.filePath(QStringLiteral("\u00c4RGER.SAV"));
        QVERIFY(writeFile(path, fixtureGame().Bytes()));
        QCOMPARE(run({QStringLiteral("set"), QDir::toNativeSeparators(path), QStringLiteral("1"), QStringLiteral("str=13")}).code, 0);
        // Folder and file name both change case, including a letter outside ASCII, so folding only
        // A to Z would not find the generations.
        const QString other = dir_.path().toUpper() + QStringLiteral("/\u00e4rger.sav");
        const test::ProgramResult listed = run({QStringLiteral("restore"), QDir::toNativeSeparators(other), QStringLiteral("--list")});
        QCOMPARE(listed.code, 0);
        // The blank after the number keeps generation 10 and the like from matching.
        QVERIFY2(listed.out.contains(QStringLiteral("generation 1 ")), qPrintable(listed.out));
        const test::ProgramResult restored =
            run({QStringLiteral("restore"), QDir::toNativeSeparators(other), QStringLiteral("--generation"), QStringLiteral("1")});
        QCOMPARE(restored.err, QString());
        QCOMPARE(restored.code, 0);
        QCOMPARE(readFile(path), fixtureGame().Bytes());
    }

    // In a console window (cmd.exe) the names come out as their letters,
    // whatever the console's code page: here 850, as on a German Windows,
    // which has "\u00c4" but neither Greek nor Cyrillic. What goes to a pipe
    // stays UTF-8 (the tests above).
    void textReachesAConsoleAsLetters_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        const QString name = QStringLiteral("\u00c4rger \u0394\u0416.SAV");
        // The names are relative to the working folder given to CreateProcessW, which keeps the
        // temporary path out of the expected line.
        QTest::newRow("standard output") << "tarvik-cli" << QStringList{"show", name} << QStringLiteral("File:      ") + name;
        QTest::newRow("standard error") << "tarvik-cli" << QStringList{"show", "missing " + name}
                                        << QStringLiteral("tarvik-cli show: missing %1: no such file").arg(name);
        // The tool that makes saved games to try the editor with names its files.
        const QString folder = QStringLiteral("Neu \u00c4rger \u03a9");
        QTest::newRow("tarvik-sample") << "tarvik-sample" << QStringList{folder} << folder + QStringLiteral("\\Panzequp.eqp");
    }
    void textReachesAConsoleAsLetters()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        QVERIFY(writeFile(dir_.filePath(QStringLiteral("\u00c4rger \u0394\u0416.SAV")), fixtureGame().Bytes()));
        // A console of this test's own (run with pipes, it has none that
        // works), and a screen buffer in it wide enough for a line.
        if (GetConsoleOutputCP() == 0) {
            // AllocConsole fails while the process is still attached to a console, so it is
            // detached first.
            FreeConsole();
            QVERIFY(AllocConsole());
        }
        const UINT codePage = GetConsoleOutputCP();
        QVERIFY(SetConsoleOutputCP(850));
        // The child can use the screen only if the handle is inheritable and CreateProcessW is
        // told to pass handles on; both are needed.
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        // A new buffer starts out empty, so the child's first line lands at the top left, apart
        // from the test's own output. Read access is needed to fetch the text again.
        const HANDLE screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                        &inherit, CONSOLE_TEXTMODE_BUFFER, nullptr);
        QVERIFY(screen != INVALID_HANDLE_VALUE);
        // A line longer than the width would wrap; 200 columns match the 200 characters read back
        // below.
        QVERIFY(SetConsoleScreenBufferSize(screen, COORD{200, 300}));

        const QString exe = qEnvironmentVariable("TARVIK_BINARY_DIR") + u'/' + program;
        QString command = QStringLiteral("\"%1.exe\"").arg(QDir::toNativeSeparators(exe));
        // Quotes keep names with blanks together. Nothing is escaped, so an argument must not
        // contain a quote or end in a backslash.
        for (const QString& a : args) command += QStringLiteral(" \"%1\"").arg(a);
        // CreateProcessW may write into the command line, so it gets a buffer that can be changed.
        std::wstring commandLine = command.toStdWString();
        const std::wstring folder = QDir::toNativeSeparators(dir_.path()).toStdWString();
        // The child gets no environment block of its own and inherits this process's, so the
        // variables are set here.
        SetEnvironmentVariableW(L"XDG_CONFIG_HOME", QDir::toNativeSeparators(dir_.filePath("config")).toStdWString().c_str());
        SetEnvironmentVariableW(L"XDG_DATA_HOME", QDir::toNativeSeparators(dir_.filePath("data")).toStdWString().c_str());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = screen;
        startup.hStdError = screen;
        PROCESS_INFORMATION process{};
        QVERIFY(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                               &startup, &process));
        // The screen is read only after the child has ended, when all its output is there; a child
        // that hangs fails the test after 30 seconds.
        QCOMPARE(WaitForSingleObject(process.hProcess, 30000), DWORD(WAIT_OBJECT_0));
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);

        wchar_t shown[200] = {};
        DWORD read = 0;
        // Reads the top row only. Cells not written hold blanks, hence the trimming below.
        QVERIFY(ReadConsoleOutputCharacterW(screen, shown, 200, COORD{0, 0}, &read));
        CloseHandle(screen);
        // Put back before the comparison, because a failing QCOMPARE returns at once.
        SetConsoleOutputCP(codePage);
        QCOMPARE(QString::fromWCharArray(shown, int(read)).trimmed(), line);
    }
#endif

private:
    // Starts the program without waiting for it. The process belongs to the caller and must
    // outlive the run.
    QProcess* start(const QStringList& args, QProcess& p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(cli_, args);
        return &p;
    }
    test::ProgramResult run(const QStringList& args) const
    {
        QProcess p;
        start(args, p);
        return test::Finish(p);
    }
    // Gives standard output as it came through the pipe. A run that does not end within 30 seconds
    // or has an exit code other than 0 gives "<failed>", which matches no expected output.
    QByteArray runBytes(const QStringList& args) const
    {
        QProcess p;
        start(args, p);
        if (!p.waitForFinished(30000) || p.exitCode() != 0) return QByteArray("<failed>");
        return p.readAllStandardOutput();
    }

    // Removed with all its contents when the test object is destroyed.
    QTemporaryDir dir_;
    QString cli_;
    QString equip_;
};

QTEST_GUILESS_MAIN(TestCliWindows)
#include "tst_cli_windows.moc"
