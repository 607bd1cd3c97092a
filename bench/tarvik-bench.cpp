// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-bench: how fast the editor does its work, against the floor of what
// the work costs.
//
// First Google Benchmark's table of the work inside one process:
//   - reading a catalogue of 500 and of 30,000 entries, a saved game, and the
//     name lookups of showing one unit;
//   - Max all over the 207 Allied units: the unit records alone, and the
//     command of the shown main window (found by its object name, as every
//     control here) with the saved game opened through File > Open;
//   - the file work of a save alone (backup, in-place write, pushed to disk);
//   - the map: a full paint of 413 counters at the zoom that fits them all,
//     and one frame while a counter is dragged (the events of one pointer
//     move and the paint they cause).
// Then rounds of whole runs, each figure taken in turn with its reference in
// the same round:
//   - View > Units Table until the grid's first paint, against a bare
//     QTableView over a QStandardItemModel of the same 413 x 15 texts;
//   - a save through the window (File > Save, less its one-second notice)
//     against cp of the file plus dd conv=notrunc,fsync of the bytes written;
//   - the editor's start until its main window is mapped (less its
//     one-second splash), with a catalogue of 500 and of 30,000 entries,
//     against the bare window program; the peak memory of both.
// The output ends with one line per figure, "name value".
// The files are made by the sample builders in a temporary folder (TMPDIR).
// Benchmarks measure; nothing here fails on a figure.

#include "BenchShared.h"

#include "gui/FileDialog.h"
#include "gui/MessageBox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <map>

using namespace tarvik;
using namespace tarvik::bench;

