// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look the editor's own small dialogs share with the main window.

#include "gui/AppLook.h"

#include <QWidget>

namespace tarvik {

// Arial at 12 pixels, as the main window.
inline void ApplyDialogLook(QWidget* dialog)
{
    dialog->setFont(WindowFont());
}

} // namespace tarvik
