// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/RowKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTreeWidget>

namespace tarvik {

namespace {
// Turns a plain Enter in a tree list into the list's own itemDoubleClicked signal, so one handler
// serves mouse and keys. The filter is a child of its list and is deleted with it.
class EnterFilter : public QObject {
public:
    explicit EnterFilter(QTreeWidget* list) : QObject(list), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == list_ && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Enter on the number pad arrives with KeypadModifier, which must not count; Ctrl,
            // Shift or Alt with Enter still passes through, as does Enter without a current row.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if (enter && mods == Qt::NoModifier && list_->currentItem()) {
                emit list_->itemDoubleClicked(list_->currentItem(), list_->currentColumn());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget* list_;
};
} // namespace

void EnterChoosesRow(QTreeWidget* list)
{
    list->installEventFilter(new EnterFilter(list));
}

} // namespace tarvik
