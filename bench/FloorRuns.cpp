// SPDX-License-Identifier: GPL-3.0-or-later
// Pairs of a figure and its floor, the same work written as a plain C
// program, taken alternately: the document's save and the window's against
// the C save in this process, and tarvik-cli set, show --json and apply
// against their C programs.

#include "BenchShared.h"

#include "model/EditDocument.h"
#include "model/Scenarios.h"
#include "windows/Dozer.h"

#include "floor-save.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

using namespace tarvik;
using namespace tarvik::bench;
using tarvik::bench::ProcessRun;

namespace {

constexpr int Pairs = 15;

// The file offset of slot 1's fuel byte: what the floors of a save change.
qint64 fuelOffset() { return savlayout::SlotOffset(fx->U, 1) + 35; }

struct QuietObserver : SaveObserver {
    bool OverwriteChangedFile() override { return false; }
    bool ContinueWithoutBackup(const Failure&) override { return false; }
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

// What a program writes on its standard output, or nothing when it failed.
std::optional<QByteArray> outputOf(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

} // namespace

namespace tarvik::bench {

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

} // namespace tarvik::bench
