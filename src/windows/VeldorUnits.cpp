// Opening a saved game, the side lists, selecting a unit, showing it in the
// fields and committing the fields back.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "core/PathParts.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "model/Scenarios.h"
#include "windows/SideList.h"
#include "windows/UnitPanel.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUndoStack>

namespace tarvik {

QListWidget* TVeldorForm::ActiveLB() const
{
    return activeLB_;
}

void TVeldorForm::showFailure(const Failure& failure)
{
    // The equipment file's box has always carried the exclamation icon.
    const MsgIcon icon = failure.kind == Failure::Kind::ReadEquipment ? MsgIcon::Exclamation : MsgIcon::Warning;
    MessageBox::show(QString::fromLatin1(kAppCaption), failure.text, icon, MsgButtons::Ok);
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
    if (saving_ || closing_) return;
    command([this, list] {
        SideList* other = list == AlliedLB ? AxisLB : AlliedLB;
        other->selectByProgram(-1);
        activeLB_ = list;
        SelectUnit();
    });
}

// ---------------------------------------------------------------------------
// Open.

void TVeldorForm::Open1Click()
{
    if (!finishFieldEdit()) return;
    const QString path = FileDialog::getOpenFileName(this, QStringLiteral("Open"), settings_.OpenDialogDir(),
                                                     QString::fromLatin1(OpenDlgFilter),
                                                     QString::fromLatin1(OpenDlgDefaultExt));
    if (path.isEmpty()) {
        // The class buttons are switched at the end of every Open, a cancelled one included.
        if (!loadFailed_) {
            ChTypBtn->setEnabled(true);
            ChTransBtn->setEnabled(true);
        }
        return;
    }
    OpenSavedGame(path);
}

void TVeldorForm::OpenSavedGame(const QString& path)
{
    openSavedGame(path, true);
}

void TVeldorForm::openSavedGame(const QString& path, bool askToSave)
{
    if (askToSave && HasOpenFile() && !doc_.IsSaved()) {
        const MsgResult answer =
            MessageBox::ask(QStringLiteral("Current file not saved. Save now?"), MsgButtons::YesNoCancel, this);
        // Cancel leaves everything as it was; a save that fails keeps the
        // open file and its changes.
        if (answer == MsgResult::Cancel) return;
        if (answer == MsgResult::Yes && !SaveSavedGame()) return;
    }

    // Whatever happens below, the class buttons follow LoadFailed at the end:
    // enabled after a good file when the equipment file was read. A file that
    // was refused leaves them off until a good one is opened.
    struct ClassButtonsAtEnd {
        TVeldorForm* w;
        bool opened = false;
        ~ClassButtonsAtEnd()
        {
            if (w->loadFailed_ || !opened) return;
            w->ChTypBtn->setEnabled(true);
            w->ChTransBtn->setEnabled(true);
        }
    } classButtonsAtEnd{this};

    settings_.RememberSaveDir(path);

    if (HasOpenFile()) {
        doc_.Clear();
        AlliedLB->clearUnits();
        AxisLB->clearUnits();
    }

    Outcome opened;
    try {
        opened = doc_.Open(path, [this](const ListedUnit& u) {
            (u.side == Side::Allied ? AlliedLB : AxisLB)->addUnit(u.Name, u.SlotNo, u.Alive);
        });
    } catch (...) {
        // An I/O error while reading: the error box follows; no file is open.
        showNoFile();
        throw;
    }
    if (opened.failed()) {
        showFailure(opened.failure());
        showNoFile();
        return;
    }
    classButtonsAtEnd.opened = true;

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
    rememberRecent(doc_.FileName());

    SzLabel->setText(QStringLiteral("Scenario: %1").arg(ScenarioName(doc_.Scenario())));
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

void TVeldorForm::showNoFile()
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
    SzLabel->setText(QStringLiteral("Scenario:"));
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
    if (!saving_ && isEnabled() && !droppedSavedGame(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TVeldorForm::dropEvent(QDropEvent* event)
{
    const QString path = droppedSavedGame(event->mimeData());
    if (path.isEmpty() || saving_) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    command([this, path] {
        if (!finishFieldEdit()) return;
        OpenSavedGame(path);
    });
}

} // namespace tarvik
