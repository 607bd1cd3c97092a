// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's command line: a saved game given to the program is open once
// the start is over; --help and --version answer on the terminal, even
// without a display.

#include "app/ProgramStart.h"
#include "tarvik/Version.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QProcess>

#include <cstdio>

using namespace tarvik;
using namespace tarvik::test;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void init() { tarvik::test::scriptDialogs(); }
    void fileGivenIsOpened();
    void missingFileGivenIsNamed();
    void nameThatIsNotUtf8IsOpened();
    void helpAndVersionWithoutAWindow();
    void unknownOptionRefused();
};

void TestCommandLine::fileGivenIsOpened()
{
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    const QString path = home.writeGame(QStringLiteral("given.sav"), standardGame());
    auto program = StartProgram(0, path);
    QTRY_VERIFY(program->VeldorForm->HasOpenFile());
    QCOMPARE(program->VeldorForm->FileName(), path);
    QCOMPARE(program->VeldorForm->CurSlot(), qint16(1));
}

// A file given that is not there: the box says so in its second line, with
// the file's path, and the editor goes on without a file.
void TestCommandLine::missingFileGivenIsNamed()
{
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    const QString path = home.dir.path() + QStringLiteral("/save02.sav");
    auto program = StartProgram(0, path);
    QTRY_VERIFY(!MessageBox::shown().isEmpty());
    QCOMPARE(MessageBox::shown().first().text,
             QStringLiteral("Error reading file.\nNo such file: ") + QDir::toNativeSeparators(path));
    QVERIFY(!program->VeldorForm->HasOpenFile());
    QVERIFY(program->VeldorForm->isVisible());
}

// A saved game whose name is not UTF-8 (a Latin-1 name copied from an old
// system), given to the program as a file manager gives it: its bytes.
// The editor opens it, which the recent files in the settings file show.
void TestCommandLine::nameThatIsNotUtf8IsOpened()
{
#ifdef Q_OS_WIN
    QSKIP("file names on Windows are UTF-16");
#else
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    const QByteArray native = QFile::encodeName(home.dir.path()) + "/K\xf6ln.sav";
    {
        const QByteArray bytes = standardGame().Bytes();
        std::FILE* f = std::fopen(native.constData(), "wb");
        QVERIFY(f);
        QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f), size_t(bytes.size()));
        std::fclose(f);
    }
    QProcess p;
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$1/$(printf 'K\\366ln.sav')\""),
             qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-editor"), home.dir.path()});
    QVERIFY(p.waitForStarted(10000));
    // The editor is ended whatever the outcome: a box of a file it could
    // not open would keep it running.
    // Qt's removal of the temporary folder cannot name the file: it goes
    // by its bytes.
    struct Ender {
        QProcess& p;
        const QByteArray& native;
        ~Ender()
        {
            p.kill();
            p.waitForFinished(10000);
            std::remove(native.constData());
        }
    } ender{p, native};
    const auto recent = [] {
        QFile f(SettingsFilePath());
        if (!f.open(QIODevice::ReadOnly)) return QByteArray();
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("Recent1=")) return line.mid(8).trimmed();
        return QByteArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(!recent().isEmpty(), 20000);
    QVERIFY(recent().endsWith("ln.sav"));
#endif
}

void TestCommandLine::helpAndVersionWithoutAWindow()
{
    // --help and --version answer on the terminal, without a window.
    const QString editor = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-editor");
    for (const char* option : {"--help", "--version"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(editor, {QString::fromLatin1(option)});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray out = p.readAllStandardOutput();
        if (qstrcmp(option, "--help") == 0)
            QVERIFY2(out.startsWith("Usage: tarvik-editor [FILE.sav]\n"), out.constData());
        else
            QCOMPARE(out, QByteArray("tarvik-editor " TARVIK_VERSION "\n"));
    }
}

void TestCommandLine::unknownOptionRefused()
{
    QProcess p;
    p.start(qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-editor"), {QStringLiteral("--bogus")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("unknown option \"--bogus\""));
}

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
