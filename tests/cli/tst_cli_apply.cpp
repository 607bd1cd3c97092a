// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli apply and the JSON change reports of the writing commands,
// in-process through RunCli: apply changes exactly what the same edits
// through set and prestige change, refuses each kind of bad edits file with
// its JSON path and writes nothing then, and --json tells every changed
// value. One run of the real program takes show --json back through a pipe.

#include "support/ProgramRun.h"
#include "cli/Cli.h"
#include "cli/PlainJson.h"
#include "model/SaveGame.h"
#include "tst_cli_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace tarvik;
using namespace clitest;

namespace {

using Result = tarvik::test::ProgramResult;

// "SAVE" and "EQUIP" in a command line stand for the test's files.
QStringList resolved(QStringList args, const QString& save, const QString& equip)
{
    // An argument is replaced when it equals the word as a whole, so "str=20" or a path that
    // merely contains SAVE passes through. The list is the function's own copy; the caller's stays
    // as written, which lets one data row be run several times.
    for (QString& a : args) {
        if (a == QLatin1String("SAVE")) a = save;
        if (a == QLatin1String("EQUIP")) a = equip;
    }
    return args;
}

// Text that is no JSON, or has no object at its top, comes back as an empty object, so the
// caller's key checks fail on it instead of reading a broken document.
QJsonObject parsed(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// The rows share one temporary directory. initTestCase() fills it once and takes the baseline
// bytes; init() then puts the saved game, its backup and the settings back before every row, so no
// row depends on what an earlier one wrote. A test that leaves other files behind has to expect
// them in later rows, as refuses() does with edits.json.
class TestCliApply : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Stands in for the user's settings directory, in this process through the environment and in
    // the started programs through theirs.
    QString config_;
    // Written once in initTestCase() and then only read, so a command must not be tested here in a
    // way that changes it.
    QString equip_;
    // The saved game the commands work on; init() rewrites it, and a test that runs two sets of
    // edits puts it back itself in between.
    QString save_;
    // The bytes every comparison starts from: "nothing written" means the file equals these.
    QByteArray original_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Runs a command line inside the test process and gathers its output, error text and exit code
    // as a started program would give them. With no input given, a command that reads standard
    // input meets its end at once.
    Result cli(const QStringList& args, const QByteArray& input = QByteArray()) const
    {
        // QBuffer works on a byte array it does not own and wants it non-const, hence a local
        // copy, declared before the buffer so that it outlives it.
        QByteArray bytes = input;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        cli::CliInput cliInput;
        cliInput.in = &in;
        Result r;
        // Streams on a QString append to it directly, so the texts are complete when RunCli
        // returns, with no flush before the result is handed back.
        QTextStream out(&r.out), err(&r.err);
        r.code = cli::RunCli(resolved(args, save_, equip_), out, err, cliInput);
        return r;
    }

    // The settings the editor would have: Max values, and the equipment
    // file unless `withEquipment` is false.
    void writeSettings(bool withEquipment) const
    {
        // mkpath also makes the parent directory and succeeds when it is already there, so this
        // works for the first row and for every later one.
        QDir().mkpath(config_ + QStringLiteral("/tarvik-editor"));
        QString text = QStringLiteral("[Main]\r\n");
        // Leaving the key out is what makes the "class without the catalogue" row meaningful: its
        // message says that the settings name no equipment file.
        if (withEquipment) text += QStringLiteral("PanzEquip=%1\r\n").arg(equip_);
        // The "max" row of jsonResults_data() expects these numbers: strength 15, experience 599,
        // entrenchment 8, fuel 255, ammunition 200. With Moved=1 it expects a unit's moved to go
        // from true to false. Change a value here and that row has to follow.
        text += QStringLiteral("Exp=599\r\nStr=15\r\nFuel=255\r\nAmmo=200\r\nEnt=8\r\nMoved=1\r\nRelative=0\r\n");
        QVERIFY(writeFile(config_ + QStringLiteral("/tarvik-editor/VELDOR.INI"), text.toUtf8()));
    }

    // The exit code is not looked at here; the caller checks instead that the parsed text has a
    // "units" key.
    QByteArray showJson() const
    {
        const Result r = cli({"show", "SAVE", "--json", "--equipment", "EQUIP"});
        return r.out.toUtf8();
    }

private slots:
    // Runs once, before the first init(). The directory must be valid before a path is built in
    // it, and init() needs original_ filled.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        config_ = path(QStringLiteral("config"));
        // Set before any command runs in this process, so that the commands read the settings
        // written below config_ and not those of whoever runs the tests.
        qputenv("XDG_CONFIG_HOME", config_.toUtf8());
        equip_ = path(QStringLiteral("Panzequp.eqp"));
        QVERIFY(catalogue().WriteTo(equip_));
        original_ = fixtureGame().Bytes();
    }

    // Runs before every data row, not just before every test function.
    void init()
    {
        save_ = path(QStringLiteral("GAME01.SAV"));
        // A backup left by the row before would break the checks that no backup was made.
        QFile::remove(BackupName(save_));
        QVERIFY(writeFile(save_, original_));
        // Also takes back the equipment path that a row of refuses() may have written into the
        // settings.
        writeSettings(false);
    }

    // --- apply does what set and prestige do ---------------------------------

