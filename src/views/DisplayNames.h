// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the windows show for the names the model gives: the sides, the
// fields and the columns of the table, yes and no, the grades of the
// checks, what differs between two saves. The model keeps its English
// names for the CSV files, tarvik-cli and the filter language; these are
// the same names in the player's language, for the windows alone. In
// English they are the model's texts exactly.

#include "model/SaveComparison.h"
#include "model/SavedGame.h"
#include "model/UnitChecks.h"
#include "model/UnitColumns.h"
#include "model/UnitFields.h"

#include <QString>

namespace tarvik {

// "Allied" or "Axis".
QString SideName(Side side);
// The side of a slot (odd slots are Allied).
QString SideNameOfSlot(int slot);
// The field as the main window labels it: "Strength", "Entrench.", "X-Coord.".
QString FieldDisplayLabel(FieldId id);
// The field by its own name, as lists of changes name it: "strength", "x".
QString FieldDisplayName(FieldId id);
// A column's header: "Side", "Strength", "Class No.".
QString ColumnHeader(const UnitColumnInfo& column);
// "yes" or "no".
QString YesNoName(bool value);
// "invalid" or "suspicious".
QString GradeDisplayName(Grade grade);
// What differs ("killed", "moved", "experience", "3 bytes not shown
// differ"), and a difference's old and new value as shown.
QString DifferenceWhat(const Difference& d);
QString DifferenceOld(const Difference& d);
QString DifferenceNew(const Difference& d);
// The warning over two saves of different scenarios.
QString ScenarioWarningText(const SaveComparison& comparison);
// What a finding of the checks says, for the unit as it is: "fuel 40 is
// above the FUEL 30 of 2 Tiger I".
QString FindingDisplayText(const Finding& f, const TroupRecord& rec, const EquipmentIndex& equipment);
// A unit's cell in the table: the side and the dead flag in words of the
// player's language, every other cell as the model gives it.
QString CellDisplayText(UnitColumn column, const TroupRecord& rec, int slot, const EquipmentIndex& equipment);

} // namespace tarvik
