// SPDX-License-Identifier: GPL-3.0-or-later
// fuzz-seeds DIR: writes the starting inputs of every fuzz target into
// DIR/<target>/, made by the sample generator and the settings writer; no
// byte comes from the game.

#include "settings/Settings.h"
#include "tools/SampleData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace tarvik;
using namespace tarvik::sample;

namespace {

// Creates the directory when it is missing, replaces a file of the same name, and gives true only
// when the open worked and write took the whole length.
bool put(const QString& dir, const QString& name, const QByteArray& bytes)
{
    // The result of mkpath goes unchecked because a missing directory makes the open below fail.
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool equipmentSeeds(const QString& dir)
{
    // The groups gather results with &=, which still calls put after a failure, so one bad file
    // does not keep the rest of its group from being written.
    bool ok = put(dir, "sample.eqp", SampleCatalogue().Bytes());
    EquipFileBuilder small;
    small.Add("Rifle Squad", 0, {}).Add("Medium Tank", 1, {}).Add("Truck", 15, {});
    ok &= put(dir, "small.eqp", small.Bytes());
    EquipFileBuilder shortLast = small;
    shortLast.SetTail(QByteArray("Half", 4));
    ok &= put(dir, "short-last.eqp", shortLast.Bytes());
    ok &= put(dir, "header-only.eqp", EquipFileBuilder().Bytes());
    return ok;
}

bool savedGameSeeds(const QString& dir)
{
    bool ok = true;
    for (int scenario : SampleScenarios())
        ok &= put(dir, QStringLiteral("sample-%1.sav").arg(scenario), SampleGame(scenario).Bytes());
    // The smallest accepted file: scenario 1 has the lowest unit table.
    SavedGameBuilder smallest(1, 0, 5);
    UnitValues a;
    a.name = "1st Rifle";
    // 65535 and 0 are the two ends of a 16-bit prestige word: FF FF and 00 00 in the file.
    smallest.SetUnit(1, a).SetPrestige(65535, 0);
    ok &= put(dir, "smallest.sav", smallest.Bytes());
    // Files the reader refuses: too short by one byte, an unknown scenario.
    ok &= put(dir, "short.sav", smallest.Bytes().chopped(1));
    // Only the scenario byte differs from the accepted file; the length stays that of scenario 1.
    QByteArray unknown = smallest.Bytes();
    unknown[211] = char(40);
    ok &= put(dir, "unknown-scenario.sav", unknown);
    return ok;
}

bool settingsSeeds(const QString& dir)
{
    // The first-run file exactly as the editor writes it.
    QTemporaryDir home;
    // Set before the settings are written. The variable stays set for the rest of the process,
    // while the directory goes when this function returns, so the file has to be read back before
    // then.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    TSettings settings;
    settings.PanzEquip = QStringLiteral("/games/tarvik/Data/Panzequp.eqp");
    try {
        settings.WriteFreshSettings();
    } catch (const std::exception& e) {
        // main prints its general message as well; this one carries the cause.
        std::fprintf(stderr, "fuzz-seeds: %s\n", e.what());
        return false;
    }
    QFile fresh(SettingsFilePath());
    if (!fresh.open(QIODevice::ReadOnly)) return false;
    bool ok = put(dir, "first-run.ini", fresh.readAll());
    // Mixes hexadecimal spellings, a word, a negative number and 65536, whose low 16 bits are 0,
    // under a section name in lower case.
    ok &= put(dir, "forms.ini",
              "; hand-edited\n[main]\nPanzEquip = C:\\TARVIK\\DATA\\PANZEQUP.EQP\nSaveDir=D:\\GAMES\\SAVE\\\n"
              "Exp=0x257\nStr=$1E\nFuel=abc\nAmmo=65536\nEnt=-8\nMoved=2\nRelative=yes\n");
    // Str stands in two sections whose names differ only in case, with 12 and 99, and the last
    // header has no line ending.
    ok &= put(dir, "sections.ini",
              "[Other]\r\nStr=1\r\n[MAIN]\r\nStr=  12  \r\n\r\n# note\r\n[Main]\r\nStr=99\r\n[Last]");
    ok &= put(dir, "no-ending.ini", "[Main]\nSaveDir=NotUsed");
    return ok;
}

// The lengths are given because a NUL would end a plain literal early: two leading bytes and the
// five of "1,234" make 7. The literals are split so that a hex escape does not swallow the digits
// after it.
bool numberSeeds(const QString& dir)
{
    // Byte 0: locale, byte 1: odd value and digits; then text, NUL, mask.
    const QList<QByteArray> seeds = {
        QByteArray("\x01\x00" "1,234", 7),
        QByteArray("\x01\x21" "-12.5e3", 9) + QByteArray(1, '\0') + "#,##0.00;(#,##0.00);Zero",
        QByteArray("\x02\x05" "1.234,5", 9) + QByteArray(1, '\0') + "0000.0",
        QByteArray("\x00\x42" "  +599  ", 10) + QByteArray(1, '\0') + "'Value' #",
        QByteArray("\x03\x63" "12%", 5) + QByteArray(1, '\0') + "\"x\"0.###E+00",
        QByteArray("\x04\xE7" "9999999999999999999", 21),
        QByteArray("\x01\x80" "-", 3) + QByteArray(1, '\0') + ";;",
    };
    bool ok = true;
    for (int i = 0; i < seeds.size(); ++i) ok &= put(dir, QStringLiteral("seed-%1").arg(i), seeds[i]);
    return ok;
}

bool applySeeds(const QString& dir)
{
    // Seeds 2 and 4 repeat a key inside one object, the case ApplyCommand looks for with
    // DuplicateKey, since Qt's reader would keep just the last value.
    const QList<QByteArray> seeds = {
        R"({"format": 1, "prestige": {"allied": 300, "axis": 200}})",
        R"({"units": [{"slot": 1, "strength": 7, "x": 3, "y": 4}, {"slot": 2, "exp": 120, "moved": true}]})",
        R"({"units": [{"slot": 1, "slot": 3}]})",
        R"({"units": [{"slot": 1, "str": 5, "strength": 6}], "scenario": {"number": 16}})",
        R"({"prestige": {"allied": 1, "allied": 2}})",
    };
    bool ok = true;
    for (int i = 0; i < seeds.size(); ++i) ok &= put(dir, QStringLiteral("seed-%1.json").arg(i), seeds[i]);
    return ok;
}

bool indexSeeds(const QString& dir)
{
    // Written into the files literally; nothing here replaces it.
    const QByteArray path = "@PATH@";
    bool ok = put(dir, "ours", "tarvik-generations 2\npath " + path + "\n1\t1766000000000\t16\t3\n2\t1766000001000\t-1\t3\n");
    ok &= put(dir, "not-rising", "tarvik-generations 2\npath " + path + "\n12\t1\t1\t3\n2\t1\t1\t3\n1\t1\t1\t3\n");
    // 2147483647 is the largest signed 32-bit number, so the next one up does not fit.
    ok &= put(dir, "overflow", "tarvik-generations 2\npath " + path + "\n2147483647\t1\t1\t3\n");
    ok &= put(dir, "first-form", "@TEXT@\n1\t1766000000000\t16\t3\n");
    return ok;
}

bool nameSeeds(const QString& dir)
{
    bool ok = put(dir, "ascii", "GAME01.SAV");
    // E4 opens a three-byte UTF-8 sequence, but a plain "t" follows, so the name is not valid
    // UTF-8.
    ok &= put(dir, "latin1", "Sp\xe4t.SAV");
    ok &= put(dir, "utf8", "Spielst\xc3\xa4nde.sav");
    // E2 82 is cut off by FF, which UTF-8 never uses, and ED A0 80 would encode a surrogate, which
    // it forbids.
    ok &= put(dir, "broken", "a\xe2\x82\xff\xed\xa0\x80");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // && stops at the first group that fails, so the groups after it are not written.
    const bool ok = equipmentSeeds(dir + "/equipment") && savedGameSeeds(dir + "/savedgame")
        && settingsSeeds(dir + "/settings") && numberSeeds(dir + "/number") && applySeeds(dir + "/apply")
        && indexSeeds(dir + "/index") && nameSeeds(dir + "/nativename");
    if (!ok) std::fprintf(stderr, "fuzz-seeds: cannot write the seeds into %s\n", argv[1]);
    return ok ? 0 : 1;
}
