// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EditSession.h"

namespace tarvik {

EditSession::EditSession(EditDocument& doc, QObject* parent) : QObject(parent), doc_(doc)
{
    // A file opened or closed leaves no unit current.
    connect(&doc_, &EditDocument::documentReset, this, &EditSession::ClearCurrent);
}

void EditSession::MakeCurrent(qint16 slot, const QString& name, bool lookedAt)
{
    const qint16 was = curSlot_;
    curName_ = name;
    lookedAt_ = lookedAt;
    if (doc_.Units().FindBySlot(slot)) doc_.Units().GetCurrent(curUnit_, curSlot_);
    undoUnit_ = curUnit_;
    undoSlot_ = curSlot_;
    if (curSlot_ != was) emit currentChanged(curSlot_);
}

void EditSession::ClearCurrent()
{
    const qint16 was = curSlot_;
    curUnit_ = TroupRecord();
    curSlot_ = 0;
    undoUnit_ = curUnit_;
    undoSlot_ = 0;
    curName_.clear();
    lookedAt_ = true;
    if (was != 0) emit currentChanged(0);
}

void EditSession::Commit(const UnitValues& v)
{
    curUnit_ = Committed(v);
}

TroupRecord EditSession::Committed(const UnitValues& v) const
{
    TroupRecord rec = curUnit_;
    if (!lookedAt_) {
        // Only what differs, each by the encoding rules; the movement stays.
        if (v.X != rec.XCoord()) rec.SetXCoord(v.X);
        if (v.Y != rec.YCoord()) rec.SetYCoord(v.Y);
        if (quint8(v.Strength) != rec.Strength()) rec.SetStrength(v.Strength);
        if (quint8(v.Fuel) != rec.Fuel()) rec.SetFuel(v.Fuel);
        if (quint8(v.Entrenchment) != rec.Entrenchment()) rec.SetEntrenchment(v.Entrenchment);
        if (quint8(v.Ammo) != rec.Ammo()) rec.SetAmmo(v.Ammo);
        if (v.Experience != rec.Experience()) rec.SetExperience(v.Experience);
        if (v.Moved != rec.Moved()) rec.SetMoved(v.Moved);
        return rec;
    }
    // Coordinates are words; the others are bytes and take their low 8 bits.
    rec.SetXCoord(v.X);
    rec.SetYCoord(v.Y);
    rec.SetStrength(v.Strength);
    rec.SetFuel(v.Fuel);
    rec.SetEntrenchment(v.Entrenchment);
    rec.SetAmmo(v.Ammo);
    // Experience is stored as hundreds and the rest, one byte each. A stored
    // pair whose hundreds would not fit in a byte again (a level of 255 with
    // 100 points or more) is kept as it is while the field still shows it;
    // re-encoding it would give the unit a far smaller experience.
    if (v.Experience != rec.Experience() || v.Experience / 100 <= 0xFF) rec.SetExperience(v.Experience);
    rec.SetMoved(v.Moved);
    // The movement of the unit's class, found by the class's number; a class
    // that is not in the catalogue leaves the movement as it was. The
    // catalogue's cursor, which the lookup moves, is nobody else's concern.
    TEquipList& equipment = doc_.Equipment();
    EquipRecord cls;
    EquipNo no = 0;
    if (equipment.FindByNo(EquipNo(rec.UnitClass())) && equipment.GetCurrent(cls, no)) rec.SetMovement(cls.MVT());
    return rec;
}

void EditSession::StoreCurrent()
{
    if (curSlot_ == 0) return;
    doc_.SetUnit(curSlot_, curUnit_);
}

void EditSession::UndoCurrent()
{
    const qint16 was = curSlot_;
    curUnit_ = undoUnit_;
    curSlot_ = undoSlot_;
    if (curSlot_ != was) emit currentChanged(curSlot_);
}

void EditSession::SetCurrentClass(EquipNo no, const EquipRecord& entry)
{
    curUnit_.SetUnitClass(quint16(no));
    curUnit_.SetMovement(entry.MVT());
}

void EditSession::SetCurrentTransport(EquipNo no)
{
    curUnit_.SetTransport(quint16(no));
}

bool EditSession::Reload()
{
    if (curSlot_ == 0) return false;
    const TroupRecord now = doc_.Unit(curSlot_);
    if (now == curUnit_) return false;
    curUnit_ = now;
    return true;
}

} // namespace tarvik
