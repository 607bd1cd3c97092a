// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Common set-up of every test: no box or file dialog ever waits for a person.

#include "gui/FileDialog.h"
#include "gui/MessageBox.h"

namespace tarvik::test {

inline void scriptDialogs()
{
    MessageBox::setScripted(true);
    MessageBox::clearShown();
    FileDialog::setScripted(true);
    FileDialog::clearRequests();
}

} // namespace tarvik::test
