// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CounterArt.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace tarvik {

// Paints the map's counters from shapes and keeps the results as pictures. DrawCounter chooses the
// colours, lays out the square in proportion to its width and has DrawUnitSymbol draw the symbol;
// CounterCache calls it only for a look it does not hold yet. The shapes are given as fractions of
// a box, so the same points serve at every size. Whatever is added to the look of a counter must
// also enter the cache's key, or pictures of another look would be returned.
CounterColours SideColours(Side side)
{
    // A blue and an orange that stay apart for every kind of colour
    // blindness; white on the blue and black on the orange both exceed 4.5:1.
    if (side == Side::Allied) return {QColor(0x00, 0x72, 0xB2), QColor(0xFF, 0xFF, 0xFF)};
    return {QColor(0xE6, 0x9F, 0x00), QColor(0x00, 0x00, 0x00)};
}

// Both sides share these colours; the dashed border in DrawCounter is what tells dead units apart
// by side.
CounterColours DeadColours(Side)
{
    return {QColor(0xF4, 0xF4, 0xF4), QColor(0x1A, 0x1A, 0x1A)};
}

namespace {

// (0, 0) is the top left corner and (1, 1) the bottom right; fractions beyond 1 give points
// outside the box.
QPointF at(const QRectF& r, double u, double v)
{
    return {r.left() + u * r.width(), r.top() + v * r.height()};
}

QPolygonF shape(const QRectF& box, std::initializer_list<std::pair<double, double>> points)
{
    QPolygonF p;
    for (const auto& [u, v] : points) p << at(box, u, v);
    return p;
}

// A box of `aspect` (width / height) as large as fits centred in `frame`.
QRectF fitted(const QRectF& frame, double aspect)
{
    double w = frame.width(), h = frame.height();
    // A 30 by 24 frame with aspect 1 is too wide, so the width drops to 24; in a frame too narrow
    // the height gives way instead.
    if (w / h > aspect) w = h * aspect;
    else h = w / aspect;
    return {frame.center().x() - w / 2, frame.center().y() - h / 2, w, h};
}

} // namespace

void DrawUnitSymbol(QPainter& painter, const QRectF& frame, UnitSymbol symbol, const QColor& ink)
{
    // The line grows with the frame, 2 wide at a height of 22, and never gets thinner than 1.
    const double line = std::max(1.0, frame.height() / 11.0);
    QPen pen(ink, line);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF f = frame;

    // Air and naval units have a silhouette instead of a frame.
    if (symbol == UnitSymbol::Air) {
        // The silhouette may stand a tenth of the height above and below the frame: 30 by 20
        // becomes 30 by 24, and the square within it 24 by 24.
        const QRectF box = fitted(f.adjusted(0, -f.height() * 0.1, 0, f.height() * 0.1), 1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPolygon(shape(box, {{0.50, 0.00}, {0.57, 0.08}, {0.57, 0.36}, {1.00, 0.54},
                                        {1.00, 0.64}, {0.57, 0.54}, {0.57, 0.78}, {0.74, 0.90},
                                        {0.74, 0.98}, {0.50, 0.92}, {0.26, 0.98}, {0.26, 0.90},
                                        {0.43, 0.78}, {0.43, 0.54}, {0.00, 0.64}, {0.00, 0.54},
                                        {0.43, 0.36}, {0.43, 0.08}}));
        return;
    }
    if (symbol == UnitSymbol::Naval) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPolygon(shape(f, {{0.00, 0.58}, {1.00, 0.58}, {0.86, 0.92}, {0.12, 0.92}}));
        painter.drawRect(QRectF(at(f, 0.30, 0.36), at(f, 0.66, 0.59)));
        painter.drawRect(QRectF(at(f, 0.44, 0.10), at(f, 0.53, 0.37)));
        return;
    }

    painter.drawRect(f);
    switch (symbol) {
    case UnitSymbol::Infantry:
        painter.drawLine(f.topLeft(), f.bottomRight());
        painter.drawLine(f.topRight(), f.bottomLeft());
        break;
    case UnitSymbol::Armour:
        painter.drawEllipse(f.adjusted(f.width() * 0.16, f.height() * 0.24, -f.width() * 0.16,
                                       -f.height() * 0.24));
        break;
    case UnitSymbol::Recon: painter.drawLine(f.bottomLeft(), f.topRight()); break;
    case UnitSymbol::AntiTank:
        painter.drawPolyline(shape(f, {{0.0, 1.0}, {0.5, 0.0}, {1.0, 1.0}}));
        break;
    case UnitSymbol::Artillery: {
        const double r = f.height() * 0.17;
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(f.center(), r, r);
        break;
    }
    case UnitSymbol::AntiAircraft: {
        // A dome over the bottom edge.
        const QRectF dome(at(f, 0.12, 0.45), at(f, 0.88, 1.55));
        QPainterPath path;
        // Moving to the left end first avoids a line from the origin; the negative sweep then goes
        // clockwise over the top.
        path.arcMoveTo(dome, 180);
        path.arcTo(dome, 180, -180);
        painter.drawPath(path);
        break;
    }
    case UnitSymbol::Fortification:
        // Battlements across the middle.
        painter.drawPolyline(shape(f, {{0.00, 0.62}, {0.20, 0.62}, {0.20, 0.38}, {0.40, 0.38},
                                       {0.40, 0.62}, {0.60, 0.62}, {0.60, 0.38}, {0.80, 0.38},
                                       {0.80, 0.62}, {1.00, 0.62}}));
        break;
    case UnitSymbol::LandTransport: {
        // Two wheels on the bottom edge, an axle between them.
        const double r = f.height() * 0.14;
        painter.drawLine(at(f, 0.30, 0.70), at(f, 0.70, 0.70));
        painter.drawEllipse(at(f, 0.30, 0.70), r, r);
        painter.drawEllipse(at(f, 0.70, 0.70), r, r);
        break;
    }
    // Any other symbol is the bare frame.
    default: break;
    }
}

