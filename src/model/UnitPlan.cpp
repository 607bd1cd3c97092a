// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/UnitPlan.h"

#include "model/SavedGame.h"

namespace tarvik {

// Collects changed unit records, lists their differing field values as rows and writes the new
// records into the document.
std::vector<Change> UnitPlan::Changes() const
{
    std::vector<Change> changes;
    for (const PlannedUnit& u : units) {
        for (const UnitField& f : UnitFields()) {
            // Only table fields are compared, so a record that differs elsewhere gives no row,
            // though ApplyPlan still writes it.
            const int a = FieldValue(u.before, f.id);
            const int b = FieldValue(u.after, f.id);
            if (a != b) changes.push_back(Change{SideOfSlot(u.slot), u.slot, f.id, a, b});
        }
    }
    return changes;
}

void UnitPlan::Add(qint16 slot, const TroupRecord& before, const TroupRecord& after)
{
    if (before != after) units.push_back(PlannedUnit{slot, before, after});
}

void ApplyPlan(EditDocument& doc, const UnitPlan& plan)
{
    for (const PlannedUnit& u : plan.units) doc.SetUnit(u.slot, u.after);
}

void StoreField(TroupRecord& rec, FieldId field, int value, const EquipmentIndex& equipment)
{
    if (FieldValue(rec, field) == value) return;
    SetFieldValue(rec, field, value);
    // If the catalogue has no entry of that number, the class is stored and the movement stays.
    if (field == FieldId::Class)
        if (const EquipRecord* entry = equipment.Find(value)) rec.SetMovement(entry->MVT());
}

} // namespace tarvik
