// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes set, prestige and max write into made-up saved games (and
// that their dry runs write none), restore and its undo, and the kept
// generations.

#include "support/ProgramRun.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "support/TestEnv.h"
#include "tst_cli_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvik;
using namespace clitest;

namespace {

// The lines of the output that tell what changes, without the last line
// (which says whether it was written).
QStringList changeLines(const QString& out)
{
    // Skipping empty parts drops the piece after the final line end, so removeLast() takes the
    // closing message itself. Empty output has no last line to remove, hence the check.
    QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

// Runs each writing command on a made-up game and compares whole files with the expected bytes, so
// a stray write anywhere in the file fails a test. CliRun supplies the game's path save_, its
// starting bytes original_ and run(). The tests fall into two groups: what set, prestige and max
// write, and how restore brings earlier states back from the backup, the .undo file and the
// numbered generations.
class TestCliWrites : public QObject, protected CliRun {
    Q_OBJECT

private slots:
    void initTestCase() { initCase(); }
    // Qt Test calls this before every test function and again before every data row. The tests
    // count on it: they expect save_ to hold original_ at the start, with no backup from an
    // earlier row.
    void init() { initTest(); }

    // --- the bytes each writing command writes ------------------------------

    void writes_data()
    {
        QTest::addColumn<QStringList>("args");
        // Each entry is slot, offset in the unit's record, new byte. Slot 0 stands for the
        // prestige: Allied in bytes 0 and 1, Axis in 2 and 3, low byte first. Bytes not listed
        // must stay as they are in original_.
        QTest::addColumn<ByteChanges>("changes");
        // One whole line the output must contain. Where a command changes several units or both
        // sides, it covers just one of them; the bytes cover the rest.
        QTest::addColumn<QString>("changeLine");

        // Offsets: 21 class, 23 transport, 27 X, 29 Y, 31 strength (32 set to
        // 1), 35 fuel, 36 ammo, 37 entrenchment, 39/40 experience, 41
        // movement (42 set to 0), 43/44 moved (43 set to 0).
        QTest::newRow("set strength") << QStringList{"set", "GAME01.SAV", "1", "strength=15"}
                                      << ByteChanges{{1, 31, 15}, {1, 32, 1}}
                                      << "slot 1 Allied \"Rangers\": strength 9 -> 15";
        // The output names the field in its usual spelling, not as it was typed.
        QTest::newRow("set a field named in capitals") << QStringList{"set", "GAME01.SAV", "1", "STRENGTH=15"}
                                                       << ByteChanges{{1, 31, 15}, {1, 32, 1}}
                                                       << "slot 1 Allied \"Rangers\": strength 9 -> 15";
        // Names are matched with Unicode's case folding, by which the long s is an s.
        QTest::newRow("set a field named with a long s") << QStringList{"set", "GAME01.SAV", "1", QString::fromUtf8("\u017FTR=15")}
                                                         << ByteChanges{{1, 31, 15}, {1, 32, 1}}
                                                         << "slot 1 Allied \"Rangers\": strength 9 -> 15";
        // The unit already has strength 7, so no field is reported as changed. The file is written
        // all the same, because byte 32 has to become 1.
        QTest::newRow("set sets the byte after strength") << QStringList{"set", "GAME01.SAV", "3", "str=7"}
                                                          << ByteChanges{{3, 31, 7}, {3, 32, 1}}
                                                          << "slot 3 Allied \"Odd Bytes\": only the bytes its encoding rules set";
        // Experience is split into hundreds and remainder, not into a low and a high byte: 599
        // gives 99 in byte 39 and 5 in byte 40.
        QTest::newRow("set experience") << QStringList{"set", "GAME01.SAV", "2", "exp=599"}
                                        << ByteChanges{{2, 39, 99}, {2, 40, 5}}
                                        << "slot 2 Axis \"Panzer Lehr\": experience 410 -> 599";
        // The flag itself is byte 44; byte 43 is cleared whatever the value.
        QTest::newRow("set moved") << QStringList{"set", "GAME01.SAV", "3", "moved=1"}
                                   << ByteChanges{{3, 43, 0}, {3, 44, 1}}
                                   << "slot 3 Allied \"Odd Bytes\": moved no -> yes";
        // Several fields in one call make one line for the unit, in the program's own order and
        // not in that of the arguments: entrenchment comes first here, though x was given first.
        // Zero is accepted for each field set to it.
        QTest::newRow("set several") << QStringList{"set", "GAME01.SAV", "413", "x=0", "y=7", "fuel=0", "ammo=1", "ent=0", "moved=0"}
                                     << ByteChanges{{413, 27, 0}, {413, 29, 7}, {413, 35, 0}, {413, 36, 1}, {413, 37, 0}, {413, 43, 0}, {413, 44, 0}}
                                     << "slot 413 Allied \"Last Stand\": entrenchment 8 -> 0, fuel 255 -> 0, ammunition 255 -> 1, x 255 -> 0, y 255 -> 7, moved yes -> no";
        // A new class brings its movement along: class 4 has movement 4, which goes into byte 41.
        // The second byte of each pair, 22 and 42, is set to 0.
        QTest::newRow("set class copies its movement") << QStringList{"set", "GAME01.SAV", "3", "class=4"}
                                                       << ByteChanges{{3, 21, 4}, {3, 22, 0}, {3, 41, 4}, {3, 42, 0}}
                                                       << "slot 3 Allied \"Odd Bytes\": class 2 Panzer IV -> 4 Tiger, movement 5 -> 4";
        // The counterpart to the row above: bytes 41 and 42 are not listed, so a new transport
        // must leave them alone.
        QTest::newRow("set transport leaves movement") << QStringList{"set", "GAME01.SAV", "1", "transport=2"}
                                                       << ByteChanges{{1, 23, 2}, {1, 24, 0}}
                                                       << "slot 1 Allied \"Rangers\": transport 3 Truck -> 2 Panzer IV";
        // 65535 is the highest value two bytes hold, FF FF. The row also covers both ways to give
        // an option's value, as the next argument and after an equals sign.
        QTest::newRow("prestige both") << QStringList{"prestige", "GAME01.SAV", "--allied", "65535", "--axis=0"}
                                       << ByteChanges{{0, 0, 0xFF}, {0, 1, 0xFF}, {0, 2, 0}, {0, 3, 0}}
                                       << "prestige Axis: 900 -> 0";
        // 1000 is 3 * 256 + 232, so byte 2 becomes 232 and byte 3 becomes 3. The Allied bytes 0
        // and 1 are not listed and must stay.
        QTest::newRow("prestige one side") << QStringList{"prestige", "GAME01.SAV", "--axis", "1000"}
                                           << ByteChanges{{0, 2, 1000 & 0xFF}, {0, 3, 1000 >> 8}}
                                           << "prestige Axis: 900 -> 1000";
        // Settings: Exp 599, Str 15, Fuel 255, Ammo 200, Ent 8, Moved 1
        // (leave not moved), Relative 0.
        QTest::newRow("max unit from the settings") << QStringList{"max", "GAME01.SAV", "--slot", "2"}
                                                    << ByteChanges{{2, 31, 15}, {2, 32, 1}, {2, 39, 99}, {2, 40, 5}, {2, 35, 255},
                                                                   {2, 36, 200}, {2, 37, 8}, {2, 43, 0}, {2, 44, 0}}
                                                    << "slot 2 Axis \"Panzer Lehr\": strength 12 -> 15, experience 410 -> 599, entrenchment 2 -> 8, fuel 60 -> 255, ammunition 9 -> 200, moved yes -> no";
        // Options win over the settings: fuel becomes 3, not 255. Note that --moved 1 marks the
        // unit as moved, while Moved=1 in the settings leaves it not moved. With --relative the
        // strength is 12 instead of the settings' 15, and the experience bytes 39 and 40 are left
        // alone.
        QTest::newRow("max unit relative, overridden") << QStringList{"max", "GAME01.SAV", "--slot", "1", "--relative", "--fuel", "3", "--moved", "1"}
                                                       << ByteChanges{{1, 31, 12}, {1, 32, 1}, {1, 35, 3}, {1, 36, 200}, {1, 37, 8}, {1, 43, 0}, {1, 44, 1}}
                                                       << "slot 1 Allied \"Rangers\": strength 9 -> 12, entrenchment 1 -> 8, fuel 40 -> 3, ammunition 7 -> 200, moved no -> yes";
        // Every listed Axis unit (2 and 4, the dead one revived), not the
        // hidden slot 10 nor any Allied unit.
        QTest::newRow("max all of a side") << QStringList{"max", "GAME01.SAV", "--side", "axis", "--str", "20"}
                                           << ByteChanges{{2, 31, 20}, {2, 32, 1}, {2, 39, 99}, {2, 40, 5}, {2, 35, 255}, {2, 36, 200}, {2, 37, 8}, {2, 43, 0}, {2, 44, 0},
                                                          {4, 31, 20}, {4, 32, 1}, {4, 39, 99}, {4, 40, 5}, {4, 35, 255}, {4, 36, 200}, {4, 37, 8}, {4, 43, 0}, {4, 44, 0}}
                                           << "slot 4 Axis \"Dead Axis\": strength 0 -> 20, experience 50 -> 599, entrenchment 0 -> 8, fuel 10 -> 255, ammunition 2 -> 200";
        // Each unit gets a strength of its own: 12, 11, 10 and 15 for slots 1, 3, 11 and 413,
        // where the settings alone would give 15 to all. No experience is written.
        QTest::newRow("max all relative uses the level") << QStringList{"max", "GAME01.SAV", "--side", "allied", "--relative"}
                                                         << ByteChanges{{1, 31, 12}, {1, 32, 1}, {1, 35, 255}, {1, 36, 200}, {1, 37, 8}, {1, 43, 0}, {1, 44, 0},
                                                                        {3, 31, 11}, {3, 32, 1}, {3, 35, 255}, {3, 36, 200}, {3, 37, 8}, {3, 43, 0}, {3, 44, 0},
                                                                        {11, 31, 10}, {11, 32, 1}, {11, 35, 255}, {11, 36, 200}, {11, 37, 8}, {11, 43, 0}, {11, 44, 0},
                                                                        {413, 31, 15}, {413, 32, 1}, {413, 35, 255}, {413, 36, 200}, {413, 37, 8}, {413, 43, 0}, {413, 44, 0}}
                                                         << "slot 11 Allied \"Lost Class\": strength 8 -> 10, entrenchment 3 -> 8, fuel 5 -> 255, ammunition 5 -> 200";
    }
    // Runs each row twice, first as a dry run on a copy and then for real on save_, so that the
    // two reports can be compared from the same starting bytes.
    void writes()
    {
        QFETCH(QStringList, args);
        QFETCH(ByteChanges, changes);
        QFETCH(QString, changeLine);
        const QString dryCopy = path(QStringLiteral("DRY.SAV"));
        QFile::remove(dryCopy);
        QVERIFY(writeFile(dryCopy, original_));

        // The dry run tells the same changes and writes nothing, no backup.
        QStringList dryArgs = args;
        // Every row must have the file name as its second argument, since it is replaced here by
        // position.
        dryArgs[1] = dryCopy;
        dryArgs << QStringLiteral("--dry-run");
        const Result dry = run(dryArgs);
        QCOMPARE(dry.err, QString());
        QCOMPARE(dry.code, 0);
        QVERIFY2(dry.out.endsWith(QStringLiteral("nothing written.\n")), qPrintable(dry.out));
        QCOMPARE(readFile(dryCopy), original_);
        // A dry run must not make a backup either, as that would overwrite the one from the last
        // real save.
        QVERIFY(!QFile::exists(BackupName(dryCopy)));

        const Result r = run(args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // With the line end included, the expected text has to reach the end of its line, so a
        // further field reported after it fails the row.
        QVERIFY2(r.out.contains(changeLine + u'\n'), qPrintable(r.out));
        // The backup is named like the game, with the extension replaced by VDB.
        QVERIFY2(r.out.endsWith(QStringLiteral("; backup GAME01.VDB.\n")), qPrintable(r.out));
        // The closing messages differ between the two runs, so only the lines before them are
        // compared.
        QCOMPARE(changeLines(r.out), changeLines(dry.out));
        // The expected file is original_ with the row's changes put in; comparing it whole also
        // catches bytes that were changed but not listed.
        QCOMPARE(readFile(save_), applied(original_, changes));
        // The backup holds the game as it was before the write.
        QCOMPARE(readFile(BackupName(save_)), original_);
    }

    // Values outside the fields' limits can only come from a settings file
    // edited by hand; they are treated as the editor treats them.
    void maxWithHandEditedSettings_data()
    {
        // The lines for the Max values, handed to writeSettings() before the run.
        QTest::addColumn<QString>("maxLines");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<ByteChanges>("changes");
        QTest::addColumn<QString>("warning");
        // Only the strength is refused: bytes 31 and 32 are not listed, while the other fields are
        // still written from the settings.
        QTest::newRow("max unit: the field refuses, the unit keeps its value")
            << "Exp=599\r\nStr=40\r\nFuel=255\r\nAmmo=200\r\nEnt=8\r\nMoved=1\r\nRelative=0\r\n"
            << QStringList{"max", "GAME01.SAV", "--slot", "1"}
            << ByteChanges{{1, 39, 99}, {1, 40, 5}, {1, 35, 255}, {1, 36, 200}, {1, 37, 8}}
            << "strength 40 is outside the field's limits; the unit keeps its strength, as in the editor";
        // For a whole side the value is cut down instead of refused: 300 is 256 + 44, so 44 is
        // stored, although it too lies above the limit of 30.
        QTest::newRow("max all: the low 8 bits")
            << "Exp=599\r\nStr=300\r\nFuel=255\r\nAmmo=200\r\nEnt=8\r\nMoved=1\r\nRelative=0\r\n"
            << QStringList{"max", "GAME01.SAV", "--side", "axis"}
            << ByteChanges{{2, 31, 300 & 0xFF}, {2, 39, 99}, {2, 40, 5}, {2, 35, 255}, {2, 36, 200}, {2, 37, 8}, {2, 44, 0},
                           {4, 31, 300 & 0xFF}, {4, 39, 99}, {4, 40, 5}, {4, 35, 255}, {4, 36, 200}, {4, 37, 8}}
            << "the settings' Str=300 lies outside 0 to 30; Max all stores its low 8 bits, as in the editor";
    }
    // A value outside the limits is worth a warning but is no failure: the command still writes
    // and ends with 0.
    void maxWithHandEditedSettings()
    {
        QFETCH(QString, maxLines);
        QFETCH(QStringList, args);
        QFETCH(ByteChanges, changes);
        QFETCH(QString, warning);
        writeSettings(maxLines);
        const Result r = run(args);
        // Comparing all of standard error also shows that the warning comes once, not once per
        // unit.
        QCOMPARE(r.err, QStringLiteral("tarvik-cli max: warning: ") + warning + u'\n');
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(save_), applied(original_, changes));
    }

    // Slot 1 already has strength 9 and has not moved, so both assignments ask for what is there.
    // The command must then skip the write and the backup: each save overwrites the backup, and an
    // empty one would replace an earlier state with a copy of the present file.
    void nothingToChangeWritesNothing()
    {
        const Result r = run({QStringLiteral("set"), save_, QStringLiteral("1"), QStringLiteral("str=9"), QStringLiteral("moved=0")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("Nothing to change")));
        QCOMPARE(readFile(save_), original_);
        QVERIFY(!QFile::exists(BackupName(save_)));
    }

    // --- restore -------------------------------------------------------------

    void restoreAndItsUndo()
    {
        // Two saves: the backup holds the file as it was before the second.
        QCOMPARE(run({"set", save_, "1", "str=20"}).code, 0);
        // The state with strength 20 and the prestige still at 1200.
        const QByteArray first = readFile(save_);
        QCOMPARE(run({"prestige", save_, "--allied", "5"}).code, 0);
        const QByteArray second = readFile(save_);
        // There is a single backup, overwritten by each save, so original_ is no longer in it.
        QCOMPARE(readFile(BackupName(save_)), first);
        // The name is added to the full file name, unlike that of the backup, so games that differ
        // only in their extension do not share it.
        const QString kept = save_ + QStringLiteral(".undo");

        Result r = run({"restore", save_, "--dry-run"});
        QCOMPARE(r.code, 0);
        // Going from 5 to 1200 changes both bytes of the prestige: 5 is 05 00 and 1200 is B0 04,
        // low byte first. The strength is the same in both files and is not reported.
        QCOMPARE(r.out, QStringLiteral("prestige Allied: 5 -> 1200\nDry run: %1 would be kept as %2 and %3 put back (2 bytes change); nothing written.\n")
                            .arg(save_, kept, BackupName(save_)));
        QCOMPARE(readFile(save_), second);
        QVERIFY(!QFile::exists(kept));

        r = run({"restore", save_});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(save_), first);
        // The file that was replaced is kept, which is what makes the undo below possible.
        QCOMPARE(readFile(kept), second);
        QCOMPARE(readFile(BackupName(save_)), first); // the backup stays

        // Once more: the file equals its backup, the kept file stays.
        r = run({"restore", save_});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("Nothing to restore")));
        // Keeping the file again here would put a copy of first over second, and the undo would
        // have nothing to bring back.
        QCOMPARE(readFile(kept), second);

