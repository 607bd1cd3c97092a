// SPDX-License-Identifier: GPL-3.0-or-later
// The filter language: which units pass a filter, and how a wrong term is
// refused with its place and a hint.

#include "model/BatchEdit.h"
#include "model/EditDocument.h"
#include "model/UnitFilter.h"
#include "support/UnitsFixture.h"

#include <QTest>

using namespace tarvik;

// Runs filter texts through UnitFilter::Parse and checks either the units they pick or the refusal
// they get. One document, loaded once, serves the whole run: matching() parses a text and asks
// MatchingSlots for the slots, while refused() looks only at the error. Terms separated by blanks
// must all hold. Expected slots stand in listing order, Allied before Axis, so {3, 413, 6} is
// right although 6 is the smaller slot.
class TestUnitFilter : public QObject {
    Q_OBJECT
    test::UnitsFixture files;
    EditDocument doc;

    // Returns the matching slots in listing order. A text that fails to parse gives {-1}, which is
    // no slot and so cannot be mistaken for a filter that matches nothing and gives an empty list.
    QList<int> matching(const QString& text)
    {
        UnitFilter filter;
        const std::optional<FilterError> error = UnitFilter::Parse(text, filter);
        if (error) qWarning("%s", qPrintable(error->message));
        QList<int> result;
        if (error) return {-1};
        for (const qint16 slot : MatchingSlots(doc, filter)) result << slot;
        return result;
    }

private slots:
    void initTestCase()
    {
        // Class names and types come from the equipment file, so terms such as type=Tank can only
        // match once both files are loaded.
        QVERIFY(doc.LoadEquipment(files.equipPath).ok());
        QVERIFY(doc.Open(files.gamePath, {}).ok());
    }

