// The history of the main window: every change since Open as one step of a
// QUndoStack, taken back and redone by "Undo Change" and "Redo Change". A
// step is found by comparing the document as the fields show it with the
// state after the last step, so every way of changing a unit or prestige is
// covered by the same few calls: after a command, when the focus leaves a
// field, when the "Unit moved" box is clicked.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "windows/SideList.h"
#include "windows/UnitPanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QUndoCommand>
#include <QUndoStack>

namespace tarvik {

struct SlotChange {
    qint16 slot = 0;
    TroupRecord before;
    TroupRecord after;
};

class HistoryStep : public QUndoCommand {
public:
    HistoryStep(TVeldorForm* window, std::vector<SlotChange> changes, quint16 prestigeBefore[2],
                quint16 prestigeAfter[2], qint16 focus)
        : window_(window), changes(std::move(changes)), focus(focus)
    {
        for (int i = 0; i < 2; ++i) {
            before[i] = prestigeBefore[i];
            after[i] = prestigeAfter[i];
        }
    }
    void undo() override { window_->applyStep(*this, false); }
    void redo() override
    {
        // The change itself has happened already when the step is pushed.
        if (pushed_) {
            pushed_ = false;
            return;
        }
        window_->applyStep(*this, true);
    }

    TVeldorForm* window_;
    std::vector<SlotChange> changes;
    quint16 before[2] = {};
    quint16 after[2] = {};
    qint16 focus = 0; // the unit to show: the current unit when it was changed
    bool pushed_ = true;
};

TVeldorForm::DocState TVeldorForm::shownState() const
{
    DocState s;
    const TTroupList& units = doc_.Units();
    s.units.reserve(size_t(units.Count()));
    for (qint32 i = 0; i < units.Count(); ++i) s.units.push_back(units.At(i).rec);
    if (doc_.HasCurrent() && doc_.CurSlot() >= 1 && size_t(doc_.CurSlot()) <= s.units.size())
        s.units[size_t(doc_.CurSlot() - 1)] = doc_.Committed(Unit->values());
    s.allied = quint16(AllPrestEd->LongValue());
    s.axis = quint16(AxPrestEd->LongValue());
    return s;
}

void TVeldorForm::resyncHistory()
{
    recorded_ = HasOpenFile() ? shownState() : DocState{};
}

void TVeldorForm::resyncSlot(qint16 slot)
{
    if (!HasOpenFile() || slot < 1 || size_t(slot) > recorded_.units.size()) return;
    const DocState now = shownState();
    recorded_.units[size_t(slot - 1)] = now.units[size_t(slot - 1)];
}

void TVeldorForm::recordStep()
{
    if (!HasOpenFile() || applying_ || saving_) return;
    DocState now = shownState();
    if (now.units.size() != recorded_.units.size()) {
        recorded_ = std::move(now);
        return;
    }
    std::vector<SlotChange> changes;
    for (size_t i = 0; i < now.units.size(); ++i)
        if (!(now.units[i] == recorded_.units[i])) changes.push_back({qint16(i + 1), recorded_.units[i], now.units[i]});
    if (changes.empty() && now.allied == recorded_.allied && now.axis == recorded_.axis) return;
    qint16 focus = 0;
    for (const SlotChange& c : changes)
        if (c.slot == doc_.CurSlot()) focus = c.slot;
    if (focus == 0 && !changes.empty()) focus = changes.front().slot;
    quint16 before[2] = {recorded_.allied, recorded_.axis};
    quint16 after[2] = {now.allied, now.axis};
    recorded_ = std::move(now);
    history_->push(new HistoryStep(this, std::move(changes), before, after, focus));
    followCleanState();
}

void TVeldorForm::applyStep(const HistoryStep& step, bool forward)
{
    applying_ = true;
    const qint16 wasCurrent = doc_.CurSlot();
    // The fields were committed and stored before; the records of the step
    // replace what the unit list holds.
    doc_.ClearCurrent();
    for (const SlotChange& c : step.changes) {
        const TroupRecord& rec = forward ? c.after : c.before;
        doc_.SetUnit(c.slot, rec);
        if (SideList* list = listOfSlot(c.slot)) list->setDead(c.slot, rec.Strength() == 0);
    }
    {
        const QSignalBlocker a(AllPrestEd);
        const QSignalBlocker b(AxPrestEd);
        AllPrestEd->setValue(forward ? step.after[0] : step.before[0]);
        AxPrestEd->setValue(forward ? step.after[1] : step.before[1]);
        AllPrestEd->ShowFormatted();
        AxPrestEd->ShowFormatted();
    }
    // The unit concerned is shown; a step of prestige alone keeps the unit
    // that was current.
    const qint16 show = step.focus != 0 ? step.focus : wasCurrent;
    if (SideList* list = listOfSlot(show)) {
        SideList* other = list == AlliedLB ? AxisLB : AlliedLB;
        other->selectByProgram(-1);
        activeLB_ = list;
        const int row = list->rowOfSlot(show);
        list->selectByProgram(row);
        takeUnit(list, row);
        Undo1->setEnabled(true);
    }
    applying_ = false;
}

void TVeldorForm::followCleanState()
{
    if (!HasOpenFile()) return;
    doc_.SetSaved(history_->isClean());
    updateCaption();
}

bool TVeldorForm::eventFilter(QObject* watched, QEvent* event)
{
    // A numeric field would take Ctrl+Z and Ctrl+Y for its own text; after
    // a value was left with Tab the focus sits in the next field, where they
    // would do nothing. Left to the window, they reach Undo Change and Redo
    // Change, which first take a typed value as a step of its own: undoing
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
    recordStep();
    if (!history_->canUndo()) return;
    CommitEdits();
    StoreCurrentUnit();
    history_->undo();
    resyncHistory();
    followCleanState();
}

void TVeldorForm::RedoChange1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    recordStep();
    if (!history_->canRedo()) return;
    CommitEdits();
    StoreCurrentUnit();
    history_->redo();
    resyncHistory();
    followCleanState();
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
    CommitEdits();
    StoreCurrentUnit();
    doc_.SetPrestige(Side::Allied, quint16(AllPrestEd->LongValue()));
    doc_.SetPrestige(Side::Axis, quint16(AxPrestEd->LongValue()));
}

} // namespace tarvik
