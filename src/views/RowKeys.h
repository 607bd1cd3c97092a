// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Enter on a row of a list of units does what a double click on the row
// does (the unit becomes current in the main window), so that a player
// without a mouse reaches it too. Enter there goes no further: the dialog's
// default button takes Enter from its other controls.

class QTreeWidget;

namespace tarvik {

void EnterChoosesRow(QTreeWidget* list);

} // namespace tarvik
