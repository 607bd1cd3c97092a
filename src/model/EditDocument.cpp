// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EditDocument.h"

#include "core/GameFile.h"
#include "core/NativePath.h"
#include "core/OpenFolder.h"
#include "core/ReplaceFile.h"
#include "model/BackupGenerations.h"
#include "model/SaveGame.h"
#include "model/Scenarios.h"
#include "model/UnitOps.h"

#include <cstring>

namespace tarvik {

// --- UnitValues ----------------------------------------------------------------

UnitValues UnitValues::Of(const TroupRecord& rec)
{
    UnitValues v;
    v.Strength = rec.Strength();
    v.Experience = rec.Experience();
    v.Entrenchment = rec.Entrenchment();
    v.Fuel = rec.Fuel();
    v.Ammo = rec.Ammo();
    v.X = rec.XCoord();
    v.Y = rec.YCoord();
    v.Moved = rec.Moved();
    return v;
}

// --- Equipment -------------------------------------------------------------------

Outcome EditDocument::LoadEquipment(const QString& path)
{
    return ReadEquipment(path, equipment_);
}

Outcome EditDocument::ReplaceEquipment(const QString& path)
{
    TEquipList other;
    if (Outcome read = ReadEquipment(path, other); read.failed()) return read;
    equipment_ = std::move(other);
    emit equipmentChanged();
    return {};
}

QString EditDocument::EquipmentName(int equipNo) const
{
    // NameOf moves the catalogue's cursor, which nobody else relies on.
    return const_cast<TEquipList&>(equipment_).NameOf(EquipNo(equipNo));
}

// --- The file ----------------------------------------------------------------------

Outcome EditDocument::Open(const QString& path, const ListedUnitSink& sink, Access access)
{
    clearQuietly();
    // Whatever the outcome, the views learn of it once.
    struct ResetAtEnd {
        EditDocument* d;
        ~ResetAtEnd() { emit d->documentReset(); }
    } resetAtEnd{this};
    if (access == Access::ForEditing) {
        // A file that a save could not write is not offered for editing.
        GameFile probe;
        if (const Outcome writable = probe.openExisting(path, GameFile::Access::ReadWrite); writable.failed())
            return OpenRefusal(writable.failure(), path);
    }
    TTroupList units;
    SavedGameInfo info;
    QByteArray bytes;
    // Read into a list of our own first: a refusal or an I/O error leaves
    // no file open and nothing half-read. Without a sink the reader makes
    // no listed units at all.
    std::vector<ListedUnit> listed;
    const ListedUnitSink collect = [&listed](const ListedUnit& u) { listed.push_back(u); };
    if (Outcome read = ReadSavedGame(path, units, info, sink ? collect : ListedUnitSink(), &bytes); read.failed())
        return read;

    ++revision_;
    units_ = std::move(units);
    info_ = info;
    originalInfo_ = info;
    fileName_ = path;
    bytesRead_ = std::move(bytes);
    original_.clear();
    original_.reserve(size_t(units_.Count()));
    for (qint32 i = 0; i < units_.Count(); ++i) original_.push_back(units_.At(i).rec);
    // Opening a file counts as a change until it is saved.
    SetSaved(false);
    if (sink)
        for (const ListedUnit& u : listed) sink(u);
    return {};
}

void EditDocument::Clear()
{
    clearQuietly();
    emit documentReset();
}

void EditDocument::clearQuietly()
{
    ++revision_;
    units_.Clear();
    original_.clear();
    bytesRead_.clear();
    fileName_.clear();
    info_ = SavedGameInfo{};
    originalInfo_ = SavedGameInfo{};
}

void EditDocument::SetSaved(bool saved)
{
    if (saved == saved_) return;
    saved_ = saved;
    emit savedStateChanged(saved);
}

TroupRecord EditDocument::Unit(qint16 slot) const
{
    if (slot < 1 || slot > units_.Count()) return TroupRecord();
    return units_.At(slot - 1).rec;
}

void EditDocument::SetUnit(qint16 slot, const TroupRecord& rec)
{
    if (slot < 1 || slot > units_.Count() || units_.At(slot - 1).rec == rec) return;
    storeUnit(slot, rec);
}

void EditDocument::storeUnit(qint16 slot, const TroupRecord& rec)
{
    if (!units_.FindBySlot(slot)) return;
    units_.SetCurrent(rec, slot);
    ++revision_;
    emit unitChanged(slot);
}

TroupRecord EditDocument::OriginalUnit(qint16 slot) const
{
    if (slot < 1 || size_t(slot) > original_.size()) return TroupRecord();
    return original_[size_t(slot - 1)];
}

quint16 EditDocument::Prestige(Side side) const
{
    return side == Side::Allied ? info_.AlliedPrestige : info_.AxisPrestige;
}

quint16 EditDocument::OriginalPrestige(Side side) const
{
    return side == Side::Allied ? originalInfo_.AlliedPrestige : originalInfo_.AxisPrestige;
}

void EditDocument::SetPrestige(Side side, quint16 value)
{
    quint16& prestige = side == Side::Allied ? info_.AlliedPrestige : info_.AxisPrestige;
    if (prestige == value) return;
    prestige = value;
    ++revision_;
    emit prestigeChanged(side);
}

// --- Unit commands ---------------------------------------------------------------------

void EditDocument::MaxAll(const std::vector<qint16>& unitSlots, const MaxValues& max,
                          const std::function<void(qint16, bool)>& marked)
{
    for (const qint16 slot : unitSlots) {
        if (slot < 1 || slot > units_.Count()) continue;
        const TroupRecord& now = units_.At(slot - 1).rec;
        TroupRecord rec = now;
        MaxUnitRecord(rec, max);
        // Compared once: a unit at its Max values already is left alone.
        if (!(rec == now)) storeUnit(slot, rec);
        if (marked) marked(slot, rec.Strength() == 0);
    }
}

Outcome EditDocument::SetField(qint16 slot, FieldId field, int value)
{
    const auto refused = [](const QString& why) { return Outcome(Failure::Kind::InvalidValue, why); };
    if (slot < 1 || slot > units_.Count() || !IsListed(Unit(slot)))
        return refused(QStringLiteral("slot %1 holds no listed unit (an empty or hidden slot)").arg(slot));
    const UnitField& f = FieldOf(field);
    if (!f.settable) return refused(QStringLiteral("%1 is not set by itself").arg(QLatin1String(f.name)));
    if (value < f.min) return refused(QStringLiteral("%1 is below %2").arg(value).arg(f.min));
    if (value > f.max) return refused(QStringLiteral("%1 is above %2").arg(value).arg(f.max));
    TroupRecord rec = Unit(slot);
    if (field == FieldId::Class || field == FieldId::Transport) {
        // Only entries of the catalogue can be chosen, as in the chooser.
        EquipRecord entry;
        EquipNo no = 0;
        if (!equipment_.FindByNo(EquipNo(value)) || !equipment_.GetCurrent(entry, no))
            return refused(
                QStringLiteral("the equipment file has no entry %1 (it has %2)").arg(value).arg(equipment_.Count()));
        SetFieldValue(rec, field, value);
        // A new class brings its movement, as the chooser copies it.
        if (field == FieldId::Class) rec.SetMovement(entry.MVT());
    } else {
        SetFieldValue(rec, field, value);
    }
    SetUnit(slot, rec);
    return {};
}

// --- Changes ----------------------------------------------------------------------------

std::vector<Change> EditDocument::Changes() const
{
    std::vector<Change> changes;
    for (const Side side : {Side::Allied, Side::Axis}) {
        if (Prestige(side) != OriginalPrestige(side))
            changes.push_back(Change{side, 0, std::nullopt, OriginalPrestige(side), Prestige(side)});
    }
    for (qint32 i = 0; i < units_.Count() && size_t(i) < original_.size(); ++i) {
        const TroupRecord& before = original_[size_t(i)];
        const TTroupList::Entry& now = units_.At(i);
        if (before == now.rec) continue;
        for (const UnitField& f : UnitFields()) {
            const int a = FieldValue(before, f.id);
            const int b = FieldValue(now.rec, f.id);
            if (a != b) changes.push_back(Change{SideOfSlot(now.slot), now.slot, f.id, a, b});
        }
    }
    return changes;
}

// --- Saving -------------------------------------------------------------------------------

namespace {
// The bytes of the whole file after the save: the file as it is now, with
// the unit table and the two prestige words put in; every other byte kept.
QByteArray newContent(QByteArray bytes, qint64 U, const TTroupList& units, quint16 allied, quint16 axis)
{
    const qint32 n = qMin<qint32>(units.Count(), savlayout::SlotCount);
    for (qint32 i = 0; i < n; ++i)
        std::memcpy(bytes.data() + savlayout::SlotOffset(U, i + 1), units.At(i).rec.Data(), TroupRecord::Size);
    const qint64 p = U + savlayout::PrestigeOffset;
    bytes[p] = char(allied & 0xFF);
    bytes[p + 1] = char(allied >> 8);
    bytes[p + 2] = char(axis & 0xFF);
    bytes[p + 3] = char(axis >> 8);
    return bytes;
}

// The push to the disk of the folder where a backup took its name, when
// that waits: PushNow pushes it (once), Done says a push of that folder
// has been made since; one still owed when the save ends (an error thrown
// on the way) is made then.
class BackupNamePush {
public:
    explicit BackupNamePush(const OpenFolder& f) : folder(f) {}
    ~BackupNamePush() { PushNow(); }
    BackupNamePush(const BackupNamePush&) = delete;
    BackupNamePush& operator=(const BackupNamePush&) = delete;
    void Pending() { pending_ = true; }
    void PushNow()
    {
        if (!pending_) return;
        pending_ = false;
        folder.sync();
    }
    void Done() { pending_ = false; }

