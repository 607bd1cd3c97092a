// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the saved-game reader on bytes in memory: any bytes as a *.sav file.
// A refused file gives a failure and adds nothing; an accepted one must be
// read from the right places, hand on exactly its listed slots, and give
// back its bytes: the prestige words and every slot written where the save
// puts them make the file again, byte for byte.
//
// The save itself works on files; one accepted input in 256 (chosen by a
// hash of the input, so that a finding replays) is also saved back through a real file
// unchanged, which must leave the file as it was and make the backup an
// exact copy of it.

#include "FuzzSupport.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"

#include <QByteArrayView>
#include <QFile>

#include <cstring>
#include <functional>
#include <string_view>

using namespace tarvik;

namespace {

// The save's steps on a copy of the file in the scratch folder.
void saveBackThroughAFile(const QByteArray& original, const SavedGameInfo& info, const TTroupList& list)
{
    const QString path = fuzz::writeInput(QStringLiteral("GAME01.SAV"),
                                          reinterpret_cast<const uint8_t*>(original.constData()),
                                          size_t(original.size()));
    SaveSession session;
    if (session.Open(path, info.Scenario).failed()) fuzz::fail("the save could not open the file");
    const QString backup = BackupName(path);
    QFile::remove(backup);
    try {
        if (session.MakeBackup().failed()) fuzz::fail("no backup of a readable file");
        session.WritePrestige(info.AlliedPrestige, info.AxisPrestige);
        session.WriteUnits(list);
        session.Finish();
    } catch (const IoError&) {
        fuzz::fail("I/O error while saving");
    }
    if (fuzz::readAll(path) != original) fuzz::fail("an unchanged save changed the file");
    if (fuzz::readAll(backup) != original) fuzz::fail("the backup is not a copy of the file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray original = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    TTroupList list;
    SavedGameInfo info;
    QList<ListedUnit> listed;
    listed.reserve(savlayout::SlotCount);
    const Outcome parsed = ParseSavedGame(original, list, info, [&](const ListedUnit& u) { listed.append(u); });

    if (parsed.failed()) {
        if (parsed.text().isEmpty()) fuzz::fail("a refused file gave no text");
        if (!list.IsEmpty() || !listed.isEmpty()) fuzz::fail("a refused file left units behind");
        return 0;
    }

    if (!IsKnownScenario(info.Scenario)) fuzz::fail("accepted an unknown scenario");
    if (size <= 211 || info.Scenario != data[211]) fuzz::fail("scenario is not the byte at 211");
    const qint64 U = UnitTableOffset(info.Scenario);
    if (qint64(size) < U + savlayout::MinSizeAfterU) fuzz::fail("accepted a file too short");
    if (list.Count() != savlayout::SlotCount) fuzz::fail("list does not hold 413 slots");
    const auto word = [&](qint64 at) { return quint16(data[at] | (data[at + 1] << 8)); };
    if (info.AlliedPrestige != word(U + 20257) || info.AxisPrestige != word(U + 20259))
        fuzz::fail("prestige words read from the wrong place");

    // What the save writes, put together in memory over the file's bytes.
    QByteArray rebuilt(original.constData(), original.size());
    int next = 0;
    for (qint32 i = 0; i < list.Count(); ++i) {
        const TTroupList::Entry& e = list.At(i);
        if (e.slot != i + 1) fuzz::fail("slots not in order");
        std::memcpy(rebuilt.data() + savlayout::SlotOffset(U, i + 1), e.rec.Data(), TroupRecord::Size);
        if (!IsListed(e.rec)) continue;
        if (next >= listed.size()) fuzz::fail("a listed slot was not handed on");
        const ListedUnit& u = listed.at(next++);
        if (u.SlotNo != e.slot || u.Name != e.rec.Name() || u.Alive != (e.rec.Strength() > 0)
            || u.side != SideOfSlot(e.slot))
            fuzz::fail("a listed slot was handed on wrongly");
    }
    if (next != listed.size()) fuzz::fail("an unlisted slot was handed on");
    const auto putWord = [&](qint64 at, quint16 v) {
        rebuilt[at] = char(v & 0xFF);
        rebuilt[at + 1] = char(v >> 8);
    };
    putWord(U + 20257, info.AlliedPrestige);
    putWord(U + 20259, info.AxisPrestige);
    if (rebuilt != original) fuzz::fail("the slots and prestige as read do not make the file again");

    const size_t hash = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size));
    if (hash % 256 == 0) saveBackThroughAFile(rebuilt, info, list);
    return 0;
}
