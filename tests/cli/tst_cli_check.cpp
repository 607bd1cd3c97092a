// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli check and diff on the made-up saves of the checks: the lines
// and JSON they print, naming each unit's slot and name, and their exit
// codes (0 clean or same, 1 findings or differences, 2 trouble), with the
// files left as they were.

#include "cli/Cli.h"
#include "support/CheckFixtures.h"
#include "support/Files.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvik;
namespace checks = tarvik::test::checks;
using Result = tarvik::test::ProgramResult;

// Builds a set of saved games and an equipment catalogue once in a temporary folder, then runs
// command lines against them and compares text, JSON and exit codes with fixed expectations. Most
// runs go through cli(), which calls RunCli in this process and collects both streams; one test
// starts the built program instead. The map of fixtures is the shared state: it is written to disk
// at the start, tells cli() which words are file names, and is what the files are compared with
// after each test. The settings file is rewritten before each test, so a test may drop the
// catalogue from it without affecting the next.
class TestCliCheck : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // File name to expected bytes. A fixture added here is written to disk, recognised by cli()
    // and compared after each test without further code.
    QMap<QString, QByteArray> files_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Runs a command line in-process; words naming a fixture file stand for
    // its path.
    Result cli(QStringList args) const
    {
        // Only a word equal to a whole fixture name is replaced, so options and commands pass
        // through. MISSING.SAV has to be named apart: it is not in the map, since no such file may
        // be written, yet it must still point into the test folder.
        for (QString& a : args)
            if (files_.contains(a) || a == QLatin1String("MISSING.SAV")) a = path(a);
        Result r;
        QTextStream out(&r.out), err(&r.err);
        r.code = cli::RunCli(args, out, err);
        return r;
    }

    // Replaces the whole settings file. Without the PanzEquip line the [Main] section stays but
    // names no catalogue, which is how a test gets the run without class checks.
    void writeSettings(bool withEquipment) const
    {
        const QString folder = path(QStringLiteral("config/tarvik-editor"));
        QDir().mkpath(folder);
        QString text = QStringLiteral("[Main]\r\n");
        if (withEquipment) text += QStringLiteral("PanzEquip=%1\r\n").arg(path(QStringLiteral("Panzequp.eqp")));
        QVERIFY(test::writeBytes(folder + QStringLiteral("/VELDOR.INI"), text.toUtf8()));
    }

    // What a line of output says with the test folder's path left out.
    QString relative(QString text) const { return text.replace(dir_.path() + QLatin1Char('/'), QString()); }