namespace {

// Keeps every figure while printing the usual table.
class Collector : public benchmark::ConsoleReporter {
public:
    // No colours: the figures are read in logs and pasted into the README.
    Collector() : ConsoleReporter(OO_Tabular) {}
    struct Figure {
        double ms = 0;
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
            std::string name = r.benchmark_name();
            name = name.substr(0, name.find('/'));
            figures[name] = f;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> ms(const std::string& name) const
    {
        auto it = figures.find(name);
        if (it == figures.end() || !it->second.error.empty()) return std::nullopt;
        return it->second.ms;
    }
};

// ------------------------------------------------------------ printing

void row(const char* what, const Series& s, const char* unit)
{
    if (auto m = s.median())
        std::printf("  %-58s %10.3f %-4s %s\n", what, *m, unit, s.spread().c_str());
    else
        std::printf("  %-58s %10s %-4s %s\n", what, "-", unit, s.spread().c_str());
}

void row(const char* what, std::optional<double> v, const char* unit)
{
    if (v) std::printf("  %-58s %10.3f %s\n", what, *v, unit);
    else std::printf("  %-58s %10s %s\n", what, "-", unit);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<const char*, std::optional<double>>> figures;
    {
        QApplication app(argc, argv);
        // Boxes are counted, never waited for; the open dialog answers with
        // the path it is given.
        MessageBox::setScripted(true);
        FileDialog::setScripted(true);
        Fixture fixture;
        if (!fixture.make()) {
            std::fprintf(stderr, "tarvik-bench: cannot make the benchmark files\n");
            return 1;
        }
        fx = &fixture;
        // The saves' generations are kept in the benchmark's folder, never
        // in the user's.
        qputenv("XDG_DATA_HOME", QFile::encodeName(fixture.dir.path() + "/data"));

        benchmark::Initialize(&argc, argv);
        Collector collector;
        benchmark::RunSpecifiedBenchmarks(&collector);
        benchmark::Shutdown();

        std::printf("\nWhole runs, %d rounds, each figure taken in turn with its reference "
                    "(median, then lowest .. highest)\n", Rounds);
        std::fflush(stdout);
        const SaveFigures save = runSaves();
        const TableFigures tables = runTables();
        const Paired docSaves = runDocumentSaves();
        const WindowSaveFigures windowSaves = runWindowSaves();
        const Paired sets = runSets();
        const Paired shows = runShows(fx->equipPath);
        const Paired showsLarge = runShows(fx->largeEquipPath);
        const Paired applies = runApplies();
        // The editor's windows of this process are gone before the starts are
        // watched.
        bench::WindowWatcher watcher;
        const StartFigures start = runStarts(watcher);

        row("save through the window, less the 1 s notice", save.window, "ms");
        row("cp of the same file", save.cp, "ms");
        row("dd conv=notrunc,fsync of the written bytes", save.dd, "ms");
        row("cp + dd", save.floor, "ms");
        row("the document's save (one value changed)", docSaves.work, "ms");
        row("its floor: the C file work of a crash-safe save", docSaves.floor, "ms");
        row("save through the window in the event loop, less the notice", windowSaves.save.work, "ms");
        row("its floor: the C file work of a crash-safe save", windowSaves.save.floor, "ms");
        row("the notice's doze past its second, from its timer's start", windowSaves.noticeLate, "ms");
        row("tarvik-cli set SAVE 1 fuel=N", sets.work, "ms");
        row("its floor: the C save as a program", sets.floor, "ms");
        row("tarvik-cli show --json", shows.work, "ms");
        row("its floor: a C reader writing the same JSON", shows.floor, "ms");
        row("tarvik-cli show --json, catalogue of 30,000", showsLarge.work, "ms");
        row("its floor: the C reader", showsLarge.floor, "ms");
        row("tarvik-cli apply, 200 units", applies.work, "ms");
        row("its floor: a C program applying them", applies.floor, "ms");
        row("units table opened until its first paint", tables.table, "ms");
        row("bare QTableView of the same 413 x 15 cells", tables.bare, "ms");
        row("bare window start until mapped", start.bare, "ms");
        row("editor start until mapped, less the 1 s splash", start.editor, "ms");
        row("the same, catalogue of 30,000 entries", start.editorLarge, "ms");
        row("peak memory (VmHWM), bare window", start.bareMiB, "MiB");
        row("peak memory (VmHWM), editor", start.editorMiB, "MiB");
        row("peak memory (VmHWM), editor, catalogue of 30,000", start.editorLargeMiB, "MiB");
        const auto quotient = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
            if (!a || !b || *b <= 0) return std::nullopt;
            return *a / *b;
        };
        const auto maxAllRatio = quotient(collector.ms("BM_MaxAllWindow"), collector.ms("BM_MaxAllRecords"));
        const auto catalogueRatio = quotient(collector.ms("BM_ReadEquipment30000"), collector.ms("BM_ReadFile30000"));
        std::printf("\nSummary (saved game of scenario %d, %d bytes, %d Allied units)\n", Scenario,
                    int(QFile(fx->savePath).size()), int(fx->alliedSlots.size()));
        row("editor start / bare window start", ratio(start.editor, start.bare), "x");
        row("the same, catalogue of 30,000 entries", ratio(start.editorLarge, start.bare), "x");
        row("peak memory editor / bare window", ratio(start.editorMiB, start.bareMiB), "x");
        row("save through the window / (cp + dd)", ratio(save.window, save.floor), "x");
        row("units table / bare QTableView, until the first paint", ratio(tables.table, tables.bare), "x");
        row("document's save / its C floor (median of pairs)", docSaves.ratios.median(), "x");
        row("save through the window / its C floor", windowSaves.save.ratios.median(), "x");
        row("tarvik-cli set / the C save program", sets.ratios.median(), "x");
        row("show --json / the C reader", shows.ratios.median(), "x");
        row("the same, catalogue of 30,000 entries", showsLarge.ratios.median(), "x");
        row("apply of 200 edits / the C program", applies.ratios.median(), "x");
        row("Max all through the window / the records alone", maxAllRatio, "x");
        row("catalogue of 30,000 read / read() of the file", catalogueRatio, "x");
        row("batch edit over 413 slots with preview rows", collector.ms("BM_Batch413"), "ms");
        row("Max all over 207 units, the window's command", collector.ms("BM_MaxAllWindow"), "ms");
        row("Max all over 207 units, the unit records", collector.ms("BM_MaxAllRecords"), "ms");
        row("read a catalogue of 30,000 entries", collector.ms("BM_ReadEquipment30000"), "ms");
        row("map: full paint of 413 counters at the fitted zoom", collector.ms("BM_MapPaint"), "ms");
        row("map: one frame while dragging a counter", collector.ms("BM_MapDragFrame"), "ms");
        std::printf("\n");

        figures = {
            {"start-ratio", ratio(start.editor, start.bare)},
            {"start-ratio-30000", ratio(start.editorLarge, start.bare)},
            {"rss-ratio", ratio(start.editorMiB, start.bareMiB)},
            {"save-ratio", ratio(save.window, save.floor)},
            {"units-table-ratio", ratio(tables.table, tables.bare)},
            {"batch-413-ms", collector.ms("BM_Batch413")},
            {"max-all-window-ms", collector.ms("BM_MaxAllWindow")},
            {"max-all-records-ms", collector.ms("BM_MaxAllRecords")},
            {"catalogue-30000-ms", collector.ms("BM_ReadEquipment30000")},
            {"map-paint-ms", collector.ms("BM_MapPaint")},
            {"map-drag-frame-ms", collector.ms("BM_MapDragFrame")},
            {"save-doc-ratio", docSaves.ratios.median()},
            {"save-window-ratio", windowSaves.save.ratios.median()},
            {"cli-set-ratio", sets.ratios.median()},
            {"show-json-ratio", shows.ratios.median()},
            {"show-json-30000-ratio", showsLarge.ratios.median()},
            {"apply-ratio", applies.ratios.median()},
            {"max-all-ratio", maxAllRatio},
            {"catalogue-30000-ratio", catalogueRatio},
            {"notice-late-ms", windowSaves.noticeLate.median()},
        };
        fx = nullptr;
    }
    // The figures come last, after everything has been taken down, so that
    // nothing is printed after them.
    std::fflush(stderr);
    for (const auto& [name, value] : figures) {
        if (value) std::printf("%s %.3f\n", name, *value);
        else std::printf("%s nan\n", name);
    }
    std::fflush(stdout);
    // Benchmarks never fail the run on a figure.
    return 0;
}

