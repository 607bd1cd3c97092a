// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli export, import and batch, in-process through RunCli: a CSV
// export with one value changed imports as exactly that change, the JSON
// export goes back through apply unchanged, a batch edit changes the bytes
// of every matching unit and of no other, and each kind of bad input is
// refused with exit code 2 and nothing written.

#include "cli/Cli.h"
#include "model/SaveGame.h"
#include "support/ProgramRun.h"
#include "support/UnitsFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace tarvik;
using Fx = tarvik::test::UnitsFixture;
using Result = tarvik::test::ProgramResult;

// Runs command lines against a small saved game written afresh for each test and data row, then
// compares reports, exit codes and the file's bytes. Control goes from init(), which builds the
// fixture and remembers its bytes, through cli(), which swaps placeholders for real paths and
// captures both output streams, to the checks on saved(). The expected bytes are built separately
// with withUnit() from the fixture's own game, so the command's output is not used to judge
// itself. Tests that change the file first take a new snapshot, because `original` stays at the
// state init() saw.
class TestCliTable : public QObject {
    Q_OBJECT
    std::unique_ptr<Fx> files;
    // The file as init() found it before any command ran; the reference for both "nothing written"
    // and the contents of the backup.
    QByteArray original;

    // Runs one command in this process and collects what it printed. An argument is replaced only
    // when it equals SAVE or EQUIP as a whole, so a name or path that merely contains the word
    // passes through. `args` is a copy, so callers can use one list for several commands.
    Result cli(QStringList args, const QByteArray& input = QByteArray()) const
    {
        for (QString& a : args) {
            if (a == QLatin1String("SAVE")) a = files->gamePath;
            if (a == QLatin1String("EQUIP")) a = files->equipPath;
        }
        // QBuffer needs a byte array it can point to for its whole life, and not a const one,
        // hence the local copy. With no input given the command meets the end of standard input at
        // once.
        QByteArray bytes = input;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        cli::CliInput cliInput;
        cliInput.in = &in;
        Result r;
        QTextStream out(&r.out), err(&r.err);
        r.code = cli::RunCli(args, out, err, cliInput);
        return r;
    }

    // The saved game's bytes as the fixture wrote them, with `slot`'s record
    // replaced.
    QByteArray withUnit(QByteArray bytes, int slot, const TroupRecord& rec) const
    {
        // Cutting out exactly one record's length and putting the new record there keeps all later
        // offsets where they were, so the result can be compared with a whole file.
        const qint64 at = Fx::Game().SlotOffset(slot);
        bytes.replace(at, TroupRecord::Size, rec.ToBytes());
        return bytes;
    }
    QByteArray saved() const { return test::fileBytes(files->gamePath); }

