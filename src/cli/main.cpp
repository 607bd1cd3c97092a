// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli: the command-line companion of Tarvik Editor.
#include "cli/Cli.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include "cli/ConsoleOutput.h"

#include <memory>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

int main(int argc, char* argv[])
{
    // The arguments are taken from argv before Qt sees them: file names are
    // the system's bytes, whatever the locale says.
    const QStringList args = tarvik::cli::ArgumentsOf(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvik-cli"));
#ifdef Q_OS_WIN
    // Text goes out with Windows line ends (CRLF), added by Qt's text mode
    // alone: the C library's own translation is turned off, so that JSON,
    // which is written with the text mode off, keeps plain LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A console gets the text as letters (UTF-16), a file or a pipe UTF-8.
    const auto open = [](FILE* stream, DWORD which) -> std::unique_ptr<QIODevice> {
        const HANDLE handle = GetStdHandle(which);
        if (tarvik::cli::ConsoleOutput::IsConsole(handle)) {
            auto console = std::make_unique<tarvik::cli::ConsoleOutput>(handle);
            console->open(QIODevice::WriteOnly | QIODevice::Text);
            return console;
        }
        auto file = std::make_unique<QFile>();
        file->open(stream, QIODevice::WriteOnly | QIODevice::Text);
        return file;
    };
    const std::unique_ptr<QIODevice> standardOutput = open(stdout, STD_OUTPUT_HANDLE);
    const std::unique_ptr<QIODevice> standardError = open(stderr, STD_ERROR_HANDLE);
    QTextStream out(standardOutput.get());
    QTextStream err(standardError.get());
#else
    QTextStream out(stdout);
    QTextStream err(stderr);
#endif
    const int code = tarvik::cli::RunCli(args, out, err);
    out.flush();
    err.flush();
    return code;
}
