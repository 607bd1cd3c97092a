#pragma once
// What every command of tarvik-cli does with files: reading a saved game
// and the equipment catalogue through the editor's own readers, saving
// through the editor's own save (backup included), and telling what an edit
// changes.

#include "model/EditDocument.h"
#include "model/EquipList.h"
#include "model/SavedGame.h"
#include "model/TroupList.h"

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

// An open saved game: the editor's edit document, which also remembers the
// file as it was read, to tell what an edit changes.
struct Game {
    EditDocument doc;

    QString path() const { return doc.FileName(); }
    int scenario() const { return doc.Scenario(); }
    int slotCount() const { return doc.Units().Count(); }
    // The record of slot 1..413 as the document now holds it, and its update.
    TroupRecord unit(int slot) const { return doc.Unit(qint16(slot)); }
    void setUnit(int slot, const TroupRecord& rec) { doc.SetUnit(qint16(slot), rec); }
};

enum class Purpose { Read, Write };

// Why a path that cannot be opened cannot be: "no such file", "too many
// levels of symbolic links", "permission denied", ...
QString MissingFileReason(const QString& path);

// The whole file at `path`; fails the command with a line saying why it
// cannot be read.
QByteArray ReadFileOrFail(const QString& path);

// Reads the saved game with the editor's reader. For Write the file must be
// one the save can open for writing, checked before anything else. Fails the
// command with a clear line otherwise.
void LoadGame(const QString& path, Purpose purpose, Game& game);

// The slot named on the command line: a number 1..413 that holds a listed
// unit. Fails with a usage error otherwise.
int ListedSlot(const Game& game, const QString& text);
// The same for a slot number from anywhere (an edits file).
QString ListedSlotProblem(const Game& game, qint64 slot);

// Prints one line per changed unit and one per changed prestige value;
// returns the number of bytes of the file that change.
int ReportChanges(const Console& console, const Game& game, quint16 allied, quint16 axis,
                  Equipment* equipment);

// How a writing command ends.
struct FinishOptions {
    bool dryRun = false;
    bool json = false;     // what changed as JSON instead of lines of text
    bool noBackup = false; // a backup that cannot be made does not stop the save
    Equipment* equipment = nullptr;
};

// Ends a writing command on the document's prestige and units: nothing
// changed, a dry run, or a save through the editor's saving code (backup
// first). A backup that cannot be made and a file changed by another
// program since it was read fail the command with nothing written.
void FinishEdit(const Console& console, Game& game, const FinishOptions& options);

QString SideName(int slot);
// A unit name for a terminal: control characters shown as "?".
QString PrintableName(const QString& name);

} // namespace tarvik::cli
