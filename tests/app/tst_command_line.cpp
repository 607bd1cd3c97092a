// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's command line: a saved game given to the program is open once
// the start is over; --help and --version answer on the terminal, even
// without a display.

#include "app/ProgramStart.h"
#include "tarvik/Version.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QProcess>

using namespace tarvik;
using namespace tarvik::test;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void init() { tarvik::test::scriptDialogs(); }
    void fileGivenIsOpened();
    void missingFileGivenIsNamed();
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
