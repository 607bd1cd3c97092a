// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/MapUnits.h"

#include "model/EditDocument.h"

#include <algorithm>

namespace tarvik {

// Keeps the units to be drawn and what is derived from them: an index by slot, the stacks by hex,
// the count of units off the map and the map's size. Collect and Update read the document and both
// end in SetUnits, which sorts, indexes and calls rebuild for the rest. The derived data fits only
// as long as each change to units_ goes through SetUnits; a change of showDead_ needs rebuild
// alone. The queries then answer from the index and the stacks.
UnitSymbol SymbolOfUnitType(int unitType)
{
    switch (unitType) {
    case 0: return UnitSymbol::Infantry;
    case 1: return UnitSymbol::Armour;
    case 2: return UnitSymbol::Recon;
    case 3: return UnitSymbol::AntiTank;
    case 4: return UnitSymbol::Artillery;
    case 5: // Anti-aircraft
    case 6: // Air Defense
        return UnitSymbol::AntiAircraft;
    case 7: return UnitSymbol::Fortification;
    case 8:  // Fighter
    case 9:  // Tac. Bomber
    case 10: // Level Bomber
    case 16: // Air Transp.
        return UnitSymbol::Air;
    case 11: // Submarine
    case 12: // Destroyer
    case 13: // Capital ship
    case 14: // Carrier
    case 17: // Naval Trans.
        return UnitSymbol::Naval;
    case 15: return UnitSymbol::LandTransport;
    default: return UnitSymbol::Unknown;
    }
}

namespace {

// The catalogue entry of a class number: entries are numbered from 1 in
// file order, so the entry at position no - 1 is the one; a catalogue
// numbered otherwise is searched.
const EquipRecord* equipEntry(const TEquipList& list, int no)
{
    // Number 5 is looked for at position 4 and taken only if the entry there really carries 5;
    // otherwise the whole list is searched.
    if (no >= 1 && no <= list.Count() && list.NoAt(no - 1) == no) return &list.RecordAt(no - 1);
    for (qint32 i = 0; i < list.Count(); ++i)
        if (list.NoAt(i) == no) return &list.RecordAt(i);
    return nullptr;
}

} // namespace

MapUnit MapContents::UnitOf(const EditDocument& doc, qint16 slot, const TroupRecord& rec)
{
    MapUnit u;
    u.slot = slot;
    u.side = SideOfSlot(slot);
    u.hex = {int(rec.XCoord()), int(rec.YCoord())};
    u.alive = IsAlive(rec);
    u.strength = rec.Strength();
    u.experience = rec.Experience();
    u.name = rec.Name();
    u.className = doc.EquipmentName(rec.UnitClass());
    const EquipRecord* entry = equipEntry(doc.Equipment(), rec.UnitClass());
    // A class without an entry, or an entry without a unit type, gives Unknown; the test for null
    // has to come first.
    u.symbol = entry && entry->HasUnitType() ? SymbolOfUnitType(entry->UnitType()) : UnitSymbol::Unknown;
    return u;
}

void MapContents::Collect(const EditDocument& doc)
{
    std::vector<MapUnit> units;
    const TTroupList& list = doc.Units();
    units.reserve(size_t(list.Count()));
    for (qint32 i = 0; i < list.Count(); ++i) {
        const TTroupList::Entry& e = list.At(i);
        // The document holds the main window's current unit as its fields
        // show it.
        if (IsListed(e.rec)) units.push_back(UnitOf(doc, e.slot, e.rec));
    }
    SetUnits(std::move(units));
}

// Covers each case of one slot: a known unit is replaced or, if no longer listed, removed; an
// unknown one is added if listed, and otherwise nothing changes.
void MapContents::Update(const EditDocument& doc, qint16 slot)
{
    const TroupRecord rec = doc.Unit(slot);
    const auto it = bySlot_.constFind(slot);
    if (it != bySlot_.constEnd()) {
        if (IsListed(rec)) units_[*it] = UnitOf(doc, slot, rec);
        else units_.erase(units_.begin() + qsizetype(*it));
    } else if (IsListed(rec)) {
        units_.push_back(UnitOf(doc, slot, rec));
    }
    // After an erase or an append the index no longer fits the vector, so everything derived is
    // built anew.
    SetUnits(std::move(units_));
}

void MapContents::SetUnits(std::vector<MapUnit> units)
{
    units_ = std::move(units);
    // The order by slot matters beyond the index: rebuild fills each stack in this order, so the
    // back of a stack is its highest slot.
    std::sort(units_.begin(), units_.end(),
              [](const MapUnit& a, const MapUnit& b) { return a.slot < b.slot; });
    bySlot_.clear();
    for (size_t i = 0; i < units_.size(); ++i) bySlot_.insert(units_[i].slot, i);
    rebuild();
}

void MapContents::SetShowDead(bool show)
{
    if (show == showDead_) return;
    showDead_ = show;
    rebuild();
}

// The pointer goes into units_, so it must not be kept across Collect, Update or SetUnits.
const MapUnit* MapContents::Find(qint16 slot) const
{
    const auto it = bySlot_.constFind(slot);
    return it == bySlot_.constEnd() ? nullptr : &units_[*it];
}

bool MapContents::IsShown(const MapUnit& unit) const
{
    if (!unit.alive && !showDead_) return false;
    return unit.hex.x >= 0 && unit.hex.x <= kMapMaxCoord && unit.hex.y >= 0
        && unit.hex.y <= kMapMaxCoord;
}

// Dead units that are hidden anyway do not count as off the map.
bool MapContents::IsOffMap(const MapUnit& unit) const
{
    return (unit.alive || showDead_) && !IsShown(unit);
}

const std::vector<qint16>& MapContents::StackAt(HexCoord hex) const
{
    static const std::vector<qint16> none;
    // Must come before key(), which packs both numbers into one value: a negative row would
    // overwrite the column's bits. The returned reference holds only until the next rebuild.
    if (hex.x < 0 || hex.y < 0 || hex.x > kMapMaxCoord || hex.y > kMapMaxCoord) return none;
    const auto it = stacks_.constFind(key(hex));
    return it == stacks_.constEnd() ? none : *it;
}

qint16 MapContents::TopOf(HexCoord hex, qint16 selected) const
{
    const std::vector<qint16>& stack = StackAt(hex);
    if (stack.empty()) return 0;
    if (std::find(stack.begin(), stack.end(), selected) != stack.end()) return selected;
    return stack.back();
}

qint16 MapContents::NextToSelect(HexCoord hex, qint16 selected) const
{
    const std::vector<qint16>& stack = StackAt(hex);
    if (stack.empty()) return 0;
    const auto it = std::find(stack.begin(), stack.end(), selected);
    if (it == stack.end()) return stack.back();
    // After the last slot it goes round to the first: in 3, 7, 9 the unit after 7 is 9 and after 9
    // is 3.
    return (it + 1 == stack.end()) ? stack.front() : *(it + 1);
}

// Starts from the first shown unit instead of 0, which would pull the rectangle to the corner. If
// none is shown, both results stay as they were.
bool MapContents::UnitsExtent(HexCoord& topLeft, HexCoord& bottomRight) const
{
    bool any = false;
    for (const MapUnit& u : units_) {
        if (!IsShown(u)) continue;
        if (!any) {
            topLeft = bottomRight = u.hex;
            any = true;
            continue;
        }
        topLeft = {std::min(topLeft.x, u.hex.x), std::min(topLeft.y, u.hex.y)};
        bottomRight = {std::max(bottomRight.x, u.hex.x), std::max(bottomRight.y, u.hex.y)};
    }
    return any;
}

void MapContents::rebuild()
{
    // A few hexes of room beyond the farthest unit, for moving it further.
    constexpr int Room = 4;
    stacks_.clear();
    int maxX = 0, maxY = 0;
    offMap_ = 0;
    for (const MapUnit& u : units_) {
        if (IsOffMap(u)) ++offMap_;
        if (!IsShown(u)) continue;
        stacks_[key(u.hex)].push_back(u.slot);
        maxX = std::max(maxX, u.hex.x);
        maxY = std::max(maxY, u.hex.y);
    }
    // A farthest column of 30 gives 35 columns, 3 gives 8 and is raised to 20, and 253 gives 258
    // and is cut to 256. Without any shown unit the map is 20 by 15.
    columns_ = std::clamp(maxX + 1 + Room, 20, kMapMaxCoord + 1);
    rows_ = std::clamp(maxY + 1 + Room, 15, kMapMaxCoord + 1);
}

} // namespace tarvik
