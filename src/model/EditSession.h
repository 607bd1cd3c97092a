// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's edit session over the document: the current unit (a copy
// of its record with the edits committed so far, its slot), its undo copy
// taken when it became current, and its name as its list entry shows it.
//
// The values of the current unit live in the window's fields while they are
// edited; `Commit` takes them into the current unit by the record's encoding
// rules, and `StoreCurrent` puts the current unit back into the document.
//
// Other views follow the current unit by currentChanged() and ask for
// another one by RequestCurrent(): the window that owns the session serves
// the request as a selection by the user (its typing is committed first).

#include "model/EditDocument.h"

#include <QObject>
#include <QString>

namespace tarvik {

class EditSession : public QObject {
    Q_OBJECT
public:
    explicit EditSession(EditDocument& doc, QObject* parent = nullptr);

    EditDocument& Document() const { return doc_; }

    qint16 CurSlot() const { return curSlot_; }
    const TroupRecord& CurUnit() const { return curUnit_; }
    QString CurName() const { return curName_; }
    qint16 UndoSlot() const { return undoSlot_; }
    const TroupRecord& UndoUnit() const { return undoUnit_; }
    bool HasCurrent() const { return curSlot_ != 0; }

    // The unit of `slot` becomes current: copied out of the document, and
    // its undo copy taken. `name` is what its list entry shows.
    //
    // A unit the user looked at (selected, or the first one after Open)
    // takes every field at a commit by the encoding rules, as the fields
    // show them, touched or not. A unit that only an undo or redo of the
    // history brought into view (`lookedAt` false) keeps its bytes: its
    // commit writes only the fields whose value differs from the record's,
    // so that undoing every step gives back the bytes as they were.
    void MakeCurrent(qint16 slot, const QString& name, bool lookedAt = true);
    bool LookedAt() const { return lookedAt_; }
    // No current unit.
    void ClearCurrent();
    // Takes the values of the fields into the current unit by the record's
    // encoding rules; its movement becomes that of its class when the class
    // is in the catalogue.
    void Commit(const UnitValues& values);
    // The current unit as Commit would make it, without changing it.
    TroupRecord Committed(const UnitValues& values) const;
    // Puts the current unit back into the document.
    void StoreCurrent();
    // The current unit back to its undo copy, class and transport included.
    void UndoCurrent();
    // A class chosen for the current unit: its number and its movement.
    void SetCurrentClass(EquipNo no, const EquipRecord& entry);
    void SetCurrentTransport(EquipNo no);
    // The current unit as the document holds it now (another view changed
    // it, or an undo did); its undo copy stays. False when it was so already.
    bool Reload();

    // Asks the owner of the session to make the unit of `slot` current, as
    // if the user had selected it (currentRequested()).
    void RequestCurrent(qint16 slot) { emit currentRequested(slot); }

signals:
    // Another unit (or none, slot 0) became current.
    void currentChanged(qint16 slot);
    // A view asked for the unit of `slot` to become current.
    void currentRequested(qint16 slot);

private:
    EditDocument& doc_;
    TroupRecord curUnit_;
    qint16 curSlot_ = 0;
    TroupRecord undoUnit_;
    qint16 undoSlot_ = 0;
    QString curName_;
    bool lookedAt_ = true;
};

} // namespace tarvik
