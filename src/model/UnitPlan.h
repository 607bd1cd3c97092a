// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A set of unit changes worked out before anything is changed: the record
// of each unit before and after. The batch edit, paste and import build one,
// show its change rows, and apply it in one step, all or nothing.

#include "core/Errors.h"
#include "model/EditDocument.h"
#include "model/EquipmentIndex.h"

#include <vector>

namespace tarvik {

struct PlannedUnit {
    qint16 slot = 0;
    TroupRecord before;
    TroupRecord after;
};

// A value stored outside its field's limits that a step (+N, -N) left as
// it is, since the step would have moved it the other way.
struct HeldValue {
    qint16 slot = 0;
    FieldId field = FieldId::Strength;
    int value = 0;
    QString setting; // the setting as it was given, "str=+1"
};

struct UnitPlan {
    // Only units whose record changes, in the order they were planned.
    std::vector<PlannedUnit> units;
    // The values the plan leaves as they are although it was asked to step
    // them, in plan order; they change nothing, but the user should hear of
    // them.
    std::vector<HeldValue> held;

    bool IsEmpty() const { return units.empty(); }
    // One row per changed value, units in plan order, fields in the field
    // table's order.
    std::vector<Change> Changes() const;
    // Adds the unit unless its record stays as it is.
    void Add(qint16 slot, const TroupRecord& before, const TroupRecord& after);
};

// Puts every planned record into the document.
void ApplyPlan(EditDocument& doc, const UnitPlan& plan);

// Stores `value` in `rec` as the editor's fields store it; a new class
// brings the movement of its catalogue entry, as the chooser copies it. A
// value equal to the present one leaves the record as it is.
void StoreField(TroupRecord& rec, FieldId field, int value, const EquipmentIndex& equipment);

} // namespace tarvik
