// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of a saved game's units: each kind of finding with its grade
// and suggested value, the units that are not checked, the checks without a
// catalogue, and the mends Fix plans.

#include "model/UnitChecks.h"
#include "support/CheckFixtures.h"

#include <QTest>

using namespace tarvik;
namespace checks = tarvik::test::checks;

namespace {

// Sends the fixture through ParseEquipment, so the tests hold a list as the parser builds it.
// Tests pass the result to CheckUnits by address, which is why they keep it in a named local.
TEquipList catalogue()
{
    TEquipList list;
    ParseEquipment(checks::Catalogue().Bytes(), list);
    return list;
}

// Writes the builder out as bytes and parses them back, so the checks see units as they come out
// of a saved game. The SavedGameInfo is needed for the call only and is dropped.
TTroupList unitsOf(const sample::SavedGameBuilder& save)
{
    TTroupList units;
    SavedGameInfo info;
    // QVERIFY returns without a value and so can't be used in a function that returns one; qFatal
    // ends the whole program instead. Going on with a refused fixture could leave no units, and
    // the cases that expect no finding would then pass for nothing.
    if (ParseSavedGame(save.Bytes(), units, info, {}).failed()) qFatal("fixture refused");
    return units;
}

// One unit in slot 1 of an otherwise empty save.
TTroupList unitAlone(const sample::UnitValues& u)
{
    sample::SavedGameBuilder b(checks::Scenario);
    // Slot 1 is the number that starts the expected rows of oneUnit_data and that
    // mendsOfChosenFindings looks up.
    b.SetUnit(1, u);
    return unitsOf(b);
}

// Turns each finding into one line of slot, grade, kind, found value, suggested value and unit
// name, with "-" where nothing is suggested, as in "1 suspicious movement_differs 5 6 Test Unit".
// No findings give an empty string, which compares equal to the QString() of the clean rows. Side
// and text are left out, so they need checks of their own.
QString describe(const std::vector<Finding>& findings)
{
    QStringList lines;
    // Each arg call fills the lowest markers still open. The unit name goes in with the last call,
    // so a percent sign in a name is not taken for a marker.
    for (const Finding& f : findings)
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(f.slot)
                     .arg(GradeName(f.grade), KindName(f.kind))
                     .arg(f.found)
                     .arg(f.suggested ? QString::number(*f.suggested) : QStringLiteral("-"), f.unitName);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Lets QTest carry the type through its data table by way of QVariant. It has to stand at global
// scope and ahead of the addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(sample::UnitValues)

class TestUnitChecks : public QObject {
    Q_OBJECT

private slots:
    // Each case changes one thing of a clean unit; the finding it gives
    // (slot, grade, kind, found, suggested), or none.
    void oneUnit_data()
    {
        // Column names and types must match the QFETCH lines in oneUnit, which are looked up at
        // run time.
        QTest::addColumn<sample::UnitValues>("unit");
        QTest::addColumn<QString>("expected");
        const auto base = checks::CleanTank("Test Unit");
        // Works on a copy of base, so a change made for one row can't leak into the next.
        auto with = [&](auto change) {
            sample::UnitValues u = base;
            change(u);
            return u;
        };
        // Shows that the base unit gives no finding by itself, so what the other rows report comes
        // from their own change.
        QTest::newRow("clean") << base << QString();
        QTest::newRow("class without entry")
            << with([](auto& u) { u.unitClass = checks::NoEntry; })
            << QStringLiteral("1 invalid unknown_class 9 - Test Unit");
        QTest::newRow("class 0") << with([](auto& u) { u.unitClass = 0; })
                                 << QStringLiteral("1 invalid unknown_class 0 - Test Unit");
        QTest::newRow("transport without entry")
            << with([](auto& u) { u.transport = checks::NoEntry; })
            << QStringLiteral("1 invalid unknown_transport 9 - Test Unit");
        QTest::newRow("land transport") << with([](auto& u) { u.transport = checks::Truck; }) << QString();
        QTest::newRow("air transport") << with([](auto& u) { u.transport = checks::Glider; }) << QString();
        QTest::newRow("naval transport") << with([](auto& u) { u.transport = checks::Barge; }) << QString();
        // Transport 6 has an entry, so it is not unknown; only its type is wrong, which is graded
        // suspicious and not invalid.
        QTest::newRow("transport of no transport type")
            << with([](auto& u) { u.transport = checks::Flak; })
            << QStringLiteral("1 suspicious not_a_transport 6 - Test Unit");
        QTest::newRow("a tank as transport")
            << with([](auto& u) { u.transport = checks::Panther; })
            << QStringLiteral("1 suspicious not_a_transport 2 - Test Unit");
        QTest::newRow("strength 45") << with([](auto& u) { u.strength = 45; })
                                     << QStringLiteral("1 invalid out_of_range 45 - Test Unit");
        // The upper end of the range 0 to 30 is itself allowed.
        QTest::newRow("strength 30") << with([](auto& u) { u.strength = 30; }) << QString();
        QTest::newRow("experience 600") << with([](auto& u) { u.experience = 600; })
                                        << QStringLiteral("1 invalid out_of_range 600 - Test Unit");
        QTest::newRow("entrenchment 9") << with([](auto& u) { u.entrenchment = 9; })
                                        << QStringLiteral("1 invalid out_of_range 9 - Test Unit");
        // The found value is still 256 after the trip through the file's bytes; read as a single
        // byte it would come back as 0.
        QTest::newRow("x 256") << with([](auto& u) { u.x = 256; })
                               << QStringLiteral("1 invalid out_of_range 256 - Test Unit");
        // Movement has to equal the MVT, so 5 and 7 are both reported against 6. Fuel and
        // ammunition are reported only when above the catalogue's figure.
        QTest::newRow("movement below MVT") << with([](auto& u) { u.movement = 5; })
                                            << QStringLiteral("1 suspicious movement_differs 5 6 Test Unit");
        QTest::newRow("movement above MVT") << with([](auto& u) { u.movement = 7; })
                                            << QStringLiteral("1 suspicious movement_differs 7 6 Test Unit");
        QTest::newRow("fuel above FUEL") << with([](auto& u) { u.fuel = 61; })
                                         << QStringLiteral("1 suspicious fuel_above_capacity 61 60 Test Unit");
        QTest::newRow("fuel below FUEL") << with([](auto& u) { u.fuel = 1; }) << QString();
        QTest::newRow("ammunition above AMM") << with([](auto& u) { u.ammo = 13; })
                                              << QStringLiteral("1 suspicious ammunition_above_capacity 13 12 Test Unit");
        // With no entry there is no MVT, FUEL or AMM to hold the unit to.
        QTest::newRow("no entry, nothing to compare")
            << with([](auto& u) {
                   u.unitClass = checks::NoEntry;
                   // Against class 2, with MVT 6 and FUEL 60, this movement and the fuel below
                   // would each give a finding.
                   u.movement = 1;
                   u.fuel = 250;
               })
            << QStringLiteral("1 invalid unknown_class 9 - Test Unit");
        QTest::newRow("dead: ranges only")
            << with([](auto& u) {
                   // Strength 0 lies within its range, so it gives no finding itself, but it turns
                   // the catalogue checks off: class 9 and transport 6 go unreported. Entrenchment
                   // 12 shows that the unit is still checked for ranges.
                   u.strength = 0;
                   u.unitClass = checks::NoEntry;
                   u.transport = checks::Flak;
                   u.entrenchment = 12;
               })
            << QStringLiteral("1 invalid out_of_range 12 - Test Unit");
        QTest::newRow("not listed") << with([](auto& u) {
            // The name beginning with a bracket sets this unit apart: strength 45 and class 9 are
            // both reported for "Test Unit". Here even the range check stays silent.
            u.name = "(Hidden";
            u.strength = 45;
            u.unitClass = checks::NoEntry;
        }) << QString();
    }
    void oneUnit()
    {
        QFETCH(sample::UnitValues, unit);
        QFETCH(QString, expected);
        const TEquipList list = catalogue();
        QCOMPARE(describe(CheckUnits(unitAlone(unit), &list)), expected);
    }

    // The save with each kind once: one row each, in slot order, with the
    // texts a player reads.
    void everyFinding()
    {
        const TEquipList list = catalogue();
        const std::vector<Finding> findings = CheckUnits(unitsOf(checks::SaveWithEveryFinding()), &list);
        QCOMPARE(describe(findings), QStringLiteral("2 invalid unknown_class 9 - Ghost Hussars\n"
                                                    "3 invalid unknown_transport 9 - Lost Lancers\n"
                                                    "4 invalid out_of_range 45 - Iron Wolves\n"
                                                    "5 suspicious not_a_transport 6 - Odd Carriers\n"
                                                    "6 suspicious movement_differs 5 6 Slow Panthers\n"
                                                    "7 suspicious fuel_above_capacity 61 60 Thirsty Tanks\n"
                                                    "8 suspicious ammunition_above_capacity 13 12 Heavy Guns"));
        // Texts come in the same order as the rows above.
        QStringList texts;
        for (const Finding& f : findings) texts << f.text;
        QCOMPARE(texts, (QStringList{
                            QStringLiteral("class 9 is not in the catalogue"),
                            QStringLiteral("transport 9 is not in the catalogue"),
                            QStringLiteral("strength 45 is outside its range 0\u201330"),
                            QStringLiteral("transport 6 Flak is of type Anti-aircraft, not a transport"),
                            QStringLiteral("movement 5 is not the MVT 6 of 2 Panther"),
                            QStringLiteral("fuel 61 is above the FUEL 60 of 2 Panther"),
                            QStringLiteral("ammunition 13 is above the AMM 12 of 2 Panther"),
                        }));
        // The comparison of rows has already ended the test if there were not seven findings, so
        // these indexes exist.
        QCOMPARE(findings[0].side, Side::Axis);
        QCOMPARE(findings[1].side, Side::Allied);
    }

    void cleanSave()
    {
        const TEquipList list = catalogue();
        // The same save gives four findings in emptyCatalogue, so the silence here is owed to the
        // catalogue's entries and not to units being passed over.
        QVERIFY(CheckUnits(unitsOf(checks::CleanSave()), &list).empty());
    }

    // Without a catalogue the ranges are still checked, nothing else.
    void noCatalogue()
    {
        // A null catalogue turns the catalogue checks off, while an empty one makes each class
        // unknown, as emptyCatalogue shows. Of the seven findings only strength 45 is left.
        QCOMPARE(describe(CheckUnits(unitsOf(checks::SaveWithEveryFinding()), nullptr)),
                 QStringLiteral("4 invalid out_of_range 45 - Iron Wolves"));
    }

    // An empty catalogue is one that has no entry of any class.
    void emptyCatalogue()
    {
        const TEquipList empty;
        const std::vector<Finding> findings = CheckUnits(unitsOf(checks::CleanSave()), &empty);
        // Slot 3 gives two rows, class before transport, so one unit can have several findings.
        QCOMPARE(describe(findings), QStringLiteral("1 invalid unknown_class 2 - Clean Cuirassiers\n"
                                                    "2 invalid unknown_class 2 - Tidy Grenadiers\n"
                                                    "3 invalid unknown_class 1 - Riding Rifles\n"
                                                    "3 invalid unknown_transport 4 - Riding Rifles"));
    }

    // Fix on every finding: movement, fuel and ammunition are set to the
    // catalogue's values by the encoding rules; the invalid numbers stay.
    void mendsOfEveryFinding()
    {
        const TEquipList list = catalogue();
        const auto save = checks::SaveWithEveryFinding();
        const TTroupList units = unitsOf(save);
        const std::vector<UnitMend> mends = PlanMends(CheckUnits(units, &list), units);
        // Seven findings give three mends, since only those in slots 6, 7 and 8 carry a suggested
        // value.
        QCOMPARE(mends.size(), size_t(3));

        QCOMPARE(mends[0].slot, qint16(checks::MovementSlot));
        // The expected record is the unit's own bytes with the mended ones replaced, so comparing
        // it whole also shows that nothing else was touched.
        QByteArray expected = save.Unit(checks::MovementSlot).ToBytes();
        // A movement mend settles two bytes, 6 at 41 and 0 at 42; fuel and ammunition take one
        // each, at 35 and 36.
        expected[41] = char(6);
        expected[42] = char(0);
        QCOMPARE(mends[0].after.ToBytes(), expected);
        QCOMPARE(mends[0].before.ToBytes(), save.Unit(checks::MovementSlot).ToBytes());

        QCOMPARE(mends[1].slot, qint16(checks::FuelSlot));
        expected = save.Unit(checks::FuelSlot).ToBytes();
        expected[35] = char(60);
        QCOMPARE(mends[1].after.ToBytes(), expected);

        QCOMPARE(mends[2].slot, qint16(checks::AmmoSlot));
        expected = save.Unit(checks::AmmoSlot).ToBytes();
        expected[36] = char(12);
        QCOMPARE(mends[2].after.ToBytes(), expected);

        // Once mended, the same checks find only what has no value to mend.
        TTroupList mended = units;
        for (const UnitMend& m : mends) {
            QVERIFY(mended.FindBySlot(m.slot));
            QVERIFY(mended.SetCurrent(m.after, m.slot));
        }
        for (const Finding& f : CheckUnits(mended, &list)) QVERIFY(!IsMendable(f));
        // Slots 2 to 5 remain, seven less three. The count also proves that the loop above had
        // findings to look at.
        QCOMPARE(CheckUnits(mended, &list).size(), size_t(4));
    }

    // Two findings of one unit make one mend; a finding not chosen is not
    // mended; one whose value changed since the check is left alone.
    void mendsOfChosenFindings()
    {
        const TEquipList list = catalogue();
        auto u = checks::CleanTank("Worn Tanks");
        u.movement = 2;
        u.fuel = 99;
        u.ammo = 50;
        TTroupList units = unitAlone(u);
        const std::vector<Finding> findings = CheckUnits(units, &list);
        QCOMPARE(findings.size(), size_t(3));

        // Relies on the order movement, fuel, ammunition within one unit. Ammunition is the
        // finding left out, so it stays at 50 while movement goes from 2 to 6 and fuel from 99 to
        // 60.
        std::vector<UnitMend> mends = PlanMends({findings[0], findings[1]}, units);
        QCOMPARE(mends.size(), size_t(1));
        QCOMPARE(int(mends[0].after.Movement()), 6);
        QCOMPARE(int(mends[0].after.Fuel()), 60);
        QCOMPARE(int(mends[0].after.Ammo()), 50);

        TroupRecord changed = units.At(0).rec;
        // 70 is still above the FUEL of 60 but is no longer the 99 that the finding recorded.
        changed.SetFuel(70);
        QVERIFY(units.FindBySlot(1));
        QVERIFY(units.SetCurrent(changed, 1));
        // These are the old findings against the changed list. The fuel finding is stale and 70
        // stays, while ammunition still holds its 50 and is brought down to 12 in the same single
        // mend.
        mends = PlanMends(findings, units);
        QCOMPARE(mends.size(), size_t(1));
        QCOMPARE(int(mends[0].after.Fuel()), 70);
        QCOMPARE(int(mends[0].after.Ammo()), 12);

        // Invalid findings alone plan nothing.
        const std::vector<Finding> invalid = CheckUnits(unitsOf(checks::SaveWithEveryFinding()), nullptr);
        QVERIFY(PlanMends(invalid, units).empty());
    }
};

// Supplies a main that needs no display and runs the private slots. As the Q_OBJECT class lives in
// a .cpp, moc's output has to be included after it.
QTEST_GUILESS_MAIN(TestUnitChecks)
#include "tst_unitchecks.moc"