void DrawCounter(QPainter& painter, const QRectF& square, const MapUnit& unit)
{
    const CounterColours colours = unit.alive ? SideColours(unit.side) : DeadColours(unit.side);
    const double c = square.width();
    painter.save();
    // The square and its border sharp on the pixel grid, the symbol smooth.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.fill);
    painter.drawRect(square);
    if (unit.alive) {
        painter.setPen(QPen(colours.ink, std::max(1.0, c / 28.0)));
    } else {
        // A dead unit keeps its side in the dashed border.
        QPen border(SideColours(unit.side).fill, std::max(1.5, c / 12.0), Qt::DashLine);
        painter.setPen(border);
    }
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its outline, so the rectangle shrinks by half the pen to keep the border
    // inside the square. For a dead unit at 48 pixels the pen is 4 and the inset 2.
    const double inset = painter.pen().widthF() / 2.0;
    painter.drawRect(square.adjusted(inset, inset, -inset, -inset));
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Small counters show their colour and symbol only.
    const bool withText = c >= 16.0;
    // At 40 pixels the frame is 24 by 16 and runs from 4.8 to 20.8 down the square, clear of the
    // text, which starts at 22.4. Without text it is half the height and centred.
    const double frameHeight = withText ? c * 0.40 : c * 0.50;
    const QRectF frame(square.left() + (c - frameHeight * 1.5) / 2.0,
                       square.top() + (withText ? c * 0.12 : c * 0.25), frameHeight * 1.5,
                       frameHeight);
    // Below 8 pixels only the fill and the border remain.
    if (c >= 8.0) DrawUnitSymbol(painter, frame, unit.symbol, colours.ink);

    if (withText) {
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        // At 16 pixels the share of 0.34 rounds to 5, so the lower limit of 6 applies.
        font.setPixelSize(std::max(6, int(std::lround(c * 0.34))));
        painter.setFont(font);
        // Set again because some symbols leave the painter without a pen, and text is drawn with
        // the pen.
        painter.setPen(colours.ink);
        const QRectF text(square.left(), square.top() + c * 0.56, c, c * 0.40);
        painter.drawText(text, Qt::AlignCenter, QString::number(unit.strength));
    }
    painter.restore();
}

// The reference points into the hash, so use or copy the picture before the next call, which may
// insert or clear.
const QPixmap& CounterCache::Picture(const MapUnit& unit, int side, qreal dpr)
{
    // Pictures of one size only are held; callers that alternate between two sizes would empty the
    // cache each time.
    if (side != side_ || dpr != dpr_) {
        pictures_.clear();
        side_ = side;
        dpr_ = dpr;
    }
    // Strength takes bits 0 to 15, the symbol starts at 16, alive is bit 32 and the side bit 40.
    // The cast to quint16 keeps a negative strength from spreading into the upper bits.
    const quint64 key = (quint64(unit.side == Side::Axis) << 40) | (quint64(unit.alive) << 32)
        | (quint64(unit.symbol) << 16) | quint64(quint16(unit.strength));
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return *it;
    // Rounded up to whole pixels: 25 at a ratio of 1.25 is 31.25 and gives 32. The square drawn is
    // then 32 / 1.25 = 25.6, which leaves no transparent edge.
    const int pixels = std::max(1, int(std::ceil(side * dpr)));
    QPixmap picture(pixels, pixels);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    {
        // The painter ends with this block, before the picture is copied into the hash.
        QPainter p(&picture);
        DrawCounter(p, QRectF(0, 0, pixels / dpr, pixels / dpr), unit);
    }
    return *pictures_.insert(key, picture);
}

} // namespace tarvik
