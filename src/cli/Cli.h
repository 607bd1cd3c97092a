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
    // The positions in the argument list of arguments whose bytes are not
    // UTF-8 and so could not be taken as they are.
    QList<qsizetype> notUtf8;
};

// Runs one command line (without the program name). Writes the command's
// output to `out` and its errors, one line each, to `err`; returns the exit
// code (see CliError.h).
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err, const CliInput& input = {});

// The arguments of main() as the system's file names, and in `notUtf8` the
// positions of those that are not UTF-8 (not counting the program name).
QStringList ArgumentsOf(int argc, char* argv[], QList<qsizetype>* notUtf8);

// The name under which restore keeps the present file, so that it can be
// put back ("SAVE01.SAV" -> "SAVE01.SAV.undo").
QString KeptName(const QString& saveFile);

} // namespace tarvik::cli
