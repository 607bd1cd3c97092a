// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Holds off the user's input to one window for as long as it lives: mouse
// buttons and moves, the wheel, keys and shortcuts, touch and pen, context
// menus and drops aimed at the window or at any widget in it are dropped.
// The same holds for the windows it owns (the views beside the main
// window), dialogs aside. Other windows and dialogs (a message box shown
// meanwhile) take their input as usual.
// The window is neither disabled nor blocked, so it keeps its look without
// repainting, its activation and its focus.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tarvik {

class InputHold : public QObject {
public:
    explicit InputHold(QWidget* window);
    ~InputHold() override;
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool holds(const QWidget* window) const;
    QPointer<QWidget> window_;
};

} // namespace tarvik
