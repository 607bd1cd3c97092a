// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hex grid of the map: flat-topped hexagons in columns (X-Coord.) and
// rows (Y-Coord.). Columns sit 1.5 hex radii apart; within a column the rows
// are one hex height apart, and every other column lies half a hex lower:
// the odd ones, or the even ones when the map is drawn the other way
// ("Shift Even Columns").
//
// Positions are in map pixels: hex (0, 0) of the unshifted layout has its
// bounding box at the origin. Everything scales with the hex radius, so one
// geometry describes one zoom.

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <cmath>

namespace tarvik {

struct HexCoord {
    int x = 0; // column
    int y = 0; // row
    friend bool operator==(HexCoord, HexCoord) = default;
};

class HexGeometry {
public:
    // `radius`: from the centre of a hex to a corner, in pixels (> 0).
    explicit HexGeometry(double radius = 20.0, bool shiftEvenColumns = false)
        : radius_(radius), shiftEven_(shiftEvenColumns)
    {
    }

    double radius() const { return radius_; }
    bool shiftEvenColumns() const { return shiftEven_; }
    // A hex is twice its radius wide and sqrt(3) radii high.
    double hexWidth() const { return 2.0 * radius_; }
    double hexHeight() const { return std::sqrt(3.0) * radius_; }
    double columnStep() const { return 1.5 * radius_; }

    // True for the columns that lie half a hex lower.
    bool isLowered(int column) const
    {
        const bool odd = (column % 2) != 0;
        return shiftEven_ ? !odd : odd;
    }

    QPointF centre(HexCoord hex) const;
    // The six corners, starting at the right one and going clockwise on
    // the screen.
    QPolygonF corners(HexCoord hex) const;
    // The hex whose area holds `point` (the nearest centre). Columns and
    // rows may come out negative or beyond the map; the caller checks.
    HexCoord hexAt(QPointF point) const;
    // The bounding box of columns 0..columns-1 and rows 0..rows-1.
    QRectF mapBounds(int columns, int rows) const;
    // The smallest column and row ranges whose hexes cover `area`
    // (inclusive, not clipped to the map).
    void coveringRange(const QRectF& area, int& firstColumn, int& lastColumn, int& firstRow,
                       int& lastRow) const;

private:
    double radius_;
    bool shiftEven_;
};

} // namespace tarvik
