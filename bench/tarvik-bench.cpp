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

#include "ProcessTimer.h"

#include "model/EquipList.h"
#include "model/MaxValues.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "model/UnitOps.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "tools/SampleData.h"
#include "views/MapView.h"
#include "windows/Dozer.h"
#include "windows/Veldor.h"
#include "model/BatchEdit.h"
#include "views/UnitsTable.h"
#include "model/EditDocument.h"

#include "floor-save.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QFile>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

using namespace tarvik;
using namespace tarvik::sample;
using tarvik::bench::ProcessRun;

namespace {

constexpr int EquipEntries = 500;
constexpr int LargeEquipEntries = 30000;
constexpr int Scenario = 39;          // the largest unit table offset
constexpr double SplashMs = 1000.0;   // the editor's splash stays this long
constexpr double NoticeMs = 1000.0;   // the save's notice stays this long
constexpr int Rounds = 7;             // whole-run rounds of each figure

std::string str(const QString& s) { return QFile::encodeName(s).toStdString(); }

// The Max values of the settings file, as the window reads them.
MaxValues settingsMaxValues()
{
    MaxValues mv;
    mv.Exp = 599;
    mv.Str = 15;
    mv.Fuel = 255;
    mv.Ammo = 255;
    mv.Ent = 8;
    mv.Moved = true;
    mv.Relative = true;
    return mv;
}

EquipFileBuilder catalogue(int entries)
{
    EquipFileBuilder b;
    for (int i = 1; i <= entries; ++i) {
        EquipValues v;
        v.MVT = quint8(i % 9 + 1);
        v.FUEL = quint8(i % 80);
        v.AMM = quint8(i % 20);
        b.Add(QStringLiteral("Class %1").arg(i, 5, 10, QLatin1Char('0')), quint16(i % 18), v);
    }
    return b;
}

// A settings folder for $XDG_CONFIG_HOME whose settings file names the
// catalogue, so the editor starts without its first-run dialog.
bool writeConfigHome(const QString& configHome, const QString& equipPath)
{
    if (!QDir().mkpath(configHome + "/tarvik-editor")) return false;
    QFile ini(configHome + "/tarvik-editor/VELDOR.INI");
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const MaxValues mv = settingsMaxValues();
    const QString text = QStringLiteral("[Main]\r\nPanzEquip=%1\r\nSaveDir=NotUsed\r\nExp=%2\r\nStr=%3\r\n"
                                        "Fuel=%4\r\nAmmo=%5\r\nEnt=%6\r\nMoved=%7\r\nRelative=%8\r\n")
                             .arg(equipPath)
                             .arg(mv.Exp)
                             .arg(mv.Str)
                             .arg(mv.Fuel)
                             .arg(mv.Ammo)
                             .arg(mv.Ent)
                             .arg(mv.Moved ? 1 : 0)
                             .arg(mv.Relative ? 1 : 0);
    return ini.write(QFile::encodeName(text)) > 0;
}

// Everything the benchmarks work on, made once.
struct Fixture {
    QTemporaryDir dir;
    QString equipPath, largeEquipPath, savePath, windowSavePath, cpSource, cpTarget, ddSource,
        ddTarget, configHome, largeConfigHome;
    qint64 U = 0;
    TEquipList equip;
    TTroupList units;
    SavedGameInfo info;
    QStringList allNames;
    QList<qint16> alliedSlots;