private slots:
    // The order matters: the configuration folder is redirected before any command runs, so the
    // settings read are those of writeSettings() and not those of the user running the tests.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
        // A save of scenario 16 whose one unit has the slot and name of the unit that DiffFirst()
        // loses in the diff. Compared with FIRST.SAV, slot 2 therefore gives no line, and only
        // slots 1, 3 and 4 are reported as gone.
        sample::SavedGameBuilder other(16);
        other.SetUnit(checks::KilledSlot, checks::CleanTank("Doomed Dragoons"));
        // SHORT.SAV is filled with the byte 3, so the scenario number reads as 3 wherever it
        // stands in those 300 bytes. The file then fails on its length, and the message can name
        // scenario 3.
        files_ = {
            {QStringLiteral("Panzequp.eqp"), checks::Catalogue().Bytes()},
            {QStringLiteral("FINDINGS.SAV"), checks::SaveWithEveryFinding().Bytes()},
            {QStringLiteral("CLEAN.SAV"), checks::CleanSave().Bytes()},
            {QStringLiteral("FIRST.SAV"), checks::DiffFirst().Bytes()},
            {QStringLiteral("SECOND.SAV"), checks::DiffSecond().Bytes()},
            {QStringLiteral("OVERLORD.SAV"), other.Bytes()},
            {QStringLiteral("SHORT.SAV"), QByteArray(300, '\3')},
        };
        for (auto it = files_.cbegin(); it != files_.cend(); ++it) test::writeFixture(dir_, it.key(), it.value());
    }

    // Qt Test calls this before each data row too, so a row or test that took the catalogue out of
    // the settings does not change the next one.
    void init() { writeSettings(true); }

    // Nothing either command does changes a file.
    void cleanup()
    {
        for (auto it = files_.cbegin(); it != files_.cend(); ++it) QCOMPARE(test::fileBytes(path(it.key())), it.value());
    }

    void lines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("settingsName"); // the settings name the catalogue
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // One finding for each of the slots 2 to 8, in slot order: the first three are invalid,
        // the other four suspicious. A suggestion follows only where the catalogue gives a value
        // to use, as in slot 6, where movement 5 against MVT 6 suggests 6.
        const QString findings = QStringLiteral(
            "slot 2 Axis \"Ghost Hussars\": invalid: class 9 is not in the catalogue\n"
            "slot 3 Allied \"Lost Lancers\": invalid: transport 9 is not in the catalogue\n"
            "slot 4 Axis \"Iron Wolves\": invalid: strength 45 is outside its range 0\u201330\n"
            "slot 5 Allied \"Odd Carriers\": suspicious: transport 6 Flak is of type Anti-aircraft, not a transport\n"
            "slot 6 Axis \"Slow Panthers\": suspicious: movement 5 is not the MVT 6 of 2 Panther (suggested: 6)\n"
            "slot 7 Allied \"Thirsty Tanks\": suspicious: fuel 61 is above the FUEL 60 of 2 Panther (suggested: 60)\n"
            "slot 8 Axis \"Heavy Guns\": suspicious: ammunition 13 is above the AMM 12 of 2 Panther (suggested: 12)\n"
            "7 findings: 3 invalid, 4 suspicious.\n");
        // Goes to the error stream, so that the findings on the output stream stay the same for
        // whoever reads them.
        const QString skipped = QStringLiteral(
            "tarvik-cli check: warning: no equipment file (--equipment PATH, or the editor's settings): the class "
            "checks were skipped; only the ranges of the values were checked\n");
        QTest::newRow("check: every finding") << QStringList{"check", "FINDINGS.SAV"} << true << 1 << findings << QString();
        // The settings name no catalogue here, so the seven findings can only come from the file
        // given with --equipment.
        QTest::newRow("check: --equipment") << QStringList{"check", "FINDINGS.SAV", "--equipment", "Panzequp.eqp"} << false
                                            << 1 << findings << QString();
        QTest::newRow("check: clean") << QStringList{"check", "CLEAN.SAV"} << true << 0 << QStringLiteral("No findings.\n")
                                      << QString();
        // Of the seven findings only strength 45 is left, as it breaks the fixed range 0 to 30.
        // The other six compare a unit with its catalogue entry and need the file.
        QTest::newRow("check: no catalogue") << QStringList{"check", "FINDINGS.SAV"} << false << 1
                                             << QStringLiteral("slot 4 Axis \"Iron Wolves\": invalid: strength 45 is "
                                                               "outside its range 0\u201330\n"
                                                               "1 finding: 1 invalid, 0 suspicious.\n")
                                             << skipped;
        // The warning alone does not raise the exit code: skipped class checks with no finding
        // still end in 0.
        QTest::newRow("check: clean without catalogue") << QStringList{"check", "CLEAN.SAV"} << false << 0
                                                        << QStringLiteral("No findings.\n") << skipped;
        QTest::newRow("check: missing file") << QStringList{"check", "MISSING.SAV"} << true << 2 << QString()
                                             << QStringLiteral("tarvik-cli check: MISSING.SAV: no such file\n");
        QTest::newRow("check: not a saved game")
            << QStringList{"check", "SHORT.SAV"} << true << 2 << QString()
            << QStringLiteral("tarvik-cli check: SHORT.SAV: Error reading file. The file is too short for a saved game "
                              "of scenario 3.\n");
        // The settings do name a good catalogue, but one asked for by option is not replaced by
        // it. The run ends in 2 although the save itself is clean.
        QTest::newRow("check: missing catalogue asked for")
            << QStringList{"check", "CLEAN.SAV", "--equipment", "MISSING.SAV"} << true << 2 << QString()
            << QStringLiteral("tarvik-cli check: MISSING.SAV: Error reading File panzequp.eqp.\n");
        QTest::newRow("check: two files") << QStringList{"check", "CLEAN.SAV", "FIRST.SAV"} << true << 2 << QString()
                                          << QStringLiteral("tarvik-cli check: give one saved game: tarvik-cli check SAVE "
                                                            "[--json] [--equipment PATH] (see tarvik-cli check --help)\n");

        // Prestige comes first, then the units by slot. A fall of strength to 0 is told as a kill,
        // not as a changed value.
        const QString differences = QStringLiteral(
            "prestige Allied: 1200 \u2192 1350\n"
            "slot 2 Axis \"Doomed Dragoons\": killed: strength 10 \u2192 0\n"
            "slot 3 Allied \"Roving Rangers\": moved: hex 10,12 \u2192 hex 11,13\n"
            "slot 4 Axis \"Changing Guard\": class: 2 Panther \u2192 1 Rifles\n");
        QTest::newRow("diff: kill, move, class, prestige") << QStringList{"diff", "FIRST.SAV", "SECOND.SAV"} << true << 1
                                                           << differences << QString();
        QTest::newRow("diff: same") << QStringList{"diff", "FIRST.SAV", "FIRST.SAV"} << true << 0
                                    << QStringLiteral("No differences.\n") << QString();
        // Run without a catalogue in the settings, and the error stream still holds only the
        // scenario warning: diff does not warn about missing equipment as check does. The warning
        // does not make the run fail either; code 1 comes from the three units gone.
        QTest::newRow("diff: two scenarios")
            << QStringList{"diff", "FIRST.SAV", "OVERLORD.SAV"} << false << 1
            << QStringLiteral("slot 1 Allied \"Clean Cuirassiers\": gone\n"
                                  "slot 3 Allied \"Roving Rangers\": gone\n"
                                  "slot 4 Axis \"Changing Guard\": gone\n")
            << QStringLiteral("tarvik-cli diff: warning: The saved games are of different scenarios (3 Crusader, 16 "
                              "Overlord); their units are compared by slot.\n");
        QTest::newRow("diff: missing file") << QStringList{"diff", "FIRST.SAV", "MISSING.SAV"} << true << 2 << QString()
                                            << QStringLiteral("tarvik-cli diff: MISSING.SAV: no such file\n");
        QTest::newRow("diff: one file") << QStringList{"diff", "FIRST.SAV"} << true << 2 << QString()
                                        << QStringLiteral("tarvik-cli diff: give two saved games: tarvik-cli diff A B "
                                                          "[--json] (see tarvik-cli diff --help)\n");
    }
    // Writes the settings again after init(), since each row chooses for itself whether they name
    // the catalogue. The error text is compared first, so a run that went wrong shows its message
    // before a bare difference of exit codes.
    void lines()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, settingsName);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        writeSettings(settingsName);
        const Result r = cli(args);
        QCOMPARE(relative(r.err), err);
        QCOMPARE(relative(r.out), out);
        QCOMPARE(r.code, code);
    }

    // Relies on the settings of init() for the first run, which has the catalogue, and switches it
    // off for the second.
    void checkJson()
    {
        const Result r = cli({"check", "FINDINGS.SAV", "--json"});
        QCOMPARE(r.code, 1);
        const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(root.value("format").toInt(), 2);
        QCOMPARE(root.value("class_checks").toBool(), true);
        QCOMPARE(root.value("scenario").toObject().value("number").toInt(), checks::Scenario);
        const QJsonArray findings = root.value("findings").toArray();
        QCOMPARE(findings.size(), 7);
        // The whole object is compared, so a key added, dropped or renamed fails here. A finding
        // without a suggestion keeps the key with a null value.
        QCOMPARE(findings[0].toObject(),
                 (QJsonObject{{"slot", 2}, {"side", "axis"}, {"name", "Ghost Hussars"}, {"grade", "invalid"},
                              {"kind", "unknown_class"}, {"field", "class"}, {"found", 9}, {"suggested", QJsonValue()},
                              {"text", "class 9 is not in the catalogue"}}));
        // The findings start at slot 2, so index 4 is slot 6, the unit with movement 5 where its
        // class has 6.
        QCOMPARE(findings[4].toObject().value("kind").toString(), QStringLiteral("movement_differs"));
        QCOMPARE(findings[4].toObject().value("suggested").toInt(), 6);
        QCOMPARE(findings[4].toObject().value("grade").toString(), QStringLiteral("suspicious"));

        writeSettings(false);
        const QJsonObject without = QJsonDocument::fromJson(cli({"check", "CLEAN.SAV", "--json"}).out.toUtf8()).object();
        QCOMPARE(without.value("class_checks").toBool(), false);
        // isNull() is false for a key that is absent, so this asks for "equipment" to be present
        // and null.
        QVERIFY(without.value("equipment").isNull());
        QCOMPARE(without.value("findings").toArray().size(), 0);
    }

    void diffJson()
    {
        const Result r = cli({"diff", "FIRST.SAV", "SECOND.SAV", "--json"});
        QCOMPARE(r.code, 1);
        const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(root.value("format").toInt(), 2);
        QCOMPARE(root.value("same").toBool(), false);
        QVERIFY(root.value("warning").isNull());
        const QJsonArray d = root.value("differences").toArray();
        QCOMPARE(d.size(), 4);
        // The side has a key of its own, so the text reads "prestige: 1200" here where the printed
        // line says "prestige Allied: 1200".
        QCOMPARE(d[0].toObject(), (QJsonObject{{"kind", "prestige"}, {"side", "allied"}, {"old", 1200}, {"new", 1350},
                                               {"text", "prestige: 1200 \u2192 1350"}}));
        QCOMPARE(d[1].toObject().value("kind").toString(), QStringLiteral("killed"));
        QCOMPARE(d[1].toObject().value("slot").toInt(), int(checks::KilledSlot));
        QCOMPARE(d[1].toObject().value("name").toString(), QStringLiteral("Doomed Dragoons"));
        // The type of "old" and "new" follows the kind of difference: an object with x and y for a
        // move, a plain number for a class or prestige.
        QCOMPARE(d[2].toObject().value("old").toObject(), (QJsonObject{{"x", 10}, {"y", 12}}));
        QCOMPARE(d[2].toObject().value("new").toObject(), (QJsonObject{{"x", 11}, {"y", 13}}));
        QCOMPARE(d[3].toObject().value("old").toInt(), int(checks::Panther));
        QCOMPARE(d[3].toObject().value("new").toInt(), int(checks::Rifles));

        const QJsonObject two = QJsonDocument::fromJson(cli({"diff", "FIRST.SAV", "OVERLORD.SAV", "--json"}).out.toUtf8()).object();
        QCOMPARE(two.value("same").toBool(), false);
        QVERIFY(two.value("warning").toString().startsWith(QStringLiteral("The saved games are of different scenarios")));
        // "b" describes the second file of the command line, here the save of scenario 16.
        QCOMPARE(two.value("b").toObject().value("scenario").toObject().value("number").toInt(), 16);
    }

    // The program itself gives the same exit codes.
    void exitCodesOfTheProgram()
    {
        // TARVIK_BINARY_DIR must name the folder of the built program. The child process inherits
        // the environment, and with it the redirected configuration folder.
        const QString program = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-cli");
        // These words do not pass through cli(), so the paths are written out. Each command is run
        // once for each of its three codes; SHORT.SAV shows that a file diff cannot read gives 2,
        // the same as a missing one.
        const std::pair<QStringList, int> runs[] = {
            {{"check", path("FINDINGS.SAV")}, 1},
            {{"check", path("CLEAN.SAV")}, 0},
            {{"check", path("MISSING.SAV")}, 2},
            {{"diff", path("FIRST.SAV"), path("SECOND.SAV")}, 1},
            {{"diff", path("FIRST.SAV"), path("FIRST.SAV")}, 0},
            {{"diff", path("FIRST.SAV"), path("SHORT.SAV")}, 2},
        };
        for (const auto& [args, code] : runs) {
            QProcess p;
            p.start(program, args);
            QCOMPARE(test::Finish(p).code, code);
        }
    }

    // Help is an answer and not an error: it goes to the output stream with code 0. The general
    // help must list both commands too.
    void help()
    {
        for (const char* command : {"check", "diff"}) {
            const Result r = cli({QLatin1String(command), QStringLiteral("--help")});
            QCOMPARE(r.code, 0);
            QVERIFY(r.out.startsWith(QStringLiteral("Usage: tarvik-cli %1 ").arg(QLatin1String(command))));
        }
        const Result main = cli({"--help"});
        QVERIFY(main.out.contains(QStringLiteral("  check SAVE [--json]")));
        QVERIFY(main.out.contains(QStringLiteral("  diff A B [--json]")));
        QVERIFY(main.out.contains(QStringLiteral("check and diff answer as linters and diff do")));
    }
};

// Runs with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestCliCheck)
#include "tst_cli_check.moc"
