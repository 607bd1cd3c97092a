// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/HistoryWiring.h"

#include "controls/NumCtrl.h"
#include "history/EditHistory.h"
#include "views/HistoryPanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QUndoStack>

namespace tarvik {

namespace {
// A step's text as a menu item shows it: an ampersand of a unit's name is
// no mnemonic.
QString itemText(QString step)
{
    return step.replace(u'&', QStringLiteral("&&"));
}
} // namespace

HistoryWiring::HistoryWiring(EditHistory& history, QAction* undo, QAction* redo, QWidget* window,
                             std::function<bool()> commit)
    : QObject(window), history_(history), window_(window)
{
    QUndoStack* stack = history.Stack();
    // Undo and redo follow what the history holds, and name the step they
    // take back or do again, as Qt's own undo actions do.
    connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(stack, &QUndoStack::undoTextChanged, undo, [undo](const QString& step) {
        undo->setText(step.isEmpty() ? tr("Undo &Change") : tr("U&ndo ") + itemText(step));
    });
    connect(stack, &QUndoStack::redoTextChanged, redo, [redo](const QString& step) {
        redo->setText(step.isEmpty() ? tr("&Redo Change") : tr("&Redo ") + itemText(step));
    });
    // What the window holds goes into the document before any step.
    history.AddCommitter(this, std::move(commit));
}

HistoryWiring::~HistoryWiring()
{
    delete panel_;
}

void HistoryWiring::WatchField(TNumEdit* field)
{
    field->installEventFilter(this);
}

void HistoryWiring::ShowPanel()
{
    if (!panel_) panel_ = new HistoryPanel(history_, window_);
    panel_->show();
    panel_->raise();
    // Asked for from the menu, it takes the keys: its list can be walked
    // with the arrows at once.
    panel_->activateWindow();
}

bool HistoryWiring::eventFilter(QObject* watched, QEvent* event)
{
    // A numeric field would take Ctrl+Z and Ctrl+Y for its own text; after
    // a value was left with Tab the focus sits in the next field, where they
    // would do nothing. Left to the window, they reach Undo and Redo of the
    // history, which first take a typed value as a step of its own: undoing
    // it is what the field's own undo would have done.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<TNumEdit*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier)) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvik
