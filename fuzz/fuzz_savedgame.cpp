// Fuzzes the saved-game reader with any bytes as a *.sav file, and the save
// with every file the reader accepts: reading a saved game and saving it back
// unchanged must leave the file byte for byte as it was, and the backup must
// be an exact copy of it. A refused file shows a box and adds nothing.

#include "FuzzSupport.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "core/GameFile.h"

#include <QFile>

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::silenceMessageBoxes();
    const QString path = fuzz::writeInput(QStringLiteral("GAME01.SAV"), data, size);
    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));

    TTroupList list;
    SavedGameInfo info;
    QList<ListedUnit> listed;
    const int boxesBefore = fuzz::boxesShown();
    bool ok = false;
    try {
        ok = ReadSavedGame(path, list, info, [&](const ListedUnit& u) { listed.append(u); });
    } catch (const IoError&) {
        fuzz::fail("I/O error reading a plain file");
    }

    if (!ok) {
        if (fuzz::boxesShown() == boxesBefore) fuzz::fail("a refused file showed no box");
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

    int next = 0;
    for (qint32 i = 0; i < list.Count(); ++i) {
        const TTroupList::Entry& e = list.At(i);
        if (e.slot != i + 1) fuzz::fail("slots not in order");
        if (e.rec.ToBytes() != original.mid(savlayout::SlotOffset(U, i + 1), TroupRecord::Size))
            fuzz::fail("a slot does not hold the file's bytes");
        if (!IsListed(e.rec)) continue;
        if (next >= listed.size()) fuzz::fail("a listed slot was not handed on");
        const ListedUnit& u = listed.at(next++);
        if (u.SlotNo != e.slot || u.Name != e.rec.Name() || u.Alive != (e.rec.Strength() > 0)
            || u.side != SideOfSlot(e.slot))
            fuzz::fail("a listed slot was handed on wrongly");
    }
    if (next != listed.size()) fuzz::fail("an unlisted slot was handed on");

    // Save it back unchanged.
    SaveSession session;
    if (!session.Open(path, info.Scenario)) fuzz::fail("the save could not open the file");
    const QString backup = BackupName(path);
    QFile::remove(backup);
    try {
        if (!session.MakeBackup()) fuzz::fail("no backup of a readable file");
        session.WritePrestige(info.AlliedPrestige, info.AxisPrestige);
        session.WriteUnits(list);
        session.Finish();
    } catch (const IoError&) {
        fuzz::fail("I/O error while saving");
    }
    if (fuzz::readAll(path) != original) fuzz::fail("an unchanged save changed the file");
    if (fuzz::readAll(backup) != original) fuzz::fail("the backup is not a copy of the file");
    return 0;
}
