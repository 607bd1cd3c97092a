// The unit commands (Max unit, Max all, Kill, Undo), the markers of the side
// lists, the prestige fields, the class and transport chooser and the
// preferences.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "model/UnitOps.h"
#include "windows/Edunit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

namespace tarvik {

void TVeldorForm::MaxUnit1Click()
{
    if (curSlot_ == 0 || !finishFieldEdit()) return;
    MaxCurrentUnit();
}

void TVeldorForm::MaxAll1Click()
{
    if (curSlot_ == 0 || !finishFieldEdit()) return;
    MaxAllUnits();
}

void TVeldorForm::KillUnit1Click()
{
    if (curSlot_ == 0 || !finishFieldEdit()) return;
    KillCurrentUnit();
}

void TVeldorForm::Undo1Click()
{
    if (curSlot_ == 0 || !finishFieldEdit()) return;
    UndoCurrentUnit();
}

void TVeldorForm::MarkUnitEntry(qint16 slot, bool Dead)
{
    QListWidget* list = nullptr;
    QListWidgetItem* item = entryOfSlot(slot, &list);
    if (!item) return;
    item->setData(DeadRole, Dead);
    // Selected by the program: nothing is committed or loaded by it.
    selectEntryByProgram(list, list->row(item));
}

void TVeldorForm::MaxCurrentUnit()
{
    const MaxValues& mv = settings_.MaxValues;
    if (mv.Relative) {
        StrEd->setValue(ExpEd->IntegerValue() / 100 + 10);
    } else {
        ExpEd->setValue(mv.Exp);
        StrEd->setValue(mv.Str);
    }
    FuelEd->setValue(mv.Fuel);
    EntrEd->setValue(mv.Ent);
    AmmoEd->setValue(mv.Ammo);
    MovCB->setChecked(!mv.Moved);
    for (TNumEdit* f : {StrEd, ExpEd, EntrEd, FuelEd, AmmoEd}) restoreFieldLimit(f);
    MarkUnitEntry(curSlot_, StrEd->IntegerValue() == 0);
}

void TVeldorForm::MaxAllUnits()
{
    setUndoEnabled(false);
    MaxCurrentUnit();
    if (!activeLB_) return;
    const int n = activeLB_->count();
    for (int i = 0; i < n; ++i) {
        // Each entry rewrites its own slot, so units sharing a name are all
        // reached.
        const qint16 slot = qint16(activeLB_->item(i)->data(SlotRole).toInt());
        if (!TroupList.FindBySlot(slot)) continue;
        TroupRecord rec;
        qint16 s = 0;
        if (!TroupList.GetCurrent(rec, s)) continue;
        MaxUnitRecord(rec, settings_.MaxValues);
        TroupList.SetCurrent(rec, s);
        MarkUnitEntry(slot, rec.Strength() == 0);
    }
}

void TVeldorForm::KillCurrentUnit()
{
    StrEd->setValue(0);
    restoreFieldLimit(StrEd);
    setKillEnabled(false);
    setUndoEnabled(true);
    MarkUnitEntry(curSlot_, true);
}

void TVeldorForm::UndoCurrentUnit()
{
    curUnit_ = undoUnit_;
    curSlot_ = undoSlot_;
    ShowCurrentUnit();
    MarkUnitEntry(curSlot_, StrEd->IntegerValue() == 0);
}

void TVeldorForm::StrEdExit()
{
    if (curSlot_ == 0) return;
    MarkUnitEntry(curSlot_, StrEd->IntegerValue() == 0);
}

void TVeldorForm::AllPrestEdChange()
{
    fileSaved_ = false;
}

void TVeldorForm::ChTypBtnClick()
{
    if (!finishFieldEdit()) return;
    TUnitForm* chooser = unitForm();
    if (chooser->Execute(EquipList) != TUnitForm::ModalOk) return;
    UnTypEd->setText(chooser->ChosenName);
    curUnit_.SetUnitClass(quint16(chooser->ChosenNo));
    curUnit_.SetMovement(chooser->ChosenRec.MVT());
}

void TVeldorForm::ChTransBtnClick()
{
    if (!finishFieldEdit()) return;
    TUnitForm* chooser = unitForm();
    if (chooser->Execute(EquipList) != TUnitForm::ModalOk) return;
    TransEd->setText(chooser->ChosenName);
    curUnit_.SetTransport(quint16(chooser->ChosenNo));
}

void TVeldorForm::Options1Click()
{
    if (!finishFieldEdit()) return;
    settings_.RunPreferences(this);
}

} // namespace tarvik
