// SPDX-License-Identifier: GPL-3.0-or-later
// The change rows that the review, tarvik-cli's reports and its JSON are
// built from, the byte comparison, and the backup sources the restore of
// window and command line offers.
#include "model/BackupGenerations.h"
#include "model/ChangeRows.h"
#include "model/SaveGame.h"
#include "support/Files.h"
#include "tools/SampleData.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvik;
using sample::SavedGameBuilder;
using Values = sample::UnitValues;

namespace {
// Used to build the games and again as the scenario number expected back from a readable backup.
constexpr int Scenario = 16;

// Returns a new builder on each call, so a test can alter its copy and still call game() for the
// unaltered state. The slots in use have gaps between them, which lets a row's slot number be told
// from its position in the list.
SavedGameBuilder game()
{
    SavedGameBuilder b(Scenario);
    b.SetUnit(3, Values{"Marsh Rifles", 1, 1, 4, 5, 10, 40, 6, 1, 120});
    b.SetUnit(5, Values{"Iron Wolves", 2, 1, 6, 7, 12, 50, 7, 2, 250});
    b.SetUnit(9, Values{"Old Guard", 1, 1, 8, 9, 8, 30, 5, 0, 0});
    b.SetPrestige(700, 800);
    return b;
}
} // namespace

class TestChangeRows : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    // Makes one edit of each kind that gives a different row: a plain number, a value with a name,
    // a change of bytes only, and prestige. Each row is turned into a line of text so that content
    // and order are compared in one go.
    void rowsInTheDocumentsOrder()
    {
        SavedGameBuilder b = game();
        // Slot 5's byte after its strength is not the 1 that storing a
        // strength writes: storing the same strength again changes a byte
        // and no value.
        TroupRecord wolves = b.Unit(5);
        wolves.SetByte(32, 0);
        b.SetUnit(5, wolves);
        const QString path = test::writeFixture(dir_, QStringLiteral("rows.sav"), b.Bytes());
        // The transport row shows the names of the equipment entries, so the catalogue must be
        // loaded as well.
        const QString cat = test::writeFixture(dir_, QStringLiteral("Panzequp.eqp"), sample::SampleCatalogue().Bytes());
        EditDocument doc;
        QVERIFY(doc.LoadEquipment(cat).ok());
        QVERIFY(doc.Open(path, {}).ok());

        // The edits are made in the order 9, 3, 5 and prestige, while the rows are expected as
        // prestige, 3, 5, 9. The order therefore cannot come from the sequence of edits.
        QVERIFY(doc.SetField(9, FieldId::Fuel, 31).ok());
        QVERIFY(doc.SetField(3, FieldId::Transport, 2).ok());
        TroupRecord again = doc.Unit(5);
        // Leaves the strength as it is but turns byte 32 from 0 into 1, which is the whole
        // difference in slot 5.
        again.SetStrength(again.Strength());
        doc.SetUnit(5, again);
        // 800 is 0x0320 and 801 is 0x0321, so only the low byte of the word differs.
        doc.SetPrestige(Side::Axis, 801);

        QStringList rows;
        for (const ChangeRow& r : ChangeRows(doc)) {
            // A prestige row has slot 0 and no unit name, which leaves the two spaces in "0 axis
            // prestige".
            QString row = QStringLiteral("%1 %2 %3").arg(r.slot).arg(r.side == Side::Allied ? "allied" : "axis", r.unit);
            // Bytes-only rows are told apart first, because in the other branch a row without a
            // field is printed as prestige.
            if (r.encodingOnly) row += QStringLiteral(" encoding");
            else row += QStringLiteral(" %1 %2 -> %3").arg(r.field ? QLatin1String(FieldOf(*r.field).name)
                                                                    : QLatin1String("prestige"))
                            .arg(r.before)
                            .arg(r.after);
            if (!r.beforeName.isEmpty() || !r.afterName.isEmpty()) row += " (" + r.beforeName + " -> " + r.afterName + ")";
            rows << row;
        }
        // The expected names are taken from the sample catalogue, so the test holds if its entries
        // are renamed.
        const sample::EquipFileBuilder catalogue = sample::SampleCatalogue();
        QCOMPARE(rows, (QStringList{
                           "0 axis  prestige 800 -> 801",
                           QStringLiteral("3 allied Marsh Rifles transport 1 -> 2 (%1 -> %2)")
                               .arg(catalogue.Entry(1).Name(), catalogue.Entry(2).Name()),
                           "5 allied Iron Wolves encoding",
                           "9 allied Old Guard fuel 30 -> 31",
                       }));
        // Bytes: one of slot 3's transport word, slot 5's encoding byte,
        // slot 9's fuel and the low byte of Axis prestige.
        QCOMPARE(BytesChanged(doc), 4);
    }

    void bytesThatDiffer_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("differ");
        QTest::newRow("equal") << QByteArray("abcdef") << QByteArray("abcdef") << 0;
        QTest::newRow("two apart") << QByteArray("abcdef") << QByteArray("xbcdez") << 2;
        QTest::newRow("longer") << QByteArray("abc") << QByteArray("abcde") << 2;
        // One differing byte among the first two, plus the three that the shorter array lacks,
        // makes 4.
        QTest::newRow("shorter, and one apart") << QByteArray("abcde") << QByteArray("xb") << 4;
        QTest::newRow("empty") << QByteArray() << QByteArray("ab") << 2;
    }
    void bytesThatDiffer()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, differ);
        QCOMPARE(BytesThatDiffer(a, b), differ);
        // The count must not depend on which side is the longer one.
        QCOMPARE(BytesThatDiffer(b, a), differ);
    }

    // The backup file first, then the generations newest first, each with
    // its scenario and how many units differ from the present file.
    void backupSources()
    {
        QTemporaryDir dir;
        BackupGenerations store(dir.filePath(QStringLiteral("store")));
        const QByteArray present = game().Bytes();
        const QString path = test::writeFixture(dir, QStringLiteral("GAME01.SAV"), present);
        // With neither a backup file nor a kept generation the list is empty, and this is no
        // error.
        QVERIFY(BackupSources(store, path, present).empty());

        SavedGameBuilder older = game();
        // Only slot 3 differs from game(), with 3 in place of 10, which gives the one differing
        // unit expected at the end.
        older.SetUnit(3, Values{"Marsh Rifles", 1, 1, 4, 5, 3, 40, 6, 1, 120});
        QVERIFY(store.Keep(path, older.Bytes()).ok());
        // Keep() takes bytes that are no saved game, so the list has to cope with such a
        // generation. The order of the two calls gives the numbers: 1 for the older game, 2 for
        // this one.
        QVERIFY(store.Keep(path, QByteArray("no saved game")).ok());
        test::writeFixture(dir, QStringLiteral("GAME01.VDB"), present);

        const std::vector<BackupSource> sources = BackupSources(store, path, present);
        QCOMPARE(sources.size(), size_t(3));
        // Generation 0 stands for the backup file beside the saved game; kept generations count
        // from 1.
        QCOMPARE(sources[0].generation, 0);
        QCOMPARE(sources[0].file, BackupName(path));
        QVERIFY(sources[0].readable);
        QCOMPARE(sources[0].unitsDiffer, 0);
        QCOMPARE(sources[1].generation, 2);
        // A source that cannot be read as a saved game stays in the list with -1 for both numbers.
        // A 0 in unitsDiffer would claim that it equals the present file.
        QCOMPARE(sources[1].scenario, -1);
        QCOMPARE(sources[1].unitsDiffer, -1);
        QCOMPARE(sources[2].generation, 1);
        QCOMPARE(sources[2].scenario, Scenario);
        QCOMPARE(sources[2].unitsDiffer, 1);
        // The source carries the full content as it was kept, not just the figures about it.
        QCOMPARE(sources[2].bytes, older.Bytes());
    }
};

QTEST_GUILESS_MAIN(TestChangeRows)
#include "tst_changerows.moc"
