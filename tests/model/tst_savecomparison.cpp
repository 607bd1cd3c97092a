// SPDX-License-Identifier: GPL-3.0-or-later
// Two saved games compared: prestige first, then unit by unit matched by
// slot (killed, revived, moved, class, each value old -> new), units listed
// in one game only, bytes that are not shown, saves of two scenarios, and
// reading the files.

#include "model/SaveComparison.h"
#include "support/CheckFixtures.h"
#include "support/ModelFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvik;
namespace checks = tarvik::test::checks;

namespace {

// Goes through the bytes a real save would have, so the comparison sees only what
// SnapshotFromBytes reads out of them. It stops with qFatal because QVERIFY can't be used in a
// function that returns a value.
SaveSnapshot snapshotOf(const sample::SavedGameBuilder& b, const QString& path = QString())
{
    SaveSnapshot s;
    if (SnapshotFromBytes(path, b.Bytes(), s).failed()) qFatal("fixture refused");
    return s;
}

// Supplies the class names that rows show after the number, as in "2 Panther". Callers keep the
// list in a local variable because CompareSaves takes its address.
TEquipList catalogue()
{
    TEquipList list;
    ParseEquipment(checks::Catalogue().Bytes(), list);
    return list;
}

// "slot side name: text" per row, as tarvik-cli words them.
QStringList rows(const SaveComparison& c)
{
    QStringList out;
    // Rows about no unit carry slot 0 and an empty name, which leaves the space before the colon
    // in "0 Allied : prestige". The side, name and text go into one arg() call, so a percent sign
    // inside a unit name is not taken for a placeholder.
    for (const Difference& d : c.differences)
        out << QStringLiteral("%1 %2 %3: %4")
                   .arg(d.slot)
                   .arg(d.side == Side::Allied ? QStringLiteral("Allied") : QStringLiteral("Axis"), d.unitName, d.Text());
    return out;
}

} // namespace

// Each test turns two games into snapshots, compares them and checks the differences as lines of
// text. Whole lists are compared, so a missing row, an extra row or a changed order fails as well
// as wrong wording.
class TestSaveComparison : public QObject {
    Q_OBJECT

private slots:
    void killMoveClassAndPrestige()
    {
        const TEquipList list = catalogue();
        const SaveComparison c = CompareSaves(snapshotOf(checks::DiffFirst()), snapshotOf(checks::DiffSecond()), &list);
        QVERIFY(c.SameScenario());
        QVERIFY(!c.Same());
        QVERIFY(c.ScenarioWarning().isEmpty());
        QCOMPARE(rows(c), (QStringList{
                              QStringLiteral("0 Allied : prestige: 1200 \u2192 1350"),
                              QStringLiteral("2 Axis Doomed Dragoons: killed: strength 10 \u2192 0"),
                              QStringLiteral("3 Allied Roving Rangers: moved: hex 10,12 \u2192 hex 11,13"),
                              QStringLiteral("4 Axis Changing Guard: class: 2 Panther \u2192 1 Rifles"),
                          }));
        // The list comparison above returns from the test on a mismatch, so entries 0 to 3 exist
        // here.
        QCOMPARE(c.differences[0].kind, DiffKind::Prestige);
        QCOMPARE(c.differences[1].kind, DiffKind::Killed);
        QCOMPARE(c.differences[2].kind, DiffKind::Position);
        // The coordinates are also kept as numbers beside the text: the move from 10,12 to 11,13
        // has oldY 12 and newY 13.
        QVERIFY(c.differences[2].IsMovement());
        QCOMPARE(c.differences[2].oldY, 12);
        QCOMPARE(c.differences[2].newY, 13);
        QCOMPARE(c.differences[3].kind, DiffKind::Class);

        // The other way round everything reads back; the killed unit is
        // revived. Without a catalogue classes are numbers.
        const SaveComparison back = CompareSaves(snapshotOf(checks::DiffSecond()), snapshotOf(checks::DiffFirst()), nullptr);
        QCOMPARE(rows(back), (QStringList{
                                 QStringLiteral("0 Allied : prestige: 1350 \u2192 1200"),
                                 QStringLiteral("2 Axis Doomed Dragoons: revived: strength 0 \u2192 10"),
                                 QStringLiteral("3 Allied Roving Rangers: moved: hex 11,13 \u2192 hex 10,12"),
                                 QStringLiteral("4 Axis Changing Guard: class: 1 \u2192 2"),
                             }));
    }

