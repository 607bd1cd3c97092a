#include "model/TroupList.h"

namespace tarvik {

void TTroupList::Add(const TroupRecord& rec, qint16 slotNo)
{
    entries_.push_back(Entry{rec, slotNo});
}

void TTroupList::Clear()
{
    entries_.clear();
    cursor_ = -1;
}

bool TTroupList::First()
{
    if (entries_.empty()) return false;
    cursor_ = 0;
    return true;
}

bool TTroupList::Next()
{
    if (cursor_ < 0 || cursor_ + 1 >= qsizetype(entries_.size())) return false;
    ++cursor_;
    return true;
}

bool TTroupList::FindByName(const QString& name, qint32& index)
{
    for (qsizetype i = 0; i < qsizetype(entries_.size()); ++i) {
        if (entries_[size_t(i)].rec.Name() == name) {
            cursor_ = i;
            index = qint32(i + 1);
            return true;
        }
    }
    index = 0;
    return false;
}

bool TTroupList::FindByName(const QString& name)
{
    qint32 index = 0;
    return FindByName(name, index);
}

bool TTroupList::FindBySlot(qint16 slotNo)
{
    for (qsizetype i = 0; i < qsizetype(entries_.size()); ++i) {
        if (entries_[size_t(i)].slot == slotNo) {
            cursor_ = i;
            return true;
        }
    }
    return false;
}

bool TTroupList::GetCurrent(TroupRecord& rec, qint16& slotNo) const
{
    if (cursor_ < 0) return false;
    rec = entries_[size_t(cursor_)].rec;
    slotNo = entries_[size_t(cursor_)].slot;
    return true;
}

bool TTroupList::SetCurrent(const TroupRecord& rec, qint16 slotNo)
{
    if (cursor_ < 0) return false;
    entries_[size_t(cursor_)] = Entry{rec, slotNo};
    return true;
}

} // namespace tarvik
