// SPDX-License-Identifier: GPL-3.0-or-later
// The files the benchmarks work on and the editor's main window opened on
// them.

#include "BenchShared.h"

#include "model/Scenarios.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "tools/SampleData.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

using namespace tarvik;
using namespace tarvik::sample;
using namespace tarvik::bench;

namespace {

// Every value follows from the entry's number, so each run builds the same catalogue. Entry 100 is
// named "Class 00100" and gets MVT 100 % 9 + 1 = 2, FUEL 100 % 80 = 20 and AMM 100 % 20 = 0.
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
    // Each arg() call fills the lowest-numbered marker still left, so the calls must stay in the
    // order of the markers.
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

} // namespace

namespace tarvik::bench {

// Both writeConfigHome() and BM_MaxAllRecords take their limits from here, which keeps Max all on
// the bare records comparable with Max all in the window.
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

// Stops at the first step that fails and returns false, with the later members left unfilled.
bool Fixture::make()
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
    // The folders must exist before the builders write into them. The window's saved game has its
    // own path, so saving through the window leaves savePath alone.
    QDir().mkpath(d + "/large");
    QDir().mkpath(d + "/window");

    SavedGameBuilder game(Scenario, 300, 3);
    for (int slot = 1; slot <= savlayout::SlotCount; ++slot) {
        sample::UnitValues u;
        u.name = QStringLiteral("Unit %1").arg(slot, 3, 10, QLatin1Char('0')).toLatin1();
        // Since 7 and 11 share no factor with 500, neighbouring units get different classes, all
        // within 1 to 500. Slot 72 gets class 504 % 500 + 1 = 5 and transport 792 % 500 + 1 = 293.
        u.unitClass = quint16((slot * 7) % EquipEntries + 1);
        u.transport = quint16((slot * 11) % EquipEntries + 1);
        u.strength = 1 + slot % 15;
        u.experience = slot % 600;
        u.fuel = slot % 200;
        game.SetUnit(slot, u);
    }
    game.SetPrestige(1200, 900);
    U = game.UnitTableOffset();
    // ddTarget starts as a complete saved game, while cpTarget gets only a path here.
    if (!catalogue(EquipEntries).WriteTo(equipPath)
        || !catalogue(LargeEquipEntries).WriteTo(largeEquipPath) || !game.WriteTo(savePath)
        || !game.WriteTo(windowSavePath) || !game.WriteTo(cpSource) || !game.WriteTo(ddSource)
        || !game.WriteTo(ddTarget))
        return false;

    // Only the small catalogue is read back and counted here; BM_ReadEquipment30000 checks the
    // large one.
    if (ReadEquipment(equipPath, equip).failed() || equip.Count() != EquipEntries) return false;
    if (ReadSavedGame(savePath, units, info, {}).failed()) return false;
    for (qint32 i = 0; i < units.Count(); ++i) {
        allNames << units.At(i).rec.Name();
        // OpenWindow::open() later compares the window's Allied list with the number of slots
        // gathered here.
        if (SideOfSlot(units.At(i).slot) == Side::Allied) alliedSlots << units.At(i).slot;
    }
    return writeConfigHome(configHome, equipPath)
        && writeConfigHome(largeConfigHome, largeEquipPath);
}

Fixture* fx = nullptr;

std::optional<std::string> takeShownMessage()
{
    if (MessageBox::shown().isEmpty()) return std::nullopt;
    // The text is copied before the list is cleared. When several boxes are waiting, only the
    // first is reported and the others are dropped with it.
    std::string text = "message box \"" + MessageBox::shown().first().text.toStdString() + "\"";
    MessageBox::clearShown();
    return text;
}

bool OpenWindow::open(const QString& configHome, const QString& path)
{
    // Set before the window is built, so that its settings come from this folder. The variable
    // stays set afterwards, and programs started later inherit it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    window_ = std::make_unique<TVeldorForm>();
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) return fail("the main window was not shown");
    QAction* open = action("Open1");
    if (!open) return fail("no action Open1");
    // trigger() runs the command before it returns, so the file dialog's answer has to be queued
    // first.
    FileDialog::queuePath(path);
    open->trigger();
    QListWidget* allied = child<QListWidget>("AlliedLB");
    if (!allied || allied->count() != fx->alliedSlots.size())
        return fail("the saved game did not open (Allied list)");
    // A box counts as a failure even when the list was filled. Taking it here also keeps it out of
    // the caller's next check.
    if (auto m = takeShownMessage()) return fail(*m);
    return true;
}

} // namespace tarvik::bench
