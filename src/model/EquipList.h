// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The equipment catalogue in memory, in file order, with a cursor that the
// lookups move. Entries are never changed or removed once added. The
// entries lie one after the other in one block of bytes, as in the file: a
// catalogue is read straight into it, and each entry is its 50 bytes there.

#include "core/Errors.h"
#include "model/EquipRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace tarvik {

class TEquipList {
public:
    TEquipList() = default;

    // Appends a copy; the cursor does not move.
    void Add(const EquipRecord& rec, EquipNo no);
    // Appends the entries lying in `bytes`, 50 bytes each, numbered on from
    // Count() + 1. With `withTail`, a last piece shorter than an entry is
    // added too, the rest of its 50 bytes those of the entry before it in
    // `bytes` (zero when there is none). The bytes become the list's own
    // block when the list is empty, without a copy.
    void AddEntries(QByteArray bytes, bool withTail);
    // Room for `count` entries in all, so that adding them moves nothing.
    void Reserve(qint32 count) { block_.reserve(qsizetype(qMax(count, 0)) * EquipRecord::Size); }
    qint32 Count() const { return qint32(block_.size() / EquipRecord::Size); }
    bool IsEmpty() const { return block_.isEmpty(); }

    // Empty list: false, cursor unchanged. Otherwise the first entry becomes
    // current.
    bool First();
    // No cursor or cursor on the last entry: false, cursor unchanged.
    bool Next();
    // The first entry whose name equals `name` exactly (case and length
    // count) becomes current. No match: false, cursor unchanged.
    bool FindByName(const QString& name);
    // The first entry with this number becomes current and its name is
    // returned; no such entry: "none", cursor unchanged.
    QString NameOf(EquipNo no);
    // Like NameOf, without the name: true and the entry current when found.
    bool FindByNo(EquipNo no);
    // No cursor: false, outputs untouched. Otherwise copies the current entry.
    bool GetCurrent(EquipRecord& rec, EquipNo& no) const;
    bool HasCurrent() const { return cursor_ >= 0; }

    // Read access by position (0-based) without moving the cursor. The
    // reference stays good until the next entry is added.
    const EquipRecord& RecordAt(qint32 index) const
    {
        Q_ASSERT(index >= 0 && index < Count());
        // An entry is nothing but its 50 bytes (one byte aligned, copied as
        // bytes), so the block holds it as it is.
        return *reinterpret_cast<const EquipRecord*>(block_.constData() + qsizetype(index) * EquipRecord::Size);
    }
    EquipNo NoAt(qint32 index) const { return inNumberOrder_ ? EquipNo(index + 1) : numbers_.at(size_t(index)); }
    // Every entry's number is its position + 1, as in a catalogue read from
    // its file (past 32,767 entries the numbers wrap and repeat).
    bool InNumberOrder() const { return inNumberOrder_; }

private:
    static_assert(sizeof(EquipRecord) == EquipRecord::Size && alignof(EquipRecord) == 1);
    QByteArray block_;
    // The entries' numbers, kept only when they are not position + 1.
    std::vector<EquipNo> numbers_;
    qsizetype cursor_ = -1;
    // Every entry's number is its position + 1 (as a catalogue is read).
    bool inNumberOrder_ = true;
};

// The text of the failure of an equipment file that cannot be opened.
inline const char* const kEquipmentReadError = "Error reading File panzequp.eqp.";

// Fills `list` from the bytes of an equipment file: entries of 50 bytes after
// a 52-byte header, numbered from 1, up to the end. A last piece shorter than
// an entry keeps the bytes of the entry before it in the rest, as the game's
// own files have always been read.
void ParseEquipment(QByteArrayView bytes, TEquipList& list);

// Reads the equipment file at `path` into `list`. A file that cannot be
// opened gives the failure "Error reading File panzequp.eqp." and adds
// nothing. An I/O error after the open throws IoError; the whole entries read
// until then stay in the list.
Outcome ReadEquipment(const QString& path, TEquipList& list);

} // namespace tarvik
