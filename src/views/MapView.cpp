// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/MapView.h"

#include "model/EditDocument.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

// Room around the grid, in pixels.
constexpr double Padding = 12.0;
// Zoom steps: one wheel notch or one Ctrl+plus.
constexpr double ZoomStep = 1.2;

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
    for (int s : steps)
        if (s * pitch >= needed) return s;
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
    const int first = std::max(0, int(std::floor((band.left() - originX) / g.columnStep())) - 1);
    const int last = std::min(columns - 1, int(std::ceil((band.right() - originX) / g.columnStep())));
    for (int c = first; c <= last; ++c) {
        if (c % step != 0 && c != highlight) continue;
        const double x = originX + g.radius() + g.columnStep() * c;
        const QRectF cell(x - 20, band.top(), 40, band.height());
        QFont f = p.font();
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

int rulerWidth()
{
    return int(std::ceil(QFontMetricsF(rulerFont()).horizontalAdvance(QStringLiteral("255")))) + 10;
}
int rulerHeight() { return int(std::ceil(QFontMetricsF(rulerFont()).height())) + 6; }

} // namespace

// The coordinates along the top or the left edge of the view.
class MapRuler : public QWidget {
public:
    MapRuler(MapView* map, Qt::Orientation orientation)
        : QWidget(map), map_(map), orientation_(orientation)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), RulerColour);
        HexCoord hex;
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

private:
    MapView* map_;
    Qt::Orientation orientation_;
};

