// The main window's side of the shared history (history/EditHistory.h):
// what the fields hold is committed into the document and becomes a step
// after a command, when the focus leaves a field and when the "Unit moved"
// box is clicked; the document's notices bring every change, whoever made
// it, into the side lists and the fields; an undone or redone step shows the
// unit it concerns.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "views/HistoryPanel.h"
#include "windows/SideList.h"
#include "windows/UnitPanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QUndoStack>

namespace tarvik {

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
    if (!HasOpenFile() || saving_) return;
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
    // that was current.
    const qint16 show = slot != 0 ? slot : session_.CurSlot();
    SideList* list = listOfSlot(show);
    if (!list) return;
    SideList* other = list == AlliedLB ? AxisLB : AlliedLB;
    other->selectByProgram(-1);
    activeLB_ = list;
    const int row = list->rowOfSlot(show);
    list->selectByProgram(row);
    takeUnit(list, row);
    Undo1->setEnabled(true);
}

bool TVeldorForm::eventFilter(QObject* watched, QEvent* event)
{
    // A numeric field would take Ctrl+Z and Ctrl+Y for its own text; after
    // a value was left with Tab the focus sits in the next field, where they
    // would do nothing. Left to the window, they reach Undo and Redo of the
    // history, which first take a typed value as a step of its own: undoing
    // it is what the field's own undo would have done.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<TNumEdit*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier)) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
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
    if (!historyPanel_) historyPanel_ = new HistoryPanel(history_, this);
    historyPanel_->show();
    historyPanel_->raise();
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

} // namespace tarvik

namespace tarvik {

void TVeldorForm::writeOwn(const std::function<void()>& write)
{
    const OwnWrite own(ownWrites_);
    write();
}

} // namespace tarvik
