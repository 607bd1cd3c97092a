// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small army for the tests of the units table, the filter, the batch edit
// and the CSV files: a catalogue with two tanks of one name, and a saved game
// of both sides with a dead unit, a hidden and an empty slot, and a unit
// whose strength is stored above its field's limits.

#include "support/Files.h"
#include "tools/SampleData.h"

#include <QTemporaryDir>

namespace tarvik::test {

struct UnitsFixture {
    static constexpr int Scenario = 3;
    enum Equip { Rifles = 1, Tiger = 2, Panther = 3, Truck = 4, Tiger2 = 5, Scout = 6 };

    static sample::EquipFileBuilder Catalogue()
    {
        auto v = [](int mvt, int fuel, int ammo) {
            sample::EquipValues e;
            e.MVT = quint8(mvt);
            e.FUEL = quint8(fuel);
            e.AMM = quint8(ammo);
            return e;
        };
        sample::EquipFileBuilder b;
        b.Add(QStringLiteral("Rifles"), 0, v(3, 0, 10));
        b.Add(QStringLiteral("Tiger"), 1, v(5, 60, 20));
        b.Add(QStringLiteral("Panther"), 1, v(6, 70, 25));
        b.Add(QStringLiteral("Truck"), 15, v(8, 40, 0));
        b.Add(QStringLiteral("Tiger"), 1, v(4, 50, 15));
        b.Add(QStringLiteral("Scout, Mk \"A\""), 2, v(7, 45, 12));
        return b;
    }

    static sample::UnitValues Unit(const char* name, int cls, int strength, int exp, int fuel, int ammo,
                                   int x, int y, bool moved = false)
    {
        sample::UnitValues u;
        u.name = QByteArray(name);
        u.unitClass = quint16(cls);
        u.transport = Truck;
        u.strength = strength;
        u.experience = exp;
        u.fuel = fuel;
        u.ammo = ammo;
        u.entrenchment = 2;
        u.x = quint16(x);
        u.y = quint16(y);
        u.moved = moved;
        // The class's movement, as the editor's commit of the unit keeps it.
        static const int classMovement[] = {0, 3, 5, 6, 8, 4, 7};
        u.movement = quint16(cls >= 1 && cls <= 6 ? classMovement[cls] : 3);
        return u;
    }

    static sample::SavedGameBuilder Game()
    {
        sample::SavedGameBuilder b(Scenario);
        b.SetUnit(1, Unit("1st Marsh Rifles", Rifles, 10, 150, 0, 8, 10, 12));
        b.SetUnit(2, Unit("Iron Wolves", Tiger, 12, 250, 15, 10, 20, 22));
        b.SetUnit(3, Unit("Grey Lancers", Scout, 9, 80, 30, 6, 30, 32));
        b.SetUnit(4, Unit("Black Hounds", Panther, 0, 310, 5, 3, 40, 42));
        b.SetUnit(6, Unit("Storm Rifles", Rifles, 11, 90, 50, 9, 50, 52));
        b.SetUnit(7, Unit("-hidden", Rifles, 10, 0, 0, 0, 0, 0));
        TroupRecord over = sample::MakeUnit(Unit("Wolves of Ash", Tiger2, 30, 420, 80, 12, 60, 62, true), 8 * 7919u);
        over.SetStrength(40); // above the field's 30, as a game may store it
        b.SetUnit(8, over);
        b.SetUnit(413, Unit("Last Guard", Rifles, 7, 0, 100, 2, 70, 72));
        b.SetPrestige(500, 600);
        return b;
    }

    // The listed slots in the table's order.
    static QList<int> Listed() { return {1, 3, 413, 2, 4, 6, 8}; }

    QTemporaryDir dir;
    QString equipPath;
    QString gamePath;

    UnitsFixture()
    {
        equipPath = writeFixture(dir, QStringLiteral("Panzequp.eqp"), Catalogue().Bytes());
        gamePath = writeFixture(dir, QStringLiteral("SAVE01.SAV"), Game().Bytes());
    }
};

} // namespace tarvik::test
