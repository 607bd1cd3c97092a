// SPDX-License-Identifier: GPL-3.0-or-later
// The equipment catalogue: entry fields, the list's cursor rules and reading
// the file.

#include "model/EquipList.h"
#include "core/FileLayer.h"
#include "core/GameFile.h"
#include "support/FailingFileLayer.h"
#include "support/ModelFiles.h"
#include "tools/SampleData.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace tarvik;
using tarvik::sample::EquipFileBuilder;
using tarvik::sample::EquipValues;

namespace {
// Each byte holds 100 plus its own offset, so a value read back names the byte it came from: 121
// can only be byte 21. The last, 149, still fits a quint8.
EquipRecord numberedBytes()
{
    EquipRecord r;
    for (int i = 0; i < EquipRecord::Size; ++i) r.SetByte(i, quint8(100 + i));
    return r;
}

EquipRecord named(const char* name, quint16 type = 0)
{
    return sample::MakeEquip(QString::fromLatin1(name), type, EquipValues{});
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". All of them share the one temporary directory, which lasts as long as the object.
// The fault settings live outside the class, so they are reset around each run.
class TestEquipList : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString writeFile(const QString& name, const QByteArray& bytes) { return test::writeFixture(dir, name, bytes); }

private slots:
    void init() { test::clearFaults(); }
    // A failing QVERIFY or QCOMPARE returns from its slot at once, so a reset at the end of a test
    // may not be reached. This one runs even then and keeps a read fault from leaking into the
    // next row.
    void cleanup() { test::clearFaults(); }

    // Offsets count from the start of the entry. The field name doubles as the row name and as the
    // key by which fieldOffsets picks the getter.
    void fieldOffsets_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("offset");
        const std::pair<const char*, int> rows[] = {
            {"SA", 21}, {"HA", 22}, {"AA", 23}, {"NA", 24}, {"GD", 25}, {"AD", 26}, {"CD", 27},
            {"TT", 28}, {"INT", 31}, {"RNG", 32}, {"SPT", 33}, {"MVT", 36}, {"FUEL", 37}, {"AMM", 38}};
        for (auto [field, offset] : rows) QTest::newRow(field) << QString::fromLatin1(field) << offset;
    }
    void fieldOffsets()
    {
        QFETCH(QString, field);
        QFETCH(int, offset);
        const EquipRecord r = numberedBytes();
        // A row added to fieldOffsets_data needs its getter here as well: value() gives a null
        // member pointer for an unknown key, and calling through that is undefined.
        const QMap<QString, quint8 (EquipRecord::*)() const> get = {
            {"SA", &EquipRecord::SA}, {"HA", &EquipRecord::HA}, {"AA", &EquipRecord::AA},
            {"NA", &EquipRecord::NA}, {"GD", &EquipRecord::GD}, {"AD", &EquipRecord::AD},
            {"CD", &EquipRecord::CD}, {"TT", &EquipRecord::TT}, {"INT", &EquipRecord::INT},
            {"RNG", &EquipRecord::RNG}, {"SPT", &EquipRecord::SPT}, {"MVT", &EquipRecord::MVT},
            {"FUEL", &EquipRecord::FUEL}, {"AMM", &EquipRecord::AMM}};
        // With the numbered bytes the getter must return 100 plus its offset, so SA at 21 gives
        // 121 and AMM at 38 gives 138.
        QCOMPARE(int((r.*get.value(field))()), 100 + offset);
    }

    // Byte 19 is the high half and byte 20 the low half. 17 is still a unit type and 18 is not.
    void unitTypeIsBigEndian()
    {
        EquipRecord r;
        r.SetByte(19, 0);
        r.SetByte(20, 17);
        QCOMPARE(r.UnitType(), 17);
        QVERIFY(r.HasUnitType());
        // The low byte stays 17, a valid type by itself, so the refusal below shows that the high
        // byte counts too: 1 * 256 + 17 = 273.
        r.SetByte(19, 1);
        QCOMPARE(r.UnitType(), 256 + 17);
        QVERIFY(!r.HasUnitType());
        r.SetByte(19, 0);
        r.SetByte(20, 18);
        QVERIFY(!r.HasUnitType());
    }

