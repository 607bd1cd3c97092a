// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Edunit.h"

#include "controls/ClassicLook.h"
#include "gui/DialogLook.h"
#include "model/UnitTypes.h"
#include "windows/EquipListModel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>

namespace tarvik {

namespace {

const char* const kGridLabels[14] = {"MVT", "SPT", "FUEL", "AMM", "INT", "RNG", "SA",
                                     "HA",  "AA",  "NA",   "GD",  "AD",  "CD",  "TT"};

// The list of entries: a table of one column without headers or grid, lines
// 13 pixels high. A table lays out its lines by their common height alone,
// so that listing 30,000 entries costs what listing 30 does, where a list
// view would place every line in turn.
class LineTable : public QTableView {
public:
    explicit LineTable(QWidget* parent) : QTableView(parent)
    {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Tab leaves the list, as from a list box.
        setTabKeyNavigation(false);
        setShowGrid(false);
        setWordWrap(false);
        horizontalHeader()->hide();
        horizontalHeader()->setStretchLastSection(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        verticalHeader()->hide();
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setDefaultSectionSize(13);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        // Home and End go to the first and the last line, as in a list box
        // (in a table they go to the first and last column).
        if (action == MoveHome || action == MoveEnd)
            modifiers |= Qt::ControlModifier;
        return QTableView::moveCursor(action, modifiers);
    }
};

} // namespace

QStringList TUnitForm::UnitTypeNames()
{
    // The catalogue's unit types in the player's language, then "All".
    QStringList names;
    for (const QString& type : tarvik::UnitTypeNames())
        names << QCoreApplication::translate(UnitTypeNameContext, type.toLatin1().constData());
    names << tr("All");
    return names;
}

QString TUnitForm::TargetTypeText(quint8 TT)
{
    switch (TT) {
    case 0: return tr("Soft");
    case 1: return tr("Hard");
    case 2: return tr("Plane");
    case 3: return tr("Ship");
    default: return QString::number(TT);
    }
}

TUnitForm::TUnitForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UnitForm"));
    setWindowTitle(tr("Tarvik Units"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(481, 318);
    setModal(true);
    ApplyClassicLook(this);

    setFont(form::dialogFont());

    TypesBox = new RadioGroup(tr("Unit types"), UnitTypeNames(), 2, this);
    TypesBox->setObjectName(QStringLiteral("TypesBox"));
    TypesBox->setGeometry(12, 11, 185, 260);
    TypesBox->SetItemIndex(AllTypes);
    connect(TypesBox, &RadioGroup::Click, this, &TUnitForm::TypesBoxClick);

    InfoGr = new QTableWidget(14, 2, this);
    InfoGr->setObjectName(QStringLiteral("InfoGr"));
    InfoGr->setGeometry(207, 18, 98, 253);
    InfoGr->horizontalHeader()->hide();
    InfoGr->verticalHeader()->hide();
    InfoGr->horizontalHeader()->setMinimumSectionSize(1);
    InfoGr->verticalHeader()->setMinimumSectionSize(1);
    InfoGr->horizontalHeader()->setDefaultSectionSize(40);
    InfoGr->verticalHeader()->setDefaultSectionSize(20);
    InfoGr->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    InfoGr->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    InfoGr->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    InfoGr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid only shows values: it is no stop of the Tab path, and Tab
    // does not walk its cells.
    InfoGr->setFocusPolicy(Qt::NoFocus);
    InfoGr->setTabKeyNavigation(false);
    InfoGr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    InfoGr->setSelectionMode(QAbstractItemView::NoSelection);
    InfoGr->setShowGrid(true);
    // The headers stay hidden; a screen reader reads each value with its
    // row's label as the row header.
    InfoGr->setAccessibleName(tr("Values of the entry"));
    InfoGr->setHorizontalHeaderLabels({tr("Item"), tr("Value")});
    {
        QPalette pal = InfoGr->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        InfoGr->setPalette(pal);
    }

    ListBox = new LineTable(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setGeometry(315, 18, 151, 253);
    ListBox->setAccessibleName(tr("Entries of the unit type"));
    lines_ = new EquipListModel(ListBox);
    ListBox->setModel(lines_);
    connect(ListBox->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TUnitForm::ListBoxClick);
    connect(ListBox, &QTableView::doubleClicked, this, &TUnitForm::ListBoxDblClick);

    OkBtn = new QPushButton(tr("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(291, 283, 80, 22);
    connect(OkBtn, &QPushButton::clicked, this, &TUnitForm::OkBtnClick);

    CancelBtn = new QPushButton(tr("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(386, 283, 80, 22);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Neither button is the default: Enter in the list chooses nothing. Enter
    // on a focused button presses it (keyPressEvent).
    for (QPushButton* button : {OkBtn, CancelBtn}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    FormCreate();
}

void TUnitForm::fitGridRows()
{
    // The 14 rows share the grid's height inside its frame, so that all of
    // them show in the grid's place without a scroll bar; the rows of 20
    // pixels would need more height than the grid has.
    const int rows = InfoGr->rowCount();
    const int room = InfoGr->height() - 2 * InfoGr->frameWidth();
    if (rows == 0 || room <= 0)
        return;
    for (int row = 0; row < rows; ++row)
        InfoGr->setRowHeight(row, room / rows + (row < room % rows ? 1 : 0));
}

void TUnitForm::showEvent(QShowEvent* event)
{
    fitGridRows();
    QDialog::showEvent(event);
}

void TUnitForm::FormCreate()
{
    for (int row = 0; row < 14; ++row) {
        InfoGr->setVerticalHeaderItem(row, new QTableWidgetItem(QString::fromLatin1(kGridLabels[row])));
        auto* label = new QTableWidgetItem(QString::fromLatin1(kGridLabels[row]));
        label->setFlags(Qt::ItemIsEnabled);
        InfoGr->setItem(row, 0, label);
        auto* value = new QTableWidgetItem;
        value->setFlags(Qt::ItemIsEnabled);
        InfoGr->setItem(row, 1, value);
    }
    fitGridRows();
}

int TUnitForm::Execute(TEquipList& List)
{
    ChosenNo = -1;
    EquipList = &List;
    FillList();
    form::centreOnScreen(this, QGuiApplication::primaryScreen());
    ListBox->setFocus();
    const int result = exec();
    // The catalogue is only borrowed while the chooser is open.
    filling_ = true;
    lines_->SetCatalogue(nullptr, std::nullopt);
    filling_ = false;
    return result == ModalOk ? ModalOk : ModalCancel;
}

QString TUnitForm::lineText(int line) const
{
    return lines_->index(line).data(Qt::DisplayRole).toString();
}

EquipNo TUnitForm::lineNo(int line) const
{
    return EquipNo(lines_->index(line).data(EquipListModel::NoRole).toInt());
}

void TUnitForm::FillList()
{
    filling_ = true;
    const int type = TypesBox->ItemIndex();
    // Each line carries its entry's number, so that choosing it yields this
    // very entry even when an earlier one has the same name.
    lines_->SetCatalogue(EquipList, type == AllTypes ? std::nullopt : std::optional<quint16>(quint16(type)));
    const bool any = lines_->rowCount() > 0;
    if (any)
        ListBox->selectionModel()->setCurrentIndex(lines_->index(0), QItemSelectionModel::ClearAndSelect);
    filling_ = false;

    if (any)
        ShowDetails(lineNo(0));
    else
        ClearDetails();
}

void TUnitForm::ClearDetails()
{
    for (int row = 0; row < 14; ++row)
        InfoGr->item(row, 1)->setText(QString());
}

void TUnitForm::ShowDetails(EquipNo No)
{
    EquipRecord rec;
    EquipNo found = 0;
    if (!EquipList || !EquipList->FindByNo(No) || !EquipList->GetCurrent(rec, found) || found != No) {
        ClearDetails();
        return;
    }
    ChosenRec = rec;
    const int values[13] = {rec.MVT(), rec.SPT(), rec.FUEL(), rec.AMM(), rec.INT(),
                            rec.RNG(), rec.SA(),  rec.HA(),   rec.AA(),  rec.NA(),
                            rec.GD(),  rec.AD(),  rec.CD()};
    for (int row = 0; row < 13; ++row)
        InfoGr->item(row, 1)->setText(QString::number(values[row]));
    InfoGr->item(13, 1)->setText(TargetTypeText(rec.TT()));
    // The new values are visible before further input is handled.
    if (isVisible())
        InfoGr->repaint();
}

bool TUnitForm::TakeChoice(int Line)
{
    if (Line < 0 || Line >= lines_->rowCount() || !EquipList)
        return false;
    const EquipNo no = lineNo(Line);
    EquipRecord rec;
    EquipNo found = 0;
    if (!EquipList->FindByNo(no) || !EquipList->GetCurrent(rec, found) || found != no)
        return false;
    ChosenRec = rec;
    ChosenName = lineText(Line);
    ChosenNo = no;
    return true;
}

void TUnitForm::TypesBoxClick()
{
    // The list is only borrowed while the dialog is shown; a type set while
    // it is closed takes effect at the next Execute, which refills anyway.
    if (isVisible())
        FillList();
}

void TUnitForm::ListBoxClick()
{
    if (filling_)
        return;
    const QModelIndex current = ListBox->currentIndex();
    if (current.isValid())
        ShowDetails(lineNo(current.row()));
}

void TUnitForm::ListBoxDblClick()
{
    OkBtnClick();
}

void TUnitForm::OkBtnClick()
{
    // Only a highlighted line can be chosen; with none (an empty list) the
    // dialog stays open so that another unit type can be picked.
    const QModelIndexList selected = ListBox->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    if (TakeChoice(selected.first().row()))
        done(ModalOk);
}

void TUnitForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
            return;
        }
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvik
