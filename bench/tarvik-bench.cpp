// tarvik-bench: how fast the editor does its work, against the floor of what
// the work costs. Prints Google Benchmark's table and then a summary with the
// ratios:
//   - reading an equipment file of 500 entries and a saved game, and the
//     name lookups of showing one unit;
//   - Max all over the 207 units of the Allied side, the record work alone
//     and the whole command in the main window (side list markers included);
//   - a save (backup copy and in-place write, pushed to the disk) against
//     cp of the same file plus dd conv=notrunc,fsync of the same bytes;
//   - the editor's start until its main window is on the screen, less its
//     one-second splash, against a bare Qt window program started the same
//     way, with the peak memory of both.
// The files are made by the sample builders in a temporary folder (TMPDIR).
// Benchmarks measure; nothing here fails on a figure.

#include "ProcessTimer.h"

#include "model/EquipList.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "model/UnitOps.h"
#include "gui/MessageBox.h"
#include "tools/SampleData.h"
#include "windows/Veldor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>

using namespace tarvik;
using namespace tarvik::sample;
using tarvik::bench::ProcessRun;

namespace {

constexpr int EquipEntries = 500;
constexpr int Scenario = 39;          // the largest unit table offset
constexpr double SplashMs = 1000.0;   // the editor's splash stays this long

std::string str(const QString& s) { return QFile::encodeName(s).toStdString(); }

// Everything the benchmarks work on, made once.
struct Fixture {
    QTemporaryDir dir;
    QString equipPath, savePath, cpSource, cpTarget, ddSource, ddTarget, configHome;
    qint64 U = 0;
    TEquipList equip;
    TTroupList units;
    SavedGameInfo info;
    QStringList allNames, alliedNames;
    int boxes = 0;

    bool make()
    {
        if (!dir.isValid()) return false;
        const QString d = dir.path();
        equipPath = d + "/Panzequp.eqp";
        savePath = d + "/GAME01.SAV";
        cpSource = d + "/cp-source.sav";
        cpTarget = d + "/cp-target.VDB";
        ddSource = d + "/dd-source.sav";
        ddTarget = d + "/dd-target.sav";

        EquipFileBuilder catalogue;
        for (int i = 1; i <= EquipEntries; ++i) {
            EquipValues v;
            v.MVT = quint8(i % 9 + 1);
            v.FUEL = quint8(i % 80);
            v.AMM = quint8(i % 20);
            catalogue.Add(QStringLiteral("Class %1").arg(i, 3, 10, QLatin1Char('0')), quint16(i % 18), v);
        }
        SavedGameBuilder game(Scenario, 300, 3);
        for (int slot = 1; slot <= savlayout::SlotCount; ++slot) {
            UnitValues u;
            u.name = QStringLiteral("Unit %1").arg(slot, 3, 10, QLatin1Char('0')).toLatin1();
            u.unitClass = quint16((slot * 7) % EquipEntries + 1);
            u.transport = quint16((slot * 11) % EquipEntries + 1);
            u.strength = 1 + slot % 15;
            u.experience = slot % 600;
            u.fuel = slot % 200;
            game.SetUnit(slot, u);
        }
        game.SetPrestige(1200, 900);
        U = game.UnitTableOffset();
        if (!catalogue.WriteTo(equipPath) || !game.WriteTo(savePath) || !game.WriteTo(cpSource)
            || !game.WriteTo(ddSource) || !game.WriteTo(ddTarget))
            return false;

        bool failed = false;
        ReadEquipment(equipPath, equip, failed);
        if (failed || equip.Count() != EquipEntries) return false;
        if (!ReadSavedGame(savePath, units, info, {})) return false;
        for (qint32 i = 0; i < units.Count(); ++i) {
            allNames << units.At(i).rec.Name();
            if (SideOfSlot(units.At(i).slot) == Side::Allied) alliedNames << units.At(i).rec.Name();
        }

        // The editor's settings: name the catalogue, so it starts without
        // its first-run dialog.
        configHome = d + "/config";
        QDir().mkpath(configHome + "/tarvik-editor");
        QFile ini(configHome + "/tarvik-editor/VELDOR.INI");
        if (!ini.open(QIODevice::WriteOnly)) return false;
        ini.write("[Main]\r\nPanzEquip=" + QFile::encodeName(equipPath)
                  + "\r\nSaveDir=NotUsed\r\nExp=599\r\nStr=15\r\nFuel=255\r\nAmmo=255\r\nEnt=8\r\n"
                    "Moved=1\r\nRelative=1\r\n");
        return true;
    }
};

Fixture* fx = nullptr;

void BM_ReadEquipment500(benchmark::State& state)
{
    for (auto _ : state) {
        TEquipList list;
        bool failed = false;
        ReadEquipment(fx->equipPath, list, failed);
        benchmark::DoNotOptimize(list.Count());
    }
}

void BM_ReadSavedGame(benchmark::State& state)
{
    for (auto _ : state) {
        TTroupList list;
        SavedGameInfo info;
        QStringList allied, axis;
        ReadSavedGame(fx->savePath, list, info, [&](const ListedUnit& u) {
            (u.side == Side::Allied ? allied : axis).append(u.Name);
        });
        benchmark::DoNotOptimize(list.Count());
    }
}

// Showing a unit looks it up by name in the unit list and its class and
// transport by number in the catalogue; every unit in turn.
void BM_ShowUnitLookups(benchmark::State& state)
{
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& name = fx->allNames.at(i);
        i = (i + 1) % fx->allNames.size();
        TroupRecord rec;
        qint16 slot = 0;
        fx->units.FindByName(name);
        fx->units.GetCurrent(rec, slot);
        QString cls = fx->equip.NameOf(qint16(rec.UnitClass()));
        QString trans = fx->equip.NameOf(qint16(rec.Transport()));
        benchmark::DoNotOptimize(cls);
        benchmark::DoNotOptimize(trans);
    }
}

