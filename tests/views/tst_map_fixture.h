// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the map tests share: a temporary home (settings folder, catalogue
// with one class of every unit type), made-up saved games, the map window
// over an opened document, shown and active, and the gestures on the map.

#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "model/EditDocument.h"
#include "support/TestEnv.h"
#include "tools/SampleData.h"
#include "views/MapView.h"
#include "views/MapWindow.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace maptest {

using namespace tarvik;

// Class k + 1 of the catalogue has unit type k (0..17); class 19 has no type.
inline sample::EquipFileBuilder everyTypeCatalogue()
{
    static const char* const names[] = {
        "Rifle Bn",  "Medium Tank", "Scout Car", "AT Gun",     "Field Gun", "Flak Gun",
        "SAM Post",  "Bunker",      "Fighter",   "Dive Bomber", "Heavy Bomber", "U-Boat",
        "Destroyer", "Battleship",  "Carrier",   "Truck",      "Transport Plane", "Freighter"};
    sample::EquipFileBuilder b;
    for (int t = 0; t < 18; ++t) b.Add(QString::fromLatin1(names[t]), quint16(t));
    b.Add(QStringLiteral("Mystery"), 0x0100);
    return b;
}

inline sample::UnitValues unit(const char* name, quint16 cls, quint16 x, quint16 y, int strength = 10,
                               int experience = 0)
{
    sample::UnitValues v;
    v.name = name;
    v.unitClass = cls;
    v.x = x;
    v.y = y;
    v.strength = strength;
    v.experience = experience;
    return v;
}

class Home {
public:
    Home()
    {
        tarvik::test::scriptDialogs();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
        equipPath = dir.filePath(QStringLiteral("Panzequp.eqp"));
        everyTypeCatalogue().WriteTo(equipPath);
    }
    QString writeGame(const QString& name, const sample::SavedGameBuilder& g)
    {
        const QString path = dir.filePath(name);
        g.WriteTo(path);
        return path;
    }
    QTemporaryDir dir;
    QString equipPath;
};

// A document with the catalogue and the saved game read.
inline std::unique_ptr<EditDocument> openDocument(const Home& home, const QString& path)
{
    auto doc = std::make_unique<EditDocument>();
    if (!doc->LoadEquipment(home.equipPath).ok() || !doc->Open(path, {}).ok()) return nullptr;
    return doc;
}

inline std::unique_ptr<MapWindow> showMap(const EditDocument* doc)
{
    auto w = std::make_unique<MapWindow>(doc);
    w->resize(700, 520);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        QTest::qFail("the map window did not become active", __FILE__, __LINE__);
    w->Map()->setFocus();
    return w;
}

// The point of a hex on the map's viewport, scrolled into view first.
inline QPoint pointOf(MapView* map, HexCoord hex)
{
    QPointF c = map->CentreOf(hex);
    if (!QRectF(map->viewport()->rect()).contains(c)) {
        // Scroll so that the hex lies in the middle.
        const QPointF d = c - QRectF(map->viewport()->rect()).center();
        map->horizontalScrollBar()->setValue(map->horizontalScrollBar()->value() + int(d.x()));
        map->verticalScrollBar()->setValue(map->verticalScrollBar()->value() + int(d.y()));
        c = map->CentreOf(hex);
    }
    return c.toPoint();
}

inline void clickHex(MapView* map, HexCoord hex)
{
    QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, pointOf(map, hex));
}

// A drag as the user makes it: press, moves in steps, release.
inline void dragHex(MapView* map, HexCoord from, HexCoord to)
{
    const QPoint a = pointOf(map, from);
    const QPoint b = map->CentreOf(to).toPoint();
    QWidget* v = map->viewport();
    QTest::mousePress(v, Qt::LeftButton, {}, a);
    for (int i = 1; i <= 8; ++i) {
        const QPoint p = a + (b - a) * i / 8;
        QMouseEvent move(QEvent::MouseMove, p, v->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(v, &move);
    }
    QTest::mouseRelease(v, Qt::LeftButton, {}, b);
}

} // namespace maptest
