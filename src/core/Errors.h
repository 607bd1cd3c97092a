#pragma once
// The editor's error types. Two kinds of trouble reach the user:
//
// - A failure the program detects itself (a file that cannot be opened, a
//   saved game it refuses): readers and writers return it as a `Failure`
//   value; the window shows it in a warning box, tarvik-cli prints it.
// - An I/O error after a successful open, a conversion error or a refused
//   settings write: an exception (IoError, AppError), caught once at the
//   command boundary and shown in the default error box.

#include <QString>

#include <optional>
#include <stdexcept>

namespace tarvik {

// An error raised by the editor's own code with a text meant for the user
// ("Unable to write to %s", "'%s' is not a valid floating point value", ...).
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A read or write that failed after its file was opened, with the system's
// text.
class IoError : public std::runtime_error {
public:
    explicit IoError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// What went wrong, as a value. `text` is what the user is told, exactly as
// the warning box shows it: the program's message ("Error reading file.")
// and, where the program knows why, a second line after "\n".
struct Failure {
    enum class Kind {
        ReadFile,      // a file could not be opened or was refused on reading
        WriteFile,     // the saved game could not be opened or checked for writing
        WriteBackup,   // the backup could not be made
        ReadEquipment, // the equipment file could not be opened
        ChangedOnDisk, // the saved game was changed by another program since it was read
        Busy,          // another program is saving in the folder; nothing was written
    };
    Kind kind = Kind::ReadFile;
    QString text;

    // The first line alone, and the second line (empty when there is none).
    QString message() const { return text.section(QLatin1Char('\n'), 0, 0); }
    QString reason() const { return text.section(QLatin1Char('\n'), 1); }
};

} // namespace tarvik
