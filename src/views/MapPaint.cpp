// SPDX-License-Identifier: GPL-3.0-or-later
// The map view's painting: the ground, the grid, the counters and their
// stack badges, the marks of the selection and of a drag, the rulers along
// the edges, and the whole map as a picture.
#include "views/MapView.h"

#include "views/MapPaint.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

// Draws the map in layers: background, ground, grid, stacks, then the marks of the selection and
// of a drag. The widget and MapPicture both go through paintMap, which takes the origin and
// geometry as arguments, so the picture can have its own scale and leave out the marks.
// stackLayout decides where the counters and the badge of one hex go; painting uses it, and so
// does Covers for finding the stack under the pointer, so a change there moves both together. The
// rulers share their number painting with the picture.
const QColor OutsideColour(0xC9, 0xC6, 0xBD);
const QColor GroundColour(0xF1, 0xEC, 0xDC);
const QColor GridColour(0xB0, 0xA8, 0x90);
const QColor RulerColour(0xE4, 0xE1, 0xD8);
const QColor RulerText(0x20, 0x20, 0x20);
const QColor MarkDark(0x00, 0x00, 0x00);
const QColor MarkLight(0xFF, 0xFF, 0xFF);

// The smallest of 1, 2, 5, 10, 20, 50, ... at which labels `pitch`
// pixels apart leave `needed` pixels each.
int labelStep(double pitch, double needed)
{
    static const int steps[] = {1, 2, 5, 10, 20, 50, 100, 200};
    // With labels 12 pixels apart and 26 needed, 1 gives 12, 2 gives 24 and 5 gives 60, so every
    // fifth is labelled.
    for (int s : steps)
        if (s * pitch >= needed) return s;
    // Column and row numbers end at 255, so with this step only 0 is a multiple and keeps its
    // label.
    return 256;
}

QFont rulerFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    return f;
}

// The column numbers over the columns of [first, last], in `band`.
void paintColumnNumbers(QPainter& p, const HexGeometry& g, double originX, const QRectF& band,
                        int columns, int highlight)
{
    p.setFont(rulerFont());
    const QFontMetricsF fm(p.font());
    const int step = labelStep(g.columnStep(), fm.horizontalAdvance(QStringLiteral("255")) + 6);
    // One column more on the left, because a hex is wider than the step between columns and its
    // number may still reach into the band.
    const int first = std::max(0, int(std::floor((band.left() - originX) / g.columnStep())) - 1);
    const int last = std::min(columns - 1, int(std::ceil((band.right() - originX) / g.columnStep())));
    for (int c = first; c <= last; ++c) {
        // The highlighted number is drawn even when the step would skip it. Callers pass -1 for
        // none, which no column equals.
        if (c % step != 0 && c != highlight) continue;
        const double x = originX + g.radius() + g.columnStep() * c;
        const QRectF cell(x - 20, band.top(), 40, band.height());
        QFont f = p.font();
        // Set for each number, because the painter's font would otherwise stay bold after the
        // highlighted one.
        f.setBold(c == highlight);
        p.setFont(f);
        p.setPen(RulerText);
        p.drawText(cell, Qt::AlignCenter, QString::number(c));
    }
}

void paintRowNumbers(QPainter& p, const HexGeometry& g, double originY, const QRectF& band, int rows,
                     int highlight)
{
    p.setFont(rulerFont());
    const QFontMetricsF fm(p.font());
    const double h = g.hexHeight();
    const int step = labelStep(h, fm.height() + 2);
    const int first = std::max(0, int(std::floor((band.top() - originY) / h)) - 1);
    const int last = std::min(rows - 1, int(std::ceil((band.bottom() - originY) / h)));
    for (int r = first; r <= last; ++r) {
        if (r % step != 0 && r != highlight) continue;
        // Between the row's place in the upper and the lower columns.
        const double y = originY + h * 0.75 + h * r;
        const QRectF cell(band.left(), y - 10, band.width() - 4, 20);
        QFont f = p.font();
        f.setBold(r == highlight);
        p.setFont(f);
        p.setPen(RulerText);
        p.drawText(cell, Qt::AlignVCenter | Qt::AlignRight, QString::number(r));
    }
}

} // namespace

