// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli: the command-line companion of Tarvik Editor.
#include "cli/Cli.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include "core/ConsoleOutput.h"

#include <memory>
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
    // A console gets the text as letters (UTF-16), a file or a pipe UTF-8.
    const std::unique_ptr<QIODevice> standardOutput = tarvik::windows::OpenStandardText(false);
    const std::unique_ptr<QIODevice> standardError = tarvik::windows::OpenStandardText(true);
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