MapView::MapView(QWidget* parent) : QAbstractScrollArea(parent), geometry_(DefaultZoom)
{
    setObjectName(QStringLiteral("MapView"));
    setAccessibleName(tr("Map"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    topRuler_ = new MapRuler(this, Qt::Horizontal);
    leftRuler_ = new MapRuler(this, Qt::Vertical);
    setViewportMargins(rulerWidth(), rulerHeight(), 0, 0);
    horizontalScrollBar()->setSingleStep(int(DefaultZoom));
    verticalScrollBar()->setSingleStep(int(DefaultZoom));
    updateScrollBars();
}

MapView::~MapView() = default;

// --- Contents ------------------------------------------------------------------

void MapView::SetDocument(const EditDocument* doc)
{
    doc_ = doc;
    Reload();
}

void MapView::Reload()
{
    if (doc_) contents_.Collect(*doc_);
    else contents_.SetUnits({});
    layoutChanged();
}

void MapView::UnitChanged(qint16 slot)
{
    if (!doc_) return;
    contents_.Update(*doc_, slot);
    layoutChanged();
}

void MapView::SetUnits(std::vector<MapUnit> units)
{
    doc_ = nullptr;
    contents_.SetUnits(std::move(units));
    layoutChanged();
}

void MapView::layoutChanged()
{
    if (dragging_ && !contents_.Find(dragSlot_)) endDrag();
    updateScrollBars();
    viewport()->update();
    topRuler_->update();
    leftRuler_->update();
    emit noteChanged();
}

// --- Selection -----------------------------------------------------------------

void MapView::SelectUnit(qint16 slot, bool centre)
{
    selected_ = slot;
    if (centre) CentreOn(slot);
    viewport()->update();
    emit noteChanged();
}

void MapView::CentreOn(qint16 slot)
{
    const MapUnit* u = contents_.Find(slot);
    if (!u || !contents_.IsShown(*u)) return;
    const QPointF c = geometry_.centre(u->hex);
    horizontalScrollBar()->setValue(int(std::lround(Padding + c.x() - viewport()->width() / 2.0)));
    verticalScrollBar()->setValue(int(std::lround(Padding + c.y() - viewport()->height() / 2.0)));
}

// --- Layout and zoom ------------------------------------------------------------

void MapView::SetShiftEvenColumns(bool on)
{
    if (on == geometry_.shiftEvenColumns()) return;
    geometry_ = HexGeometry(geometry_.radius(), on);
    layoutChanged();
}

void MapView::SetShowDead(bool on)
{
    contents_.SetShowDead(on);
    layoutChanged();
}

void MapView::SetZoom(double radius, QPointF anchor)
{
    radius = std::clamp(radius, MinZoom, MaxZoom);
    if (radius == geometry_.radius()) return;
    const QPointF mapPoint = (anchor - origin()) / geometry_.radius();
    geometry_ = HexGeometry(radius, geometry_.shiftEvenColumns());
    updateScrollBars();
    // The same map point under the anchor again.
    horizontalScrollBar()->setValue(int(std::lround(Padding + mapPoint.x() * radius - anchor.x())));
    verticalScrollBar()->setValue(int(std::lround(Padding + mapPoint.y() * radius - anchor.y())));
    horizontalScrollBar()->setSingleStep(std::max(1, int(radius)));
    verticalScrollBar()->setSingleStep(std::max(1, int(radius)));
    viewport()->update();
    topRuler_->update();
    leftRuler_->update();
    emit zoomChanged(radius);
}

void MapView::SetZoom(double radius) { SetZoom(radius, QRectF(viewport()->rect()).center()); }

QPointF MapView::zoomAnchor() const
{
    // The selected unit in sight stays where it is, so that zooming in on
    // it never loses it.
    const MapUnit* sel = contents_.Find(selected_);
    const QRectF view = viewport()->rect();
    if (sel && contents_.IsShown(*sel) && view.contains(CentreOf(sel->hex))) return CentreOf(sel->hex);
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    if (view.contains(pointer)) return pointer;
    return view.center();
}

void MapView::ZoomIn() { SetZoom(Zoom() * ZoomStep, zoomAnchor()); }
void MapView::ZoomOut() { SetZoom(Zoom() / ZoomStep, zoomAnchor()); }

void MapView::FitAll()
{
    HexCoord tl, br;
    if (!contents_.UnitsExtent(tl, br)) return;
    // The extent in hex radii: columns 1.5 apart plus a hex's width, rows
    // sqrt(3) apart plus the lowering and a hex's height.
    const double wide = 1.5 * (br.x - tl.x) + 2.0 + 1.0;
    const double high = std::sqrt(3.0) * ((br.y - tl.y) + 1.5) + 1.0;
    const double room = 2 * Padding;
    const double radius = std::clamp(std::min((viewport()->width() - room) / wide,
                                              (viewport()->height() - room) / high),
                                     MinZoom, MaxZoom);
    const bool changed = radius != geometry_.radius();
    geometry_ = HexGeometry(radius, geometry_.shiftEvenColumns());
    updateScrollBars();
    const QPointF a = geometry_.centre(tl), b = geometry_.centre(br);
    const QPointF mid = (a + b) / 2.0;
    horizontalScrollBar()->setValue(int(std::lround(Padding + mid.x() - viewport()->width() / 2.0)));
    verticalScrollBar()->setValue(int(std::lround(Padding + mid.y() - viewport()->height() / 2.0)));
    viewport()->update();
    topRuler_->update();
    leftRuler_->update();
    if (changed) emit zoomChanged(radius);
}

// --- Coordinates ------------------------------------------------------------------

QSizeF MapView::contentSize() const
{
    const QRectF b = geometry_.mapBounds(contents_.Columns(), contents_.Rows());
    return {b.width() + 2 * Padding, b.height() + 2 * Padding};
}

QPointF MapView::origin() const
{
    return {Padding - horizontalScrollBar()->value(), Padding - verticalScrollBar()->value()};
}

void MapView::updateScrollBars()
{
    // Beyond the map's size, the view scrolls as far as it takes to bring
    // any hex into its middle.
    const QSizeF cs = contentSize();
    const QSize vs = viewport()->size();
    const double r = geometry_.radius();
    auto range = [r](QScrollBar* bar, double content, int view) {
        const double toMiddleFirst = Padding + r - view / 2.0;
        const double toMiddleLast = content - Padding - r - view / 2.0;
        bar->setRange(int(std::floor(std::min(0.0, toMiddleFirst))),
                      int(std::ceil(std::max({0.0, content - view, toMiddleLast}))));
        bar->setPageStep(view);
    };
    range(horizontalScrollBar(), cs.width(), vs.width());
    range(verticalScrollBar(), cs.height(), vs.height());
}

HexCoord MapView::HexAt(QPointF viewportPoint) const
{
    return geometry_.hexAt(viewportPoint - origin());
}

QPointF MapView::CentreOf(HexCoord hex) const { return origin() + geometry_.centre(hex); }

bool MapView::PointerHex(HexCoord& hex) const
{
    if (!pointerInside_) return false;
    hex = pointerHex_;
    return true;
}

bool MapView::isValidTarget(HexCoord hex) const
{
    return hex.x >= 0 && hex.y >= 0 && hex.x <= kMapMaxCoord && hex.y <= kMapMaxCoord;
}

namespace {
// A counter is a square a little wider than a hex's radius.
int counterSideOf(const HexGeometry& g) { return std::max(3, int(std::lround(g.radius() * 1.15))); }
QRectF counterAt(QPointF centre, int side)
{
    const double c = side;
    return {std::round(centre.x() - c / 2.0), std::round(centre.y() - c / 2.0), c, c};
}
} // namespace

int MapView::counterSide() const { return counterSideOf(geometry_); }

QRectF MapView::counterRect(QPointF centre) const { return counterAt(centre, counterSide()); }

QRectF MapView::stackArea(HexCoord hex) const
{
    const QPointF c = CentreOf(hex);
    const double r = geometry_.radius();
    const double extra = counterSide() * 0.4 + 4;
    return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).adjusted(-extra, -extra, extra, extra);
}

// --- Texts ------------------------------------------------------------------------

QString MapView::StatusText(HexCoord hex) const
{
    QString text = tr("X-Coord. %1  Y-Coord. %2").arg(hex.x).arg(hex.y);
    const std::vector<qint16>& stack = contents_.StackAt(hex);
    if (stack.empty()) return text;
    QStringList names;
    const qint16 top = contents_.TopOf(hex, selected_);
    names << contents_.Find(top)->name;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it != top) names << contents_.Find(*it)->name;
    return text + QStringLiteral("  \u2014  ") + names.join(QStringLiteral(", "));
}

