// SPDX-License-Identifier: GPL-3.0-or-later
// The batch edit: its settings, which units a plan changes and how, and the
// refusals that leave every unit as it was.

#include "model/BatchEdit.h"
#include "model/EditDocument.h"
#include "support/UnitsFixture.h"

#include <QTest>

using namespace tarvik;
using Fx = tarvik::test::UnitsFixture;

// Qt Test calls init() before every test function and again before every data row, so each one
// starts with fresh fixture files and a newly opened document. That is why tests may apply a plan
// or overwrite the saved game without disturbing the next.
class TestBatchEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<Fx> files;
    std::unique_ptr<EditDocument> doc;

    // Runs the whole path from text to plan: parse the filter, parse the settings, then plan for
    // the slots that match. The first stage that fails ends it, and out is handed over only to the
    // last one, so after a parse error it is still as the caller made it. Nothing here writes to
    // the document; a test does that with ApplyPlan().
    Outcome plan(const QString& where, const QStringList& settings, UnitPlan& out)
    {
        UnitFilter filter;
        // A true result from Parse means the filter text was wrong. The short text "filter"
        // matches no message expected in refused_data(), so a bad filter cannot pass for the
        // refusal under test.
        if (UnitFilter::Parse(where, filter)) return Outcome(Failure::Kind::InvalidValue, QStringLiteral("filter"));
        std::vector<BatchSetting> parsed;
        if (Outcome o = ParseBatchSettings(settings, parsed); o.failed()) return o;
        return PlanBatch(*doc, MatchingSlots(*doc, filter), parsed, out);
    }

