// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/InputHold.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace tarvik {

namespace {
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}
} // namespace

InputHold::InputHold(QWidget* window) : window_(window)
{
    // On the application, so that input reaches no widget of the window
    // however it was sent.
    QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputHold::holds(const QWidget* window) const
{
    // The window itself, and the windows it owns (the views beside it)
    // that are no dialog: a box or dialog shown meanwhile takes its input.
    while (window) {
        if (window == window_) return true;
        if (window->inherits("QDialog") || window->isModal()) return false;
        const QWidget* owner = window->parentWidget();
        window = owner ? owner->window() : nullptr;
    }
    return false;
}

bool InputHold::eventFilter(QObject* watched, QEvent* event)
{
    if (!window_ || !isInput(event->type())) return false;
    if (watched->isWidgetType()) return holds(static_cast<QWidget*>(watched)->window());
    if (watched->isWindowType()) {
        for (const QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == watched) return holds(top);
    }
    return false;
}

} // namespace tarvik
