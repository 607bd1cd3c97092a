// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli against made-up saved games: what each command prints, the
// bytes it writes, the one line and exit code of every bad input with the
// file left as it was, restore and its undo, and an install into a
// temporary prefix.
//
// The program itself is run (TARVIK_BINARY_DIR/tarvik-cli) with a settings
// folder of the test's own, so output, exit codes and files are what a
// player gets.

#include "support/ProgramRun.h"
#include "cli/Cli.h"
#include "core/FileLayer.h"
#include "core/OpenFolder.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "model/UnitFields.h"
#include "core/GameFile.h"
#include "gui/MessageBox.h"
#include "support/FailingFileLayer.h"
#include "support/TestEnv.h"
#include "tst_cli_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "tarvik/Version.h"

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvik;
using namespace clitest;

namespace {

using Result = tarvik::test::ProgramResult;

// Drives tarvik-cli, mostly as a child process, and checks its exit code, both streams and the
// exact bytes of the saved games. init puts GAME01.SAV and the settings back before each row and
// removes the backup, the undo file and the kept generations. Expected files are computed:
// applied() patches the original bytes with slot, offset and value triples, which fileOffset()
// places by way of the unit table's offset. A few tests call cli::RunCli inside the test process
// instead, because a substituted file layer cannot reach into a child.
qint64 unitTable() { return UnitTableOffset(kScenario); }

// Slot 0 stands for the prestige block, whose place is also counted from the unit table, so one
// notation covers units and prestige. {0, 2, v} is the third prestige byte, the low byte of the
// Axis value, and {1, 31, v} is byte 31 of the unit in slot 1.
qint64 fileOffset(int slot, int offset)
{
    return slot == 0 ? unitTable() + savlayout::PrestigeOffset + offset
                     : savlayout::SlotOffset(unitTable(), slot) + offset;
}

// Takes the bytes by value, so the caller's original_ stays as it was and serves the next
// comparison. Each change must hold slot, offset and value in that order. Bytes not named must
// stay equal in the file, so a stray write anywhere fails the comparison.
QByteArray applied(QByteArray bytes, const ByteChanges& changes)
{
    for (const QList<int>& c : changes) bytes[fileOffset(c[0], c[1])] = char(c[2]);
    return bytes;
}

// The lines of the output that tell what changes, without the last line
// (which says whether it was written).
QStringList changeLines(const QString& out)
{
    // Empty pieces are dropped, so the final line break does not count as the last line. Without
    // that, removeLast would take the empty piece and leave the closing sentence in.
    QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    // Empty output gives an empty list, from which nothing may be removed.
    if (!lines.isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

// One temporary folder serves the whole class. Files with names other than those init resets, such
// as DRY.SAV, edits.json or the folder "locked", outlive their test, so a test that uses such a
// name removes or overwrites it first.
class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString cli_;
    // Handed to the child as XDG_CONFIG_HOME; the settings file lies below it at
    // tarvik-editor/VELDOR.INI.
    QString config_;
    QString equip_;
    // Set anew in init, to GAME01.SAV. Some rows name the file relatively instead, which works
    // because run() starts the child in the same folder.
    QString save_;
    // The bytes init writes back before each row and from which the expected files are computed.
    // It is filled once and must not be changed by a test.
    QByteArray original_;

    // Runs tarvik-cli in the test's folder. `asOtherUser` runs it as the
    // user "nobody" when the test runs as root, for whom no file is
    // read-only.
    Result run(const QStringList& args, bool asOtherUser = false) const
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Settings and data folder both point into the test's folder, so the settings and kept
        // generations of whoever runs the tests are neither read nor added to.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_);
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        // LC_ALL overrides LANG, so messages compared word for word, such as "Permission denied",
        // do not depend on the machine's language, and text beyond ASCII still goes through as
        // UTF-8.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        // For an ordinary user the flag changes nothing, as permissions bind that user anyway.
        // setpriv turns into the program it is given, so the exit code and output are still those
        // of tarvik-cli, and clearing the groups keeps root's memberships from granting access.
        if (asOtherUser && geteuid() == 0)
            p.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), cli_} + args);
        else
            p.start(cli_, args);
        return tarvik::test::Finish(p, 30000);
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The lines of maxLines are appended under the [Main] heading, so they must be bare Key=value
    // lines ending in CR LF. The equipment path is filled in before they are added, so a percent
    // sign in them would not be taken for a placeholder.
    void writeSettings(const QString& maxLines)
    {
        QDir().mkpath(config_ + QStringLiteral("/tarvik-editor"));
        writeFile(config_ + QStringLiteral("/tarvik-editor/VELDOR.INI"),
                  (QStringLiteral("[Main]\r\nPanzEquip=%1\r\nSaveDir=NotUsed\r\n").arg(equip_) + maxLines).toUtf8());
    }
    void removeSettings() { QFile::remove(config_ + QStringLiteral("/tarvik-editor/VELDOR.INI")); }

    // With Relative=0 the numbers are target values: slot 2's strength goes from 12 to 15 and its
    // experience from 410 to 599. Moved=1 in the settings leaves a unit not moved, unlike --moved
    // 1 on the command line, which marks it as moved.
    static QString absoluteMax()
    {
        return QStringLiteral("Exp=599\r\nStr=15\r\nFuel=255\r\nAmmo=200\r\nEnt=8\r\nMoved=1\r\nRelative=0\r\n");
    }

