// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gives the focus back to the editor's windows when a modal box or dialog
// closes. A window manager normally does this; without one (a bare X server)
// the focus would fall to the screen's root and keyboard input, Tab and the
// shortcuts would stop reaching the main window.

namespace tarvik {

// Installs the keeper on the application once; later calls do nothing.
void InstallFocusKeeper();

} // namespace tarvik
