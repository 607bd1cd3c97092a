#pragma once
// The open saved game as the editor edits it, without any window: the file
// and its scenario, both prestige values, the unit list, the current unit and
// its undo copy, whether anything is unsaved, the unit rules (commit, Max
// all, Undo, class and transport) and the save steps. The main window and
// tarvik-cli both drive it, so that each rule exists once.
//
// The values of the current unit live in the editor's fields while they are
// edited; `Commit` takes them into the current unit by the record's encoding
// rules, and `StoreCurrent` puts the current unit back into the unit list.
// Units are identified by their slot number.

#include "core/Errors.h"
#include "model/EquipList.h"
#include "model/MaxValues.h"
#include "model/SavedGame.h"
#include "model/TroupList.h"
#include "model/UnitFields.h"

#include <QByteArray>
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

class EditDocument {
public:
    EditDocument() = default;
    EditDocument(const EditDocument&) = delete;
    EditDocument& operator=(const EditDocument&) = delete;

    // --- The equipment catalogue ------------------------------------------
    TEquipList& Equipment() { return equipment_; }
    const TEquipList& Equipment() const { return equipment_; }
    // Reads the catalogue into the (empty) equipment list.
    Outcome LoadEquipment(const QString& path);
    // The name of a catalogue entry, "none" when there is no such entry.
    QString EquipmentName(int equipNo) const;

    // --- The file --------------------------------------------------------------
    enum class Access {
        ForEditing, // the file must also be one a save can open for writing
        ReadOnly,   // only to look at it
    };
    // Reads the saved game and hands every listed slot to `sink`. On success
    // it is the open file: no unit is current, nothing is marked unsaved. A
    // failure leaves no file open. An I/O error throws IoError and leaves no
    // file open either.
    Outcome Open(const QString& path, const ListedUnitSink& sink,
                                Access access = Access::ForEditing);
    // No file open any more.
    void Clear();

    bool HasFile() const { return !units_.IsEmpty(); }
    QString FileName() const { return fileName_; }
    int Scenario() const { return info_.Scenario; }
    const QByteArray& BytesRead() const { return bytesRead_; }

    TTroupList& Units() { return units_; }
    const TTroupList& Units() const { return units_; }
    // The record of slot 1..413 as the unit list holds it, and its update.
    TroupRecord Unit(qint16 slot) const;
    void SetUnit(qint16 slot, const TroupRecord& rec);
    // The record of a slot as the file held it when it was read or saved.
    TroupRecord OriginalUnit(qint16 slot) const;

    quint16 Prestige(Side side) const;
    quint16 OriginalPrestige(Side side) const;
    void SetPrestige(Side side, quint16 value);

    // --- Saved state -----------------------------------------------------------
    // True while the open saved game holds nothing unsaved. Opening a file
    // clears it, as a change of prestige does; a save sets it.
    bool IsSaved() const { return saved_; }
    void SetSaved(bool saved) { saved_ = saved; }

    // --- The current unit -------------------------------------------------------
    qint16 CurSlot() const { return curSlot_; }
    const TroupRecord& CurUnit() const { return curUnit_; }
    QString CurName() const { return curName_; }
    qint16 UndoSlot() const { return undoSlot_; }
    const TroupRecord& UndoUnit() const { return undoUnit_; }
    bool HasCurrent() const { return curSlot_ != 0; }

    // The unit of `slot` becomes current: copied out of the unit list, and
    // its undo copy taken. `name` is what its list entry shows.
    void MakeCurrent(qint16 slot, const QString& name);
    // No current unit.
    void ClearCurrent();
    // Takes the values of the fields into the current unit by the record's
    // encoding rules; its movement becomes that of its class when the class
    // is in the catalogue.
    void Commit(const UnitValues& values);
    // The current unit as Commit would make it, without changing it.
    TroupRecord Committed(const UnitValues& values) const;
    // Puts the current unit back into the unit list.
    void StoreCurrent();
    // The current unit back to its undo copy, class and transport included.
    void UndoCurrent();
    // A class chosen for the current unit: its number and its movement.
    void SetCurrentClass(EquipNo no, const EquipRecord& entry);
    void SetCurrentTransport(EquipNo no);

    // --- Unit commands on the unit list -----------------------------------------
    // Max all: every unit of `unitSlots` rewritten by the Max values, in order,
    // with no range check (low 8 bits). `marked` learns of each slot whether
    // it is dead now. The current unit and its undo copy do not change.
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
    // An I/O error while writing throws IoError. Marks the document saved.
    Outcome Save(SaveObserver& observer);

private:
    TEquipList equipment_;
    QString fileName_;
    SavedGameInfo info_;
    SavedGameInfo originalInfo_;
    TTroupList units_;
    std::vector<TroupRecord> original_;
    QByteArray bytesRead_;
    bool saved_ = true;

    TroupRecord curUnit_;
    qint16 curSlot_ = 0;
    TroupRecord undoUnit_;
    qint16 undoSlot_ = 0;
    QString curName_;
};

} // namespace tarvik
