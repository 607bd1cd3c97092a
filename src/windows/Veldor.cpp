// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's handlers and unit operations. Each handler is named
// after its menu item or control; the work of opening, saving, the recent
// files and the history wiring is done by the window's collaborators.

#include "windows/Veldor.h"

#include "windows/BrowseForm.h"

#include "controls/NumCtrl.h"
#include "core/PathParts.h"
#include "gui/CommandGuard.h"
#include "gui/MessageBox.h"
#include "model/BackupGenerations.h"
#include "model/ChangeRows.h"
#include "model/SaveGame.h"
#include "model/Scenarios.h"
#include "views/DisplayNames.h"
#include "views/FindDialog.h"
#include "views/RestoreDialog.h"
#include "views/SaveCompare.h"
#include "views/SavedGameCheck.h"
#include "views/ReviewDialog.h"
#include "windows/BrowseForm.h"
#include "windows/Edunit.h"
#include "windows/FailureBox.h"
#include "windows/HistoryWiring.h"
#include "windows/RecentFilesMenu.h"
#include "windows/SettingsDialogs.h"
#include "windows/SideList.h"
#include "windows/UnitPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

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

void TVeldorForm::takeUnit(SideList* list, int row)
{
    session_.MakeCurrent(list->slotAt(row), list->item(row)->text());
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
    // entry below, and the list scrolls once.
    stepText_ = tr("Max unit: %1").arg(session_.CurName());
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

} // namespace tarvik

