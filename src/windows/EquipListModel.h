// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of the chooser's list: the entries of the equipment catalogue of
// one unit type, or all of them, in file order. The model reads the
// catalogue where it lies (borrowed, never copied); a line's text is made
// only when the view shows it, so the number of entries costs nothing but
// one pass over their type bytes when the catalogue or the type is set.

#include "model/EquipList.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace tarvik {

class EquipListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The role that gives a line's entry number.
    static constexpr int NoRole = Qt::UserRole;

    explicit EquipListModel(QObject* parent = nullptr);

    // Lists the entries of `list` whose unit type is `type`, or all of them
    // without one; no catalogue lists nothing. The list must outlive its use
    // here (until the next call).
    void SetCatalogue(const TEquipList* list, std::optional<quint16> type);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The column's title, which a screen reader reads (the chooser hides the
    // header); the lines are numbered from 1.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TEquipList* list_ = nullptr;
    std::vector<qint32> positions_; // each line's position in the catalogue
};

} // namespace tarvik
