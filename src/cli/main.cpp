// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli: the command-line companion of Tarvik Editor.
#include "cli/Cli.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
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
    QFile standardOutput;
    QFile standardError;
    standardOutput.open(stdout, QIODevice::WriteOnly | QIODevice::Text);
    standardError.open(stderr, QIODevice::WriteOnly | QIODevice::Text);
    QTextStream out(&standardOutput);
    QTextStream err(&standardError);
#else
    QTextStream out(stdout);
    QTextStream err(stderr);
#endif
    const int code = tarvik::cli::RunCli(args, out, err);
    out.flush();
    err.flush();
    return code;
}