        // Undo puts the kept file back and keeps the restored one in turn.
        r = run({"restore", "--undo", save_});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // Undo swaps the game and the kept file, so a second undo leads back to the restored
        // state.
        QCOMPARE(readFile(save_), second);
        QCOMPARE(readFile(kept), first);
        // The option is accepted after the file name as well as before it.
        QCOMPARE(run({"restore", save_, "--undo"}).code, 0);
        QCOMPARE(readFile(save_), first);
        QCOMPARE(readFile(kept), second);
    }

    // Tells two cases apart: a file that can no longer be read as a saved game is replaced, while
    // one that is still a saved game but does not match the backup is refused.
    void restoreMendsABrokenFile()
    {
        // A saved game cut short (a broken copy): the backup comes back whole.
        QVERIFY(writeFile(BackupName(save_), original_));
        // The first 1000 bytes are real, followed by 50 bytes of filler, so the file begins like a
        // saved game but is far too short for one.
        const QByteArray broken = original_.left(1000) + QByteArray(50, 'x');
        QVERIFY(writeFile(save_, broken));
        const Result r = run({"restore", save_});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(save_ + QStringLiteral(" is not a saved game of the same scenario; it is replaced whole.\n")));
        QCOMPARE(readFile(save_), original_);
        // Even the broken file is kept, byte for byte.
        QCOMPARE(readFile(save_ + QStringLiteral(".undo")), broken);

        // A present file that is still a saved game, but longer than the
        // backup, is another game's: refused, and left as it is.
        const QByteArray longer = original_ + QByteArray(500, 'y');
        // By now save_ has been restored; the 500 extra bytes make it differ from its backup in
        // length alone.
        QVERIFY(writeFile(save_, longer));
        const Result refused = run({"restore", save_});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("not a backup of")), qPrintable(refused.err));
        QCOMPARE(readFile(save_), longer);
    }

    // save1.sav and save1.SAV share save1.VDB: the backup of the one (of
    // another scenario) is never put into the other.
    void restoreRefusesTheBackupOfAnotherSavedGame()
    {
        // Scenario 17 against the scenario 16 of the game in save_.
        QVERIFY(writeFile(BackupName(save_), SavedGameBuilder(17).Bytes()));
        QVERIFY(writeFile(save_, original_));
        // The dry run has to refuse too, or it would announce a restore that the real run does not
        // carry out.
        for (const QStringList& args : {QStringList{"restore", save_}, QStringList{"restore", save_, "--dry-run"}}) {
            const Result r = run(args);
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(QStringLiteral("not a backup of %1 (the backup is of scenario 17").arg(save_)),
                     qPrintable(r.err));
            QCOMPARE(readFile(save_), original_);
        }
        // The refusal must come before the present file is kept, so no .undo file may appear.
        QVERIFY(!QFile::exists(save_ + QStringLiteral(".undo")));
    }

    // Every save keeps the file as it was as a generation; --list shows
    // them with the backup, --generation puts one back, and that restore is
    // a generation in turn.
    void generationsListedAndRestored()
    {
        // Each save keeps the state before it: generation 1 is original_, generation 2 has
        // strength 20 and generation 3 has strength 21 with the prestige still at 1200.
        QCOMPARE(run({"set", save_, "1", "str=20"}).code, 0);
        QCOMPARE(run({"set", save_, "1", "str=21"}).code, 0);
        QCOMPARE(run({"prestige", save_, "--allied", "5"}).code, 0);
        // Strength 21 and Allied prestige 5. This state is not a generation yet; the restore below
        // makes it one.
        const QByteArray last = readFile(save_);

        Result r = run({"restore", save_, "--list"});
        QCOMPARE(r.code, 0);
        QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        // The backup and three generations. The backup comes first, then the generations with the
        // newest on top, so generation 1 is in the last line.
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].startsWith(QStringLiteral("backup  ")), qPrintable(lines[0]));
        QVERIFY(lines[0].contains(BackupName(save_)));
        QVERIFY2(lines[1].startsWith(QStringLiteral("generation 3  ")), qPrintable(lines[1]));
        // Only the prestige was changed after generation 3 was made, and prestige belongs to no
        // unit, so no unit differs.
        QVERIFY(lines[1].endsWith(QStringLiteral("scenario 16  %1 bytes  0 units differ").arg(original_.size())));
        QVERIFY(lines[3].startsWith(QStringLiteral("generation 1  ")));
        // The unit in slot 1 has strength 21 now and had its original strength then.
        QVERIFY2(lines[3].endsWith(QStringLiteral("1 unit differ")), qPrintable(lines[3]));

        r = run({"restore", save_, "--list", "--json"});
        QCOMPARE(r.code, 0);
        const QJsonArray backups = QJsonDocument::fromJson(r.out.toUtf8()).object().value("backups").toArray();
        // The JSON has the same four entries in the same order as the text, with the backup at
        // index 0, so generation 3 is at index 1.
        QCOMPARE(backups.size(), 4);
        QCOMPARE(backups[1].toObject().value("number").toInt(), 3);
        QCOMPARE(backups[3].toObject().value("units_differ").toInt(), 1);
        QCOMPARE(backups[3].toObject().value("scenario").toInt(), kScenario);

        // Generation 1: the file before the first save.
        r = run({"restore", save_, "--generation", "1", "--json"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // A generation brings back a state from several saves ago, which the single backup no
        // longer holds.
        QCOMPARE(readFile(save_), original_);
        const QJsonObject report = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(report.value("written").toBool(), true);
        QCOMPARE(report.value("source").toString(), QStringLiteral("generation 1"));
        QStringList changes;
        // Each change is flattened to "side field slot old new", so that one comparison covers all
        // five values.
        for (const QJsonValue& v : report.value("changes").toArray()) {
            const QJsonObject c = v.toObject();
            changes << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(c.value("side").toString(), c.value("field").toString())
                           .arg(c.value("slot").toInt())
                           .arg(c.value("old").toInt())
                           .arg(c.value("new").toInt());
        }
        // Prestige comes first and is reported with slot 0. The old value is that of the file
        // being replaced, the new one that of the generation.
        QCOMPARE(changes.first(), QStringLiteral("allied prestige 0 5 1200"));
        // The strength expected is taken from the fixture, so the check still holds if the made-up
        // unit is given another one. The entry has to match as a whole, not in part.
        QVERIFY2(changes.contains(QStringLiteral("allied strength 1 21 %1").arg(fixtureGame().Unit(1).Strength())),
                 qPrintable(changes.join(u';')));

        // The file it replaced is generation 4 now: the restore is undone by it.
        r = run({"restore", save_, "--generation", "4"});
        QCOMPARE(r.code, 0);
        // Numbers go on counting up, and restoring generation 1 did not use it up or renumber the
        // others.
        QCOMPARE(readFile(save_), last);

        r = run({"restore", save_, "--generation", "99"});
        // Exit code 1 means that the request was understood but could not be met; the two calls
        // below end with 2, for arguments that make no sense.
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("there is no generation 99")));
        QCOMPARE(run({"restore", save_, "--generation", "x"}).code, 2);
        // A generation and the kept file are two different sources, so asking for both at once is
        // an error in the call.
        QCOMPARE(run({"restore", save_, "--generation", "1", "--undo"}).code, 2);
    }
};

QTEST_MAIN(TestCliWrites)
#include "tst_cli_writes.moc"