namespace mapview {

// Sized for 255, the widest number a row can have, plus 10 pixels of room. MapPicture uses the
// same width for its left edge.
int rulerWidth()
{
    return int(std::ceil(QFontMetricsF(rulerFont()).horizontalAdvance(QStringLiteral("255")))) + 10;
}
int rulerHeight() { return int(std::ceil(QFontMetricsF(rulerFont()).height())) + 6; }

} // namespace mapview

using namespace mapview;

MapRuler::MapRuler(MapView* map, Qt::Orientation orientation)
    : QWidget(map), map_(map), orientation_(orientation)
{
    // paintEvent fills the whole widget itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), RulerColour);
    HexCoord hex;
    // The hex counts only when PointerHex returns true; otherwise -1 is passed below and no number
    // is highlighted.
    const bool on = map_->PointerHex(hex);
    // The map's origin in this widget's coordinates.
    const QPointF origin = map_->origin() + map_->viewport()->pos() - pos();
    if (orientation_ == Qt::Horizontal)
        paintColumnNumbers(p, map_->geometry_, origin.x(), rect(), map_->contents_.Columns(),
                           on ? hex.x : -1);
    else
        paintRowNumbers(p, map_->geometry_, origin.y(), rect(), map_->contents_.Rows(),
                        on ? hex.y : -1);
}

// --- Painting -----------------------------------------------------------------------

void MapView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    PaintArea(painter, event->rect());
}

void MapView::PaintArea(QPainter& painter, const QRect& area) const
{
    paintMap(painter, area, origin(), geometry_, true);
}

void MapView::paintMap(QPainter& p, const QRectF& area, QPointF o, const HexGeometry& g,
                       bool marks) const
{
    const int side = counterSideOf(g);
    const int columns = contents_.Columns(), rows = contents_.Rows();
    p.fillRect(area, OutsideColour);
    const QRectF ground = g.mapBounds(columns, rows).translated(o);
    p.fillRect(ground & area, GroundColour);

    // The grid: each hex draws its top and both left edges; the last
    // column, the first and the last row close the outline.
    int c0, c1, r0, r1;
    g.coveringRange(area.translated(-o), c0, c1, r0, r1);
    // The covering range may reach beyond the map, so it is cut to the map's own columns and rows.
    // An area wholly outside leaves an empty range, and the loops then draw nothing.
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, columns - 1);
    r1 = std::min(r1, rows - 1);
    const double r = g.radius(), half = g.hexHeight() / 2.0;
    // Whole pixels: the raster engine draws thin integer lines fastest.
    QVector<QLine> lines;
    // Three lines for each hex, with a little room for those that close the outline. The check
    // keeps an empty range from giving a wrong size.
    if (c1 >= c0 && r1 >= r0) lines.reserve((c1 - c0 + 1) * (r1 - r0 + 1) * 3 + 16);
    for (int c = c0; c <= c1; ++c) {
        for (int row = r0; row <= r1; ++row) {
            const QPointF m = g.centre({c, row}) + o;
            const QPoint left = QPointF(m.x() - r, m.y()).toPoint(), right = QPointF(m.x() + r, m.y()).toPoint();
            const QPoint topLeft = QPointF(m.x() - r / 2, m.y() - half).toPoint();
            const QPoint topRight = QPointF(m.x() + r / 2, m.y() - half).toPoint();
            const QPoint bottomLeft = QPointF(m.x() - r / 2, m.y() + half).toPoint();
            const QPoint bottomRight = QPointF(m.x() + r / 2, m.y() + half).toPoint();
            lines << QLine(topLeft, topRight) << QLine(left, topLeft) << QLine(left, bottomLeft);
            // Inside the map these right-hand edges are drawn by the neighbours as their left
            // edges; here there may be no neighbour to do it.
            if (c == columns - 1 || row == 0) lines << QLine(topRight, right);
            if (c == columns - 1 || row == rows - 1) lines << QLine(right, bottomRight);
            if (row == rows - 1) lines << QLine(bottomLeft, bottomRight);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(GridColour, 0));
    p.drawLines(lines);

    // The counters.
    const auto& stacks = contents_.Stacks();
    for (auto it = stacks.constBegin(); it != stacks.constEnd(); ++it) {
        const HexCoord hex = MapContents::HexOfKey(it.key());
        const QPointF m = g.centre(hex) + o;
        // A stack is skipped only when its centre is farther from the area than a radius plus a
        // counter's side, which leaves room for counters and badges that stick out of the hex.
        const double reach = r + side;
        if (m.x() + reach < area.left() || m.x() - reach > area.right() || m.y() + reach < area.top()
            || m.y() - reach > area.bottom())
            continue;
        paintStack(p, g, hex, o);
    }
    if (!marks) return;

    // The selected unit.
    const MapUnit* sel = contents_.Find(selected_);
    // While the selected counter is being dragged it is not on its hex, so no box is drawn there.
    // Otherwise box 0 is the right one, because the layout puts the selected unit on top.
    if (sel && contents_.IsShown(*sel) && !(dragging_ && dragSlot_ == selected_)) {
        const QRectF box = stackLayout(g, sel->hex, o).counterBox(0, side).adjusted(-3, -3, 3, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        // The wide light line goes under the narrow dark one and leaves a light rim, so that the
        // mark shows on dark and bright counters alike.
        p.setPen(QPen(MarkLight, 4));
        p.drawRect(box);
        p.setPen(QPen(MarkDark, 2));
        p.drawRect(box);
    }

    // A counter on its way.
    if (dragging_) {
        if (const MapUnit* u = contents_.Find(dragSlot_)) {
            // Without a valid target no hex is outlined, but the counter still follows the
            // pointer.
            if (isValidTarget(dragTarget_)) {
                QPolygonF outline = g.corners(dragTarget_).translated(o);
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(MarkLight, 4));
                p.drawPolygon(outline);
                p.setPen(QPen(MarkDark, 2, Qt::DashLine));
                p.drawPolygon(outline);
            }
            const QPixmap& pic = counters_.Picture(*u, side, p.device()->devicePixelRatioF());
            p.drawPixmap(counterAt(dragPos_, side).topLeft(), pic);
        }
    }
}

