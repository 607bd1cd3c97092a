// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open saved game as the editor edits it, without any window: the file
// and its scenario, both prestige values, the unit list, the file as it was
// read, whether anything is unsaved, the rules of whole-list edits (Max all,
// one field of a unit) and the save steps. The main window, every other view
// and tarvik-cli all drive it, so that each rule exists once.
//
// The document tells of every change, whoever made it: a notice per unit
// slot whose record changed, one per prestige value, one when a file was
// opened or closed, one when the saved state changed. Views follow these
// notices instead of reading the whole document again. The main window's
// current unit is not part of it (model/EditSession.h). Units are identified
// by their slot number.

#include "core/Errors.h"
#include "model/EquipList.h"
#include "model/MaxValues.h"
#include "model/SavedGame.h"
#include "model/TroupList.h"
#include "model/UnitFields.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik {

// The values of a unit as the editor's fields hold them.
struct UnitValues {
    int Strength = 0;
    int Experience = 0;
    int Entrenchment = 0;
    int Fuel = 0;
    int Ammo = 0;
    quint16 X = 0;
    quint16 Y = 0;
    bool Moved = false;

    static UnitValues Of(const TroupRecord& rec);
};

// What a save asks of the program that runs it.
class SaveObserver {
public:
    virtual ~SaveObserver() = default;
    // The file on disk is no longer the one that was read (another program
    // wrote it); true saves over it all the same. Asked with no lock held:
    // the file is looked at again once the answer is in.
    virtual bool OverwriteChangedFile() = 0;
    // The saved game can be written; the file work starts now (once per
    // save, before the folder's lock is taken).
    virtual void SaveStarted() {}
    // The backup could not be made; true goes on without it. Asked with no
    // lock held, as above.
    virtual bool ContinueWithoutBackup(const Failure& failure) = 0;
    // The state before the save could not be kept as a generation (kind
    // WriteGeneration, its second line saying why); the save went on. Told
    // while the lock is held: take note, ask nothing.
    virtual void GenerationNotKept(const Failure& failure) { Q_UNUSED(failure); }
};

// One value that differs between the document and the file as it was read
// (or last saved). Prestige has slot 0 and no field.
struct Change {
    Side side = Side::Allied;
    qint16 slot = 0;
    std::optional<FieldId> field;
    int before = 0;
    int after = 0;
};

class EditDocument : public QObject {
    Q_OBJECT
public:
    explicit EditDocument(QObject* parent = nullptr) : QObject(parent) {}
    EditDocument(const EditDocument&) = delete;
    EditDocument& operator=(const EditDocument&) = delete;

    // --- The equipment catalogue ------------------------------------------
    TEquipList& Equipment() { return equipment_; }
    const TEquipList& Equipment() const { return equipment_; }
    // Reads the catalogue into the (empty) equipment list.
    Outcome LoadEquipment(const QString& path);
    // Reads another catalogue and, when it could be read, puts it in place
    // of the one held (equipmentChanged follows); a failure keeps the old one.
    Outcome ReplaceEquipment(const QString& path);
    // The name of a catalogue entry, "none" when there is no such entry.
    QString EquipmentName(int equipNo) const;

    // --- The file --------------------------------------------------------------
    enum class Access {
        ForEditing, // the file must also be one a save can open for writing
        ReadOnly,   // only to look at it
    };
    // Reads the saved game and hands every listed slot to `sink`. On success
    // it is the open file, and it counts as unsaved until it is saved (the
    // shared history of the editor marks it saved: its history is empty). A
    // failure leaves no file open. An I/O error throws IoError and leaves no
    // file open either. Either way documentReset() tells of it.
    Outcome Open(const QString& path, const ListedUnitSink& sink,
                                Access access = Access::ForEditing);
    // No file open any more; documentReset() tells of it.
    void Clear();

    bool HasFile() const { return !units_.IsEmpty(); }
    QString FileName() const { return fileName_; }
    int Scenario() const { return info_.Scenario; }
    const QByteArray& BytesRead() const { return bytesRead_; }

