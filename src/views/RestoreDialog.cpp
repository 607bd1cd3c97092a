// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/RestoreDialog.h"

#include "views/DialogLook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvik {

// Lists the given rows in a tree and lets the user accept one, cancel, or ask for its differences.
// Rows are added in the order given and never sorted, so ChosenRow's index is also the index into
// the caller's `rows`. The dialog restores nothing itself: the caller reads ChosenRow after it is
// accepted.
RestoreDialog::RestoreDialog(const std::vector<RestoreRow>& rows, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RestoreDialog"));
    setWindowTitle(tr("Restore Backup"));
    ApplyDialogLook(this);
    auto* layout = new QVBoxLayout(this);
    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("BackupList"));
    List->setAccessibleName(tr("Backups"));
    List->setRootIsDecorated(false);
    List->setAllColumnsShowFocus(true);
    List->setHeaderLabels({tr("Backup"), tr("Time"), tr("Scenario"),
                           tr("Units differing")});
    for (const RestoreRow& r : rows) {
        auto* item = new QTreeWidgetItem(List, {r.source, r.time, r.scenario, r.differ});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int c = 0; c < List->columnCount(); ++c) List->resizeColumnToContents(c);
    // Preselecting the first row gives both buttons a row to act on at once; with no rows they are
    // disabled.
    if (List->topLevelItemCount() > 0) List->setCurrentItem(List->topLevelItem(0));
    layout->addWidget(List);

    auto* buttons = new QHBoxLayout;
    DiffBtn = new QPushButton(tr("&Differences"), this);
    DiffBtn->setObjectName(QStringLiteral("DiffBtn"));
    DiffBtn->setEnabled(!rows.empty());
    // The row is read at the time of the click, and the dialog stays open.
    connect(DiffBtn, &QPushButton::clicked, this, [this] { emit differencesRequested(ChosenRow()); });
    buttons->addWidget(DiffBtn);
    buttons->addStretch(1);
    RestoreBtn = new QPushButton(tr("Restore"), this);
    RestoreBtn->setObjectName(QStringLiteral("RestoreBtn"));
    RestoreBtn->setDefault(true);
    RestoreBtn->setEnabled(!rows.empty());
    connect(RestoreBtn, &QPushButton::clicked, this, &QDialog::accept);
    // A double click accepts just as the Restore button does.
    connect(List, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    buttons->addWidget(RestoreBtn);
    CancelBtn = new QPushButton(tr("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    resize(480, 280);
}

int RestoreDialog::ChosenRow() const
{
    // No current item, as with an empty list, gives -1, which callers must not use as an index.
    QTreeWidgetItem* item = List->currentItem();
    return item ? List->indexOfTopLevelItem(item) : -1;
}

} // namespace tarvik