    bool make()
    {
        if (!dir.isValid()) return false;
        const QString d = dir.path();
        equipPath = d + "/Panzequp.eqp";
        largeEquipPath = d + "/large/Panzequp.eqp";
        savePath = d + "/GAME01.SAV";
        windowSavePath = d + "/window/GAME01.SAV";
        cpSource = d + "/cp-source.sav";
        cpTarget = d + "/cp-target.VDB";
        ddSource = d + "/dd-source.sav";
        ddTarget = d + "/dd-target.sav";
        configHome = d + "/config";
        largeConfigHome = d + "/config-large";
        QDir().mkpath(d + "/large");
        QDir().mkpath(d + "/window");

        SavedGameBuilder game(Scenario, 300, 3);
        for (int slot = 1; slot <= savlayout::SlotCount; ++slot) {
            sample::UnitValues u;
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
        if (!catalogue(EquipEntries).WriteTo(equipPath)
            || !catalogue(LargeEquipEntries).WriteTo(largeEquipPath) || !game.WriteTo(savePath)
            || !game.WriteTo(windowSavePath) || !game.WriteTo(cpSource) || !game.WriteTo(ddSource)
            || !game.WriteTo(ddTarget))
            return false;

        if (ReadEquipment(equipPath, equip).failed() || equip.Count() != EquipEntries) return false;
        if (ReadSavedGame(savePath, units, info, {}).failed()) return false;
        for (qint32 i = 0; i < units.Count(); ++i) {
            allNames << units.At(i).rec.Name();
            if (SideOfSlot(units.At(i).slot) == Side::Allied) alliedSlots << units.At(i).slot;
        }
        return writeConfigHome(configHome, equipPath)
            && writeConfigHome(largeConfigHome, largeEquipPath);
    }
};

Fixture* fx = nullptr;

// Boxes the editor would have shown are counted, never waited for; each is
// reported once.
std::optional<std::string> takeShownMessage()
{
    if (MessageBox::shown().isEmpty()) return std::nullopt;
    std::string text = "message box \"" + MessageBox::shown().first().text.toStdString() + "\"";
    MessageBox::clearShown();
    return text;
}

// The editor's main window as the user has it: shown, the saved game opened
// through File > Open with the file dialog answering its path. Reached only
// through the object names of its controls.
class OpenWindow {
public:
    bool open(const QString& configHome, const QString& path)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        window_ = std::make_unique<TVeldorForm>();
        window_->show();
        if (!QTest::qWaitForWindowExposed(window_.get())) return fail("the main window was not shown");
        QAction* open = action("Open1");
        if (!open) return fail("no action Open1");
        FileDialog::queuePath(path);
        open->trigger();
        QListWidget* allied = child<QListWidget>("AlliedLB");
        if (!allied || allied->count() != fx->alliedSlots.size())
            return fail("the saved game did not open (Allied list)");
        if (auto m = takeShownMessage()) return fail(*m);
        return true;
    }

    template <class T> T* child(const char* name) const
    {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }
    QAction* action(const char* name) const { return child<QAction>(name); }
    const std::string& error() const { return error_; }

private:
    bool fail(std::string why)
    {
        error_ = std::move(why);
        return false;
    }
    std::unique_ptr<TVeldorForm> window_;
    std::string error_;
};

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

// The time from `start` until the first paint of the viewport of the
// widget named `name`.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const char* name) : name_(QString::fromLatin1(name)) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    void start() { timer_.start(); }
    std::optional<double> wait()
    {
        QElapsedTimer limit;
        limit.start();
        while (!ms_ && limit.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
        return ms_;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!ms_ && event->type() == QEvent::Paint && object->isWidgetType()) {
            QWidget* parent = static_cast<QWidget*>(object)->parentWidget();
            if (parent && parent->objectName() == name_) ms_ = double(timer_.nsecsElapsed()) / 1e6;
        }
        return false;
    }

private:
    QString name_;
    QElapsedTimer timer_;
    std::optional<double> ms_;
};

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

// ------------------------------------------------------------ whole runs

