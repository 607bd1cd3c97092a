// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/EquipListModel.h"

namespace tarvik {

// Rows are indirect: SetCatalogue filters the borrowed list once into positions_, and rowCount and
// data answer through it, reading names and numbers on demand.
EquipListModel::EquipListModel(QObject* parent) : QAbstractListModel(parent) {}

void EquipListModel::SetCatalogue(const TEquipList* list, std::optional<quint16> type)
{
    // The reset brackets both members' change, so attached views drop indexes into the old lines.
    beginResetModel();
    list_ = list;
    positions_.clear();
    if (list_) {
        const qint32 count = list_->Count();
        positions_.reserve(size_t(count));
        // With unit types 2, 5, 2 and type 2, positions_ becomes {0, 2}, so row 1 reads position
        // 2.
        for (qint32 i = 0; i < count; ++i)
            if (!type || list_->RecordAt(i).UnitType() == *type) positions_.push_back(i);
    }
    endResetModel();
}

int EquipListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a line, and lines have no children.
    return parent.isValid() ? 0 : int(positions_.size());
}

QVariant EquipListModel::data(const QModelIndex& index, int role) const
{
    if (!list_ || !index.isValid() || index.row() >= int(positions_.size())) return {};
    const qint32 at = positions_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return list_->RecordAt(at).Name();
    case NoRole: return int(list_->NoAt(at));
    default: return {};
    }
}

QVariant EquipListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole) return tr("Name");
    return QAbstractListModel::headerData(section, orientation, role);
}

} // namespace tarvik
