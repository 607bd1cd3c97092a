// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start of the program: the splash for a second, and while it is on
// screen the main window (with its settings, and the setup dialog on a first
// run) and the chooser of class and transport; then the splash goes and the
// main window is shown. The caller runs the event loop.

#include <QString>
#include <QtGlobal>

#include <memory>

namespace tarvik {

class TUnitForm;
class TVeldorForm;

struct TProgram {
    TProgram();
    ~TProgram();
    std::unique_ptr<TVeldorForm> VeldorForm;
    std::unique_ptr<TUnitForm> UnitForm;
};

// How long the splash stays, in milliseconds; the program uses 1000. A saved
// game given as `openPath` is opened once the event loop runs.
std::unique_ptr<TProgram> StartProgram(quint16 splashDuration, const QString& openPath = QString());

} // namespace tarvik
