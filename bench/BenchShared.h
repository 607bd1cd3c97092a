// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the parts of tarvik-bench share: the files every benchmark works on,
// made once; the editor's main window opened on them; the figures of the
// whole runs and the runs that take them.

#include "ProcessTimer.h"

#include "model/EquipList.h"
#include "model/MaxValues.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "windows/Veldor.h"

#include <QAction>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::bench {

inline constexpr int EquipEntries = 500;
inline constexpr int LargeEquipEntries = 30000;
inline constexpr int Scenario = 39;          // the largest unit table offset
inline constexpr double SplashMs = 1000.0;   // the editor's splash stays this long
inline constexpr double NoticeMs = 1000.0;   // the save's notice stays this long
inline constexpr int Rounds = 7;             // whole-run rounds of each figure

inline std::string str(const QString& s) { return QFile::encodeName(s).toStdString(); }

// The Max values of the settings file, as the window reads them.
MaxValues settingsMaxValues();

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
    bool make();
};

// Set by main() while the benchmarks run.
extern Fixture* fx;

// Boxes the editor would have shown are counted, never waited for; each is
// reported once.
std::optional<std::string> takeShownMessage();

// The editor's main window as the user has it: shown, the saved game opened
// through File > Open with the file dialog answering its path. Reached only
// through the object names of its controls.
class OpenWindow {
public:
    bool open(const QString& configHome, const QString& path);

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

inline std::optional<double> ratio(const Series& a, const Series& b)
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
// with the same 413 x 15 texts, in turn.
TableFigures runTables();

struct SaveFigures {
    Series window; // File > Save less the notice, ms
    Series floor;  // cp + dd, ms
    Series cp, dd;
};

// A save through the window and the cp + dd of the same file and bytes, in
// turn, Rounds times.
SaveFigures runSaves();

struct StartFigures {
    Series bare, editor, editorLarge;             // ms, the editor's less the splash
    Series bareMiB, editorMiB, editorLargeMiB;    // peak memory, MiB
};

// The bare window, the editor and the editor with the large catalogue, in
// turn, Rounds times.
StartFigures runStarts(bench::WindowWatcher& watcher);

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

struct WindowSaveFigures {
    Paired save;       // File > Save less the notice, against the floor in this process
    Series noticeLate; // how much longer than its second the notice's doze took, ms
};

Paired runDocumentSaves();
WindowSaveFigures runWindowSaves();
Paired runShows(const QString& equipPath);
Paired runSets();
Paired runApplies();

} // namespace tarvik::bench
