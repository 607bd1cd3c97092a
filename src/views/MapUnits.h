// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the map shows of the open saved game: one counter per listed unit
// on its hex, and the stacks of units that share a hex. Built from the
// document in one pass, so that the map can be rebuilt after any change.

#include "model/SavedGame.h"
#include "model/TroupRecord.h"
#include "views/HexGeometry.h"

#include <QHash>
#include <QString>

#include <vector>

namespace tarvik {

class EditDocument;

// The symbol inside a counter, after the unit type of the unit's class.
enum class UnitSymbol {
    Unknown,       // a plain frame: the class or its type is not in the catalogue
    Infantry,      // a cross
    Armour,        // an ellipse
    Recon,         // a diagonal
    AntiTank,      // an inverted V
    Artillery,     // a dot
    AntiAircraft,  // an arc (anti-aircraft and air defence)
    Fortification, // a fort line
    LandTransport, // wheels
    Air,           // a plane
    Naval,         // a ship
};

// The symbol of a catalogue unit type (0..17); any other value is Unknown.
UnitSymbol SymbolOfUnitType(int unitType);

struct MapUnit {
    qint16 slot = 0;
    Side side = Side::Allied;
    HexCoord hex;
    bool alive = true;
    int strength = 0;
    int experience = 0;
    QString name;
    QString className;
    UnitSymbol symbol = UnitSymbol::Unknown;
};

// The largest column and row of the map: the coordinate fields' limit.
inline constexpr int kMapMaxCoord = 255;

class MapContents {
public:
    // Every listed unit of the document, in slot order.
    void Collect(const EditDocument& doc);
    // One slot read again from the document (it changed, was listed or
    // is no longer).
    void Update(const EditDocument& doc, qint16 slot);
    // Made from given units (tests, the benchmark).
    void SetUnits(std::vector<MapUnit> units);
    // Dead units are kept out of the stacks unless shown.
    void SetShowDead(bool show);
    bool ShowDead() const { return showDead_; }

    const std::vector<MapUnit>& Units() const { return units_; }
    const MapUnit* Find(qint16 slot) const;
    // True when the unit is drawn: alive or dead units shown, and its hex
    // within 0..255.
    bool IsShown(const MapUnit& unit) const;
    // True when the unit would be drawn but its hex lies beyond 0..255
    // (an X or Y the coordinate fields cannot hold).
    bool IsOffMap(const MapUnit& unit) const;
    // How many units are off the map in that way.
    int OffMapCount() const { return offMap_; }

    // The shown units on a hex, lowest slot first (drawn from the bottom).
    const std::vector<qint16>& StackAt(HexCoord hex) const;
    // Every hex that holds a shown unit.
    const QHash<quint32, std::vector<qint16>>& Stacks() const { return stacks_; }
    static HexCoord HexOfKey(quint32 key) { return {int(key >> 16), int(key & 0xFFFF)}; }

    // The unit drawn on top of a hex: the selected one when it stands
    // there, else the highest slot. 0 when the hex is empty.
    qint16 TopOf(HexCoord hex, qint16 selected) const;
    // The unit a click on a hex selects: the top one, or, when the selected
    // unit stands there, the next of the stack after it (round), so that a
    // click after a click reaches every unit of a stack.
    qint16 NextToSelect(HexCoord hex, qint16 selected) const;

    // The map's size: a few hexes beyond the farthest shown unit, at least
    // 20 by 15, at most 256 by 256.
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // The smallest rectangle of hexes holding every shown unit; false when
    // no unit is shown.
    bool UnitsExtent(HexCoord& topLeft, HexCoord& bottomRight) const;

private:
    static MapUnit UnitOf(const EditDocument& doc, qint16 slot, const TroupRecord& rec);
    void rebuild();
    static quint32 key(HexCoord hex) { return (quint32(hex.x) << 16) | quint32(hex.y); }

    std::vector<MapUnit> units_;
    QHash<qint16, size_t> bySlot_;
    QHash<quint32, std::vector<qint16>> stacks_;
    bool showDead_ = false;
    int offMap_ = 0;
    int columns_ = 20;
    int rows_ = 15;
};

} // namespace tarvik