    void appliesAsSetDoes_data()
    {
        QTest::addColumn<QByteArray>("edits");      // "SHOW": what show --json prints
        QTest::addColumn<QString>("change");        // a jq-like change to show's output
        QTest::addColumn<QList<QStringList>>("same"); // the same edits as commands
        QTest::addColumn<bool>("viaStdin");

        // An empty list of commands means that the edits must change nothing: show's own output,
        // applied to the file it came from, is a no-op.
        QTest::newRow("a whole show --json comes back unchanged")
            << QByteArray("SHOW") << QString() << QList<QStringList>{} << false;
        QTest::newRow("a whole show --json with values changed")
            << QByteArray("SHOW") << "first unit str 20 moved, axis prestige 1000"
            << QList<QStringList>{{"set", "SAVE", "1", "str=20", "moved=1"}, {"prestige", "SAVE", "--axis", "1000"}} << false;
        // Only the number inside the class object is edited, so the object still has the old
        // class's name and the unit its old movement. Both must pass as untouched leftovers, while
        // refuses_data() has a movement of 9 and the name "Tiger" turned away.
        QTest::newRow("a whole show --json with a new class, its old name and movement left in")
            << QByteArray("SHOW") << "first unit class 4"
            << QList<QStringList>{{"set", "SAVE", "1", "class=4", "--equipment", "EQUIP"}} << true;
        // Mixes the short and long field names, and changes two units and the prestige in one go
        // where the commands need three runs. Slot 413 is the last one.
        QTest::newRow("a partial list")
            << QByteArray(R"({"units": [{"slot": 2, "str": 20, "experience": 100}, {"slot": 413, "moved": "no"}],
                             "prestige": {"allied": 5}})")
            << QString()
            << QList<QStringList>{{"set", "SAVE", "2", "str=20", "exp=100"}, {"set", "SAVE", "413", "moved=0"},
                                  {"prestige", "SAVE", "--allied", "5"}}
            << false;
        // 255 is the highest value y takes; the refused rows have 256 for x.
        QTest::newRow("through standard input")
            << QByteArray(R"({"units": [{"slot": 4, "strength": 7, "x": 3, "y": 255}]})") << QString()
            << QList<QStringList>{{"set", "SAVE", "4", "str=7", "x=3", "y=255"}} << true;
        // A JSON boolean, a number and a text in capitals must all end in the same byte as the
        // matching words of set.
        QTest::newRow("moved as true, 1 and yes")
            << QByteArray(R"({"units": [{"slot": 1, "moved": true}, {"slot": 3, "moved": 1}, {"slot": 11, "moved": "YES"}]})")
            << QString()
            << QList<QStringList>{{"set", "SAVE", "1", "moved=true"}, {"set", "SAVE", "3", "moved=1"}, {"set", "SAVE", "11", "moved=yes"}}
            << false;
        // The class is a bare number, the transport an object as show prints it. Its name is that
        // of entry 1, so it is accepted along with the number.
        QTest::newRow("class and transport as numbers and as show's objects")
            << QByteArray(R"({"units": [{"slot": 1, "class": 2, "transport": {"number": 1, "name": "Grenadier"}}]})")
            << QString() << QList<QStringList>{{"set", "SAVE", "1", "class=2", "transport=1", "--equipment", "EQUIP"}} << false;
        // What counts is the value, not its spelling: 2e1 is 20, 1.0e2 is 100, -0 is 0 and 7.0 is
        // 7, all whole numbers.
        QTest::newRow("numbers written as 2e1, 1.0e2 and -0")
            << QByteArray(R"({"units": [{"slot": 2, "str": 2e1, "experience": 1.0e2, "x": -0}], "prestige": {"axis": 7.0}})")
            << QString()
            << QList<QStringList>{{"set", "SAVE", "2", "str=20", "exp=100", "x=0"}, {"prestige", "SAVE", "--axis", "7"}} << false;
        QTest::newRow("escapes, a byte order mark and trailing space")
            << QByteArray("\xEF\xBB\xBF{\"units\": [{\"slot\": 413, \"m\\u006fved\": \"n\\u006f\", \"fuel\": 9}]}\n  ")
            << QString() << QList<QStringList>{{"set", "SAVE", "413", "moved=0", "fuel=9"}} << true;
        // The two ends of the prestige range, both of which must be accepted.
        QTest::newRow("prestige alone") << QByteArray(R"({"prestige": {"axis": 65535, "allied": 0}})") << QString()
                                        << QList<QStringList>{{"prestige", "SAVE", "--axis", "65535", "--allied", "0"}} << false;
    }
    // Applies the edits and keeps the resulting bytes, puts the original file back, makes the same
    // changes through set and prestige, and compares the two files byte for byte. No expected
    // bytes are written down, so a row holds as long as both ways agree.
    void appliesAsSetDoes()
    {
        QFETCH(QByteArray, edits);
        QFETCH(QString, change);
        QFETCH(QList<QStringList>, same);
        QFETCH(bool, viaStdin);

        if (edits == "SHOW") {
            // Taken from the saved game as it is now, so this has to come before apply changes it.
            QJsonObject root = QJsonDocument::fromJson(showJson()).object();
            QVERIFY(root.contains("units"));
            QJsonArray units = root.value("units").toArray();
            QJsonObject first = units[0].toObject();
            // The change column is not parsed: its words are searched for "str 20" and "class 4",
            // and the rest only describes the row. A new kind of change needs a branch of its own
            // here.
            if (change.contains("str 20")) {
                first["strength"] = 20;
                first["moved"] = true;
                QJsonObject prestige = root.value("prestige").toObject();
                prestige["axis"] = 1000;
                root["prestige"] = prestige;
            }
            if (change.contains("class 4")) {
                QJsonObject cls = first.value("class").toObject();
                cls["number"] = 4;
                first["class"] = cls;
            }
            // Qt's JSON values are copies, not references. The unit has to go back into the array
            // and the array into the root, or the edits would be written without the change.
            units[0] = first;
            root["units"] = units;
            edits = QJsonDocument(root).toJson();
        }
        const QString editsFile = path(QStringLiteral("edits.json"));
        QVERIFY(writeFile(editsFile, edits));
        // Edits that speak of a class need the catalogue from somewhere. When the text has an
        // "equipment" key of its own, as whole show output may, the option is left out here, and
        // only a changed class in the row adds it again.
        const bool needsEquipment = edits.contains("class") && !edits.contains("\"equipment\"");
        // The edits file is written in both cases; with "-" it lies unused and the same bytes go
        // in through standard input.
        QStringList args{"apply", "SAVE", viaStdin ? "-" : editsFile};
        if (needsEquipment || change.contains("class")) args << "--equipment" << "EQUIP";

        const Result r = cli(args, viaStdin ? edits : QByteArray());
        // Compared before the exit code, so that a failing row shows the program's message and not
        // just a number.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        const QByteArray afterApply = readFile(save_);

        // The same edits through set and prestige, on the file as it was.
        QVERIFY(writeFile(save_, original_));
        // The commands run one after another on the same file, so their changes add up to what one
        // apply does.
        for (const QStringList& command : same) {
            const Result s = cli(command);
            QVERIFY2(s.code == 0, qPrintable(s.err));
        }
        QCOMPARE(afterApply, readFile(save_));
        if (same.isEmpty()) {
            QCOMPARE(afterApply, original_);
            QVERIFY2(r.out.startsWith(QStringLiteral("Nothing to change")), qPrintable(r.out));
            QVERIFY(!QFile::exists(BackupName(save_)));
        } else {
            // Keeps a row honest: if neither way changed anything, the two files would be equal
            // too and the comparison above would pass.
            QVERIFY(afterApply != original_);
            QVERIFY2(r.out.contains(QStringLiteral("; backup %1.").arg(BackupName(save_))), qPrintable(r.out));
        }
    }

    // --- refused edits -----------------------------------------------------

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("edits");
        // Only "equipment" has an effect, writing the equipment path into the settings; the rows
        // that need no catalogue leave this empty.
        QTest::addColumn<QString>("settings"); // "max values" or "equipment"
        QTest::addColumn<int>("code");
        // %EDITS% becomes the edits file's path or "standard input", depending on the run.
        // Messages about a value start with its JSON path instead and are the same in both runs.
        QTest::addColumn<QString>("message");

        // Three good units placed before the bad one. They put the error at units[3], which shows
        // that the index is counted, and they are edits that would reach the file if apply wrote
        // before it had checked everything. Slots 1, 2 and 4 are taken by them.
        const QByteArray three = R"({"slot": 1, "str": 3}, {"slot": 2, "fuel": 9}, {"slot": 4, "ent": 1}, )";
        auto units = [&](const QByteArray& unit) { return "{\"units\": [" + three + unit + "]}"; };
        // The text is 11 bytes long, so the error is placed at its end, where the closing bracket
        // is missing.
        QTest::newRow("not JSON") << QByteArray("{\"units\": [") << "" << 2
                                  << "%EDITS%: not JSON: unterminated array at byte 11";
        QTest::newRow("not an object") << QByteArray("[{\"slot\": 1}]") << "" << 2
                                       << "%EDITS%: the edits are one JSON object with \"units\" and/or \"prestige\"";
        QTest::newRow("unknown key") << QByteArray(R"({"unit": []})") << "" << 2 << "unit: unknown key (did you mean units?)";
        QTest::newRow("a later format") << QByteArray(R"({"format": 3})") << "" << 2
                                        << "format: 3 is not a format this tarvik-cli reads (1 or 2)";
        QTest::newRow("a format that is no number") << QByteArray(R"({"format": "2"})") << "" << 2
                                                    << "format: \"2\" is not a format this tarvik-cli reads (1 or 2)";
        // The number is compared with the saved game's own, 16 in the fixture, so edits made for
        // one scenario are not applied to another.
        QTest::newRow("another scenario") << QByteArray(R"({"scenario": {"number": 12, "name": "Overlord"}})") << "" << 2
                                          << "scenario.number: 12 is not the saved game's scenario (16)";
        QTest::newRow("units not a list") << QByteArray(R"({"units": {"slot": 1}})") << "" << 2
                                          << "units: {\"slot\":1} is not a list of units";
        QTest::newRow("a unit without a slot") << units(R"({"str": 3})") << "" << 2 << "units[3]: the unit has no \"slot\"";
        QTest::newRow("an empty slot") << units(R"({"slot": 7, "str": 3})") << "" << 2
                                       << "units[3].slot: slot 7 holds no listed unit (an empty or hidden slot)";
        QTest::newRow("slot 414") << units(R"({"slot": 414})") << "" << 2
                                  << "units[3].slot: there is no slot 414: slots are numbered 1 to 413";
        QTest::newRow("a slot that is text") << units(R"({"slot": "5"})") << "" << 2 << "units[3].slot: \"5\" is not a number";
        // Slot 2 is already the second of the three good units, hence "also at units[1]".
        QTest::newRow("a slot twice") << units(R"({"slot": 2, "str": 4})") << "" << 2
                                      << "units[3].slot: slot 2 is given twice (also at units[1])";
        // The path repeats the key as the edits have it, "str", and not the field's full name.
        QTest::newRow("above the field's range") << units(R"({"slot": 3, "str": 45})") << "" << 2
                                                 << "units[3].str: 45 is above 30";
        QTest::newRow("below it") << units(R"({"slot": 3, "fuel": -1})") << "" << 2 << "units[3].fuel: -1 is below 0";
        // Far beyond any field: told as written, not as the number it is held at.
        QTest::newRow("far above it") << units(R"({"slot": 3, "str": 1e300})") << "" << 2 << "units[3].str: 1e+300 is above 30";
        QTest::newRow("far below it") << units(R"({"slot": 3, "fuel": -5e20})") << "" << 2 << "units[3].fuel: -5e+20 is below 0";
        // Stopped by the number's range, before it matters which entries the catalogue has;
        // compare the row with class 9, which is within the range but names no entry.
        QTest::newRow("a class number far above")
            << units(R"({"slot": 3, "class": {"number": 1e15}})") << "equipment" << 2 << "units[3].class.number: 1000000000000000 is above 32767";
        QTest::newRow("not whole") << units(R"({"slot": 3, "exp": 4.5})") << "" << 2 << "units[3].exp: 4.5 is not a whole number";
        QTest::newRow("a number as text") << units(R"({"slot": 3, "ammo": "15"})") << "" << 2
                                          << "units[3].ammo: \"15\" is not a number";
        // Among numbers only 0 and 1 are taken; 2 is not read as "true because not zero".
        QTest::newRow("moved 2") << units(R"({"slot": 3, "moved": 2})") << "" << 2
                                 << "units[3].moved: 2 is not 0 or 1, no or yes, false or true";
        QTest::newRow("a mistyped field") << units(R"({"slot": 3, "strenght": 5})") << "" << 2
                                          << "units[3].strenght: unknown field (did you mean strength?)";
        QTest::newRow("a field name with a NUL in it") << units(R"({"slot": 3, "str\u0000x": 5})") << "" << 2
                                                       << "units[3].str?x: unknown field (fields: strength, experience, entrenchment, fuel, ammunition, x, y, moved, class, transport)";
        // Two different keys, so this is no repeated key to the reader; it is found once both
        // names lead to the same field, and the message tells both.
        QTest::newRow("a field twice") << units(R"({"slot": 3, "str": 5, "strength": 6})") << "" << 2
                                       << "units[3].strength: strength is given twice (also as str)";
        // show prints values that apply cannot set. They are accepted while they equal the unit's
        // own, as in a whole show --json sent back, and refused once they differ.
        QTest::newRow("a changed name") << units(R"({"slot": 3, "name": "Heroes"})") << "" << 2
                                        << "units[3].name: \"Heroes\" is not the unit's name (\"Odd Bytes\"); names are not changed";
        QTest::newRow("a changed side") << units(R"({"slot": 3, "side": "axis"})") << "" << 2
                                        << "units[3].side: \"axis\" is not the side of slot 3 (allied); the side follows the slot";
        QTest::newRow("a changed movement") << units(R"({"slot": 3, "movement": 9})") << "" << 2
                                            << "units[3].movement: 9 is not the unit's movement (5); it follows the class";
        // The good units already use slot 4 and would make this a repeated slot, so that one is
        // cut from the text. Two units are left in front and the path becomes units[2]. The unit
        // in slot 4 has strength 0 in the fixture, hence "false".
        QTest::newRow("alive without strength") << units(R"({"slot": 4, "alive": true})").replace("{\"slot\": 4, \"ent\": 1}, ", "")
                                                << "" << 2
                                                << "units[2].alive: true is not the unit's state (false); it follows the strength";
        QTest::newRow("a class without the catalogue") << units(R"({"slot": 3, "class": 1})") << "" << 2
                                                       << "units[3].class: class and transport are equipment numbers: give the equipment file with --equipment PATH (the editor's settings name none)";
        QTest::newRow("a class the catalogue lacks") << units(R"({"slot": 3, "class": 9})") << "equipment" << 2
                                                     << "units[3].class: the equipment file has no entry 9 (it has 4)";
        // Number and name disagree. The number decides, and the mismatch is refused rather than
        // settled silently.
        QTest::newRow("a class name that is not the number's")
            << units(R"({"slot": 3, "class": {"number": 2, "name": "Tiger"}})") << "equipment" << 2
            << "units[3].class.name: \"Tiger\" is not the name of entry 2 (\"Panzer IV\"); the name follows the number";
        QTest::newRow("prestige above 65535") << QByteArray(R"({"prestige": {"allied": 70000}})") << "" << 2
                                              << "prestige.allied: 70000 is above 65535";
        QTest::newRow("prestige far above") << QByteArray(R"({"prestige": {"axis": 1e13}})") << "" << 2
                                            << "prestige.axis: 10000000000000 is above 65535";
        QTest::newRow("a mistyped side of prestige") << QByteArray(R"({"prestige": {"alied": 7}})") << "" << 2
                                                     << "prestige.alied: unknown side (did you mean allied?)";
        // The prestige stands first and is valid, yet it must not be written either: edits are
        // taken as a whole or not at all.
        QTest::newRow("a good prestige before a bad unit")
            << QByteArray(R"({"prestige": {"axis": 7}, "units": [{"slot": 1, "x": 256}]})") << "" << 2
            << "units[0].x: 256 is above 255";
        // Qt's reader keeps the last of two equal keys: refused at any depth.
        QTest::newRow("a key twice in a unit") << QByteArray(R"({"units": [{"slot": 1, "slot": 3}]})") << "" << 2
                                               << "%EDITS%: units[0].slot: the key is given twice";
        QTest::newRow("a key twice at the top") << QByteArray(R"({"prestige": {"allied": 1}, "prestige": {"axis": 2}})")
                                                << "" << 2 << "%EDITS%: prestige: the key is given twice";
        QTest::newRow("a key twice, once escaped") << QByteArray(R"({"prestige": {"allied": 1, "\u0061llied": 2}})")
                                                   << "" << 2 << "%EDITS%: prestige.allied: the key is given twice";
        QTest::newRow("a key twice deep down")
            << QByteArray(R"({"units": [{"slot": 1}, {"slot": 2, "class": {"number": 1, "number": 2}}]})") << "" << 2
            << "%EDITS%: units[1].class.number: the key is given twice";
        // Keys are one when their texts are, however they are written.
        QTest::newRow("a key twice, once as an escaped pair")
            << QByteArray("{\"prestige\": {\"\\ud83d\\ude00\": 1, \"\xF0\x9F\x98\x80\": 2}}") << "" << 2
            << QString::fromUtf8("%EDITS%: prestige.\xF0\x9F\x98\x80: the key is given twice");
        // Half of a surrogate pair has no valid UTF-8 form, so the expected text is put together
        // from the code unit itself.
        QTest::newRow("a key twice with a lone surrogate")
            << QByteArray(R"({"prestige": {"\ud83dx": 1, "\ud83dx": 2}})") << "" << 2
            << QStringLiteral("%EDITS%: prestige.") + QChar(0xD83D) + QStringLiteral("x: the key is given twice");
        // D83D and D83E are different halves, so the inner object has no repeated key. The
        // repeated "scenario" after it gives the row an error to wait for: a reader that took the
        // two halves for the same key would name the inner one instead.
        QTest::newRow("two lone surrogates are two keys")
            << QByteArray(R"({"scenario": {"\ud83dx": 1, "\ud83ex": 2}, "scenario": 16})") << "" << 2
            << "%EDITS%: scenario: the key is given twice";
        QByteArray many = "{\"prestige\": {";
        for (int i = 0; i < 40; ++i) many += "\"k" + QByteArray::number(i) + "\": 1, ";
        QTest::newRow("a key twice among many") << many + R"("k\u00317": 2}})" << "" << 2
                                                << "%EDITS%: prestige.k17: the key is given twice";
        // NONE is a mark for refuses() to write no file. The one row with exit code 1: the edits
        // could not be read at all, while the others are refused for what they say, with 2.
        QTest::newRow("an edits file that is not there") << QByteArray("NONE") << "" << 1 << "%EDITS%: no such file";
    }
    // Tries each bad text from a file and from standard input. No reset is needed between the two
    // runs, because the first must have left the saved game as it was.
    void refuses()
    {
        QFETCH(QByteArray, edits);
        QFETCH(QString, settings);
        QFETCH(int, code);
        QFETCH(QString, message);
        if (settings == "equipment") writeSettings(true);
        const QString editsFile = path(QStringLiteral("edits.json"));
        // The name is shared by all rows, so the file of the row before has to go or the
        // missing-file row would find it.
        QFile::remove(editsFile);
        if (edits != "NONE") QVERIFY(writeFile(editsFile, edits));
        // Taken after the edits file is written, so that file is part of it and anything extra
        // later on came from apply.
        const QStringList listing = QDir(dir_.path()).entryList(QDir::Files);

        for (const bool viaStdin : {false, true}) {
            // A missing file has no counterpart on standard input.
            if (viaStdin && edits == "NONE") continue;
            const Result r = cli({"apply", "SAVE", viaStdin ? "-" : editsFile}, viaStdin ? edits : QByteArray());
            QCOMPARE(r.code, code);
            QCOMPARE(r.out, QString());
            QCOMPARE(r.err, QStringLiteral("tarvik-cli apply: ") +
                                QString(message).replace("%EDITS%", viaStdin ? QStringLiteral("standard input") : editsFile) +
                                u'\n');
            QCOMPARE(readFile(save_), original_);
            QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), listing); // no backup either
        }
    }

    // --- what the writing commands tell in JSON ----------------------------

    void jsonResults_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        // Compared as parsed JSON: the order of keys within a change does not matter, the order of
        // the changes does.
        QTest::addColumn<QByteArray>("changes");

        QTest::newRow("set") << QStringList{"set", "SAVE", "1", "str=20", "moved=yes"} << QByteArray()
                             << QByteArray(R"([{"field":"strength","name":"Rangers","new":20,"old":9,"side":"allied","slot":1},
                                             {"field":"moved","name":"Rangers","new":true,"old":false,"side":"allied","slot":1}])");
        // One edit, two changes: movement follows the class and is told as a change of its own.
        // The names come from the catalogue.
        QTest::newRow("set class, with the catalogue's names")
            << QStringList{"set", "SAVE", "1", "class=2", "--equipment", "EQUIP"} << QByteArray()
            << QByteArray(R"([{"field":"class","name":"Rangers","new":2,"new_name":"Panzer IV","old":1,"old_name":"Grenadier","side":"allied","slot":1},
                             {"field":"movement","name":"Rangers","new":5,"old":3,"side":"allied","slot":1}])");
        // Prestige belongs to a side and not to a unit, so the slot is null and there is no name.
        QTest::newRow("prestige") << QStringList{"prestige", "SAVE", "--axis", "1000"} << QByteArray()
                                  << QByteArray(R"([{"field":"prestige","new":1000,"old":900,"side":"axis","slot":null}])");
        QTest::newRow("max") << QStringList{"max", "SAVE", "--slot", "2"} << QByteArray()
                             << QByteArray(R"([{"field":"strength","name":"Panzer Lehr","new":15,"old":12,"side":"axis","slot":2},
                                             {"field":"experience","name":"Panzer Lehr","new":599,"old":410,"side":"axis","slot":2},
                                             {"field":"entrenchment","name":"Panzer Lehr","new":8,"old":2,"side":"axis","slot":2},
                                             {"field":"fuel","name":"Panzer Lehr","new":255,"old":60,"side":"axis","slot":2},
                                             {"field":"ammunition","name":"Panzer Lehr","new":200,"old":9,"side":"axis","slot":2},
                                             {"field":"moved","name":"Panzer Lehr","new":false,"old":true,"side":"axis","slot":2}])");
        // The edits name the unit first, but the expected list starts with the prestige, so the
        // order of the changes is not that of the edits.
        QTest::newRow("apply") << QStringList{"apply", "SAVE", "-"}
                               << QByteArray(R"({"units": [{"slot": 4, "str": 5}], "prestige": {"allied": 1}})")
                               << QByteArray(R"([{"field":"prestige","new":1,"old":1200,"side":"allied","slot":null},
                                               {"field":"strength","name":"Dead Axis","new":5,"old":0,"side":"axis","slot":4}])");
        // Both values are the ones the unit already has, so there is no change to tell.
        QTest::newRow("nothing to change") << QStringList{"set", "SAVE", "1", "str=9", "moved=no"} << QByteArray()
                                           << QByteArray("[]");
    }
    void jsonResults()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, changes);
        const QJsonArray expected = QJsonDocument::fromJson(changes).array();
        // A slip in a row's JSON would parse to an empty array and could pass as "no changes".
        // Only a literal [] may be empty.
        QVERIFY(!expected.isEmpty() || changes == "[]");

        // The dry run has to come first: it leaves the file alone, so the real run starts from the
        // same values. The other way round, the dry run would find nothing left to change.
        for (const bool dryRun : {true, false}) {
            const Result r = cli(args + QStringList{"--json"} + (dryRun ? QStringList{"--dry-run"} : QStringList{}), input);
            QCOMPARE(r.err, QString());
            QCOMPARE(r.code, 0);
            const QJsonObject root = parsed(r.out);
            QCOMPARE(root.value("format"), QJsonValue(2));
            QCOMPARE(root.value("file").toString(), save_);
            QCOMPARE(root.value("dry_run").toBool(), dryRun);
            QCOMPARE(root.value("changes").toArray(), expected);
            const bool saved = !dryRun && !expected.isEmpty();
            QCOMPARE(root.value("saved").toBool(), saved);
            // The key must be there even when nothing was saved: a null value and a missing key,
            // which Qt gives as undefined, do not compare equal.
            QCOMPARE(root.value("backup"), saved ? QJsonValue(BackupName(save_)) : QJsonValue());
            // The byte count is told in a dry run as well, as what a real run would change.
            QCOMPARE(root.value("bytes").toInt() > 0, !expected.isEmpty());
            QCOMPARE(readFile(save_) != original_, saved);
        }
    }

    // Edits written for the first format (before every JSON text took one
    // key style) and for today's are applied alike.
    void takesBothFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("format 1") << 1;
        QTest::newRow("format 2") << 2;
    }
    void takesBothFormats()
    {
        QFETCH(int, format);
        // The unit's side is left in as show would have it; it matches the slot and so is no edit.
        const QByteArray edits = QStringLiteral(R"({"format": %1, "units": [{"slot": 1, "side": "allied", "fuel": 41}],
                                                    "prestige": {"axis": 901}})")
                                     .arg(format)
                                     .toUtf8();
        const Result r = cli({"apply", "SAVE", "-"}, edits);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // Two bytes for two changes: the fuel takes one, and 900 is 0x384 while 901 is 0x385, so
        // only the low byte of the prestige differs.
        QCOMPARE(r.out, QStringLiteral("slot 1 Allied \"Rangers\": fuel 40 -> 41\nprestige Axis: 900 -> 901\n"
                                       "Saved %1: 2 bytes changed; backup %2.\n")
                            .arg(save_, BackupName(save_)));
    }

    // --- the real program through a pipe -----------------------------------

    // Endless input on standard input and a 2 GiB saved game with a valid
    // header: each refused within a second, with bounded memory, nothing
    // written.
    // --- the plain JSON reader against Qt's ----------------------------------

    // What the plain reader makes of a text, built through its own accessors.
    static QJsonValue plainValue(const cli::plainjson::Value& v, QStringList* keys = nullptr)
    {
        // Walks the value and rebuilds it as Qt's. If keys is given, each key is noted before the
        // keys inside its value, the same order in which qtKeys() lists them; the two must stay
        // alike for the lists to be compared.
        if (v.isNull()) return QJsonValue();
        if (v.isBool()) return v.toBool();
        if (v.isDouble()) return v.toDouble();
        if (v.isString()) return v.toString();
        if (v.isArray()) {
            QJsonArray a;
            const cli::plainjson::Array array = v.toArray();
            for (qsizetype i = 0; i < array.size(); ++i) a.append(plainValue(array[i], keys));
            return a;
        }
        QJsonObject o;
        const cli::plainjson::Object object = v.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (keys) *keys << it.key();
            o.insert(it.key(), plainValue(it.value(), keys));
        }
        return o;
    }
    // Qt's value with every number as the double the edits read from it.
    static QJsonValue asDoubles(const QJsonValue& v)
    {
        // Qt can keep a large whole number exactly, where a double cannot: 9007199254740993
        // becomes 9007199254740992. Without this step such numbers would differ between the
        // readers although the edits use the same double.
        if (v.isDouble()) return v.toDouble();
        if (v.isArray()) {
            QJsonArray a;
            for (const QJsonValue e : v.toArray()) a.append(asDoubles(e));
            return a;
        }
        if (v.isObject()) {
            QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it) it.value() = asDoubles(it.value());
            return o;
        }
        return v;
    }
    // Lists a key, then the keys inside its value, in the order in which Qt's object walks them,
    // which is sorted and not that of the text.
    static QStringList qtKeys(const QJsonValue& v)
    {
        QStringList keys;
        if (v.isArray())
            for (const QJsonValue e : v.toArray()) keys << qtKeys(e);
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it) keys << it.key() << qtKeys(it.value());
        }
        return keys;
    }

    void plainReaderTakesOnlyWhatQtTakes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("plain"); // whether the plain reader takes it
        const auto row = [](const char* name, const QByteArray& text, bool plain) { QTest::newRow(name) << text << plain; };
        row("edits", R"({"units": [{"slot": 2, "str": 20}, {"slot": 413, "moved": "no"}], "prestige": {"allied": 5}})", true);
        row("every kind of value", "{\"a\": [true, false, null, 0, -1, \"x y\", {}, []],\r\n\t\"b\": {\"c\": {\"d\": 1}}}", true);
        // The walk must follow Qt's sorted order and not the text: the empty key, B, a with its x
        // and y, "a b", aa, zz. Capitals sort before small letters, and a space before a letter.
        row("keys walked in their order", R"({"zz": 1, "B": 2, "a b": 3, "aa": 4, "a": {"y": 1, "x": 2}, "": 5})", true);
        row("numbers", R"({"a": [1e2, 1E2, -0, 1.0, 0.5, 2.50e-1, 1e+2, 9007199254740993, -9007199254740993, 123456789012345678901234567890]})", true);
        // The largest double, the smallest one of full precision and the smallest of all; one step
        // beyond either end is left to Qt in the rows below.
        row("numbers near the doubles' ends", R"({"a": [1.7976931348623157e308, 2.2250738585072014e-308, 4.9e-324]})", true);
        row("trailing space", "{\"a\": 1}\n\r\t ", true);
        // The outer object is one level and the 63 arrays make it 64, the deepest the plain reader
        // takes. The next row has one array more.
        row("64 levels", "{\"a\": " + QByteArray(63, '[') + QByteArray(63, ']') + "}", true);
        // Left to Qt's reader: what it reads otherwise or refuses with its words.
        row("deeper", "{\"a\": " + QByteArray(64, '[') + QByteArray(64, ']') + "}", false);
        row("a key twice", R"({"a": 1, "a": 2})", false);
        row("a key twice, deeper", R"({"a": {"b": 1, "c": 2, "b": 3}})", false);
        row("an escape", R"({"a": "\u0041"})", false);
        row("an escaped quote", "{\"a\": \"say \\\"hi\\\"\"}", false);
        row("an escape in a key", R"({"\u0061": 1})", false);
        row("UTF-8", "{\"a\": \"Gr\xC3\xA9nadiers\"}", false);
        row("a control character", "{\"a\": \"tab\tbed\"}", false);
        row("DEL", "{\"a\": \"\x7F\"}", false);
        row("a byte order mark", "\xEF\xBB\xBF{\"a\": 1}", false);
        row("trailing data", R"({"a": 1} x)", false);
        row("a second document", R"({"a": 1}{})", false);
        // The length is given because the text would otherwise end at the NUL: eight characters of
        // JSON and the NUL make nine.
        row("a NUL after it", QByteArray("{\"a\": 1}\0", 9), false);
        row("1.", R"({"a": 1.})", false);
        row(".5", R"({"a": .5})", false);
        row("01", R"({"a": 01})", false);
        row("+1", R"({"a": +1})", false);
        row("a lone minus", R"({"a": -})", false);
        row("1e", R"({"a": 1e})", false);
        row("beyond the doubles", R"({"a": 1e400})", false);
        row("below the smallest double", R"({"a": 1e-400})", false);
        row("a comma before the end", R"({"a": [1,]})", false);
        row("an unquoted key", R"({a: 1})", false);
        row("tru", R"({"a": tru})", false);
        row("nulll", R"({"a": nulll})", false);
        row("an array at the top", R"([1])", false);
        row("a number at the top", "5", false);
        row("nothing", "", false);
        row("unterminated", R"({"a": [1)", false);
    }
    // For a text the plain reader takes, Qt must take it too, with the same values and the same
    // order of keys. For one it leaves alone, that it returned no document is all there is to
    // check; Qt may well accept such a text, as it does with escapes and UTF-8.
    void plainReaderTakesOnlyWhatQtTakes()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, plain);
        const std::unique_ptr<cli::plainjson::Document> doc = cli::plainjson::Document::read(text);
        QCOMPARE(bool(doc), plain);
        if (!doc) return;
        QJsonParseError error;
        const QJsonDocument qt = QJsonDocument::fromJson(text, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QStringList keys;
        QJsonObject root;
        for (auto it = doc->root().begin(); it != doc->root().end(); ++it) {
            keys << it.key();
            root.insert(it.key(), plainValue(it.value(), &keys));
        }
        QCOMPARE(QJsonValue(root), asDoubles(qt.object()));
        // Needed besides the comparison of values: building a QJsonObject sorts the keys again, so
        // a wrong order in the plain reader's walk would not show there.
        QCOMPARE(keys, qtKeys(qt.object()));
        // Each value as Qt gives it, also for its messages.
        for (auto it = doc->root().begin(); it != doc->root().end(); ++it)
            QCOMPARE(it.value().toQt(), qt.object().value(it.key()));
    }

    void oversizedInputRefused_data()
    {
        // In the script $1 is the program, $2 the saved game and $3 the large file. exec puts the
        // program in the shell's place, so the exit code, time and memory measured are its own.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("/dev/zero as the edits") << QStringLiteral("exec \"$1\" apply \"$2\" - < /dev/zero")
                                                << QStringLiteral("standard input: the edits are larger than 64 MiB");
        QTest::newRow("a 2 GiB saved game") << QStringLiteral("exec \"$1\" set \"$3\" 1 str=2")
                                            << QStringLiteral("The file is too large to be a saved game.");
        QTest::newRow("a 2 GiB saved game to show") << QStringLiteral("exec \"$1\" show \"$3\"")
                                                    << QStringLiteral("The file is too large to be a saved game.");
    }
    void oversizedInputRefused()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        const QString big = path(QStringLiteral("BIG.SAV"));
        // Begins with the real saved game, so the header is valid and the refusal has to come from
        // the size. Growing the file adds zeros, which take hardly any disk space where the file
        // system supports holes.
        QVERIFY(writeFile(big, original_));
        QFile grown(big);
        QVERIFY(grown.open(QIODevice::ReadWrite));
        // The cast comes before the shift because 2 GiB is 2147483648, one more than a 32-bit int
        // holds.
        QVERIFY(grown.resize(qint64(2) << 30));
        grown.close();
        // The variable has to name the directory with the built program; without it the path would
        // be /tarvik-cli and the start would fail.
        const QString program = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-cli");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_);
        // The time the refusal takes in the program itself (its processor
        // time: a loaded machine stretches the wall clock, not this), and a
        // wall clock far below what reading on would take.
        const auto cpuMs = [] {
            // Counts children that have ended and been waited for, added up over the whole test
            // run. Hence one reading before the start and one after the end, and their difference.
            struct rusage u {};
            ::getrusage(RUSAGE_CHILDREN, &u);
            // Seconds and microseconds become milliseconds: 1 s and 250000 µs give 1250. The sum
            // of the two microsecond parts may pass a million, which the division carries over
            // correctly.
            return qint64(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
        };
        const qint64 cpuBefore = cpuMs();
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        // The word after the script becomes $0, so the program, the saved game and the large file
        // are $1, $2 and $3.
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), program, save_, big});
        const Result r = tarvik::test::Finish(p, 30000);
        const qint64 took = t.elapsed();
        const qint64 cpu = cpuMs() - cpuBefore;
        // Removed before the checks, because a failing one leaves the function at once and the
        // large file would stay for the later tests.
        QFile::remove(big);
        // Both codes occur: what matters here is that the program ended by itself with a refusal;
        // the message tells which one.
        QVERIFY2(r.code == 1 || r.code == 2, qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A build with AddressSanitizer runs every instruction several times
        // slower and keeps freed memory aside for a while (its quarantine):
        // the bounds are scaled by that, still far below what reading on
        // would take either way.
#if defined(__SANITIZE_ADDRESS__)
        constexpr qint64 cpuBoundMs = 4000;
        constexpr long maxRssKiB = 1200 * 1024;
#else
        constexpr qint64 cpuBoundMs = 1000;
        // ru_maxrss counts in KiB on Linux, so this is 400 MiB, far below the 2 GiB a program
        // reading the whole file would need.
        constexpr long maxRssKiB = 400 * 1024;
#endif
        QVERIFY2(cpu < cpuBoundMs, qPrintable(QString::number(cpu)));
        QVERIFY2(took < 10000, qPrintable(QString::number(took)));
        QCOMPARE(readFile(save_), original_);
        // The largest of this test's children, the refused one included.
        struct rusage usage {};
        // Unlike the processor time this is a peak and not a sum, so no difference can be taken: a
        // hungry child of an earlier test would count here as well.
        QCOMPARE(::getrusage(RUSAGE_CHILDREN, &usage), 0);
        QVERIFY2(usage.ru_maxrss < maxRssKiB, qPrintable(QString::number(usage.ru_maxrss)));
    }

    // Uses the built program instead of RunCli, so the real standard streams, their line ends and
    // the end of input are tested too.
    void showJsonThroughAPipe()
    {
        // show --json | (a script's change) | apply SAVE -
        const QString program = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-cli");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_);
        QProcess show;
        show.setProcessEnvironment(env);
        show.start(program, {"show", save_, "--json"});
        QVERIFY(show.waitForFinished(30000));
        QCOMPARE(show.exitCode(), 0);
        // Depends on how show lays out its JSON, a space after the colon and a comma after the
        // number; the comma also keeps 400 from matching. The next line makes sure that something
        // was replaced, and the output checked at the end shows that it was one unit's fuel.
        QByteArray edits = show.readAllStandardOutput().replace("\"fuel\": 40,", "\"fuel\": 41,");
        QVERIFY(edits.contains("\"fuel\": 41,"));
        // JSON is data for other programs: LF on every system.
        QVERIFY(!edits.contains('\r'));

        QProcess apply;
        apply.setProcessEnvironment(env);
        apply.start(program, {"apply", save_, "-"});
        QVERIFY(apply.waitForStarted());
        apply.write(edits);
        // Closing the channel is the end of input for apply; left open, the program would go on
        // waiting for more edits.
        apply.closeWriteChannel();
        QVERIFY(apply.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(apply.readAllStandardError()), QString());
        QCOMPARE(apply.exitCode(), 0);
        // Text for people takes the system's line end, unlike the JSON above. The arguments are
        // filled in together, so %3 is replaced in both places and a percent sign in a path is not
        // taken for a placeholder.
        QCOMPARE(QString::fromUtf8(apply.readAllStandardOutput()),
                 QStringLiteral("slot 1 Allied \"Rangers\": fuel 40 -> 41%3Saved %1: 1 byte changed; backup %2.%3")
                     .arg(save_, BackupName(save_), kTextLineEnd));
    }
};

// Sets up a core application without a GUI, enough for QProcess and runnable with no display.
QTEST_GUILESS_MAIN(TestCliApply)
#include "tst_cli_apply.moc"