// The figures of one kind of run over the rounds.
struct Series {
    std::vector<double> values;
    std::string error;
    void add(double v) { values.push_back(v); }
    void fail(const std::string& why)
    {
        if (error.empty()) error = why;
    }
    std::optional<double> median() const
    {
        if (!error.empty() || values.empty()) return std::nullopt;
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    std::string spread() const
    {
        if (!error.empty()) return "(" + error + ")";
        if (values.empty()) return "(not run)";
        char text[80];
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        std::snprintf(text, sizeof text, "%.2f .. %.2f", *lo, *hi);
        return text;
    }
};

std::optional<double> ratio(const Series& a, const Series& b)
{
    const auto x = a.median(), y = b.median();
    if (!x || !y || *y <= 0) return std::nullopt;
    return *x / *y;
}

struct TableFigures {
    Series table; // View > Units Table until the grid's first paint, ms
    Series bare;  // a QTableView over a QStandardItemModel of the same cells, ms
};

// The units table opened from the shown main window, and the bare table
// with the same 413 x 15 texts, in turn. Each takes some milliseconds only,
// so three times Rounds rounds steady the medians on a busy machine.
TableFigures runTables()
{
    TableFigures f;
    OpenWindow w;
    if (!w.open(fx->configHome, fx->windowSavePath)) {
        f.table.fail(w.error());
        return f;
    }
    QAction* open = w.action("UnitsTable1");
    if (!open || !open->isEnabled()) {
        f.table.fail("View > Units Table is not there or not enabled");
        return f;
    }
    for (int round = 0; round < 3 * Rounds; ++round) {
        {
            FirstPaint paint("BareGrid");
            paint.start();
            QStandardItemModel model(savlayout::SlotCount, 15);
            for (int r = 0; r < savlayout::SlotCount; ++r) {
                const TroupRecord& rec = fx->units.At(r).rec;
                const QStringList cells = {SideOfSlot(r + 1) == Side::Allied ? "Allied" : "Axis",
                                           QString::number(r + 1), rec.Name(), fx->equip.RecordAt(0).Name(),
                                           fx->equip.RecordAt(1).Name(), QString::number(rec.Strength()),
                                           QString::number(rec.Experience()), QString::number(rec.Entrenchment()),
                                           QString::number(rec.Fuel()), QString::number(rec.Ammo()),
                                           QString::number(rec.XCoord()), QString::number(rec.YCoord()),
                                           rec.Moved() ? "yes" : "no", QString::number(rec.Movement()),
                                           rec.Strength() == 0 ? "yes" : "no"};
                for (int c = 0; c < 15; ++c) model.setItem(r, c, new QStandardItem(cells[c]));
            }
            QTableView view;
            view.setObjectName(QStringLiteral("BareGrid"));
            view.setModel(&model);
            view.resize(1100, 520);
            view.show();
            if (const auto ms = paint.wait()) f.bare.add(*ms);
            else f.bare.fail("the bare table was never painted");
        }
        {
            FirstPaint paint("UnitsGrid");
            paint.start();
            open->trigger();
            if (const auto ms = paint.wait()) f.table.add(*ms);
            else f.table.fail("the units table was never painted");
            // A fresh window for the next round.
            delete w.child<UnitsTableWindow>("UnitsTable");
            QApplication::processEvents();
        }
    }
    return f;
}

struct SaveFigures {
    Series window; // File > Save less the notice, ms
    Series floor;  // cp + dd, ms
    Series cp, dd;
};

// A save through the window and the cp + dd of the same file and bytes, in
// turn, Rounds times.
SaveFigures runSaves()
{
    SaveFigures f;
    OpenWindow w;
    QAction* save = nullptr;
    if (!w.open(fx->configHome, fx->windowSavePath)) {
        f.window.fail(w.error());
    } else if (!(save = w.action("Save1")) || !save->isEnabled()) {
        f.window.fail("Save is not there or not enabled");
    }
    const QString backup = BackupName(fx->windowSavePath);
    const std::string at = std::to_string(fx->U);
    const std::string count = std::to_string(savlayout::MinSizeAfterU);
    const std::vector<std::string> cp = {"/bin/cp", str(fx->cpSource), str(fx->cpTarget)};
    // The bytes a save writes in place: from the unit table to the prestige
    // words.
    const std::vector<std::string> dd = {
        "/bin/dd", "if=" + str(fx->ddSource), "of=" + str(fx->ddTarget), "bs=32768",
        "skip=" + at, "seek=" + at, "count=" + count, "iflag=skip_bytes,count_bytes",
        "oflag=seek_bytes", "conv=notrunc,fsync", "status=none"};

    for (int round = 0; round < Rounds; ++round) {
        if (save && f.window.error.empty()) {
            QFile::remove(backup);
            QElapsedTimer t;
            t.start();
            save->trigger();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (auto m = takeShownMessage()) f.window.fail(*m);
            else if (!QFile::exists(backup)) f.window.fail("the save made no backup");
            else f.window.add(ms - NoticeMs);
        }
        QFile::remove(QString::fromStdString(cp[2]));
        const ProcessRun c = bench::runToEnd(cp);
        const ProcessRun d = bench::runToEnd(dd);
        if (!c.ok) f.floor.fail(c.error);
        else if (!d.ok) f.floor.fail(d.error);
        else {
            f.cp.add(c.ms);
            f.dd.add(d.ms);
            f.floor.add(c.ms + d.ms);
        }
    }
    return f;
}

struct StartFigures {
    Series bare, editor, editorLarge;             // ms, the editor's less the splash
    Series bareMiB, editorMiB, editorLargeMiB;    // peak memory, MiB
};

// The bare window, the editor and the editor with the large catalogue, in
// turn, Rounds times.
StartFigures runStarts(bench::WindowWatcher& watcher)
{
    StartFigures f;
    auto one = [&](const char* program, const QString& configHome, const char* title, double less,
                   Series& ms, Series& mib) {
        if (!ms.error.empty()) return;
        const ProcessRun run =
            watcher.runUntilWindow({program}, {"XDG_CONFIG_HOME=" + str(configHome)}, title);
        if (!run.ok) {
            ms.fail(run.error);
            mib.fail(run.error);
            return;
        }
        ms.add(run.ms - less);
        mib.add(double(run.peakRssKb) / 1024.0);
    };
    for (int round = 0; round < Rounds; ++round) {
        one(TARVIK_BARE_WINDOW_PATH, fx->configHome, "Bare Window", 0, f.bare, f.bareMiB);
        one(TARVIK_EDITOR_PATH, fx->configHome, "Tarvik Editor", SplashMs, f.editor, f.editorMiB);
        one(TARVIK_EDITOR_PATH, fx->largeConfigHome, "Tarvik Editor", SplashMs, f.editorLarge,
            f.editorLargeMiB);
    }
    if (!watcher.connected()) {
        for (Series* s : {&f.bare, &f.editor, &f.editorLarge}) s->fail("no X server");
    }
    return f;
}

// ------------------------------------------------------------ against the floors

// Pairs of a figure and its floor, taken alternately; the figure is the
// median of the pairs' ratios.
struct Paired {
    Series work, floor, ratios;
    void add(double w, double f)
    {
        work.add(w);
        floor.add(f);
        if (f > 0) ratios.add(w / f);
    }
    void fail(const std::string& why)
    {
        work.fail(why);
        floor.fail(why);
        ratios.fail(why);
    }
};

constexpr int Pairs = 15;

// The file offset of slot 1's fuel byte: what the floors of a save change.
qint64 fuelOffset() { return savlayout::SlotOffset(fx->U, 1) + 35; }

struct QuietObserver : SaveObserver {
    bool OverwriteChangedFile() override { return false; }
    bool ContinueWithoutBackup(const Failure&) override { return false; }
};

// The document's save (one unit's fuel changed, so every save writes new
// bytes and keeps a generation) against the floor's file work in this
// process, in turn.
Paired runDocumentSaves()
{
    Paired p;
    const QString d = fx->dir.path();
    const QString docPath = d + "/doc/GAME01.SAV", floorPath = d + "/floor/GAME01.SAV";
    QDir().mkpath(d + "/doc");
    QDir().mkpath(d + "/floor");
    QDir().mkpath(d + "/floor-store");
    if (!QFile::copy(fx->savePath, docPath) || !QFile::copy(fx->savePath, floorPath)) {
        p.fail("the files could not be copied");
        return p;
    }
    EditDocument doc;
    if (doc.Open(docPath, {}).failed()) {
        p.fail("the saved game could not be opened");
        return p;
    }
    const std::string save = str(floorPath), backup = str(BackupName(floorPath)),
                      gen = str(d + "/floor-store/1.sav");
    QuietObserver observer;
    for (int round = 0; round < Pairs; ++round) {
        const int fuel = 10 + round % 2;
        if (doc.SetField(1, FieldId::Fuel, fuel).failed()) {
            p.fail("the fuel could not be set");
            return p;
        }
        QElapsedTimer t;
        t.start();
        const Outcome saved = doc.Save(observer);
        const double w = double(t.nsecsElapsed()) / 1e6;
        const unsigned char byte = uchar(fuel);
        t.start();
        const int f = floor_save(save.c_str(), backup.c_str(), gen.c_str(), long(fuelOffset()), &byte, 1);
        const double fl = double(t.nsecsElapsed()) / 1e6;
        if (saved.failed()) p.fail("the save failed: " + saved.failure().text.toStdString());
        else if (f != 0) p.fail("the floor's save failed");
        else p.add(w, fl);
    }
    return p;
}

struct WindowSaveFigures {
    Paired save;       // File > Save less the notice, against the floor in this process
    Series noticeLate; // how much longer than its second the notice's doze took, ms
};

// How late the save's notice ended: the wait of its dozer, from the start
// of its timer to the doze's end, less the second it is to last. Nothing
// when no new doze was seen since `before` (its LastDozeNsecs then).
std::optional<double> noticeLateMs(qint64& before)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const auto* dozer = top->findChild<TDozer*>(QStringLiteral("Dozer1"));
        if (!dozer || dozer->LastDozeNsecs() < 0 || dozer->LastDozeNsecs() == before) continue;
        before = dozer->LastDozeNsecs();
        return double(before) / 1e6 - double(dozer->DozeLength());
    }
    return std::nullopt;
}

