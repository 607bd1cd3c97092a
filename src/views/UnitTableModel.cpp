// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/UnitTableModel.h"

#include "model/SavedGame.h"
#include "views/DisplayNames.h"

#include <QCoreApplication>

namespace tarvik {

UnitTableModel::UnitTableModel(EditDocument& doc, QObject* parent) : QAbstractTableModel(parent), doc_(doc)
{
    equipment_ = std::make_unique<EquipmentIndex>(doc_.Equipment());
    rows_ = ListedSlots(doc_);
    rowOfSlot_.assign(savlayout::SlotCount + 1, -1);
    for (size_t i = 0; i < rows_.size(); ++i) rowOfSlot_[size_t(rows_[i])] = int(i);
    connect(&doc_, &EditDocument::unitChanged, this, &UnitTableModel::unitChanged);
    connect(&doc_, &EditDocument::documentReset, this, &UnitTableModel::Reload);
    // Another catalogue: other names and types, and the index over the old
    // one must go.
    connect(&doc_, &EditDocument::equipmentChanged, this, &UnitTableModel::Reload);
}

void UnitTableModel::Reload()
{
    beginResetModel();
    equipment_ = std::make_unique<EquipmentIndex>(doc_.Equipment());
    rows_ = ListedSlots(doc_);
    rowOfSlot_.assign(savlayout::SlotCount + 1, -1);
    for (size_t i = 0; i < rows_.size(); ++i) rowOfSlot_[size_t(rows_[i])] = int(i);
    endResetModel();
}

void UnitTableModel::unitChanged(qint16 slot)
{
    const int row = RowOf(slot);
    if (row < 0) {
        // A slot that becomes listed or stops being so changes the rows.
        if (IsListed(doc_.Unit(slot))) Reload();
        return;
    }
    if (!IsListed(doc_.Unit(slot))) return Reload();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int UnitTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int UnitTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(TableColumns().size());
}

qint16 UnitTableModel::SlotAt(int row) const
{
    return row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)] : qint16(0);
}

int UnitTableModel::RowOf(qint16 slot) const
{
    return slot > 0 && size_t(slot) < rowOfSlot_.size() ? rowOfSlot_[size_t(slot)] : -1;
}

QVariant UnitTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= rows_.size()) return {};
    const UnitColumnInfo& c = Column(index.column());
    const qint16 slot = rows_[size_t(index.row())];
    // Between the document's reset and this model's own reload (the reset's
    // other listeners may run first and read the table) a row can name a
    // slot of the file that was open before.
    if (slot < 1 || slot > doc_.Units().Count()) return {};
    const TroupRecord& rec = doc_.Units().At(slot - 1).rec;
    switch (role) {
    case Qt::DisplayRole:
        if (c.column == UnitColumn::Moved) return {};
        return CellDisplayText(c.column, rec, slot, *equipment_);
    case Qt::EditRole:
        // As text, so that a cell is edited in a line like the main
        // window's fields and any typing reaches the check of its limits.
        return CellText(c.column, rec, slot, *equipment_);
    case Qt::CheckStateRole:
        if (c.column == UnitColumn::Moved) return rec.Moved() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (c.numeric && c.column != UnitColumn::Dead) return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case SortRole:
        if (c.numeric) return CellNumber(c.column, rec, slot);
        return CellDisplayText(c.column, rec, slot, *equipment_).toLower();
    case SlotRole:
        return int(slot);
    default:
        return {};
    }
}

QVariant UnitTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return ColumnHeader(Column(section));
    return {};
}

Qt::ItemFlags UnitTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const UnitColumnInfo& c = Column(index.column());
    if (c.column == UnitColumn::Moved) return f | Qt::ItemIsUserCheckable;
    // Class and Transport are chosen in the chooser, not typed.
    if (c.editable && c.column != UnitColumn::Class && c.column != UnitColumn::Transport) f |= Qt::ItemIsEditable;
    return f;
}

bool UnitTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !editor_) return false;
    const UnitColumnInfo& c = Column(index.column());
    if (!c.editable || !c.field) return false;
    const qint16 slot = SlotAt(index.row());
    int number = 0;
    if (c.column == UnitColumn::Moved) {
        if (role != Qt::CheckStateRole) return false;
        number = value.toInt() == Qt::Checked ? 1 : 0;
    } else {
        if (role != Qt::EditRole) return false;
        const QString text = value.toString().trimmed();
        const std::optional<int> parsed = ParseNumber(text, 0, 999999999);
        // A value stored outside the limits, taken back as it stands, is no
        // change and no mistake, as in the main window's fields.
        if (parsed && FieldValue(doc_.Unit(slot), *c.field) == *parsed) return true;
        if (!parsed || !WithinLimits(*c.field, *parsed)) {
            // In the words of the main window's fields.
            const UnitField& f = FieldOf(*c.field);
            emit valueRefused(QCoreApplication::translate("tarvik::TCustomNumEdit", "Value must be between %1 and %2")
                                  .arg(f.min)
                                  .arg(f.max));
            return false;
        }
        number = *parsed;
    }
    // The unit's present value is no change.
    if (FieldValue(doc_.Unit(slot), *c.field) == number) return true;
    return editor_(slot, *c.field, number);
}

} // namespace tarvik
