// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a command of tarvik-cli fails: a line of text for stderr and
// the exit code. Thrown anywhere inside a command and caught once in RunCli;
// nothing is written to a file after it was raised.

#include <QString>

namespace tarvik::cli {

enum ExitCode : int {
    ExitOk = 0,
    // The file could not be used: missing, not a saved game, unknown
    // scenario, too short, read-only, an I/O error, no backup to restore, a
    // backup that could not be made, a file changed by another program.
    ExitFileError = 1,
    // The command line is wrong: unknown command, option or field, a value
    // out of range, an unknown or unlisted slot, a bad edits file.
    ExitUsageError = 2,
    // check and diff: a file that cannot be read or a wrong command line,
    // as diff tells trouble; their 1 means findings or differences.
    ExitTrouble = 2,
};

struct CliError {
    ExitCode code;
    QString message;
    // A usage error about the command line points at the command's help;
    // one about the content of an edits file does not.
    bool helpHint = true;
};

[[noreturn]] inline void fail(ExitCode code, const QString& message) { throw CliError{code, message}; }

} // namespace tarvik::cli
