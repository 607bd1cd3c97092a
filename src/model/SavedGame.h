#pragma once
// Reading a saved game: the scenario number, both prestige words and the 413
// unit slots, and the rules that decide how each slot is shown.

#include "model/TroupList.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace tarvik {

// Layout of a saved game; U is the scenario's unit table offset.
namespace savlayout {
constexpr qint64 ScenarioOffset = 211;
constexpr int SlotCount = 413;
constexpr qint64 UnitTableSize = qint64(SlotCount) * TroupRecord::Size; // 20237
constexpr qint64 PrestigeOffset = 20257; // from U: Allied word, then Axis word
constexpr qint64 MinSizeAfterU = 20261;  // the file must reach U + this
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

// Reads the saved game at `path` into `list` (which the caller has emptied)
// and hands every listed slot to `sink`. Returns false after showing "Error
// reading file." (with a second line saying why when the file was opened but
// refused: unknown scenario number, file too short); then nothing was added
// and `info` is untouched. An I/O error after the open throws IoError; the
// list and the sink have received nothing then either, since entries are only
// handed on after the whole file was read.
bool ReadSavedGame(const QString& path, TTroupList& list, SavedGameInfo& info,
                   const ListedUnitSink& sink);

} // namespace tarvik
