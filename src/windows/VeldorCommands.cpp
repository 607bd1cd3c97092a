// The unit commands (Max unit, Max all, Kill, Undo), the markers of the side
// lists, the prestige fields, the class and transport chooser and the
// preferences.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "windows/Edunit.h"
#include "windows/SettingsDialogs.h"
#include "windows/SideList.h"
#include "windows/UnitPanel.h"

#include <QAction>
#include <QCheckBox>

namespace tarvik {

// Each command's change becomes a step of the history (and so marks the
// document unsaved) when the command has run: see command().

void TVeldorForm::MaxUnit1Click()
{
    if (!doc_.HasCurrent() || !finishFieldEdit()) return;
    MaxCurrentUnit();
}

void TVeldorForm::MaxAll1Click()
{
    if (!doc_.HasCurrent() || !finishFieldEdit()) return;
    MaxAllUnits();
}

void TVeldorForm::KillUnit1Click()
{
    if (!doc_.HasCurrent() || !finishFieldEdit()) return;
    KillCurrentUnit();
}

void TVeldorForm::Undo1Click()
{
    if (!doc_.HasCurrent() || !finishFieldEdit()) return;
    UndoCurrentUnit();
}

void TVeldorForm::MarkUnitEntry(qint16 slot, bool Dead)
{
    SideList* list = listOfSlot(slot);
    if (!list) return;
    list->setDead(slot, Dead);
    // Selected by the program: nothing is committed or loaded by it.
    list->selectByProgram(list->rowOfSlot(slot));
}

void TVeldorForm::MaxCurrentUnit()
{
    for (const FieldOffer& o : MaxUnitOffers(ExpEd->IntegerValue(), settings_.MaxValues)) Unit->offer(o);
    MarkUnitEntry(doc_.CurSlot(), StrEd->IntegerValue() == 0);
}

void TVeldorForm::MaxAllUnits()
{
    Undo1->setEnabled(false);
    MaxCurrentUnit();
    if (!activeLB_) return;
    // Each entry rewrites its own slot, so units sharing a name are all
    // reached. The markers are set in one pass; the list's last entry ends
    // up selected, as when each entry is marked in turn.
    SideList* list = activeLB_;
    doc_.MaxAll(list->allSlots(), settings_.MaxValues, [list](qint16 slot, bool dead) { list->setDead(slot, dead); });
    if (list->count() > 0) list->selectByProgram(list->count() - 1);
}

void TVeldorForm::KillCurrentUnit()
{
    StrEd->setValue(0);
    KillUnit1->setEnabled(false);
    Undo1->setEnabled(true);
    MarkUnitEntry(doc_.CurSlot(), true);
}

void TVeldorForm::UndoCurrentUnit()
{
    doc_.UndoCurrent();
    ShowCurrentUnit();
    MarkUnitEntry(doc_.CurSlot(), StrEd->IntegerValue() == 0);
}

void TVeldorForm::StrEdExit()
{
    if (!doc_.HasCurrent()) return;
    MarkUnitEntry(doc_.CurSlot(), StrEd->IntegerValue() == 0);
}

void TVeldorForm::AllPrestEdChange()
{
    markChanged();
}

void TVeldorForm::ChTypBtnClick()
{
    if (!finishFieldEdit()) return;
    TUnitForm* chooser = unitForm();
    if (chooser->Execute(doc_.Equipment()) != TUnitForm::ModalOk) return;
    Unit->setClassName(chooser->ChosenName);
    doc_.SetCurrentClass(chooser->ChosenNo, chooser->ChosenRec);
}

void TVeldorForm::ChTransBtnClick()
{
    if (!finishFieldEdit()) return;
    TUnitForm* chooser = unitForm();
    if (chooser->Execute(doc_.Equipment()) != TUnitForm::ModalOk) return;
    Unit->setTransportName(chooser->ChosenName);
    doc_.SetCurrentTransport(chooser->ChosenNo);
}

void TVeldorForm::Options1Click()
{
    if (!finishFieldEdit()) return;
    RunPreferences(settings_, this);
}

} // namespace tarvik
