// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's widget or action found by its object name, as a user's tools
// find it; a name that is not there is told in the test's output.

#include <QAction>
#include <QWidget>

namespace tarvik::test {

template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c) qWarning("no %s", name);
    return c;
}

inline QAction* act(QWidget& w, const char* name) { return child<QAction>(&w, name); }

} // namespace tarvik::test
