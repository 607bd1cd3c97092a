// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's program: the command line, the start sequence, then the event
// loop until the main window has closed.

#include "app/ProgramStart.h"
#include "app/Translations.h"
#include "core/NativePath.h"
#include "core/WindowsFiles.h"
#include "tarvik/Version.h"
#include "windows/InfoForm.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

const char* const kUsage =
    "Usage: tarvik-editor [FILE.sav]\n"
    "       tarvik-editor --help | --version\n"
    "\n"
    "Opens the editor for saved games of Tarvik, with FILE.sav open when given.\n"
    "\n"
    "  -h, --help     this text\n"
    "  --version      the program's version\n";

// What the command line asks for. Read before the application object exists,
// so that --help and --version answer without a display.
struct CommandLine {
    enum class Action { Run, Help, Version, Error } action = Action::Run;
    QString file;
    QString error;
};

CommandLine parseCommandLine(const QStringList& args)
{
    CommandLine cl;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            cl.action = CommandLine::Action::Help;
            return cl;
        } else if (!optionsEnded && arg == QLatin1String("--version")) {
            cl.action = CommandLine::Action::Version;
            return cl;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == u'-') {
            // Qt's own options (-platform, -display, ...) are left to Qt.
            if (arg == QLatin1String("-platform") || arg == QLatin1String("-display")
                || arg == QLatin1String("-style") || arg == QLatin1String("-geometry")) {
                ++i;
                continue;
            }
            cl.action = CommandLine::Action::Error;
            cl.error = QStringLiteral("unknown option \"%1\"").arg(arg);
            return cl;
        } else if (cl.file.isEmpty()) {
            cl.file = QFileInfo(arg).absoluteFilePath();
        } else {
            cl.action = CommandLine::Action::Error;
            cl.error = QStringLiteral("give one saved game at most");
            return cl;
        }
    }
    return cl;
}

// The arguments after the program's name: a file name as the system gives
// it, whatever its bytes; on Windows from the wide command line, since argv
// holds only what the ANSI code page can say.
QStringList argumentsOf(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return tarvik::windows::CommandLineArguments();
#else
    // The system's bytes, kept whole also where they are not UTF-8, so that
    // a saved game of any name given by a file manager reaches its file.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << tarvik::PathFromNative(QByteArrayView(argv[i], qsizetype(std::strlen(argv[i]))));
    return args;
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    const CommandLine cl = parseCommandLine(argumentsOf(argc, argv));
    switch (cl.action) {
    case CommandLine::Action::Help:
        std::fputs(kUsage, stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("tarvik-editor %s\n", TARVIK_VERSION);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "tarvik-editor: %s (see tarvik-editor --help)\n", cl.error.toLocal8Bit().constData());
        return 2;
    case CommandLine::Action::Run:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik Editor"));
    QApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
    // Lets the desktop match the window to tarvik-editor.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvik-editor"));
    tarvik::InstallTranslations();
    auto program = tarvik::StartProgram(tarvik::kSplashDuration, cl.file);
    return app.exec();
}