// File > Save given from inside the event loop, as a user's click is,
// against the floor's file work, in turn.
WindowSaveFigures runWindowSaves()
{
    WindowSaveFigures f;
    OpenWindow w;
    QAction* save = nullptr;
    if (!w.open(fx->configHome, fx->windowSavePath)) {
        f.save.fail(w.error());
        return f;
    }
    if (!(save = w.action("Save1")) || !save->isEnabled()) {
        f.save.fail("Save is not there or not enabled");
        return f;
    }
    const QString d = fx->dir.path();
    const QString floorPath = d + "/floor-window/GAME01.SAV";
    QDir().mkpath(d + "/floor-window");
    QFile::copy(fx->windowSavePath, floorPath);
    const std::string fsave = str(floorPath), fbackup = str(BackupName(floorPath)),
                      fgen = str(d + "/floor-store/2.sav");
    const QString backup = BackupName(fx->windowSavePath);
    qint64 lastDoze = -1;
    for (int round = 0; round < Pairs; ++round) {
        QFile::remove(backup);
        double ms = 0;
        // The application's own loop, not a nested QEventLoop: Qt handles a
        // splash-type window differently before QApplication::exec() runs
        // (its show() then handles every pending event of every window
        // itself), and a user's click always comes inside exec().
        QTimer::singleShot(0, qApp, [&] {
            QElapsedTimer t;
            t.start();
            save->trigger();
            ms = double(t.nsecsElapsed()) / 1e6;
            QCoreApplication::exit();
        });
        QApplication::exec();
        const unsigned char byte = uchar(10 + round % 2);
        QElapsedTimer t;
        t.start();
        const int fl = floor_save(fsave.c_str(), fbackup.c_str(), fgen.c_str(), long(fuelOffset()), &byte, 1);
        const double floorMs = double(t.nsecsElapsed()) / 1e6;
        if (auto m = takeShownMessage()) f.save.fail(*m);
        else if (!QFile::exists(backup)) f.save.fail("the save made no backup");
        else if (fl != 0) f.save.fail("the floor's save failed");
        else f.save.add(ms - NoticeMs, floorMs);
        if (const auto late = noticeLateMs(lastDoze)) f.noticeLate.add(*late);
        else f.noticeLate.fail("the notice's doze was not seen");
    }
    return f;
}

