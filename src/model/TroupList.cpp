// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TroupList.h"

namespace tarvik {

void TTroupList::Add(const TroupRecord& rec, qint16 slotNo)
{
    inSlotOrder_ = inSlotOrder_ && slotNo == qsizetype(entries_.size()) + 1;
    entries_.push_back(Entry{rec, slotNo});
}

void TTroupList::Clear()
{
    entries_.clear();
    cursor_ = -1;
    inSlotOrder_ = true;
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
    index = 0;
    // A stored name is its bytes before the first zero byte, at most the
    // width of the field, read in the code page 1252: a name longer than
    // that, or with a character the code page lacks, equals none of them.
    // Otherwise the name becomes those bytes once, and each entry's bytes are
    // compared with them as they lie. Most names are ASCII or Latin-1, whose
    // characters are their bytes.
    char key[TroupRecord::NameWidth];
    qsizetype length = 0;
    bool direct = true;
    for (qsizetype i = 0; i < name.size() && direct; ++i) {
        const char16_t c = name.at(i).unicode();
        if (c >= 0x80 && (c < 0xA0 || c > 0xFF)) direct = false;
        else if (length == TroupRecord::NameWidth) return false;
        else key[length++] = char(c);
    }
    QByteArray encoded;
    QByteArrayView wanted(key, length);
    if (!direct) {
        if (!EncodeName(name, encoded) || encoded.size() > TroupRecord::NameWidth) return false;
        wanted = encoded;
    }
    for (qsizetype i = 0; i < qsizetype(entries_.size()); ++i) {
        if (entries_[size_t(i)].rec.NameBytes() == wanted) {
            cursor_ = i;
            index = qint32(i + 1);
            return true;
        }
    }
    return false;
}

bool TTroupList::FindByName(const QString& name)
{
    qint32 index = 0;
    return FindByName(name, index);
}

bool TTroupList::FindBySlot(qint16 slotNo)
{
    // A saved game's list holds slot k at position k - 1: no walk then.
    if (inSlotOrder_) {
        if (slotNo < 1 || slotNo > qsizetype(entries_.size())) return false;
        cursor_ = slotNo - 1;
        return true;
    }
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
    if (slotNo != cursor_ + 1) inSlotOrder_ = false;
    entries_[size_t(cursor_)] = Entry{rec, slotNo};
    return true;
}

} // namespace tarvik
