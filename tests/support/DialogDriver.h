// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Acts on a modal dialog from inside its exec(): the action
// runs as soon as a dialog of type T is the active modal widget. A dialog
// that the action leaves open is closed afterwards and reported, so that no
// test ever waits for a person. The watch ends when the returned object goes.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace tarvik::test {

struct DialogRun {
    bool shown = false;     // the action ran on a dialog of type T
    bool leftOpen = false;  // the dialog was still open after the action
    QTimer timer;
};

template <class T>
std::unique_ptr<DialogRun> whenShown(std::function<void(T*)> action)
{
    auto run = std::make_unique<DialogRun>();
    DialogRun* r = run.get();
    r->timer.setInterval(10);
    QObject::connect(&r->timer, &QTimer::timeout, [r, action]() {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || r->shown) return;
        r->timer.stop();
        r->shown = true;
        QPointer<T> guard(dialog);
        action(dialog);
        if (guard && guard->isVisible()) {
            r->leftOpen = true;
            guard->reject();
        }
    });
    r->timer.start();
    return run;
}

// Makes the window the active one, as a user's click would.
inline bool activate(QWidget* window)
{
    window->activateWindow();
    window->raise();
    return QTest::qWaitForWindowActive(window);
}

} // namespace tarvik::test