namespace tarvik {

void TVeldorForm::writeOwn(const std::function<void()>& write)
{
    const OwnWrite own(ownWrites_);
    write();
}

// ===========================================================================
// Review of changes, restore of backups, unit search, recent files
// ===========================================================================

namespace {
QString timeText(const QDateTime& t)
{
    return QLocale::system().toString(t.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

// ---------------------------------------------------------------------------
// Review of changes.

namespace {
std::vector<ReviewRow> reviewRows(const EditDocument& doc)
{
    std::vector<ReviewRow> rows;
    for (const ChangeRow& c : ChangeRows(doc)) {
        // The review lists values; bytes that changed alone are not one.
        if (c.encodingOnly) continue;
        ReviewRow r;
        r.side = SideName(c.side);
        if (c.IsPrestige()) {
            r.field = TVeldorForm::tr("Prestige");
            r.before = QString::number(c.before);
            r.after = QString::number(c.after);
        } else {
            r.slotNo = c.slot;
            r.slot = QString::number(c.slot);
            r.unit = c.unit;
            r.field = FieldDisplayLabel(*c.field);
            const bool named = *c.field == FieldId::Class || *c.field == FieldId::Transport;
            const auto name = [](const QString& n) { return n.isEmpty() ? QStringLiteral("none") : n; };
            r.before = named ? name(c.beforeName) : QString::number(c.before);
            r.after = named ? name(c.afterName) : QString::number(c.after);
        }
        rows.push_back(r);
    }
    return rows;
}
} // namespace

void TVeldorForm::ReviewChanges1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    recordStep();
    ReviewDialog dialog(reviewRows(doc_), settings_.ReviewBeforeSave(), ReviewDialog::Mode::Review, this);
    connect(&dialog, &ReviewDialog::unitChosen, this, [this](qint16 slot) { selectUnitAsUser(slot); });
    dialog.exec();
    if (dialog.ShowBeforeSave() != settings_.ReviewBeforeSave()) settings_.SetReviewBeforeSave(dialog.ShowBeforeSave());
}

bool TVeldorForm::reviewBeforeSave()
{
    if (!settings_.ReviewBeforeSave()) return true;
    commitAll();
    ReviewDialog dialog(reviewRows(doc_), true, ReviewDialog::Mode::BeforeSave, this);
    connect(&dialog, &ReviewDialog::unitChosen, this, [this](qint16 slot) { selectUnitAsUser(slot); });
    const bool save = dialog.exec() == QDialog::Accepted;
    if (!dialog.ShowBeforeSave()) settings_.SetReviewBeforeSave(false);
    return save;
}

// ---------------------------------------------------------------------------
// Restore of a backup.

void TVeldorForm::RestoreBackup1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    const QString path = doc_.FileName();
    const std::optional<QByteArray> present = ReadWholeFile(path);
    if (!present) {
        MessageBox::warn(QString::fromLatin1(kReadError), this);
        return;
    }

    struct Source {
        QString name;
        QString file;
        bool backupFile = false;
        QByteArray bytes;
    };
    std::vector<Source> sources;
    std::vector<RestoreRow> rows;
    BackupGenerations store;
    for (const BackupSource& s : BackupSources(store, path, *present)) {
        if (!s.readable) continue;
        const QString name = s.generation > 0 ? tr("Generation %1").arg(s.generation) : FileNamePart(s.file);
        rows.push_back({name, timeText(s.time), s.scenario >= 0 ? ScenarioName(s.scenario) : QStringLiteral("-"),
                        s.unitsDiffer >= 0 ? QString::number(s.unitsDiffer) : QStringLiteral("-")});
        sources.push_back({name, s.file, s.generation == 0, s.bytes});
    }

    RestoreDialog dialog(rows, this);
    connect(&dialog, &RestoreDialog::differencesRequested, this, [&](int row) {
        if (row >= 0 && size_t(row) < sources.size())
            compare_->ShowBackupDifferences(*present, sources[size_t(row)].name, sources[size_t(row)].bytes, &dialog);
    });
    if (dialog.exec() != QDialog::Accepted) return;
    const int row = dialog.ChosenRow();
    if (row < 0 || size_t(row) >= sources.size()) return;
    const Source& chosen = sources[size_t(row)];
    // The backup file is put back only onto the saved game it was made of
    // (GAME01.SAV and GAME01.OLD share GAME01.VDB); a generation when it fits.
    const Outcome fits = chosen.backupFile ? BackupFileFits(store, path, *present, chosen.file, chosen.bytes)
                                           : BackupFits(*present, chosen.bytes);
    if (fits.failed()) {
        MessageBox::warn(tr("%1 does not fit this saved game: %2.").arg(chosen.name, fits.text()), this);
        return;
    }
    QString question = tr("Replace %1 with %2?").arg(FileNamePart(path), chosen.name);
    if (!doc_.IsSaved()) question += tr(" The changes not saved are lost.");
    if (MessageBox::ask(question, MsgButtons::YesNo, this) != MsgResult::Yes) return;
    if (const Outcome restored = RestoreSavedGame(store, path, *present, chosen.bytes); restored.failed()) {
        ShowFailure(restored.failure());
        return;
    }
    // The file on disk is the restored one now; it is read afresh, and
    // whatever the editor held has been given up by the answer above.
    openFlow_->Open(path, false);
}

// ---------------------------------------------------------------------------
// Find a unit.

void TVeldorForm::FindUnit1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    std::vector<FindEntry> units;
    for (SideList* list : {AlliedLB, AxisLB}) {
        const QString side = SideName(list == AlliedLB ? Side::Allied : Side::Axis);
        std::vector<qint16> order = list->allSlots();
        std::sort(order.begin(), order.end());
        for (const qint16 slot : order) {
            // The current unit as its fields show it.
            const TroupRecord rec =
                slot == session_.CurSlot() ? session_.Committed(Unit->values()) : doc_.Unit(slot);
            units.push_back({side, slot, list->item(list->rowOfSlot(slot))->text(), rec.Strength(),
                             doc_.EquipmentName(rec.UnitClass())});
        }
    }
    FindDialog dialog(std::move(units), this);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenSlot() == 0) return;
    selectUnitAsUser(dialog.ChosenSlot());
    // The keys go on in the found unit's list: the next Down moves from it.
    if (SideList* found = listOfSlot(dialog.ChosenSlot())) found->setFocus(Qt::OtherFocusReason);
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
