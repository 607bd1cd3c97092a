// SPDX-License-Identifier: GPL-3.0-or-later
// The change Max all makes to one unit record.

#include "model/UnitOps.h"
#include "tools/SampleData.h"

#include <QTest>

using namespace tarvik;

namespace {
using Changes = QList<QPair<int, int>>; // offset, value
}
// Checks MaxUnitRecord byte by byte. Each row gives the settings, the unit's experience before and
// the bytes expected afterwards; maxUnitRecord() builds a record, applies those bytes to a copy
// and compares the whole record, so a change to an unlisted byte fails too. The declaration lets
// the list travel through a QTest column, and the alias keeps the comma of QPair out of the
// macro's argument.
Q_DECLARE_METATYPE(Changes)

class TestUnitOps : public QObject {
    Q_OBJECT

private slots:
    void maxUnitRecord_data()
    {
        QTest::addColumn<bool>("relative");
        QTest::addColumn<int>("exp");
        QTest::addColumn<int>("str");
        QTest::addColumn<int>("fuel");
        QTest::addColumn<int>("ammo");
        QTest::addColumn<int>("ent");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("unitExp");  // the unit's experience before
        QTest::addColumn<Changes>("changes"); // every byte that differs afterwards

        // Bytes: 31 strength, 32 after strength, 35 fuel, 36 ammo,
        // 37 entrenchment, 39 points, 40 level, 43 before moved, 44 moved.
        QTest::newRow("relative, level 5") << true << 0 << 0 << 255 << 255 << 8 << true << 599
            << Changes{{31, 15}, {32, 1}, {35, 255}, {36, 255}, {37, 8}, {39, 99}, {40, 5}, {43, 0}, {44, 0}};
        // Relative mode takes strength from the unit's own level, 10 plus the level, and ignores
        // the given experience and strength: 599 and 30 leave no trace here.
        QTest::newRow("relative, level 0") << true << 599 << 30 << 40 << 6 << 0 << true << 0
            << Changes{{31, 10}, {32, 1}, {35, 40}, {36, 6}, {37, 0}, {39, 0}, {40, 0}, {43, 0}, {44, 0}};
        // Experience 150 is stored as level 1 and 50 points, which makes strength 10 + 1 = 11.
        QTest::newRow("relative, 150, marks moved") << true << 0 << 0 << 1 << 2 << 3 << false << 150
            << Changes{{31, 11}, {32, 1}, {35, 1}, {36, 2}, {37, 3}, {39, 50}, {40, 1}, {43, 0}, {44, 1}};
        // Absolute mode replaces the unit's 120 by the given 599, stored as 99 points and level 5.
        QTest::newRow("absolute, first-run values") << false << 599 << 15 << 255 << 255 << 8 << true << 120
            << Changes{{31, 15}, {32, 1}, {35, 255}, {36, 255}, {37, 8}, {39, 99}, {40, 5}, {43, 0}, {44, 0}};
        QTest::newRow("absolute, strength 0") << false << 250 << 0 << 0 << 0 << 0 << false << 330
            << Changes{{31, 0}, {32, 1}, {35, 0}, {36, 0}, {37, 0}, {39, 50}, {40, 2}, {43, 0}, {44, 1}};
        // Values from a hand-edited settings file go in as their low 8 bits.
        QTest::newRow("absolute, out of range") << false << 30000 << 300 << 256 << -1 << 520 << true << 0
            << Changes{{31, 44}, {32, 1}, {35, 0}, {36, 255}, {37, 8}, {39, 0}, {40, 44}, {43, 0}, {44, 0}};
        // Division truncates towards zero: -1 / 100 is level 0 and the remainder -1 is stored as
        // 255.
        QTest::newRow("absolute, negative experience") << false << -1 << 10 << 1 << 1 << 1 << true << 0
            << Changes{{31, 10}, {32, 1}, {35, 1}, {36, 1}, {37, 1}, {39, 255}, {40, 0}, {43, 0}, {44, 0}};
    }
    void maxUnitRecord()
    {
        QFETCH(bool, relative);
        QFETCH(int, exp);
        QFETCH(int, str);
        QFETCH(int, fuel);
        QFETCH(int, ammo);
        QFETCH(int, ent);
        QFETCH(bool, moved);
        QFETCH(int, unitExp);
        QFETCH(Changes, changes);

        sample::UnitValues unit;
        unit.name = "Brightwater Armour";
        unit.unitClass = 4;
        unit.transport = 31;
        unit.x = 12;
        unit.y = 34;
        unit.strength = 7;
        unit.fuel = 17;
        unit.ammo = 3;
        unit.entrenchment = 2;
        unit.experience = unitExp;
        unit.movement = 6;
        // Starts from the opposite of the wanted state, so byte 44 has to change in each row.
        unit.moved = !moved;
        const TroupRecord before = sample::MakeUnit(unit, 21);
        // Make the bytes beside strength and moved differ from what the rules
        // store, so that the rules show.
        TroupRecord r = before;
        r.SetByte(32, 0x5A);
        r.SetByte(43, 0xA5);
        // Taken after the two marker bytes are set; whatever the row does not list must come out
        // as it is here.
        QByteArray expected = r.ToBytes();
        for (auto [offset, value] : changes) expected[offset] = char(value);

        MaxValues max;
        max.Relative = relative;
        max.Exp = qint16(exp);
        max.Str = qint16(str);
        max.Fuel = qint16(fuel);
        max.Ammo = qint16(ammo);
        max.Ent = qint16(ent);
        max.Moved = moved;
        MaxUnitRecord(r, max);
        QCOMPARE(r.ToBytes(), expected);
    }
};

QTEST_GUILESS_MAIN(TestUnitOps)
#include "tst_unitops.moc"