// What a program writes on its standard output, or nothing when it failed.
std::optional<QByteArray> outputOf(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// tarvik-cli show --json against the C reader, in turn; first a check that
// both write the same bytes.
Paired runShows(const QString& equipPath)
{
    Paired p;
    const QString cli = QStringLiteral(TARVIK_CLI_PATH), floor = QStringLiteral(TARVIK_FLOOR_SHOW_PATH);
    const auto a = outputOf(cli, {"show", "--json", fx->savePath, "--equipment", equipPath});
    const auto b = outputOf(floor, {fx->savePath, equipPath});
    if (!a || !b || *a != *b) {
        QFile out(fx->dir.path() + "/show-differs.json");
        if (a && out.open(QIODevice::WriteOnly)) out.write(*a);
        p.fail("the C reader's JSON differs from show --json's");
        return p;
    }
    const std::vector<std::string> work = {TARVIK_CLI_PATH, "show", "--json", str(fx->savePath),
                                           "--equipment", str(equipPath)};
    const std::vector<std::string> base = {TARVIK_FLOOR_SHOW_PATH, str(fx->savePath), str(equipPath)};
    for (int round = 0; round < Pairs; ++round) {
        const ProcessRun w = bench::runToEnd(work);
        const ProcessRun f = bench::runToEnd(base);
        if (!w.ok) p.fail(w.error);
        else if (!f.ok) p.fail(f.error);
        else p.add(w.ms, f.ms);
    }
    return p;
}

// tarvik-cli set of one unit's fuel against the floor's save as a program
// of its own, in turn.
Paired runSets()
{
    Paired p;
    const QString d = fx->dir.path();
    QDir().mkpath(d + "/set");
    QDir().mkpath(d + "/floor-set");
    const QString a = d + "/set/GAME01.SAV", b = d + "/floor-set/GAME01.SAV";
    QFile::copy(fx->savePath, a);
    QFile::copy(fx->savePath, b);
    for (int round = 0; round < Pairs; ++round) {
        const std::string fuel = std::to_string(10 + round % 2);
        const ProcessRun w = bench::runToEnd({TARVIK_CLI_PATH, "set", str(a), "1", "fuel=" + fuel});
        const ProcessRun f = bench::runToEnd({TARVIK_FLOOR_SET_PATH, str(b), str(BackupName(b)),
                                              str(d + "/floor-store/3.sav"), std::to_string(fuelOffset()), fuel});
        if (!w.ok) p.fail(w.error);
        else if (!f.ok) p.fail(f.error);
        else p.add(w.ms, f.ms);
    }
    return p;
}

// tarvik-cli apply of 200 units' fuel and ammunition against the C program
// applying the same edits, in turn; the files they write must be the same.
Paired runApplies()
{
    Paired p;
    const QString d = fx->dir.path();
    QDir().mkpath(d + "/apply");
    QDir().mkpath(d + "/floor-apply");
    const QString a = d + "/apply/GAME01.SAV", b = d + "/floor-apply/GAME01.SAV";
    QFile::copy(fx->savePath, a);
    QFile::copy(fx->savePath, b);
    std::string edits[2];
    for (int k = 0; k < 2; ++k) {
        std::string text = "{\n    \"units\": [\n";
        for (int slot = 1; slot <= 200; ++slot)
            text += "        {\"slot\": " + std::to_string(slot) + ", \"fuel\": " + std::to_string(20 + k + slot % 50)
                + ", \"ammunition\": " + std::to_string(5 + k + slot % 9) + "}" + (slot < 200 ? ",\n" : "\n");
        text += "    ]\n}\n";
        const QString path = d + QStringLiteral("/edits-%1.json").arg(k);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), qint64(text.size())) != qint64(text.size())) {
            p.fail("the edits could not be written");
            return p;
        }
        edits[k] = str(path);
    }
    for (int round = 0; round < Pairs; ++round) {
        const std::string& e = edits[round % 2];
        const ProcessRun w = bench::runToEnd({TARVIK_CLI_PATH, "apply", str(a), e});
        const ProcessRun f = bench::runToEnd({TARVIK_FLOOR_APPLY_PATH, str(b), str(BackupName(b)),
                                              str(d + "/floor-store/4.sav"), e});
        if (!w.ok) p.fail(w.error);
        else if (!f.ok) p.fail(f.error);
        else p.add(w.ms, f.ms);
        if (round == 0) {
            QFile fa(a), fb(b);
            if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.readAll() != fb.readAll())
                p.fail("the C program's file differs from apply's");
        }
    }
    return p;
}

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
