// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EquipList.h"

#include "core/GameFile.h"

#include <cstring>

namespace tarvik {

void TEquipList::Add(const EquipRecord& rec, EquipNo no)
{
    if (inNumberOrder_ && no != EquipNo(Count() + 1)) {
        // The first entry out of order: from now on each number is kept.
        numbers_.reserve(size_t(Count()) + 1);
        for (qint32 i = 0; i < Count(); ++i) numbers_.push_back(EquipNo(i + 1));
        inNumberOrder_ = false;
    }
    if (!inNumberOrder_) numbers_.push_back(no);
    block_.append(reinterpret_cast<const char*>(rec.Data()), EquipRecord::Size);
}

void TEquipList::AddEntries(QByteArray bytes, bool withTail)
{
    constexpr qsizetype Size = EquipRecord::Size;
    const qsizetype whole = bytes.size() / Size;
    const qsizetype rest = bytes.size() - whole * Size;
    if (withTail && rest > 0) {
        bytes.resize((whole + 1) * Size);
        char* tail = bytes.data() + whole * Size;
        if (whole > 0) std::memcpy(tail + rest, tail - Size + rest, size_t(Size - rest));
        else std::memset(tail + rest, 0, size_t(Size - rest));
    } else {
        bytes.truncate(whole * Size);
    }
    const qint32 first = Count();
    const qint32 added = qint32(bytes.size() / Size);
    if (!inNumberOrder_)
        for (qint32 i = 0; i < added; ++i) numbers_.push_back(EquipNo(first + i + 1));
    if (block_.isEmpty()) block_ = std::move(bytes);
    else block_.append(bytes);
}

bool TEquipList::First()
{
    if (IsEmpty()) return false;
    cursor_ = 0;
    return true;
}

bool TEquipList::Next()
{
    if (cursor_ < 0 || cursor_ + 1 >= Count()) return false;
    ++cursor_;
    return true;
}

bool TEquipList::FindByName(const QString& name)
{
    for (qint32 i = 0; i < Count(); ++i) {
        if (RecordAt(i).Name() == name) {
            cursor_ = i;
            return true;
        }
    }
    return false;
}

bool TEquipList::FindByNo(EquipNo no)
{
    // Entries numbered 1, 2, ... as a catalogue is read: entry `no` lies at
    // no - 1 and is the first of its number. Past 32,767 entries the numbers
    // wrap, so only then is the list walked.
    if (inNumberOrder_ && no >= 1) {
        if (no <= Count()) {
            cursor_ = no - 1;
            return true;
        }
        if (Count() <= 32767) return false;
    }
    for (qint32 i = 0; i < Count(); ++i) {
        if (NoAt(i) == no) {
            cursor_ = i;
            return true;
        }
    }
    return false;
}

QString TEquipList::NameOf(EquipNo no)
{
    if (!FindByNo(no)) return QStringLiteral("none");
    return RecordAt(qint32(cursor_)).Name();
}

bool TEquipList::GetCurrent(EquipRecord& rec, EquipNo& no) const
{
    if (cursor_ < 0) return false;
    rec = RecordAt(qint32(cursor_));
    no = NoAt(qint32(cursor_));
    return true;
}

namespace {
constexpr qint64 HeaderSize = 52;
} // namespace

void ParseEquipment(QByteArrayView bytes, TEquipList& list)
{
    if (bytes.size() <= HeaderSize) return;
    list.AddEntries(bytes.sliced(HeaderSize).toByteArray(), true);
}

Outcome ReadEquipment(const QString& path, TEquipList& list)
{
    GameFile file;
    // The catalogue is only ever read, so a file we may only read (a game
    // directory without write permission) is fine.
    if (file.openExisting(path, GameFile::Access::ReadOnly).failed())
        return Failure{Failure::Kind::ReadEquipment, QString::fromLatin1(kEquipmentReadError)};
    // The whole catalogue in one read, straight into the block the list
    // keeps (one more tells the end): room for what the file holds and one
    // entry more, for completing a last short piece or a file that grew.
    const qint64 expected = qMax<qint64>(0, file.size() - HeaderSize);
    QByteArray bytes(qsizetype(expected) + EquipRecord::Size + 1, Qt::Uninitialized);
    qsizetype have = 0;
    file.seek(HeaderSize);
    try {
        constexpr qsizetype Chunk = 1 << 16;
        for (;;) {
            if (have == bytes.size()) bytes.resize(have + Chunk); // the file grew
            const qint64 got = file.read(bytes.data() + have, bytes.size() - have);
            if (got <= 0) break; // the end, or the file shrank under us
            have += qsizetype(got);
        }
    } catch (const IoError&) {
        // What was read whole before the error stays.
        bytes.truncate(have);
        list.AddEntries(std::move(bytes), false);
        throw;
    }
    file.close();
    bytes.truncate(have);
    list.AddEntries(std::move(bytes), true);
    return {};
}

} // namespace tarvik
