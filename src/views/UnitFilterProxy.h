// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the units table that pass its filter, sorted by a column:
// numbers as numbers, texts without regard to case, ties in table order.

#include "model/UnitFilter.h"

#include <QSortFilterProxyModel>

namespace tarvik {

class UnitTableModel;

class UnitFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit UnitFilterProxy(UnitTableModel* source, QObject* parent = nullptr);

    // The filter of `text`, or why it is refused (the rows stay as they were).
    std::optional<FilterError> SetFilterText(const QString& text);
    const UnitFilter& Filter() const { return filter_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    UnitTableModel* source_;
    UnitFilter filter_;
};

} // namespace tarvik
