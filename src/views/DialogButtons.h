// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The button row at the foot of the editor's list dialogs (Check Saved
// Game, Review Changes): an optional button of the dialog's own at the left,
// then at the right the default button OkBtn, which accepts, and, when the
// dialog asks before a save, CancelBtn, which rejects. The callers give the
// texts, translated in their own context.

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QString>

namespace tarvik {

struct DialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr; // none without a cancel text
};

inline DialogButtons AddDialogButtons(QDialog* dialog, QBoxLayout* layout, const QString& okText,
                                      const QString& cancelText, QWidget* leading = nullptr)
{
    DialogButtons b;
    auto* row = new QHBoxLayout;
    if (leading) row->addWidget(leading);
    row->addStretch(1);
    b.ok = new QPushButton(okText, dialog);
    b.ok->setObjectName(QStringLiteral("OkBtn"));
    b.ok->setDefault(true);
    QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(b.ok);
    if (!cancelText.isEmpty()) {
        b.cancel = new QPushButton(cancelText, dialog);
        b.cancel->setObjectName(QStringLiteral("CancelBtn"));
        QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        row->addWidget(b.cancel);
    }
    layout->addLayout(row);
    return b;
}

} // namespace tarvik
