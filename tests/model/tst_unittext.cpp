// SPDX-License-Identifier: GPL-3.0-or-later
// The units as text: CSV export and import, copied and pasted rows, and the
// refusals that change nothing.

#include "model/EditDocument.h"
#include "model/UnitTableText.h"
#include "support/UnitsFixture.h"

#include <QTest>

using namespace tarvik;
using Fx = tarvik::test::UnitsFixture;

namespace {
// The CSV text with one line's cell in one column replaced.
QByteArray withCell(const QByteArray& csv, int slot, const QString& header, const QString& value)
{
    std::vector<TextRow> rows;
    if (ReadDelimited(QString::fromUtf8(csv), u',', rows).failed()) return QByteArray();
    const qsizetype col = rows[0].cells.indexOf(header);
    std::vector<QStringList> out;
    for (TextRow& r : rows) {
        if (r.cells[1] == QString::number(slot)) r.cells[col] = value;
        out.push_back(r.cells);
    }
    return WriteDelimited(out, u',', QStringLiteral("\r\n")).toUtf8();
}
} // namespace

class TestUnitText : public QObject {
    Q_OBJECT
    std::unique_ptr<Fx> files;
    std::unique_ptr<EditDocument> doc;

private slots:
    void init()
    {
        files = std::make_unique<Fx>();
        doc = std::make_unique<EditDocument>();
        QVERIFY(doc->LoadEquipment(files->equipPath).ok());
        QVERIFY(doc->Open(files->gamePath, {}).ok());
    }

    void exportText()
    {
        const QString csv = QString::fromUtf8(ExportCsv(*doc));
        const QStringList lines = csv.split(QStringLiteral("\r\n"));
        QCOMPARE(lines[0], QStringLiteral("Side,Slot,Name,Class,Transport,Class No.,Transport No.,Strength,Experience,"
                                          "Entrench.,Fuel,Ammo,X-Coord.,Y-Coord.,Moved,Movement,Dead"));
        QCOMPARE(lines[1], QStringLiteral("Allied,1,1st Marsh Rifles,Rifles,Truck,1,4,10,150,2,0,8,10,12,no,3,no"));
        // A comma and quotes inside a name are quoted as RFC 4180 has it.
        QCOMPARE(lines[2], QStringLiteral("Allied,3,Grey Lancers,\"Scout, Mk \"\"A\"\"\",Truck,6,4,9,80,2,30,6,30,32,no,7,no"));
        QCOMPARE(lines[7], QStringLiteral("Axis,8,Wolves of Ash,Tiger,Truck,5,4,40,420,2,80,12,60,62,yes,4,no"));
        QCOMPARE(lines.size(), 9); // header, 7 units, the empty rest after the last CR LF
        QVERIFY(lines.last().isEmpty());
    }

    // A file's own export reads back without a change, the strength stored
    // above its limits and the ambiguous class name included.
    void exportImportsUnchanged()
    {
        UnitPlan plan;
        QVERIFY(PlanImport(*doc, ExportCsv(*doc), plan).ok());
        QVERIFY(plan.IsEmpty());
    }

