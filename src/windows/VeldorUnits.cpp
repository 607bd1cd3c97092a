// Opening a saved game, the side lists, selecting a unit, showing it in the
// fields and committing the fields back.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "windows/Resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>

namespace tarvik {

// ---------------------------------------------------------------------------
// Drawing a side-list entry.

namespace {
// The marker with its top-left colour made transparent, so that the entry's
// background shows through where the picture has that colour.
QImage transparentMarker(const QImage& source)
{
    QImage img = source.convertToFormat(QImage::Format_ARGB32);
    if (img.isNull()) return img;
    const QRgb key = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
    return img;
}
} // namespace

SideListDelegate::SideListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , alive_(transparentMarker(MarkerImage(false)))
    , dead_(transparentMarker(MarkerImage(true)))
{
}

void SideListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->fillRect(r, option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    const QImage& marker = index.data(DeadRole).toBool() ? dead_ : alive_;
    painter->drawImage(QPoint(r.left(), r.top() + 2), marker);
    const int markerWidth = marker.isNull() ? 13 : marker.width();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect(r.left() + markerWidth + MarkerGap, r.top(),
                         r.width() - markerWidth - MarkerGap, r.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(option.palette.color(group, QPalette::Text), 1, Qt::DotLine));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize SideListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
}

// ---------------------------------------------------------------------------
// The side lists.

void TVeldorForm::addListedUnit(const QString& name, qint16 slot, bool alliedSide, bool alive)
{
    auto* item = new QListWidgetItem(name);
    item->setData(SlotRole, slot);
    item->setData(DeadRole, !alive);
    item->setSizeHint(QSize(0, SideListDelegate::ItemHeight));
    QListWidget* list = alliedSide ? AlliedLB : AxisLB;
    const QSignalBlocker block(list->selectionModel());
    list->addItem(item);
}

void TVeldorForm::clearSideLists()
{
    programSelecting_ = true;
    AlliedLB->clear();
    AxisLB->clear();
    programSelecting_ = false;
}

void TVeldorForm::selectEntryByProgram(QListWidget* list, int row)
{
    programSelecting_ = true;
    if (row < 0) {
        list->clearSelection();
    } else {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(row));
    }
    programSelecting_ = false;
}

QListWidgetItem* TVeldorForm::entryOfSlot(qint16 slot, QListWidget** listOut) const
{
    for (QListWidget* list : {AlliedLB, AxisLB}) {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            if (item->data(SlotRole).toInt() == slot) {
                if (listOut) *listOut = list;
                return item;
            }
        }
    }
    return nullptr;
}

void TVeldorForm::sideListSelectionChanged(QListWidget* list)
{
    if (programSelecting_) return;
    // The user's selection. Deselecting (Ctrl+click) leaves no entry to make
    // current; the unit being edited stays.
    if (list->selectedItems().isEmpty()) return;
    if (saving_ || closing_) return;
    command([this, list] {
        QListWidget* other = list == AlliedLB ? AxisLB : AlliedLB;
        selectEntryByProgram(other, -1);
        activeLB_ = list;
        SelectUnit();
    });
}

// ---------------------------------------------------------------------------
// Open.

QString TVeldorForm::FileNamePart(const QString& path)
{
    const int cut = int(qMax(qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))),
                             path.lastIndexOf(QLatin1Char(':'))));
    return path.mid(cut + 1);
}

void TVeldorForm::Open1Click()
{
    if (!finishFieldEdit()) return;
    const QString path = FileDialog::getOpenFileName(this, QStringLiteral("Open"), settings_.OpenDialogDir(),
                                                     QString::fromLatin1(OpenDlgFilter),
                                                     QString::fromLatin1(OpenDlgDefaultExt));
    if (path.isEmpty()) {
        // The class buttons are switched at the end of every Open, a cancelled one included.
        if (!loadFailed_) setClassButtonsEnabled(true);
        return;
    }
    OpenSavedGame(path);
}

