// SPDX-License-Identifier: GPL-3.0-or-later
// The map view's widget: its contents, selection, zoom and scrolling, where
// things are in the viewport, and the texts of the status line, the
// tooltips and the off-map note. Painting is in MapPaint.cpp, the mouse and
// the keys in MapInput.cpp.
#include "views/MapView.h"

#include "model/EditDocument.h"
#include "views/MapPaint.h"

#include <QCursor>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tarvik {

using namespace mapview;

// Shows the units in contents_ at the places geometry_ gives them. A change of units or column
// layout ends in layoutChanged, which refits the scroll ranges, asks for a repaint and emits
// noteChanged; a zoom refits the ranges itself and then sets the scroll position. That position is
// kept in the scroll bars alone: origin() derives from it the offset that HexAt and CentreOf use
// between viewport and map. The ranges must be refitted before a scroll value is set, because
// QScrollBar clamps values to its range.
MapView::MapView(QWidget* parent) : QAbstractScrollArea(parent), geometry_(DefaultZoom)
{
    setObjectName(QStringLiteral("MapView"));
    setAccessibleName(tr("Map"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the hex under the
    // pointer could not be followed.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before painting, so the paint code has to cover every pixel
    // of the exposed area.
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
    // SetUnits drops the document, so a Reload after it empties the view.
    if (doc_) contents_.Collect(*doc_);
    else contents_.SetUnits({});
    layoutChanged();
}

void MapView::UnitChanged(qint16 slot)
{
    // After SetUnits there is no document to read the slot from, and the given units stay as they
    // are.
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
    // An update can remove the unit being dragged, so the drag ends before anything is repainted.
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
    // The slot is stored unchecked. It may name no listed unit, so code that looks it up with Find
    // must test for null.
    selected_ = slot;
    if (centre) CentreOn(slot);
    viewport()->update();
    emit noteChanged();
}

void MapView::CentreOn(qint16 slot)
{
    const MapUnit* u = contents_.Find(slot);
    // The scroll position stays when the slot is not listed or its unit is not shown.
    if (!u || !contents_.IsShown(*u)) return;
    const QPointF c = geometry_.centre(u->hex);
    // Solves origin() + c = middle of the viewport for the scroll value. With c.x() at 500 and a
    // viewport 800 wide, the value is Padding + 100.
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
    // Clamping comes before the comparison, so a further zoom in at MaxZoom returns here and emits
    // no zoomChanged.
    radius = std::clamp(radius, MinZoom, MaxZoom);
    if (radius == geometry_.radius()) return;
    // Measured in hex radii, the point does not depend on the zoom. It must be taken before
    // geometry_ and the scroll values change. A point 220 pixels into the map at radius 22 is 10
    // radii in; at radius 44 it lies at 440, so the scroll value grows by 220.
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
    // QCursor::pos() is in screen coordinates, while anchors are in viewport coordinates.
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    if (view.contains(pointer)) return pointer;
    return view.center();
}

void MapView::ZoomIn() { SetZoom(Zoom() * ZoomStep, zoomAnchor()); }
void MapView::ZoomOut() { SetZoom(Zoom() / ZoomStep, zoomAnchor()); }

void MapView::FitAll()
{
    HexCoord tl, br;
    // With no extent to fit, zoom and position stay as they are.
    if (!contents_.UnitsExtent(tl, br)) return;
    // The extent in hex radii: columns 1.5 apart plus a hex's width, rows
    // sqrt(3) apart plus the lowering and a hex's height.
    const double wide = 1.5 * (br.x - tl.x) + 2.0 + 1.0;
    // For hexes (0, 0) to (10, 10), wide is 18 and high about 20.9. With 900 pixels of room each
    // way that allows radii of 50 and about 43, and the smaller one is taken so that both
    // directions fit.
    const double high = std::sqrt(3.0) * ((br.y - tl.y) + 1.5) + 1.0;
    const double room = 2 * Padding;
    // A viewport smaller than the padding gives a negative radius, which the clamp raises to
    // MinZoom.
    const double radius = std::clamp(std::min((viewport()->width() - room) / wide,
                                              (viewport()->height() - room) / high),
                                     MinZoom, MaxZoom);
    // Compared before geometry_ is replaced. The position is set in either case, but zoomChanged
    // is emitted only for a new radius.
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
    // At scroll value 0, map pixel 0 lies Padding inside the viewport. Negative values, which
    // updateScrollBars allows, move it further in.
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
        // If Padding + r is 40, the content 1000 and the view 800, the first limit is -360 and the
        // last 560, so the bar runs from -360 to 560. Including 0 and content - view keeps the
        // map's edges reachable in a small view, and floor and ceil round outwards.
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
    // `hex` is left untouched here, so callers must test the result before using it.
    if (!pointerInside_) return false;
    hex = pointerHex_;
    return true;
}

bool MapView::isValidTarget(HexCoord hex) const
{
    return hex.x >= 0 && hex.y >= 0 && hex.x <= kMapMaxCoord && hex.y <= kMapMaxCoord;
}

int MapView::counterSide() const { return counterSideOf(geometry_); }

QRectF MapView::counterRect(QPointF centre) const { return counterAt(centre, counterSide()); }

QRectF MapView::stackArea(HexCoord hex) const
{
    const QPointF c = CentreOf(hex);
    const double r = geometry_.radius();
    // The lower counters of a stack stick out beyond the hex, hence a margin on each side. At
    // radius 22 and a counter side of 30 it is 16 pixels, giving an area 76 pixels square.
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
    // The top unit depends on the selection, so it is named first and skipped in the loop, which
    // walks the rest from the stack's end. Find's result is used unchecked: each slot in a stack
    // must be a listed unit.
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
    // The count is added independently of the selected unit's part. When neither applies, the
    // joined text is empty.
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
        // The text is rich text, so a "<" in a unit or class name has to be escaped or it would be
        // read as a tag.
        parts << tr("<b>%1</b><br>%2<br>Strength %3<br>Experience %4")
                     .arg(u->name.toHtmlEscaped(), u->className.toHtmlEscaped())
                     .arg(u->strength)
                     .arg(u->experience);
    }
    return QStringLiteral("<p style='white-space:pre'>") + parts.join(QStringLiteral("<hr>"))
        + QStringLiteral("</p>");
}

// --- Widget events -----------------------------------------------------------------

void MapView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The ranges depend on the viewport's size, so they are refitted after each resize.
    updateScrollBars();
    placeRulers();
}

void MapView::placeRulers()
{
    // The rulers are children of the scroll area, not of the viewport. They lie in the margins set
    // in the constructor, so their places follow from the viewport's geometry in its parent.
    const QRect v = viewport()->geometry();
    topRuler_->setGeometry(v.left(), v.top() - rulerHeight(), v.width(), rulerHeight());
    leftRuler_->setGeometry(v.left() - rulerWidth(), v.top(), rulerWidth(), v.height());
}

void MapView::scrollContentsBy(int, int)
{
    // The base class is not called: the whole viewport is repainted at the new origin(), and the
    // rulers, being separate widgets, need their own update.
    viewport()->update();
    topRuler_->update();
    leftRuler_->update();
}

} // namespace tarvik
