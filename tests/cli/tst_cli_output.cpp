// SPDX-License-Identifier: GPL-3.0-or-later
// What tarvik-cli prints, run as a program on made-up saved games: show
// as a table and as JSON, the one key style of every JSON text, the help
// and the version.

#include "support/ProgramRun.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "model/UnitFields.h"
#include "support/TestEnv.h"
#include "tst_cli_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tarvik/Version.h"

#include <functional>

using namespace tarvik;
using namespace clitest;

// Runs tarvik-cli as a separate program and compares its exit code, standard error and standard
// output with text or JSON that the tests build from the same unit values the saved games are made
// of. Qt Test calls each test once per row of its _data partner, and the rows pick the equipment
// setup, the unit name or the command line. CliRun supplies run(), the paths save_ and equip_ and
// the setup behind initTestCase() and init(). Several tests replace the game at save_ or drop the
// settings and put nothing back, so their order must not matter.
class TestCliOutput : public QObject, protected CliRun {
    Q_OBJECT

private slots:
    void initTestCase() { initCase(); }
    // Qt Test calls this before each data row as well as before each plain test, while
    // initTestCase() runs once for the whole class.
    void init() { initTest(); }

    // --- show --------------------------------------------------------------

    void showTable_data()
    {
        QTest::addColumn<QString>("equipment");
        QTest::newRow("names from the settings' equipment file") << "settings";
        QTest::newRow("numbers only without one") << "none";
        QTest::newRow("numbers only when it cannot be read") << "missing";
    }
    void showTable()
    {
        QFETCH(QString, equipment);
        // Only the "settings" row expects names. The other two differ in how the equipment goes
        // missing but expect the same table of bare numbers.
        const bool withEquipment = equipment == "settings";
        if (equipment == "none") removeSettings();
        const QString missing = path(QStringLiteral("gone.eqp"));
        if (equipment == "missing") {
            // The file is removed first so that the path written into the settings surely cannot
            // be opened. The row would otherwise read a leftover file and see no warning.
            QFile::remove(missing);
            writeFile(config_ + QStringLiteral("/tarvik-editor/VELDOR.INI"),
                      QStringLiteral("[Main]\r\nPanzEquip=%1\r\n").arg(missing).toUtf8());
        }
        const Result r = run({QStringLiteral("show"), save_});
        // An equipment file that cannot be read is a warning, not a failure: the text goes to
        // standard error, the exit code stays 0 and the table is still printed. The other two rows
        // must leave standard error empty, so having no equipment file set is not worth a warning.
        QCOMPARE(r.err, equipment == "missing" ? QStringLiteral("tarvik-cli show: warning: %1: Error reading File panzequp.eqp. "
                                                                "Class and transport names are left out.\n").arg(missing)
                                               : QString());
        QCOMPARE(r.code, 0);

        const QStringList lines = r.out.split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("File:      ") + save_);
        QCOMPARE(lines.value(1), QStringLiteral("Scenario:  16 Overlord"));
        QCOMPARE(lines.value(2), QStringLiteral("Prestige:  Allied 1200, Axis 900"));
        QCOMPARE(lines.value(3).startsWith(QStringLiteral("Equipment: ") + (withEquipment ? equip_ : QStringLiteral("none"))), true);
        // The six are the five of listedUnits() and the one in kOddSlot. The hidden units in slots
        // 9 and 10 are not counted, nor is the empty slot 7.
        QCOMPARE(lines.value(4), QStringLiteral("Units:     6 listed"));