QRectF MapView::StackLayout::counterBox(int i, int side) const
{
    // Each lower counter lies one step further right and up: with a step of 3, number 2 sits 6
    // pixels right of and 6 above the top one.
    return counterAt(topCentre + QPointF(step * i, -step * i), side);
}

// Tests exactly what paintStack draws, the boxes and the round badge, so a click on a visible part
// finds its stack. A radius of 0 means there is no badge.
bool MapView::StackLayout::Covers(QPointF point, int side) const
{
    for (int i = 0; i < count; ++i)
        if (counterBox(i, side).contains(point)) return true;
    // The outline is one pixel wide, half of it outside the radius.
    const QPointF d = point - badgeCentre;
    const double r = badgeRadius + 0.5;
    return badgeRadius > 0 && d.x() * d.x() + d.y() * d.y() <= r * r;
}

// Puts the top unit first and then the others from the highest slot down, at most three in shown,
// while onHex counts them all. For slots 3, 7, 9 and 12 with 7 selected, shown is 7, 12, 9 and
// onHex is 4. A counter being dragged is neither shown nor counted.
MapView::StackLayout MapView::stackLayout(const HexGeometry& g, HexCoord hex, QPointF o) const
{
    StackLayout layout;
    const std::vector<qint16>& stack = contents_.StackAt(hex);
    const qint16 top = contents_.TopOf(hex, selected_);
    // A counter being dragged is not on its hex.
    if (top != 0 && !(dragging_ && dragSlot_ == top)) layout.shown[layout.count++] = top;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (*it == top || (dragging_ && *it == dragSlot_)) continue;
        ++layout.onHex;
        if (layout.count < 3) layout.shown[layout.count++] = *it;
    }
    // The loop skipped the top unit, so it is counted here, unless it is the one being dragged and
    // is missing from shown.
    if (layout.count > 0 && layout.shown[0] == top) ++layout.onHex;
    const int side = counterSideOf(g);
    // The counters below peek out by a step each, as far as the hex's
    // height leaves room (one pixel at least, so that they still show).
    layout.step = std::max(2.0, side * 0.13);
    if (layout.count > 1)
        layout.step = std::max(1.0, std::min(layout.step, (g.hexHeight() - side) / (layout.count - 1)));
    // The whole stack is centred on the hex, so that on the map's edges it
    // stays inside the map as a single counter does.
    const double spread = layout.step * std::max(0, layout.count - 1);
    // With three counters and a step of 3 the spread is 6: the top one moves 3 left and 3 down,
    // the last ends 3 right and 3 up of the centre.
    layout.topCentre = g.centre(hex) + o + QPointF(-spread / 2.0, spread / 2.0);
    // The number of units on the hex, at the top counter's upper right,
    // kept inside the hex's height with its outline.
    if (layout.onHex >= 2 && side >= 12) {
        const QRectF box = layout.counterBox(0, side);
        const double room = box.top() - (g.centre(hex).y() + o.y() - g.hexHeight() / 2.0);
        // The badge rises 0.7 of its radius above the counter, hence the division; the pixel taken
        // off leaves room for the outline. Side 40 asks for 8.8, but with 5 pixels of room it gets
        // 4 / 0.7, about 5.7. Below 4 it does not shrink, even if the room is less.
        layout.badgeRadius = std::max(4.0, std::min(std::max(6.0, side * 0.22), (room - 1.0) / 0.7));
        layout.badgeCentre = {box.right() - layout.badgeRadius * 0.3, box.top() + layout.badgeRadius * 0.3};
    }
    return layout;
}

