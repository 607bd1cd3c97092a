// SPDX-License-Identifier: GPL-3.0-or-later
// The edit document: opening for editing or only to look, the current unit
// and its encoding rules, Undo, Max all, setting one field with its
// refusals, the list of changes and saving with a backup that may fail.

#include "model/EditDocument.h"
#include "model/EditSession.h"
#include "model/SaveGame.h"
#include "model/UnitOps.h"
#include "core/GameFile.h"
#include "support/FailingFileLayer.h"
#include "support/ModelFiles.h"
#include "tools/SampleData.h"
#include "support/ReadOnlyFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace tarvik;
using tarvik::test::fileBytes;
using tarvik::test::RecordedUnits;

namespace {

// The sample game every test edits; its units are those of SampleGame.
constexpr int Scenario = 3;

// A save observer that records what it was asked and answers as told.
class RecordingObserver : public SaveObserver {
public:
    explicit RecordingObserver(bool continueWithoutBackup = true) : continue_(continueWithoutBackup) {}
    bool OverwriteChangedFile() override { return true; }
    void SaveStarted() override { ++started; }
    bool ContinueWithoutBackup(const Failure& failure) override
    {
        asked.push_back(failure);
        return continue_;
    }
    int started = 0;
    std::vector<Failure> asked;

private:
    bool continue_;
};

// A record with the bytes of the encoding rules laid in by hand.
QByteArray withBytes(QByteArray bytes, std::initializer_list<std::pair<int, int>> changes)
{
    for (auto [offset, value] : changes) bytes[offset] = char(value);
    return bytes;
}

} // namespace

class TestEditDocument : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QByteArray original;
    QString gamePath;
    std::unique_ptr<EditDocument> doc;
    // The current unit over doc, made with it.
    std::unique_ptr<EditSession> session;

    // A document with the sample catalogue and the sample game open.
    void openSample()
    {
        session.reset();
        doc = std::make_unique<EditDocument>();
        session = std::make_unique<EditSession>(*doc);
        const QString cat = test::writeFixture(*dir, QStringLiteral("Panzequp.eqp"), sample::SampleCatalogue().Bytes());
        QVERIFY(doc->LoadEquipment(cat).ok());
        QVERIFY(doc->Open(gamePath, {}).ok());
    }
    QStringList files() const
    {
        return QDir(dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                           QDir::Name);
    }

