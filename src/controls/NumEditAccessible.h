// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader gets from a numeric field (controls/NumCtrl.h): an
// editable text named by its label, whose text is the one shown, with its
// Value and its range Min..Max through the value interface. A name box
// (controls/NameBox.h) is read-only text.

class QAccessibleInterface;
class QObject;
class QString;

namespace tarvik {

// The accessible factory of the numeric fields and name boxes; installed by
// the first one made. Returns nullptr for every other kind of object.
QAccessibleInterface* NumEditAccessibleFactory(const QString& className, QObject* object);

} // namespace tarvik