    const OpenFolder& folder;

private:
    bool pending_ = false;
};
} // namespace

Outcome EditDocument::Save(SaveObserver& observer)
{
    const Failure writeError{Failure::Kind::WriteFile, QString::fromLatin1(kWriteError)};
    const qint64 U = UnitTableOffset(info_.Scenario);
    if (U < 0) return writeError;
    const QString target = ResolvedTarget(fileName_);
    const QString name = NameOfPath(target);
    const QString backupPath = BackupName(fileName_);

    // What the file on disk is now, through a handle open for writing: the
    // failure when it cannot be written or no longer holds a unit table.
    struct Look {
        OpenFolder folder;
        GameFile file;
        std::optional<QByteArray> bytes;
        Outcome failure;
    };
    const auto look = [&](Look& l) {
        l.folder = OpenFolder::Open(FolderOfPath(target));
        if (l.file.openExistingIn(l.folder, name, GameFile::Access::ReadWrite).failed()) {
            l.failure = writeError;
            return;
        }
        // A file shortened since it was read no longer holds the unit table
        // and the prestige words; writing them would extend it with
        // made-up bytes.
        if (l.file.stat().size < U + savlayout::MinSizeAfterU) {
            l.failure = Failure{Failure::Kind::WriteFile,
                                QString::fromLatin1(kWriteError) +
                                    QStringLiteral("\nThe file is too short for a saved game of scenario %1.").arg(info_.Scenario)};
            return;
        }
        QString why;
        l.bytes = ReadWholeFile(l.file, &why);
        if (!l.bytes)
            l.failure = Failure{Failure::Kind::WriteFile, QString::fromLatin1(kWriteError) + QLatin1Char('\n') + why};
        else if (l.bytes->size() < U + savlayout::MinSizeAfterU)
            l.failure = writeError;
        else if (const int now = quint8(l.bytes->at(savlayout::ScenarioOffset)); now != info_.Scenario)
            // Another program put a game of another scenario under this
            // name: its unit table lies elsewhere, and writing this game's
            // units and prestige into it would leave a file of neither game.
            l.failure = Failure{Failure::Kind::WriteFile,
                                QString::fromLatin1(kWriteError) +
                                    QStringLiteral("\nThe file is now a saved game of scenario %1, not of scenario %2; "
                                                   "open it again to edit it.")
                                        .arg(now)
                                        .arg(info_.Scenario)};
    };

    // The content a save may write over: the file as read, or what the
    // user agreed to save over after being told it changed.
    QByteArray agreed = bytesRead_;
    bool withoutBackup = false;
    bool started = false;
    // Each question is asked with no lock held; after the answer the file is
    // looked at again under the lock. A file that keeps changing between
    // the looks is given up after a few rounds.
    for (int round = 0; round < 4; ++round) {
        if (!started) {
            // A first look without the lock, so that a file that cannot be
            // written is refused before anything is shown or asked.
            Look first;
            look(first);
            if (first.failure.failed()) return first.failure;
            if (*first.bytes != bytesRead_ && *first.bytes != agreed) {
                if (!observer.OverwriteChangedFile())
                    return Failure{Failure::Kind::ChangedOnDisk,
                                   QStringLiteral("The saved game was changed by another program since it was opened.")};
                agreed = *first.bytes;
            }
            observer.SaveStarted();
            started = true;
        }

        std::optional<QByteArray> changedTo;
        std::optional<QByteArray> written;
        Outcome backupFailure;
        {
            // Saves and restores of one folder (by the editor, tarvik-cli, a
            // second editor) wait for each other from here to the end of the
            // write.
            const SaveLock lock(target);
            if (lock.busy()) return Failure{Failure::Kind::Busy, QString::fromLatin1(kBusyText)};
            Look now;
            look(now);
            if (now.failure.failed()) return now.failure;
            const QByteArray& current = *now.bytes;
            if (current != bytesRead_ && current != agreed) {
                changedTo = current;
            } else {
                RemoveStaleTemporaries(now.folder);
                // The backup is the file as just read and compared. It lies
                // beside the name the file was opened by, in the same folder
                // as the file unless that name is a link to another one.
                const NativeStat permissions = now.file.stat();
                const bool sameFolder = FolderOfPath(backupPath) == FolderOfPath(target);
                const OpenFolder otherFolder = sameFolder ? OpenFolder() : OpenFolder::Open(FolderOfPath(backupPath));
                // Its bytes are pushed to the disk before it takes its name;
                // when its folder is pushed is told below.
                BackupNamePush backupName(sameFolder ? now.folder : otherFolder);
                const Outcome backup = WriteBackupIn(backupName.folder, NameOfPath(backupPath), current, &permissions,
                                                     Push::FileOnly);
                if (backup.failed() && !withoutBackup) {
                    backupFailure = backup;
                } else {
                    if (backup.ok()) backupName.Pending();
                    BackupGenerations store;
                    // The file as it is before this save becomes a
                    // generation to go back to; one that cannot be kept is
                    // told. The store notes whose backup it is as well (a
                    // restore puts it back onto that file alone); the note
                    // is a help to restore, which compares the bytes where
                    // it is missing.
                    const Outcome kept = store.Keep(fileName_, current, backup.ok() ? backupPath : QString());
                    if (kept.failed()) observer.GenerationNotKept(kept.failure());
                    // A kept generation holds the backup's very bytes, on the
                    // disk under its own name, so the backup's name may wait
                    // for the one push of the game's folder after the new
                    // content took the file's name: a crash in between
                    // leaves at worst the earlier backup, and these bytes are
                    // offered by restore from the generation. Without that
                    // generation, and where no push of this folder follows
                    // (another folder here, a write in place below), the
                    // backup's name goes to the disk before the file changes.
                    if (kept.failed() || !sameFolder) backupName.PushNow();
                    const QByteArray content = newContent(current, U, units_, info_.AlliedPrestige, info_.AxisPrestige);
                    // A file with other hard links is written in place, so
                    // that every name keeps seeing the saved game; so is one
                    // in a folder that takes no new file, as the game's own
                    // files always were.
#ifdef Q_OS_WIN
                    // Windows gives no open file's name to another file: the
                    // handle goes first, and comes back for a write in place.
                    if (permissions.links <= 1) now.file.close();
#endif
                    if (permissions.links > 1 ||
                        ReplaceInFolder(now.folder, name, content).failed()) {
                        backupName.PushNow();
#ifdef Q_OS_WIN
                        if (!now.file.isOpen()) {
                            const Outcome reopened = now.file.openExistingIn(now.folder, name, GameFile::Access::ReadWrite);
                            if (reopened.failed())
                                throw IoError(QStringLiteral("I/O error writing %1: %2").arg(fileName_, reopened.text()));
                        }
#endif
                        const qint64 from = U;
                        const qint64 length = savlayout::MinSizeAfterU;
                        now.file.seek(from);
                        if (now.file.write(content.constData() + from, length) != length)
                            throw IoError(QStringLiteral("I/O error writing %1: No space left on device").arg(fileName_));
                        now.file.flush();
                    } else if (sameFolder) {
                        // The replace pushed this very folder after the
                        // file's new name: the backup's name went with it.
                        backupName.Done();
                    }
                    written = content;
                }
            }
        }
        // The lock is given back; now what follows the write, or the question.
        if (written) {
            // What the file holds now is what later changes are told against.
            bytesRead_ = *written;
            originalInfo_ = info_;
            for (qint32 i = 0; i < units_.Count() && size_t(i) < original_.size(); ++i)
                original_[size_t(i)] = units_.At(i).rec;
            SetSaved(true);
            emit savedToFile();
            return {};
        }
        if (changedTo) {
            if (!observer.OverwriteChangedFile())
                return Failure{Failure::Kind::ChangedOnDisk,
                               QStringLiteral("The saved game was changed by another program since it was opened.")};
            agreed = *changedTo;
        } else if (backupFailure.failed()) {
            if (!observer.ContinueWithoutBackup(backupFailure.failure())) return backupFailure;
            withoutBackup = true;
        }
    }
    return Failure{Failure::Kind::ChangedOnDisk,
                   QStringLiteral("The saved game was changed by another program since it was opened.")};
}

} // namespace tarvik
