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
    stepText_ = QStringLiteral("Max unit: %1").arg(session_.CurName());
    for (const FieldOffer& o : MaxUnitOffers(ExpEd->IntegerValue(), settings_.MaxValues)) Unit->offer(o);
    MarkUnitEntry(session_.CurSlot(), StrEd->IntegerValue() == 0);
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
    stepText_ = QStringLiteral("Max all: %1 %2 units")
                    .arg(list->count())
                    .arg(list == AlliedLB ? QStringLiteral("Allied") : QStringLiteral("Axis"));
    // The markers follow the document's notices.
    writeOwn([&] { doc_.MaxAll(list->allSlots(), settings_.MaxValues); });
    if (list->count() > 0) list->selectByProgram(list->count() - 1);
}

void TVeldorForm::KillCurrentUnit()
{
    stepText_ = QStringLiteral("Kill: %1").arg(session_.CurName());
    StrEd->setValue(0);
    KillUnit1->setEnabled(false);
    Undo1->setEnabled(true);
    MarkUnitEntry(session_.CurSlot(), true);
}

void TVeldorForm::UndoCurrentUnit()
{
    stepText_ = QStringLiteral("%1 back as selected").arg(session_.CurName());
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

} // namespace tarvik
