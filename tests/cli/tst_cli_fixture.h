// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tarvik-cli tests share: a made-up equipment catalogue and a
// made-up saved game of scenario 16 with units worth looking at.

#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "tools/SampleData.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace clitest {

using namespace tarvik;
using sample::EquipFileBuilder;
using sample::EquipValues;
using sample::SavedGameBuilder;
using sample::UnitValues;

// {slot, offset in the record, value}; slot 0 names a byte of the prestige
// words (offset 0..3 from U + 20257).
using ByteChanges = QList<QList<int>>;

constexpr int kScenario = 16; // "Overlord", unit table at 34162

// How tarvik-cli ends the lines of its text (not of its JSON) on this system.
#ifdef Q_OS_WIN
inline const QString kTextLineEnd = QStringLiteral("\r\n");
#else
inline const QString kTextLineEnd = QStringLiteral("\n");
#endif

inline EquipValues withMvt(quint8 mvt)
{
    EquipValues v;
    v.MVT = mvt;
    v.SA = 4;
    return v;
}

inline EquipFileBuilder catalogue()
{
    EquipFileBuilder b;
    b.Add(QStringLiteral("Grenadier"), 0, withMvt(3)); // 1
    b.Add(QStringLiteral("Panzer IV"), 1, withMvt(5)); // 2
    b.Add(QStringLiteral("Truck"), 15, withMvt(6));    // 3
    b.Add(QStringLiteral("Tiger"), 1, withMvt(4));     // 4
    return b;
}

struct FixtureUnit {
    int slot;
    UnitValues values;
};

inline UnitValues unitValues(const char* name, quint16 cls, quint16 transport, int str, int exp, int fuel, int ammo,
                     int ent, quint16 x, quint16 y, bool moved, quint16 movement)
{
    UnitValues s;
    s.name = name;
    s.unitClass = cls;
    s.transport = transport;
    s.strength = str;
    s.experience = exp;
    s.fuel = fuel;
    s.ammo = ammo;
    s.entrenchment = ent;
    s.x = x;
    s.y = y;
    s.moved = moved;
    s.movement = movement;
    return s;
}

// The listed units; each one's movement is its class's MVT, so the editor's
// commit of an untouched unit writes nothing new into it.
inline QList<FixtureUnit> listedUnits()
{
    return {
        {1, unitValues("Rangers", 1, 3, 9, 230, 40, 7, 1, 12, 34, false, 3)},
        {2, unitValues("Panzer Lehr", 2, 0, 12, 410, 60, 9, 2, 50, 60, true, 5)},
        {4, unitValues("Dead Axis", 4, 3, 0, 50, 10, 2, 0, 70, 71, false, 4)},
        {11, unitValues("Lost Class", 99, 0, 8, 0, 5, 5, 3, 1, 2, false, 17)},
        {413, unitValues("Last Stand", 1, 0, 5, 599, 255, 255, 8, 255, 255, true, 3)},
    };
}

// Slot 3 holds a listed unit whose bytes 32, 42 and 43 are not as the
// encoding rules write them; slots 9 and 10 are hidden, slot 7 is empty.
constexpr int kOddSlot = 3;
constexpr int kHiddenAllied = 9;
constexpr int kHiddenAxis = 10;

inline UnitValues oddUnitValues() { return unitValues("Odd Bytes", 2, 0, 7, 120, 20, 3, 1, 5, 6, false, 5); }

inline SavedGameBuilder fixtureGame()
{
    SavedGameBuilder g(kScenario);
    for (const FixtureUnit& u : listedUnits()) g.SetUnit(u.slot, u.values);
    TroupRecord odd = sample::MakeUnit(oddUnitValues(), 303);
    odd.SetByte(32, 7);
    odd.SetByte(42, 9);
    odd.SetByte(43, 5);
    g.SetUnit(kOddSlot, odd);
    g.SetUnit(kHiddenAllied, unitValues("-hidden", 1, 0, 3, 0, 0, 0, 0, 0, 0, false, 3));
    g.SetUnit(kHiddenAxis, unitValues("(hidden", 1, 0, 3, 0, 0, 0, 0, 0, 0, false, 3));
    g.SetPrestige(1200, 900);
    return g;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace clitest