    // Replaces the text of one CSV cell: the line of `slot`, the column of
    // `header`.
    static QString withCell(const QString& csv, int slot, const QString& header, const QString& value)
    {
        // Splits at each comma without regard to quotes, so no cell up to the wanted column may
        // contain one. The header must exist in the first line: for an unknown one indexOf gives
        // -1, and the size check below would no longer protect cells[1].
        QStringList lines = csv.split(QStringLiteral("\r\n"));
        const qsizetype col = lines[0].split(u',').indexOf(header);
        for (QString& line : lines) {
            QStringList cells = line.split(u',');
            // The second column is Slot, as exportChangeImport checks. The header line never
            // matches, since its cell is the word Slot, and the empty text after the last line
            // break has too few cells.
            if (cells.size() > col && cells[1] == QString::number(slot)) {
                cells[col] = value;
                line = cells.join(u',');
            }
        }
        return lines.join(QStringLiteral("\r\n"));
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the edits of an earlier one.
    void init()
    {
        files = std::make_unique<Fx>();
        original = saved();
        // Commands run in this process and see this variable, so configuration looked up through
        // it comes from the fixture's directory and not from the user's own.
        qputenv("XDG_CONFIG_HOME", files->dir.filePath(QStringLiteral("config")).toUtf8());
    }

    // Takes the CSV through a full round: export, change slot 6's fuel from 50 to 77, import, then
    // export and import once more without a change.
    void exportChangeImport()
    {
        const Result exported = cli({"export", "SAVE", "--equipment", "EQUIP"});
        QCOMPARE(exported.code, 0);
        // Pins the start of the header, including Slot as the second column, which withCell
        // depends on.
        QVERIFY(exported.out.startsWith(QStringLiteral("Side,Slot,Name,Class,Transport,Class No.,Transport No.,")));
        const QString csvPath = files->dir.filePath(QStringLiteral("army.csv"));
        QVERIFY(test::writeBytes(csvPath, withCell(exported.out, 6, QStringLiteral("Fuel"), QStringLiteral("77")).toUtf8()));

        const Result imported = cli({"import", "SAVE", csvPath, "--equipment", "EQUIP"});
        QCOMPARE(imported.code, 0);
        QVERIFY2(imported.out.contains(QStringLiteral("slot 6 Axis \"Storm Rifles\": fuel 50 -> 77")), qPrintable(imported.out));
        TroupRecord rec = Fx::Game().Unit(6);
        rec.SetFuel(77);
        // Comparing the whole file, not just the record, also shows that the cells left alone in
        // the other lines changed nothing.
        QCOMPARE(saved(), withUnit(original, 6, rec));
        QCOMPARE(test::fileBytes(BackupName(files->gamePath)), original);

        // The same export read back changes nothing: nothing is written.
        const Result again = cli({"export", "SAVE", "-o", csvPath, "--equipment", "EQUIP"});
        QCOMPARE(again.code, 0);
        // The second half is measured against this snapshot and not `original`, as slot 6 already
        // holds 77 here.
        const QByteArray now = saved();
        // The path "-" makes import read standard input, so this half also covers the other way of
        // handing over a CSV.
        const Result same = cli({"import", "SAVE", "-", "--equipment", "EQUIP"}, test::fileBytes(csvPath));
        QCOMPARE(same.code, 0);
        QVERIFY2(same.out.startsWith(QStringLiteral("Nothing to change")), qPrintable(same.out));
        QCOMPARE(saved(), now);
    }

    // Pipes the export's standard output straight into apply. The verdict rests on apply's own
    // report, which must begin with "Nothing to change".
    void jsonExportAppliesUnchanged()
    {
        const Result exported = cli({"export", "SAVE", "--json", "--equipment", "EQUIP"});
        QCOMPARE(exported.code, 0);
        const Result applied = cli({"apply", "SAVE", "-", "--equipment", "EQUIP"}, exported.out.toUtf8());
        QCOMPARE(applied.code, 0);
        QVERIFY2(applied.out.startsWith(QStringLiteral("Nothing to change")), qPrintable(applied.err + applied.out));
    }

    // Each unit's JSON text, as show --json and export --json write it: the
    // objects of the units array, four levels of eight spaces in.
    static QStringList unitTexts(const QString& json)
    {
        QStringList texts;
        // A match runs from a brace alone at eight spaces to the first closing brace at the same
        // depth. Braces nested deeper have more spaces before them and so do not end it early, and
        // the comma after a unit stays outside, so the last unit compares like the others. The dot
        // must match line breaks for this to span lines.
        const QRegularExpression object(QStringLiteral("\n        \\{\n.*?\n        \\}"),
                                        QRegularExpression::DotMatchesEverythingOption);
        for (auto m = object.globalMatch(json); m.hasNext();) texts << m.next().captured();
        // Sorting makes the comparison independent of the order in which a command lists the
        // units.
        texts.sort();
        return texts;
    }

    // The two JSON outputs give every unit the same bytes, whatever the
    // catalogue says of its class and transport.
    void jsonExportAndShowWriteEachUnitAlike_data()
    {
        QTest::addColumn<bool>("withCatalogue");
        QTest::newRow("with the catalogue") << true;
        QTest::newRow("without it") << false;
    }
    void jsonExportAndShowWriteEachUnitAlike()
    {
        QFETCH(bool, withCatalogue);
        QStringList args{"SAVE", "--json"};
        if (withCatalogue) args << "--equipment" << "EQUIP";
        const Result shown = cli(QStringList{"show"} + args);
        const Result exported = cli(QStringList{"export"} + args);
        QCOMPARE(shown.code, 0);
        QCOMPARE(exported.code, 0);
        const QStringList units = unitTexts(shown.out);
        // Without this count, a pattern that found nothing in either output would compare two
        // empty lists and pass.
        QCOMPARE(units.size(), Fx::Listed().size());
        QCOMPARE(unitTexts(exported.out), units);
    }

    // A catalogue entry without a name is named null, as no entry is, so
    // that apply takes the export back.
    void jsonExportOfAClassWithoutNameAppliesUnchanged()
    {
        sample::EquipFileBuilder catalogue = Fx::Catalogue();
        // The entry gets number 7, which class=7 below refers to; it is chosen by number because
        // it has no name to give.
        catalogue.Add(QString(), 1); // 7
        QVERIFY(catalogue.WriteTo(files->equipPath));
        QCOMPARE(cli({"set", "SAVE", "3", "class=7", "--equipment", "EQUIP"}).code, 0);
        const Result exported = cli({"export", "SAVE", "--json", "--equipment", "EQUIP"});
        QCOMPARE(exported.code, 0);
        const Result applied = cli({"apply", "SAVE", "-", "--equipment", "EQUIP"}, exported.out.toUtf8());
        QCOMPARE(applied.code, 0);
        QVERIFY2(applied.out.startsWith(QStringLiteral("Nothing to change")), qPrintable(applied.err + applied.out));
    }

    // A blank Class or Transport cell never picks the catalogue's entry
    // without a name; it is taken only for a unit whose entry has none.
    void emptyClassOrTransportCell_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString empty = QStringLiteral("the cell is empty; give the name of an entry of the equipment file");
        QTest::newRow("empty Class") << QByteArray("Slot,Fuel,Class\n6,1,Rifles\n2,1,\n") << 2
                                     << QStringLiteral("line 3, Class: ") + empty;
        QTest::newRow("quoted empty Class") << QByteArray("Slot,Class\n2,\"\"\n") << 2
                                            << QStringLiteral("line 2, Class: ") + empty;
        QTest::newRow("empty Transport") << QByteArray("Slot,Transport\n4,\n") << 2
                                         << QStringLiteral("line 2, Transport: ") + empty;
        // The test has already given slot 3 the nameless class, so the blank cell equals what the
        // unit holds and is no change.
        QTest::newRow("empty Class of a class without name") << QByteArray("Slot,Class\n3,\n") << 0
                                                             << QStringLiteral("Nothing to change");
    }
    void emptyClassOrTransportCell()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, code);
        QFETCH(QString, message);
        sample::EquipFileBuilder catalogue = Fx::Catalogue();
        catalogue.Add(QString(), 1); // 7
        QVERIFY(catalogue.WriteTo(files->equipPath));
        QCOMPARE(cli({"set", "SAVE", "3", "class=7", "--equipment", "EQUIP"}).code, 0);
        // Taken after the set command, which has itself rewritten the file; comparing with
        // `original` would fail even for a correct refusal.
        const QByteArray before = saved();
        const Result r = cli({"import", "SAVE", "-", "--equipment", "EQUIP"}, csv);
        QCOMPARE(r.code, code);
        // A refusal is explained on standard error, while "Nothing to change" is an ordinary
        // result on standard output.
        QVERIFY2((code ? r.err : r.out).contains(message), qPrintable(r.err + r.out));
        QCOMPARE(saved(), before);
    }

    void batchOnAxisTanks()
    {
        // The two filter terms are separated by a space and must both hold for a unit to match.
        const Result r = cli({"batch", "SAVE", "--where", "side=axis type=Tank", "exp=300", "--equipment", "EQUIP"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("3 units match, 3 would change.")), qPrintable(r.out));
        QByteArray expected = original;
        // The slots the filter has to find. Each pass replaces one more record in `expected`, so a
        // unit missed or wrongly included shows up in the comparison at the end.
        for (const int slot : {2, 4, 8}) {
            TroupRecord rec = Fx::Game().Unit(slot);
            // Experience 300 is stored as two values, level 3 and 0 points.
            rec.SetExpLevel(3);
            rec.SetExpPoints(0);
            expected = withUnit(expected, slot, rec);
        }
        QCOMPARE(saved(), expected);
    }

    // A step on a value stored above its field's limits (slot 8's strength
    // 40) does not move it the wrong way, and the report says so.
    void batchStepOnAValueOutsideItsRange_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("strength"); // afterwards
        // The range ends at 30. Stepping 40 up gives 41, and limiting that to 30 would lower a
        // value the user asked to raise, so it stays at 40 and the report names it.
        QTest::newRow("+1 leaves it")
            << "str=+1"
            << "1 unit matches, 0 would change; 1 value stays as it is outside its range.\n"
               "slot 8 Axis \"Wolves of Ash\": strength 40 is outside its range 0\u201330; str=+1 leaves it as it is\n"
               "Nothing to change"
            << 40;
        // Here 39 is still above the range, but limiting it to 30 moves in the direction asked
        // for, so it counts as a change.
        QTest::newRow("-1 brings it into the range")
            << "str=-1" << "1 unit matches, 1 would change.\nslot 8 Axis \"Wolves of Ash\": strength 40 -> 30\n" << 30;
    }
    void batchStepOnAValueOutsideItsRange()
    {
        QFETCH(QString, setting);
        QFETCH(QString, report);
        QFETCH(int, strength);
        const Result r = cli({"batch", "SAVE", "--where", "slot=8", setting});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith(report), qPrintable(r.out));
        // Strength is the byte at offset 31 of the record. The cast to quint8 keeps a byte of 128
        // or more from reading as negative where char is signed.
        QCOMPARE(int(quint8(saved().at(Fx::Game().SlotOffset(8) + 31))), strength);
    }

    // With --json the same report: the units matched and each value left
    // as it is, after the keys every writing command gives.
    void batchJsonTellsWhatMatchedAndWhatWasHeld_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QJsonArray>("held");
        QTest::addColumn<int>("changes");
        // One entry in `held` goes with no changes, and in the next row the reverse: a value is
        // either held or changed.
        QTest::newRow("+1 leaves it") << "str=+1"
                                      << QJsonArray{QJsonObject{{"slot", 8},
                                                                {"side", "axis"},
                                                                {"name", "Wolves of Ash"},
                                                                {"field", "strength"},
                                                                {"value", 40},
                                                                {"min", 0},
                                                                {"max", 30},
                                                                {"setting", "str=+1"}}}
                                      << 0;
        QTest::newRow("-1 brings it into the range") << "str=-1" << QJsonArray() << 1;
    }
    void batchJsonTellsWhatMatchedAndWhatWasHeld()
    {
        QFETCH(QString, setting);
        QFETCH(QJsonArray, held);
        QFETCH(int, changes);
        const Result r = cli({"batch", "SAVE", "--where", "slot=8", setting, "--dry-run", "--json"});
        QCOMPARE(r.code, 0);
        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // QJsonObject gives its keys sorted, so this list is alphabetical and says nothing about
        // the order in which they are printed. It is exact: adding a key to the output means
        // adding it here.
        QCOMPARE(root.keys(), (QStringList{"backup", "bytes", "changes", "dry_run", "file", "format", "held", "matched",
                                           "saved"}));
        QCOMPARE(root.value("matched").toInt(), 1);
        QCOMPARE(root.value("held").toArray(), held);
        QCOMPARE(root.value("changes").toArray().size(), changes);
        // Holds for the -1 row too, where a change is reported, because the command runs with
        // --dry-run.
        QCOMPARE(saved(), original);
    }

    // The filter is a bare word instead of field=value, and fuel=max must be reported as the
    // number it stands for, 255.
    void dryRun()
    {
        const Result r = cli({"batch", "SAVE", "--where", "wolves", "fuel=max", "--dry-run", "--json"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QStringLiteral("\"dry_run\": true")), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("\"new\": 255")));
        QCOMPARE(saved(), original);
        QVERIFY(!QFile::exists(BackupName(files->gamePath)));
    }

    // Bad contents and bad arguments give exit code 2; a file that cannot be read or written gives
    // 1.
    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QStringList import{"import", "SAVE", "-", "--equipment", "EQUIP"};
        // The edit of slot 2 is valid and comes first, so this row also shows that an import is
        // not applied up to the faulty line.
        QTest::newRow("a slot that does not exist") << import << QByteArray("Slot,Fuel\n2,1\n500,1\n") << 2
                                                    << "standard input: line 3, Slot: there is no slot 500";
        QTest::newRow("a value out of range") << import << QByteArray("Slot,Fuel,Entrench.\n2,1,9\n") << 2
                                              << "line 2, Entrench.: Value must be between 0 and 8";
        QTest::newRow("a duplicated slot") << import << QByteArray("Slot,Fuel\n2,1\n2,2\n") << 2
                                           << "line 3, Slot: slot 2 is also on line 2";
        QTest::newRow("a wrong header") << import << QByteArray("Slot,Fuel,Colour\n2,1,red\n") << 2
                                        << "unknown column 'Colour' in the header";
        // Positions count from 1: "side=axis" takes 1 to 9, the two spaces 10 and 11, so 'fule'
        // starts at 12.
        QTest::newRow("a wrong filter") << QStringList{"batch", "SAVE", "--where", "side=axis  fule<20", "str=1"}
                                        << QByteArray() << 2 << "--where: unknown field 'fule' at 12, did you mean fuel?";
        // The empty filter is given on purpose: the complaint must be about the setting, one above
        // the limit of 30. Leaving --where out altogether is the next row.
        QTest::newRow("a wrong setting") << QStringList{"batch", "SAVE", "--where", "", "str=31"} << QByteArray() << 2
                                         << "str=31: Value must be between 0 and 30";
        QTest::newRow("no filter") << QStringList{"batch", "SAVE", "str=3"} << QByteArray() << 2 << "--where FILTER";
        QTest::newRow("a CSV that is not there")
            << QStringList{"import", "SAVE", "/nonexistent/army.csv"} << QByteArray() << 1 << "no such file";
        QTest::newRow("an output that cannot be written")
            << QStringList{"export", "SAVE", "-o", "/nonexistent/army.csv"} << QByteArray() << 1 << "cannot be written";
    }
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Result r = cli(args, input);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(saved(), original);
        // A backup left behind would mean that the command had begun to save before it refused.
        QVERIFY(!QFile::exists(BackupName(files->gamePath)));
    }
};

// Starts a QCoreApplication without any GUI, so these tests need no display, and nothing they run
// may create a widget.
QTEST_GUILESS_MAIN(TestCliTable)
#include "tst_cli_table.moc"