private slots:
    void init()
    {
        test::clearFaults();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        original = sample::SampleGame(Scenario).Bytes();
        gamePath = test::writeFixture(*dir, QStringLiteral("save03.sav"), original);
    }
    void cleanup()
    {
        doc.reset();
        test::clearFaults();
    }

    // --- opening ---

    // Every row first opens the sample game, so a failure must also leave
    // the earlier file closed.
    void open_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("forEditing");
        QTest::addColumn<QString>("failure"); // empty: opened
        QTest::newRow("writable, for editing") << "writable" << true << "";
        QTest::newRow("writable, only to look") << "writable" << false << "";
        QTest::newRow("read-only, for editing") << "read-only" << true << "Error reading file.\n%2: %1";
        QTest::newRow("read-only, only to look") << "read-only" << false << "";
        // %1: the file's path
        QTest::newRow("missing, for editing") << "missing" << true << "Error reading file.\nNo such file: %1";
        QTest::newRow("missing, only to look") << "missing" << false << "Error reading file.\nNo such file: %1";
        QTest::newRow("refused, only to look")
            << "refused" << false << "Error reading file.\nUnknown scenario number 0.";
        QTest::newRow("refused, for editing")
            << "refused" << true << "Error reading file.\nUnknown scenario number 0.";
    }
    void open()
    {
        QFETCH(QString, file);
        QFETCH(bool, forEditing);
        QFETCH(QString, failure);
        const QByteArray bytes = sample::SampleGame(16).Bytes();
        QTemporaryDir roDir;
        test::ReadOnlyFile readOnly; // after roDir: gone before it
        QString path = dir->filePath(QStringLiteral("other.sav"));
        if (file == "writable") test::writeFixture(*dir, QStringLiteral("other.sav"), bytes);
        if (file == "refused") {
            QByteArray refused = bytes;
            refused[211] = 0;
            test::writeFixture(*dir, QStringLiteral("other.sav"), refused);
        }
        if (file == "read-only") {
            if (!readOnly.make(roDir.path(), QStringLiteral("locked.sav"), bytes)) QSKIP(qPrintable(readOnly.error()));
            path = readOnly.path();
        }

        EditDocument d;
        EditSession current(d);
        QVERIFY(d.Open(gamePath, {}).ok());
        current.MakeCurrent(7, QStringLiteral("Iron Wolves"));
        QVERIFY(d.HasFile());

        RecordedUnits rec;
        const Outcome opened = d.Open(path, rec.sink(),
                                                forEditing ? EditDocument::Access::ForEditing
                                                           : EditDocument::Access::ReadOnly);
        if (!failure.isEmpty()) {
            QVERIFY(opened.failed());
            QCOMPARE(opened.kind(), Failure::Kind::ReadFile);
            // %2: whatever the system says of a file that cannot be written
            QString expected = failure;
            if (expected.contains(QLatin1String("%2")))
                expected.replace(QLatin1String("%2"), opened.text().section(QLatin1Char('\n'), 1).section(QStringLiteral(": "), 0, 0));
            QCOMPARE(opened.text(), expected.replace(QLatin1String("%1"), QDir::toNativeSeparators(path)));
            QVERIFY(!d.HasFile());
            QVERIFY(d.FileName().isEmpty());
            QVERIFY(d.BytesRead().isEmpty());
            QVERIFY(!current.HasCurrent());
            QVERIFY(rec.units.isEmpty());
            return;
        }
        QVERIFY2(opened.ok(), qPrintable(opened.text()));
        QVERIFY(d.HasFile());
        QCOMPARE(d.FileName(), path);
        QCOMPARE(d.Scenario(), 16);
        QCOMPARE(d.BytesRead(), bytes);
        QCOMPARE(d.Units().Count(), 413);
        QCOMPARE(d.Prestige(Side::Axis), quint16(65535));
        QCOMPARE(d.OriginalPrestige(Side::Allied), quint16(400 + 37 * 16));
        QCOMPARE(rec.units.size(), 23);
        // A fresh file: no current unit, nothing changed yet, not saved.
        QVERIFY(!current.HasCurrent());
        QCOMPARE(current.UndoSlot(), qint16(0));
        QVERIFY(d.Changes().empty());
        QVERIFY(!d.IsSaved());
        // Looking never writes.
        QCOMPARE(fileBytes(path), bytes);
    }

    // --- the current unit ---

    // The fields' values go into the current unit by the encoding rules,
    // as their low 8 bits for the byte fields; the movement is that of the
    // unit's class when the catalogue has it, and stays as it was otherwise.
    void commitAndStore_data()
    {
        QTest::addColumn<bool>("withCatalogue");
        QTest::addColumn<int>("unitClass");
        QTest::addColumn<int>("movement"); // expected afterwards
        // Slot 7 is class 9 ("Anvil Howitzer", movement 1) in the sample.
        QTest::newRow("class in the catalogue") << true << 9 << int(sample::SampleCatalogue().Entry(9).MVT());
        QTest::newRow("last entry of the catalogue") << true << 38 << int(sample::SampleCatalogue().Entry(38).MVT());
        QTest::newRow("class not in the catalogue") << true << 999 << 13;
        QTest::newRow("no catalogue loaded") << false << 9 << 13;
    }
    void commitAndStore()
    {
        QFETCH(bool, withCatalogue);
        QFETCH(int, unitClass);
        QFETCH(int, movement);
        openSample();
        if (!withCatalogue) {
            session.reset();
            doc = std::make_unique<EditDocument>();
            session = std::make_unique<EditSession>(*doc);
            QVERIFY(doc->Open(gamePath, {}).ok());
        }
        // A movement that is not the class's, so that taking it shows.
        TroupRecord start = doc->Unit(7);
        start.SetMovement(13);
        start.SetUnitClass(quint16(unitClass));
        doc->SetUnit(7, start);
        const TroupRecord other = doc->Unit(8);

        session->MakeCurrent(7, QStringLiteral("Iron Wolves"));
        QCOMPARE(session->CurSlot(), qint16(7));
        QCOMPARE(session->CurName(), QString("Iron Wolves"));
        QCOMPARE(session->CurUnit(), start);
        QCOMPARE(session->UndoUnit(), start);

        UnitValues v;
        v.Strength = 0x1FF;
        v.Experience = 250;
        v.Entrenchment = 0x108;
        v.Fuel = 255;
        v.Ammo = 0x106;
        v.X = 300;
        v.Y = 65535;
        v.Moved = true;
        session->Commit(v);
        const QByteArray expected = withBytes(start.ToBytes(), {
            {27, 300 & 0xFF}, {28, 1}, {29, 0xFF}, {30, 0xFF}, // coordinates are words
            {31, 0xFF}, {32, 1},                             // strength, and the byte after it
            {35, 255}, {36, 6}, {37, 8},                     // fuel, ammunition, entrenchment
            {39, 50}, {40, 2},                               // experience points, level
            {41, movement}, {42, 0},                         // movement word
            {43, 0}, {44, 1},                                // moved, and the byte before it
        });
        QCOMPARE(session->CurUnit().ToBytes(), expected);
        // Commit changes the current unit only; the list gets it on store.
        QCOMPARE(doc->Unit(7), start);
        QCOMPARE(session->UndoUnit(), start);

        session->StoreCurrent();
        QCOMPARE(doc->Unit(7).ToBytes(), expected);
        QCOMPARE(doc->Unit(8), other);
        QCOMPARE(doc->OriginalUnit(7).ToBytes(), original.mid(10177 + 49 * 6, 49));

        // The fields as the unit now holds them give the same values back.
        const UnitValues back = UnitValues::Of(session->CurUnit());
        QCOMPARE(back.Strength, 0xFF);
        QCOMPARE(back.Experience, 250);
        QCOMPARE(back.Entrenchment, 8);
        QCOMPARE(back.Ammo, 6);
        QCOMPARE(int(back.X), 300);
        QVERIFY(back.Moved);
    }

    // Committing the experience the field shows: re-encoded as hundreds and
    // the rest, unless the stored hundreds and points make a number whose
    // hundreds no longer fit in their byte; such a pair stays as it was.
    void commitKeepsExperienceItCannotEncode_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("shown");  // the field's value
        QTest::addColumn<int>("levelAfter");
        QTest::addColumn<int>("pointsAfter");
        QTest::newRow("points above 99, re-encoded") << 9 << 150 << 1050 << 10 << 50;
        QTest::newRow("level 255, points 99") << 255 << 99 << 25599 << 255 << 99;
        QTest::newRow("level 255, points 100, kept") << 255 << 100 << 25600 << 255 << 100;
        QTest::newRow("level 255, points 255, kept") << 255 << 255 << 25755 << 255 << 255;
        QTest::newRow("level 255, points 255, typed 599") << 255 << 255 << 599 << 5 << 99;
    }
    void commitKeepsExperienceItCannotEncode()
    {
        QFETCH(int, level);
        QFETCH(int, points);
        QFETCH(int, shown);
        QFETCH(int, levelAfter);
        QFETCH(int, pointsAfter);
        openSample();
        TroupRecord start = doc->Unit(7);
        start.SetExpLevel(level);
        start.SetExpPoints(points);
        doc->SetUnit(7, start);
        session->MakeCurrent(7, QStringLiteral("Iron Wolves"));
        UnitValues v = UnitValues::Of(session->CurUnit());
        QCOMPARE(v.Experience, 100 * level + points);
        v.Experience = shown;
        session->Commit(v);
        QCOMPARE(int(session->CurUnit().ExpLevel()), levelAfter);
        QCOMPARE(int(session->CurUnit().ExpPoints()), pointsAfter);
    }

    void storeWithoutCurrentChangesNothing()
    {
        openSample();
        session->Commit(UnitValues{});
        session->StoreCurrent();
        for (qint16 k = 1; k <= 413; ++k) QCOMPARE(doc->Unit(k), doc->OriginalUnit(k));
    }

    // Undo brings back the unit as it was made current: its values, its
    // class with the class's movement, and its transport; stored edits in
    // between do not move the undo copy.
    void undoCurrent()
    {
        openSample();
        const TroupRecord start = doc->Unit(4);
        session->MakeCurrent(4, QStringLiteral("Kettle Panzers"));

        EquipRecord entry;
        EquipNo no = 0;
        QVERIFY(doc->Equipment().FindByNo(20));
        QVERIFY(doc->Equipment().GetCurrent(entry, no));
        session->SetCurrentClass(no, entry);
        session->SetCurrentTransport(31);
        QCOMPARE(session->CurUnit().UnitClass(), quint16(20));
        QCOMPARE(session->CurUnit().Movement(), entry.MVT());
        QCOMPARE(session->CurUnit().Transport(), quint16(31));
        UnitValues v = UnitValues::Of(session->CurUnit());
        v.Strength = 3;
        v.Fuel = 1;
        session->Commit(v);
        session->StoreCurrent();
        QVERIFY(doc->Unit(4) != start);

        session->UndoCurrent();
        QCOMPARE(session->CurSlot(), qint16(4));
        QCOMPARE(session->CurUnit(), start);
        QCOMPARE(session->UndoUnit(), start);
        // Undo is of the current unit; the list has it once it is stored.
        session->StoreCurrent();
        QCOMPARE(doc->Unit(4), start);
        QVERIFY(doc->Changes().empty());
    }

    // --- Max all ---

    void maxAll_data()
    {
        QTest::addColumn<bool>("relative");
        QTest::addColumn<int>("str");
        QTest::addColumn<bool>("dead"); // every unit, afterwards
        QTest::newRow("relative") << true << 0 << false;
        QTest::newRow("fixed strength") << false << 12 << false;
        QTest::newRow("strength 0") << false << 0 << true;
        // No range check: only the low 8 bits are stored.
        QTest::newRow("strength 256 is stored as 0") << false << 256 << true;
    }
    void maxAll()
    {
        QFETCH(bool, relative);
        QFETCH(int, str);
        QFETCH(bool, dead);
        openSample();
        session->MakeCurrent(1, QStringLiteral("1st Marsh Rifles"));
        const TroupRecord current = session->CurUnit();

        MaxValues max;
        max.Relative = relative;
        max.Str = qint16(str);
        max.Exp = 480;
        max.Fuel = 300; // low 8 bits: 44
        max.Ammo = 9;
        max.Ent = 4;
        max.Moved = true;
        // Slot 5 is dead and slot 413 alive in the sample; 414 is no slot.
        const std::vector<qint16> unitSlots{5, 1, 413, 414, 7};
        std::vector<std::pair<qint16, bool>> marked;
        doc->MaxAll(unitSlots, max, [&](qint16 slot, bool isDead) { marked.emplace_back(slot, isDead); });

        const std::vector<std::pair<qint16, bool>> expectMarked{{5, dead}, {1, dead}, {413, dead}, {7, dead}};
        QCOMPARE(marked, expectMarked);
        for (qint16 k = 1; k <= 413; ++k) {
            TroupRecord expected = doc->OriginalUnit(k);
            if (k == 1 || k == 5 || k == 7 || k == 413) {
                MaxUnitRecord(expected, max);
                QCOMPARE(doc->Unit(k).Fuel(), quint8(44));
                QCOMPARE(doc->Unit(k).Strength() == 0, dead);
                QVERIFY(!doc->Unit(k).Moved());
            }
            QCOMPARE(doc->Unit(k), expected);
        }
        // The current unit and its undo copy stay as they were.
        QCOMPARE(session->CurSlot(), qint16(1));
        QCOMPARE(session->CurUnit(), current);
        QCOMPARE(session->UndoUnit(), current);
    }

    // --- one field ---

    void setField_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<FieldId>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("refusal"); // empty: set
        const int entries = sample::SampleCatalogue().Count();
        const QString noEntry = QStringLiteral("the equipment file has no entry %1 (it has %2)");
        QTest::newRow("strength at the limit") << 7 << FieldId::Strength << 30 << "";
        QTest::newRow("strength above") << 7 << FieldId::Strength << 45 << "45 is above 30";
        QTest::newRow("strength below") << 7 << FieldId::Strength << -1 << "-1 is below 0";
        QTest::newRow("experience 599") << 7 << FieldId::Experience << 599 << "";
        QTest::newRow("experience above") << 7 << FieldId::Experience << 600 << "600 is above 599";
        QTest::newRow("entrenchment above") << 7 << FieldId::Entrenchment << 9 << "9 is above 8";
        QTest::newRow("x above") << 7 << FieldId::X << 256 << "256 is above 255";
        QTest::newRow("moved") << 8 << FieldId::Moved << 1 << "";
        QTest::newRow("moved 2") << 8 << FieldId::Moved << 2 << "2 is above 1";
        QTest::newRow("class of the catalogue") << 7 << FieldId::Class << 20 << "";
        QTest::newRow("last class of the catalogue") << 7 << FieldId::Class << entries << "";
        QTest::newRow("class 0") << 7 << FieldId::Class << 0 << "0 is below 1";
        QTest::newRow("class beyond the catalogue")
            << 7 << FieldId::Class << entries + 1 << noEntry.arg(entries + 1).arg(entries);
        QTest::newRow("transport of the catalogue") << 1 << FieldId::Transport << 33 << "";
        QTest::newRow("transport beyond the catalogue")
            << 1 << FieldId::Transport << 999 << noEntry.arg(999).arg(entries);
        QTest::newRow("movement") << 7 << FieldId::Movement << 5 << "movement is not set by itself";
        QTest::newRow("unlisted slot")
            << 15 << FieldId::Strength << 5 << "slot 15 holds no listed unit (an empty or hidden slot)";
        QTest::newRow("empty slot")
            << 30 << FieldId::Strength << 5 << "slot 30 holds no listed unit (an empty or hidden slot)";
        QTest::newRow("slot 0") << 0 << FieldId::Strength << 5 << "slot 0 holds no listed unit (an empty or hidden slot)";
        QTest::newRow("slot 414")
            << 414 << FieldId::Strength << 5 << "slot 414 holds no listed unit (an empty or hidden slot)";
    }
    void setField()
    {
        QFETCH(int, slot);
        QFETCH(FieldId, field);
        QFETCH(int, value);
        QFETCH(QString, refusal);
        openSample();
        const qint16 s = qint16(slot);
        const TroupRecord before = doc->Unit(s);

        const Outcome set = doc->SetField(s, field, value);
        if (!refusal.isEmpty()) {
            QVERIFY(set.failed());
            QCOMPARE(set.text(), refusal);
            for (qint16 k = 1; k <= 413; ++k) QCOMPARE(doc->Unit(k), doc->OriginalUnit(k));
            return;
        }
        QVERIFY2(set.ok(), qPrintable(set.text()));
        const TroupRecord after = doc->Unit(s);
        QCOMPARE(FieldValue(after, field), value);
        // A new class brings its movement; nothing else changes.
        const int movement = field == FieldId::Class ? sample::SampleCatalogue().Entry(value).MVT() : before.Movement();
        QCOMPARE(int(after.Movement()), movement);
        for (const UnitField& f : UnitFields()) {
            if (f.id == field || f.id == FieldId::Movement) continue;
            QCOMPARE(FieldValue(after, f.id), FieldValue(before, f.id));
        }
        QCOMPARE(after.Name(), before.Name());
    }

    // --- changes ---

    void changesListPrestigeFirst()
    {
        openSample();
        const quint16 allied = doc->Prestige(Side::Allied);
        const quint16 axis = doc->Prestige(Side::Axis);
        doc->SetPrestige(Side::Axis, 7);
        doc->SetPrestige(Side::Allied, 9);
        // Changed and changed back: no change.
        QVERIFY(doc->SetField(9, FieldId::Fuel, 200).ok());
        QVERIFY(doc->SetField(9, FieldId::Fuel, doc->OriginalUnit(9).Fuel()).ok());
        // Slot 12 before slot 3 in time, after it in the list.
        QVERIFY(doc->SetField(12, FieldId::Fuel, 1).ok());
        QVERIFY(doc->SetField(3, FieldId::Class, 20).ok());
        QVERIFY(doc->SetField(3, FieldId::Strength, 2).ok());

        const TroupRecord u3 = doc->OriginalUnit(3);
        const int mvt20 = sample::SampleCatalogue().Entry(20).MVT();
        QVERIFY(u3.Movement() != mvt20);
        struct Row {
            Side side;
            qint16 slot;
            std::optional<FieldId> field;
            int before, after;
        };
        const Row expected[] = {
            {Side::Allied, 0, std::nullopt, allied, 9},
            {Side::Axis, 0, std::nullopt, axis, 7},
            {Side::Allied, 3, FieldId::Strength, u3.Strength(), 2},
            {Side::Allied, 3, FieldId::Class, u3.UnitClass(), 20},
            {Side::Allied, 3, FieldId::Movement, u3.Movement(), mvt20},
            {Side::Axis, 12, FieldId::Fuel, doc->OriginalUnit(12).Fuel(), 1},
        };
        const std::vector<Change> changes = doc->Changes();
        QCOMPARE(changes.size(), std::size(expected));
        for (size_t i = 0; i < changes.size(); ++i) {
            QCOMPARE(changes[i].side, expected[i].side);
            QCOMPARE(changes[i].slot, expected[i].slot);
            QCOMPARE(changes[i].field, expected[i].field);
            QCOMPARE(changes[i].before, expected[i].before);
            QCOMPARE(changes[i].after, expected[i].after);
        }

        // Prestige set back to what the file holds is no change either.
        doc->SetPrestige(Side::Allied, allied);
        QCOMPARE(doc->Changes().size(), std::size(expected) - 1);
        QCOMPARE(doc->Changes().front().side, Side::Axis);
    }

    // --- saving ---

    // A save writes prestige and the units in place after the backup; after
    // it, the file as saved is what changes are told against.
    void saveWritesAfterTheBackup()
    {
        openSample();
        doc->SetPrestige(Side::Allied, 0x1234);
        QVERIFY(doc->SetField(4, FieldId::Experience, 599).ok());
        RecordingObserver observer;
        QVERIFY(doc->Save(observer).ok());
        QCOMPARE(observer.started, 1);
        QVERIFY(observer.asked.empty());

        QByteArray expected = original;
        const qint64 U = 10177;
        expected.replace(U + 49 * 3, 49, doc->Unit(4).ToBytes());
        expected.replace(U + 20257, 2, QByteArray("\x34\x12", 2));
        QCOMPARE(fileBytes(gamePath), expected);
        QCOMPARE(fileBytes(dir->filePath("save03.VDB")), original);
        QVERIFY(doc->IsSaved());
        QVERIFY(doc->Changes().empty());
        QCOMPARE(doc->OriginalPrestige(Side::Allied), quint16(0x1234));
        QCOMPARE(doc->OriginalUnit(4), doc->Unit(4));
    }

    // The backup cannot be made (a folder has its name). The observer is
    // asked: going on writes the file without it; refusing writes nothing.
    void failedBackupAsksTheObserver_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("goes on") << true;
        QTest::newRow("refuses") << false;
    }
    void failedBackupAsksTheObserver()
    {
        QFETCH(bool, goOn);
        openSample();
        QVERIFY(QDir(dir->path()).mkdir("save03.VDB"));
        const QStringList before = files();
        doc->SetPrestige(Side::Axis, 4321);
        QVERIFY(doc->SetField(7, FieldId::Strength, 1).ok());
        RecordingObserver observer(goOn);
        const Outcome saved = doc->Save(observer);

        QCOMPARE(observer.started, 1);
        QCOMPARE(observer.asked.size(), size_t(1));
        QCOMPARE(observer.asked[0].kind, Failure::Kind::WriteBackup);
        QCOMPARE(observer.asked[0].text, QString("Error writing Backup-file."));
        QCOMPARE(files(), before);
        QVERIFY(QFileInfo(dir->filePath("save03.VDB")).isDir());
        if (goOn) {
            QVERIFY(saved.ok());
            QCOMPARE(fileBytes(gamePath).mid(10177 + 20257 + 2, 2), QByteArray("\xe1\x10", 2));
            QCOMPARE(quint8(fileBytes(gamePath)[10177 + 49 * 6 + 31]), quint8(1));
            QVERIFY(doc->IsSaved());
            QVERIFY(doc->Changes().empty());
        } else {
            QVERIFY(saved.failed());
            QCOMPARE(saved.kind(), Failure::Kind::WriteBackup);
            QCOMPARE(saved.text(), QString("Error writing Backup-file."));
            QCOMPARE(fileBytes(gamePath), original);
            QVERIFY(!doc->IsSaved());
            // Still unsaved: the changes are all there to save again.
            QCOMPARE(doc->Changes().size(), size_t(2));
            QCOMPARE(doc->Prestige(Side::Axis), quint16(4321));
        }
    }

    // The saved game is gone or cut short since it was read: nothing is
    // written, no backup is made, the observer is not asked.
    void saveThatCannotOpen_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("text");
        QTest::newRow("deleted") << true << "Error writing file.";
        QTest::newRow("cut short")
            << false << "Error writing file.\nThe file is too short for a saved game of scenario 3.";
    }
    void saveThatCannotOpen()
    {
        QFETCH(bool, deleted);
        QFETCH(QString, text);
        openSample();
        const QByteArray cut = original.left(10177 + 20000);
        if (deleted) QVERIFY(QFile::remove(gamePath));
        else QVERIFY(test::writeBytes(gamePath, cut));
        const QStringList before = files();
        doc->SetPrestige(Side::Allied, 1);
        RecordingObserver observer;
        const Outcome saved = doc->Save(observer);
        QVERIFY(saved.failed());
        QCOMPARE(saved.kind(), Failure::Kind::WriteFile);
        QCOMPARE(saved.text(), text);
        QCOMPARE(observer.started, 0);
        QVERIFY(observer.asked.empty());
        QCOMPARE(files(), before);
        if (!deleted) QCOMPARE(fileBytes(gamePath), cut);
        QVERIFY(!doc->IsSaved());
        QCOMPARE(doc->Changes().size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestEditDocument)
#include "tst_editdocument.moc"
