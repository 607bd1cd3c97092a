// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window tests share: a temporary home with a settings file and
// a made-up equipment catalogue, made-up saved games, the real window shown
// and active, and the user's gestures on it (clicks, typing, menu keys).

#include "controls/NumCtrl.h"
#include "controls/W95speed.h"
#include "model/SavedGame.h"
#include "gui/FileDialog.h"
#include "core/GameFile.h"
#include "gui/MessageBox.h"
#include "settings/Settings.h"
#include "support/Files.h"
#include "support/Gestures.h"
#include "support/MainWindowControls.h"
#include "support/TestEnv.h"
#include "tools/SampleData.h"
#include "windows/SideList.h"
#include "windows/Veldor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tarvik::test {

using sample::EquipFileBuilder;
using sample::EquipValues;
using sample::SavedGameBuilder;

inline EquipValues mvt(quint8 m)
{
    EquipValues v;
    v.MVT = m;
    v.SA = 3;
    v.HA = 2;
    v.FUEL = 40;
    return v;
}

// The catalogue of every test: numbers 1..7, "Tiger I" twice (2 and 4).
inline EquipFileBuilder standardCatalogue()
{
    EquipFileBuilder b;
    b.Add(QStringLiteral("Grenadier 43"), 0, mvt(3));
    b.Add(QStringLiteral("Tiger I"), 1, mvt(4));
    b.Add(QStringLiteral("Opel Blitz"), 15, mvt(6));
    b.Add(QStringLiteral("Tiger I"), 1, mvt(5));
    b.Add(QStringLiteral("Sherman"), 1, mvt(7));
    b.Add(QStringLiteral("Odd Thing"), 0x0100, mvt(9));
    b.Add(QStringLiteral("Fighter X"), 8, mvt(10));
    return b;
}

inline sample::UnitValues unit(const char* name, quint16 cls, int str, int exp = 0)
{
    sample::UnitValues s;
    s.name = QByteArray(name);
    s.unitClass = cls;
    s.transport = 3;
    s.strength = str;
    s.experience = exp;
    s.fuel = 30;
    s.ammo = 5;
    s.entrenchment = 1;
    s.x = 10;
    s.y = 20;
    s.movement = 2;
    return s;
}

// A saved game of scenario 16 with units worth looking at:
//  1 Rangers (Allied; bytes 32, 42, 43 not as the encoding rules write them)
//  2 Panzer Lehr (Axis)        3 Twin, 5 Twin (Allied, same name)
//  4 Dead Axis (strength 0)    6 twin (Axis, differs from Twin in case only)
//  8 Over Max (values above the fields' limits)
//  9 -hidden (not listed)     11 Lost Class (class not in the catalogue)
// 13 Dup Class (class 4, whose name entry 2 has as well)
inline SavedGameBuilder standardGame(int scenario = 16)
{
    SavedGameBuilder g(scenario);
    sample::UnitValues r = unit("Rangers", 5, 9, 230);
    r.x = 12;
    r.y = 34;
    r.fuel = 40;
    r.ammo = 7;
    r.movement = 5;
    TroupRecord rangers = sample::MakeUnit(r, 101);
    rangers.SetByte(32, 7);
    rangers.SetByte(42, 9);
    rangers.SetByte(43, 5);
    g.SetUnit(1, rangers);
    sample::UnitValues p = unit("Panzer Lehr", 2, 12, 410);
    p.moved = true;
    p.x = 50;
    p.y = 60;
    g.SetUnit(2, p);
    g.SetUnit(3, unit("Twin", 1, 5, 100));
    g.SetUnit(5, unit("Twin", 1, 6, 120));
    g.SetUnit(4, unit("Dead Axis", 2, 0, 50));
    g.SetUnit(6, unit("twin", 2, 7, 10));
    sample::UnitValues o = unit("Over Max", 2, 40, 650);
    o.entrenchment = 12;
    o.x = 300;
    g.SetUnit(8, o);
    g.SetUnit(9, unit("-hidden", 1, 3));
    sample::UnitValues l = unit("Lost Class", 99, 8, 0);
    l.movement = 17;
    g.SetUnit(11, l);
    g.SetUnit(13, unit("Dup Class", 4, 8, 0));
    g.SetPrestige(1200, 900);
    return g;
}

inline TroupRecord slotIn(const QByteArray& file, qint64 U, int slot)
{
    return TroupRecord::FromBytes(file.mid(savlayout::SlotOffset(U, slot), TroupRecord::Size));
}

inline quint16 wordAt(const QByteArray& b, qint64 at)
{
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

class Home {
public:
    Home()
    {
        scriptDialogs();
        MessageBox::queueAnswers({});
        TVeldorForm::ProgressDuration = 20;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
        equipPath = dir.path() + QStringLiteral("/Panzequp.eqp");
        standardCatalogue().WriteTo(equipPath);
    }

    // A settings file naming the catalogue, with the given Max values.
    void writeSettings(const MaxValues& mv, const QString& saveDir = QStringLiteral("NotUsed"))
    {
        QDir().mkpath(QFileInfo(SettingsFilePath()).path());
        QFile f(SettingsFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString text = QStringLiteral("[Main]\r\nPanzEquip=%1\r\nSaveDir=%2\r\nExp=%3\r\nStr=%4\r\n"
                                            "Fuel=%5\r\nAmmo=%6\r\nEnt=%7\r\nMoved=%8\r\nRelative=%9\r\n")
                                 .arg(equipPath, saveDir)
                                 .arg(mv.Exp)
                                 .arg(mv.Str)
                                 .arg(mv.Fuel)
                                 .arg(mv.Ammo)
                                 .arg(mv.Ent)
                                 .arg(mv.Moved ? 1 : 0)
                                 .arg(mv.Relative ? 1 : 0);
        f.write(text.toLatin1());
    }

    // The values of a first-run settings file, with Relative as given.
    static MaxValues firstRunValues(bool relative)
    {
        MaxValues mv;
        mv.Exp = 599;
        mv.Str = 15;
        mv.Fuel = 255;
        mv.Ammo = 255;
        mv.Ent = 8;
        mv.Moved = true;
        mv.Relative = relative;
        return mv;
    }

    QString writeGame(const QString& name, const SavedGameBuilder& g)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        g.WriteTo(path);
        return path;
    }

    QTemporaryDir dir;
    QString equipPath;
};

// The real window, shown and active; the test fails when it never becomes
// active.
inline std::unique_ptr<WindowUnderTest> showWindow()
{
    auto w = std::make_unique<WindowUnderTest>();
    w->form.show();
    w->form.activateWindow();
    if (!QTest::qWaitForWindowActive(&w->form))
        QTest::qFail("the main window did not become active", __FILE__, __LINE__);
    return w;
}

// Opens a saved game as the user does: the Open button, the dialog's answer.
inline void openByButton(WindowUnderTest& w, const QString& path)
{
    FileDialog::queuePath(path);
    click(w.OpenBtn);
}

inline QStringList shownTexts()
{
    QStringList out;
    for (const ShownMessage& m : MessageBox::shown()) out << m.text;
    return out;
}

} // namespace tarvik::test
