// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/HistoryPanel.h"

#include "history/EditHistory.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

#include <algorithm>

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

void HistoryPanel::showEvent(QShowEvent* event)
{
    widenToFit();
    QWidget::showEvent(event);
}

// Each time it is shown, the panel grows to show every step's text whole, as
// far as the screen allows; it never gets narrower than the player made it.
void HistoryPanel::widenToFit()
{
    const QFontMetrics metrics(view_->font());
    const QUndoStack* stack = history_.Stack();
    int text = metrics.horizontalAdvance(view_->emptyLabel());
    for (int i = 0; i < stack->count(); ++i) text = std::max(text, metrics.horizontalAdvance(stack->text(i)));
    const QMargins margins = layout()->contentsMargins();
    // The item's own margins and the room of a vertical scroll bar.
    const int wanted = text + 16 + 2 * view_->frameWidth() + view_->verticalScrollBar()->sizeHint().width() +
                       margins.left() + margins.right();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
    if (wanted > width()) resize(std::min(wanted, room), height());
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
