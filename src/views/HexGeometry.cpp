// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/HexGeometry.h"

#include <algorithm>
#include <limits>

namespace tarvik {

QPointF HexGeometry::centre(HexCoord hex) const
{
    const double h = hexHeight();
    const double x = radius_ + columnStep() * hex.x;
    const double y = h / 2.0 + h * hex.y + (isLowered(hex.x) ? h / 2.0 : 0.0);
    return {x, y};
}

QPolygonF HexGeometry::corners(HexCoord hex) const
{
    const QPointF c = centre(hex);
    const double half = hexHeight() / 2.0;
    QPolygonF p;
    p.reserve(6);
    p << QPointF(c.x() + radius_, c.y()) << QPointF(c.x() + radius_ / 2.0, c.y() + half)
      << QPointF(c.x() - radius_ / 2.0, c.y() + half) << QPointF(c.x() - radius_, c.y())
      << QPointF(c.x() - radius_ / 2.0, c.y() - half) << QPointF(c.x() + radius_ / 2.0, c.y() - half);
    return p;
}

HexCoord HexGeometry::hexAt(QPointF point) const
{
    // The hexes are the areas nearest to their centres, so the nearest of
    // the few candidate centres around the point is the answer.
    const double h = hexHeight();
    const int column = int(std::floor((point.x() - radius_) / columnStep()));
    HexCoord best;
    double bestDistance = std::numeric_limits<double>::max();
    for (int c = column - 1; c <= column + 2; ++c) {
        const double top = h / 2.0 + (isLowered(c) ? h / 2.0 : 0.0);
        const int row = int(std::floor((point.y() - top) / h));
        for (int r = row - 1; r <= row + 2; ++r) {
            const QPointF d = centre({c, r}) - point;
            const double distance = d.x() * d.x() + d.y() * d.y();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = {c, r};
            }
        }
    }
    return best;
}

QRectF HexGeometry::mapBounds(int columns, int rows) const
{
    if (columns <= 0 || rows <= 0) return {};
    // Some column lies lower (the map is half a hex higher) unless the only
    // column is an upper one; some lies higher unless the only one is lowered.
    const bool anyLowered = columns > 1 || isLowered(0);
    const bool anyUpper = columns > 1 || !isLowered(0);
    const double top = anyUpper ? 0.0 : hexHeight() / 2.0;
    const double width = columnStep() * (columns - 1) + hexWidth();
    const double bottom = hexHeight() * rows + (anyLowered ? hexHeight() / 2.0 : 0.0);
    return {0.0, top, width, bottom - top};
}

void HexGeometry::coveringRange(const QRectF& area, int& firstColumn, int& lastColumn,
                                int& firstRow, int& lastRow) const
{
    const double h = hexHeight();
    // Column c covers [1.5 r c, 1.5 r c + 2 r]; row r covers at most
    // [h r, h (r + 1.5)].
    firstColumn = int(std::floor((area.left() - hexWidth()) / columnStep()));
    lastColumn = int(std::floor(area.right() / columnStep()));
    firstRow = int(std::floor(area.top() / h)) - 1;
    lastRow = int(std::floor(area.bottom() / h));
}

} // namespace tarvik
