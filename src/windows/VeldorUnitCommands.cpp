// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's unit commands: Max unit, Max all, Kill and Undo, the
// strength field's marker, the class and transport choosers, and the
// preferences and equipment file dialogs.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "model/SaveGame.h"
#include "views/DisplayNames.h"
#include "windows/BrowseForm.h"
#include "windows/Edunit.h"
#include "windows/FailureBox.h"
#include "windows/SettingsDialogs.h"
#include "windows/SideList.h"
#include "windows/UnitPanel.h"

#include <QPushButton>

namespace tarvik {

// ===========================================================================
// The unit commands, class and transport, preferences
// ===========================================================================

// Each command's change becomes a step of the shared history (and so marks
// the document unsaved) when the command has run: see command(). A command
// names its step in stepText_; a change of a field is named after the field.

void TVeldorForm::MaxUnit1Click()
{
    if (!session_.HasCurrent() || !finishFieldEdit()) return;
    MaxCurrentUnit();
}

void TVeldorForm::MaxAll1Click()
{
    if (!session_.HasCurrent() || !finishFieldEdit()) return;
    MaxAllUnits();
}

void TVeldorForm::KillUnit1Click()
{
    if (!session_.HasCurrent() || !finishFieldEdit()) return;
    KillCurrentUnit();
}

void TVeldorForm::Undo1Click()
{
    if (!session_.HasCurrent() || !finishFieldEdit()) return;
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
    stepText_ = tr("Max unit: %1").arg(session_.CurName());
    for (const FieldOffer& o : MaxUnitOffers(ExpEd->IntegerValue(), settings_.MaxValues)) Unit->offer(o);
    MarkUnitEntry(session_.CurSlot(), StrEd->IntegerValue() == 0);
}

void TVeldorForm::MaxAllUnits()
{
    Undo1->setEnabled(false);
    if (!activeLB_) {
        MaxCurrentUnit();
        return;
    }
    // The current unit first, as Max unit does it, its marker set without
    // selecting its entry: the selection moves once, to the list's last
    // entry below, and the list scrolls once. The step is named after the
    // whole list.
    for (const FieldOffer& o : MaxUnitOffers(ExpEd->IntegerValue(), settings_.MaxValues)) Unit->offer(o);
    if (SideList* own = listOfSlot(session_.CurSlot())) own->setDead(session_.CurSlot(), StrEd->IntegerValue() == 0);
    // Each entry rewrites its own slot, so units sharing a name are all
    // reached. The markers are set in one pass; the list's last entry ends
    // up selected, as when each entry is marked in turn.
    SideList* list = activeLB_;
    stepText_ = tr("Max all: %1 %2 units")
                    .arg(list->count())
                    .arg(SideName(list == AlliedLB ? Side::Allied : Side::Axis));
    // The markers follow the document's notices.
    writeOwn([&] { doc_.MaxAll(list->allSlots(), settings_.MaxValues); });
    if (list->count() > 0) list->selectByProgram(list->count() - 1);
}

void TVeldorForm::KillCurrentUnit()
{
    stepText_ = tr("Kill: %1").arg(session_.CurName());
    StrEd->setValue(0);
    KillUnit1->setEnabled(false);
    Undo1->setEnabled(true);
    MarkUnitEntry(session_.CurSlot(), true);
}

void TVeldorForm::UndoCurrentUnit()
{
    stepText_ = tr("%1 back as selected").arg(session_.CurName());
    session_.UndoCurrent();
    ShowCurrentUnit();
    MarkUnitEntry(session_.CurSlot(), StrEd->IntegerValue() == 0);
}

void TVeldorForm::StrEdExit()
{
    if (!session_.HasCurrent()) return;
    MarkUnitEntry(session_.CurSlot(), StrEd->IntegerValue() == 0);
}

void TVeldorForm::AllPrestEdChange()
{
    // A typed prestige value is a step of the history when the field is
    // left (or a command takes it first); the saved state follows the
    // history, so nothing is marked here.
}

void TVeldorForm::ChTypBtnClick()
{
    if (!finishFieldEdit()) return;
    TUnitForm* chooser = unitForm();
    if (chooser->Execute(doc_.Equipment()) != TUnitForm::ModalOk) return;
    Unit->setClassName(chooser->ChosenName);
    session_.SetCurrentClass(chooser->ChosenNo, chooser->ChosenRec);
}

void TVeldorForm::ChTransBtnClick()
{
    if (!finishFieldEdit()) return;
    TUnitForm* chooser = unitForm();
    if (chooser->Execute(doc_.Equipment()) != TUnitForm::ModalOk) return;
    Unit->setTransportName(chooser->ChosenName);
    session_.SetCurrentTransport(chooser->ChosenNo);
}

void TVeldorForm::Options1Click()
{
    if (!finishFieldEdit()) return;
    RunPreferences(settings_, this);
}

// The setup dialog again, with the equipment file in use filled in; a file
// that reads as a catalogue takes the old one's place at once (names, the
// chooser's lines, class editing) and is kept in the settings.
void TVeldorForm::EquipmentFile1Click()
{
    if (!finishFieldEdit()) return;
    TBrowseForm dialog(this);
    if (settings_.PanzEquip != QLatin1String(kNoEquipment)) dialog.SetPath(settings_.PanzEquip);
    if (dialog.exec() != QDialog::Accepted) return;
    if (const Outcome read = doc_.ReplaceEquipment(dialog.EquipPath); read.failed()) {
        ShowFailure(read.failure());
        return;
    }
    settings_.SetEquipmentPath(dialog.EquipPath);
    loadFailed_ = false;
    if (HasOpenFile()) {
        ChTypBtn->setEnabled(true);
        ChTransBtn->setEnabled(true);
    }
    if (session_.HasCurrent()) ShowCurrentUnit();
}

} // namespace tarvik