private slots:
    void init()
    {
        files = std::make_unique<Fx>();
        doc = std::make_unique<EditDocument>();
        QVERIFY(doc->LoadEquipment(files->equipPath).ok());
        QVERIFY(doc->Open(files->gamePath, {}).ok());
    }

    // Every matching unit gets exactly the bytes of its settings; no other
    // unit and no other byte changes.
    void axisTanks()
    {
        UnitPlan p;
        // The number is the same for every unit, while cap is worked out unit by unit from its
        // class, hence the three different fuel values below.
        QVERIFY(plan(QStringLiteral("side=axis type=Tank"), {QStringLiteral("exp=300"), QStringLiteral("fuel=cap")}, p).ok());
        QList<int> planned;
        for (const PlannedUnit& u : p.units) planned << u.slot;
        QCOMPARE(planned, (QList<int>{2, 4, 8}));
        ApplyPlan(*doc, p);
        // The expected bytes come from a newly built fixture, not from the document, so a wrong
        // change cannot slip into both sides of the comparison.
        const sample::SavedGameBuilder game = Fx::Game();
        // Goes over all 413 slots, not just the planned three, to catch a write to a unit outside
        // the filter.
        for (int slot = 1; slot <= 413; ++slot) {
            QByteArray expected = game.Unit(slot).ToBytes();
            if (slot == 2 || slot == 4 || slot == 8) {
                // Experience is split over two bytes: 300 is 3 full hundreds in byte 40 and a rest
                // of 0 in byte 39.
                expected[39] = 0;                                   // ExpPoints
                expected[40] = 3;                                   // ExpLevel
                expected[35] = char(slot == 2 ? 60 : slot == 4 ? 70 : 50); // the class's FUEL
            }
            QCOMPARE(doc->Unit(qint16(slot)).ToBytes(), expected);
        }
        // One change row per value that changed.
        QCOMPARE(int(p.Changes().size()), 6);
        // Rows begin with the lowest slot and, within it, the setting given first: slot 2,
        // experience, 250 to 300.
        QCOMPARE(p.Changes().front().slot, qint16(2));
        QCOMPARE(*p.Changes().front().field, FieldId::Experience);
        QCOMPARE(p.Changes().front().before, 250);
        QCOMPARE(p.Changes().front().after, 300);
    }

    // The field travels as an int and values() casts it back to FieldId. Each row applies one
    // setting to one slot and names the value read afterwards.
    void values_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("number") << "ent=5" << 2 << int(FieldId::Entrenchment) << 5;
        QTest::newRow("plus") << "exp=+100" << 2 << int(FieldId::Experience) << 350;
        // Slot 2 starts with 250, so the sum would be 750; a step is cut to the limit of 599
        // instead of being refused.
        QTest::newRow("plus kept within the limits") << "exp=+500" << 2 << int(FieldId::Experience) << 599;
        QTest::newRow("minus kept within the limits") << "fuel=-20" << 2 << int(FieldId::Fuel) << 0;
        // The result of 40 lies above the upper limit of 30. Simply clamping the sum would give
        // 30, and a plus would then have taken strength away.
        QTest::newRow("plus never lowers a value above the limits") << "str=+1" << 8 << int(FieldId::Strength) << 40;
        // A minus has no such exception: the result is brought down to the limit of 30.
        QTest::newRow("minus from above the limits") << "str=-1" << 8 << int(FieldId::Strength) << 30;
        QTest::newRow("max") << "str=max" << 2 << int(FieldId::Strength) << 30;
        // The capitals show that the keyword is read without regard to case.
        QTest::newRow("max of entrenchment") << "ent=MAX" << 2 << int(FieldId::Entrenchment) << 8;
        QTest::newRow("cap of ammo") << "ammo=cap" << 2 << int(FieldId::Ammunition) << 20;
        QTest::newRow("long name") << "ammunition=7" << 2 << int(FieldId::Ammunition) << 7;
        QTest::newRow("moved yes") << "moved=yes" << 2 << int(FieldId::Moved) << 1;
        QTest::newRow("moved 0") << "moved=0" << 8 << int(FieldId::Moved) << 0;
        QTest::newRow("class") << "class=3" << 2 << int(FieldId::Class) << 3;
        QTest::newRow("transport") << "transport=6" << 2 << int(FieldId::Transport) << 6;
    }
    void values()
    {
        QFETCH(QString, setting);
        QFETCH(int, slot);
        QFETCH(int, field);
        QFETCH(int, value);
        UnitPlan p;
        QVERIFY(plan(QStringLiteral("slot=%1").arg(slot), {setting}, p).ok());
        ApplyPlan(*doc, p);
        // Reads the value from the document, not from the plan, so the row covers planning and
        // applying together.
        QCOMPARE(FieldValue(doc->Unit(qint16(slot)), FieldId(field)), value);
    }

    // Movement is stored in the unit itself, so a new class has to bring its own along. The check
    // reads the plan before it is applied: the after record must already hold both changes.
    void classBringsMovement()
    {
        UnitPlan p;
        QVERIFY(plan(QStringLiteral("slot=2"), {QStringLiteral("class=3")}, p).ok());
        QCOMPARE(p.units.front().after.Movement(), quint8(6));
    }

    // A value equal to the present one leaves the bytes alone: strength is
    // not stored again (which would set the byte after it).
    void unchangedIsNotStored()
    {
        TroupRecord rec = Fx::Game().Unit(2);
        // Storing a strength writes 1 to this byte. With 7 there, storing the present 12 once more
        // would show up as a changed byte, and the plan would not be empty.
        rec.SetByte(32, 7);
        sample::SavedGameBuilder game = Fx::Game();
        game.SetUnit(2, rec);
        QVERIFY(game.WriteTo(files->gamePath));
        QVERIFY(doc->Open(files->gamePath, {}).ok());
        UnitPlan p;
        // Both settings name the values slot 2 already has. The plan succeeds and is empty: having
        // nothing to change is not a failure.
        QVERIFY(plan(QStringLiteral("slot=2"), {QStringLiteral("str=12"), QStringLiteral("moved=no")}, p).ok());
        QVERIFY(p.IsEmpty());
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown field") << QStringList{"fule=5"} << "unknown field 'fule', did you mean fuel?";
        // A plain number outside the limits is refused, unlike a step such as exp=+500, which is
        // cut to the limit.
        QTest::newRow("out of range") << QStringList{"str=45"} << "str=45: Value must be between 0 and 30";
        QTest::newRow("not a value") << QStringList{"fuel=lots"} << "fuel=lots: the value is a number, +N, -N, max or cap";
        QTest::newRow("cap elsewhere") << QStringList{"str=cap"} << "str=cap: cap is only for fuel and ammo";
        QTest::newRow("step of a class") << QStringList{"class=+1"} << "class=+1: class takes an equipment number";
        QTest::newRow("moved") << QStringList{"moved=maybe"} << "moved=maybe: moved is 0 or 1, no or yes";
        // A repeated field is an error; neither the first nor the last value wins.
        QTest::newRow("twice") << QStringList{"fuel=1", "fuel=2"} << "fuel is given twice";
        QTest::newRow("no assignment") << QStringList{"fuel"} << "'fuel' is not FIELD=VALUE";
        QTest::newRow("nothing") << QStringList{} << "give at least one FIELD=VALUE";
        // ParseBatchSettings() is not given the document, so only PlanBatch() can find this one,
        // by looking into the loaded equipment.
        QTest::newRow("no such class") << QStringList{"class=99"} << "class=99: the equipment file has no entry 99";
    }
    void refused()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, message);
        UnitPlan p;
        const Outcome o = plan(QString(), settings, p);
        QVERIFY(o.failed());
        // Compares the full text, so rewording a message means changing its row too.
        QCOMPARE(o.text(), message);
        QVERIFY(p.IsEmpty());
    }

    // A cap needs the unit's class in the catalogue; one unit without it
    // refuses the whole batch.
    void capWithoutClass()
    {
        sample::SavedGameBuilder game = Fx::Game();
        // Class 77 has no entry in the catalogue, so there is no fuel capacity to look up for this
        // unit.
        sample::UnitValues u = Fx::Unit("Lost Tank", 77, 5, 0, 1, 1, 1, 1);
        game.SetUnit(10, u);
        QVERIFY(game.WriteTo(files->gamePath));
        QVERIFY(doc->Open(files->gamePath, {}).ok());
        UnitPlan p;
        // The filter also takes in Axis units whose cap can be worked out, such as slots 2, 4 and
        // 8. The plan must stay empty for them as well.
        const Outcome o = plan(QStringLiteral("side=axis"), {QStringLiteral("fuel=cap")}, p);
        QVERIFY(o.failed());
        QCOMPARE(o.text(), QStringLiteral("fuel=cap: the class of slot 10 \"Lost Tank\" (77) is not in the equipment file"));
        QVERIFY(p.IsEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBatchEdit)
#include "tst_batchedit.moc"
