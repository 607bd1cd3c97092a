// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the shared history: recording a step, the
// document's notices coming back into the lists and fields, and undo and
// redo.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "windows/HistoryWiring.h"
#include "windows/SideList.h"
#include "windows/UnitPanel.h"

#include <QSignalBlocker>

#include <utility>

namespace tarvik {

// ===========================================================================
// The shared history
// ===========================================================================

namespace {
// While the window writes into the document itself, the notices of it
// need not come back into the fields, which hold those values already.
struct OwnWrite {
    explicit OwnWrite(int& count) : count_(count) { ++count_; }
    ~OwnWrite() { --count_; }
    int& count_;
};
} // namespace

void TVeldorForm::recordStep()
{
    const QString text = std::exchange(stepText_, QString());
    if (!HasOpenFile() || IsSaving()) return;
    commitAll();
    history_.Record(text);
}

void TVeldorForm::unitChanged(qint16 slot)
{
    if (SideList* list = listOfSlot(slot)) list->setDead(slot, doc_.Unit(slot).Strength() == 0);
    // The current unit changed by another view or by the history: the fields
    // show it as the document holds it now.
    if (ownWrites_ == 0 && slot == session_.CurSlot() && session_.Reload()) ShowCurrentUnit();
}

void TVeldorForm::prestigeChanged(Side side)
{
    TNumEdit* field = side == Side::Allied ? AllPrestEd : AxPrestEd;
    const quint16 value = doc_.Prestige(side);
    if (quint16(field->LongValue()) == value) return;
    const QSignalBlocker block(field);
    field->setValue(value);
    field->ShowFormatted();
}

void TVeldorForm::stepApplied(qint16 slot)
{
    // The unit concerned is shown; a step of prestige alone keeps the unit
    // that was current. A unit the user did not select keeps its bytes
    // until he does.
    const qint16 show = slot != 0 ? slot : session_.CurSlot();
    const bool lookedAt = show == session_.CurSlot() && session_.LookedAt();
    SideList* list = listOfSlot(show);
    if (!list) return;
    SideList* other = list == AlliedLB ? AxisLB : AlliedLB;
    other->selectByProgram(-1);
    activeLB_ = list;
    const int row = list->rowOfSlot(show);
    list->selectByProgram(row);
    takeUnit(list, row, lookedAt);
    Undo1->setEnabled(true);
}

void TVeldorForm::UndoChange1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    history_.Undo();
}

void TVeldorForm::RedoChange1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    history_.Redo();
}

void TVeldorForm::History1Click()
{
    historyWiring_->ShowPanel();
}

void TVeldorForm::selectUnitAsUser(qint16 slot)
{
    SideList* list = listOfSlot(slot);
    if (!list) return;
    SideList* other = list == AlliedLB ? AxisLB : AlliedLB;
    other->selectByProgram(-1);
    activeLB_ = list;
    list->selectByProgram(list->rowOfSlot(slot));
    SelectUnit();
}

void TVeldorForm::commitAll()
{
    if (!HasOpenFile()) return;
    const OwnWrite own(ownWrites_);
    // The document holds the current unit as a commit would store it; the
    // current unit itself takes its fields at the next commit.
    if (session_.HasCurrent()) doc_.SetUnit(session_.CurSlot(), session_.Committed(Unit->values()));
    doc_.SetPrestige(Side::Allied, quint16(AllPrestEd->LongValue()));
    doc_.SetPrestige(Side::Axis, quint16(AxPrestEd->LongValue()));
}

void TVeldorForm::storeShownForm()
{
    // Whatever was stored before (the unit that was current) is a step.
    history_.Record();
    {
        const OwnWrite own(ownWrites_);
        doc_.SetUnit(session_.CurSlot(), session_.Committed(Unit->values()));
    }
    history_.Rebase();
}

void TVeldorForm::writeOwn(const std::function<void()>& write)
{
    const OwnWrite own(ownWrites_);
    write();
}

} // namespace tarvik
