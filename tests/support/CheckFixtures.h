// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The made-up catalogue and saved games of the checks and the comparison:
// one save with each kind of finding exactly once (and units that must not
// be found), one that is clean, and a pair that differs in one kill, one
// move, one class and prestige. The tests of the model, the windows and
// tarvik-cli all use them, so each tells of the same units.

#include "tools/SampleData.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tarvik::test::checks {

constexpr int Scenario = 3;

// Entry numbers of the catalogue.
enum Entry {
    Rifles = 1,  // Infantry: MVT 3, FUEL 0, AMM 10
    Panther = 2, // Tank: MVT 6, FUEL 60, AMM 12
    Truck = 3,   // Land Transp.
    Glider = 4,  // Air Transp.
    Barge = 5,   // Naval Trans.
    Flak = 6,    // Anti-aircraft: no transport
    EntryCount = 6,
};
constexpr int NoEntry = 9;

inline sample::EquipFileBuilder Catalogue()
{
    sample::EquipFileBuilder b;
    b.Add(QStringLiteral("Rifles"), 0, {.MVT = 3, .FUEL = 0, .AMM = 10});
    b.Add(QStringLiteral("Panther"), 1, {.MVT = 6, .FUEL = 60, .AMM = 12});
    b.Add(QStringLiteral("Truck"), 15, {.MVT = 8, .FUEL = 40});
    b.Add(QStringLiteral("Glider"), 16, {.MVT = 12});
    b.Add(QStringLiteral("Barge"), 17, {.MVT = 4, .FUEL = 30});
    b.Add(QStringLiteral("Flak"), 5, {.MVT = 2, .FUEL = 20, .AMM = 8});
    return b;
}

// A Panther unit that the checks find nothing wrong with.
inline sample::UnitValues CleanTank(const char* name)
{
    sample::UnitValues u;
    u.name = QByteArray(name);
    u.unitClass = Panther;
    u.transport = 0;
    u.x = 10;
    u.y = 12;
    u.strength = 10;
    u.fuel = 60;
    u.ammo = 12;
    u.experience = 250;
    u.movement = 6;
    return u;
}

// The slots of the save with every finding, in slot order.
enum Slot {
    CleanSlot = 1,            // nothing wrong
    UnknownClassSlot = 2,     // class 9: no entry
    UnknownTransportSlot = 3, // transport 9: no entry
    StrengthSlot = 4,         // strength 45, its field holds 0-30
    NotTransportSlot = 5,     // transport 6, an Anti-aircraft entry
    MovementSlot = 6,         // movement 5, the Panther's MVT is 6
    FuelSlot = 7,             // fuel 61, FUEL 60
    AmmoSlot = 8,             // ammunition 13, AMM 12
    DeadSlot = 9,             // dead, class 9 and movement 1: not class-checked
    UnlistedSlot = 10,        // not listed, strength 45: not checked
    TransportedSlot = 11,     // carried by a truck: nothing wrong
};

inline sample::SavedGameBuilder SaveWithEveryFinding()
{
    sample::SavedGameBuilder b(Scenario);
    b.SetUnit(CleanSlot, CleanTank("Clean Cuirassiers"));
    auto u = CleanTank("Ghost Hussars");
    u.unitClass = NoEntry;
    u.movement = 1;
    b.SetUnit(UnknownClassSlot, u);
    u = CleanTank("Lost Lancers");
    u.transport = NoEntry;
    b.SetUnit(UnknownTransportSlot, u);
    u = CleanTank("Iron Wolves");
    u.strength = 45;
    b.SetUnit(StrengthSlot, u);
    u = CleanTank("Odd Carriers");
    u.transport = Flak;
    b.SetUnit(NotTransportSlot, u);
    u = CleanTank("Slow Panthers");
    u.movement = 5;
    b.SetUnit(MovementSlot, u);
    u = CleanTank("Thirsty Tanks");
    u.fuel = 61;
    b.SetUnit(FuelSlot, u);
    u = CleanTank("Heavy Guns");
    u.ammo = 13;
    b.SetUnit(AmmoSlot, u);
    u = CleanTank("Fallen Guard");
    u.strength = 0;
    u.unitClass = NoEntry;
    u.movement = 1;
    b.SetUnit(DeadSlot, u);
    u = CleanTank("-Hidden");
    u.strength = 45;
    b.SetUnit(UnlistedSlot, u);
    u = CleanTank("Riding Rifles");
    u.unitClass = Rifles;
    u.transport = Truck;
    u.movement = 3;
    u.fuel = 0;
    u.ammo = 10;
    b.SetUnit(TransportedSlot, u);
    return b;
}

// Every unit as the catalogue wants it.
inline sample::SavedGameBuilder CleanSave()
{
    sample::SavedGameBuilder b(Scenario);
    b.SetUnit(1, CleanTank("Clean Cuirassiers"));
    b.SetUnit(2, CleanTank("Tidy Grenadiers"));
    auto u = CleanTank("Riding Rifles");
    u.unitClass = Rifles;
    u.transport = Glider;
    u.movement = 3;
    u.fuel = 0;
    u.ammo = 10;
    b.SetUnit(3, u);
    return b;
}

// Two saves of one game, the second after a turn: prestige 1200/900 ->
// 1350/900, the unit of KilledSlot killed (strength 10 -> 0), the one of
// MovedSlot moved from hex 10,12 to 11,13, the one of ClassSlot a Panther
// that became Rifles (class 2 -> 1). Every other slot is the same.
enum DiffSlot { SameSlot = 1, KilledSlot = 2, MovedSlot = 3, ClassSlot = 4 };

inline sample::SavedGameBuilder DiffFirst()
{
    sample::SavedGameBuilder b(Scenario);
    b.SetUnit(SameSlot, CleanTank("Clean Cuirassiers"));
    b.SetUnit(KilledSlot, CleanTank("Doomed Dragoons"));
    b.SetUnit(MovedSlot, CleanTank("Roving Rangers"));
    b.SetUnit(ClassSlot, CleanTank("Changing Guard"));
    b.SetPrestige(1200, 900);
    return b;
}

inline sample::SavedGameBuilder DiffSecond()
{
    sample::SavedGameBuilder b = DiffFirst();
    b.SetPrestige(1350, 900);
    TroupRecord killed = b.Unit(KilledSlot);
    killed.SetStrength(0);
    b.SetUnit(KilledSlot, killed);
    TroupRecord moved = b.Unit(MovedSlot);
    moved.SetXCoord(11);
    moved.SetYCoord(13);
    b.SetUnit(MovedSlot, moved);
    TroupRecord changed = b.Unit(ClassSlot);
    changed.SetUnitClass(Rifles);
    b.SetUnit(ClassSlot, changed);
    return b;
}

} // namespace tarvik::test::checks
