// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CheckDialog.h"

#include "views/DialogButtons.h"
#include "views/DialogLook.h"
#include "views/DisplayNames.h"
#include "views/RowKeys.h"

#include <QCheckBox>
#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvik {

namespace {
// Lists the findings of a check and turns the user's choices into signals, changing no unit
// itself. SetFindings takes the findings over and rebuilds the rows; each row keeps the index of
// its finding, by which SelectedFindings gets from the selected rows back to findings_. Rows and
// vector must therefore be replaced together. The state of the Fix button follows the selection
// through updateFixButton.
constexpr int FoundColumn = 4;
} // namespace

CheckDialog::CheckDialog(Mode mode, bool checkBeforeSave, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CheckDialog"));
    setWindowTitle(tr("Check Saved Game"));
    ApplyDialogLook(this);
    auto* layout = new QVBoxLayout(this);

    FindingList = new QTreeWidget(this);
    FindingList->setObjectName(QStringLiteral("FindingList"));
    FindingList->setAccessibleName(tr("Findings"));
    FindingList->setRootIsDecorated(false);
    FindingList->setUniformRowHeights(true);
    FindingList->setAllColumnsShowFocus(true);
    FindingList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FindingList->setHeaderLabels({tr("Grade"), tr("Side"), tr("Slot"),
                                  tr("Unit"), tr("Found"), tr("Suggested")});
    // Each column as wide as its texts, the finding's text taking what is
    // left, so that the suggested value at the right edge stays in sight.
    QHeaderView* header = FindingList->header();
    header->setStretchLastSection(false);
    for (int c = 0; c < FindingList->columnCount(); ++c)
        header->setSectionResizeMode(c, c == FoundColumn ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    connect(FindingList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { emit unitChosen(qint16(item->data(0, Qt::UserRole).toInt())); });
    EnterChoosesRow(FindingList);
    connect(FindingList, &QTreeWidget::itemSelectionChanged, this, &CheckDialog::updateFixButton);
    layout->addWidget(FindingList, 1);

    // In the list's place when there is nothing to list, at its top.
    NoFindings = new QLabel(tr("No findings."), this);
    NoFindings->setObjectName(QStringLiteral("NoFindings"));
    NoFindings->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(NoFindings);
    NoCatalogue = new QLabel(tr("The class checks need the equipment catalogue (Panzequp.eqp), which "
                                "could not be read; only the ranges of the values were checked."),
                             this);
    NoCatalogue->setObjectName(QStringLiteral("NoCatalogue"));
    NoCatalogue->setWordWrap(true);
    layout->addWidget(NoCatalogue);

    BeforeSaveBox = new QCheckBox(tr("C&heck before every save"), this);
    BeforeSaveBox->setObjectName(QStringLiteral("BeforeSaveBox"));
    BeforeSaveBox->setChecked(checkBeforeSave);
    layout->addWidget(BeforeSaveBox);

    FixBtn = new QPushButton(tr("&Fix"), this);
    FixBtn->setObjectName(QStringLiteral("FixBtn"));
    FixBtn->setToolTip(tr("Movement from the class's MVT, fuel and ammunition down to its capacity"));
    // The signal carries no findings; SelectedFindings tells which ones it is about.
    connect(FixBtn, &QPushButton::clicked, this, &CheckDialog::fixRequested);
    const bool beforeSave = mode == Mode::BeforeSave;
    // An empty cancel text makes AddDialogButtons leave that button out, so CancelBtn stays null
    // in Check mode.
    const DialogButtons buttons =
        AddDialogButtons(this, layout, beforeSave ? tr("Save") : tr("Close"), beforeSave ? tr("Cancel") : QString(), FixBtn);
    OkBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    resize(640, 320);
    // Comes last because SetFindings touches the list, both labels and FixBtn. Until the caller
    // passes findings, the dialog says that there are none and hides the catalogue line.
    SetFindings({}, true);
}

void CheckDialog::SetFindings(const std::vector<Finding>& findings, bool classChecks)
{
    // Must be read before findings_ is replaced, as the rows still hold indexes into the old
    // vector.
    const std::vector<Finding> selected = SelectedFindings();
    findings_ = findings;
    {
        // Clearing and selecting would otherwise run updateFixButton in the middle of the refill;
        // it is called once at the end instead.
        const QSignalBlocker quiet(FindingList);
        FindingList->clear();
        for (size_t i = 0; i < findings_.size(); ++i) {
            const Finding& f = findings_[i];
            // The suggestion is tested for being there, not for its value, so a suggested 0 shows
            // as "0" and a missing one as an empty cell.
            auto* item = new QTreeWidgetItem(
                FindingList, {GradeDisplayName(f.grade), SideName(f.side), QString::number(f.slot), f.unitName, f.text,
                              f.suggested ? QString::number(*f.suggested) : QString()});
            item->setData(0, Qt::UserRole, int(f.slot));
            // Column 0 holds the slot for unitChosen, column 1 the index for SelectedFindings;
            // code that reads the data must ask the right column.
            item->setData(1, Qt::UserRole, int(i));
            for (int c : {2, 5}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            // The texts that may be cut short are there whole as tooltips.
            item->setToolTip(3, f.unitName);
            item->setToolTip(FoundColumn, f.text);
            // An invalid number in red, a doubtful value in brown.
            item->setForeground(0, f.grade == Grade::Invalid ? QColor(170, 0, 0) : QColor(140, 80, 0));
            // Compared by value, not by row: a finding that moves from row 5 to row 3 stays
            // selected. Equal findings are all selected if one of them was.
            if (std::find(selected.begin(), selected.end(), f) != selected.end()) item->setSelected(true);
        }
    }
    // Only while hidden, so that a refill does not resize a window the user is looking at.
    if (!isVisible()) widenToFit();
    FindingList->setVisible(!findings_.empty());
    NoFindings->setVisible(findings_.empty());
    // The label takes the spare height only when it replaces the list; with findings listed its
    // stretch is 0. The cast holds because the constructor installs a QVBoxLayout.
    static_cast<QBoxLayout*>(layout())->setStretchFactor(NoFindings, findings_.empty() ? 1 : 0);
    NoCatalogue->setVisible(!classChecks);
    updateFixButton();
}

std::vector<Finding> CheckDialog::SelectedFindings() const
{
    std::vector<Finding> out;
    if (!FindingList) return out;
    // Goes through the rows from top to bottom, which gives list order whatever the order in which
    // they were selected.
    for (int i = 0; i < FindingList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FindingList->topLevelItem(i);
        const size_t index = size_t(item->data(1, Qt::UserRole).toInt());
        // A row whose index lies outside findings_ is skipped; a negative number becomes a huge
        // size_t and is skipped as well.
        if (item->isSelected() && index < findings_.size()) out.push_back(findings_[index]);
    }
    return out;
}

bool CheckDialog::CheckBeforeSave() const
{
    return BeforeSaveBox->isChecked();
}

// Before it is shown, the dialog grows to show every finding's text whole,
// as far as the screen allows; it never gets narrower than it was made.
void CheckDialog::widenToFit()
{
    // A cell's text and the item's margins on both sides.
    const QFontMetrics metrics(FindingList->font());
    // With a style margin of 2 this is 2 * (2 + 1) + 4 = 10 pixels for each cell.
    const int padding = 2 * (FindingList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FindingList) + 1) + 4;
    // Room for the vertical scroll bar is counted even when it is not needed, so that it cannot
    // take width from the texts.
    int wanted = 2 * FindingList->frameWidth() + FindingList->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < FindingList->columnCount(); ++c) {
        // Starts from the header's own hint, so a column is at least as wide as its title.
        int column = FindingList->header()->sectionSizeHint(c);
        for (int i = 0; i < FindingList->topLevelItemCount(); ++i)
            column = std::max(column, metrics.horizontalAdvance(FindingList->topLevelItem(i)->text(c)) + padding);
        wanted += column;
    }
    const QMargins margins = layout()->contentsMargins();
    wanted += margins.left() + margins.right();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // At most nine tenths of the free screen width, e.g. 1728 of 1920 pixels; without a screen
    // there is no limit.
    const int room = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
    // From a width of 640, a wanted 500 leaves 640, while a wanted 2000 with room for 1728 gives
    // 1728.
    resize(std::max(width(), std::min(wanted, room)), height());
}

void CheckDialog::updateFixButton()
{
    const std::vector<Finding> selected = SelectedFindings();
    // One mendable finding is enough, so the selection behind a click on Fix may also hold
    // findings that cannot be mended.
    FixBtn->setEnabled(std::any_of(selected.begin(), selected.end(), IsMendable));
}

} // namespace tarvik
