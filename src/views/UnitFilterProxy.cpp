// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/UnitFilterProxy.h"

#include "views/UnitTableModel.h"

namespace tarvik {

// Filters and sorts the units table through the model's SortRole, which gives numbers or
// lower-case text. A new filter is parsed first and takes effect only if it is accepted.
UnitFilterProxy::UnitFilterProxy(UnitTableModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source)
{
    setSourceModel(source);
    setSortRole(UnitTableModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

std::optional<FilterError> UnitFilterProxy::SetFilterText(const QString& text)
{
    UnitFilter filter;
    // Parsing into a local keeps filter_ and the visible rows untouched when the text is refused.
    if (std::optional<FilterError> error = UnitFilter::Parse(text, filter)) return error;
    filter_ = std::move(filter);
    invalidateFilter();
    return std::nullopt;
}

bool UnitFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (filter_.IsEmpty()) return true;
    const qint16 slot = source_->SlotAt(sourceRow);
    // Slots count from 1 and the unit list from 0: slot 5 is At(4).
    return filter_.Matches(source_->Document().Units().At(slot - 1).rec, slot, source_->Equipment());
}

} // namespace tarvik
