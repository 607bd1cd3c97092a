// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit slots of the open saved game, in the order they were added (slot
// order after a read), with a cursor. Each entry is a 49-byte record and its
// slot number, which is not part of the record.

#include "model/TroupRecord.h"

#include <QString>

#include <vector>

namespace tarvik {

class TTroupList {
public:
    struct Entry {
        TroupRecord rec;
        qint16 slot = 0;
    };

    TTroupList() = default;

    // Appends a copy; the cursor does not move.
    void Add(const TroupRecord& rec, qint16 slotNo);
    // Empties the list; no cursor afterwards.
    void Clear();
    bool IsEmpty() const { return entries_.empty(); }
    qint32 Count() const { return qint32(entries_.size()); }

    // Empty list: false, cursor unchanged. Otherwise the first entry becomes
    // current.
    bool First();
    // No cursor or cursor on the last entry: false, cursor unchanged.
    bool Next();
    // The first entry whose name equals `name` exactly (case counts) becomes
    // current; index is its position counted from 1. No match: index 0,
    // cursor unchanged, false.
    bool FindByName(const QString& name, qint32& index);
    bool FindByName(const QString& name);
    // The entry with this slot number becomes current. No such entry: false,
    // cursor unchanged.
    bool FindBySlot(qint16 slotNo);
    // No cursor: false, outputs untouched. Otherwise copies the current entry.
    bool GetCurrent(TroupRecord& rec, qint16& slotNo) const;
    // No cursor: false. Otherwise overwrites the current entry.
    bool SetCurrent(const TroupRecord& rec, qint16 slotNo);
    bool HasCurrent() const { return cursor_ >= 0; }

    // Read access by position (0-based) without moving the cursor, for
    // writers that must not disturb it.
    const Entry& At(qint32 index) const { return entries_.at(size_t(index)); }

private:
    std::vector<Entry> entries_;
    qsizetype cursor_ = -1;
    // Every entry's slot is its position + 1 (as a saved game is read), so
    // a slot is found without a walk.
    bool inSlotOrder_ = true;
};

} // namespace tarvik
