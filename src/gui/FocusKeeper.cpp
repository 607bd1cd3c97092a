// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/FocusKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tarvik {

namespace {

// The window that should have the focus: an open modal window first, else
// the visible ordinary window that was activated last.
QWidget* windowToActivate(QWidget* hidden)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != hidden) return modal;
    if (QWidget* parent = hidden->parentWidget()) {
        QWidget* w = parent->window();
        if (w->isVisible()) return w;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == hidden || !w->isVisible() || !w->isWindow()) continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Window || type == Qt::Dialog) return w;
    }
    return nullptr;
}

class FocusKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            if (widget->isWindow() && widget->isModal()) {
                // The window to go back to is found now: a dialog run on the
                // stack is gone by the time the timer fires.
                QPointer<QWidget> hidden = widget;
                QPointer<QWidget> next = windowToActivate(widget);
                QTimer::singleShot(0, this, [hidden, next] {
                    if (QApplication::activeWindow()) return;
                    QWidget* modal = QApplication::activeModalWidget();
                    QWidget* target = modal && modal != hidden && modal->isVisible() ? modal : next.data();
                    if (target && target->isVisible()) target->activateWindow();
                });
            }
        }
        return false;
    }
};

} // namespace

void InstallFocusKeeper()
{
    static FocusKeeper* keeper = nullptr;
    if (keeper || !qApp) return;
    keeper = new FocusKeeper(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace tarvik