private slots:
    void initTestCase()
    {
        // Message boxes are scripted for the tests that run the commands inside this process,
        // where a real box would wait for a click.
        test::scriptDialogs();
        QVERIFY(dir_.isValid());
        // Readable by the user "nobody" for the read-only case.
        QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
        cli_ = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-cli");
        QVERIFY2(QFileInfo(cli_).isExecutable(), qPrintable(cli_));
        config_ = path(QStringLiteral("config"));
        equip_ = path(QStringLiteral("Panzequp.eqp"));
        // The equipment file is written once and shared by the tests; a test that needs other
        // entries writes a file of its own, as the one with "evil.eqp" does.
        QVERIFY(catalogue().WriteTo(equip_));
        original_ = fixtureGame().Bytes();
    }

    // Qt calls this before each data row, not just before each test function, so a row can never
    // see what the row before it wrote.
    void init()
    {
        save_ = path(QStringLiteral("GAME01.SAV"));
        // A backup or undo file left by another row would change what restore finds and would
        // upset the checks that none was made. Write permission is given back first, as the
        // read-only rows take it away.
        for (const QString& f : {save_, BackupName(save_), save_ + QStringLiteral(".undo")}) {
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(f);
        }
        // The generations kept by earlier tests' saves of the same file.
        QDir(path(QStringLiteral("data"))).removeRecursively();
        QVERIFY(writeFile(save_, original_));
        // The settings are rewritten as well, because some tests remove them or name another
        // equipment file in them.
        writeSettings(absoluteMax());
    }

    // --- show --------------------------------------------------------------

    void showTable_data()
    {
        // The rows differ in where names could come from: a readable equipment file, no settings
        // at all, or settings that name a file which does not exist.
        QTest::addColumn<QString>("equipment");
        QTest::newRow("names from the settings' equipment file") << "settings";
        QTest::newRow("numbers only without one") << "none";
        QTest::newRow("numbers only when it cannot be read") << "missing";
    }
    void showTable()
    {
        QFETCH(QString, equipment);
        const bool withEquipment = equipment == "settings";
        if (equipment == "none") removeSettings();
        const QString missing = path(QStringLiteral("gone.eqp"));
        if (equipment == "missing") {
            QFile::remove(missing);
            // These settings are valid but name a file just removed. show must then warn on the
            // error stream, still print the table with bare numbers, and exit with 0.
            writeFile(config_ + QStringLiteral("/tarvik-editor/VELDOR.INI"),
                      QStringLiteral("[Main]\r\nPanzEquip=%1\r\n").arg(missing).toUtf8());
        }
        const Result r = run({QStringLiteral("show"), save_});
        QCOMPARE(r.err, equipment == "missing" ? QStringLiteral("tarvik-cli show: warning: %1: Error reading File panzequp.eqp. "
                                                                "Class and transport names are left out.\n").arg(missing)
                                               : QString());
        QCOMPARE(r.code, 0);

        const QStringList lines = r.out.split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("File:      ") + save_);
        QCOMPARE(lines.value(1), QStringLiteral("Scenario:  16 Overlord"));
        QCOMPARE(lines.value(2), QStringLiteral("Prestige:  Allied 1200, Axis 900"));
        // Only the start of the line is compared, so the line may say more after the path or
        // "none".
        QCOMPARE(lines.value(3).startsWith(QStringLiteral("Equipment: ") + (withEquipment ? equip_ : QStringLiteral("none"))), true);
        QCOMPARE(lines.value(4), QStringLiteral("Units:     6 listed"));

        // Columns are parted by two blanks or more; names hold single ones.
        auto cells = [](const QString& line) { return line.trimmed().split(QRegularExpression(QStringLiteral(" {2,}"))); };
        QCOMPARE(cells(lines.value(6)), (QStringList{"Slot", "Side", "Name", "State", "Class", "Transport", "Str", "Exp",
                                                     "Ent", "Fuel", "Ammo", "X", "Y", "Moved", "Mvt"}));
        const QStringList names = {QString(), "Grenadier", "Panzer IV", "Truck", "Tiger"};
        // Expected text of an equipment cell. With the file, 3 gives "3 Truck", while 0 or a
        // number above the four entries gives "none" after the number; without the file the cell
        // is the bare number.
        auto equip = [&](int no) {
            if (!withEquipment) return QString::number(no);
            return QString::number(no) + u' ' + (no >= 1 && no <= 4 ? names[no] : QStringLiteral("none"));
        };
        QList<FixtureUnit> units = listedUnits();
        // The unit with odd bytes is kept apart from listedUnits(). It goes in at index 2 because
        // the output is compared with this list position by position.
        units.insert(2, {kOddSlot, oddUnitValues()});
        // Splitting at line breaks leaves one empty piece after the last one: 7 lines before the
        // units, 6 units and that piece make 14. An extra or missing row fails here, before the
        // rows are compared.
        QCOMPARE(lines.size(), 7 + units.size() + 1); // and the final line break
        for (int i = 0; i < units.size(); ++i) {
            const FixtureUnit& u = units[i];
            const UnitValues& s = u.values;
            // The side is not stored in the values but follows from the slot number: odd slots
            // such as 413 are Allied, even ones Axis. A unit counts as dead when its strength is
            // 0.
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
        // With the settings gone, the names can only come from the file given by --equipment.
        const Result r = run({QStringLiteral("show"), save_, QStringLiteral("--json"), QStringLiteral("--equipment"), equip_});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(root.value("format"), QJsonValue(2));
        QCOMPARE(root.value("file").toString(), save_);
        QCOMPARE(root.value("equipment").toString(), equip_);
        QCOMPARE(root.value("scenario").toObject(), (QJsonObject{{"number", 16}, {"name", "Overlord"}}));
        QCOMPARE(root.value("prestige").toObject(), (QJsonObject{{"allied", 1200}, {"axis", 900}}));

        const QStringList names = {QString(), "Grenadier", "Panzer IV", "Truck", "Tiger"};
        auto equip = [&](int no) {
            // A number without an entry gives a JSON null as its name, where the table writes
            // "none", so a reader can tell it from an entry of that name.
            return QJsonObject{{"number", no}, {"name", no >= 1 && no <= 4 ? QJsonValue(names[no]) : QJsonValue()}};
        };
        QList<FixtureUnit> units = listedUnits();
        units.insert(2, {kOddSlot, oddUnitValues()});
        const QJsonArray shown = root.value("units").toArray();
        QCOMPARE(shown.size(), units.size());
        for (int i = 0; i < units.size(); ++i) {
            const UnitValues& s = units[i].values;
            // QJsonObject compares by key and value, so an unexpected extra key fails as well,
            // while the order and spacing of the text are left to the test of the indented form.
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
        // The last argument makes the run happen as another user when the tests run as root. Root
        // could open the file for writing despite its permissions, and the case would prove
        // nothing.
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
        // A second unit makes the output hold the separator between two array elements too.
        g.SetUnit(2, unitValues("Second", 2, 1, 7, 120, 4, 9, 3, 11, 12, true, 5));
        QVERIFY(g.WriteTo(save_));
        const Result r = run({QStringLiteral("show"), save_, QStringLiteral("--json")});
        QCOMPARE(r.code, 0);
        const QByteArray out = r.out.toUtf8();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // The name is checked on its own, because the comparison after it would also pass for a
        // wrong name, as long as that name is well-formed JSON text.
        QCOMPARE(doc.object().value("units").toArray().at(0).toObject().value("name").toString(), QString::fromLatin1(name));
        // The output is parsed and written again by Qt, then compared byte for byte. This holds
        // the program to Qt's indentation, escapes and final line break, and to sorted keys, as
        // QJsonObject keeps its keys in order.
        QCOMPARE(out, doc.toJson(QJsonDocument::Indented));
    }

    // The name holds ESC, BEL and the byte 0x9B, which start or end terminal control sequences.
    // Its literal is split before "2J" because a hex escape takes in all hex digits that follow
    // it, and 2 is one.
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
        // Checks the whole output, not just the name's cell, so a raw copy of the name printed
        // elsewhere would fail too.
        QVERIFY(!r.out.contains(QChar(0x1b)));
        QVERIFY(!r.out.contains(QChar(0x9b)));
        // In JSON the control characters must survive: after parsing, ESC and BEL are back in the
        // name, where the table showed "?".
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
        // The literal is split after \xDF because the "e" that follows is a hex digit and would be
        // read as part of the escape.
        QTest::newRow("Latin-1 as it was") << QByteArray("Gr\xFC\xDF" "e \xE9t\xE9") << QStringLiteral("Gr\u00FC\u00DFe \u00E9t\u00E9");
    }
    void showReadsNamesInTheWindowsCodePage()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        SavedGameBuilder g(kScenario);
        g.SetUnit(1, unitValues(name.constData(), 1, 0, 5, 0, 0, 0, 0, 0, 0, false, 3));
        // A second unit with a plain name stands beside the one under test, so apply has more than
        // one unit to tell apart.
        g.SetUnit(3, unitValues("Rangers", 1, 0, 5, 0, 0, 0, 0, 0, 0, false, 3));
        QVERIFY(g.WriteTo(save_));
        // The bytes of the game just written, taken before any command runs; the file must be the
        // same again at the end.
        const QByteArray before = g.Bytes();
        Result r = run({QStringLiteral("show"), save_});
        QCOMPARE(r.code, 0);
        // The two blanks on both sides are the column gaps, so the name must fill its cell exactly
        // and not just occur inside a longer text.
        QVERIFY2(r.out.contains(QStringLiteral("  ") + text + QStringLiteral("  ")), qPrintable(r.out));
        r = run({QStringLiteral("show"), save_, QStringLiteral("--json")});
        QCOMPARE(r.code, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("units").toArray().at(0).toObject().value("name").toString(),
                 text);
        const QString edits = dir_.filePath(QStringLiteral("edits.json"));
        QFile f(edits);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(r.out.toUtf8());
        // Closing writes out what QFile still buffers; otherwise the child could read an
        // incomplete edits.json.
        f.close();
        r = run({QStringLiteral("apply"), save_, edits});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QFile saved(save_);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // An unchanged file shows that the names in the JSON were matched to their units and that
        // each value came back as the one already stored. The free bytes are the hardest case:
        // 0x81 became U+FFFD and "81".
        QCOMPARE(saved.readAll(), before);
    }

    // --- the bytes each writing command writes ------------------------------

    void writes_data()
    {
        // Each row gives a command line, the bytes that must change, and one line the report must
        // contain. The list of bytes has to be complete, because the whole file is compared; the
        // line may be one of several. The saved game must be the second argument, since writes()
        // swaps it for the dry run.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<ByteChanges>("changes");
        QTest::addColumn<QString>("changeLine");

        // Offsets: 21 class, 23 transport, 27 X, 29 Y, 31 strength (32 set to
        // 1), 35 fuel, 36 ammo, 37 entrenchment, 39/40 experience, 41
        // movement (42 set to 0), 43/44 moved (43 set to 0).
        QTest::newRow("set strength") << QStringList{"set", "GAME01.SAV", "1", "strength=15"}
                                      << ByteChanges{{1, 31, 15}, {1, 32, 1}}
                                      << "slot 1 Allied \"Rangers\": strength 9 -> 15";
        QTest::newRow("set a field named in capitals") << QStringList{"set", "GAME01.SAV", "1", "STRENGTH=15"}
                                                       << ByteChanges{{1, 31, 15}, {1, 32, 1}}
                                                       << "slot 1 Allied \"Rangers\": strength 9 -> 15";
        // Names are matched with Unicode's case folding, by which the long s is an s.
        QTest::newRow("set a field named with a long s") << QStringList{"set", "GAME01.SAV", "1", QString::fromUtf8("\u017FTR=15")}
                                                         << ByteChanges{{1, 31, 15}, {1, 32, 1}}
                                                         << "slot 1 Allied \"Rangers\": strength 9 -> 15";
        // This unit's strength is 7 already, so the value does not change, but byte 32 does. The
        // report then has no old and new value to show and says that only the encoding bytes were
        // set.
        QTest::newRow("set sets the byte after strength") << QStringList{"set", "GAME01.SAV", "3", "str=7"}
                                                          << ByteChanges{{3, 31, 7}, {3, 32, 1}}
                                                          << "slot 3 Allied \"Odd Bytes\": only the bytes its encoding rules set";
        // Experience is stored as hundreds and remainder: 599 becomes 5 in byte 40 and 99 in byte
        // 39.
        QTest::newRow("set experience") << QStringList{"set", "GAME01.SAV", "2", "exp=599"}
                                        << ByteChanges{{2, 39, 99}, {2, 40, 5}}
                                        << "slot 2 Axis \"Panzer Lehr\": experience 410 -> 599";
        QTest::newRow("set moved") << QStringList{"set", "GAME01.SAV", "3", "moved=1"}
                                   << ByteChanges{{3, 43, 0}, {3, 44, 1}}
                                   << "slot 3 Allied \"Odd Bytes\": moved no -> yes";
        // The report lists the fields in an order of its own, entrenchment first, not in the order
        // of the arguments, which begin with x.
        QTest::newRow("set several") << QStringList{"set", "GAME01.SAV", "413", "x=0", "y=7", "fuel=0", "ammo=1", "ent=0", "moved=0"}
                                     << ByteChanges{{413, 27, 0}, {413, 29, 7}, {413, 35, 0}, {413, 36, 1}, {413, 37, 0}, {413, 43, 0}, {413, 44, 0}}
                                     << "slot 413 Allied \"Last Stand\": entrenchment 8 -> 0, fuel 255 -> 0, ammunition 255 -> 1, x 255 -> 0, y 255 -> 7, moved yes -> no";
        // Changing the class also sets the movement bytes, from 5 to 4 here, so one argument gives
        // two changes in the report. The transport row below shows that a new transport leaves
        // movement alone.
        QTest::newRow("set class copies its movement") << QStringList{"set", "GAME01.SAV", "3", "class=4"}
                                                       << ByteChanges{{3, 21, 4}, {3, 22, 0}, {3, 41, 4}, {3, 42, 0}}
                                                       << "slot 3 Allied \"Odd Bytes\": class 2 Panzer IV -> 4 Tiger, movement 5 -> 4";
        QTest::newRow("set transport leaves movement") << QStringList{"set", "GAME01.SAV", "1", "transport=2"}
                                                       << ByteChanges{{1, 23, 2}, {1, 24, 0}}
                                                       << "slot 1 Allied \"Rangers\": transport 3 Truck -> 2 Panzer IV";
        // Each side's prestige takes two bytes, so 65535 fills both of the Allied ones. The row
        // also covers both ways to give a value, after a blank and after an equals sign.
        QTest::newRow("prestige both") << QStringList{"prestige", "GAME01.SAV", "--allied", "65535", "--axis=0"}
                                       << ByteChanges{{0, 0, 0xFF}, {0, 1, 0xFF}, {0, 2, 0}, {0, 3, 0}}
                                       << "prestige Axis: 900 -> 0";
        // The low byte comes first: 1000 is 3 * 256 + 232, so the bytes are 232 and 3. The Allied
        // bytes are not in the list and must stay.
        QTest::newRow("prestige one side") << QStringList{"prestige", "GAME01.SAV", "--axis", "1000"}
                                           << ByteChanges{{0, 2, 1000 & 0xFF}, {0, 3, 1000 >> 8}}
                                           << "prestige Axis: 900 -> 1000";
        // Settings: Exp 599, Str 15, Fuel 255, Ammo 200, Ent 8, Moved 1
        // (leave not moved), Relative 0.
        QTest::newRow("max unit from the settings") << QStringList{"max", "GAME01.SAV", "--slot", "2"}
                                                    << ByteChanges{{2, 31, 15}, {2, 32, 1}, {2, 39, 99}, {2, 40, 5}, {2, 35, 255},
                                                                   {2, 36, 200}, {2, 37, 8}, {2, 43, 0}, {2, 44, 0}}
                                                    << "slot 2 Axis \"Panzer Lehr\": strength 12 -> 15, experience 410 -> 599, entrenchment 2 -> 8, fuel 60 -> 255, ammunition 9 -> 200, moved yes -> no";
        // Options win over the settings: fuel becomes 3 although the settings say 255. With
        // --relative the experience bytes 39 and 40 are not touched, and strength gets a figure of
        // the unit's own, 12, in place of the settings' 15.
        QTest::newRow("max unit relative, overridden") << QStringList{"max", "GAME01.SAV", "--slot", "1", "--relative", "--fuel", "3", "--moved", "1"}
                                                       << ByteChanges{{1, 31, 12}, {1, 32, 1}, {1, 35, 3}, {1, 36, 200}, {1, 37, 8}, {1, 43, 0}, {1, 44, 1}}
                                                       << "slot 1 Allied \"Rangers\": strength 9 -> 12, entrenchment 1 -> 8, fuel 40 -> 3, ammunition 7 -> 200, moved no -> yes";
        // Every listed Axis unit (2 and 4, the dead one revived), not the
        // hidden slot 10 nor any Allied unit.
        QTest::newRow("max all of a side") << QStringList{"max", "GAME01.SAV", "--side", "axis", "--str", "20"}
                                           << ByteChanges{{2, 31, 20}, {2, 32, 1}, {2, 39, 99}, {2, 40, 5}, {2, 35, 255}, {2, 36, 200}, {2, 37, 8}, {2, 43, 0}, {2, 44, 0},
                                                          {4, 31, 20}, {4, 32, 1}, {4, 39, 99}, {4, 40, 5}, {4, 35, 255}, {4, 36, 200}, {4, 37, 8}, {4, 43, 0}, {4, 44, 0}}
                                           << "slot 4 Axis \"Dead Axis\": strength 0 -> 20, experience 50 -> 599, entrenchment 0 -> 8, fuel 10 -> 255, ammunition 2 -> 200";
        // Each Allied unit gets its own strength, 12, 11, 10 and 15 for slots 1, 3, 11 and 413,
        // while fuel, ammunition and entrenchment are the same for all four. No experience byte is
        // listed, as it must stay.
        QTest::newRow("max all relative uses the level") << QStringList{"max", "GAME01.SAV", "--side", "allied", "--relative"}
                                                         << ByteChanges{{1, 31, 12}, {1, 32, 1}, {1, 35, 255}, {1, 36, 200}, {1, 37, 8}, {1, 43, 0}, {1, 44, 0},
                                                                        {3, 31, 11}, {3, 32, 1}, {3, 35, 255}, {3, 36, 200}, {3, 37, 8}, {3, 43, 0}, {3, 44, 0},
                                                                        {11, 31, 10}, {11, 32, 1}, {11, 35, 255}, {11, 36, 200}, {11, 37, 8}, {11, 43, 0}, {11, 44, 0},
                                                                        {413, 31, 15}, {413, 32, 1}, {413, 35, 255}, {413, 36, 200}, {413, 37, 8}, {413, 43, 0}, {413, 44, 0}}
                                                         << "slot 11 Allied \"Lost Class\": strength 8 -> 10, entrenchment 3 -> 8, fuel 5 -> 255, ammunition 5 -> 200";
    }
    // Runs each command twice, first as a dry run on a copy and then for real on GAME01.SAV, and
    // expects both to report the same changes.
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
        // Replaces the saved game's name by the copy. The path is absolute, while the rows' own
        // names resolve in the child's working folder.
        dryArgs[1] = dryCopy;
        dryArgs << QStringLiteral("--dry-run");
        const Result dry = run(dryArgs);
        QCOMPARE(dry.err, QString());
        QCOMPARE(dry.code, 0);
        QVERIFY2(dry.out.endsWith(QStringLiteral("nothing written.\n")), qPrintable(dry.out));
        QCOMPARE(readFile(dryCopy), original_);
        QVERIFY(!QFile::exists(BackupName(dryCopy)));

        const Result r = run(args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(changeLine + u'\n'), qPrintable(r.out));
        QVERIFY2(r.out.endsWith(QStringLiteral("; backup GAME01.VDB.\n")), qPrintable(r.out));
        // The two runs end differently, one with "nothing written" and the other with the backup's
        // name, so the last lines are left out of the comparison.
        QCOMPARE(changeLines(r.out), changeLines(dry.out));
        QCOMPARE(readFile(save_), applied(original_, changes));
        // The backup must hold the bytes from before the save, not those just written.
        QCOMPARE(readFile(BackupName(save_)), original_);
    }

    // Values outside the fields' limits can only come from a settings file
    // edited by hand; they are treated as the editor treats them.
    void maxWithHandEditedSettings_data()
    {
        QTest::addColumn<QString>("maxLines");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<ByteChanges>("changes");
        QTest::addColumn<QString>("warning");
        // With one slot the value 40 is refused because strength ends at 30. Strength is therefore
        // missing from the expected bytes, while the other Max values are still written and the
        // exit code stays 0.
        QTest::newRow("max unit: the field refuses, the unit keeps its value")
            << "Exp=599\r\nStr=40\r\nFuel=255\r\nAmmo=200\r\nEnt=8\r\nMoved=1\r\nRelative=0\r\n"
            << QStringList{"max", "GAME01.SAV", "--slot", "1"}
            << ByteChanges{{1, 39, 99}, {1, 40, 5}, {1, 35, 255}, {1, 36, 200}, {1, 37, 8}}
            << "strength 40 is outside the field's limits; the unit keeps its strength, as in the editor";
        // With a whole side the same kind of value is not refused but cut to a byte: 300 is 256 +
        // 44, so both units get strength 44.
        QTest::newRow("max all: the low 8 bits")
            << "Exp=599\r\nStr=300\r\nFuel=255\r\nAmmo=200\r\nEnt=8\r\nMoved=1\r\nRelative=0\r\n"
            << QStringList{"max", "GAME01.SAV", "--side", "axis"}
            << ByteChanges{{2, 31, 300 & 0xFF}, {2, 39, 99}, {2, 40, 5}, {2, 35, 255}, {2, 36, 200}, {2, 37, 8}, {2, 44, 0},
                           {4, 31, 300 & 0xFF}, {4, 39, 99}, {4, 40, 5}, {4, 35, 255}, {4, 36, 200}, {4, 37, 8}}
            << "the settings' Str=300 lies outside 0 to 30; Max all stores its low 8 bits, as in the editor";
    }
    void maxWithHandEditedSettings()
    {
        QFETCH(QString, maxLines);
        QFETCH(QStringList, args);
        QFETCH(ByteChanges, changes);
        QFETCH(QString, warning);
        writeSettings(maxLines);
        const Result r = run(args);
        // The whole error stream is compared, so the warning must come just once, even though two
        // Axis units are changed.
        QCOMPARE(r.err, QStringLiteral("tarvik-cli max: warning: ") + warning + u'\n');
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(save_), applied(original_, changes));
    }

    // A backup that cannot be made stops the save, unless --no-backup says
    // to go on without it.
    void backupFails_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("noBackup");
        // Each of the two causes runs with and without --no-backup, which gives four rows.
        for (const bool noBackup : {false, true}) {
            const char* flag = noBackup ? ", --no-backup" : "";
            QTest::newRow(qPrintable(QStringLiteral("the backup's name is a folder%1").arg(QLatin1String(flag)))) << "folder" << noBackup;
            QTest::newRow(qPrintable(QStringLiteral("a read-only folder%1").arg(QLatin1String(flag)))) << "read-only folder" << noBackup;
        }
    }
    void backupFails()
    {
        QFETCH(QString, why);
        QFETCH(bool, noBackup);
        const QString folder = path(QStringLiteral("locked"));
        QDir().mkpath(folder);
        const QString save = folder + QStringLiteral("/GAME01.SAV");
        // The folder outlives a row, so the saved game of the row before is removed and written
        // anew.
        QFile::remove(save);
        QVERIFY(writeFile(save, original_));
        // Others may write the saved game itself, so in the read-only folder it is the backup that
        // fails and not the opening of the game.
        QFile::setPermissions(save, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
        const QString backup = BackupName(save);
        // A folder that already has the backup's name keeps a file of that name from being
        // created, even for root.
        if (why == "folder") QVERIFY(QDir().mkpath(backup));
        const bool readOnly = why == "read-only folder";
        if (readOnly) {
            if (geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("root may write into any folder, and setpriv is missing");
            // Without write permission on the folder no new file can be made in it, but files
            // already there can still be written. It is taken away last, after everything the row
            // needs is in place.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        }
        QStringList args{"set", save, "1", "str=20"};
        if (noBackup) args << "--no-backup";
        const Result r = run(args, readOnly);
        // The permissions come back before the first comparison. A failing QCOMPARE leaves the
        // function at once, and a folder still locked would upset the next row and the removal of
        // the temporary folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Takes away the folder that stood in the backup's place. A regular file of that name is
        // not removed by this, so the check at the end would still find one.
        QDir(backup).removeRecursively();

        const QString told = backup + QStringLiteral(": Error writing Backup-file.");
        if (noBackup) {
            const QString warning = QStringLiteral("tarvik-cli set: warning: %1 Saved without a backup (--no-backup).\n").arg(told);
            // Run as another user, the store in the test's data folder is
            // not that user's to write either: that is told as well.
            if (readOnly && geteuid() == 0)
                QVERIFY2(r.err.startsWith(warning) && r.err.contains(QLatin1String("could not be kept in")),
                         qPrintable(r.err));
            else
                QCOMPARE(r.err, warning);
            QCOMPARE(r.code, 0);
            // One byte, because slot 1 has 1 in byte 32 already and only byte 31 goes from 9 to
            // 20. In the read-only folder this also shows that a save works where no second file
            // can be made beside the game.
            QVERIFY2(r.out.endsWith(QStringLiteral("Saved %1: 1 byte changed.\n").arg(save)), qPrintable(r.out));
            QCOMPARE(readFile(save), applied(original_, {{1, 31, 20}}));
        } else {
            QCOMPARE(r.err, QStringLiteral("tarvik-cli set: %1 Nothing written (--no-backup saves without a backup).\n").arg(told));
            QCOMPARE(r.code, 1);
            QVERIFY(!r.out.contains(QStringLiteral("Saved")));
            QCOMPARE(readFile(save), original_);
        }
        QVERIFY(!QFileInfo(backup).isFile());
    }

    void backupOnAFullDisk()
    {
        // In-process, with the file layer failing like a full disk while the
        // backup is written.
        auto faults = std::make_unique<test::FailingFileLayer>();
        // The limit is far below the size of a saved game, so it is reached while the backup is
        // being copied and the game itself is not yet touched.
        faults->failWritesAfter = 1000;
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int code = cli::RunCli({"set", save_, "1", "str=20"}, outStream, errStream);
        // The failing layer is destroyed before the checks read the files.
        faults.reset();
        QCOMPARE(err, QStringLiteral("tarvik-cli set: %1: Error writing Backup-file. Nothing written (--no-backup saves "
                                     "without a backup).\n").arg(BackupName(save_)));
        QCOMPARE(code, 1);
        QCOMPARE(readFile(save_), original_);
        // A backup cut short must not stay behind, since a later restore would find it.
        QVERIFY(!QFile::exists(BackupName(save_)));
    }

    void fileChangedByAnotherProgram()
    {
        // Another program writes the saved game after tarvik-cli read it and
        // before it saves: its change stays, and nothing is written.
        const QByteArray theirs = applied(original_, {{2, 35, 77}});
        // The file layer plays the other program: it writes the file just
        // before the save opens it for writing (tarvik-cli opens it so once
        // when it reads, to see that it may write it, and once to save).
        struct OtherProgram : FileLayer {
            QString path;
            QByteArray bytes;
            int opensForWriting = 0;
            // Initialising this member installs the object and keeps the layer it replaces; the
            // destructor puts that one back. The object must therefore not outlive the block in
            // which the command runs.
            FileLayer* previous = FileLayer::install(this);
            ~OtherProgram() override { FileLayer::install(previous); }
            // Looks at each opening on its way to the real layer and always passes it on, so the
            // command sees an ordinary disk with one foreign write in it.
            bool open(QFile& file, QIODevice::OpenMode mode, QString& error, const OpenAt& at) override
            {
                // The file may come by its full path or by its name within an already open folder,
                // so both are matched. The write bit is also set in ReadWrite. The counter stands
                // last in the condition, so openings of other files or for reading do not raise
                // it.
                if ((file.fileName() == path || (at.folder >= 0 && at.name == NameOfPath(path))) && (mode & QIODevice::WriteOnly) &&
                    ++opensForWriting == 2)
                    writeFile(path, bytes);
                return FileLayer::open(file, mode, error, at);
            }
        };
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        int code = 0;
        {
            OtherProgram other;
            other.path = save_;
            other.bytes = theirs;
            code = cli::RunCli({"set", save_, "1", "str=20"}, outStream, errStream);
            // Ties the test to its timing. If the command opened the file for writing a different
            // number of times, the foreign write would fall at another moment and the checks below
            // would mean something else.
            QCOMPARE(other.opensForWriting, 2);
        }
        QCOMPARE(err, QStringLiteral("tarvik-cli set: %1: another program changed the file since it was read; nothing "
                                     "written (run the command again)\n").arg(save_));
        QCOMPARE(code, 1);
        QVERIFY(!out.contains(QStringLiteral("Saved")));
        // The foreign change is in slot 2 and the command's edit in slot 1. A save from the stale
        // copy would have put slot 2's fuel back, which this comparison would show.
        QCOMPARE(readFile(save_), theirs);
        QVERIFY(!QFile::exists(BackupName(save_)));
    }

    void concurrentSetsNeverLoseAnEdit()
    {
        // Two tarvik-cli set on one file at once: both edits end up in it, or
        // one run is refused with exit 1 and the other's edit is there;
        // never both "Saved" with one edit gone.
        const int rounds = qEnvironmentVariable("TARVIK_DRILLS") == QLatin1String("long") ? 200 : 20;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_);
        // The two edits touch different slots, so the final file shows for each of them whether it
        // is there.
        const ByteChanges first{{1, 31, 20}, {1, 32, 1}};
        const ByteChanges second{{2, 31, 21}, {2, 32, 1}};
        for (int round = 0; round < rounds; ++round) {
            QVERIFY(writeFile(save_, original_));
            QProcess a, b;
            a.setProcessEnvironment(env);
            b.setProcessEnvironment(env);
            a.start(cli_, {"set", save_, "1", "str=20"});
            b.start(cli_, {"set", save_, "2", "str=21"});
            QVERIFY(a.waitForFinished(30000) && b.waitForFinished(30000));
            const QByteArray now = readFile(save_);
            const QString refusal = QStringLiteral("another program changed the file since it was read");
            // If both runs report success, both edits must be in the file; finding just one is the
            // lost edit this test looks for.
            if (a.exitCode() == 0 && b.exitCode() == 0) {
                QCOMPARE(now, applied(applied(original_, first), second));
            } else {
                // Otherwise exactly one run may have been refused. If both exit with 1, a counts
                // as the refused one and the check that b exited with 0 fails. The file must then
                // hold the edit of the run that succeeded and nothing of the other.
                const bool aRefused = a.exitCode() == 1;
                QProcess& refused = aRefused ? a : b;
                QCOMPARE((aRefused ? b : a).exitCode(), 0);
                QVERIFY(QString::fromUtf8(refused.readAllStandardError()).contains(refusal));
                QCOMPARE(now, applied(original_, aRefused ? second : first));
            }
        }
    }

    void ioErrorInTheMiddleOfASave()
    {
        // In-process, with the file layer failing like a full disk once the
        // backup is made and a few units are written.
        auto faults = std::make_unique<test::FailingFileLayer>();
        // The limit covers the whole backup and a small part of the new content, so the backup is
        // complete and the failure falls into the writing of the game.
        faults->failWritesAfter = original_.size() + 4 + 10 * TroupRecord::Size;
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int code = cli::RunCli({"set", save_, "413", "str=1"}, outStream, errStream);
        faults.reset();
        QCOMPARE(code, 1);
        // The new content is written beside the saved game, which is told to
        // be as it was.
        QCOMPARE(err, QStringLiteral("tarvik-cli set: I/O error writing %1: No space left on device; %1 is unchanged\n")
                          .arg(save_));
        QVERIFY(!out.contains(QStringLiteral("Saved")));
        QCOMPARE(readFile(BackupName(save_)), original_);
        // The new content never reached the saved game.
        QCOMPARE(readFile(save_), original_);
        // The command ran inside this process, so a switch to real message boxes would outlast it;
        // the boxes must still be scripted.
        QVERIFY(MessageBox::isScripted());
    }

    void nothingToChangeWritesNothing()
    {
        // Slot 1 has strength 9 and has not moved, and its encoding bytes are set already, so no
        // byte differs. In slot 3 the same kind of command would still write byte 32.
        const Result r = run({QStringLiteral("set"), save_, QStringLiteral("1"), QStringLiteral("str=9"), QStringLiteral("moved=0")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("Nothing to change")));
        QCOMPARE(readFile(save_), original_);
        // A save without a change would have replaced an earlier backup by a copy of the present
        // file, so none may be made.
        QVERIFY(!QFile::exists(BackupName(save_)));
    }

    // --- bad input ----------------------------------------------------------

    void badInput_data()
    {
        // The exit code tells the kinds of error apart: 2 for a command line that cannot be
        // carried out as given, 1 for trouble with a file. The column "file" names the state
        // badInput() prepares, and the message is the text after the program and command name.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");   // what GAME01.SAV holds: "good", "short", ...
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");

        const QString setHelp = QStringLiteral(" (see tarvik-cli set --help)");
        QTest::newRow("slot above 413") << QStringList{"set", "GAME01.SAV", "414", "str=1"} << "good" << 2
                                        << "there is no slot 414: slots are numbered 1 to 413" + setHelp;
        QTest::newRow("slot 0") << QStringList{"set", "GAME01.SAV", "0", "str=1"} << "good" << 2
                                << "there is no slot 0: slots are numbered 1 to 413" + setHelp;
        QTest::newRow("slot not a number") << QStringList{"set", "GAME01.SAV", "one", "str=1"} << "good" << 2
                                           << "a slot is a number from 1 to 413, not \"one\"" + setHelp;
        QTest::newRow("empty slot") << QStringList{"set", "GAME01.SAV", "7", "str=1"} << "good" << 2
                                    << "slot 7 holds no listed unit (an empty or hidden slot)" + setHelp;
        QTest::newRow("hidden slot") << QStringList{"max", "GAME01.SAV", "--slot", "9"} << "good" << 2
                                     << "slot 9 holds no listed unit (an empty or hidden slot) (see tarvik-cli max --help)";
        QTest::newRow("strength 31") << QStringList{"set", "GAME01.SAV", "1", "strength=31"} << "good" << 2
                                     << "strength must be a whole number from 0 to 30, not \"31\"" + setHelp;
        QTest::newRow("experience 600") << QStringList{"set", "GAME01.SAV", "1", "exp=600"} << "good" << 2
                                        << "experience must be a whole number from 0 to 599, not \"600\"" + setHelp;
        QTest::newRow("entrenchment 9") << QStringList{"set", "GAME01.SAV", "1", "ent=9"} << "good" << 2
                                        << "entrenchment must be a whole number from 0 to 8, not \"9\"" + setHelp;
        QTest::newRow("x 256") << QStringList{"set", "GAME01.SAV", "1", "x=256"} << "good" << 2
                               << "x must be a whole number from 0 to 255, not \"256\"" + setHelp;
        QTest::newRow("negative fuel") << QStringList{"set", "GAME01.SAV", "1", "fuel=-1"} << "good" << 2
                                       << "fuel must be a whole number from 0 to 255, not \"-1\"" + setHelp;
        QTest::newRow("moved 2") << QStringList{"set", "GAME01.SAV", "1", "moved=2"} << "good" << 2
                                 << "moved is 0 or 1, no or yes, false or true, not \"2\"" + setHelp;
        // The command is refused as a whole: the valid str=5 before the bad field must not reach
        // the file either.
        QTest::newRow("a good field before a bad one") << QStringList{"set", "GAME01.SAV", "1", "str=5", "ammo=x"} << "good" << 2
                                                       << "ammunition must be a whole number from 0 to 255, not \"x\"" + setHelp;
        QTest::newRow("unknown field") << QStringList{"set", "GAME01.SAV", "1", "morale=3"} << "good" << 2
                                       << "unknown field \"morale\" (fields: strength, experience, entrenchment, fuel, ammunition, x, y, moved, class, transport)" + setHelp;
        // str and strength name the same field, so giving both counts as giving it twice, even
        // though the words differ.
        QTest::newRow("field twice") << QStringList{"set", "GAME01.SAV", "1", "str=3", "strength=4"} << "good" << 2
                                     << "strength is given twice" + setHelp;
        // The equipment file has four entries, so 5 is the first number beyond its end. badInput()
        // puts the file's path in place of %EQUIP%.
        QTest::newRow("class not in the catalogue") << QStringList{"set", "GAME01.SAV", "1", "class=5"} << "good" << 2
                                                    << "class 5: %EQUIP% has no entry 5 (it has 4)" + setHelp;
        // Class 1 exists in the catalogue, but without settings no equipment file is known, so the
        // number cannot be checked and is refused.
        QTest::newRow("class without equipment file") << QStringList{"set", "GAME01.SAV", "1", "class=1"} << "no settings" << 2
                                                      << "class and transport are equipment numbers: give the equipment file with --equipment PATH (the editor's settings name none)" + setHelp;
        QTest::newRow("prestige 65536") << QStringList{"prestige", "GAME01.SAV", "--allied", "65536"} << "good" << 2
                                        << "--allied must be a whole number from 0 to 65535, not \"65536\" (see tarvik-cli prestige --help)";
        QTest::newRow("max override out of range") << QStringList{"max", "GAME01.SAV", "--slot", "1", "--str", "31"} << "good" << 2
                                                   << "--str must be a whole number from 0 to 30, not \"31\" (see tarvik-cli max --help)";
        QTest::newRow("max slot and side") << QStringList{"max", "GAME01.SAV", "--slot", "1", "--side", "axis"} << "good" << 2
                                           << "give either --slot N or --side allied|axis (see tarvik-cli max --help)";
        QTest::newRow("unknown option") << QStringList{"set", "GAME01.SAV", "1", "str=3", "--force"} << "good" << 2
                                        << "unknown option \"--force\"" + setHelp;
        QTest::newRow("unknown command") << QStringList{"edit", "GAME01.SAV"} << "good" << 2
                                         << "unknown command \"edit\" (commands: show, set, prestige, max, apply, restore, check, diff, export, import, batch, help)";
        // A word close to a known command gets that one as a suggestion, while "edit" in the row
        // before gets the list of commands. The rows after this one ask the same of options,
        // fields and sides.
        QTest::newRow("mistyped command") << QStringList{"sett", "GAME01.SAV", "1", "str=3"} << "good" << 2
                                          << "unknown command \"sett\" (did you mean set?)";
        QTest::newRow("mistyped command after help") << QStringList{"help", "shwo"} << "good" << 2
                                                     << "unknown command \"shwo\" (did you mean show?)";
        QTest::newRow("mistyped option") << QStringList{"set", "GAME01.SAV", "1", "str=3", "--dryrun"} << "good" << 2
                                         << "unknown option \"--dryrun\" (did you mean --dry-run?)" + setHelp;
        QTest::newRow("mistyped program option") << QStringList{"--versoin"} << "good" << 2
                                                 << "unknown option \"--versoin\" (did you mean --version?)";
        QTest::newRow("mistyped field") << QStringList{"set", "GAME01.SAV", "1", "strenght=3"} << "good" << 2
                                        << "unknown field \"strenght\" (did you mean strength?)" + setHelp;
        // The suggestion is ammo and not ammunition, so the short names take part in the search
        // too.
        QTest::newRow("mistyped short field") << QStringList{"set", "GAME01.SAV", "1", "amo=3"} << "good" << 2
                                              << "unknown field \"amo\" (did you mean ammo?)" + setHelp;
        QTest::newRow("mistyped side") << QStringList{"max", "GAME01.SAV", "--side", "alied"} << "good" << 2
                                       << "--side is allied or axis, not \"alied\" (did you mean allied?) (see tarvik-cli max --help)";
        QTest::newRow("max --moved maybe") << QStringList{"max", "GAME01.SAV", "--slot", "1", "--moved", "maybe"} << "good" << 2
                                           << "--moved is 0 or 1, no or yes, false or true, not \"maybe\" (see tarvik-cli max --help)";
        QTest::newRow("a symbolic-link loop") << QStringList{"set", "LOOP.SAV", "1", "str=3"} << "good" << 1
                                              << "LOOP.SAV: too many levels of symbolic links";
        // The link itself exists, but its target does not, and the message is the one for a
        // missing file.
        QTest::newRow("a link to nothing") << QStringList{"show", "DANGLING.SAV"} << "good" << 1
                                           << "DANGLING.SAV: no such file";
        QTest::newRow("missing file") << QStringList{"set", "NONE.SAV", "1", "str=3"} << "good" << 1
                                      << "NONE.SAV: no such file";
        QTest::newRow("a folder") << QStringList{"show", "."} << "good" << 1 << ".: not a saved game (not a file)";
        QTest::newRow("not a saved game") << QStringList{"set", "GAME01.SAV", "1", "str=3"} << "tiny" << 1
                                          << "GAME01.SAV: Error reading file. The file is too short to be a saved game.";
        QTest::newRow("unknown scenario") << QStringList{"prestige", "GAME01.SAV", "--axis", "1"} << "scenario 40" << 1
                                          << "GAME01.SAV: Error reading file. Unknown scenario number 40.";
        QTest::newRow("file too short") << QStringList{"max", "GAME01.SAV", "--side", "allied"} << "short" << 1
                                        << "GAME01.SAV: Error reading file. The file is too short for a saved game of scenario 16.";
        QTest::newRow("read-only file") << QStringList{"set", "GAME01.SAV", "1", "str=3"} << "read-only" << 1
                                        << "GAME01.SAV: the file is read-only (Permission denied); nothing written";
        QTest::newRow("restore into a read-only file") << QStringList{"restore", "GAME01.SAV"} << "read-only" << 1
                                                       << "GAME01.SAV: the file is read-only (Permission denied); nothing restored";
        QTest::newRow("restore without backup") << QStringList{"restore", "GAME01.SAV"} << "good" << 1
                                                << "GAME01.VDB: no such file; there is no backup to restore (a save makes it)";
        QTest::newRow("undo without restore") << QStringList{"restore", "GAME01.SAV", "--undo"} << "good" << 1
                                              << "GAME01.SAV.undo: no such file; there is no restore to undo";
        QTest::newRow("restore a broken backup") << QStringList{"restore", "GAME01.SAV"} << "short backup" << 1
                                                 << "GAME01.VDB: Error reading file. The file is too short for a saved game of scenario 16. Nothing restored.";
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(int, code);
        QFETCH(QString, message);

        QByteArray bytes = original_;
        if (file == "tiny") bytes = bytes.left(200);
        // One byte less than the smallest size accepted for this scenario, so the row tests the
        // limit itself and not just a file that is far too short.
        if (file == "short") bytes = bytes.left(int(unitTable() + savlayout::MinSizeAfterU - 1));
        if (file == "scenario 40") bytes[savlayout::ScenarioOffset] = char(40);
        QVERIFY(writeFile(save_, bytes));
        if (file == "no settings") removeSettings();
        // Here the saved game is whole and the backup is cut off, so the error must name the
        // backup and the game must stay.
        if (file == "short backup") QVERIFY(writeFile(BackupName(save_), original_.left(30000)));
        // QFile::link fails when the name is taken, so the links of the row before are removed
        // first.
        QFile::remove(path("LOOP.SAV"));
        QFile::remove(path("LOOP2.SAV"));
        QFile::remove(path("DANGLING.SAV"));
        // Each of the two links points to the other, so following them never reaches a file.
        QVERIFY(QFile::link(path("LOOP2.SAV"), path("LOOP.SAV")));
        QVERIFY(QFile::link(path("LOOP.SAV"), path("LOOP2.SAV")));
        QVERIFY(QFile::link(path("NOWHERE.SAV"), path("DANGLING.SAV")));
        const bool readOnly = file == "read-only";
        if (readOnly) {
            // Root passes over file permissions, so as root the read-only rows need setpriv to run
            // as another user; without it they are skipped.
            if (geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("root may write any file, and setpriv is missing");
            QFile::setPermissions(save_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        // Taken after everything is prepared, so a difference at the end can only come from the
        // command.
        const QStringList listing = QDir(dir_.path()).entryList(QDir::Files);

        const Result r = run(args, readOnly);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, QString());
        // Every error names its command, when there is one.
        const QString command = QStringList{"show", "set", "prestige", "max", "apply", "restore", "help"}.contains(args[0])
                                    ? QLatin1Char(' ') + args[0]
                                    : QString();
        QCOMPARE(r.err, QStringLiteral("tarvik-cli%1: ").arg(command) + QString(message).replace(QStringLiteral("%EQUIP%"), equip_) + u'\n');
        // Compared with the prepared bytes and not with original_, because some rows cut the file
        // short or change its scenario.
        QCOMPARE(readFile(save_), bytes);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), listing); // no backup, nothing else
    }

    // --- restore -------------------------------------------------------------

    void restoreAndItsUndo()
    {
        // Two saves: the backup holds the file as it was before the second.
        QCOMPARE(run({"set", save_, "1", "str=20"}).code, 0);
        const QByteArray first = readFile(save_);
        QCOMPARE(run({"prestige", save_, "--allied", "5"}).code, 0);
        const QByteArray second = readFile(save_);
        // There is one backup, replaced by each save: it holds the state after the first save, and
        // the original is no longer in it.
        QCOMPARE(readFile(BackupName(save_)), first);
        const QString kept = save_ + QStringLiteral(".undo");

        Result r = run({"restore", save_, "--dry-run"});
        QCOMPARE(r.code, 0);
        // Two bytes change because both differ: 1200 is 4 * 256 + 176 and is stored as 176 and 4,
        // while 5 is stored as 5 and 0.
        QCOMPARE(r.out, QStringLiteral("prestige Allied: 5 -> 1200\nDry run: %1 would be kept as %2 and %3 put back (2 bytes change); nothing written.\n")
                            .arg(save_, kept, BackupName(save_)));
        QCOMPARE(readFile(save_), second);
        QVERIFY(!QFile::exists(kept));

        r = run({"restore", save_});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(save_), first);
        QCOMPARE(readFile(kept), second);
        QCOMPARE(readFile(BackupName(save_)), first); // the backup stays

        // Once more: the file equals its backup, the kept file stays.
        r = run({"restore", save_});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("Nothing to restore")));
        QCOMPARE(readFile(kept), second);

        // Undo puts the kept file back and keeps the restored one in turn.
        r = run({"restore", "--undo", save_});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(save_), second);
        QCOMPARE(readFile(kept), first);
        // Undo exchanges the game and the kept file, so a second undo leads back to the restored
        // state. The option is accepted before and after the file name.
        QCOMPARE(run({"restore", save_, "--undo"}).code, 0);
        QCOMPARE(readFile(save_), first);
        QCOMPARE(readFile(kept), second);
    }

    void restoreMendsABrokenFile()
    {
        // A saved game cut short (a broken copy): the backup comes back whole.
        QVERIFY(writeFile(BackupName(save_), original_));
        // A thousand bytes of a real game and some filler: too short to be read as a saved game,
        // so the two files cannot be compared field by field.
        const QByteArray broken = original_.left(1000) + QByteArray(50, 'x');
        QVERIFY(writeFile(save_, broken));
        const Result r = run({"restore", save_});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(save_ + QStringLiteral(" is not a saved game of the same scenario; it is replaced whole.\n")));
        QCOMPARE(readFile(save_), original_);
        // Even a file that cannot be read is kept for the undo, byte for byte.
        QCOMPARE(readFile(save_ + QStringLiteral(".undo")), broken);

        // A present file that is still a saved game, but longer than the
        // backup, is another game's: refused, and left as it is.
        const QByteArray longer = original_ + QByteArray(500, 'y');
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
        // A valid saved game of scenario 17 stands in the backup's place, while the present file
        // is of scenario 16. The backup is readable, so only the comparison of the two can refuse
        // it.
        QVERIFY(writeFile(BackupName(save_), SavedGameBuilder(17).Bytes()));
        QVERIFY(writeFile(save_, original_));
        // The dry run has to refuse as well, since it would otherwise promise a restore that the
        // real command does not do.
        for (const QStringList& args : {QStringList{"restore", save_}, QStringList{"restore", save_, "--dry-run"}}) {
            const Result r = run(args);
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(QStringLiteral("not a backup of %1 (the backup is of scenario 17").arg(save_)),
                     qPrintable(r.err));
            QCOMPARE(readFile(save_), original_);
        }
        // The refusal has to come before the present file is kept for an undo.
        QVERIFY(!QFile::exists(save_ + QStringLiteral(".undo")));
    }

    // Every save keeps the file as it was as a generation; --list shows
    // them with the backup, --generation puts one back, and that restore is
    // a generation in turn.
    void generationsListedAndRestored()
    {
        // Three saves make three generations, each the file before its save: 1 is the original, 2
        // has strength 20 and 3 has strength 21. The last save changes only the prestige.
        QCOMPARE(run({"set", save_, "1", "str=20"}).code, 0);
        QCOMPARE(run({"set", save_, "1", "str=21"}).code, 0);
        QCOMPARE(run({"prestige", save_, "--allied", "5"}).code, 0);
        const QByteArray last = readFile(save_);

        Result r = run({"restore", save_, "--list"});
        QCOMPARE(r.code, 0);
        QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        // The backup comes first, then the generations from the newest to the oldest, so lines[1]
        // is generation 3 and lines[3] is generation 1.
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].startsWith(QStringLiteral("backup  ")), qPrintable(lines[0]));
        QVERIFY(lines[0].contains(BackupName(save_)));
        QVERIFY2(lines[1].startsWith(QStringLiteral("generation 3  ")), qPrintable(lines[1]));
        // Generation 3 and the present file differ in prestige alone, which belongs to no unit, so
        // the count is 0. Generation 1 has another strength in slot 1 and counts 1.
        QVERIFY(lines[1].endsWith(QStringLiteral("scenario 16  %1 bytes  0 units differ").arg(original_.size())));
        QVERIFY(lines[3].startsWith(QStringLiteral("generation 1  ")));
        QVERIFY2(lines[3].endsWith(QStringLiteral("1 unit differ")), qPrintable(lines[3]));

        r = run({"restore", save_, "--list", "--json"});
        QCOMPARE(r.code, 0);
        const QJsonArray backups = QJsonDocument::fromJson(r.out.toUtf8()).object().value("backups").toArray();
        QCOMPARE(backups.size(), 4);
        QCOMPARE(backups[1].toObject().value("number").toInt(), 3);
        QCOMPARE(backups[3].toObject().value("units_differ").toInt(), 1);
        QCOMPARE(backups[3].toObject().value("scenario").toInt(), kScenario);

        // Generation 1: the file before the first save.
        r = run({"restore", save_, "--generation", "1", "--json"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(save_), original_);
        const QJsonObject report = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(report.value("written").toBool(), true);
        QCOMPARE(report.value("source").toString(), QStringLiteral("generation 1"));
        QStringList changes;
        for (const QJsonValue& v : report.value("changes").toArray()) {
            const QJsonObject c = v.toObject();
            // The two texts are filled in by one call and the numbers one after another, which
            // gives "side field slot old new", for instance "allied prestige 0 5 1200".
            changes << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(c.value("side").toString(), c.value("field").toString())
                           .arg(c.value("slot").toInt())
                           .arg(c.value("old").toInt())
                           .arg(c.value("new").toInt());
        }
        // Prestige is reported with slot 0 and comes before the units. Old is the value being
        // replaced, 5, and new the one put back, 1200.
        QCOMPARE(changes.first(), QStringLiteral("allied prestige 0 5 1200"));
        QVERIFY2(changes.contains(QStringLiteral("allied strength 1 21 %1").arg(fixtureGame().Unit(1).Strength())),
                 qPrintable(changes.join(u';')));

        // The file it replaced is generation 4 now: the restore is undone by it.
        r = run({"restore", save_, "--generation", "4"});
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(save_), last);

        // A number without a generation is exit code 1, like a missing file. A value that is no
        // number, or --generation together with --undo, is a bad command line and gives 2.
        r = run({"restore", save_, "--generation", "99"});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("there is no generation 99")));
        QCOMPARE(run({"restore", save_, "--generation", "x"}).code, 2);
        QCOMPARE(run({"restore", save_, "--generation", "1", "--undo"}).code, 2);
    }

    // Every JSON text of tarvik-cli takes one key style: snake_case keys,
    // sides in lower case, and "format": 2.
    void everyJsonTakesOneKeyStyle_data()
    {
        // SAVE, EQUIP, EDITS and BACKUP are placeholders, which the test replaces by the real
        // paths.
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
        // Only arguments equal to a placeholder as a whole are replaced, so options and field
        // values pass through unchanged.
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
        // Accepts lower-case words joined by single underscores, so "units_differ" passes while
        // "unitsDiffer", "Units" or a trailing underscore does not.
        const QRegularExpression snake(QStringLiteral("^[a-z][a-z0-9]*(_[a-z0-9]+)*$"));
        QStringList wrong;
        int sides = 0;
        // Goes through the whole document, objects and arrays alike. A std::function is used
        // because the lambda calls itself by name. The path it builds, such as ".units[].side",
        // tells in the failure message where a wrong key stands.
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
        // Wrong keys are collected first and reported together, so one run shows them all.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        const QString command = QTest::currentDataTag();
        // Without any "side" key the check of its values would pass without having looked at one.
        // The two commands left out here are not required to have such a key.
        if (command != "restore --list" && command != "check") QVERIFY2(sides > 0, qPrintable(r.out));
    }

    // --- help ----------------------------------------------------------------

    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("usage");
        QTest::newRow("program") << QStringList{"--help"} << "Usage: tarvik-cli COMMAND";
        QTest::newRow("help show") << QStringList{"help", "show"} << "Usage: tarvik-cli show SAVE";
        // "help show" and "show --help" must lead to the same usage line, so the second form is
        // tried for these five commands.
        for (const char* c : {"show", "set", "prestige", "max", "restore"})
            QTest::newRow(c) << QStringList{c, "--help"} << QStringLiteral("Usage: tarvik-cli %1 SAVE").arg(QLatin1String(c));
        // Neither the file nor the slot on this line is valid; with --help the program must answer
        // with the help and exit with 0 before it looks at either.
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
            // Option lines also start with blanks and are passed over by their dash. The first 22
            // characters are the name column; they are split at the commas and cut to the first
            // word of each part, so the line "x, y" is found for x as well as for y.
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
            // Moved takes words as well as 0 and 1, and class and transport are equipment numbers
            // checked against the catalogue, so these three are not held to a plain range.
            if (!f.settable || f.id == FieldId::Moved || f.id == FieldId::Class || f.id == FieldId::Transport) continue;
            // For strength this gives "  0 to 30" at the end of the line. The two blanks are part
            // of the text, so a longer number that ends in the same digit does not pass.
            const QString limits = QStringLiteral("  %1 to %2").arg(f.min).arg(f.max);
            const QString line = fieldLine(setHelp, QLatin1String(f.name));
            // When no line names the field, fieldLine gives an empty text and the check fails, so
            // a field missing from the help is noticed too.
            QVERIFY2(line.endsWith(limits), qPrintable(QLatin1String(f.name) + ": " + line));
        }
        // Ties each option of max to the field it sets, since the options use short names and the
        // help line holds the field's full name with its limits.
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
        QCOMPARE(r.out, QStringLiteral("tarvik-cli " TARVIK_VERSION "\n"));
    }

    // --- names of files and of equipment ---------------------------------------

    void setReportKeepsEquipmentNamesOffTheTerminal()
    {
        const QString evil = path(QStringLiteral("evil.eqp"));
        EquipFileBuilder b = catalogue();
        // The entry is added after the four of the catalogue, so its number is 5. Its movement of
        // 4 differs from the 3 of slot 1, so the report must show a movement change too.
        b.Add(QStringLiteral("Red\x1b[31mTank\x07"), 1, withMvt(4)); // 5
        QVERIFY(b.WriteTo(evil));
        const Result r = run({"set", save_, "1", "class=5", "--equipment", evil, "--dry-run"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // ESC and BEL in the equipment name each become "?", as in the table for unit names; the
        // harmless rest of the sequence, "[31m", stays readable.
        QVERIFY2(r.out.contains(QStringLiteral("class 1 Grenadier -> 5 Red?[31mTank?, movement 3 -> 4")), qPrintable(r.out));
        QVERIFY(!r.out.contains(QChar(0x1b)));
    }

    // Shell words with the system's bytes: sh's printf makes them, since
    // QProcess hands its arguments over as UTF-8.
    Result runSh(const QString& script) const
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        // The first word after the script becomes $0 and the next one $1, so the script reaches
        // the program as "$1" and its path needs no quoting within the script.
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), cli_});
        return tarvik::test::Finish(p, 30000);
    }

    void fileNames_data()
    {
        QTest::addColumn<QByteArray>("name");   // as the system holds it
        // The same bytes as octal escapes: \303\244 is 0xC3 0xA4 and \344 is 0xE4. The backslashes
        // are doubled for C++, so the shell gets them single.
        QTest::addColumn<QString>("printf");    // the same for sh's printf
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");   // empty: saved
        QTest::newRow("UTF-8 beyond ASCII, in the folder and the name")
            << QByteArray("Spielst\xc3\xa4nde/S\xc3\xa4ve 1.SAV") << "Spielst\\303\\244nde/S\\303\\244ve 1.SAV" << 0 << QString();
        // Bytes that are not UTF-8 (Latin-1 "ä") name their file all the same.
        QTest::newRow("a name that is not UTF-8")
            << QByteArray("Latin/Sp\xe4t.SAV") << "Latin/Sp\\344t.SAV" << 0 << QString();
        QTest::newRow("a folder that is not UTF-8")
            << QByteArray("Sp\xe4t\xff/GAME.SAV") << "Sp\\344t\\377/GAME.SAV" << 0 << QString();
    }
    void fileNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, printf);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Joined as bytes, because turning the name into a QString and back would not keep bytes
        // that are not UTF-8.
        const QByteArray full = QFile::encodeName(dir_.path()) + '/' + name;
        // The folder by its bytes too: Qt's own calls would change them.
        const QByteArray folder = full.left(full.lastIndexOf('/'));
        // The folder may be left from an earlier run of a row, which is no failure. errno is
        // looked at only when mkdir has failed.
        QVERIFY(::mkdir(folder.constData(), 0755) == 0 || errno == EEXIST);
        const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, original_.constData(), size_t(original_.size())), ssize_t(original_.size()));
        ::close(fd);

        // printf in the shell turns the escapes back into the raw bytes, and the double quotes
        // keep the blank in "ve 1.SAV" from splitting the name. exec replaces the shell, so the
        // exit code is the program's own.
        const Result r = runSh(QStringLiteral("exec \"$1\" set \"$(printf '%1')\" 1 str=20").arg(printf));
        // Reads with the system's calls for the same reason as the file was written with them. A
        // file that cannot be opened gives empty bytes, which then fail the comparison.
        auto bytesOf = [](const QByteArray& file) {
            QByteArray bytes;
            const int in = ::open(file.constData(), O_RDONLY);
            char buffer[65536];
            for (ssize_t n; in >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
            if (in >= 0) ::close(in);
            return bytes;
        };
        if (message.isEmpty()) {
            QCOMPARE(r.err, QString());
            QCOMPARE(r.code, 0);
            QCOMPARE(bytesOf(full), applied(original_, {{1, 31, 20}}));
            // The backup's name must keep the raw bytes too: the four characters ".SAV" are cut
            // off and ".VDB" is put in their place.
            QCOMPARE(bytesOf(full.left(full.size() - 4) + ".VDB"), original_);
        } else {
            QCOMPARE(r.err, message);
            QCOMPARE(r.code, code);
            QCOMPARE(r.out, QString());
            QCOMPARE(bytesOf(full), original_);
        }
        // QTemporaryDir cannot remove a name that is not UTF-8 either.
        ::unlink(full.constData());
        ::unlink((full.left(full.size() - 4) + ".VDB").constData());
        ::rmdir(folder.constData());
    }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
