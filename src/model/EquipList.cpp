// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EquipList.h"

#include "core/GameFile.h"

#include <cstring>

namespace tarvik {

void TEquipList::Add(const EquipRecord& rec, EquipNo no)
{
    inNumberOrder_ = inNumberOrder_ && no == EquipNo(nodes_.size() + 1);
    nodes_.push_back(Node{rec, no});
}

bool TEquipList::First()
{
    if (nodes_.empty()) return false;
    cursor_ = 0;
    return true;
}

bool TEquipList::Next()
{
    if (cursor_ < 0 || cursor_ + 1 >= qsizetype(nodes_.size())) return false;
    ++cursor_;
    return true;
}

bool TEquipList::FindByName(const QString& name)
{
    for (qsizetype i = 0; i < qsizetype(nodes_.size()); ++i) {
        if (nodes_[size_t(i)].rec.Name() == name) {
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
        if (no <= qsizetype(nodes_.size())) {
            cursor_ = no - 1;
            return true;
        }
        if (nodes_.size() <= 32767) return false;
    }
    for (qsizetype i = 0; i < qsizetype(nodes_.size()); ++i) {
        if (nodes_[size_t(i)].no == no) {
            cursor_ = i;
            return true;
        }
    }
    return false;
}

QString TEquipList::NameOf(EquipNo no)
{
    if (!FindByNo(no)) return QStringLiteral("none");
    return nodes_[size_t(cursor_)].rec.Name();
}

bool TEquipList::GetCurrent(EquipRecord& rec, EquipNo& no) const
{
    if (cursor_ < 0) return false;
    rec = nodes_[size_t(cursor_)].rec;
    no = nodes_[size_t(cursor_)].no;
    return true;
}

namespace {
constexpr qint64 HeaderSize = 52;

// Adds the entries of `bytes` (entry data without the header) to `list`,
// numbered on from `next`. With `withTail`, a last piece shorter than an
// entry is added too, over the bytes of the entry before it.
void addEntries(QByteArrayView bytes, TEquipList& list, EquipNo next, bool withTail)
{
    list.Reserve(list.Count() + qint32(bytes.size() / EquipRecord::Size) + 1);
    EquipRecord buffer;
    qsizetype at = 0;
    for (; at + EquipRecord::Size <= bytes.size(); at += EquipRecord::Size) {
        std::memcpy(buffer.Data(), bytes.data() + at, EquipRecord::Size);
        list.Add(buffer, next++);
    }
    if (withTail && at < bytes.size()) {
        std::memcpy(buffer.Data(), bytes.data() + at, size_t(bytes.size() - at));
        list.Add(buffer, next);
    }
}
} // namespace

void ParseEquipment(QByteArrayView bytes, TEquipList& list)
{
    if (bytes.size() <= HeaderSize) return;
    addEntries(bytes.sliced(HeaderSize), list, EquipNo(list.Count() + 1), true);
}

Outcome ReadEquipment(const QString& path, TEquipList& list)
{
    GameFile file;
    // The catalogue is only ever read, so a file we may only read (a game
    // directory without write permission) is fine.
    if (file.openExisting(path, GameFile::Access::ReadOnly).failed())
        return Failure{Failure::Kind::ReadEquipment, QString::fromLatin1(kEquipmentReadError)};
    // The whole catalogue in a few large reads; its size is taken once.
    QByteArray bytes;
    bytes.reserve(qMax<qint64>(0, file.size() - HeaderSize));
    file.seek(HeaderSize);
    try {
        constexpr qint64 Chunk = 1 << 16;
        for (;;) {
            const qsizetype have = bytes.size();
            bytes.resize(have + Chunk);
            qint64 got = 0;
            try {
                got = file.read(bytes.data() + have, Chunk);
            } catch (const IoError&) {
                bytes.resize(have); // only what was really read
                throw;
            }
            bytes.resize(have + qMax<qint64>(got, 0));
            if (got <= 0) break; // the end, or the file shrank under us
        }
    } catch (const IoError&) {
        // What was read whole before the error stays.
        addEntries(bytes, list, EquipNo(list.Count() + 1), false);
        throw;
    }
    file.close();
    addEntries(bytes, list, EquipNo(list.Count() + 1), true);
    return {};
}

} // namespace tarvik
