// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's handlers for opening, the side lists, the current unit,
// saving, the recent files and leaving. Each handler is named after its menu
// item or control; the work of opening, saving, the recent files and the
// history wiring is done by the window's collaborators, and the unit
// commands, the history side and the dialogs have files of their own.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "core/PathParts.h"
#include "gui/CommandGuard.h"
#include "gui/MessageBox.h"
#include "model/SaveGame.h"
#include "model/Scenarios.h"
#include "views/SavedGameCheck.h"
#include "windows/RecentFilesMenu.h"
#include "windows/SideList.h"
#include "windows/UnitPanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>

namespace tarvik {

// ===========================================================================
// Open, the side lists, selecting, showing and committing a unit
// ===========================================================================

QListWidget* TVeldorForm::ActiveLB() const
{
    return activeLB_;
}

// ---------------------------------------------------------------------------
// The side lists.

SideList* TVeldorForm::listOfSlot(qint16 slot) const
{
    if (AlliedLB->rowOfSlot(slot) >= 0) return AlliedLB;
    if (AxisLB->rowOfSlot(slot) >= 0) return AxisLB;
    return nullptr;
}

void TVeldorForm::sideListSelected(SideList* list)
{
    if (IsSaving() || closing_) return;
    command([this, list] {
        SideList* other = list == AlliedLB ? AxisLB : AlliedLB;
        other->selectByProgram(-1);
        activeLB_ = list;
        SelectUnit();
    });
}

// ---------------------------------------------------------------------------
// Open (OpenFlow does the work; the window shows it).

void TVeldorForm::Open1Click()
{
    if (!finishFieldEdit()) return;
    openFlow_->OpenFromDialog();
}

void TVeldorForm::OpenSavedGame(const QString& path)
{
    openFlow_->Open(path, true);
}

void TVeldorForm::ClearUnits()
{
    AlliedLB->clearUnits();
    AxisLB->clearUnits();
}

void TVeldorForm::AddListed(const ListedUnit& u)
{
    (u.side == Side::Allied ? AlliedLB : AxisLB)->addUnit(u.Name, u.SlotNo, u.Alive);
}

void TVeldorForm::OpenEnded(bool refused)
{
    // The class buttons follow LoadFailed at the end of every Open, a
    // cancelled one included: enabled when the equipment file was read. A
    // file that was refused leaves them off until a good one is opened.
    if (loadFailed_ || refused) return;
    ChTypBtn->setEnabled(true);
    ChTransBtn->setEnabled(true);
}

void TVeldorForm::ShowOpened()
{
    // The first Allied unit becomes current; without one the first Axis unit.
    SideList* first = AlliedLB->count() > 0 ? AlliedLB : AxisLB;
    activeLB_ = AlliedLB;
    const bool anyUnit = first->count() > 0;
    if (anyUnit) {
        activeLB_ = first;
        first->selectByProgram(0);
        takeUnit(first, 0);
    } else {
        session_.ClearCurrent();
        Unit->clear();
    }

    AllPrestEd->setValue(doc_.Prestige(Side::Allied));
    AxPrestEd->setValue(doc_.Prestige(Side::Axis));

    for (QAction* a : {MaxUnit1, MaxAll1, KillUnit1, Undo1, FindUnit1}) a->setEnabled(anyUnit);
    for (QAction* a : {Save1, ReviewChanges1, RestoreBackup1}) a->setEnabled(true);

    SzLabel->setText(tr("Scenario: %1").arg(ScenarioName(doc_.Scenario())));
    SzLabel->adjustSize();
    SzLabel->repaint();
    // A file just opened holds nothing unsaved: its history is empty.
    updateCaption();
}

void TVeldorForm::updateCaption()
{
    if (!HasOpenFile()) {
        setWindowTitle(QStringLiteral("Tarvik Editor"));
        return;
    }
    setWindowTitle(QStringLiteral("Tarvik Editor  [") + FileNamePart(doc_.FileName()) + QStringLiteral("]") +
                   (doc_.IsSaved() ? QString() : QStringLiteral(" *")));
}

void TVeldorForm::ShowNoFile()
{
    doc_.Clear();
    AlliedLB->clearUnits();
    AxisLB->clearUnits();
    Unit->clear();
    {
        const QSignalBlocker a(AllPrestEd);
        const QSignalBlocker b(AxPrestEd);
        AllPrestEd->setValue(0);
        AxPrestEd->setValue(0);
        AllPrestEd->ShowFormatted();
        AxPrestEd->ShowFormatted();
    }
    for (QAction* a : {Save1, MaxUnit1, MaxAll1, KillUnit1, Undo1, ReviewChanges1, RestoreBackup1, FindUnit1})
        a->setEnabled(false);
    ChTypBtn->setEnabled(false);
    ChTransBtn->setEnabled(false);
    setWindowTitle(QStringLiteral("Tarvik Editor"));
    SzLabel->setText(tr("Scenario:"));
    SzLabel->adjustSize();
}

// ---------------------------------------------------------------------------
// Selecting, showing and committing a unit.

void TVeldorForm::takeUnit(SideList* list, int row, bool lookedAt)
{
    session_.MakeCurrent(list->slotAt(row), list->item(row)->text(), lookedAt);
    ShowCurrentUnit();
    storeShownForm();
}

void TVeldorForm::SelectUnit()
{
    if (!activeLB_) return;
    const int row = activeLB_->rowOfSlot(activeLB_->selectedSlot());
    if (row < 0) return;
    CommitEdits();
    StoreCurrentUnit();
    takeUnit(activeLB_, row);
    Undo1->setEnabled(true);
}

void TVeldorForm::ShowCurrentUnit()
{
    const TroupRecord& unit = session_.CurUnit();
    Unit->show(unit, session_.CurName(), doc_.EquipmentName(unit.UnitClass()), doc_.EquipmentName(unit.Transport()));
    KillUnit1->setEnabled(StrEd->IntegerValue() != 0);
}

void TVeldorForm::CommitEdits()
{
    session_.Commit(Unit->values());
}

void TVeldorForm::StoreCurrentUnit()
{
    writeOwn([this] { session_.StoreCurrent(); });
}

// ---------------------------------------------------------------------------
// A field being typed into takes its number before a command runs.

bool TVeldorForm::finishFieldEdit()
{
    auto* field = qobject_cast<TNumEdit*>(QApplication::focusWidget());
    if (!field || field->window() != this) return true;
    bool accepted = false;
    const QMetaObject::Connection c = connect(field, &TNumEdit::OnExit, this, [&accepted] { accepted = true; });
    field->clearFocus();
    disconnect(c);
    if (accepted) field->setFocus(Qt::OtherFocusReason);
    return accepted;
}

// ---------------------------------------------------------------------------
// Dropping a saved game onto the window opens it.

namespace {
QString droppedSavedGame(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls()) return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    const QString path = urls.first().toLocalFile();
    if (!path.endsWith(QStringLiteral(".sav"), Qt::CaseInsensitive)) return {};
    if (!QFileInfo(path).isFile()) return {};
    return path;
}
} // namespace

void TVeldorForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!IsSaving() && isEnabled() && !droppedSavedGame(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TVeldorForm::dropEvent(QDropEvent* event)
{
    const QString path = droppedSavedGame(event->mimeData());
    if (path.isEmpty() || IsSaving()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    command([this, path] {
        if (!finishFieldEdit()) return;
        OpenSavedGame(path);
    });
}

// ===========================================================================
// Saving
// ===========================================================================

void TVeldorForm::Save1Click()
{
    if (!HasOpenFile()) return;
    if (!finishFieldEdit()) return;
    SaveSavedGame();
}

bool TVeldorForm::SaveSavedGame()
{
    // Saving needs an open saved game; without one there is nothing to write.
    if (!HasOpenFile() || IsSaving()) return false;
    // What the fields hold is a step of its own, before the save.
    recordStep();
    if (!checks_->BeforeSave() || !reviewBeforeSave()) return false;
    // A unit chosen in the review became current: all is in the document.
    recordStep();
    saveFlow_.setNoticeDuration(ProgressDuration);
    const bool saved = saveFlow_.Run();
    updateCaption();
    return saved;
}

// ---------------------------------------------------------------------------
// A saved game given from outside, and recent files.

void TVeldorForm::OpenGiven(const QString& path)
{
    command([this, path] { OpenSavedGame(path); });
}

QStringList TVeldorForm::RecentFiles() const
{
    return recent_->Files();
}

void TVeldorForm::RecentFileClick(int index)
{
    if (!finishFieldEdit()) return;
    const QString path = recent_->Take(index);
    if (!path.isEmpty()) OpenSavedGame(path);
}

// ===========================================================================
// Leaving the editor
// ===========================================================================

namespace {
const char* const NotSavedQuestion = "Current file not saved! Save now?";
} // namespace

bool TVeldorForm::askSaveBeforeLeaving(bool& leave)
{
    leave = true;
    // Before any saved game is open (or after one failed to load) there is no
    // file to save: the editor closes without asking.
    if (doc_.IsSaved() || !HasOpenFile() || changesDropped_) return true;
    // Yes, No and Cancel everywhere: Escape is Cancel, which leaves
    // everything as it was.
    const MsgResult answer = MessageBox::ask(QString::fromLatin1(NotSavedQuestion), MsgButtons::YesNoCancel, this);
    if (answer == MsgResult::Cancel) {
        leave = false;
        return true;
    }
    if (answer == MsgResult::Yes) {
        // A save that failed keeps the editor open, so no change is lost.
        if (!SaveSavedGame()) leave = false;
        return true;
    }
    // No: the changes are dropped; closing asks no more.
    changesDropped_ = true;
    return true;
}

void TVeldorForm::Close1Click()
{
    if (!finishFieldEdit()) return;
    bool leave = true;
    askSaveBeforeLeaving(leave);
    if (!leave) return;
    close();
}

void TVeldorForm::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    // No closing while a save is under way; the save ends first.
    if (IsSaving()) {
        event->ignore();
        return;
    }
    bool leave = true;
    runCommand([this, &leave] {
        finishFieldEdit();
        askSaveBeforeLeaving(leave);
    });
    if (!leave) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

} // namespace tarvik
