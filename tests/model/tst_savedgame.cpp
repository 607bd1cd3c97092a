// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games: the unit record's encoding rules, the slot rules, the unit
// list's cursor, the scenario table and reading the file.

#include "support/Privileges.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "core/GameFile.h"
#include "support/FailingFileLayer.h"
#include "support/ModelFiles.h"
#include "support/ReadOnlyFile.h"
#include "tools/SampleData.h"

#include <QTemporaryDir>
#include <QTest>


using namespace tarvik;
using tarvik::sample::SavedGameBuilder;
using tarvik::test::RecordedUnits;

namespace {
// Fills every byte from a fixed seed, so records are the same in each run. A setter that touches a
// byte outside its own field then shows up, which a record full of zeros could hide when the stray
// write is a zero.
TroupRecord patterned()
{
    TroupRecord r;
    for (int i = 0; i < TroupRecord::Size; ++i) r.SetByte(i, sample::PatternByte(i, 5));
    return r;
}

// The bytes outside the name and strength keep the pattern. The default strength of 10 makes a
// living unit; passing 0 makes a dead one.
TroupRecord withName(const QByteArray& name, int strength = 10)
{
    TroupRecord r = patterned();
    r.SetNameBytes(name);
    r.SetStrength(strength);
    return r;
}

// Does for a whole file what patterned() does for a record: bytes that no test sets hold known
// values other than a plain run of zeros.
QByteArray pattern(qint64 size, quint32 seed)
{
    QByteArray b(size, '\0');
    for (qint64 i = 0; i < size; ++i) b[i] = char(sample::PatternByte(i, seed));
    return b;
}

using Changes = QList<QPair<int, int>>; // offset, value
} // namespace

// Lets the alias be the type of a data column for addColumn and QFETCH. The macro has to stand at
// global scope, so it follows the end of the unnamed namespace.
Q_DECLARE_METATYPE(Changes)

class TestSavedGame : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // The directory lasts as long as the test object and is shared by its tests. Data rows reuse
    // one file name, so each row writes its own bytes before reading.
    QString writeFile(const QString& name, const QByteArray& bytes) { return test::writeFixture(dir, name, bytes); }

