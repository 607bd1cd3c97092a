// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One side list of the main window (AlliedLB, AxisLB): an entry per listed
// unit, its name after an alive or dead marker. Every entry carries the slot
// it stands for, so two units of the same name are two units. Selections
// made by the program never count as the user's: only a selection by the
// user (a click, a key that moves the selection) emits userSelected().

#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QStyledItemDelegate>

#include <vector>

namespace tarvik {

// Data roles of a side-list entry.
enum SideListRole {
    SlotRole = Qt::UserRole,      // qint16: the slot the entry stands for
    DeadRole = Qt::UserRole + 1,  // bool: the entry carries the marker Dead
};

// Draws a side-list entry: the marker at the left, two pixels down, its
// top-left colour transparent, the name after it.
class SideListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SideListDelegate(QObject* parent = nullptr);
    static constexpr int ItemHeight = 16;
    static constexpr int MarkerGap = 4;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The whole name of an entry whose name does not fit.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // Where an entry's name goes, after the marker and its gap.
    static QRect textRect(const QRect& entry, int markerWidth);
    QImage alive_;
    QImage dead_;
};

class SideList : public QListWidget {
    Q_OBJECT
public:
    explicit SideList(QWidget* parent = nullptr);

    // Appends the entry of a listed unit; nothing is selected by it.
    void addUnit(const QString& name, qint16 slot, bool alive);
    // Removes every entry.
    void clearUnits();

    // The row of a slot's entry, -1 when the list has none.
    int rowOfSlot(qint16 slot) const;
    qint16 slotAt(int row) const;
    // The slots of all entries, top to bottom.
    std::vector<qint16> allSlots() const;
    // The slot of the selected entry, 0 when none is selected.
    qint16 selectedSlot() const;

    // The marker of a slot's entry; false when the list has no such entry.
    bool setDead(qint16 slot, bool dead);
    // Selects a row (or nothing for -1) and scrolls it into view, as the
    // program's own selection. A row selected alone already keeps its
    // selection, and the list scrolls only when the row is not wholly shown.
    void selectByProgram(int row);

signals:
    // The user selected an entry.
    void userSelected();

protected:
    // A click on the selected entry, and Enter or Space on it, select it
    // again: the user's selection, as on any other entry.
    void mousePressEvent(QMouseEvent* event) override;
    void setAccessibleEntry(QListWidgetItem* item);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectionChangedByAnyone();
    // The row is the current one and the only one selected.
    bool selectedAlone(int row) const;
    // The whole entry of the row lies in the list's viewport.
    bool rowShown(int row) const;

    QHash<qint16, int> rowOfSlot_;
    // The slot of every row, top to bottom: what the rows' SlotRole holds,
    // kept beside them so that whole-list commands need not read the items.
    std::vector<qint16> slots_;
    bool programSelecting_ = false;
    bool userSelectedNow_ = false; // userSelected() went out during this event
};

} // namespace tarvik
