// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks of a saved game's units against their fields' ranges and against
// the catalogue, and the mends that follow from what the catalogue says.
//
// Every listed unit is checked against the ranges of the field table; the
// living ones also against the catalogue, when there is one:
//   invalid     a class number with no catalogue entry; a transport number
//               other than 0 (none) with no entry; a value above its
//               field's range;
//   suspicious  a transport whose entry is not of a transport type; a
//               movement other than the class's MVT; fuel above the class's
//               FUEL; ammunition above its AMM.
// Nothing here changes a unit: the mends are a plan the caller carries out.

#include "model/EquipList.h"
#include "model/SavedGame.h"
#include "model/TroupList.h"
#include "model/UnitFields.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik {

enum class Grade { Invalid, Suspicious };

enum class FindingKind {
    UnknownClass,      // invalid
    UnknownTransport,  // invalid
    OutOfRange,        // invalid
    NotATransport,     // suspicious
    MovementDiffers,   // suspicious, mended from MVT
    FuelAboveCapacity, // suspicious, mended down to FUEL
    AmmoAboveCapacity, // suspicious, mended down to AMM
};

struct Finding {
    Grade grade = Grade::Invalid;
    FindingKind kind = FindingKind::OutOfRange;
    qint16 slot = 0;
    Side side = Side::Allied;
    QString unitName;
    FieldId field = FieldId::Strength;
    int found = 0;                // the value the unit holds
    std::optional<int> suggested; // the catalogue's value, where it gives one
    QString text;                 // what was found, for the player

    friend bool operator==(const Finding&, const Finding&) = default;
};

// "invalid" or "suspicious".
QString GradeName(Grade grade);
// A short name of the kind for scripts: "unknown_class", "out_of_range", ...
QString KindName(FindingKind kind);

// The findings of every listed unit in slot order; within a unit class and
// transport first, then the ranges in field-table order, then movement, fuel
// and ammunition. `catalogue` null means there is none: then only the ranges
// are checked.
std::vector<Finding> CheckUnits(const TTroupList& units, const TEquipList* catalogue);

// Movement, fuel and ammunition have a value the catalogue gives; an
// invalid number is never guessed.
bool IsMendable(const Finding& finding);

// One unit as it is and as the mends make it.
struct UnitMend {
    qint16 slot = 0;
    TroupRecord before;
    TroupRecord after;
};

// The mends of the mendable findings among `chosen`, one per unit in slot
// order, by the record's encoding rules (movement as a word, so the byte
// after it becomes 0). A finding that no longer holds for the unit as
// `units` has it now (its value changed since the check) is left out, and
// so is a unit that would not change.
std::vector<UnitMend> PlanMends(const std::vector<Finding>& chosen, const TTroupList& units);

} // namespace tarvik
