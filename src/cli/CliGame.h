#pragma once
// What every command of tarvik-cli does with files: reading a saved game
// and the equipment catalogue through the editor's own readers, saving
// through the editor's own save (backup included), and telling what an edit
// changes.

#include "model/EquipList.h"
#include "model/SavedGame.h"
#include "model/TroupList.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace tarvik::cli {

// The streams a command writes to.
struct Console {
    QTextStream& out;
    QTextStream& err;
    void warn(const QString& text) const;
};

// While one lives, the message boxes of the editor's code are not shown but
// collected, so that a command can turn them into its one line on stderr.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // The boxes since the last take, each made one line, joined by "; ".
    static QString take();

private:
    bool wasScripted_;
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

struct Game {
    QString path;
    SavedGameInfo info;
    TTroupList list;
    // The records and prestige as read, to tell what an edit changes.
    std::vector<TroupRecord> original;
    quint16 originalAllied = 0;
    quint16 originalAxis = 0;

    // The record of slot 1..413 as the list now holds it, and its update.
    TroupRecord unit(int slot) const;
    void setUnit(int slot, const TroupRecord& rec);
};

enum class Purpose { Read, Write };

// Reads the saved game with the editor's reader. For Write the file must be
// one the save can open for writing, checked before anything else; for Read
// a read-only file is read through a private copy. Fails the command with a
// clear line otherwise.
void LoadGame(const QString& path, Purpose purpose, Game& game);

// The slot named on the command line: a number 1..413 that holds a listed
// unit. Fails with a usage error otherwise.
int ListedSlot(const Game& game, const QString& text);

// Prints one line per changed unit and one per changed prestige value;
// returns the number of bytes of the file that change.
int ReportChanges(const Console& console, const Game& game, quint16 allied, quint16 axis,
                  Equipment* equipment);

// Ends a writing command: nothing changed, a dry run, or a save through the
// editor's saving code (backup first).
void FinishEdit(const Console& console, Game& game, quint16 allied, quint16 axis, bool dryRun,
                Equipment* equipment = nullptr);

QString SideName(int slot);
// A unit name for a terminal: control characters shown as "?".
QString PrintableName(const QString& name);

} // namespace tarvik::cli
