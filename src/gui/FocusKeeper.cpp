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
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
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
                QPointer<QWidget> hidden = widget;
                QTimer::singleShot(0, this, [hidden] {
                    if (!hidden || QApplication::activeWindow()) return;
                    if (QWidget* target = windowToActivate(hidden)) target->activateWindow();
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