    TTroupList& Units() { return units_; }
    const TTroupList& Units() const { return units_; }
    // The record of slot 1..413 as the unit list holds it, and its update
    // (unitChanged() when the record differs).
    TroupRecord Unit(qint16 slot) const;
    void SetUnit(qint16 slot, const TroupRecord& rec);
    // The record of a slot as the file held it when it was read or saved.
    TroupRecord OriginalUnit(qint16 slot) const;
    // Grows with every change of a record or a prestige value and with every
    // open or close, as the notices below tell of them: while it stays the
    // same, so do the units and prestige.
    quint64 Revision() const { return revision_; }

    quint16 Prestige(Side side) const;
    quint16 OriginalPrestige(Side side) const;
    void SetPrestige(Side side, quint16 value);

    // --- Saved state -----------------------------------------------------------
    // True while the open saved game holds nothing unsaved. Opening a file
    // clears it and a save sets it; in the editor the shared history sets it
    // to follow its clean state (history/EditHistory.h), and nobody else.
    bool IsSaved() const { return saved_; }
    void SetSaved(bool saved);

    // --- Unit commands on the unit list -----------------------------------------
    // Max all: every unit of `unitSlots` rewritten by the Max values, in order,
    // with no range check (low 8 bits). `marked` learns of each slot whether
    // it is dead now. A unit at its Max values already stays as it is, with
    // no notice.
    void MaxAll(const std::vector<qint16>& unitSlots, const MaxValues& max,
                const std::function<void(qint16 slot, bool dead)>& marked = {});

    // One value of one listed unit, checked as the editor's field checks
    // it: within the field's limits, and for class and transport an entry
    // of the catalogue (a new class brings its movement). Returns why it is
    // refused (kind InvalidValue), or success when it was set.
    Outcome SetField(qint16 slot, FieldId field, int value);

    // --- Changes ------------------------------------------------------------------
    // Every value that differs from the file as read (or last saved):
    // prestige first, then units in slot order, fields in table order.
    std::vector<Change> Changes() const;

    // --- Saving -------------------------------------------------------------------
    // Writes prestige and every unit slot into the open saved game, after
    // the backup. The caller commits and stores the current unit first. A
    // file that cannot be opened for writing gives its failure and nothing
    // is written; so does a failed backup that the observer does not accept,
    // and a folder where another program saves for longer than the lock's
    // wait (kBusyText). The file work runs under the folder's lock, never
    // while the observer is asked a question, and relative to the folder as
    // opened then. A file with more than one hard link is written in place
    // (the unit table and prestige in one write) so that its links keep
    // sharing it; otherwise the new content replaces it whole.
    // An I/O error while writing throws IoError. Marks the document saved
    // and tells of it by savedToFile().
    Outcome Save(SaveObserver& observer);

signals:
    // The record of a unit slot changed (by an edit, an undo, Max all...).
    void unitChanged(qint16 slot);
    // A prestige value changed.
    void prestigeChanged(tarvik::Side side);
    // A file was opened, or none is open any more: everything may differ.
    void documentReset();
    // The saved state changed (IsSaved()).
    void savedStateChanged(bool saved);
    // A save has written the file; what it holds now is the saved point.
    void savedToFile();
    // Another catalogue took the place of the one read before: names,
    // movement values and unit types may differ, the units do not.
    void equipmentChanged();

private:
    TEquipList equipment_;
    QString fileName_;
    SavedGameInfo info_;
    SavedGameInfo originalInfo_;
    TTroupList units_;
    std::vector<TroupRecord> original_;
    QByteArray bytesRead_;
    bool saved_ = true;
    quint64 revision_ = 0;

    // Clear() without its notice.
    void clearQuietly();
    // Puts a record that differs from the slot's into it and tells of it.
    void storeUnit(qint16 slot, const TroupRecord& rec);
};

} // namespace tarvik
