// SPDX-License-Identifier: GPL-3.0-or-later
// The map view's mouse and keys: tooltips and the hex under the pointer,
// clicks that select, drags that move a counter or the view, wheel and
// keyboard zoom, Alt+arrow moves and Tab through the units.
#include "views/MapView.h"

#include "views/MapPaint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tarvik {

using namespace mapview;

// Turns mouse, wheel and key events into a new selection, scroll position or zoom, and into
// signals for the rest of the program. A press sets press_ to panning or to a unit; moves then
// scroll, or start a drag once the pointer has gone far enough; the release asks for a move or
// steps through the stack. The code here only reads contents_: a move is announced by
// moveRequested, not carried out. While dragging_ is set, tooltips stay hidden.
bool MapView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        const HexCoord hex = stackHexAt(help->pos());
        const QString text = dragging_ ? QString() : ToolTipText(hex);
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // The rectangle lets Qt hide the tip by itself once the pointer leaves the stack's
            // area.
            QToolTip::showText(help->globalPos(), text, viewport(), stackArea(hex).toRect());
        }
        return true;
    }
    case QEvent::Leave: setPointer({}, false); break;
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// pointerHex_ means something only while pointerInside_ is true: a point beyond the last column or
// row counts as outside, yet its hex is still stored.
void MapView::setPointer(QPointF viewportPoint, bool inside)
{
    HexCoord hex;
    if (inside) {
        hex = HexAt(viewportPoint);
        inside = hex.x >= 0 && hex.y >= 0 && hex.x < contents_.Columns() && hex.y < contents_.Rows();
    }
    // Moves within one hex, or from one outside point to another, end here, so they neither
    // repaint the rulers nor emit a signal.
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
    const HexCoord hex = stackHexAt(event->position());
    pressHex_ = hex;
    const std::vector<qint16>& stack = contents_.StackAt(hex);
    if (stack.empty()) {
        press_ = Press::Pan;
        panStart_ = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
        return;
    }
    press_ = Press::OnUnit;
    // If the selected unit already stands here, the press changes nothing yet, because it may
    // become a drag of that unit. Only a release without a drag steps on to the next one.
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
        // Measured from the press, not from the last move, so nothing adds up when a bar stops at
        // its end. Pressed at x 300 with the bar at 120, a pointer at 280 gives 120 + 20 = 140.
        horizontalScrollBar()->setValue(panStart_.x() - d.x());
        verticalScrollBar()->setValue(panStart_.y() - d.y());
        return;
    }
    if (!dragging_) {
        // Shorter movements still count as a click. With a distance of 10, moving 6 right and 3
        // down gives 9 and starts no drag.
        if ((pos.toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance()) return;
        const MapUnit* u = contents_.Find(dragSlot_);
        if (!u) return;
        dragging_ = true;
        cycleOnRelease_ = false;
        dragPos_ = pos;
        // The drag starts with the unit's own hex as target, so the comparison below has a real
        // old target on the first move too.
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
        // The drag ends before the signal goes out, so that receivers find the view at rest. Slot
        // and target are local copies and outlive it; a drop on the unit's own hex or an invalid
        // target only ends the drag.
        endDrag();
        if (moved) emit moveRequested(slot, target.x, target.y);
        return;
    }
    if (cycleOnRelease_) {
        cycleOnRelease_ = false;
        const HexCoord hex = pressHex_;
        const qint16 next = contents_.NextToSelect(hex, selected_);
        // In a stack of 3, 7 and 9 with 9 selected, next is 3. A unit alone on its hex gets itself
        // back, and nothing happens.
        if (next != 0 && next != selected_) {
            selected_ = next;
            viewport()->update(stackArea(hex).toAlignedRect());
            emit unitClicked(next);
        }
    }
}

// A hex with its own stack wins outright. Otherwise the hexes around it are tried column by
// column, and the first stack whose drawn counters or badge cover the point is taken; StackAt
// gives an empty stack for negative coordinates, so the map's edge needs no check.
HexCoord MapView::stackHexAt(QPointF viewportPoint) const
{
    const HexCoord hex = HexAt(viewportPoint);
    if (!contents_.StackAt(hex).empty()) return hex;
    // The counters below the top one and the badge peek out of their hex
    // a little.
    const QPointF o = origin();
    const int side = counterSide();
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const HexCoord near{hex.x + dx, hex.y + dy};
            if (contents_.StackAt(near).empty()) continue;
            if (stackLayout(geometry_, near, o).Covers(viewportPoint, side)) return near;
        }
    }
    return hex;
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
    // Qt reports 120 per wheel notch. Finer devices send less: 60 is half a notch and zooms by the
    // square root of ZoomStep, about 1.095.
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
    // A selection that is not among the shown units starts at the first or the last. Otherwise the
    // walk goes round: with 2, 5 and 9 shown, forward from 9 leads to 2.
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
        // Shift+Tab may arrive as Backtab or as Tab with Shift held, so both are accepted.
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
    // Control may come with other modifiers here, since plus needs Shift on many keyboards.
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
        // With press_ cleared, the button's later release returns early and asks for no move.
        press_ = Press::None;
        endDrag();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace tarvik
