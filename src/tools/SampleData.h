// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builders of made-up game files: an equipment catalogue and saved games of
// any scenario with units at chosen slots. Every byte the editor does not own
// is filled with a varied pattern, so a writer that touches one shows. No
// byte comes from the game; all names are invented.

#include "model/EquipRecord.h"
#include "model/TroupRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace tarvik::sample {

// The fill of bytes nobody interprets: varies from byte to byte and with the
// seed, and is never a long run of one value.
quint8 PatternByte(qint64 offset, quint32 seed);

struct EquipValues {
    quint8 SA = 0, HA = 0, AA = 0, NA = 0, GD = 0, AD = 0, CD = 0, TT = 0;
    quint8 INT = 0, RNG = 0, SPT = 0, MVT = 0, FUEL = 0, AMM = 0;
};

// An entry with the given name, type and values; the bytes the editor does
// not interpret carry the pattern.
EquipRecord MakeEquip(const QString& name, quint16 unitType, const EquipValues& values,
                      quint32 seed = 7);

class EquipFileBuilder {
public:
    static constexpr int HeaderSize = 52;

    EquipFileBuilder& Add(const EquipRecord& rec);
    EquipFileBuilder& Add(const QString& name, quint16 unitType, const EquipValues& values = {});
    // Bytes after the last whole entry (a short last piece).
    EquipFileBuilder& SetTail(const QByteArray& tail);

    int Count() const { return int(entries_.size()); }
    // Entry number no (1-based), as added.
    const EquipRecord& Entry(int no) const { return entries_.at(no - 1); }
    // The 52-byte header (pattern), the entries, then the tail.
    QByteArray Bytes() const;
    bool WriteTo(const QString& path) const;

private:
    QList<EquipRecord> entries_;
    QByteArray tail_;
};

// The values of one unit; anything not named keeps the pattern.
struct UnitValues {
    QByteArray name; // raw bytes, up to 21
    quint16 unitClass = 0;
    quint16 transport = 0;
    quint16 x = 0;
    quint16 y = 0;
    int strength = 10;
    int fuel = 0;
    int ammo = 0;
    int entrenchment = 0;
    int experience = 0;
    quint16 movement = 0;
    bool moved = false;
};

// A record with the values of `unit` stored by the encoding rules and the
// uninterpreted bytes patterned.
TroupRecord MakeUnit(const UnitValues& unit, quint32 seed = 11);
// What an empty slot looks like: a zero name, the rest patterned.
TroupRecord EmptySlot(int slot, quint32 seed);

class SavedGameBuilder {
public:
    // `scenario` must be one of the 39; the file is U + 20261 + tail bytes.
    explicit SavedGameBuilder(int scenario, qint64 tail = 300, quint32 seed = 1);

    int Scenario() const { return scenario_; }
    qint64 UnitTableOffset() const { return U_; }
    qint64 SlotOffset(int slot) const;

    SavedGameBuilder& SetUnit(int slot, const TroupRecord& rec);
    SavedGameBuilder& SetUnit(int slot, const UnitValues& unit);
    SavedGameBuilder& SetPrestige(quint16 allied, quint16 axis);
    TroupRecord Unit(int slot) const;

    QByteArray Bytes() const { return bytes_; }
    bool WriteTo(const QString& path) const;

private:
    int scenario_;
    qint64 U_;
    QByteArray bytes_;
};

// The made-up set that tarvik-sample writes.
EquipFileBuilder SampleCatalogue();
SavedGameBuilder SampleGame(int scenario);
// Scenarios of the saved games tarvik-sample writes.
QList<int> SampleScenarios();

// Writes Panzequp.eqp and one saved game per sample scenario into dir.
// Returns the names written, or an empty list when a file could not be
// written.
QStringList WriteSampleSet(const QString& dir);

} // namespace tarvik::sample
