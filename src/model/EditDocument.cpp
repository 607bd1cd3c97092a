#include "model/EditDocument.h"

#include "core/GameFile.h"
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
        if (probe.openExisting(path, GameFile::Access::ReadWrite).failed())
            return Failure{Failure::Kind::ReadFile, QString::fromLatin1(kReadError)};
    }
    TTroupList units;
    SavedGameInfo info;
    QByteArray bytes;
    // Read into a list of our own first: a refusal or an I/O error leaves
    // no file open and nothing half-read.
    std::vector<ListedUnit> listed;
    if (Outcome read = ReadSavedGame(
            path, units, info, [&listed](const ListedUnit& u) { listed.push_back(u); }, &bytes);
        read.failed())
        return read;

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
    if (!units_.FindBySlot(slot)) return;
    units_.SetCurrent(rec, slot);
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
    emit prestigeChanged(side);
}

// --- Unit commands ---------------------------------------------------------------------

void EditDocument::MaxAll(const std::vector<qint16>& unitSlots, const MaxValues& max,
                          const std::function<void(qint16, bool)>& marked)
{
    for (const qint16 slot : unitSlots) {
        if (slot < 1 || slot > units_.Count()) continue;
        TroupRecord rec = units_.At(slot - 1).rec;
        MaxUnitRecord(rec, max);
        SetUnit(slot, rec);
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
} // namespace

Outcome EditDocument::Save(SaveObserver& observer)
{
    const Failure writeError{Failure::Kind::WriteFile, QString::fromLatin1(kWriteError)};
    // Saves of one file (by the editor, tarvik-cli, a second editor) wait
    // for each other from the check to the end of the write.
    const SaveLock lock(fileName_);

    // The file must still be one a save can write, of a size that holds
    // the unit table and prestige: the same checks as for the in-place write.
    {
        SaveSession check;
        if (Outcome opened = check.Open(fileName_, info_.Scenario); opened.failed()) return opened;
    }
    const std::optional<QByteArray> current = ReadWholeFile(fileName_);
    if (!current) return writeError;
    const qint64 U = UnitTableOffset(info_.Scenario);
    if (current->size() < U + savlayout::MinSizeAfterU) return writeError;
    // Another program wrote the file since it was read: its bytes, not its
    // size or time, tell.
    if (*current != bytesRead_ && !observer.OverwriteChangedFile())
        return Failure{Failure::Kind::ChangedOnDisk,
                       QStringLiteral("The saved game was changed by another program since it was opened.")};

    observer.SaveStarted();
    // The backup is the file as just read and compared.
    if (Outcome backup = WriteBackup(*current, fileName_, BackupName(fileName_)); backup.failed()) {
        if (!observer.ContinueWithoutBackup(backup.failure())) return backup;
    }

    // The file as it is before this save becomes a generation to go back to.
    // A generation that cannot be kept does not stop the save: the backup
    // above was made (or refused by the user's own choice).
    (void)BackupGenerations().Keep(fileName_, *current);
    const QByteArray content = newContent(*current, U, units_, info_.AlliedPrestige, info_.AxisPrestige);
    if (ReplaceFileContent(fileName_, content).failed()) {
        // The folder takes no new file: the unit table and prestige are
        // written in place, as the game's own files always were.
        SaveSession session;
        if (Outcome opened = session.Open(fileName_, info_.Scenario); opened.failed()) return opened;
        session.WritePrestige(info_.AlliedPrestige, info_.AxisPrestige);
        session.WriteUnits(units_);
        session.Finish();
    }
    // What the file holds now is what later changes are told against.
    bytesRead_ = content;
    originalInfo_ = info_;
    for (qint32 i = 0; i < units_.Count() && size_t(i) < original_.size(); ++i)
        original_[size_t(i)] = units_.At(i).rec;
    SetSaved(true);
    emit savedToFile();
    return {};
}

} // namespace tarvik
