// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-sample DIR: writes a made-up equipment catalogue (Panzequp.eqp) and a
// few made-up saved games into DIR, for trying the editor without the game.

#include "tools/SampleData.h"
#include "tarvik/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#ifdef Q_OS_WIN
#include "core/ConsoleOutput.h"

#include <memory>
#endif

namespace {

// Turns a command line into one call of WriteSampleSet and an exit code. The arguments are sorted
// into options and folders, the single folder left over is checked together with its parent, and
// only then is anything written. Wrong usage ends with its own code before the disk is touched.
// Paths of written files go to standard output and errors to standard error, so a script can read
// the one without the other.
enum ExitCode { ExitOk = 0, ExitWriteError = 1, ExitUsageError = 2 };

// Goes to standard output for --help and to standard error after a wrong number of folders. The
// exit codes it lists must match ExitCode.
const char* const kUsage =
    "Usage: tarvik-sample DIR\n"
    "       tarvik-sample --help | --version\n"
    "\n"
    "Writes a made-up equipment catalogue (Panzequp.eqp) and a handful of made-up\n"
    "saved games (save02.sav, ...) into DIR, for trying Tarvik Editor and\n"
    "tarvik-cli without the game. DIR is created when it is missing; the folder\n"
    "it lies in must exist. Files of those names in DIR are replaced.\n"
    "\n"
    "  -h, --help     this text\n"
    "  --version      the program's version\n"
    "  --             ends the options (for a DIR that begins with '-')\n"
    "\n"
    "Exit codes: 0 done; 1 a file could not be written; 2 a wrong command line\n"
    "(no DIR, more than one, an unknown option, a DIR that is not a folder or\n"
    "whose parent folder does not exist).\n";

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvik-sample"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
#ifdef Q_OS_WIN
    // A console gets the folder names as letters (UTF-16), a file or a pipe
    // UTF-8, lines ending in CRLF.
    const std::unique_ptr<QIODevice> standardOutput = tarvik::windows::OpenStandardText(false);
    // The devices are declared before the streams that use them and so are destroyed after them. A
    // QTextStream flushes when it is destroyed and needs its device still alive then.
    const std::unique_ptr<QIODevice> standardError = tarvik::windows::OpenStandardText(true);
    QTextStream err(standardError.get());
    QTextStream out(standardOutput.get());
#else
    QTextStream err(stderr);
    QTextStream out(stdout);
#endif

    QStringList dirs;
    bool optionsEnded = false;
    const QStringList args = app.arguments().mid(1);
    for (const QString& arg : args) {
        // A lone "-" counts as a folder name, and after "--" every argument does: "-- -x" names
        // the folder "-x".
        if (optionsEnded || !arg.startsWith(u'-') || arg == u'-') {
            dirs << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Arguments are handled from left to right and the first one that settles the matter
            // ends the program, so an unknown option before --help still gives exit code 2.
            out << kUsage;
            return ExitOk;
        } else if (arg == QLatin1String("--version")) {
            out << "tarvik-sample " << TARVIK_VERSION << "\n";
            return ExitOk;
        } else {
            err << "tarvik-sample: unknown option \"" << arg << "\" (see tarvik-sample --help)\n";
            return ExitUsageError;
        }
    }
    if (dirs.size() != 1) {
        err << (dirs.isEmpty() ? "tarvik-sample: no folder given\n" : "tarvik-sample: give one folder only\n")
            << kUsage;
        return ExitUsageError;
    }

    // Only DIR itself is made: a mistyped path must not grow a tree of
    // folders somewhere unexpected.
    const QString dir = QDir::cleanPath(dirs.first());
    // The path was cleaned first because a trailing slash would make QFileInfo take the folder
    // itself for its parent: "a/b/" becomes "a/b", whose parent is "a".
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir()) {
        err << "tarvik-sample: " << QDir::toNativeSeparators(dir) << " is not a folder\n";
        return ExitUsageError;
    }
    // WriteSampleSet would make the missing parents as well, so they are refused here. For "x/y/z"
    // without "x/y" the program ends with exit code 2 and makes nothing.
    if (!info.exists() && !info.absoluteDir().exists()) {
        err << "tarvik-sample: the folder " << QDir::toNativeSeparators(info.absolutePath())
            << " does not exist, so " << QDir::toNativeSeparators(dir) << " cannot be made in it\n";
        return ExitUsageError;
    }

    const QStringList written = tarvik::sample::WriteSampleSet(dir);
    // A successful run returns at least the name of the catalogue, so an empty list can only mean
    // failure.
    if (written.isEmpty()) {
        err << "tarvik-sample: cannot write into " << QDir::toNativeSeparators(dir) << "\n";
        return ExitWriteError;
    }
    for (const QString& name : written)
        out << QDir::toNativeSeparators(QDir(dir).filePath(name)) << "\n";
    return ExitOk;
}
