// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a saved game: the scenario number, both prestige words and the 413
// unit slots, and the rules that decide how each slot is shown.

#include "core/Errors.h"
#include "model/TroupList.h"

#include <QByteArray>
#include <QByteArrayView>

#include <QString>
#include <QtGlobal>

#include <functional>

namespace tarvik {

class GameFile;

// Layout of a saved game; U is the scenario's unit table offset.
namespace savlayout {
constexpr qint64 ScenarioOffset = 211;
constexpr int SlotCount = 413;
constexpr qint64 UnitTableSize = qint64(SlotCount) * TroupRecord::Size; // 20237
constexpr qint64 PrestigeOffset = 20257; // from U: Allied word, then Axis word
constexpr qint64 MinSizeAfterU = 20261;  // the file must reach U + this
// What the game keeps behind the prestige words: a saved game larger than
// its unit table and prestige plus this much is refused unread.
constexpr qint64 Slack = qint64(1) << 20;
// File offset of slot k (1-based) for a unit table at U.
constexpr qint64 SlotOffset(qint64 U, int slot) { return U + qint64(TroupRecord::Size) * (slot - 1); }
} // namespace savlayout

enum class Side { Allied, Axis };

// Odd slots are Allied, even slots Axis.
constexpr Side SideOfSlot(int slot) { return (slot % 2 != 0) ? Side::Allied : Side::Axis; }
// A slot is listed when its name begins with a space, a digit or an ASCII
// letter; any other first byte (an empty slot's zero byte included) hides it.
bool IsListed(const TroupRecord& rec);
// A listed unit is shown dead when its strength is 0.
inline bool IsAlive(const TroupRecord& rec) { return rec.Strength() > 0; }

struct SavedGameInfo {
    int Scenario = 0;
    quint16 AlliedPrestige = 0;
    quint16 AxisPrestige = 0;
};

// What the reader hands on for every listed slot, in slot order.
struct ListedUnit {
    QString Name;
    qint16 SlotNo = 0;
    Side side = Side::Allied;
    bool Alive = true;
};
using ListedUnitSink = std::function<void(const ListedUnit&)>;

// The first line of every refusal of a saved game.
inline const char* const kReadError = "Error reading file.";

// Takes a saved game apart from its bytes: fills `list` (which the caller has
// emptied) with all 413 slots and hands every listed slot to `sink`. A file
// that is refused gives the failure "Error reading file." with a second line
// saying why (too short, unknown scenario number); then nothing was added
// and `info` is untouched.
Outcome ParseSavedGame(QByteArrayView bytes, TTroupList& list, SavedGameInfo& info,
                                      const ListedUnitSink& sink);

// The refusal of a saved game that could not be opened: "Error reading file."
// and a second line with the system's reason and the file.
Failure OpenRefusal(const Failure& openFailure, const QString& path);

// Reads the saved game at `path` (opened for reading only) and parses it. A
// file that cannot be opened gives "Error reading file." with a second line
// naming the reason and the file ("No such file: /games/save02.sav",
// "Permission denied: ..."); an I/O error after
// the open throws IoError, and then nothing was added either. `bytesRead`,
// when given, receives the whole file as it was read.
Outcome ReadSavedGame(const QString& path, TTroupList& list, SavedGameInfo& info,
                                     const ListedUnitSink& sink, QByteArray* bytesRead = nullptr);

inline const char* const kTooLargeText = "The file is too large to be a saved game.";
inline const char* const kChangedWhileReadText = "The file changed while it was read.";

// The largest file that can be a saved game of `scenario`, and of any
// scenario (what is read before the scenario is known).
qint64 MaxSavedGameSize(int scenario);
qint64 MaxSavedGameSizeOfAny();

// The whole file at `path` (or open in `file`), for a reader that must see
// every byte: a saved game, its backup, a generation. Empty optional when it
// cannot be opened, is larger than any saved game or changed while it was
// read; `why` then says which (empty when it could not be opened). An I/O
// error after the open throws.
std::optional<QByteArray> ReadWholeFile(const QString& path, QString* why = nullptr);
std::optional<QByteArray> ReadWholeFile(GameFile& file, QString* why = nullptr);

} // namespace tarvik
