// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every window of the editor shares beyond its colours: one font for
// the windows, menus, message boxes and file dialogs, and plain push buttons
// in the boxes and dialogs Qt makes (no theme icons beside their texts, as
// on every other button of the editor).

#include <QFont>

class QApplication;

namespace tarvik {

// Arial at 12 pixels, the font the fixed layouts are drawn for; fontconfig
// gives its metric twin Liberation Sans where Arial itself is not installed.
QFont WindowFont();

// Makes WindowFont the application's font (for every kind of widget, menus
// and message boxes included) and drops the icons of dialog buttons. Call
// once at start, before the first window is made.
void ApplyApplicationLook(QApplication& app);

} // namespace tarvik