void TVeldorForm::OpenSavedGame(const QString& path)
{
    // Whatever happens below, the class buttons follow LoadFailed at the end.
    struct Step11 {
        TVeldorForm* w;
        ~Step11()
        {
            if (!w->loadFailed_) w->setClassButtonsEnabled(true);
        }
    } step11{this};

    settings_.RememberSaveDir(path);

    if (HasOpenFile()) {
        if (!fileSaved_) {
            const MsgResult answer =
                MessageBox::ask(QStringLiteral("Current file not saved. Save now?"), MsgButtons::YesNo, this);
            // A save that fails keeps the open file and its changes.
            if (answer == MsgResult::Yes && !SaveSavedGame()) return;
        }
        TroupList.Clear();
        clearSideLists();
    }

    fileName_ = path;
    SavedGameInfo info;
    bool read = false;
    try {
        read = ReadSavedGame(fileName_, TroupList, info, [this](const ListedUnit& u) {
            addListedUnit(u.Name, u.SlotNo, u.side == Side::Allied, u.Alive);
        });
    } catch (...) {
        // An I/O error while reading: the error box follows; no file is open.
        TroupList.Clear();
        clearSideLists();
        showNoFile();
        throw;
    }
    if (!read) {
        loadFailed_ = true;
        TroupList.Clear();
        clearSideLists();
        showNoFile();
        return;
    }
    scenario_ = info.Scenario;
    alliedPrestige_ = info.AlliedPrestige;
    axisPrestige_ = info.AxisPrestige;

    // The first Allied unit becomes current; without one the first Axis unit.
    QListWidget* first = AlliedLB->count() > 0 ? AlliedLB : AxisLB;
    activeLB_ = AlliedLB;
    const bool anyUnit = first->count() > 0;
    if (anyUnit) {
        activeLB_ = first;
        selectEntryByProgram(first, 0);
        takeUnitOfEntry(first->item(0));
    } else {
        curUnit_ = TroupRecord();
        curSlot_ = 0;
        undoUnit_ = curUnit_;
        undoSlot_ = 0;
        curName_.clear();
        clearUnitFields();
    }

    AllPrestEd->setValue(alliedPrestige_);
    AxPrestEd->setValue(axisPrestige_);

    setMaxEnabled(anyUnit);
    setMaxAllEnabled(anyUnit);
    setKillEnabled(anyUnit);
    setUndoEnabled(anyUnit);
    setSaveEnabled(true);

    setWindowTitle(QStringLiteral("Tarvik Editor  [") + FileNamePart(fileName_) + QStringLiteral("]"));
    SzLabel->setText(QStringLiteral("Scenario: %1").arg(ScenarioName(scenario_)));
    SzLabel->adjustSize();
    SzLabel->repaint();
    fileSaved_ = false;
}

void TVeldorForm::showNoFile()
{
    curUnit_ = TroupRecord();
    curSlot_ = 0;
    undoUnit_ = curUnit_;
    undoSlot_ = 0;
    curName_.clear();
    clearUnitFields();
    {
        const QSignalBlocker a(AllPrestEd);
        const QSignalBlocker b(AxPrestEd);
        AllPrestEd->setValue(0);
        AxPrestEd->setValue(0);
        AllPrestEd->ShowFormatted();
        AxPrestEd->ShowFormatted();
    }
    setSaveEnabled(false);
    setMaxEnabled(false);
    setMaxAllEnabled(false);
    setKillEnabled(false);
    setUndoEnabled(false);
    setClassButtonsEnabled(false);
    setWindowTitle(QStringLiteral("Tarvik Editor"));
    SzLabel->setText(QStringLiteral("Scenario:"));
    SzLabel->adjustSize();
    fileName_.clear();
}

void TVeldorForm::clearUnitFields()
{
    for (TNumEdit* f : {StrEd, ExpEd, EntrEd, FuelEd, AmmoEd, XKoEd, YKoEd}) showFieldValue(f, 0);
    MovCB->setChecked(false);
    UnTypEd->clear();
    TransEd->clear();
    CName->clear();
}

