// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map window: the map of the open saved game with its own menu (File:
// "Export Map Picture...", "Close"; View: "Shift Even Columns", "Show Dead
// Units" and the zoom) and a status line naming the hex under the pointer
// and the units the map cannot draw.
// It remembers its zoom and both View switches in the settings.
//
// Like the map, the window changes nothing itself: whoever opens it
// connects to the map's signals (`Map()`), carries out the selections and
// moves and calls `Map()->Reload()` after every change of the document.

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;

namespace tarvik {

class EditDocument;
class MapView;

class MapWindow : public QMainWindow {
    Q_OBJECT
public:
    // The window over `doc`, which outlives it. Not shown.
    explicit MapWindow(const EditDocument* doc, QWidget* parent = nullptr);

    MapView* Map() const { return map_; }
    // Puts an action into the window's Edit menu (between File and View),
    // made on first use.
    void AddEditAction(QAction* action);

    // File > Export Map Picture...: asks for a file name and writes the map
    // as a PNG picture there; false when nothing was written.
    bool ExportMapPicture1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createMenu();
    // File > Close and Escape: back to the main window, which takes the keys.
    void closeToMainWindow();
    void showPointer();
    void showNote();
    void ShiftEvenColumns1Click(bool on);
    void ShowDeadUnits1Click(bool on);
    // Keeps the zoom in the settings.
    void rememberZoom();

    MapView* map_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QLabel* status_ = nullptr;
    // What the map cannot draw (MapView::OffMapNote), at the status line's end.
    QLabel* note_ = nullptr;
    QAction* shiftEven_ = nullptr;
    QAction* showDead_ = nullptr;
    QString lastPicture_;
    // The zoom as the settings file holds it.
    double writtenZoom_ = 0;
    // No zoom remembered: the first showing fits all units.
    bool fitOnShow_ = false;
};

} // namespace tarvik