// Max all's walk over the side list: find each unit by name, change its
// record, store it back.
void BM_MaxAll207(benchmark::State& state)
{
    MaxValues max;
    max.Relative = false;
    max.Exp = 599;
    max.Str = 15;
    max.Fuel = 255;
    max.Ammo = 255;
    max.Ent = 8;
    TTroupList list = fx->units;
    for (auto _ : state) {
        for (const QString& name : fx->alliedNames) {
            TroupRecord rec;
            qint16 slot = 0;
            list.FindByName(name);
            list.GetCurrent(rec, slot);
            MaxUnitRecord(rec, max);
            list.SetCurrent(rec, slot);
        }
    }
    state.counters["units"] = double(fx->alliedNames.size());
}

// The command as the user gives it: the main window, the saved game open and
// its first Allied unit current, Max all pressed.
void BM_MaxAllWindow(benchmark::State& state)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(fx->configHome));
    MessageBox::setScripted(true);
    TVeldorForm window;
    window.OpenSavedGame(fx->savePath);
    if (!window.HasOpenFile()) {
        state.SkipWithError("the main window did not open the saved game");
        return;
    }
    for (auto _ : state) window.MaxAll1Click();
    if (!MessageBox::shown().isEmpty())
        state.SkipWithError(qPrintable(MessageBox::shown().first().text));
    MessageBox::setScripted(false);
}

void BM_Save(benchmark::State& state)
{
    for (auto _ : state) {
        SaveSession session;
        if (!session.Open(fx->savePath, fx->info.Scenario)) {
            state.SkipWithError("the saved game could not be opened");
            break;
        }
        session.MakeBackup();
        session.WritePrestige(fx->info.AlliedPrestige, fx->info.AxisPrestige);
        session.WriteUnits(fx->units);
        session.Finish();
    }
}

void manualRun(benchmark::State& state, const std::vector<std::string>& argv)
{
    for (auto _ : state) {
        const ProcessRun run = bench::runToEnd(argv);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.ms / 1000.0);
    }
}

// What starting a program costs by itself, to read cp and dd without it.
void BM_ProcessStart(benchmark::State& state)
{
    manualRun(state, {"/bin/true"});
}

void BM_Cp(benchmark::State& state)
{
    manualRun(state, {"/bin/cp", str(fx->cpSource), str(fx->cpTarget)});
}

// The bytes a save writes in place: from the unit table to the prestige
// words.
void BM_DdInPlace(benchmark::State& state)
{
    const std::string at = std::to_string(fx->U);
    const std::string count = std::to_string(savlayout::MinSizeAfterU);
    manualRun(state, {"/bin/dd", "if=" + str(fx->ddSource), "of=" + str(fx->ddTarget), "bs=32768",
                      "skip=" + at, "seek=" + at, "count=" + count,
                      "iflag=skip_bytes,count_bytes", "oflag=seek_bytes", "conv=notrunc,fsync",
                      "status=none"});
}

std::unique_ptr<bench::WindowWatcher> watcher;

