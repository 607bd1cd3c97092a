// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's error types. Two kinds of trouble reach the user:
//
// - A failure the program detects itself (a file that cannot be opened, a
//   saved game it refuses, a value out of range): every function that can
//   meet one returns an `Outcome`, which is ok() on success and otherwise
//   carries the `Failure` (its kind and the user's text); the window shows
//   it in a warning box, tarvik-cli prints it.
// - An I/O error after a successful open, a conversion error or a refused
//   settings write: an exception (IoError, AppError), caught once at the
//   command boundary and shown in the default error box.
//
//   if (const Outcome opened = doc.Open(path, sink); opened.failed())
//       return show(opened.failure());
//   QVERIFY(doc.Save(observer).ok()); // a test of success reads as one

#include <QString>
#include <QtGlobal>

#include <optional>
#include <stdexcept>
#include <utility>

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
        OpenFile,      // the system refused to open a file; the text is the system's
        WriteGeneration, // an earlier state of a saved game could not be kept
        BackupMismatch,  // a backup does not fit the saved game it would replace
        InvalidValue,  // a value the editor refuses (out of range, not in the catalogue)
        Busy,          // another program is saving in the folder; nothing was written
    };
    Kind kind = Kind::ReadFile;
    QString text;

    // The first line alone, and the second line (empty when there is none).
    QString message() const { return text.section(QLatin1Char('\n'), 0, 0); }
    QString reason() const { return text.section(QLatin1Char('\n'), 1); }
};

// The result of a step that can fail: success, or the Failure. Asked by
// name, so that code and tests read the right way round
// (`if (opened.failed())`, `QVERIFY(doc.Save(observer).ok())`); it must not be
// dropped unread. It has no conversion to bool on purpose: code written for
// a value that is set on failure does not compile against it, instead of
// silently meaning the opposite.
class [[nodiscard]] Outcome {
public:
    // Success.
    Outcome() = default;
    // The failure; implicit, so that `return Failure{...};` reads plainly.
    Outcome(Failure failure) : failure_(std::move(failure)) {}
    Outcome(Failure::Kind kind, QString text) : failure_(Failure{kind, std::move(text)}) {}

    static Outcome Success() { return {}; }

    bool ok() const { return !failure_.has_value(); }
    bool failed() const { return failure_.has_value(); }

    // The failure; only when !ok().
    const Failure& failure() const
    {
        Q_ASSERT(failure_);
        return *failure_;
    }
    Failure::Kind kind() const { return failure().kind; }
    // The user's text; empty on success, so that QVERIFY2(o.ok(), qPrintable(o.text())) works.
    QString text() const { return failure_ ? failure_->text : QString(); }

private:
    std::optional<Failure> failure_;
};

} // namespace tarvik