QString MapView::OffMapNote() const
{
    QStringList parts;
    const MapUnit* sel = contents_.Find(selected_);
    if (sel && !isValidTarget(sel->hex))
        parts << tr("%1 lies outside the map (X-Coord. %2  Y-Coord. %3)")
                     .arg(sel->name)
                     .arg(sel->hex.x)
                     .arg(sel->hex.y);
    const int off = contents_.OffMapCount();
    if (off == 1) parts << tr("1 unit outside the map");
    else if (off > 1) parts << tr("%1 units outside the map").arg(off);
    return parts.join(QStringLiteral("  \u2014  "));
}

QString MapView::ToolTipText(HexCoord hex) const
{
    const std::vector<qint16>& stack = contents_.StackAt(hex);
    if (stack.empty()) return {};
    std::vector<qint16> order;
    const qint16 top = contents_.TopOf(hex, selected_);
    order.push_back(top);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it != top) order.push_back(*it);
    QStringList parts;
    for (const qint16 slot : order) {
        const MapUnit* u = contents_.Find(slot);
        parts << tr("<b>%1</b><br>%2<br>Strength %3<br>Experience %4")
                     .arg(u->name.toHtmlEscaped(), u->className.toHtmlEscaped())
                     .arg(u->strength)
                     .arg(u->experience);
    }
    return QStringLiteral("<p style='white-space:pre'>") + parts.join(QStringLiteral("<hr>"))
        + QStringLiteral("</p>");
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
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, columns - 1);
    r1 = std::min(r1, rows - 1);
    const double r = g.radius(), half = g.hexHeight() / 2.0;
    // Whole pixels: the raster engine draws thin integer lines fastest.
    QVector<QLine> lines;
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
        const double reach = r + side;
        if (m.x() + reach < area.left() || m.x() - reach > area.right() || m.y() + reach < area.top()
            || m.y() - reach > area.bottom())
            continue;
        paintStack(p, g, hex, o);
    }
    if (!marks) return;

    // The selected unit.
    const MapUnit* sel = contents_.Find(selected_);
    if (sel && contents_.IsShown(*sel) && !(dragging_ && dragSlot_ == selected_)) {
        const QRectF box = counterAt(g.centre(sel->hex) + o, side).adjusted(-3, -3, 3, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(MarkLight, 4));
        p.drawRect(box);
        p.setPen(QPen(MarkDark, 2));
        p.drawRect(box);
    }

    // A counter on its way.
    if (dragging_) {
        if (const MapUnit* u = contents_.Find(dragSlot_)) {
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

void MapView::paintStack(QPainter& p, const HexGeometry& g, HexCoord hex, QPointF o) const
{
    const std::vector<qint16>& stack = contents_.StackAt(hex);
    const qint16 top = contents_.TopOf(hex, selected_);
    // Bottom to top, the top one last; a counter being dragged is not here.
    qint16 order[3];
    int n = 0;
    int onHex = 0;
    const bool topHere = !(dragging_ && dragSlot_ == top);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (*it == top || (dragging_ && *it == dragSlot_)) continue;
        ++onHex;
        if (n < (topHere ? 2 : 3)) order[n++] = *it;
    }
    if (topHere) ++onHex;
    const int side = counterSideOf(g);
    const qreal dpr = p.device()->devicePixelRatioF();
    const double step = std::max(2.0, side * 0.13);
    const QPointF m = g.centre(hex) + o;
    // The ones below peek out to the upper right.
    const int below = n;
    for (int i = below - 1; i >= 0; --i) {
        const double shift = step * (i + (topHere ? 1 : 0));
        p.drawPixmap(counterAt(m + QPointF(shift, -shift), side).topLeft(),
                     counters_.Picture(*contents_.Find(order[i]), side, dpr));
    }
    if (topHere)
        p.drawPixmap(counterAt(m, side).topLeft(), counters_.Picture(*contents_.Find(top), side, dpr));

    // The number of units on the hex, at the top counter's upper right.
    if (onHex >= 2 && side >= 12) {
        const QRectF box = counterAt(m, side);
        const double radius = std::max(6.0, side * 0.22);
        const QPointF at(box.right() - radius * 0.3, box.top() + radius * 0.3);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(MarkDark, 1));
        p.setBrush(MarkLight);
        p.drawEllipse(at, radius, radius);
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        f.setPixelSize(std::max(7, int(radius * 1.3)));
        p.setFont(f);
        p.drawText(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
                   QString::number(onHex));
    }
}

