// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CompareDialog.h"

#include "views/DialogLook.h"
#include "views/DisplayNames.h"
#include "views/RowKeys.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvik {

// Shows a finished comparison and asks for a unit by signal. The constructor copies the
// comparison, so the caller's object need not outlive the call, and builds the widgets; fill makes
// the rows from the copy, once at the start and again whenever the check box is toggled. Each row
// carries its slot as item data, with 0 for a row that belongs to no unit.
CompareDialog::CompareDialog(const SaveComparison& comparison, const QString& firstName, const QString& secondName,
                             QWidget* parent)
    : QDialog(parent), comparison_(comparison)
{
    setObjectName(QStringLiteral("CompareDialog"));
    setWindowTitle(tr("Compare"));
    ApplyDialogLook(this);
    auto* layout = new QVBoxLayout(this);

    FilesLabel = new QLabel(tr("Old: %1\nNew: %2").arg(firstName, secondName), this);
    FilesLabel->setObjectName(QStringLiteral("FilesLabel"));
    // Plain text keeps characters such as "<" in a file name from being taken for markup.
    FilesLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(FilesLabel);

    ScenarioWarning = new QLabel(tr("Warning: ") + ScenarioWarningText(comparison_), this);
    ScenarioWarning->setObjectName(QStringLiteral("ScenarioWarning"));
    ScenarioWarning->setTextFormat(Qt::PlainText);
    ScenarioWarning->setWordWrap(true);
    ScenarioWarning->setStyleSheet(QStringLiteral("color: #a00000;"));
    ScenarioWarning->setVisible(!comparison_.SameScenario());
    layout->addWidget(ScenarioWarning);

    DiffList = new QTreeWidget(this);
    DiffList->setObjectName(QStringLiteral("DiffList"));
    DiffList->setRootIsDecorated(false);
    DiffList->setUniformRowHeights(true);
    DiffList->setAllColumnsShowFocus(true);
    DiffList->setHeaderLabels({tr("Side"), tr("Slot"), tr("Unit"),
                               tr("What"), tr("Old"), tr("New")});
    DiffList->header()->setStretchLastSection(false);
    connect(DiffList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const qint16 slot = qint16(item->data(0, Qt::UserRole).toInt());
        // Rows without a unit, such as prestige, have nothing to go to and are ignored.
        if (slot != 0) emit unitChosen(slot);
    });
    EnterChoosesRow(DiffList);
    layout->addWidget(DiffList, 1);

    // In the list's place when there is nothing to list, at its top.
    NoDifferences = new QLabel(tr("No differences."), this);
    NoDifferences->setObjectName(QStringLiteral("NoDifferences"));
    NoDifferences->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(NoDifferences, comparison_.differences.empty() ? 1 : 0);

    auto* bottom = new QHBoxLayout;
    HideMovesBox = new QCheckBox(tr("&Hide positions and the moved flag"), this);
    HideMovesBox->setObjectName(QStringLiteral("HideMovesBox"));
    connect(HideMovesBox, &QCheckBox::toggled, this, &CompareDialog::fill);
    bottom->addWidget(HideMovesBox);
    bottom->addStretch(1);
    CloseBtn = new QPushButton(tr("Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setDefault(true);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(CloseBtn);
    layout->addLayout(bottom);

    // Needs both DiffList and HideMovesBox, so it cannot run before they are made.
    fill();
    // Decided from the whole comparison, not from the rows shown: when hiding the moves leaves no
    // row, the list stays there empty, and "No differences." does not appear.
    DiffList->setVisible(!comparison_.differences.empty());
    NoDifferences->setVisible(comparison_.differences.empty());
    resize(620, 340);
}

// Starts from comparison_ each time, so clearing the check box brings the rows left out back in
// their old places.
void CompareDialog::fill()
{
    DiffList->clear();
    const bool hideMoves = HideMovesBox->isChecked();
    for (const Difference& d : comparison_.differences) {
        if (hideMoves && d.IsMovement()) continue;
        // Slot 0 marks a difference outside the units; its slot and unit cells stay empty so that
        // the later columns keep their meaning.
        const bool ofUnit = d.slot != 0;
        // Differences in other bytes of the file belong to no side, so no side is named for them.
        const QString side = d.kind == DiffKind::OtherFileBytes ? QString() : SideName(d.side);
        auto* item = new QTreeWidgetItem(DiffList, {side, ofUnit ? QString::number(d.slot) : QString(),
                                                    ofUnit ? d.unitName : QString(), DifferenceWhat(d),
                                                    DifferenceOld(d), DifferenceNew(d)});
        item->setData(0, Qt::UserRole, int(d.slot));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Fitted once per fill, so widths the user has dragged last until the check box is toggled.
    for (int c = 0; c < DiffList->columnCount(); ++c) DiffList->resizeColumnToContents(c);
}

} // namespace tarvik
