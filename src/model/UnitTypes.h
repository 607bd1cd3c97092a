#pragma once
// The names of the unit types of the equipment catalogue (an entry's unit
// type 0..17), as the chooser offers them and the filter language takes them.

#include <QString>
#include <QStringList>

namespace tarvik {

// The 18 names, in the order of the type numbers.
const QStringList& UnitTypeNames();
// The name of type `type`; empty for a number that names no type.
QString UnitTypeName(int type);

} // namespace tarvik
