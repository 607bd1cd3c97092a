// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every command of tarvik-cli does with files: reading a saved game
// into the editor's own document and the equipment catalogue through the
// editor's own readers, saving through the document's save (backup
// included), and telling what an edit changes from the document's change
// rows.

#include "model/EditDocument.h"
#include "model/EquipList.h"
#include "model/SavedGame.h"
#include "model/TroupList.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

class QIODevice;

namespace tarvik::cli {

// The streams a command reads and writes, and the command's name for its
// warnings.
struct Console {
    QTextStream& out;
    QTextStream& err;
    QIODevice* in = nullptr; // standard input
    QString command;
    void warn(const QString& text) const;
    // Data for other programs (JSON): written with LF line ends on every
    // system, where other text has the system's line ends.
    void writeData(const QString& text) const;
};

struct Equipment {
    TEquipList list;
    QString path;       // empty when no equipment file was read
    bool known() const { return !path.isEmpty(); }
    // "12 Tiger I" with a catalogue, "12" without one; "0 none" when the
    // catalogue has no entry of that number.
    QString describe(int equipNo);
    // The entry's name, or an empty text when none (or no catalogue).
    QString nameOf(int equipNo);
};

// Reads the equipment file: `explicitPath` when given, else the one the
// editor's settings name. A file that was asked for explicitly (or that is
// `required`) and cannot be read fails the command; otherwise a warning is
// printed and the names are left out.
void LoadEquipment(const Console& console, const QString& explicitPath, bool required, Equipment& equipment);

// The line for a class or transport change that has no catalogue to check
// it against.
QString NoEquipmentText();

enum class Purpose { Read, Write };

// Why a path that cannot be opened cannot be: "no such file", "too many
// levels of symbolic links", "permission denied", ...
QString MissingFileReason(const QString& path);

// The whole file at `path`; fails the command with a line saying why it
// cannot be read.
QByteArray ReadFileOrFail(const QString& path);

// Opens the saved game in `doc` with the editor's reader. For Write the file
// must be one the save can open for writing, checked before anything else.
// Fails the command with a clear line otherwise.
void LoadGame(const QString& path, Purpose purpose, EditDocument& doc);

// The slot named on the command line: a number 1..413 that holds a listed
// unit. Fails with a usage error otherwise.
int ListedSlot(const EditDocument& doc, const QString& text);
// The same for a slot number from anywhere (an edits file).
QString ListedSlotProblem(const EditDocument& doc, qint64 slot);

// Prints one line per changed unit (units in slot order) and one per changed
// prestige value, from the document's change rows. With an equipment file,
// class and transport show their names too.
// Whether `path` is a named pipe (the shell's <(...) gives one), which
// apply and import read as they read standard input.
bool IsPipe(const QString& path);

// With `anyBytes` (a restore, which puts back any byte), a unit whose bytes
// alone differ is told with how many bytes that no value shows differ.
void ReportChanges(const Console& console, const EditDocument& doc, Equipment* equipment, bool anyBytes = false);

// What changed, one JSON object per change row in the document's order.
QJsonArray ChangesJson(const EditDocument& doc, Equipment* equipment);

// The version of every JSON text tarvik-cli prints, and the versions apply
// reads. Raised when a key changes its meaning or goes; new keys keep it.
inline constexpr int kJsonFormat = 2;

// "allied" or "axis", as every JSON text spells a side.
QString SideKey(Side side);

// How a writing command ends.
struct FinishOptions {
    bool dryRun = false;
    bool json = false;     // what changed as JSON instead of lines of text
    bool noBackup = false; // a backup that cannot be made does not stop the save
    Equipment* equipment = nullptr;
    // Keys of the command's own added to the JSON object.
    QJsonObject jsonExtra;
};

// Ends a writing command on the document's prestige and units: nothing
// changed, a dry run, or a save through the editor's saving code (backup
// first). A backup that cannot be made and a file changed by another
// program since it was read fail the command with nothing written.
void FinishEdit(const Console& console, EditDocument& doc, const FinishOptions& options);

QString SideName(int slot);
// A unit name for a terminal: control characters shown as "?".
QString PrintableName(const QString& name);

} // namespace tarvik::cli