    void sameFile()
    {
        // The two snapshots are built separately, so they can only be found equal by their
        // content.
        const SaveComparison c = CompareSaves(snapshotOf(checks::DiffFirst()), snapshotOf(checks::DiffFirst()), nullptr);
        QVERIFY(c.Same());
        QVERIFY(c.differences.empty());
    }

    // Every value of a unit, each in its own row, in the order of the field
    // table; and rows of units listed in one game only.
    void everyValue()
    {
        sample::SavedGameBuilder a(checks::Scenario), b(checks::Scenario);
        auto u = checks::CleanTank("Busy Brigade");
        // Game a takes the unit before the edits and b after them, so the old values come from
        // CleanTank and the new ones from the lines below. All rows of the unit carry its name
        // from the second game, the row about the renaming included.
        a.SetUnit(5, u);
        u.name = "Busier Brigade";
        u.strength = 7;
        u.experience = 310;
        u.entrenchment = 3;
        u.fuel = 20;
        u.ammo = 4;
        // Only y changes, from 12 to 40, yet the row gives both hexes in full: 10,12 to 10,40.
        u.y = 40;
        // The flag is a value apart from the position, so this unit gets a "moved" row and a
        // "moved flag" row.
        u.moved = true;
        u.transport = checks::Truck;
        u.movement = 9;
        b.SetUnit(5, u);
        // Slot 6 is filled only in the first game and slot 7 only in the second. Each gives a
        // single row, "gone" or "appears", and no rows for its values.
        a.SetUnit(6, checks::CleanTank("Vanishing Corps"));
        b.SetUnit(7, checks::CleanTank("New Arrivals"));
        const TEquipList list = catalogue();
        QCOMPARE(rows(CompareSaves(snapshotOf(a), snapshotOf(b), &list)),
                 (QStringList{
                     QStringLiteral("5 Allied Busier Brigade: name: \"Busy Brigade\" \u2192 \"Busier Brigade\""),
                     QStringLiteral("5 Allied Busier Brigade: strength: 10 \u2192 7"),
                     QStringLiteral("5 Allied Busier Brigade: experience: 250 \u2192 310"),
                     QStringLiteral("5 Allied Busier Brigade: entrenchment: 0 \u2192 3"),
                     QStringLiteral("5 Allied Busier Brigade: fuel: 60 \u2192 20"),
                     QStringLiteral("5 Allied Busier Brigade: ammunition: 12 \u2192 4"),
                     QStringLiteral("5 Allied Busier Brigade: moved: hex 10,12 \u2192 hex 10,40"),
                     QStringLiteral("5 Allied Busier Brigade: moved flag: no \u2192 yes"),
                     QStringLiteral("5 Allied Busier Brigade: transport: none \u2192 3 Truck"),
                     QStringLiteral("5 Allied Busier Brigade: movement: 6 \u2192 9"),
                     QStringLiteral("6 Axis Vanishing Corps: gone"),
                     QStringLiteral("7 Allied New Arrivals: appears"),
                 }));
    }

    // Bytes the editor does not show still make two saves differ.
    void bytesNotShown()
    {
        sample::SavedGameBuilder a(checks::Scenario);
        a.SetUnit(1, checks::CleanTank("Quiet Company"));
        sample::SavedGameBuilder b = a;
        TroupRecord r = b.Unit(1);
        // Flipping all bits changes the byte whatever it held before. Byte 45 belongs to no value
        // that has a row, so it is reported only as a count.
        r.SetByte(45, quint8(r.Byte(45) ^ 0xFF));
        b.SetUnit(1, r);
        QByteArray bytes = b.Bytes();
        // Offset 300 lies behind the scenario byte at 211 and before the unit table at 10177. This
        // changed byte and the two appended ones make the 3 bytes outside the units.
        bytes[300] = char(bytes[300] ^ 1);
        bytes.append("xy");
        SaveSnapshot sa = snapshotOf(a), sb;
        QVERIFY(SnapshotFromBytes(QString(), bytes, sb).ok());
        const SaveComparison c = CompareSaves(sa, sb, nullptr);
        QVERIFY(!c.Same());
        QCOMPARE(rows(c), (QStringList{
                              QStringLiteral("1 Allied Quiet Company: 1 byte not shown differs"),
                              QStringLiteral("0 Allied : 3 bytes outside the units and prestige differ"),
                          }));
    }

