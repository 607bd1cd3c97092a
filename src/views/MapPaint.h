// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the map view's widget, its painting and its mouse and keys share:
// the room around the grid, the zoom step, the size of a counter and the
// rulers with the coordinates along the top and the left edge.

#include "views/HexGeometry.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tarvik {

class MapView;

namespace mapview {

// Room around the grid, in pixels.
constexpr double Padding = 12.0;
// Zoom steps: one wheel notch or one Ctrl+plus.
constexpr double ZoomStep = 1.2;

// The width of the left ruler and the height of the top one, in pixels.
int rulerWidth();
int rulerHeight();

// A counter is a square a little wider than a hex's radius.
inline int counterSideOf(const HexGeometry& g) { return std::max(3, int(std::lround(g.radius() * 1.15))); }
inline QRectF counterAt(QPointF centre, int side)
{
    const double c = side;
    return {std::round(centre.x() - c / 2.0), std::round(centre.y() - c / 2.0), c, c};
}

} // namespace mapview

// The coordinates along the top or the left edge of the view.
class MapRuler : public QWidget {
public:
    MapRuler(MapView* map, Qt::Orientation orientation);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MapView* map_;
    Qt::Orientation orientation_;
};

} // namespace tarvik