QImage MapView::MapPicture() const
{
    const int columns = contents_.Columns(), rows = contents_.Rows();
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
    const QPointF o(left + Padding, top + Padding);
    paintMap(p, QRectF(left, top, size.width() - left, size.height() - top), o, g, false);
    p.fillRect(QRectF(0, 0, size.width(), top), RulerColour);
    p.fillRect(QRectF(0, 0, left, size.height()), RulerColour);
    paintColumnNumbers(p, g, o.x(), QRectF(left, 0, size.width() - left, top), columns, -1);
    paintRowNumbers(p, g, o.y(), QRectF(0, top, left, size.height() - top), rows, -1);
    return picture;
}

// --- Events -------------------------------------------------------------------------

void MapView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    placeRulers();
}

void MapView::placeRulers()
{
    const QRect v = viewport()->geometry();
    topRuler_->setGeometry(v.left(), v.top() - rulerHeight(), v.width(), rulerHeight());
    leftRuler_->setGeometry(v.left() - rulerWidth(), v.top(), rulerWidth(), v.height());
}

void MapView::scrollContentsBy(int, int)
{
    viewport()->update();
    topRuler_->update();
    leftRuler_->update();
}

bool MapView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = dragging_ ? QString() : ToolTipText(HexAt(help->pos()));
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, viewport(), stackArea(HexAt(help->pos())).toRect());
        }
        return true;
    }
    case QEvent::Leave: setPointer({}, false); break;
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void MapView::setPointer(QPointF viewportPoint, bool inside)
{
    HexCoord hex;
    if (inside) {
        hex = HexAt(viewportPoint);
        inside = hex.x >= 0 && hex.y >= 0 && hex.x < contents_.Columns() && hex.y < contents_.Rows();
    }
    if (inside == pointerInside_ && (!inside || hex == pointerHex_)) return;
    pointerInside_ = inside;
    pointerHex_ = hex;
    topRuler_->update();
    leftRuler_->update();
    emit pointerHexChanged();
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    pressPos_ = event->position().toPoint();
    const HexCoord hex = HexAt(event->position());
    const std::vector<qint16>& stack = contents_.StackAt(hex);
    if (stack.empty()) {
        press_ = Press::Pan;
        panStart_ = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
        return;
    }
    press_ = Press::OnUnit;
    cycleOnRelease_ = std::find(stack.begin(), stack.end(), selected_) != stack.end();
    if (!cycleOnRelease_) {
        const qint16 top = contents_.TopOf(hex, 0);
        selected_ = top;
        viewport()->update(stackArea(hex).toAlignedRect());
        emit noteChanged();
        emit unitClicked(top);
    }
    dragSlot_ = selected_;
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    setPointer(pos, true);
    if (!(event->buttons() & Qt::LeftButton) || press_ == Press::None) return;
    if (press_ == Press::Pan) {
        const QPoint d = pos.toPoint() - pressPos_;
        horizontalScrollBar()->setValue(panStart_.x() - d.x());
        verticalScrollBar()->setValue(panStart_.y() - d.y());
        return;
    }
    if (!dragging_) {
        if ((pos.toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance()) return;
        const MapUnit* u = contents_.Find(dragSlot_);
        if (!u) return;
        dragging_ = true;
        cycleOnRelease_ = false;
        dragPos_ = pos;
        dragTarget_ = u->hex;
        viewport()->setCursor(Qt::ClosedHandCursor);
        viewport()->update(stackArea(u->hex).toAlignedRect());
    }
    // Only what changed is painted again: the counter's old and new place
    // and the old and new target hex.
    const QRectF before = counterRect(dragPos_).adjusted(-2, -2, 2, 2);
    const HexCoord oldTarget = dragTarget_;
    dragPos_ = pos;
    dragTarget_ = HexAt(pos);
    QRegion dirty(before.toAlignedRect());
    dirty += counterRect(dragPos_).adjusted(-2, -2, 2, 2).toAlignedRect();
    if (!(oldTarget == dragTarget_)) {
        dirty += stackArea(oldTarget).toAlignedRect();
        dirty += stackArea(dragTarget_).toAlignedRect();
    }
    viewport()->update(dirty);
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const Press was = press_;
    press_ = Press::None;
    if (was != Press::OnUnit) return;
    if (dragging_) {
        const qint16 slot = dragSlot_;
        const HexCoord target = HexAt(event->position());
        const MapUnit* u = contents_.Find(slot);
        const bool moved = u && isValidTarget(target) && !(target == u->hex);
        endDrag();
        if (moved) emit moveRequested(slot, target.x, target.y);
        return;
    }
    if (cycleOnRelease_) {
        cycleOnRelease_ = false;
        const HexCoord hex = HexAt(event->position());
        const qint16 next = contents_.NextToSelect(hex, selected_);
        if (next != 0 && next != selected_) {
            selected_ = next;
            viewport()->update(stackArea(hex).toAlignedRect());
            emit unitClicked(next);
        }
    }
}

void MapView::endDrag()
{
    if (!dragging_) return;
    dragging_ = false;
    viewport()->unsetCursor();
    viewport()->update();
}

void MapView::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    SetZoom(Zoom() * std::pow(ZoomStep, notches), event->position());
    event->accept();
}

