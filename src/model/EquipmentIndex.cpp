// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EquipmentIndex.h"

#include "model/UnitTypes.h"

namespace tarvik {

EquipmentIndex::EquipmentIndex(const TEquipList& list) : list_(list)
{
    // Numbers 1, 2, ... each once: entry `no` lies at no - 1.
    if (list.InNumberOrder() && list.Count() <= 32767) {
        inOrder_ = list.Count();
        return;
    }
    index_.reserve(list.Count());
    // The first entry of a number wins, as TEquipList::FindByNo finds it.
    for (qint32 i = 0; i < list.Count(); ++i)
        if (!index_.contains(list.NoAt(i))) index_.insert(list.NoAt(i), i);
}

const EquipRecord* EquipmentIndex::Find(int no) const
{
    if (inOrder_ >= 0) {
        // A list that shrank since (another catalogue read) has no such entry.
        if (no < 1 || no > inOrder_ || no > list_.Count()) return nullptr;
        return &list_.RecordAt(no - 1);
    }
    const auto it = index_.constFind(no);
    // A list that shrank since (another catalogue read) has no such entry.
    if (it == index_.constEnd() || *it >= list_.Count()) return nullptr;
    return &list_.RecordAt(*it);
}

QString EquipmentIndex::Name(int no) const
{
    const EquipRecord* rec = Find(no);
    return rec ? rec->Name() : QStringLiteral("none");
}

QString EquipmentIndex::TypeName(int no) const
{
    const EquipRecord* rec = Find(no);
    return rec ? UnitTypeName(rec->UnitType()) : QString();
}

std::vector<int> EquipmentIndex::NumbersNamed(const QString& name) const
{
    std::vector<int> numbers;
    for (qint32 i = 0; i < list_.Count(); ++i)
        if (list_.RecordAt(i).Name() == name) numbers.push_back(list_.NoAt(i));
    return numbers;
}

QStringList EquipmentIndex::Names() const
{
    QStringList names;
    names.reserve(list_.Count());
    for (qint32 i = 0; i < list_.Count(); ++i) names << list_.RecordAt(i).Name();
    return names;
}

} // namespace tarvik