    // One value changed in the text gives exactly that change.
    void oneChange_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("bytes"); // offset, value pairs
        QTest::newRow("fuel") << 2 << "Fuel" << "99" << QByteArray("\x23\x63", 2);
        QTest::newRow("strength sets the byte after it") << 1 << "Strength" << "0" << QByteArray("\x1f\x00\x20\x01", 4);
        QTest::newRow("moved") << 1 << "Moved" << "yes" << QByteArray("\x2c\x01\x2b\x00", 4);
        QTest::newRow("class by number brings movement") << 2 << "Class No." << "3" << QByteArray("\x15\x03\x29\x06\x2a\x00", 6);
        QTest::newRow("experience") << 413 << "Experience" << "599" << QByteArray("\x27\x63\x28\x05", 4);
    }
    void oneChange()
    {
        QFETCH(int, slot);
        QFETCH(QString, header);
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        const QByteArray csv = withCell(ExportCsv(*doc), slot, header, value);
        UnitPlan plan;
        const Outcome o = PlanImport(*doc, csv, plan);
        QVERIFY2(o.ok(), qPrintable(o.text()));
        QCOMPARE(int(plan.units.size()), 1);
        QCOMPARE(plan.units[0].slot, qint16(slot));
        QByteArray expected = doc->Unit(qint16(slot)).ToBytes();
        for (int i = 0; i + 1 < bytes.size(); i += 2) expected[quint8(bytes[i])] = bytes[i + 1];
        QCOMPARE(plan.units[0].after.ToBytes(), expected);
    }

    void classByName()
    {
        // Without the number columns a class is taken by its name.
        QString text = QStringLiteral("Slot,Class\r\n2,Panther\r\n");
        UnitPlan plan;
        QVERIFY(PlanImport(*doc, text.toUtf8(), plan).ok());
        QCOMPARE(int(plan.units[0].after.UnitClass()), int(Fx::Panther));
        // The present name is left alone, even where two entries share it.
        QVERIFY(PlanImport(*doc, QByteArrayLiteral("Slot,Class\n8,Tiger\n"), plan).ok());
        QVERIFY(plan.IsEmpty());
        // With the number column there, the name is not read.
        QVERIFY(PlanImport(*doc, QByteArrayLiteral("Slot,Class,Class No.\n2,Nonsense,2\n"), plan).ok());
        QVERIFY(plan.IsEmpty());
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("message");
        QTest::newRow("slot that does not exist")
            << QByteArray("Slot,Fuel\n2,10\n414,10\n") << "line 3, Slot: there is no slot 414 (slots are 1 to 413)";
        QTest::newRow("value out of range")
            << QByteArray("Slot,Fuel,Strength\n2,10,31\n") << "line 2, Strength: Value must be between 0 and 30 ('31')";
        QTest::newRow("duplicated slot")
            << QByteArray("Slot,Fuel\n2,10\n3,1\n2,11\n") << "line 4, Slot: slot 2 is also on line 2";
        QTest::newRow("wrong header")
            << QByteArray("Slot,Fule\n2,10\n") << "unknown column 'Fule' in the header, did you mean Fuel?";
        QTest::newRow("no slot column") << QByteArray("Fuel\n10\n") << "the header has no Slot column: rows are matched by slot";
        QTest::newRow("hidden slot") << QByteArray("Slot,Fuel\n7,10\n") << "line 2, Slot: slot 7 holds no listed unit";
        QTest::newRow("column twice") << QByteArray("Slot,Fuel,fuel\n2,1,1\n") << "column 'Fuel' is twice in the header";
        QTest::newRow("cells missing") << QByteArray("Slot,Fuel\n2\n") << "line 2 has 1 cells, the header 2";
        QTest::newRow("not a number") << QByteArray("Slot,Ammo\n2,ten\n") << "line 2, Ammo: 'ten' is not a number";
        QTest::newRow("side of another slot") << QByteArray("Side,Slot,Fuel\nAllied,2,1\n") << "line 2, Side: 'Allied' is not the side of slot 2 (Axis)";
        QTest::newRow("shared class name")
            << QByteArray("Slot,Class\n2,Panther\n4,Tiger\n") << "line 3, Class: 'Tiger' names entries 2 and 5 of the equipment file; give Class No.";
        QTest::newRow("unknown class name")
            << QByteArray("Slot,Class\n2,Pnather\n") << "line 2, Class: no entry of the equipment file is named 'Pnather', did you mean Panther?";
        QTest::newRow("no such class number")
            << QByteArray("Slot,Class No.\n2,99\n") << "line 2, Class No.: the equipment file has no entry 99";
        QTest::newRow("unclosed quote") << QByteArray("Slot,Name\n2,\"Iron\n") << "line 2: a quote that is never closed";
        QTest::newRow("empty") << QByteArray("") << "there is no header line";
    }
    void refused()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, message);
        UnitPlan plan;
        plan.Add(1, TroupRecord(), doc->Unit(1));
        const Outcome o = PlanImport(*doc, csv, plan);
        QVERIFY(o.failed());
        QCOMPARE(o.text(), message);
        // The plan given stays as it was: nothing of a refused file is used.
        QCOMPARE(int(plan.units.size()), 1);
    }

    void readDelimited()
    {
        std::vector<TextRow> rows;
        QVERIFY(ReadDelimited(QStringLiteral("a,\"b,\"\"c\"\"\r\nd\",e\r\n\r\nf\rg,"), u',', rows).ok());
        QCOMPARE(int(rows.size()), 3);
        QCOMPARE(rows[0].cells, (QStringList{"a", "b,\"c\"\r\nd", "e"}));
        QCOMPARE(rows[1].line, 4);
        QCOMPARE(rows[1].cells, (QStringList{"f"}));
        QCOMPARE(rows[2].cells, (QStringList{"g", ""}));
        QVERIFY(ReadDelimited(QStringLiteral("\"a\"b"), u',', rows).failed());
    }

    // Three copied rows pasted onto other units: by slot when the Slot
    // column is there, else onto the selected rows in order.
    void paste()
    {
        const QString copied = CopyText(*doc, {2, 4, 6});
        QCOMPARE(copied.section(u'\n', 0, 0),
                 QStringLiteral("Side\tSlot\tName\tClass\tTransport\tStrength\tExperience\tEntrench.\tFuel\tAmmo\t"
                                "X-Coord.\tY-Coord.\tMoved\tMovement\tDead"));
        UnitPlan plan;
        QVERIFY(PlanPaste(*doc, copied, {}, plan).ok());
        QVERIFY(plan.IsEmpty());

        // A spreadsheet's three rows without slots go to the selection.
        const QString sheet = QStringLiteral("Fuel\tAmmo\tMoved\n1\t2\tyes\n3\t4\tno\n5\t6\tyes\n");
        QVERIFY(PlanPaste(*doc, sheet, {1, 3, 413}, plan).ok());
        QCOMPARE(int(plan.units.size()), 3);
        QCOMPARE(plan.units[0].slot, qint16(1));
        QCOMPARE(int(plan.units[2].after.Fuel()), 5);
        QCOMPARE(int(plan.units[1].after.Ammo()), 4);
        QVERIFY(plan.units[2].after.Moved());
        const Outcome o = PlanPaste(*doc, sheet, {1, 3}, plan);
        QCOMPARE(o.text(), QStringLiteral("3 rows to paste, but 2 rows are selected"));
    }
};

QTEST_GUILESS_MAIN(TestUnitText)
#include "tst_unittext.moc"
