// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/UnitTypes.h"

namespace tarvik {

QString UnitTypeName(int type)
{
    static const char* const names[] = {
        "Infantry",     "Tank",      "Recon",     "Anti-tank",    "Artillery",   "Anti-aircraft",
        "Air Defense",  "Fortification", "Fighter", "Tac. Bomber", "Level Bomber", "Submarine",
        "Destroyer",    "Capital ship", "Carrier", "Land Transp.", "Air Transp.", "Naval Trans.",
    };
    if (type < 0 || type >= int(std::size(names))) return QString();
    return QLatin1String(names[type]);
}

const QStringList& UnitTypeNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (int type = 0; !UnitTypeName(type).isEmpty(); ++type) list << UnitTypeName(type);
        return list;
    }();
    return names;
}

} // namespace tarvik
