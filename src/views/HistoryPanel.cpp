// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/HistoryPanel.h"

#include "history/EditHistory.h"

#include <QEvent>
#include <QKeyEvent>
#include <QUndoView>
#include <QVBoxLayout>

namespace tarvik {

HistoryPanel::HistoryPanel(EditHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Tool), history_(history)
{
    setObjectName(QStringLiteral("HistoryPanel"));
    setWindowTitle(tr("History"));
    view_ = new QUndoView(history.Stack(), this);
    view_->setObjectName(QStringLiteral("HistoryView"));
    view_->setAccessibleName(tr("Steps of the history"));
    view_->setEmptyLabel(tr("<opened file>"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(view_);
    resize(260, 300);
    // A click or a key in the list moves the history: what the views hold
    // is committed before.
    view_->viewport()->installEventFilter(this);
    view_->installEventFilter(this);
}

void HistoryPanel::keyPressEvent(QKeyEvent* event)
{
    // Escape puts the panel away, as it closes a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        if (parentWidget()) parentWidget()->window()->activateWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HistoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
        // A refused value keeps the history where it is.
        if (!history_.CommitViews()) return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik
