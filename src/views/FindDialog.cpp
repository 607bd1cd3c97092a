// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/FindDialog.h"

#include "views/DialogLook.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace tarvik {

// Narrows a list of units as text is typed and hands back the slot of the one picked. The dialog
// keeps its own list in units_, and fill() rebuilds the visible rows from it on every text change.
// Enter, caught by the event filter, and a double click both end in choose(), the one place that
// sets chosen_ and accepts.
FindDialog::FindDialog(std::vector<FindEntry> units, QWidget* parent) : QDialog(parent), units_(std::move(units))
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(tr("Find Unit"));
    ApplyDialogLook(this);
    auto* layout = new QVBoxLayout(this);
    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    FindText->installEventFilter(this);
    FindText->setAccessibleName(tr("Find unit"));
    layout->addWidget(FindText);
    Found = new QListWidget(this);
    Found->setObjectName(QStringLiteral("FoundList"));
    // The text field keeps the focus; the list follows its keys.
    Found->setFocusPolicy(Qt::NoFocus);
    Found->setAccessibleName(tr("Units found"));
    layout->addWidget(Found);
    connect(FindText, &QLineEdit::textChanged, this, [this] { fill(); });
    connect(Found, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    // textChanged has not fired yet, so the first list is filled by hand.
    fill();
    resize(340, 260);
}

void FindDialog::fill()
{
    const QString text = FindText->text();
    Found->clear();
    for (const FindEntry& u : units_) {
        // Every name contains the empty text, so an empty field lists all units.
        if (!u.name.contains(text, Qt::CaseInsensitive)) continue;
        auto* item = new QListWidgetItem(
            tr("%1 %2: %3, strength %4, %5").arg(u.side).arg(u.slot).arg(u.name).arg(u.strength).arg(u.className),
            Found);
        // The slot travels with the row, so choose() need not parse the translated line.
        item->setData(Qt::UserRole, int(u.slot));
    }
    // Clearing drops the current row; without this Enter would find nothing to choose.
    if (Found->count() > 0) Found->setCurrentRow(0);
}

void FindDialog::choose()
{
    QListWidgetItem* item = Found->currentItem();
    // With no match, Enter leaves the dialog open.
    if (!item) return;
    chosen_ = qint16(item->data(Qt::UserRole).toInt());
    accept();
}

bool FindDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FindText && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = Found->currentRow();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int next = row + (key == Qt::Key_Down ? 1 : -1);
            // The highlight stops at both ends. In an empty list row is -1, so Down gives 0, which
            // is not below a count of 0.
            if (next >= 0 && next < Found->count()) Found->setCurrentRow(next);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvik
