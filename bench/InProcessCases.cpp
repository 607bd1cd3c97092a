// SPDX-License-Identifier: GPL-3.0-or-later
// The work inside one process, on Google Benchmark: reading the catalogues
// and the saved game, the lookups of showing a unit, Max all, the file work
// of a save, the map's paint and drag, and a batch edit.

#include "BenchShared.h"

#include "model/BatchEdit.h"
#include "model/EditDocument.h"
#include "model/Scenarios.h"
#include "model/UnitOps.h"
#include "views/MapView.h"

#include "floor-save.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <cstdlib>

using namespace tarvik;
using namespace tarvik::bench;

namespace {

void BM_ReadEquipment500(benchmark::State& state)
{
    for (auto _ : state) {
        TEquipList list;
        (void)ReadEquipment(fx->equipPath, list);
        benchmark::DoNotOptimize(list.Count());
    }
}

void BM_ReadEquipment30000(benchmark::State& state)
{
    for (auto _ : state) {
        TEquipList list;
        const Outcome read = ReadEquipment(fx->largeEquipPath, list);
        if (read.failed() || list.Count() != LargeEquipEntries) {
            state.SkipWithError("the catalogue of 30,000 entries was not read whole");
            break;
        }
    }
}

// The floor of reading the catalogue: read() of the whole file.
void BM_ReadFile30000(benchmark::State& state)
{
    const std::string path = str(fx->largeEquipPath);
    for (auto _ : state) {
        size_t size = 0;
        unsigned char* bytes = floor_read_file(path.c_str(), &size);
        benchmark::DoNotOptimize(bytes);
        std::free(bytes);
    }
}

void BM_ReadSavedGame(benchmark::State& state)
{
    for (auto _ : state) {
        TTroupList list;
        SavedGameInfo info;
        QStringList allied, axis;
        (void)ReadSavedGame(fx->savePath, list, info, [&](const ListedUnit& u) {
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

// Max all's work on the unit records: every Allied unit found by its slot,
// its record maxed and stored back, as the window's command walks them.
void BM_MaxAllRecords(benchmark::State& state)
{
    const MaxValues max = settingsMaxValues();
    TTroupList list = fx->units;
    for (auto _ : state) {
        for (const qint16 slot : fx->alliedSlots) {
            TroupRecord rec;
            qint16 s = 0;
            list.FindBySlot(slot);
            list.GetCurrent(rec, s);
            MaxUnitRecord(rec, max);
            list.SetCurrent(rec, s);
        }
    }
    state.counters["units"] = double(fx->alliedSlots.size());
}

// The command as the user gives it: the shown main window, the saved game
// open and its first Allied unit current, Max all pressed.
void BM_MaxAllWindow(benchmark::State& state)
{
    OpenWindow w;
    if (!w.open(fx->configHome, fx->windowSavePath)) {
        state.SkipWithError(w.error().c_str());
        return;
    }
    QAction* maxAll = w.action("MaxAll1");
    QListWidget* allied = w.child<QListWidget>("AlliedLB");
    if (!maxAll || !maxAll->isEnabled()) {
        state.SkipWithError("Max all is not there or not enabled");
        return;
    }
    for (auto _ : state) maxAll->trigger();
    // The command ends on the list's last entry.
    if (allied->currentRow() != allied->count() - 1)
        state.SkipWithError("Max all did not reach the end of the Allied list");
    if (auto m = takeShownMessage()) state.SkipWithError(m->c_str());
    state.counters["units"] = double(allied->count());
}

// The file work of a save alone, without the window.
void BM_SaveSession(benchmark::State& state)
{
    for (auto _ : state) {
        SaveSession session;
        if (session.Open(fx->savePath, fx->info.Scenario).failed()) {
            state.SkipWithError("the saved game could not be opened");
            break;
        }
        (void)session.MakeBackup();
        session.WritePrestige(fx->info.AlliedPrestige, fx->info.AxisPrestige);
        session.WriteUnits(fx->units);
        session.Finish();
    }
}

// The 413 units of a saved game spread over a 64 by 40 battlefield, a few
// hexes with stacks among them, every unit type and both sides.
std::vector<MapUnit> battlefield()
{
    std::vector<MapUnit> units;
    for (int slot = 1; slot <= savlayout::SlotCount; ++slot) {
        MapUnit u;
        u.slot = qint16(slot);
        u.side = SideOfSlot(slot);
        // Every seventh unit shares the hex of the one before it.
        const int spot = ((slot % 7 == 0 ? slot - 1 : slot) * 37) % (64 * 40);
        u.hex = {spot % 64, spot / 64};
        u.strength = 1 + slot % 15;
        u.experience = slot % 600;
        u.name = QStringLiteral("Unit %1").arg(slot);
        u.className = QStringLiteral("Class %1").arg(slot % 500);
        u.symbol = SymbolOfUnitType(slot % 19);
        units.push_back(u);
    }
    return units;
}

// The map shown at the size of a usual window, its units fitted.
struct ShownMap {
    MapView map;
    bool show()
    {
        map.resize(1000, 700);
        map.SetUnits(battlefield());
        map.show();
        if (!QTest::qWaitForWindowExposed(&map)) return false;
        map.FitAll();
        QApplication::processEvents();
        return true;
    }
};

// A full paint of the map's view, every counter at the fitted zoom, onto
// the window.
void BM_MapPaint(benchmark::State& state)
{
    ShownMap m;
    if (!m.show()) {
        state.SkipWithError("the map was not shown");
        return;
    }
    for (auto _ : state) m.map.viewport()->repaint();
    state.counters["units"] = double(m.map.Contents().Units().size());
    state.counters["hexes"] = double(m.map.Contents().Stacks().size());
    state.counters["zoom"] = m.map.Zoom();
}

// The same paint into a picture of the view's size: the drawing alone,
// without the copy to the window system.
void BM_MapPaintImage(benchmark::State& state)
{
    ShownMap m;
    if (!m.show()) {
        state.SkipWithError("the map was not shown");
        return;
    }
    QImage img(m.map.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        m.map.PaintArea(p, img.rect());
    }
}
// One frame of a drag: a pointer move over the map with a counter held,
// and the paint of what it changed.
void BM_MapDragFrame(benchmark::State& state)
{
    ShownMap m;
    if (!m.show()) {
        state.SkipWithError("the map was not shown");
        return;
    }
    QWidget* v = m.map.viewport();
    const MapUnit& held = m.map.Contents().Units().at(100);
    const QPoint from = m.map.CentreOf(held.hex).toPoint();
    QTest::mousePress(v, Qt::LeftButton, {}, from);
    int i = 0;
    for (auto _ : state) {
        // Back and forth over a few hexes.
        const int step = i++ % 40;
        const QPoint at = from + QPoint(step < 20 ? step * 3 : (40 - step) * 3, step < 20 ? step : 40 - step);
        QMouseEvent move(QEvent::MouseMove, at, v->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(v, &move);
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    QTest::mouseRelease(v, Qt::LeftButton, {}, from);
}

// A batch edit over all 413 slots as the Batch Edit dialog makes it: the
// filter, the settings, the plan and the text of every preview row.
void BM_Batch413(benchmark::State& state)
{
    EditDocument doc;
    if (doc.LoadEquipment(fx->equipPath).failed() || doc.Open(fx->savePath, {}, EditDocument::Access::ReadOnly).failed()) {
        state.SkipWithError("the saved game could not be opened");
        return;
    }
    size_t rows = 0;
    for (auto _ : state) {
        UnitFilter filter;
        (void)UnitFilter::Parse(QString(), filter);
        std::vector<BatchSetting> settings;
        (void)ParseBatchSettings({QStringLiteral("exp=+10"), QStringLiteral("fuel=cap"), QStringLiteral("str=max")},
                                 settings);
        UnitPlan plan;
        (void)PlanBatch(doc, MatchingSlots(doc, filter), settings, plan);
        QStringList texts;
        for (const Change& c : plan.Changes())
            texts << QString::number(c.slot) << doc.Unit(c.slot).Name() << QLatin1String(FieldOf(*c.field).name)
                  << QString::number(c.before) << QString::number(c.after);
        rows = size_t(texts.size() / 5);
        benchmark::DoNotOptimize(texts);
    }
    state.counters["rows"] = double(rows);
}

} // namespace

BENCHMARK(BM_ReadEquipment500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadEquipment30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSavedGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowUnitLookups)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MaxAllRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaxAllWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSession)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MapPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPaintImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDragFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Batch413)->Unit(benchmark::kMillisecond);

