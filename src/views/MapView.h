// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map: every listed unit of the open saved game as a counter on its
// hex, with the column and row numbers along the top and left edges.
//
// The view reads the document and changes nothing itself: a click on a
// counter tells `unitClicked`, a drag of a counter to another hex and the
// Alt+arrow keys tell `moveRequested`; whoever owns the document carries
// the change out and calls `Reload`. The program's own selection
// (`SelectUnit`) marks and centres a unit without a signal.
//
// Mouse: a click selects the top counter of a hex, a click on the hex of
// the selected unit the next unit of its stack; a drag moves the counter;
// a drag on an empty hex moves the view; the wheel zooms around the
// pointer. Keys: Alt+Left/Right change X-Coord. by one, Alt+Up/Down
// Y-Coord.; Ctrl+plus and Ctrl+minus zoom, keeping the selected unit in
// sight, Ctrl+0 fits all units; the
// arrow keys scroll; Tab and Shift+Tab choose the next and the previous
// unit on the map (in slot order), as a click on it does.

#include "views/CounterArt.h"
#include "views/HexGeometry.h"
#include "views/MapUnits.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>

namespace tarvik {

class EditDocument;
class MapRuler;

class MapView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Hex radii in pixels between which the view zooms.
    static constexpr double MinZoom = 1.0;
    static constexpr double MaxZoom = 96.0;
    static constexpr double DefaultZoom = 22.0;

    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    // The document whose units are shown; Reload reads it again.
    void SetDocument(const EditDocument* doc);
    void Reload();
    // One unit slot of the document changed (its notice).
    void UnitChanged(qint16 slot);
    // Shows the given units instead of a document's.
    void SetUnits(std::vector<MapUnit> units);
    const MapContents& Contents() const { return contents_; }

    // --- Selection ---
    qint16 SelectedSlot() const { return selected_; }
    // The program's selection: marks the unit (0: none) and, when asked,
    // scrolls it into the middle of the view. No signal.
    void SelectUnit(qint16 slot, bool centre = true);
    void CentreOn(qint16 slot);

    // --- Layout and zoom ---
    bool ShiftEvenColumns() const { return geometry_.shiftEvenColumns(); }
    void SetShiftEvenColumns(bool on);
    bool ShowDead() const { return contents_.ShowDead(); }
    void SetShowDead(bool on);
    // The zoom as the radius of a hex in pixels.
    double Zoom() const { return geometry_.radius(); }
    // Zooms so that the map point under `anchor` (viewport coordinates)
    // stays there; clamped to MinZoom..MaxZoom.
    void SetZoom(double radius, QPointF anchor);
    void SetZoom(double radius);
    // Around the selected unit when it is in sight, else around the pointer
    // when it is over the map, else around the middle.
    void ZoomIn();
    void ZoomOut();
    // The zoom and scroll position at which every shown unit fits the view.
    void FitAll();

    // --- Where things are, in viewport coordinates ---
    const HexGeometry& Geometry() const { return geometry_; }
    HexCoord HexAt(QPointF viewportPoint) const;
    QPointF CentreOf(HexCoord hex) const;
    // The hex under the pointer; valid only while the pointer is over the
    // map.
    bool PointerHex(HexCoord& hex) const;
    // The status line's text for a hex: its coordinates and the units on it.
    QString StatusText(HexCoord hex) const;
    // The tooltip of a hex: name, class, strength and experience of each
    // of its units, the top one first. Empty for an empty hex.
    QString ToolTipText(HexCoord hex) const;
    // What the map cannot draw: the selected unit when its hex lies beyond
    // the map, and how many units do. Empty when every unit is on the map.
    QString OffMapNote() const;

    // The whole map at the present zoom with its coordinates, as a picture
    // (for File > Export Map Picture...). Very large maps are drawn smaller,
    // so that a side stays within MaxPictureSide pixels.
    static constexpr int MaxPictureSide = 12000;
    QImage MapPicture() const;

    // Paints the whole view (the benchmark's measure) into `painter`.
    void PaintArea(QPainter& painter, const QRect& area) const;

signals:
    // The user selected a unit on the map.
    void unitClicked(qint16 slot);
    // The user moved a unit to a hex (both within 0..255).
    void moveRequested(qint16 slot, int x, int y);
    void zoomChanged(double radius);
    // The pointer went over another hex or left the map.
    void pointerHexChanged();
    // The units, the selection or the dead units' switch changed, and with
    // them perhaps OffMapNote().
    void noteChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Tab and Shift+Tab: the next or previous unit shown, chosen and centred.
    void chooseNextUnit(bool forward);
    friend class MapRuler;
    // Viewport position of map pixel (0, 0).
    QPointF origin() const;
    // The point that ZoomIn and ZoomOut keep in place.
    QPointF zoomAnchor() const;
    QSizeF contentSize() const;
    void updateScrollBars();
    void layoutChanged();
    void placeRulers();
    void setPointer(QPointF viewportPoint, bool inside);
    int counterSide() const;
    QRectF counterRect(QPointF centre) const;
    // The area a stack of a hex covers in viewport coordinates.
    QRectF stackArea(HexCoord hex) const;
    bool isValidTarget(HexCoord hex) const;
    // Paints `area` of the map drawn at `geometry` with map pixel (0, 0) at
    // `origin`; `marks`: the selection and a counter being dragged too.
    void paintMap(QPainter& painter, const QRectF& area, QPointF origin, const HexGeometry& geometry,
                  bool marks) const;
    void paintStack(QPainter& painter, const HexGeometry& geometry, HexCoord hex, QPointF origin) const;
    // Where a hex's stack is drawn: the counters shown (the top one first,
    // then at most two below it, each a step to the upper right of the one
    // above), the number of units on the hex, the top counter's centre and
    // the badge.
    struct StackLayout {
        qint16 shown[3] = {0, 0, 0};
        int count = 0;
        int onHex = 0;
        QPointF topCentre;
        double step = 0.0;
        // The badge with the number of units; no badge when its radius is 0.
        QPointF badgeCentre;
        double badgeRadius = 0.0;
        QRectF counterBox(int i, int side) const;
        // True when the point lies on a counter or the badge.
        bool Covers(QPointF point, int side) const;
    };
    StackLayout stackLayout(const HexGeometry& geometry, HexCoord hex, QPointF origin) const;
    // The hex whose stack a click at `viewportPoint` reaches: the hex under
    // it when that holds units, else a neighbour whose counters are drawn
    // under the point. An empty hex when none is.
    HexCoord stackHexAt(QPointF viewportPoint) const;
    void endDrag();
    void moveSelectedBy(int dx, int dy);

    const EditDocument* doc_ = nullptr;
    MapContents contents_;
    HexGeometry geometry_;
    mutable CounterCache counters_;
    qint16 selected_ = 0;

    // The press of the left button and what it may become.
    enum class Press { None, OnUnit, Pan };
    Press press_ = Press::None;
    QPoint pressPos_;
    HexCoord pressHex_;
    QPoint panStart_;
    bool cycleOnRelease_ = false;
    bool dragging_ = false;
    qint16 dragSlot_ = 0;
    QPointF dragPos_;
    HexCoord dragTarget_;

    bool pointerInside_ = false;
    HexCoord pointerHex_;

    MapRuler* topRuler_ = nullptr;
    MapRuler* leftRuler_ = nullptr;
};

} // namespace tarvik
