// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/SideList.h"

#include "windows/Resources.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>

namespace tarvik {

// ---------------------------------------------------------------------------
// Drawing an entry.

namespace {
// The marker with its top-left colour made transparent, so that the entry's
// background shows through where the picture has that colour.
QImage transparentMarker(const QImage& source)
{
    QImage img = source.convertToFormat(QImage::Format_ARGB32);
    if (img.isNull()) return img;
    const QRgb key = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
    return img;
}
} // namespace

SideListDelegate::SideListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , alive_(transparentMarker(MarkerImage(false)))
    , dead_(transparentMarker(MarkerImage(true)))
{
}

void SideListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->fillRect(r, option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    const QImage& marker = index.data(DeadRole).toBool() ? dead_ : alive_;
    painter->drawImage(QPoint(r.left(), r.top() + 2), marker);
    const int markerWidth = marker.isNull() ? 13 : marker.width();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect text = textRect(r, markerWidth);
    // A name wider than the list ends in an ellipsis instead of being cut
    // off at the edge; its tooltip shows it whole.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      QFontMetrics(option.font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                           text.width()));
    if (option.state & QStyle::State_HasFocus) {
        // On the selection's colour the dots take the selected text's colour,
        // so that a focused list shows its focus also where it is selected.
        painter->setPen(QPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text), 1,
                             Qt::DotLine));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QRect SideListDelegate::textRect(const QRect& entry, int markerWidth)
{
    return {entry.left() + markerWidth + MarkerGap, entry.top(), entry.width() - markerWidth - MarkerGap,
            entry.height()};
}

bool SideListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip && index.isValid()) {
        const QString name = index.data(Qt::DisplayRole).toString();
        const int markerWidth = alive_.isNull() ? 13 : alive_.width();
        if (QFontMetrics(option.font).horizontalAdvance(name) > textRect(option.rect, markerWidth).width()) {
            QToolTip::showText(event->globalPos(), name, view, option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize SideListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
}

// ---------------------------------------------------------------------------
// The list.

SideList::SideList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new SideListDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SideList::selectionChangedByAnyone);
}

void SideList::addUnit(const QString& name, qint16 slot, bool alive)
{
    auto* item = new QListWidgetItem(name);
    item->setData(SlotRole, slot);
    item->setData(DeadRole, !alive);
    setAccessibleEntry(item);
    item->setSizeHint(QSize(0, SideListDelegate::ItemHeight));
    const QSignalBlocker block(selectionModel());
    rowOfSlot_.insert(slot, count());
    slots_.push_back(slot);
    addItem(item);
}

void SideList::clearUnits()
{
    programSelecting_ = true;
    clear();
    rowOfSlot_.clear();
    slots_.clear();
    programSelecting_ = false;
}

int SideList::rowOfSlot(qint16 slot) const
{
    return rowOfSlot_.value(slot, -1);
}

qint16 SideList::slotAt(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? qint16(it->data(SlotRole).toInt()) : qint16(0);
}

std::vector<qint16> SideList::allSlots() const
{
    return slots_;
}

qint16 SideList::selectedSlot() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? qint16(0) : qint16(selected.first()->data(SlotRole).toInt());
}

bool SideList::setDead(qint16 slot, bool dead)
{
    QListWidgetItem* it = item(rowOfSlot(slot));
    if (!it) return false;
    it->setData(DeadRole, dead);
    setAccessibleEntry(it);
    return true;
}

void SideList::setAccessibleEntry(QListWidgetItem* item)
{
    // The dead marker is a picture; a screen reader hears it in words.
    const QString name = item->text();
    item->setData(Qt::AccessibleTextRole,
                  item->data(DeadRole).toBool() ? tr("%1, dead").arg(name) : name);
}

void SideList::selectByProgram(int row)
{
    programSelecting_ = true;
    if (row < 0) {
        clearSelection();
    } else if (!selectedAlone(row)) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(row));
    } else if (!rowShown(row)) {
        // The selection stays as it is; only the entry comes into view.
        scrollToItem(item(row));
    }
    programSelecting_ = false;
}

bool SideList::selectedAlone(int row) const
{
    // One entry at most is selected in a list that selects one at a time.
    if (selectionMode() != SingleSelection) return false;
    const QModelIndex current = currentIndex();
    return current.isValid() && current.row() == row && selectionModel()->isSelected(current);
}

bool SideList::rowShown(int row) const
{
    // The entries lie one below the other, each ItemHeight high, and the
    // list scrolls by entries: the scroll bar's value is the top entry. In
    // any other layout the list's own scrolling decides.
    if (viewMode() != ListMode || flow() != TopToBottom || isWrapping() || spacing() != 0 ||
        verticalScrollMode() != ScrollPerItem || horizontalScrollBar()->value() != 0)
        return false;
    const int top = verticalScrollBar()->value();
    return row >= top && qint64(row - top + 1) * SideListDelegate::ItemHeight <= viewport()->height();
}

void SideList::selectionChangedByAnyone()
{
    if (programSelecting_) return;
    // Deselecting (Ctrl+click) leaves no entry to make current.
    if (selectedItems().isEmpty()) return;
    userSelectedNow_ = true;
    emit userSelected();
}

void SideList::mousePressEvent(QMouseEvent* event)
{
    userSelectedNow_ = false;
    QListWidgetItem* hit = itemAt(event->position().toPoint());
    QListWidget::mousePressEvent(event);
    if (!userSelectedNow_ && hit && event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
        hit->isSelected())
        emit userSelected();
}

void SideList::keyPressEvent(QKeyEvent* event)
{
    const bool choose = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (!choose || event->modifiers() != Qt::NoModifier) {
        QListWidget::keyPressEvent(event);
        return;
    }
    QListWidgetItem* item = currentItem();
    if (!item) return;
    userSelectedNow_ = false;
    setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    if (!userSelectedNow_) emit userSelected();
    event->accept();
}

} // namespace tarvik