void MapView::moveSelectedBy(int dx, int dy)
{
    const MapUnit* u = contents_.Find(selected_);
    if (!u || !contents_.IsShown(*u)) return;
    const HexCoord to{u->hex.x + dx, u->hex.y + dy};
    if (!isValidTarget(to)) return;
    emit moveRequested(u->slot, to.x, to.y);
}

void MapView::chooseNextUnit(bool forward)
{
    std::vector<qint16> shown;
    for (const MapUnit& u : contents_.Units())
        if (contents_.IsShown(u)) shown.push_back(u.slot);
    if (shown.empty()) return;
    std::sort(shown.begin(), shown.end());
    auto at = std::find(shown.begin(), shown.end(), selected_);
    qint16 next = 0;
    if (at == shown.end()) next = forward ? shown.front() : shown.back();
    else if (forward) next = std::next(at) == shown.end() ? shown.front() : *std::next(at);
    else next = at == shown.begin() ? shown.back() : *std::prev(at);
    SelectUnit(next, true);
    emit unitClicked(next);
}

bool MapView::event(QEvent* event)
{
    // The map is the only control of its window: Tab walks its units
    // instead of the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool tab = key->key() == Qt::Key_Tab && mods == Qt::NoModifier;
        const bool backtab = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
        if (tab || backtab) {
            chooseNextUnit(tab);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void MapView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::AltModifier) {
        switch (event->key()) {
        case Qt::Key_Left: moveSelectedBy(-1, 0); return;
        case Qt::Key_Right: moveSelectedBy(1, 0); return;
        case Qt::Key_Up: moveSelectedBy(0, -1); return;
        case Qt::Key_Down: moveSelectedBy(0, 1); return;
        default: break;
        }
    }
    if (mods & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: ZoomIn(); return;
        case Qt::Key_Minus: ZoomOut(); return;
        case Qt::Key_0: FitAll(); return;
        default: break;
        }
    }
    if (event->key() == Qt::Key_Escape && dragging_) {
        press_ = Press::None;
        endDrag();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace tarvik