void windowRun(benchmark::State& state, const std::string& program, const std::string& title,
               double lessMs)
{
    long peak = 0;
    for (auto _ : state) {
        const ProcessRun run = watcher->runUntilWindow(
            {program}, {"XDG_CONFIG_HOME=" + str(fx->configHome)}, title);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime((run.ms - lessMs) / 1000.0);
        peak = std::max(peak, run.peakRssKb);
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
}

void BM_StartEditor(benchmark::State& state)
{
    windowRun(state, TARVIK_EDITOR_PATH, "Tarvik Editor", SplashMs);
}

void BM_StartBareWindow(benchmark::State& state)
{
    windowRun(state, TARVIK_BARE_WINDOW_PATH, "Bare Window", 0);
}

// Keeps every figure while printing the usual table.
class Collector : public benchmark::ConsoleReporter {
public:
    // No colours: the figures are read in logs and pasted into the README.
    Collector() : ConsoleReporter(OO_Tabular) {}
    struct Figure {
        double ms = 0;
        std::map<std::string, double> counters;
        std::string error;
    };
    std::map<std::string, Figure> figures;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            Figure f;
            if (r.error_occurred) f.error = r.error_message;
            f.ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1000.0;
            for (const auto& [k, c] : r.counters) f.counters[k] = c.value;
            std::string name = r.benchmark_name();
            name = name.substr(0, name.find('/'));
            figures[name] = f;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<Figure> get(const std::string& name) const
    {
        auto it = figures.find(name);
        if (it == figures.end() || !it->second.error.empty()) return std::nullopt;
        return it->second;
    }
};

void printSummary(const Collector& c)
{
    auto line = [&](const char* what, const std::string& name, double scale, const char* unit) {
        if (auto f = c.get(name)) std::printf("  %-52s %10.3f %s\n", what, f->ms * scale, unit);
        else std::printf("  %-52s %10s    (%s)\n", what, "-",
                         c.figures.count(name) ? c.figures.at(name).error.c_str() : "not run");
    };
    std::printf("\nSummary (%d-entry catalogue, saved game of scenario %d, %d bytes)\n", EquipEntries,
                Scenario, int(QFile(fx->savePath).size()));
    line("read equipment file of 500 entries", "BM_ReadEquipment500", 1000, "us");
    line("read saved game (413 slots)", "BM_ReadSavedGame", 1000, "us");
    line("name lookups of showing one unit", "BM_ShowUnitLookups", 1e6, "ns");
    line("Max all over 207 units, unit records", "BM_MaxAll207", 1000, "us");
    line("Max all over 207 units, the main window's command", "BM_MaxAllWindow", 1000, "us");
    line("save: backup + in-place write, flushed", "BM_Save", 1, "ms");
    line("cp of the same file", "BM_Cp", 1, "ms");
    line("dd conv=notrunc,fsync of the same bytes", "BM_DdInPlace", 1, "ms");
    const auto save = c.get("BM_Save"), cp = c.get("BM_Cp"), dd = c.get("BM_DdInPlace");
    if (save && cp && dd)
        std::printf("  %-52s %10.2f x\n", "save / (cp + dd)", save->ms / (cp->ms + dd->ms));
    line("starting a program (/bin/true)", "BM_ProcessStart", 1, "ms");
    const auto start = c.get("BM_ProcessStart");
    if (save && cp && dd && start && cp->ms + dd->ms > 2 * start->ms)
        std::printf("  %-52s %10.2f x\n", "save / (cp + dd), their program starts taken off",
                    save->ms / (cp->ms + dd->ms - 2 * start->ms));
    line("editor start to main window, less the 1 s splash", "BM_StartEditor", 1, "ms");
    line("bare Qt window program start to window", "BM_StartBareWindow", 1, "ms");
    const auto ed = c.get("BM_StartEditor"), bare = c.get("BM_StartBareWindow");
    if (ed && bare) {
        std::printf("  %-52s %10.2f x\n", "editor start / bare window start", ed->ms / bare->ms);
        std::printf("  %-52s %10.1f MiB\n", "peak memory, editor", ed->counters.at("peak_MiB"));
        std::printf("  %-52s %10.1f MiB\n", "peak memory, bare window", bare->counters.at("peak_MiB"));
        std::printf("  %-52s %10.2f x\n", "peak memory editor / bare",
                    ed->counters.at("peak_MiB") / bare->counters.at("peak_MiB"));
    }
    std::fflush(stdout);
}

} // namespace

BENCHMARK(BM_ReadEquipment500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSavedGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowUnitLookups)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MaxAll207)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaxAllWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ProcessStart)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_DdInPlace)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_StartBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_StartEditor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The model reports refused files in boxes; here they only count.
    MessageBox::setHandler([](const ShownMessage& m) {
        std::fprintf(stderr, "tarvik-bench: message \"%s\"\n", qPrintable(m.text));
        return m.answer;
    });
    Fixture fixture;
    if (!fixture.make()) {
        std::fprintf(stderr, "tarvik-bench: cannot make the benchmark files\n");
        return 1;
    }
    fx = &fixture;
    watcher = std::make_unique<bench::WindowWatcher>();

    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    printSummary(collector);
    benchmark::Shutdown();
    watcher.reset();
    // Benchmarks never fail the run on a figure.
    return 0;
}
