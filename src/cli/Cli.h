#pragma once
// tarvik-cli: looks at and changes saved games without a window, on the
// editor's own model code. RunCli is the whole program apart from main(), so
// that tests can run any command in-process.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tarvik::cli {

// Runs one command line (without the program name). Writes the command's
// output to `out` and its errors, one line each, to `err`; returns the exit
// code (see CliError.h).
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err);

// The name under which restore keeps the present file, so that it can be
// put back ("SAVE01.SAV" -> "SAVE01.SAV.undo").
QString KeptName(const QString& saveFile);

} // namespace tarvik::cli