// Find cannot return null here: the layout takes its slots from the stacks, which are built from
// the same units.
void MapView::paintStack(QPainter& p, const HexGeometry& g, HexCoord hex, QPointF o) const
{
    const StackLayout layout = stackLayout(g, hex, o);
    const int side = counterSideOf(g);
    const qreal dpr = p.device()->devicePixelRatioF();
    // Bottom to top, the top one last.
    for (int i = layout.count - 1; i >= 0; --i)
        p.drawPixmap(layout.counterBox(i, side).topLeft(),
                     counters_.Picture(*contents_.Find(layout.shown[i]), side, dpr));

    if (layout.badgeRadius > 0) {
        const double radius = layout.badgeRadius;
        const QPointF at = layout.badgeCentre;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(MarkDark, 1));
        p.setBrush(MarkLight);
        p.drawEllipse(at, radius, radius);
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        f.setPixelSize(std::max(7, int(radius * 1.3)));
        p.setFont(f);
        p.drawText(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
                   QString::number(layout.onHex));
    }
}

QImage MapView::MapPicture() const
{
    const int columns = contents_.Columns(), rows = contents_.Rows();
    // A copy, so that making the picture smaller does not touch the zoom of the view.
    HexGeometry g = geometry_;
    QRectF bounds = g.mapBounds(columns, rows);
    const double longest = std::max(bounds.width(), bounds.height()) + 2 * Padding + rulerWidth();
    if (longest > MaxPictureSide) {
        g = HexGeometry(g.radius() * MaxPictureSide / longest, g.shiftEvenColumns());
        bounds = g.mapBounds(columns, rows);
    }
    const int left = rulerWidth(), top = rulerHeight();
    const QSize size(int(std::ceil(bounds.width() + 2 * Padding)) + left,
                     int(std::ceil(bounds.height() + 2 * Padding)) + top);
    QImage picture(size, QImage::Format_RGB32);
    QPainter p(&picture);
    // The grid starts after the rulers and the padding; the same origin goes to the number
    // painting below, which keeps the numbers in line with the hexes.
    const QPointF o(left + Padding, top + Padding);
    paintMap(p, QRectF(left, top, size.width() - left, size.height() - top), o, g, false);
    // Filled after the map and before the numbers, which would otherwise be covered.
    p.fillRect(QRectF(0, 0, size.width(), top), RulerColour);
    p.fillRect(QRectF(0, 0, left, size.height()), RulerColour);
    paintColumnNumbers(p, g, o.x(), QRectF(left, 0, size.width() - left, top), columns, -1);
    paintRowNumbers(p, g, o.y(), QRectF(0, top, left, size.height() - top), rows, -1);
    return picture;
}

} // namespace tarvik
