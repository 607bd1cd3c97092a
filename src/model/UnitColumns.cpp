// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/UnitColumns.h"

#include "model/SavedGame.h"

namespace tarvik {

namespace {
using C = UnitColumn;
// For columns that show something other than a single field of the record, such as the side or
// whether the unit is dead.
constexpr std::optional<FieldId> none = std::nullopt;

std::vector<UnitColumnInfo> columns(bool withNumbers)
{
    std::vector<UnitColumnInfo> list = {
        {C::Side, "Side", none, false, false},
        {C::Slot, "Slot", none, false, true},
        {C::Name, "Name", none, false, false},
        {C::Class, "Class", FieldId::Class, true, false},
        {C::Transport, "Transport", FieldId::Transport, true, false},
    };
    // The numbers stand directly after the names they belong to, and name the same field: Class
    // and Class No. both refer to FieldId::Class.
    if (withNumbers) {
        list.push_back({C::ClassNo, "Class No.", FieldId::Class, true, true});
        list.push_back({C::TransportNo, "Transport No.", FieldId::Transport, true, true});
    }
    const std::vector<UnitColumnInfo> rest = {
        {C::Strength, "Strength", FieldId::Strength, true, true},
        {C::Experience, "Experience", FieldId::Experience, true, true},
        {C::Entrenchment, "Entrench.", FieldId::Entrenchment, true, true},
        {C::Fuel, "Fuel", FieldId::Fuel, true, true},
        {C::Ammo, "Ammo", FieldId::Ammunition, true, true},
        {C::X, "X-Coord.", FieldId::X, true, true},
        {C::Y, "Y-Coord.", FieldId::Y, true, true},
        {C::Moved, "Moved", FieldId::Moved, true, true},
        {C::Movement, "Movement", FieldId::Movement, false, true},
        {C::Dead, "Dead", none, false, true},
    };
    list.insert(list.end(), rest.begin(), rest.end());
    return list;
}
} // namespace

// The list is built at the first call and lives until the program ends, so references and pointers
// into it stay valid.
const std::vector<UnitColumnInfo>& TableColumns()
{
    static const std::vector<UnitColumnInfo> list = columns(false);
    return list;
}

const std::vector<UnitColumnInfo>& FileColumns()
{
    static const std::vector<UnitColumnInfo> list = columns(true);
    return list;
}

// Searches the file columns because they contain every table column as well. A column that is not
// found gives the first entry, Side, so the reference is always usable.
const UnitColumnInfo& ColumnInfo(UnitColumn column)
{
    for (const UnitColumnInfo& c : FileColumns())
        if (c.column == column) return c;
    return FileColumns().front();
}

// Spaces around the header and its case do not matter, but the rest must match in full: " class
// no. " finds Class No., while "class no" finds nothing and gives null.
const UnitColumnInfo* FindColumn(const QString& header)
{
    const QString h = header.trimmed();
    for (const UnitColumnInfo& c : FileColumns())
        if (h.compare(QLatin1String(c.header), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

std::vector<qint16> ListedSlots(const EditDocument& doc)
{
    std::vector<qint16> unitSlots;
    const TTroupList& units = doc.Units();
    // Two passes, Allied units first, then Axis: positions 0, 2, 4 hold slots 1, 3, 5 and
    // positions 1, 3, 5 hold slots 2, 4, 6. This relies on slot k lying at position k - 1, as it
    // does after a read.
    for (const int first : {1, 2})
        for (qint32 i = first - 1; i < units.Count(); i += 2)
            if (IsListed(units.At(i).rec)) unitSlots.push_back(units.At(i).slot);
    return unitSlots;
}

QString SideText(int slot)
{
    return SideOfSlot(slot) == Side::Allied ? QStringLiteral("Allied") : QStringLiteral("Axis");
}

QString YesNoText(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

// Text that is neither yes nor no gives an empty optional, which callers must tell apart from a
// parsed false.
std::optional<bool> ParseYesNo(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("yes") || t == QLatin1String("true") || t == QLatin1String("1")) return true;
    if (t == QLatin1String("no") || t == QLatin1String("false") || t == QLatin1String("0")) return false;
    return std::nullopt;
}

QString CellText(UnitColumn column, const TroupRecord& rec, int slot, const EquipmentIndex& equipment)
{
    switch (column) {
    case C::Side: return SideText(slot);
    case C::Name: return rec.Name();
    case C::Class: return equipment.Name(rec.UnitClass());
    case C::Transport: return equipment.Name(rec.Transport());
    case C::Moved: return YesNoText(rec.Moved());
    case C::Dead: return YesNoText(rec.Strength() == 0);
    // Slot, Class No., Transport No. and the plain values are shown as their number, so text and
    // number cannot disagree for them.
    default: return QString::number(CellNumber(column, rec, slot));
    }
}

// Gives every column a number, also those shown as text: Allied is 0 and Axis 1, yes is 1 and no
// 0, and Class and Transport give their catalogue number. A name has none and gives 0. Experience
// joins two bytes: level 2 with 50 points gives 250.
int CellNumber(UnitColumn column, const TroupRecord& rec, int slot)
{
    switch (column) {
    case C::Side: return SideOfSlot(slot) == Side::Allied ? 0 : 1;
    case C::Slot: return slot;
    case C::Name: return 0;
    case C::Class:
    case C::ClassNo: return rec.UnitClass();
    case C::Transport:
    case C::TransportNo: return rec.Transport();
    case C::Strength: return rec.Strength();
    case C::Experience: return rec.Experience();
    case C::Entrenchment: return rec.Entrenchment();
    case C::Fuel: return rec.Fuel();
    case C::Ammo: return rec.Ammo();
    case C::X: return rec.XCoord();
    case C::Y: return rec.YCoord();
    case C::Moved: return rec.Moved() ? 1 : 0;
    case C::Movement: return rec.Movement();
    case C::Dead: return rec.Strength() == 0 ? 1 : 0;
    }
    return 0;
}

// The limits come from the same field table that CheckUnits uses, so the message and the check
// name the same range.
QString RangeMessage(FieldId field)
{
    const UnitField& f = FieldOf(field);
    return QStringLiteral("Value must be between %1 and %2").arg(f.min).arg(f.max);
}

} // namespace tarvik