    void name_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        // The length is given because the text has a NUL inside, where a plain C string would end:
        // 12 characters, the NUL and 4 of junk make 17.
        QTest::newRow("ended by NUL") << QByteArray("Thorn AT Gun\0junk", 17) << "Thorn AT Gun";
        QTest::newRow("empty") << QByteArray("\0Hidden", 7) << "";
        // The name fills bytes 0 to 18 and leaves no room for a NUL of its own. It ends only
        // because byte 19, the high byte of type 3, is zero.
        QTest::newRow("19 characters, ended by the type's high byte")
            << QByteArray("Nineteen Char Gun A\0\x03", 21) << "Nineteen Char Gun A";
        QTest::newRow("Latin-1") << QByteArray("Pr\xe9vost\0", 8) << QString::fromUtf8("Prévost");
        // Without any NUL the search stops at the end of the 50 bytes.
        QTest::newRow("no NUL in the entry") << QByteArray(50, 'x') << QString(50, QLatin1Char('x'));
    }
    void name()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        // Starting from non-zero bytes means that whatever Assign leaves untouched cannot end the
        // name by chance; the NUL has to come from the row.
        EquipRecord r = numberedBytes();
        r.Assign(bytes);
        QCOMPARE(r.Name(), name);
    }

    void cursorRules()
    {
        TEquipList list;
        EquipRecord rec;
        // 99 is a number no entry here has, so it shows below that a failed GetCurrent leaves its
        // argument alone.
        EquipNo no = 99;
        QVERIFY(!list.First());
        QVERIFY(!list.Next());
        QVERIFY(!list.GetCurrent(rec, no));

        list.Add(named("Alpha"), 1);
        list.Add(named("Bravo"), 2);
        list.Add(named("Alpha"), 3);
        list.Add(named("alpha"), 4);
        QCOMPARE(list.Count(), 4);
        // Add does not move the cursor: a freshly filled list has none.
        QVERIFY(!list.GetCurrent(rec, no));
        QCOMPARE(no, EquipNo(99));

        QVERIFY(list.First());
        QVERIFY(list.Next());
        QVERIFY(list.GetCurrent(rec, no));
        QCOMPARE(no, EquipNo(2));

        // Two entries with one name: the earlier one, always.
        QVERIFY(list.FindByName("Alpha"));
        QVERIFY(list.GetCurrent(rec, no));
        QCOMPARE(no, EquipNo(1));

        // A failed search leaves the cursor where it was.
        QVERIFY(list.FindByName("alpha"));
        // Names match exactly: neither another case nor a trailing blank is forgiven, and an empty
        // name finds nothing.
        QVERIFY(!list.FindByName("ALPHA"));
        QVERIFY(!list.FindByName("Bravo "));
        QVERIFY(!list.FindByName(""));
        QVERIFY(list.GetCurrent(rec, no));
        QCOMPARE(no, EquipNo(4));

        // Next on the last entry stays there.
        QVERIFY(!list.Next());
        QVERIFY(list.GetCurrent(rec, no));
        QCOMPARE(no, EquipNo(4));
        QCOMPARE(rec, named("alpha"));
    }

    void nameOf_data()
    {
        QTest::addColumn<int>("no");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("current"); // number current afterwards
        // A number in the list makes its entry current. Any other gives "none" and leaves entry 2
        // current, where the test's first NameOf put it.
        QTest::newRow("first") << 1 << "Alpha" << 1;
        QTest::newRow("last") << 3 << "Charlie" << 3;
        QTest::newRow("zero") << 0 << "none" << 2;
        QTest::newRow("negative") << -1 << "none" << 2;
        QTest::newRow("above the last") << 4 << "none" << 2;
    }
    void nameOf()
    {
        QFETCH(int, no);
        QFETCH(QString, name);
        QFETCH(int, current);
        TEquipList list;
        list.Add(named("Alpha"), 1);
        list.Add(named("Bravo"), 2);
        list.Add(named("Charlie"), 3);
        // Add sets no cursor, so this call places it on entry 2. Without it the rows with an
        // unknown number would have no position to keep.
        QCOMPARE(list.NameOf(2), QString("Bravo"));
        QCOMPARE(list.NameOf(EquipNo(no)), name);
        EquipRecord rec;
        EquipNo got = 0;
        QVERIFY(list.GetCurrent(rec, got));
        QCOMPARE(int(got), current);
        // FindByNo must agree with NameOf on which numbers exist. It comes after the cursor check
        // so that it cannot influence it.
        QCOMPARE(list.FindByNo(EquipNo(no)), name != "none");
    }

    // A tail that is not empty counts as one more entry, however short: 3 entries and the 4 bytes
    // of "Tail" make a file of 52 + 150 + 4 = 206 bytes and a list of 4.
    void readsEveryEntry_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << 0 << QByteArray() << 0;
        QTest::newRow("one") << 1 << QByteArray() << 1;
        QTest::newRow("many") << 38 << QByteArray() << 38;
        QTest::newRow("short last piece") << 3 << QByteArray("Tail") << 4;
        QTest::newRow("short piece only") << 0 << QByteArray("Solo") << 1;
    }
    void readsEveryEntry()
    {
        QFETCH(int, entries);
        QFETCH(QByteArray, tail);
        QFETCH(int, expected);
        const EquipFileBuilder full = sample::SampleCatalogue();
        EquipFileBuilder b;
        for (int n = 1; n <= entries; ++n) b.Add(full.Entry(n));
        b.SetTail(tail);
        const QByteArray bytes = b.Bytes();
        const QString path = writeFile(QStringLiteral("cat.eqp"), bytes);

        TEquipList list;
        QVERIFY(ReadEquipment(path, list).ok());
        QCOMPARE(list.Count(), expected);

        // The same bytes from memory give the same list.
        TEquipList parsed;
        ParseEquipment(bytes, parsed);
        QCOMPARE(parsed.Count(), expected);
        // Both cursors advance in step, and the loop stops when either list ends. The counts
        // compared above rule out that one of them is longer.
        for (bool ok = parsed.First() && list.First(); ok; ok = parsed.Next() && list.Next()) {
            // This b is a record and hides the file builder of the same name outside the loop.
            EquipRecord a, b;
            EquipNo na = 0, nb = 0;
            QVERIFY(parsed.GetCurrent(a, na) && list.GetCurrent(b, nb));
            QCOMPARE(na, nb);
            QCOMPARE(a.ToBytes(), b.ToBytes());
        }

        // Entry n holds the 50 bytes from 52 + 50 (n - 1), numbered from 1.
        QVERIFY(list.First() == (expected > 0));
        // Entry 3, for example, starts at byte 152. The Next after the last whole entry moves on
        // to the short piece if there is one, so the cursor already stands there for the check
        // after the loop.
        for (int n = 1; n <= entries; ++n) {
            EquipRecord rec;
            EquipNo no = 0;
            QVERIFY(list.GetCurrent(rec, no));
            QCOMPARE(int(no), n);
            QCOMPARE(rec.ToBytes(), bytes.mid(52 + 50 * (n - 1), 50));
            list.Next();
        }
        if (!tail.isEmpty()) {
            // The short piece is laid over the entry read before it (zero
            // bytes when it is the first).
            QByteArray piece = entries ? full.Entry(entries).ToBytes() : QByteArray(50, '\0');
            // The tail replaces as many bytes as it has, so the piece stays 50 long: after 3
            // entries, "Tail" and then the last 46 bytes of entry 3.
            piece.replace(0, tail.size(), tail);
            EquipRecord rec;
            EquipNo no = 0;
            QVERIFY(list.GetCurrent(rec, no));
            QCOMPARE(int(no), expected);
            QCOMPARE(rec.ToBytes(), piece);
        }
    }

    // A file that ends within or right after the 52-byte header is no error: reading succeeds and
    // the list stays empty.
    void headerOnlyOrShorterGivesNoEntries_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("shorter than the header") << 30;
        QTest::newRow("exactly the header") << 52;
    }
    void headerOnlyOrShorterGivesNoEntries()
    {
        QFETCH(int, size);
        const QString path = writeFile(QStringLiteral("small.eqp"), QByteArray(size, 'h'));
        TEquipList list;
        QVERIFY(ReadEquipment(path, list).ok());
        QCOMPARE(list.Count(), 0);
        TEquipList parsed;
        ParseEquipment(QByteArray(size, 'h'), parsed);
        QCOMPARE(parsed.Count(), 0);
    }

    void missingFileIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "nothing-here.eqp";
        QTest::newRow("a directory") << ".";
    }
    void missingFileIsReported()
    {
        QFETCH(QString, name);
        TEquipList list;
        // A file that cannot be opened comes back as a failed Outcome, whereas a read that breaks
        // off later throws IoError, as ioErrorKeepsWhatWasRead expects.
        const Outcome read = ReadEquipment(dir.filePath(name), list);
        QVERIFY(read.failed());
        QCOMPARE(list.Count(), 0);
        QCOMPARE(read.kind(), Failure::Kind::ReadEquipment);
        // The message names panzequp.eqp whatever path was asked for, here nothing-here.eqp or the
        // directory itself.
        QCOMPARE(read.text(), QString("Error reading File panzequp.eqp."));
    }

    void readOnlyFileIsAccepted()
    {
        const QString path = writeFile(QStringLiteral("ro.eqp"), sample::SampleCatalogue().Bytes());
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        TEquipList list;
        const Outcome read = ReadEquipment(path, list);
        // The write permission is given back before the checks, since a failing one would return
        // and leave the file read-only in the shared directory.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(read.ok());
        QCOMPARE(list.Count(), sample::SampleCatalogue().Count());
    }

    // A disk that gives the bytes in small pieces, and a file that grows
    // after its size was taken: every byte it holds is read, and the
    // entries are the same as from memory.
    void readInPiecesAndGrown_data()
    {
        // A piece of 0 sets no limit on a read, and a grownBy of 0 leaves the file as it is.
        // Pieces of 7 and 13 do not divide 50, so entries straddle the reads.
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("grownBy");
        QTest::newRow("7 bytes a read") << 7 << 0;
        QTest::newRow("one entry a read") << 50 << 0;
        QTest::newRow("grown by a short piece") << 0 << 23;
        QTest::newRow("grown by many entries") << 0 << 50 * 3000 + 11;
        QTest::newRow("in pieces, grown") << 13 << 50 * 5 + 1;
    }
    void readInPiecesAndGrown()
    {
        QFETCH(int, piece);
        QFETCH(int, grownBy);
        const QByteArray bytes = sample::SampleCatalogue().Bytes();
        QByteArray grown = bytes;
        for (int i = 0; i < grownBy; ++i) grown += char('A' + i % 26);
        const QString path = writeFile(QStringLiteral("cat.eqp"), bytes);
        // The file as the reader meets it: its size taken at the open, its
        // content appended to right after.
        struct Disk : FileLayer {
            int piece = 0;
            QString path;
            QByteArray grown;
            FileLayer* previous = FileLayer::install(this);
            ~Disk() override { FileLayer::install(previous); }
            qint64 read(QFile& file, char* data, qint64 n, QString& error) override
            {
                // Only the first read rewrites the file, as clearing grown switches this off. The
                // new content begins with the old bytes, so what the reader expects at each
                // position still holds. f closes at the end of the block, which flushes it before
                // the real read below.
                if (!grown.isEmpty()) {
                    QFile f(path);
                    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(grown) != grown.size()) return -1;
                    grown.clear();
                }
                // Returning fewer bytes than asked for is not the end of the file; the reader has
                // to go on asking.
                return FileLayer::read(file, data, piece > 0 ? qMin<qint64>(n, piece) : n, error);
            }
        } disk;
        disk.piece = piece;
        disk.path = path;
        if (grownBy > 0) disk.grown = grown;
        TEquipList list;
        QVERIFY(ReadEquipment(path, list).ok());
        TEquipList parsed;
        // Without growth, grown equals the original bytes, so this is the right expectation for
        // each row.
        ParseEquipment(grown, parsed);
        QCOMPARE(list.Count(), parsed.Count());
        for (qint32 i = 0; i < list.Count(); ++i) {
            QCOMPARE(list.NoAt(i), parsed.NoAt(i));
            QCOMPARE(list.RecordAt(i).ToBytes(), parsed.RecordAt(i).ToBytes());
        }
    }

    // The device hands out the bytes before the failing one, then the next
    // read fails: the whole entries among them stay, a partial one does not.
    void ioErrorKeepsWhatWasRead_data()
    {
        QTest::addColumn<qint64>("failAfter"); // bytes after the header
        // Kept is failAfter divided by 50, rounded down: 49 gives 0, 50 gives 1 and 120 gives 2.
        QTest::addColumn<int>("kept");
        QTest::newRow("first read") << qint64(0) << 0;
        QTest::newRow("inside the first entry") << qint64(49) << 0;
        QTest::newRow("after the first entry") << qint64(50) << 1;
        QTest::newRow("inside the third entry") << qint64(120) << 2;
        QTest::newRow("one byte before the last entry ends")
            << qint64(50 * sample::SampleCatalogue().Count() - 1) << sample::SampleCatalogue().Count() - 1;
    }
    void ioErrorKeepsWhatWasRead()
    {
        QFETCH(qint64, failAfter);
        QFETCH(int, kept);
        const QString path = writeFile(QStringLiteral("bad.eqp"), sample::SampleCatalogue().Bytes());
        test::faults().failReadsAfter = failAfter;
        TEquipList list;
        // The exception does not empty the list: the entries completed before it are still there
        // to be counted below.
        QVERIFY_THROWS_EXCEPTION(IoError, ReadEquipment(path, list));
        test::clearFaults();
        QCOMPARE(list.Count(), kept);
        for (int n = 1; n <= kept; ++n) QCOMPARE(list.NameOf(EquipNo(n)), sample::SampleCatalogue().Entry(n).Name());
    }

    // The other tests lean on this catalogue, so it has to contain the awkward cases: each unit
    // type, an entry without a valid one, a name used twice and a name of full length.
    void sampleCatalogueCoversEveryType()
    {
        const QString path = writeFile(QStringLiteral("Panzequp.eqp"), sample::SampleCatalogue().Bytes());
        TEquipList list;
        QVERIFY(ReadEquipment(path, list).ok());
        QSet<int> types;
        QMap<QString, int> names;
        int typeless = 0;
        for (bool ok = list.First(); ok; ok = list.Next()) {
            EquipRecord rec;
            EquipNo no;
            list.GetCurrent(rec, no);
            if (rec.HasUnitType()) types.insert(rec.UnitType());
            // A high byte other than zero puts the type at 256 or more, which HasUnitType refuses.
            if (rec.Byte(19) != 0) ++typeless;
            ++names[rec.Name()];
        }
        // Only valid types enter the set, so reaching UnitTypeCount means that none is absent.
        QCOMPARE(types.size(), EquipRecord::UnitTypeCount);
        QVERIFY(typeless >= 1);
        QVERIFY(std::any_of(names.begin(), names.end(), [](int n) { return n > 1; }));
        QVERIFY(list.FindByName("Nineteen Char Gun A"));
    }
};

// The tests need no window system, so a main without the GUI is enough. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEquipList)
#include "tst_equiplist.moc"