    // Saves of two scenarios: compared slot by slot, with the warning.
    void twoScenarios()
    {
        sample::SavedGameBuilder a(checks::Scenario), b(16);
        a.SetUnit(1, checks::CleanTank("Clean Cuirassiers"));
        b.SetUnit(1, checks::CleanTank("Clean Cuirassiers"));
        const SaveComparison same = CompareSaves(snapshotOf(a), snapshotOf(b), nullptr);
        // A different scenario alone makes Same() false, even though the list of differences is
        // empty. Code that asks whether two saves are equal can't go by the list alone.
        QVERIFY(!same.SameScenario());
        QVERIFY(!same.Same());
        QVERIFY(same.differences.empty());
        QCOMPARE(same.ScenarioWarning(),
                 QStringLiteral("The saved games are of different scenarios (3 Crusader, 16 Overlord); "
                                "their units are compared by slot."));
        auto u = checks::CleanTank("Clean Cuirassiers");
        u.strength = 0;
        // The warning does not stop the comparison: slot 1 is still matched with slot 1 and its
        // loss reported.
        b.SetUnit(1, u);
        QCOMPARE(rows(CompareSaves(snapshotOf(a), snapshotOf(b), nullptr)),
                 QStringList{QStringLiteral("1 Allied Clean Cuirassiers: killed: strength 10 \u2192 0")});
    }

    void readingFiles()
    {
        QTemporaryDir dir;
        const QString path = test::writeFixture(dir, QStringLiteral("A.SAV"), checks::DiffFirst().Bytes());
        SaveSnapshot s;
        QVERIFY(ReadSnapshot(path, s).ok());
        QCOMPARE(s.path, path);
        QCOMPARE(s.scenario, checks::Scenario);
        // There is one entry for each slot, whether a unit stands in it or not.
        QCOMPARE(s.units.size(), size_t(413));
        QCOMPARE(s.prestige(Side::Allied), quint16(1200));

        const Outcome missing = ReadSnapshot(dir.filePath(QStringLiteral("none.sav")), s);
        QVERIFY(missing.failed());
        QCOMPARE(missing.text(), QStringLiteral("Error reading file."));
        // 100 bytes end before the scenario byte at offset 211, so the file is refused without its
        // scenario being known.
        const QString shortFile = test::writeFixture(dir, QStringLiteral("B.SAV"), QByteArray(100, 'x'));
        const Outcome refused = ReadSnapshot(shortFile, s);
        QVERIFY(refused.failed());
        QCOMPARE(refused.failure().message(), QStringLiteral("Error reading file."));
        QCOMPARE(s.path, path); // a refused file leaves the snapshot as it was
    }

    // The open game as edited, unsaved changes included, against its file.
    void documentAgainstItsFile()
    {
        QTemporaryDir dir;
        const QString path = test::writeFixture(dir, QStringLiteral("A.SAV"), checks::DiffFirst().Bytes());
        EditDocument doc;
        QVERIFY(doc.Open(path, {}).ok());
        QVERIFY(CompareSaves(SnapshotOf(doc), SnapshotOf(doc), nullptr).Same());
        // The record is a copy; the change reaches the document only through SetUnit below.
        TroupRecord r = doc.Unit(checks::MovedSlot);
        r.SetExperience(480);
        doc.SetUnit(checks::MovedSlot, r);
        doc.SetPrestige(Side::Axis, 950);
        SaveSnapshot file;
        // Nothing was saved after the edits, so the file still gives the old values, 900 prestige
        // and 250 experience.
        QVERIFY(ReadSnapshot(path, file).ok());
        QCOMPARE(rows(CompareSaves(file, SnapshotOf(doc), nullptr)),
                 (QStringList{QStringLiteral("0 Axis : prestige: 900 \u2192 950"),
                              QStringLiteral("3 Allied Roving Rangers: experience: 250 \u2192 480")}));
    }
};

// Runs the tests without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSaveComparison)
#include "tst_savecomparison.moc"