private slots:
    // The faults are shared state outside this class. Qt Test calls init and cleanup around every
    // data row, so a check that fails and returns early can't leave a fault set for the next one.
    void init() { test::clearFaults(); }
    void cleanup() { test::clearFaults(); }

    // --- the record ---

    void encodingRules_data()
    {
        // The op text selects the setter in encodingRules(), and changes lists each offset with
        // the byte it must hold afterwards. A byte that is not listed must stay as it was.
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("value");
        QTest::addColumn<Changes>("changes");
        // Experience is stored in base 100, not 256: the remainder goes in byte 39 and the
        // hundreds in byte 40. So 250 becomes 50 and 2, and 599 becomes 99 and 5.
        QTest::newRow("experience 250") << "exp" << 250 << Changes{{39, 50}, {40, 2}};
        QTest::newRow("experience 599") << "exp" << 599 << Changes{{39, 99}, {40, 5}};
        QTest::newRow("experience 0") << "exp" << 0 << Changes{{39, 0}, {40, 0}};
        QTest::newRow("experience 100") << "exp" << 100 << Changes{{39, 0}, {40, 1}};
        // Setting the strength also writes 1 into byte 32, even for strength 0. Reading ignores
        // that byte, as readingRules() checks.
        QTest::newRow("strength 0") << "str" << 0 << Changes{{31, 0}, {32, 1}};
        QTest::newRow("strength 15") << "str" << 15 << Changes{{31, 15}, {32, 1}};
        // 0x1FF is 511. Only 0xFF is kept, and the ninth bit is dropped, not carried: byte 32
        // holds its usual 1 because the setter always puts it there.
        QTest::newRow("strength, low 8 bits") << "str" << 0x1FF << Changes{{31, 0xFF}, {32, 1}};
        QTest::newRow("movement 7") << "mov" << 7 << Changes{{41, 7}, {42, 0}};
        // The flag itself is byte 44; byte 43 is cleared in both cases.
        QTest::newRow("not moved") << "moved" << 0 << Changes{{43, 0}, {44, 0}};
        QTest::newRow("moved") << "moved" << 1 << Changes{{43, 0}, {44, 1}};
        // Two-byte values are stored low byte first: 0x1234 puts 0x34 at 21 and 0x12 at 22.
        QTest::newRow("class") << "class" << 0x1234 << Changes{{21, 0x34}, {22, 0x12}};
        QTest::newRow("transport") << "transport" << 0x0102 << Changes{{23, 0x02}, {24, 0x01}};
        // 300 is 256 + 44, so byte 27 gets 44 and byte 28 gets 1.
        QTest::newRow("x") << "x" << 300 << Changes{{27, 300 & 0xFF}, {28, 1}};
        QTest::newRow("y") << "y" << 65535 << Changes{{29, 0xFF}, {30, 0xFF}};
        // Fuel, ammunition and entrenchment take one byte each and lie side by side, so a two-byte
        // write to one would damage its neighbour and fail the comparison.
        QTest::newRow("fuel") << "fuel" << 255 << Changes{{35, 255}};
        QTest::newRow("ammo") << "ammo" << 6 << Changes{{36, 6}};
        QTest::newRow("entrenchment") << "ent" << 8 << Changes{{37, 8}};
    }
    void encodingRules()
    {
        QFETCH(QString, op);
        QFETCH(int, value);
        QFETCH(Changes, changes);
        const TroupRecord before = patterned();
        TroupRecord r = before;
        if (op == "exp") r.SetExperience(value);
        else if (op == "str") r.SetStrength(value);
        else if (op == "mov") r.SetMovement(quint16(value));
        else if (op == "moved") r.SetMoved(value != 0);
        else if (op == "class") r.SetUnitClass(quint16(value));
        else if (op == "transport") r.SetTransport(quint16(value));
        else if (op == "x") r.SetXCoord(quint16(value));
        else if (op == "y") r.SetYCoord(quint16(value));
        else if (op == "fuel") r.SetFuel(value);
        else if (op == "ammo") r.SetAmmo(value);
        else if (op == "ent") r.SetEntrenchment(value);
        else QFAIL("unknown op");

        // The expected record is the untouched one with only the listed bytes replaced. Comparing
        // all bytes checks both the encoding and that the setter left the rest alone.
        QByteArray expected = before.ToBytes();
        for (auto [offset, v] : changes) expected[offset] = char(v);
        QCOMPARE(r.ToBytes(), expected);
    }

    void readingRules()
    {
        // The bytes are set directly and not through the setters, so an error made alike in
        // writing and reading can't cancel itself out. Here 2 * 100 + 50 gives 250.
        TroupRecord r = patterned();
        r.SetByte(39, 50);
        r.SetByte(40, 2);
        QCOMPARE(r.Experience(), 250);
        r.SetByte(31, 0);
        r.SetByte(32, 9); // the byte after strength is not read
        QCOMPARE(r.Strength(), 0);
        QVERIFY(!IsAlive(r));
        // A unit is alive as soon as its strength is not zero; 1 is the smallest such value.
        // Before this, byte 32 held 9, which would have made the strength 2304 if both bytes were
        // read as one word.
        r.SetByte(31, 1);
        QVERIFY(IsAlive(r));
        r.SetByte(44, 1);
        QVERIFY(r.Moved());
        r.SetByte(44, 2); // only 1 reads as moved
        QVERIFY(!r.Moved());
        // Byte 43 has no say in the flag: a 1 there with 0 in byte 44 still reads as not moved.
        r.SetByte(43, 1);
        r.SetByte(44, 0);
        QVERIFY(!r.Moved());
    }

    void name_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        // The length 14 is given because the literal holds a zero byte, where a plain conversion
        // from a C string would stop. The "zz" behind it must not show in the name.
        QTest::newRow("ended by zero") << QByteArray("Iron Wolves\0zz", 14) << "Iron Wolves";
        QTest::newRow("empty slot") << QByteArray(1, '\0') << "";
        // A name may fill all 21 bytes and then has no zero to end it. Reading has to stop at the
        // field's width, since the class follows at byte 21.
        QTest::newRow("21 bytes, no zero") << QByteArray(21, 'N') << QString(21, QLatin1Char('N'));
        QTest::newRow("Latin-1") << QByteArray("\xc4sgard\0", 7) << QString::fromUtf8("Äsgard");
    }
    void name()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        TroupRecord r = patterned();
        r.Assign(bytes);
        r.SetByte(21, 'X'); // class bytes are never part of the name
        QCOMPARE(r.Name(), name);
    }

    // --- slot rules ---

    void listed_data()
    {
        QTest::addColumn<int>("firstByte");
        QTest::addColumn<bool>("listed");
        // A slot counts as listed if its name starts with a space, a digit or an unaccented
        // letter. These are the ends of each range.
        for (char c : {' ', '0', '9', 'A', 'Z', 'a', 'z', 'm'})
            QTest::newRow(qPrintable(QStringLiteral("'%1'").arg(QLatin1Char(c)))) << int(uchar(c)) << true;
        // Mostly the neighbours just outside those ranges: '/' and ':' around the digits, '@' and
        // '[' around the capitals, '`' and '{' around the small letters. 0xC4 is a letter in a
        // name, but a name that starts with it is not listed.
        for (int c : std::initializer_list<int>{0, '-', '(', '/', ':', '@', '[', '`', '{', '~', 0x7F, 0x80, 0xC4, 0xFF})
            QTest::newRow(qPrintable(QStringLiteral("0x%1").arg(c, 2, 16, QLatin1Char('0')))) << c << false;
    }
    void listed()
    {
        QFETCH(int, firstByte);
        QFETCH(bool, listed);
        // The "x" is only a place for the byte under test; the rest of the record is the same in
        // every row.
        TroupRecord r = withName("xUnit");
        r.SetByte(0, quint8(firstByte));
        QCOMPARE(IsListed(r), listed);
    }

    void side()
    {
        // Odd slots are Allied and even ones Axis, up to the last slot, 413.
        QCOMPARE(SideOfSlot(1), Side::Allied);
        QCOMPARE(SideOfSlot(2), Side::Axis);
        QCOMPARE(SideOfSlot(412), Side::Axis);
        QCOMPARE(SideOfSlot(413), Side::Allied);
    }

    // --- the list ---

    // A lookup by name takes the first entry whose bytes before the first
    // zero byte are exactly the name's Latin-1 bytes.
    void findByNameMatchesTheStoredBytes_data()
    {
        QTest::addColumn<QList<QByteArray>>("stored");
        QTest::addColumn<QString>("name");
        // Counted from 1; 0 means that nothing may be found.
        QTest::addColumn<int>("index");
        const QByteArray full21("ABCDEFGHIJKLMNOPQRSTU");
        QTest::newRow("first of two") << QList<QByteArray>{"Tiger", "Tiger"} << "Tiger" << 1;
        QTest::newRow("case counts") << QList<QByteArray>{"tiger", "Tiger"} << "Tiger" << 2;
        QTest::newRow("a stored name is no prefix") << QList<QByteArray>{"Tigers"} << "Tiger" << 0;
        QTest::newRow("a longer name") << QList<QByteArray>{"Tiger"} << "Tigers" << 0;
        QTest::newRow("bytes after the zero byte") << QList<QByteArray>{QByteArray("Ab\0Zq", 5)} << "Ab" << 1;
        // The stored name ends at its first zero and is just "Ab", so a longer text with a zero
        // inside can't equal it, although the raw bytes agree.
        QTest::newRow("a name holding a zero")
            << QList<QByteArray>{QByteArray("Ab\0Zq", 5)} << QString::fromLatin1("Ab\0Zq", 5) << 0;
        QTest::newRow("21 bytes, no zero byte") << QList<QByteArray>{full21} << QString::fromLatin1(full21) << 1;
        // The first 21 characters agree with the stored bytes. The search must not cut the name to
        // the field's width and then report a match.
        QTest::newRow("22 characters") << QList<QByteArray>{full21} << QString::fromLatin1(full21 + "V") << 0;
        QTest::newRow("Latin-1 above 127") << QList<QByteArray>{"Pz\xE9"} << QStringLiteral(u"Pz\u00E9") << 1;
        // U+0101 cut to its low byte would be 0x01, exactly the byte stored here. A character
        // without a byte of its own must fail the search and not be shortened into a match.
        QTest::newRow("outside Latin-1") << QList<QByteArray>{"Pz\x01"} << QStringLiteral(u"Pz\u0101") << 0;
        // An empty name is not refused: it finds the first entry whose name is empty, here the
        // second one.
        QTest::newRow("empty name, empty field") << QList<QByteArray>{"A", ""} << QString() << 2;
    }

    void findByNameMatchesTheStoredBytes()
    {
        QFETCH(QList<QByteArray>, stored);
        QFETCH(QString, name);
        QFETCH(int, index);
        TTroupList list;
        qint16 slot = 1;
        for (const QByteArray& bytes : stored) {
            TroupRecord r = withName(bytes.left(TroupRecord::NameWidth));
            // Bytes after the name's zero byte are carried, not compared.
            for (int i = int(bytes.size()); i < TroupRecord::NameWidth; ++i) r.SetByte(i, 0);
            // Puts in the row's bytes as they stand, including those behind a zero byte.
            for (int i = 0; i < bytes.size(); ++i) r.SetByte(i, quint8(bytes.at(i)));
            // Slots are given out from 1 without gaps, so an entry's slot equals its index. The
            // check of the cursor below relies on this.
            list.Add(r, slot++);
        }
        // An entry that no row searches for. FindBySlot makes it current, so a failed search that
        // moved the cursor would no longer give slot 99.
        list.Add(withName("Other"), 99);
        QVERIFY(list.FindBySlot(99));
        // Starts at a value the search never gives, so a 0 afterwards proves that a failed search
        // sets the index.
        qint32 found = -1;
        QCOMPARE(list.FindByName(name, found), index > 0);
        QCOMPARE(found, index);
        TroupRecord rec;
        qint16 at = 0;
        QVERIFY(list.GetCurrent(rec, at));
        // A match becomes current; no match leaves the cursor where it was.
        QCOMPARE(at, index > 0 ? qint16(index) : qint16(99));
        // The overload without an index must give the same answer.
        QCOMPARE(list.FindByName(name), index > 0);
        if (index > 0) QCOMPARE(rec.Name(), name);
    }

    void listCursorRules()
    {
        TTroupList list;
        TroupRecord rec;
        // 77 is a marker: a GetCurrent that fails must leave the caller's variable alone.
        qint16 slot = 77;
        QVERIFY(list.IsEmpty());
        QVERIFY(!list.First());
        QVERIFY(!list.Next());
        QVERIFY(!list.GetCurrent(rec, slot));
        QVERIFY(!list.SetCurrent(withName("X"), 1));
        QCOMPARE(slot, qint16(77));

        // Slots 7 and 12 share a name, and 14 differs from them only in case. Slot 12 has strength
        // 0, so its record can be told from slot 7's later on.
        list.Add(withName("Iron Wolves"), 7);
        list.Add(withName("Kettle Panzers"), 8);
        list.Add(withName("Iron Wolves", 0), 12);
        list.Add(withName("iron wolves"), 14);
        QCOMPARE(list.Count(), 4);
        QVERIFY(!list.GetCurrent(rec, slot)); // Add does not move the cursor

        qint32 index = -1;
        QVERIFY(list.FindByName("Iron Wolves", index));
        QCOMPARE(index, 1); // the lower slot of two with one name
        QVERIFY(list.GetCurrent(rec, slot));
        QCOMPARE(slot, qint16(7));

        QVERIFY(list.FindByName("Kettle Panzers", index));
        QCOMPARE(index, 2);
        // A failed search: index 0, cursor unchanged.
        QVERIFY(!list.FindByName("IRON WOLVES", index));
        QCOMPARE(index, 0);
        // The trailing space counts as part of the name, so this search fails too and the cursor
        // stays on slot 8 from the last match.
        QVERIFY(!list.FindByName("Kettle Panzers ", index));
        QVERIFY(list.GetCurrent(rec, slot));
        QCOMPARE(slot, qint16(8));

        // SetCurrent overwrites the current entry only.
        TroupRecord changed = withName("Kettle Panzers", 3);
        QVERIFY(list.SetCurrent(changed, 8));
        // Finds the entry again and reads it back, which shows that the new record is held by the
        // list.
        QVERIFY(list.FindBySlot(8));
        QVERIFY(list.GetCurrent(rec, slot));
        QCOMPARE(rec, changed);

        // FindBySlot reaches the second of two units with one name.
        QVERIFY(list.FindBySlot(12));
        QVERIFY(list.GetCurrent(rec, slot));
        QCOMPARE(rec.Strength(), 0);
        // A failed search by slot keeps the cursor too, as a failed search by name does.
        QVERIFY(!list.FindBySlot(99));
        QVERIFY(list.GetCurrent(rec, slot));
        QCOMPARE(slot, qint16(12));

        QVERIFY(list.First());
        // First and three steps reach the fourth and last entry.
        QVERIFY(list.Next() && list.Next() && list.Next());
        QVERIFY(!list.Next()); // stays on the last entry
        QVERIFY(list.GetCurrent(rec, slot));
        QCOMPARE(slot, qint16(14));

        // Clearing drops the cursor along with the entries, so neither GetCurrent nor Next works
        // until the list is filled and an entry is chosen again.
        list.Clear();
        QVERIFY(list.IsEmpty());
        QCOMPARE(list.Count(), 0);
        QVERIFY(!list.GetCurrent(rec, slot));
        QVERIFY(!list.Next());
    }

    // --- scenario table and file layout ---

    void scenarioLookupsStayInTheTable()
    {
        // 0 and 40 lie directly outside the table, whose ends 1 and 39 are checked in
        // unitTableOffsets(). Callers can tell an unknown scenario by the offset -1 or by the
        // empty name.
        for (int s : {-1, 0, 40, 255, 1000}) {
            QVERIFY(!IsKnownScenario(s));
            QCOMPARE(UnitTableOffset(s), qint64(-1));
            QVERIFY(ScenarioName(s).isEmpty());
        }
    }

    void unitTableOffsets_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QString>("name");
        // The offset in the file where slot 1 begins. It can't be worked out from the scenario
        // number: 3, 4 and 8 share one offset, and 28 has a smaller one than 16.
        QTest::addColumn<qint64>("U");
        QTest::newRow("1") << 1 << "Sidi Barani" << qint64(4093);
        QTest::newRow("3") << 3 << "Crusader" << qint64(10177);
        QTest::newRow("4") << 4 << "Mersa el Brega" << qint64(10177);
        QTest::newRow("8") << 8 << "Cairo" << qint64(10177);
        QTest::newRow("16") << 16 << "Overlord" << qint64(34162);
        QTest::newRow("28") << 28 << "Kharkov '42" << qint64(30249);
        QTest::newRow("33") << 33 << "Korsun" << qint64(41117);
        QTest::newRow("39") << 39 << "Berlin" << qint64(41117);
    }
    void unitTableOffsets()
    {
        QFETCH(int, scenario);
        QFETCH(QString, name);
        QFETCH(qint64, U);
        QCOMPARE(ScenarioName(scenario), name);

        // A file laid out by hand at the expected offsets, independent of the
        // table: a unit at slot 1, one at slot 413, prestige behind the table.
        QByteArray bytes = pattern(U + 20261 + 50, quint32(scenario));
        bytes[211] = char(scenario);
        // A pattern byte at the start of a slot could happen to be a letter and make the slot
        // listed. Zeroing the first byte of each record leaves only the two units named below.
        for (int k = 1; k <= 413; ++k) bytes[U + 49 * (k - 1)] = '\0';
        // The zero byte is part of the replacement; without it the pattern behind "First" would be
        // read as more of the name. Old and new parts have the same length, so no later offset
        // shifts.
        bytes.replace(U, 6, QByteArray("First\0", 6));
        // Offset 31 in a record is the strength: 3 makes the first unit alive, and the 0 set below
        // makes the last one dead.
        bytes[U + 31] = 3;
        bytes.replace(U + 49 * 412, 5, QByteArray("Last\0", 5));
        bytes[U + 49 * 412 + 31] = 0;
        // Allied prestige comes first, low byte first: 34 12 reads as 0x1234, and ff ff as 65535.
        bytes.replace(U + 20257, 4, QByteArray("\x34\x12\xff\xff", 4));
        const QString path = writeFile(QStringLiteral("layout.sav"), bytes);

        TTroupList list;
        SavedGameInfo info;
        RecordedUnits rec;
        QVERIFY(ReadSavedGame(path, list, info, rec.sink()).ok());
        QCOMPARE(info.Scenario, scenario);
        QCOMPARE(info.AlliedPrestige, quint16(0x1234));
        QCOMPARE(info.AxisPrestige, quint16(65535));
        QCOMPARE(list.Count(), 413);
        // Takes eight slots, from 1 to 372. The odd step makes them alternate between odd and
        // even. Slot 413 is covered by the unit named "Last".
        for (int k = 1; k <= 413; k += 53) {
            QVERIFY(list.FindBySlot(qint16(k)));
            TroupRecord r;
            qint16 slot;
            QVERIFY(list.GetCurrent(r, slot));
            QCOMPARE(r.ToBytes(), bytes.mid(U + 49 * (k - 1), 49));
        }
        QCOMPARE(rec.units.size(), 2);
        QCOMPARE(rec.units[0].Name, QString("First"));
        QCOMPARE(rec.units[0].SlotNo, qint16(1));
        QCOMPARE(rec.units[0].side, Side::Allied);
        QVERIFY(rec.units[0].Alive);
        QCOMPARE(rec.units[1].Name, QString("Last"));
        QCOMPARE(rec.units[1].SlotNo, qint16(413));
        QCOMPARE(rec.units[1].side, Side::Allied);
        QVERIFY(!rec.units[1].Alive);
    }

    // --- reading the sample games ---

    void readsSampleGame_data()
    {
        QTest::addColumn<int>("scenario");
        for (int s : sample::SampleScenarios()) QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void readsSampleGame()
    {
        QFETCH(int, scenario);
        const SavedGameBuilder b = sample::SampleGame(scenario);
        const QString path = writeFile(QStringLiteral("sample.sav"), b.Bytes());
        TTroupList list;
        SavedGameInfo info;
        RecordedUnits rec;
        QByteArray bytesRead;
        QVERIFY(ReadSavedGame(path, list, info, rec.sink(), &bytesRead).ok());
        QCOMPARE(bytesRead, b.Bytes());
        QCOMPARE(info.Scenario, scenario);
        // The sample games derive this from the scenario, so a value from the wrong game would
        // show: scenario 3 has 400 + 37 * 3 = 511.
        QCOMPARE(info.AlliedPrestige, quint16(400 + 37 * scenario));

        // Every slot is held, in slot order, byte for byte.
        QCOMPARE(list.Count(), 413);
        QVERIFY(list.First());
        for (int k = 1; k <= 413; ++k) {
            TroupRecord r;
            qint16 slot = 0;
            QVERIFY(list.GetCurrent(r, slot));
            QCOMPARE(int(slot), k);
            QCOMPARE(r, b.Unit(k));
            // The result is not needed: on slot 413 Next returns false and stays, and the loop
            // ends with it.
            list.Next();
        }

        // Listed slots only, in slot order, with side and alive or dead.
        struct Expected {
            // There is no field for the side, because the loop below works it out from whether the
            // slot is odd.
            int slot;
            const char* name;
            bool alive;
        };
        // The gaps, such as 15, 16 and 23 to 40, are slots that must not be reported although the
        // list holds them. Slot 13 is reported despite its leading space, and slots 7 and 12 both
        // appear under one name.
        const Expected expected[] = {
            {1, "1st Marsh Rifles", true},    {2, "Ashgrove Grenadiers", true},
            {3, "Brightwater Armour", true},  {4, "Kettle Panzers", true},
            {5, "Heron Patrol", false},       {6, "Raven Recon", false},
            {7, "Iron Wolves", true},         {8, "Hollow Guns", true},
            {9, "North Watch Flak", true},    {10, "Cinder AT Section", true},
            {11, "Swallow Wing", true},       {12, "Iron Wolves", true},
            {13, " Lantern Squadron", true},  {14, "Stormcrow Staffel", true},
            {17, "Grey Eel Flotilla", true},  {18, "Cloud Bomber Grp", false},
            {19, "9th Harbour Guard", true},  {20, "Bastion Squadron", true},
            {21, "Sabre Escort", false},      {22, "heron patrol", true},
            {41, "Goose Landing Grp", true},  {412, "Rearguard Pioneers", true},
            {413, "Last Stand Company", true},
        };
        // Checked before the loop, which uses the same index for both lists and would otherwise
        // run past the end of the table.
        QCOMPARE(rec.units.size(), int(std::size(expected)));
        for (int i = 0; i < rec.units.size(); ++i) {
            const ListedUnit& u = rec.units[i];
            QCOMPARE(int(u.SlotNo), expected[i].slot);
            QCOMPARE(u.Name, QString::fromLatin1(expected[i].name));
            QCOMPARE(u.side, expected[i].slot % 2 ? Side::Allied : Side::Axis);
            QCOMPARE(u.Alive, expected[i].alive);
        }
    }

    void countIs413WithNothingListed()
    {
        // No unit is set, so the sink receives nothing while the list still gets all its slots.
        // Count() therefore says nothing about how many units a game has.
        const QString path = writeFile(QStringLiteral("empty.sav"), SavedGameBuilder(7).Bytes());
        TTroupList list;
        SavedGameInfo info;
        RecordedUnits rec;
        QVERIFY(ReadSavedGame(path, list, info, rec.sink()).ok());
        QCOMPARE(list.Count(), 413);
        QVERIFY(rec.units.isEmpty());
    }

    // --- refused files ---

    // The same refusals for a file and for its bytes in memory.
    static void refusalRows()
    {
        QTest::addColumn<int>("scenarioByte");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("why");
        // 10177 + 20261 = 30438 bytes is the smallest size accepted for scenario 3. With it, the
        // rows for scenarios 0 and 40 can be refused only for their number.
        const qint64 full = 10177 + 20261;
        QTest::newRow("scenario 0") << 0 << full << "Unknown scenario number 0.";
        QTest::newRow("scenario 40") << 40 << full << "Unknown scenario number 40.";
        QTest::newRow("scenario 255") << 255 << qint64(200000) << "Unknown scenario number 255.";
        QTest::newRow("one byte short") << 3 << full - 1
                                        << "The file is too short for a saved game of scenario 3.";
        QTest::newRow("ends inside the unit table") << 3 << qint64(15000)
                                                    << "The file is too short for a saved game of scenario 3.";
        // 212 bytes just include offset 211, so the scenario is known and named in the message.
        // With one byte less, the next row gets the message without a scenario.
        QTest::newRow("scenario byte is the last") << 3 << qint64(212)
                                                   << "The file is too short for a saved game of scenario 3.";
        QTest::newRow("no scenario byte") << -1 << qint64(211) << "The file is too short to be a saved game.";
        QTest::newRow("empty") << -1 << qint64(0) << "The file is too short to be a saved game.";
    }
    static QByteArray refusedBytes(int scenarioByte, qint64 size)
    {
        QByteArray bytes = sample::SampleGame(3).Bytes();
        // The array is first made long enough to hold offset 211, so the scenario byte can be
        // written, and only then brought to the wanted size. A scenarioByte of -1 leaves the
        // sample game's own byte in place.
        bytes.resize(qMax<qint64>(size, 212));
        if (scenarioByte >= 0) bytes[211] = char(scenarioByte);
        bytes.resize(size);
        return bytes;
    }

    void refusedFiles_data() { refusalRows(); }
    void refusedFiles()
    {
        QFETCH(int, scenarioByte);
        QFETCH(qint64, size);
        QFETCH(QString, why);
        const QString path = writeFile(QStringLiteral("refused.sav"), refusedBytes(scenarioByte, size));

        TTroupList list;
        // Marker values: a refused file must leave the caller's info and bytesRead exactly as they
        // were, which the checks at the end confirm.
        SavedGameInfo info{99, 1234, 4321};
        RecordedUnits rec;
        QByteArray bytesRead("untouched");
        const Outcome read = ReadSavedGame(path, list, info, rec.sink(), &bytesRead);
        QVERIFY(read.failed());
        QCOMPARE(read.kind(), Failure::Kind::ReadFile);
        // The full text is the general message, a line break and the reason; message() and
        // reason() give the two parts separately.
        QCOMPARE(read.text(), "Error reading file.\n" + why);
        QCOMPARE(read.failure().message(), QString("Error reading file."));
        QCOMPARE(read.failure().reason(), why);
        QVERIFY(list.IsEmpty());
        QVERIFY(rec.units.isEmpty());
        QCOMPARE(info.Scenario, 99);
        QCOMPARE(info.AlliedPrestige, quint16(1234));
        QCOMPARE(info.AxisPrestige, quint16(4321));
        QCOMPARE(bytesRead, QByteArray("untouched"));
    }

    void parseRefusesTheSameBytes_data() { refusalRows(); }
    void parseRefusesTheSameBytes()
    {
        QFETCH(int, scenarioByte);
        QFETCH(qint64, size);
        QFETCH(QString, why);
        // A view on the first bytes of a longer buffer: the parser must not
        // look past the view's end, where a whole saved game follows.
        const QByteArray whole = refusedBytes(scenarioByte, qMax<qint64>(size, 10177 + 20261 + 100));
        const QByteArrayView bytes = QByteArrayView(whole).first(qsizetype(size));

        TTroupList list;
        SavedGameInfo info{99, 1234, 4321};
        RecordedUnits rec;
        const Outcome read = ParseSavedGame(bytes, list, info, rec.sink());
        QVERIFY(read.failed());
        QCOMPARE(read.kind(), Failure::Kind::ReadFile);
        QCOMPARE(read.text(), "Error reading file.\n" + why);
        QVERIFY(list.IsEmpty());
        QVERIFY(rec.units.isEmpty());
        QCOMPARE(info.Scenario, 99);
        QCOMPARE(info.AlliedPrestige, quint16(1234));
        QCOMPARE(info.AxisPrestige, quint16(4321));
    }

    // The smallest accepted size and one byte less, for each unit table
    // offset, parsed from a view on the first bytes of a longer buffer.
    void parseSizeLimitPerScenario_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<bool>("oneShort");
        for (int s : {1, 3, 16, 28, 33, 39}) {
            QTest::addRow("%d, smallest", s) << s << false;
            QTest::addRow("%d, one byte short", s) << s << true;
        }
    }
    void parseSizeLimitPerScenario()
    {
        QFETCH(int, scenario);
        QFETCH(bool, oneShort);
        SavedGameBuilder b(scenario, 500, 3);
        // The first and the last slot are filled so that the checks below reach both ends of the
        // table.
        b.SetUnit(1, sample::UnitValues{"Front Line", 5, 0, 1, 2, 9});
        b.SetUnit(413, sample::UnitValues{"Back Line", 5, 0, 3, 4, 0});
        b.SetPrestige(1001, 2002);
        const QByteArray whole = b.Bytes();
        const qint64 U = UnitTableOffset(scenario);
        // For scenario 3 this gives 10177 + 20261 = 30438, or 30437 in the row that is one byte
        // short.
        const qint64 size = U + savlayout::MinSizeAfterU - (oneShort ? 1 : 0);

        TTroupList list;
        SavedGameInfo info;
        RecordedUnits rec;
        const Outcome read =
            ParseSavedGame(QByteArrayView(whole).first(qsizetype(size)), list, info, rec.sink());
        if (oneShort) {
            QVERIFY(read.failed());
            QCOMPARE(read.text(),
                     QStringLiteral("Error reading file.\nThe file is too short for a saved game of scenario %1.")
                         .arg(scenario));
            QVERIFY(list.IsEmpty());
            return;
        }
        QVERIFY(read.ok());
        QCOMPARE(info.Scenario, scenario);
        QCOMPARE(info.AlliedPrestige, quint16(1001));
        QCOMPARE(info.AxisPrestige, quint16(2002));
        QCOMPARE(list.Count(), 413);
        QCOMPARE(list.At(0).rec, b.Unit(1));
        // At() counts from 0, so slot 413 is at 412. The index from FindByName counts from 1, and
        // the two must not be mixed.
        QCOMPARE(list.At(412).rec, b.Unit(413));
        QCOMPARE(list.At(412).slot, qint16(413));
        QCOMPARE(rec.units.size(), 2);
        QCOMPARE(rec.units[0].Name, QString("Front Line"));
        QVERIFY(rec.units[0].Alive);
        QCOMPARE(rec.units[1].Name, QString("Back Line"));
        QVERIFY(!rec.units[1].Alive);
    }

    // A file and its bytes in memory give the same list, prestige and units.
    void parseMatchesRead_data()
    {
        QTest::addColumn<int>("scenario");
        for (int s : sample::SampleScenarios()) QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void parseMatchesRead()
    {
        QFETCH(int, scenario);
        const QByteArray bytes = sample::SampleGame(scenario).Bytes();
        const QString path = writeFile(QStringLiteral("both.sav"), bytes);
        TTroupList fromFile, fromBytes;
        SavedGameInfo fileInfo, bytesInfo;
        RecordedUnits fileUnits, bytesUnits;
        QVERIFY(ReadSavedGame(path, fromFile, fileInfo, fileUnits.sink()).ok());
        QVERIFY(ParseSavedGame(bytes, fromBytes, bytesInfo, bytesUnits.sink()).ok());
        QCOMPARE(bytesInfo.Scenario, fileInfo.Scenario);
        QCOMPARE(bytesInfo.AlliedPrestige, fileInfo.AlliedPrestige);
        QCOMPARE(bytesInfo.AxisPrestige, fileInfo.AxisPrestige);
        // Equal counts come first, since the loop reads both lists with one index.
        QCOMPARE(fromBytes.Count(), fromFile.Count());
        for (qint32 i = 0; i < fromFile.Count(); ++i) {
            QCOMPARE(fromBytes.At(i).slot, fromFile.At(i).slot);
            QCOMPARE(fromBytes.At(i).rec, fromFile.At(i).rec);
        }
        QCOMPARE(bytesUnits.units.size(), fileUnits.units.size());
        for (int i = 0; i < fileUnits.units.size(); ++i) {
            QCOMPARE(bytesUnits.units[i].Name, fileUnits.units[i].Name);
            QCOMPARE(bytesUnits.units[i].SlotNo, fileUnits.units[i].SlotNo);
            QCOMPARE(bytesUnits.units[i].Alive, fileUnits.units[i].Alive);
        }
    }

    void smallestFileIsAccepted()
    {
        // Exactly U + 20261 bytes: the prestige words are the last bytes.
        SavedGameBuilder b(3, 0);
        b.SetPrestige(7, 65535);
        QCOMPARE(b.Bytes().size(), 10177 + 20261);
        const QString path = writeFile(QStringLiteral("tight.sav"), b.Bytes());
        TTroupList list;
        SavedGameInfo info;
        QVERIFY(ReadSavedGame(path, list, info, nullptr).ok());
        // The Axis word is the last two bytes of the file, so 65535 arrives only if reading goes
        // right to the end.
        QCOMPARE(info.AxisPrestige, quint16(65535));
        QCOMPARE(list.Count(), 413);
    }

    void fileThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // the second line: the reason, then the file
        QTest::newRow("missing") << "missing" << "No such file";
        QTest::newRow("directory") << "directory" << "Not a regular file";
        QTest::newRow("not readable") << "unreadable" << "Permission denied";
    }
    void fileThatCannotBeOpened()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // No test writes a file of this name, so the path serves the "missing" row as it is.
        QString path = dir.filePath(QStringLiteral("nothing.sav"));
        if (kind == "directory") path = dir.path();
        if (kind == "unreadable") {
            if (tarvik::test::RunsAsRoot()) QSKIP("root may read any file");
            path = writeFile(QStringLiteral("unreadable.sav"), sample::SampleGame(3).Bytes());
            // Leaves the owner the right to write but not to read. Root is not held back by this,
            // hence the skip above.
            QFile::setPermissions(path, QFile::WriteOwner);
        }
        TTroupList list;
        SavedGameInfo info{99, 1234, 4321};
        RecordedUnits rec;
        const Outcome read = ReadSavedGame(path, list, info, rec.sink());
        // The rights are given back before the first check, because a failing check returns at
        // once and would leave the file unreadable.
        if (kind == "unreadable") QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(read.failed());
        QCOMPARE(read.kind(), Failure::Kind::ReadFile);
        QCOMPARE(read.text(), "Error reading file.\n" + reason + ": " + QDir::toNativeSeparators(path));
        QCOMPARE(read.failure().message(), QString("Error reading file."));
        QVERIFY(list.IsEmpty());
        QVERIFY(rec.units.isEmpty());
        QCOMPARE(info.Scenario, 99);
    }

    // Reading only looks: a saved game nobody may write (a read-only folder
    // or medium) is read like any other, and stays as it was.
    void readsReadOnlyFile()
    {
        QTemporaryDir roDir;
        QVERIFY(roDir.isValid());
        const QByteArray bytes = sample::SampleGame(16).Bytes();
        test::ReadOnlyFile file;
        // Where such a file can't be set up, the test is skipped with the reason and does not
        // count as failed.
        if (!file.make(roDir.path(), QStringLiteral("locked.sav"), bytes)) QSKIP(qPrintable(file.error()));

        TTroupList list;
        SavedGameInfo info;
        RecordedUnits rec;
        QByteArray bytesRead;
        const Outcome read = ReadSavedGame(file.path(), list, info, rec.sink(), &bytesRead);
        QVERIFY2(read.ok(), qPrintable(read.text()));
        QCOMPARE(info.Scenario, 16);
        QCOMPARE(info.AxisPrestige, quint16(65535));
        QCOMPARE(list.Count(), 413);
        // The same 23 units that readsSampleGame() lists one by one.
        QCOMPARE(rec.units.size(), 23);
        QCOMPARE(bytesRead, bytes);
        // Reads the file again from disk: bytesRead only shows what was handed over, not that the
        // file itself stayed the same.
        QCOMPARE(test::fileBytes(file.path()), bytes);
    }

    // The device hands out the bytes before the failing one and fails the
    // next read; whatever the count, nothing is handed on.
    void ioErrorMidReadLeavesEverythingEmpty_data()
    {
        // Each count is smaller than the file, so the read can't finish. The largest fixed one is
        // 5 + 20237 - 10 = 20232, while a game of scenario 16 takes at least 34162 + 20261 = 54423
        // bytes.
        QTest::addColumn<qint64>("failAfter"); // -1: the file's last byte
        QTest::newRow("scenario byte") << qint64(0);
        QTest::newRow("prestige") << qint64(2);
        QTest::newRow("first slot") << qint64(5 + 20);
        QTest::newRow("middle of the table") << qint64(10000);
        QTest::newRow("last slot") << qint64(5 + 20237 - 10);
        QTest::newRow("last byte of the file") << qint64(-1);
    }
    void ioErrorMidReadLeavesEverythingEmpty()
    {
        QFETCH(qint64, failAfter);
        const QByteArray bytes = sample::SampleGame(16).Bytes();
        const QString path = writeFile(QStringLiteral("io.sav"), bytes);
        // Set only after the fixture is written. For -1 everything but the last byte is delivered,
        // so nearly complete data must be dropped too.
        test::faults().failReadsAfter = failAfter >= 0 ? failAfter : bytes.size() - 1;
        TTroupList list;
        SavedGameInfo info{99, 1234, 4321};
        RecordedUnits rec;
        QByteArray bytesRead("untouched");
        // A device error comes as an exception, unlike a missing or refused file, which comes back
        // as a failed Outcome. Callers have to handle both.
        QVERIFY_THROWS_EXCEPTION(IoError, ReadSavedGame(path, list, info, rec.sink(), &bytesRead));
        // Must come before the second read below, which would otherwise meet the same fault.
        test::clearFaults();
        QVERIFY(list.IsEmpty());
        QVERIFY(rec.units.isEmpty());
        QCOMPARE(info.Scenario, 99);
        QCOMPARE(info.AlliedPrestige, quint16(1234));
        QCOMPARE(bytesRead, QByteArray("untouched"));

        // The same list reads the file fine afterwards.
        QVERIFY(ReadSavedGame(path, list, info, rec.sink()).ok());
        QCOMPARE(list.Count(), 413);
    }
};

// Qt Test runs the private slots in the order they are declared and calls each one once for every
// row that its _data function adds.
QTEST_GUILESS_MAIN(TestSavedGame)
#include "tst_savedgame.moc"
