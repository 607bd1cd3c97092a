// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two saved games side by side: what differs in prestige and, unit by unit,
// matched by slot. The first game is the one the player starts from (the
// open file, or A of `diff A B`), the second the one compared with it; each
// difference reads old (first) -> new (second).
//
// Saved games of two scenarios are compared all the same, slot by slot, with
// a warning: their slots hold different units.

#include "core/Errors.h"
#include "model/EditDocument.h"
#include "model/EquipList.h"
#include "model/SavedGame.h"
#include "model/TroupRecord.h"
#include "model/UnitFields.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik {

// One saved game as the comparison needs it.
struct SaveSnapshot {
    QString path;
    int scenario = 0;
    quint16 alliedPrestige = 0;
    quint16 axisPrestige = 0;
    std::vector<TroupRecord> units; // slot k at index k - 1
    // The whole file, for the bytes outside the units and prestige; empty
    // when the snapshot was not taken from a file's bytes.
    QByteArray bytes;

    quint16 prestige(Side side) const { return side == Side::Allied ? alliedPrestige : axisPrestige; }
};

// Takes the snapshot apart from a file's bytes with the saved-game reader;
// a file it refuses gives that failure.
Outcome SnapshotFromBytes(const QString& path, const QByteArray& bytes, SaveSnapshot& snapshot);
// Reads the file at `path` first: "Error reading file." when it cannot be
// opened; an I/O error after the open throws IoError.
Outcome ReadSnapshot(const QString& path, SaveSnapshot& snapshot);

// The open saved game as the editor holds it now, unsaved changes
// included; its other bytes are those of the file as read or last saved.
SaveSnapshot SnapshotOf(const EditDocument& doc);

enum class DiffKind {
    Prestige,    // slot 0
    Appeared,    // listed only in the second
    Gone,        // listed only in the first
    Renamed,
    Killed,      // strength above 0 -> 0
    Revived,     // strength 0 -> above 0
    Value,       // one value of `field`, old -> new
    Position,    // moved from hex to hex (x and y together)
    MovedFlag,
    Class,
    Transport,
    OtherUnitBytes, // only bytes the editor does not show differ
    OtherFileBytes, // slot 0: bytes outside the units and prestige
};

struct Difference {
    DiffKind kind = DiffKind::Value;
    Side side = Side::Allied;
    qint16 slot = 0;  // 0 for prestige and the rest of the file
    QString unitName; // the second game's name, the first's for a unit gone
    std::optional<FieldId> field;
    QString what;     // "killed", "moved", "class", "experience", ...
    QString oldText;  // the first game's value as shown
    QString newText;  // the second game's
    int oldValue = 0; // for Position x, for the others the value
    int newValue = 0;
    int oldY = 0;     // Position only
    int newY = 0;

    // "what: old → new", or `what` alone where it has no values.
    QString Text() const;
    // Positions and the moved flag: what a player may hide.
    bool IsMovement() const { return kind == DiffKind::Position || kind == DiffKind::MovedFlag; }
};

struct SaveComparison {
    int firstScenario = 0;
    int secondScenario = 0;
    std::vector<Difference> differences;

    bool SameScenario() const { return firstScenario == secondScenario; }
    // Same scenario and nothing differs.
    bool Same() const { return SameScenario() && differences.empty(); }
    // The warning line for saves of two scenarios; empty for one.
    QString ScenarioWarning() const;
};

// Prestige first (Allied, Axis), then the units in slot order, each unit's
// differences in a fixed order: listed or not, name, killed or revived,
// the values of the field table (x and y together as a move), class,
// transport; and last the count of other bytes of the file that differ (one
// scenario only). `catalogue` (may be null) names classes and transports.
SaveComparison CompareSaves(const SaveSnapshot& first, const SaveSnapshot& second, const TEquipList* catalogue);

} // namespace tarvik
