// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The columns of the units table, of its copied text and of its CSV files:
// their headers, the field each one shows and how a unit's value is shown
// in it. The table and the files show the same texts.

#include "model/EditDocument.h"
#include "model/EquipmentIndex.h"
#include "model/UnitFields.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik {

enum class UnitColumn {
    Side, Slot, Name, Class, Transport, ClassNo, TransportNo,
    Strength, Experience, Entrenchment, Fuel, Ammo, X, Y, Moved, Movement, Dead
};

struct UnitColumnInfo {
    UnitColumn column;
    const char* header;           // the header text, exactly as shown
    std::optional<FieldId> field; // the field it shows and sets, if any
    bool editable;                // set in the table, by paste and by import
    bool numeric;                 // shown and sorted as a number
};

// The 15 columns of the table, in their order.
const std::vector<UnitColumnInfo>& TableColumns();
// The columns of a CSV file: the table's, with "Class No." and "Transport
// No." after Class and Transport (names can repeat in a catalogue).
const std::vector<UnitColumnInfo>& FileColumns();
const UnitColumnInfo& ColumnInfo(UnitColumn column);
// The column of a header text (blanks around it and case ignored); nullptr
// when no column has it.
const UnitColumnInfo* FindColumn(const QString& header);

// The listed units of both sides, as the table lists them: Allied in slot
// order, then Axis.
std::vector<qint16> ListedSlots(const EditDocument& doc);

QString SideText(int slot); // "Allied" or "Axis"
QString YesNoText(bool value);
// yes/no, true/false, 1/0, case ignored.
std::optional<bool> ParseYesNo(const QString& text);

// The text of a unit's cell.
QString CellText(UnitColumn column, const TroupRecord& rec, int slot, const EquipmentIndex& equipment);
// The number a numeric (or yes/no) column sorts by.
int CellNumber(UnitColumn column, const TroupRecord& rec, int slot);

// The message a field gives for a value outside its limits, as the main
// window's numeric fields give it: "Value must be between 0 and 30".
QString RangeMessage(FieldId field);

} // namespace tarvik
