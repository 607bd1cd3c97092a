// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The counters of the map: a square in its side's colour with a symbol of
// its unit type and its strength. The two side colours are a blue and an
// orange, which a colour-blind player tells apart as well; each carries
// its text and symbol in a colour of at least 4.5:1 contrast. Dead units
// (when shown) are pale counters with a dashed border of their side.

#include "views/MapUnits.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace tarvik {

struct CounterColours {
    QColor fill;
    QColor ink; // text, symbol and border
};

CounterColours SideColours(Side side);
CounterColours DeadColours(Side side);

// Draws the counter of `unit` filling `square`.
void DrawCounter(QPainter& painter, const QRectF& square, const MapUnit& unit);
// Draws the symbol of a unit type within `frame` (a 3:2 box) in `ink`.
void DrawUnitSymbol(QPainter& painter, const QRectF& frame, UnitSymbol symbol, const QColor& ink);

// Counters drawn once per look and size, then copied: a full paint of the
// map copies pictures instead of drawing 413 counters.
class CounterCache {
public:
    // The picture of a counter of `side` pixels (device independent) at the
    // device pixel ratio `dpr`.
    const QPixmap& Picture(const MapUnit& unit, int side, qreal dpr);
    void Clear() { pictures_.clear(); }

private:
    QHash<quint64, QPixmap> pictures_;
    int side_ = 0;
    qreal dpr_ = 0;
};

} // namespace tarvik
