#include "windows/Edunit.h"

#include "controls/ClassicLook.h"
#include "gui/DialogLook.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace tarvik {

namespace {

// Radio buttons with a narrow gap between the indicator and the text, so
// that two columns of unit types fit into the group.
class CompactRadioStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override
    {
        if (metric == PM_RadioButtonLabelSpacing)
            return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

// ---------------------------------------------------------------- RadioGroup

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), columns_(qMax(1, columns))
{
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    auto* style = new CompactRadioStyle(QApplication::style()->name());
    style->setParent(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        button->setStyle(style);
        group_->addButton(button, i);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Click();
    });
    arrangeButtons();
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

int RadioGroup::ItemCount() const { return int(group_->buttons().size()); }

QString RadioGroup::ItemText(int index) const
{
    QAbstractButton* button = group_->button(index);
    return button ? button->text() : QString();
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    arrangeButtons();
}

int RadioGroup::ItemWidth(int index) const
{
    QAbstractButton* button = group_->button(index);
    if (!button)
        return 0;
    const QStyle* style = button->style();
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
        + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button)
        + button->fontMetrics().horizontalAdvance(button->text()) + 2;
}

// The items fill the columns one after the other, top to bottom, and share
// the height below the caption evenly. Each column is as wide as its widest
// item; the width left over is shared out between the columns.
void RadioGroup::arrangeButtons()
{
    const int count = ItemCount();
    if (count == 0)
        return;
    const int perColumn = (count + columns_ - 1) / columns_;
    const int captionHeight = fontMetrics().height();
    const int left = 4;
    const int right = 2;
    const int available = height() - captionHeight - 6;
    const int rowHeight = qMax(1, available / perColumn);
    const int top = captionHeight + 2 + (available % perColumn) / 2;

    QList<int> widths(columns_, 0);
    for (int i = 0; i < count; ++i)
        widths[i / perColumn] = qMax(widths[i / perColumn], ItemWidth(i));
    int natural = 0;
    for (int w : widths)
        natural += w;
    const int room = width() - left - right;
    if (natural > room) {
        widths.fill(room / columns_);
    } else {
        const int extra = room - natural;
        for (int c = 0; c < columns_; ++c)
            widths[c] += extra / columns_ + (c < extra % columns_ ? 1 : 0);
    }
    QList<int> x(columns_, left);
    for (int c = 1; c < columns_; ++c)
        x[c] = x[c - 1] + widths[c - 1];
    for (int i = 0; i < count; ++i) {
        const int c = i / perColumn;
        group_->button(i)->setGeometry(x[c], top + (i % perColumn) * rowHeight, widths[c], rowHeight);
    }
}

// ---------------------------------------------------------------- TUnitForm

namespace {

const char* const kGridLabels[14] = {"MVT", "SPT", "FUEL", "AMM", "INT", "RNG", "SA",
                                     "HA",  "AA",  "NA",   "GD",  "AD",  "CD",  "TT"};

// Lines of the list are 13 pixels high.
class LineHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 13);
    }
};

} // namespace

QStringList TUnitForm::UnitTypeNames()
{
    return {QStringLiteral("Infantry"),     QStringLiteral("Tank"),
            QStringLiteral("Recon"),        QStringLiteral("Anti-tank"),
            QStringLiteral("Artillery"),    QStringLiteral("Anti-aircraft"),
            QStringLiteral("Air Defense"),  QStringLiteral("Fortification"),
            QStringLiteral("Fighter"),      QStringLiteral("Tac. Bomber"),
            QStringLiteral("Level Bomber"), QStringLiteral("Submarine"),
            QStringLiteral("Destroyer"),    QStringLiteral("Capital ship"),
            QStringLiteral("Carrier"),      QStringLiteral("Land Transp."),
            QStringLiteral("Air Transp."),  QStringLiteral("Naval Trans."),
            QStringLiteral("All")};
}

QString TUnitForm::TargetTypeText(quint8 TT)
{
    switch (TT) {
    case 0: return QStringLiteral("Soft");
    case 1: return QStringLiteral("Hard");
    case 2: return QStringLiteral("Plane");
    case 3: return QStringLiteral("Ship");
    default: return QString::number(TT);
    }
}

TUnitForm::TUnitForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UnitForm"));
    setWindowTitle(QStringLiteral("Tarvik Units"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(481, 318);
    setModal(true);
    ApplyClassicLook(this);

    setFont(form::dialogFont());

    TypesBox = new RadioGroup(QStringLiteral("Unit types"), UnitTypeNames(), 2, this);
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
    {
        QPalette pal = InfoGr->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        InfoGr->setPalette(pal);
    }

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setGeometry(315, 18, 151, 253);
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox->setSortingEnabled(false);
    ListBox->setUniformItemSizes(true);
    ListBox->setItemDelegate(new LineHeightDelegate(ListBox));
    connect(ListBox, &QListWidget::currentRowChanged, this, &TUnitForm::ListBoxClick);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TUnitForm::ListBoxDblClick);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(291, 283, 80, 22);
    connect(OkBtn, &QPushButton::clicked, this, &TUnitForm::OkBtnClick);

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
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
    return result == ModalOk ? ModalOk : ModalCancel;
}

void TUnitForm::FillList()
{
    filling_ = true;
    ListBox->clear();
    if (EquipList) {
        const int type = TypesBox->ItemIndex();
        const qint32 count = EquipList->Count();
        EquipList->First();
        for (qint32 i = 0; i < count; ++i) {
            EquipRecord rec;
            EquipNo no = 0;
            if (EquipList->GetCurrent(rec, no)
                && (type == AllTypes || rec.UnitType() == quint16(type))) {
                // Each line carries its entry's number, so that choosing it
                // yields this very entry even when an earlier one has the
                // same name.
                auto* item = new QListWidgetItem(rec.Name());
                item->setData(Qt::UserRole, int(no));
                ListBox->addItem(item);
            }
            EquipList->Next();
        }
    }
    if (ListBox->count() > 0)
        ListBox->setCurrentRow(0);
    filling_ = false;

    if (ListBox->count() > 0)
        ShowDetails(EquipNo(ListBox->item(0)->data(Qt::UserRole).toInt()));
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
    QListWidgetItem* item = ListBox->item(Line);
    if (!item || !EquipList)
        return false;
    const EquipNo no = EquipNo(item->data(Qt::UserRole).toInt());
    EquipRecord rec;
    EquipNo found = 0;
    if (!EquipList->FindByNo(no) || !EquipList->GetCurrent(rec, found) || found != no)
        return false;
    ChosenRec = rec;
    ChosenName = item->text();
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
    if (QListWidgetItem* item = ListBox->currentItem())
        ShowDetails(EquipNo(item->data(Qt::UserRole).toInt()));
}

void TUnitForm::ListBoxDblClick()
{
    OkBtnClick();
}

void TUnitForm::OkBtnClick()
{
    // Only a highlighted line can be chosen; with none (an empty list) the
    // dialog stays open so that another unit type can be picked.
    const QList<QListWidgetItem*> selected = ListBox->selectedItems();
    if (selected.isEmpty())
        return;
    if (TakeChoice(ListBox->row(selected.first())))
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
