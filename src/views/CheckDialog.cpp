// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CheckDialog.h"

#include "views/DialogLook.h"
#include "views/DisplayNames.h"
#include "views/RowKeys.h"

#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvik {

CheckDialog::CheckDialog(Mode mode, bool checkBeforeSave, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CheckDialog"));
    setWindowTitle(tr("Check Saved Game"));
    ApplyDialogLook(this);
    auto* layout = new QVBoxLayout(this);

    FindingList = new QTreeWidget(this);
    FindingList->setObjectName(QStringLiteral("FindingList"));
    FindingList->setRootIsDecorated(false);
    FindingList->setUniformRowHeights(true);
    FindingList->setAllColumnsShowFocus(true);
    FindingList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FindingList->setHeaderLabels({tr("Grade"), tr("Side"), tr("Slot"),
                                  tr("Unit"), tr("Found"), tr("Suggested")});
    FindingList->header()->setStretchLastSection(false);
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

    auto* buttons = new QHBoxLayout;
    FixBtn = new QPushButton(tr("&Fix"), this);
    FixBtn->setObjectName(QStringLiteral("FixBtn"));
    FixBtn->setToolTip(tr("Movement from the class's MVT, fuel and ammunition down to its capacity"));
    connect(FixBtn, &QPushButton::clicked, this, &CheckDialog::fixRequested);
    buttons->addWidget(FixBtn);
    buttons->addStretch(1);
    OkBtn = new QPushButton(mode == Mode::BeforeSave ? tr("Save") : tr("Close"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(OkBtn);
    if (mode == Mode::BeforeSave) {
        CancelBtn = new QPushButton(tr("Cancel"), this);
        CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
        connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(CancelBtn);
    }
    layout->addLayout(buttons);
    resize(640, 320);
    SetFindings({}, true);
}

void CheckDialog::SetFindings(const std::vector<Finding>& findings, bool classChecks)
{
    const std::vector<Finding> selected = SelectedFindings();
    findings_ = findings;
    {
        const QSignalBlocker quiet(FindingList);
        FindingList->clear();
        for (size_t i = 0; i < findings_.size(); ++i) {
            const Finding& f = findings_[i];
            auto* item = new QTreeWidgetItem(
                FindingList, {GradeDisplayName(f.grade), SideName(f.side), QString::number(f.slot), f.unitName, f.text,
                              f.suggested ? QString::number(*f.suggested) : QString()});
            item->setData(0, Qt::UserRole, int(f.slot));
            item->setData(1, Qt::UserRole, int(i));
            for (int c : {2, 5}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            // An invalid number in red, a doubtful value in brown.
            item->setForeground(0, f.grade == Grade::Invalid ? QColor(170, 0, 0) : QColor(140, 80, 0));
            if (std::find(selected.begin(), selected.end(), f) != selected.end()) item->setSelected(true);
        }
        for (int c = 0; c < FindingList->columnCount(); ++c) FindingList->resizeColumnToContents(c);
    }
    FindingList->setVisible(!findings_.empty());
    NoFindings->setVisible(findings_.empty());
    static_cast<QBoxLayout*>(layout())->setStretchFactor(NoFindings, findings_.empty() ? 1 : 0);
    NoCatalogue->setVisible(!classChecks);
    updateFixButton();
}

std::vector<Finding> CheckDialog::SelectedFindings() const
{
    std::vector<Finding> out;
    if (!FindingList) return out;
    for (int i = 0; i < FindingList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FindingList->topLevelItem(i);
        const size_t index = size_t(item->data(1, Qt::UserRole).toInt());
        if (item->isSelected() && index < findings_.size()) out.push_back(findings_[index]);
    }
    return out;
}

bool CheckDialog::CheckBeforeSave() const
{
    return BeforeSaveBox->isChecked();
}

void CheckDialog::updateFixButton()
{
    const std::vector<Finding> selected = SelectedFindings();
    FixBtn->setEnabled(std::any_of(selected.begin(), selected.end(), IsMendable));
}

} // namespace tarvik