    void matches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("empty: every listed unit, Allied first") << "" << test::UnitsFixture::Listed();
        QTest::newRow("blanks only") << "  \t " << test::UnitsFixture::Listed();
        QTest::newRow("axis tanks low on fuel") << "side=axis type=Tank fuel<20" << QList<int>{2, 4};
        QTest::newRow("alive and green") << "dead=no exp<100" << QList<int>{3, 413, 6};
        QTest::newRow("bare word, any case") << "wolves" << QList<int>{2, 8};
        QTest::newRow("quoted with a blank") << "name~\"iron w\"" << QList<int>{2};
        QTest::newRow("single quotes") << "'of ash'" << QList<int>{8};
        QTest::newRow("name equal, case ignored") << "name=\"LAST GUARD\"" << QList<int>{413};
        // Entries 2 and 5 of the catalogue are both named Tiger: unit 2 has the first, unit 8 the
        // second. By number, in the next row, only unit 2 is left.
        QTest::newRow("class by name: both entries") << "class=tiger" << QList<int>{2, 8};
        QTest::newRow("class by number") << "class=2" << QList<int>{2};
        QTest::newRow("class number range") << "class>=5" << QList<int>{3, 8};
        QTest::newRow("transport by name") << "transport=Truck side=allied" << QList<int>{1, 3, 413};
        QTest::newRow("type not") << "type!=tank" << QList<int>{1, 3, 413, 6};
        QTest::newRow("type contains") << "type~rec" << QList<int>{3};
        QTest::newRow("slot") << "slot>=400" << QList<int>{413};
        QTest::newRow("moved") << "moved=yes" << QList<int>{8};
        QTest::newRow("not moved") << "moved!=true side=axis" << QList<int>{2, 4, 6};
        QTest::newRow("dead") << "dead=1" << QList<int>{4};
        QTest::newRow("strength as stored, above its limits") << "str>30" << QList<int>{8};
        // Unit 3 has strength 9 and experience 80, exactly on both limits, so it shows that <= and
        // >= include the limit itself.
        QTest::newRow("long field names") << "strength<=9 experience>=80" << QList<int>{3, 4};
        QTest::newRow("coordinates") << "x>25 y<45" << QList<int>{3, 4};
        QTest::newRow("ammo and ent") << "ammo=10 ent=2" << QList<int>{2};
        QTest::newRow("no unit") << "fuel>200" << QList<int>{};
        QTest::newRow("field names in any case") << "SIDE=Axis Fuel>=50" << QList<int>{6, 8};
    }
    void matches()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        QCOMPARE(matching(text), expected);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("message");
        // Places start at 1: side=axis takes 1 to 9, the two blanks 10 and 11, so the wrong word
        // begins at 12.
        QTest::newRow("unknown field with a hint")
            << "side=axis  fule<20" << 12 << "unknown field 'fule' at 12, did you mean fuel?";
        QTest::newRow("unknown field without one")
            << "zzz=1" << 1 << "unknown field 'zzz' at 1 (fields: side name slot class transport type str exp ent fuel ammo x y moved dead)";
        QTest::newRow("not a number") << "fuel<abc" << 6 << "'abc' is not a number at 6";
        QTest::newRow("unknown side") << "side=axsi" << 6 << "unknown side 'axsi' at 6, did you mean axis?";
        QTest::newRow("unknown type") << "type=Tnak" << 6 << "unknown type 'Tnak' at 6, did you mean Tank?";
        QTest::newRow("order on a name") << "dead=no name<x" << 13 << "'<' does not apply to name at 13";
        QTest::newRow("contains on a number") << "fuel~2" << 5 << "'~' does not apply to fuel at 5";
        // An order needs a number here, and the place is that of the operator, not of the value.
        // Compare class>=5 above, which is accepted.
        QTest::newRow("order on a class name") << "class>Tiger" << 6 << "'>' needs a number for class at 6";
        QTest::newRow("unclosed quote") << "name=\"iron" << 6 << "unclosed quote at 6";
        // The value would begin just past the end of the text: five characters, so place 6.
        QTest::newRow("missing value") << "fuel<" << 6 << "missing value for fuel at 6";
        QTest::newRow("missing field") << "=5" << 1 << "missing field before '=' at 1";
        QTest::newRow("not yes or no") << "moved=maybe" << 7 << "'maybe' is not yes or no at 7";
        QTest::newRow("a lone !") << "fuel!5" << 5 << "'!' is not an operator at 5, did you mean !=?";
        // Places count characters: a character outside the basic plane is one.
        QTest::newRow("counted in characters")
            << QString::fromUtf8("\xF0\x9F\x98\x80 fule<2") << 3 << "unknown field 'fule' at 3, did you mean fuel?";
    }
    void refused()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, message);
        UnitFilter filter;
        // Fills the filter first, so that the last check can tell a filter left alone from one
        // that was emptied.
        QVERIFY(UnitFilter::Parse(QStringLiteral("fuel>1"), filter) == std::nullopt);
        const std::optional<FilterError> error = UnitFilter::Parse(text, filter);
        // Ends the test here when the text was accepted, before the empty optional is dereferenced
        // below.
        QVERIFY(error);
        QCOMPARE(error->message, message);
        QCOMPARE(error->position, position);
        // A refused text leaves the filter it was given as it was.
        QVERIFY(!filter.IsEmpty());
    }

    void needsCatalogue()
    {
        UnitFilter f;
        // Parse returns no error on success, so the negated result means the text was accepted.
        QVERIFY(!UnitFilter::Parse(QStringLiteral("class=2 fuel<3"), f));
        // A class given by number is compared without the catalogue; a type, or a transport given
        // by name, has to be looked up there.
        QVERIFY(!f.NeedsCatalogue());
        QVERIFY(!UnitFilter::Parse(QStringLiteral("type=Tank"), f));
        QVERIFY(f.NeedsCatalogue());
        QVERIFY(!UnitFilter::Parse(QStringLiteral("transport~tru"), f));
        QVERIFY(f.NeedsCatalogue());
    }
};

QTEST_GUILESS_MAIN(TestUnitFilter)
#include "tst_unitfilter.moc"