        // Columns are parted by two blanks or more; names hold single ones.
        auto cells = [](const QString& line) { return line.trimmed().split(QRegularExpression(QStringLiteral(" {2,}"))); };
        // Splitting at two or more blanks keeps a cell such as "2 Panzer IV" whole. An empty cell
        // would merge with the gaps beside it and shift all later columns, so each column has to
        // print some text, even if only "none" or "no".
        QCOMPARE(cells(lines.value(6)), (QStringList{"Slot", "Side", "Name", "State", "Class", "Transport", "Str", "Exp",
                                                     "Ent", "Fuel", "Ammo", "X", "Y", "Moved", "Mvt"}));
        // The empty entry at index 0 lets an equipment number serve as the index, since
        // catalogue() numbers its entries from 1.
        const QStringList names = {QString(), "Grenadier", "Panzer IV", "Truck", "Tiger"};
        // With equipment, class 2 reads "2 Panzer IV", while transport 0 and class 99 read "0
        // none" and "99 none". Without it the same cells are just "2", "0" and "99".
        auto equip = [&](int no) {
            if (!withEquipment) return QString::number(no);
            return QString::number(no) + u' ' + (no >= 1 && no <= 4 ? names[no] : QStringLiteral("none"));
        };
        QList<FixtureUnit> units = listedUnits();
        // Units are compared by position and the program lists them by slot, so slot 3 goes in at
        // index 2, between slots 2 and 4.
        units.insert(2, {kOddSlot, oddUnitValues()});
        // Splitting text that ends in a line break leaves one empty piece at the end, so six units
        // give 7 + 6 + 1 = 14 pieces. An extra line after the table fails here, which the loop
        // below would not notice.
        QCOMPARE(lines.size(), 7 + units.size() + 1); // and the final line break
        for (int i = 0; i < units.size(); ++i) {
            const FixtureUnit& u = units[i];
            const UnitValues& s = u.values;
            // The side follows from the slot number alone: odd slots such as 413 are Allied, even
            // ones Axis. The state follows from strength, so the unit in slot 4 with strength 0 is
            // expected as "dead" although it is still listed.
            const QStringList expected = {QString::number(u.slot), u.slot % 2 ? "Allied" : "Axis", QString::fromLatin1(s.name),
                                          s.strength ? "alive" : "dead", equip(s.unitClass), equip(s.transport),
                                          QString::number(s.strength), QString::number(s.experience),
                                          QString::number(s.entrenchment), QString::number(s.fuel), QString::number(s.ammo),
                                          QString::number(s.x), QString::number(s.y), s.moved ? "yes" : "no",
                                          QString::number(s.movement)};
            QCOMPARE(cells(lines.value(7 + i)), expected);
        }
    }

    void showJson()
    {
        // The equipment file named on the command line, no settings at all.
        removeSettings();
        // With the settings gone, the names can only come from the --equipment option.
        const Result r = run({QStringLiteral("show"), save_, QStringLiteral("--json"), QStringLiteral("--equipment"), equip_});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(root.value("format"), QJsonValue(2));
        QCOMPARE(root.value("file").toString(), save_);
        QCOMPARE(root.value("equipment").toString(), equip_);
        // Whole objects are compared here and for the units below, so a key added to the output
        // fails the test just as a missing or wrong one does.
        QCOMPARE(root.value("scenario").toObject(), (QJsonObject{{"number", 16}, {"name", "Overlord"}}));
        QCOMPARE(root.value("prestige").toObject(), (QJsonObject{{"allied", 1200}, {"axis", 900}}));

        const QStringList names = {QString(), "Grenadier", "Panzer IV", "Truck", "Tiger"};
        auto equip = [&](int no) {
            // A number outside the catalogue keeps its "name" key with the value null, so
            // transport 0 is {"number": 0, "name": null}. The table prints the word "none" in the
            // same case.
            return QJsonObject{{"number", no}, {"name", no >= 1 && no <= 4 ? QJsonValue(names[no]) : QJsonValue()}};
        };
        QList<FixtureUnit> units = listedUnits();
        units.insert(2, {kOddSlot, oddUnitValues()});
        const QJsonArray shown = root.value("units").toArray();
        // The loop runs over the expected units only, so surplus units at the end of the output
        // would go unseen without this check.
        QCOMPARE(shown.size(), units.size());
        for (int i = 0; i < units.size(); ++i) {
            const UnitValues& s = units[i].values;
            const QJsonObject expected{
                {"slot", units[i].slot}, {"side", units[i].slot % 2 ? "allied" : "axis"},
                {"name", QString::fromLatin1(s.name)}, {"alive", s.strength > 0},
                {"class", equip(s.unitClass)}, {"transport", equip(s.transport)},
                {"strength", s.strength}, {"experience", s.experience}, {"entrenchment", s.entrenchment},
                {"fuel", s.fuel}, {"ammunition", s.ammo}, {"x", s.x}, {"y", s.y}, {"moved", s.moved},
                {"movement", s.movement}};
            QCOMPARE(shown[i].toObject(), expected);
        }
    }

    void showReadOnlyFile()
    {
        // Looking needs no write access, although the reader opens files
        // for writing.
        QFile::setPermissions(save_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const Result r = run({QStringLiteral("show"), save_, QStringLiteral("--json")}, true);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("units").toArray().size(), 6);
    }

    // show --json writes its text itself; its bytes are those of Qt's
    // indented JSON of the same values, for names that are plain, that need
    // escapes and that are not ASCII.
    void showJsonIsQtsIndentedText_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << QByteArray("Rangers");
        QTest::newRow("a quote and a backslash") << QByteArray("Say \"hi\" \\o/");
        QTest::newRow("a control character") << QByteArray("Tab\tbed");
        QTest::newRow("Latin-1") << QByteArray("Gr\xE9nadiers \xC0 l'\xEEle");
    }
    void showJsonIsQtsIndentedText()
    {
        QFETCH(QByteArray, name);
        SavedGameBuilder g(kScenario);
        g.SetUnit(1, unitValues(name.constData(), 1, 0, 5, 0, 0, 0, 0, 0, 0, false, 3));
        g.SetUnit(2, unitValues("Second", 2, 1, 7, 120, 4, 9, 3, 11, 12, true, 5));
        QVERIFY(g.WriteTo(save_));
        const Result r = run({QStringLiteral("show"), save_, QStringLiteral("--json")});
        QCOMPARE(r.code, 0);
        const QByteArray out = r.out.toUtf8();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // Latin-1 serves as the expected reading because the bytes above 0x7F in these rows, 0xE9,
        // 0xC0 and 0xEE, mean the same letters in code page 1252.
        QCOMPARE(doc.object().value("units").toArray().at(0).toObject().value("name").toString(), QString::fromLatin1(name));
        // The document was parsed from the output itself, so this line checks form, not values:
        // indentation, escapes and key order. QJsonObject keeps its keys sorted, so the program
        // has to write them in sorted order too.
        QCOMPARE(out, doc.toJson(QJsonDocument::Indented));
    }

    void showKeepsNamesOffTheTerminal()
    {
        // A name is bytes of the file: the table shows control characters as
        // "?", so that they cannot act on the terminal; JSON escapes them.
        const QByteArray name("Evil\x1b]0;x\x07\x9b" "2J");
        SavedGameBuilder g(kScenario);
        g.SetUnit(1, unitValues(name.constData(), 1, 0, 5, 0, 0, 0, 0, 0, 0, false, 3));
        QVERIFY(g.WriteTo(save_));
        Result r = run({QStringLiteral("show"), save_});
        QCOMPARE(r.code, 0);
        // 0x9B reads as the sign \u203A of the code page 1252, no control.
        QVERIFY2(r.out.contains(QStringLiteral("  Evil?]0;x?\u203A2J  ")), qPrintable(r.out));
        QVERIFY(!r.out.contains(QChar(0x1b)));
        // U+009B is a control character that some terminals take as the start of a command, like
        // ESC followed by "[". It would show up here if the byte were read as Latin-1.
        QVERIFY(!r.out.contains(QChar(0x9b)));
        r = run({QStringLiteral("show"), save_, QStringLiteral("--json")});
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("units").toArray().at(0).toObject().value("name").toString(),
                 QStringLiteral("Evil\x1b]0;x\x07\u203A2J"));
    }

    // Names are text of the Windows code page 1252: 0x80 to 0x9F are signs
    // and letters there, the five bytes it leaves free read as U+FFFD and
    // their hex digits. The table and the JSON show the same text, and the
    // JSON applied back finds every unit by it and changes nothing.
    void showReadsNamesInTheWindowsCodePage_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("euro, S caron, Y diaeresis") << QByteArray("Caf\x80 \x8A\x9F") << QStringLiteral("Caf\u20AC \u0160\u0178");
        QTest::newRow("quotes and dash") << QByteArray("A \x93Red\x94 \x96 \x85") << QStringLiteral("A \u201CRed\u201D \u2013 \u2026");
        QTest::newRow("the five free bytes") << QByteArray("A\x81\x8D\x8F\x90\x9D")
                                             << QStringLiteral("A\uFFFD81\uFFFD8D\uFFFD8F\uFFFD90\uFFFD9D");
        // The literal is split after \xDF because the next letter, "e", is a hex digit and would
        // otherwise be taken into the escape.
        QTest::newRow("Latin-1 as it was") << QByteArray("Gr\xFC\xDF" "e \xE9t\xE9") << QStringLiteral("Gr\u00FC\u00DFe \u00E9t\u00E9");
    }
    void showReadsNamesInTheWindowsCodePage()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        SavedGameBuilder g(kScenario);
        g.SetUnit(1, unitValues(name.constData(), 1, 0, 5, 0, 0, 0, 0, 0, 0, false, 3));
        g.SetUnit(3, unitValues("Rangers", 1, 0, 5, 0, 0, 0, 0, 0, 0, false, 3));
        QVERIFY(g.WriteTo(save_));
        const QByteArray before = g.Bytes();
        Result r = run({QStringLiteral("show"), save_});
        QCOMPARE(r.code, 0);
        // The two blanks on either side make this match a whole cell, not a part of a longer name.
        QVERIFY2(r.out.contains(QStringLiteral("  ") + text + QStringLiteral("  ")), qPrintable(r.out));
        r = run({QStringLiteral("show"), save_, QStringLiteral("--json")});
        QCOMPARE(r.code, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("units").toArray().at(0).toObject().value("name").toString(),
                 text);
        const QString edits = dir_.filePath(QStringLiteral("edits.json"));
        QFile f(edits);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(r.out.toUtf8());
        // Closing flushes the text to disk, which must happen before the next run reads the file
        // from another process.
        f.close();
        r = run({QStringLiteral("apply"), save_, edits});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QFile saved(save_);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), before);
    }

    // Every JSON text of tarvik-cli takes one key style: snake_case keys,
    // sides in lower case, and "format": 2.
    void everyJsonTakesOneKeyStyle_data()
    {
        // The words SAVE, EQUIP, EDITS and BACKUP are replaced by real paths in the test, and only
        // where they are a whole argument. The row names matter as well: the last check of the
        // test looks at them.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("show") << QStringList{"show", "SAVE", "--json", "--equipment", "EQUIP"};
        QTest::newRow("set") << QStringList{"set", "SAVE", "1", "str=20", "class=2", "--equipment", "EQUIP", "--json"};
        QTest::newRow("prestige") << QStringList{"prestige", "SAVE", "--axis", "7", "--json", "--dry-run"};
        QTest::newRow("max") << QStringList{"max", "SAVE", "--side", "axis", "--json", "--dry-run"};
        QTest::newRow("apply") << QStringList{"apply", "SAVE", "EDITS", "--json"};
        QTest::newRow("restore") << QStringList{"restore", "SAVE", "--json", "--dry-run"};
        QTest::newRow("restore --list") << QStringList{"restore", "SAVE", "--list", "--json"};
        QTest::newRow("export") << QStringList{"export", "SAVE", "--json", "--equipment", "EQUIP"};
        QTest::newRow("check") << QStringList{"check", "SAVE", "--json", "--equipment", "EQUIP"};
        QTest::newRow("diff") << QStringList{"diff", "SAVE", "BACKUP", "--json"};
    }
    void everyJsonTakesOneKeyStyle()
    {
        QFETCH(QStringList, args);
        // A save first, so that there is a backup and a generation to list.
        QCOMPARE(run({"set", save_, "2", "fuel=1"}).code, 0);
        const QString edits = path(QStringLiteral("edits.json"));
        QVERIFY(writeFile(edits, R"({"units": [{"slot": 1, "fuel": 7}], "prestige": {"allied": 3}})"));
        for (QString& a : args) {
            if (a == "SAVE") a = save_;
            else if (a == "EQUIP") a = equip_;
            else if (a == "EDITS") a = edits;
            else if (a == "BACKUP") a = BackupName(save_);
        }
        const Result r = run(args);
        QCOMPARE(r.err, QString());
        // check and diff tell by their exit code whether they found anything.
        const bool linter = args.first() == "check" || args.first() == "diff";
        QVERIFY2(r.code == 0 || (linter && r.code == 1), qPrintable(r.err));
        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(r.out));
        QCOMPARE(root.value("format"), QJsonValue(2));
        // "dry_run" passes; "dryRun", "_run", "dry__run" and "run_" do not.
        const QRegularExpression snake(QStringLiteral("^[a-z][a-z0-9]*(_[a-z0-9]+)*$"));
        QStringList wrong;
        int sides = 0;
        // The lambda calls itself by name, which needs a std::function declared with its full
        // type. It gathers each bad key with its path, such as ".units[].Slot", so that one
        // failure message shows them all.
        std::function<void(const QJsonValue&, const QString&)> walk = [&](const QJsonValue& v, const QString& where) {
            if (v.isArray()) {
                for (const QJsonValue& e : v.toArray()) walk(e, where + QStringLiteral("[]"));
            } else if (v.isObject()) {
                const QJsonObject o = v.toObject();
                for (auto it = o.begin(); it != o.end(); ++it) {
                    if (!snake.match(it.key()).hasMatch()) wrong << where + QLatin1Char('.') + it.key();
                    if (it.key() == QLatin1String("side")) {
                        ++sides;
                        if (it.value() != QJsonValue("allied") && it.value() != QJsonValue("axis"))
                            wrong << where + QStringLiteral(".side = ") + it.value().toString();
                    }
                    walk(it.value(), where + QLatin1Char('.') + it.key());
                }
            }
        };
        walk(root, QString());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        const QString command = QTest::currentDataTag();
        // Without the count, output with no side at all would pass the spelling check unnoticed.
        // The two commands named here are exempt.
        if (command != "restore --list" && command != "check") QVERIFY2(sides > 0, qPrintable(r.out));
    }

    // --- help ----------------------------------------------------------------

    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("usage");
        QTest::newRow("program") << QStringList{"--help"} << "Usage: tarvik-cli COMMAND";
        QTest::newRow("help show") << QStringList{"help", "show"} << "Usage: tarvik-cli show SAVE";
        for (const char* c : {"show", "set", "prestige", "max", "restore"})
            QTest::newRow(c) << QStringList{c, "--help"} << QStringLiteral("Usage: tarvik-cli %1 SAVE").arg(QLatin1String(c));
        // Here --help comes last, after a slot that is no number, so the program must find it
        // before it refuses anything else on the line.
        QTest::newRow("help wins over a bad line") << QStringList{"set", "NONE.SAV", "x", "--help"} << "Usage: tarvik-cli set SAVE";
    }
    void help()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, usage);
        const Result r = run(args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith(usage), qPrintable(r.out));
        if (args.first() == QLatin1String("restore")) QVERIFY(r.out.contains(QStringLiteral("SAVE01.SAV.undo")));
        // The exit codes are told once, in the program's help.
        QCOMPARE(r.out.contains(QStringLiteral("Exit codes:")), args == QStringList{"--help"});
    }

    // The limits the help tells are the field table's, on the line of each
    // field (set) and of each Max value option (max).
    void helpTellsTheFieldTablesLimits()
    {
        const QStringList setHelp = run({"set", "--help"}).out.split(u'\n');
        const QStringList maxHelp = run({"max", "--help"}).out.split(u'\n');
        auto lineOf = [](const QStringList& lines, const QString& start) {
            for (const QString& l : lines)
                if (l.startsWith(start)) return l;
            return QString();
        };
        // The line whose left column names the field ("  x, y   0 to 255").
        auto fieldLine = [](const QStringList& lines, const QString& name) {
            // Option lines, which start with "  -", are passed over. For "  x, y   0 to 255" the
            // first 22 characters split at ", " into "x" and "y   0 to 255", and cutting each at
            // its first blank leaves "x" and "y". A field that is not found gives an empty string,
            // which then fails the caller's check.
            for (const QString& l : lines) {
                if (!l.startsWith(QLatin1String("  ")) || l.startsWith(QLatin1String("  -"))) continue;
                for (QString n : l.left(22).trimmed().split(QStringLiteral(", "))) {
                    n = n.section(u' ', 0, 0);
                    if (n == name) return l;
                }
            }
            return QString();
        };
        for (const UnitField& f : UnitFields()) {
            if (!f.settable || f.id == FieldId::Moved || f.id == FieldId::Class || f.id == FieldId::Transport) continue;
            // The two leading blanks belong to the match: without them a line ending in "10 to
            // 255" would pass for limits of 0 to 255.
            const QString limits = QStringLiteral("  %1 to %2").arg(f.min).arg(f.max);
            const QString line = fieldLine(setHelp, QLatin1String(f.name));
            QVERIFY2(line.endsWith(limits), qPrintable(QLatin1String(f.name) + ": " + line));
        }
        // Each option is paired with its field's id, because the line is found by the option's
        // spelling but must hold the name and limits from the field table.
        const struct {
            const char* option;
            FieldId field;
        } options[] = {{"exp", FieldId::Experience}, {"str", FieldId::Strength}, {"fuel", FieldId::Fuel},
                       {"ammo", FieldId::Ammunition}, {"ent", FieldId::Entrenchment}};
        for (const auto& o : options) {
            const UnitField& f = FieldOf(o.field);
            const QString line = lineOf(maxHelp, QStringLiteral("  --%1 N ").arg(QLatin1String(o.option)));
            QVERIFY2(line.contains(QStringLiteral("%1, %2 to %3").arg(QLatin1String(f.name)).arg(f.min).arg(f.max)),
                     qPrintable(line));
        }
    }

    void version()
    {
        const Result r = run({QStringLiteral("--version")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // The version is joined to its neighbours as adjacent literals, so TARVIK_VERSION has to
        // be a macro that expands to a string literal.
        QCOMPARE(r.out, QStringLiteral("tarvik-cli " TARVIK_VERSION "\n"));
    }
};

// The .moc file is included after the class because Q_OBJECT is used in a .cpp file, and its
// generated code needs the full class definition.
QTEST_MAIN(TestCliOutput)
#include "tst_cli_output.moc"
