// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tarvik-cli: looks at and changes saved games without a window, on the
// editor's own model code. RunCli is the whole program apart from main(), so
// that tests can run any command in-process.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

class QIODevice;

namespace tarvik::cli {

struct CliInput {
    // Standard input, for "-" in place of a file; the process's own when
    // none is given.
    QIODevice* in = nullptr;
};

// Runs one command line (without the program name). Writes the command's
// output to `out` and its errors, one line each, to `err`; returns the exit
// code (see CliError.h).
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err, const CliInput& input = {});

// The arguments of main() as the system's file names, bytes that are not
// UTF-8 kept (core/NativePath.h).
QStringList ArgumentsOf(int argc, char* argv[]);

// The name under which restore keeps the present file, so that it can be
// put back ("SAVE01.SAV" -> "SAVE01.SAV.undo").
QString KeptName(const QString& saveFile);

} // namespace tarvik::cli
