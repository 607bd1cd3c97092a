// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli: the command-line companion of Tarvik Editor.
#include "cli/Cli.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // The arguments are taken from argv before Qt sees them: file names are
    // the system's bytes, whatever the locale says.
    const QStringList args = tarvik::cli::ArgumentsOf(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvik-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = tarvik::cli::RunCli(args, out, err);
    out.flush();
    err.flush();
    return code;
}
