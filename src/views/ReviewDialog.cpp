// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ReviewDialog.h"

#include "views/DialogButtons.h"
#include "views/DialogLook.h"
#include "views/RowKeys.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvik {

// Lays out the whole dialog once, in the constructor, from rows the caller has already worked out;
// nothing here reads or changes the document. Each item carries its slot number as hidden data,
// and a double click or Enter reads it back and emits unitChosen. The mode decides only the button
// texts. The tick of the check box is not stored here: the caller fetches it through
// ShowBeforeSave.
ReviewDialog::ReviewDialog(const std::vector<ReviewRow>& rows, bool showBeforeSave, Mode mode, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReviewDialog"));
    setWindowTitle(tr("Review Changes"));
    ApplyDialogLook(this);
    auto* layout = new QVBoxLayout(this);

    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("ChangeList"));
    List->setAccessibleName(tr("Changes"));
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    List->setHeaderLabels({tr("Side"), tr("Slot"), tr("Unit"),
                           tr("Field"), tr("Old"), tr("New")});
    for (const ReviewRow& r : rows) {
        auto* item = new QTreeWidgetItem(List, {r.side, r.slot, r.unit, r.field, r.before, r.after});
        // The slot column holds display text, so the number itself is kept under UserRole. It sits
        // in column 0, where the double-click handler reads it whichever column was hit.
        item->setData(0, Qt::UserRole, int(r.slotNo));
        for (int c : {1, 4, 5}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The columns fill the width: each at least as wide as its texts, the
    // unit's name taking what is left over; the numbers at their right edge.
    QHeaderView* header = List->header();
    // Otherwise the last column, New, would be stretched too and take spare width from Unit.
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(50);
    for (int c = 0; c < List->columnCount(); ++c)
        header->setSectionResizeMode(c, c == 2 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    connect(List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const qint16 slot = qint16(item->data(0, Qt::UserRole).toInt());
        // Slot 0 marks a prestige row, which has no unit to select.
        if (slot != 0) emit unitChosen(slot);
    });
    EnterChoosesRow(List);
    layout->addWidget(List, 1);

    // Without a change the text stands centred where the list would be.
    NoChanges = new QLabel(tr("No changes."), this);
    NoChanges->setObjectName(QStringLiteral("NoChanges"));
    NoChanges->setAlignment(Qt::AlignCenter);
    NoChanges->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(NoChanges, 1);
    // Exactly one of the two is visible; a hidden widget takes no room in the layout, so the other
    // fills the space.
    List->setVisible(!rows.empty());
    NoChanges->setVisible(rows.empty());

    BeforeSaveBox = new QCheckBox(tr("&Show before every save"), this);
    BeforeSaveBox->setObjectName(QStringLiteral("BeforeSaveBox"));
    BeforeSaveBox->setChecked(showBeforeSave);
    layout->addWidget(BeforeSaveBox);

    const bool beforeSave = mode == Mode::BeforeSave;
    const DialogButtons buttons =
        AddDialogButtons(this, layout, beforeSave ? tr("Save") : tr("Close"), beforeSave ? tr("Cancel") : QString());
    OkBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    resize(520, 300);
}

bool ReviewDialog::ShowBeforeSave() const
{
    return BeforeSaveBox->isChecked();
}

} // namespace tarvik
