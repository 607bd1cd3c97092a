// SPDX-License-Identifier: GPL-3.0-or-later
// Rounds of whole runs, each figure taken in turn with its reference in the
// same round: the units table against a bare QTableView, a save through the
// window against cp + dd, and the editor's start against the bare window.

#include "BenchShared.h"

#include "model/Scenarios.h"
#include "views/UnitsTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>

using namespace tarvik;
using namespace tarvik::bench;
using tarvik::bench::ProcessRun;

namespace {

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

} // namespace

namespace tarvik::bench {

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

} // namespace tarvik::bench