// ---------------------------------------------------------------------------
// Selecting, showing and committing a unit.

void TVeldorForm::takeUnitOfEntry(QListWidgetItem* item)
{
    curName_ = item->text();
    const qint16 slot = qint16(item->data(SlotRole).toInt());
    if (TroupList.FindBySlot(slot)) TroupList.GetCurrent(curUnit_, curSlot_);
    undoUnit_ = curUnit_;
    undoSlot_ = curSlot_;
    ShowCurrentUnit();
}

void TVeldorForm::SelectUnit()
{
    if (!activeLB_) return;
    const QList<QListWidgetItem*> selected = activeLB_->selectedItems();
    if (selected.isEmpty()) return;
    CommitEdits();
    StoreCurrentUnit();
    takeUnitOfEntry(selected.first());
    setUndoEnabled(true);
}

namespace {
// The usual upper limits of the unit fields.
int usualMax(const TVeldorForm* w, const TNumEdit* f)
{
    if (f == w->StrEd) return 30;
    if (f == w->ExpEd) return 599;
    if (f == w->EntrEd) return 8;
    return 255;
}
} // namespace

void TVeldorForm::showFieldValue(TNumEdit* field, int value)
{
    const int max = usualMax(this, field);
    field->setMax(qMax(max, value));
    field->setValue(value);
    // The field shows this unit's number even when it already held it, so
    // that no text typed for another unit stays behind.
    field->ShowFormatted();
}

void TVeldorForm::restoreFieldLimit(TNumEdit* field)
{
    const int max = usualMax(this, field);
    if (field->Max() > max && field->Value() <= max) field->setMax(max);
}

void TVeldorForm::ShowCurrentUnit()
{
    UnTypEd->setText(EquipList.NameOf(EquipNo(curUnit_.UnitClass())));
    TransEd->setText(EquipList.NameOf(EquipNo(curUnit_.Transport())));
    showFieldValue(XKoEd, curUnit_.XCoord());
    showFieldValue(YKoEd, curUnit_.YCoord());
    showFieldValue(StrEd, curUnit_.Strength());
    showFieldValue(FuelEd, curUnit_.Fuel());
    showFieldValue(EntrEd, curUnit_.Entrenchment());
    showFieldValue(AmmoEd, curUnit_.Ammo());
    showFieldValue(ExpEd, curUnit_.Experience());
    MovCB->setChecked(curUnit_.Moved());
    CName->setText(curName_);
    CName->repaint();
    setKillEnabled(StrEd->IntegerValue() != 0);
}

void TVeldorForm::CommitEdits()
{
    // Coordinates are words; the others are bytes and take their low 8 bits.
    curUnit_.SetXCoord(quint16(XKoEd->LongValue()));
    curUnit_.SetYCoord(quint16(YKoEd->LongValue()));
    curUnit_.SetStrength(StrEd->IntegerValue());
    curUnit_.SetFuel(FuelEd->IntegerValue());
    curUnit_.SetEntrenchment(EntrEd->IntegerValue());
    curUnit_.SetAmmo(AmmoEd->IntegerValue());
    curUnit_.SetExperience(ExpEd->IntegerValue());
    curUnit_.SetMoved(MovCB->isChecked());
    // The movement of the unit's class, found by the class's number; a class
    // that is not in the equipment list leaves the movement as it was.
    EquipRecord cls;
    EquipNo no = 0;
    if (EquipList.FindByNo(EquipNo(curUnit_.UnitClass())) && EquipList.GetCurrent(cls, no))
        curUnit_.SetMovement(cls.MVT());
}

void TVeldorForm::StoreCurrentUnit()
{
    if (curSlot_ == 0) return;
    if (TroupList.FindBySlot(curSlot_)) TroupList.SetCurrent(curUnit_, curSlot_);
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
