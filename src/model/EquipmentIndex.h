// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The equipment catalogue looked up by number without walking it: the
// table, the filter and the batch edit ask for the class of every unit.
// The index borrows the list, which must outlive it and not change.

#include "model/EquipList.h"

#include <QHash>
#include <QString>

#include <vector>

namespace tarvik {

class EquipmentIndex {
public:
    explicit EquipmentIndex(const TEquipList& list);

    bool IsEmpty() const { return list_.IsEmpty(); }
    // The first entry with this number, as the catalogue's own lookup finds
    // it; nullptr when there is none.
    const EquipRecord* Find(int no) const;
    // Its name, "none" when there is no such entry (as the main window
    // shows it).
    QString Name(int no) const;
    // The unit type name of entry `no`; empty when there is no entry or its
    // type has no name.
    QString TypeName(int no) const;
    // The numbers of the entries whose name is exactly `name`, in file order.
    std::vector<int> NumbersNamed(const QString& name) const;
    // Every name of the catalogue, for a "did you mean" hint.
    QStringList Names() const;

private:
    const TEquipList& list_;
    // Entries numbered 1 to inOrder_ at their position + 1 need no table
    // (every catalogue read has them so); -1 when the table is used.
    qint32 inOrder_ = -1;
    QHash<int, qint32> index_;
};

} // namespace tarvik
