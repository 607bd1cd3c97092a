// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's program: the command line, the start sequence, then the event
// loop until the main window has closed.

#include "app/ProgramStart.h"
#include "app/Translations.h"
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

CommandLine parseCommandLine(int argc, char* argv[])
{
    CommandLine cl;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnded && std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)) {
            cl.action = CommandLine::Action::Help;
            return cl;
        } else if (!optionsEnded && std::strcmp(arg, "--version") == 0) {
            cl.action = CommandLine::Action::Version;
            return cl;
        } else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            // Qt's own options (-platform, -display, ...) are left to Qt.
            if (std::strcmp(arg, "-platform") == 0 || std::strcmp(arg, "-display") == 0
                || std::strcmp(arg, "-style") == 0 || std::strcmp(arg, "-geometry") == 0) {
                ++i;
                continue;
            }
            cl.action = CommandLine::Action::Error;
            cl.error = QStringLiteral("unknown option \"%1\"").arg(QString::fromLocal8Bit(arg));
            return cl;
        } else if (cl.file.isEmpty()) {
            // A file name as the system gives it, whatever its bytes.
            cl.file = QFileInfo(QFile::decodeName(arg)).absoluteFilePath();
        } else {
            cl.action = CommandLine::Action::Error;
            cl.error = QStringLiteral("give one saved game at most");
            return cl;
        }
    }
    return cl;
}

} // namespace

int main(int argc, char* argv[])
{
    const CommandLine cl = parseCommandLine(argc, argv);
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
