// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map in the main window: View ▸ "Map" (Ctrl+M) opens the map window
// beside it, and File ▸ "Export Map Picture..." writes its picture. The
// map follows the document's notices and the current unit of the edit
// session; a click on a counter asks the session for that unit, a drag and
// an Alt+arrow move are one step each of the shared history.

#include "views/MapWindow.h"

#include <QObject>
#include <QPointer>

class QAction;

namespace tarvik {

class ViewHost;

class MapController : public QObject {
    Q_OBJECT
public:
    // Puts the commands into the host's menus. The window is made when it
    // is first needed and lives as long as the host's window.
    MapController(ViewHost& host, QObject* parent);

    // The map window, made now if it was not yet.
    MapWindow* window();

    // View > Map: shows the window (or brings it to the front) with the
    // keyboard focus on the map and the current unit selected and centred.
    void Map1Click();

private:
    void unitClicked(qint16 slot);
    void moveRequested(qint16 slot, int x, int y);
    void currentChanged(qint16 slot);
    void documentReset();
    // The commands that need an open file follow whether one is open.
    void followFile();

    ViewHost& host_;
    QPointer<MapWindow> window_;
    QAction* export_ = nullptr;
    // The unit the map asked for, while the session makes it current.
    qint16 asked_ = 0;
};

} // namespace tarvik
