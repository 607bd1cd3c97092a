// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit types of the catalogue (an entry's `UnitType`, 0 to 17) by name,
// and which of them carry other units.

#include <QString>
#include <QStringList>

namespace tarvik {

constexpr int LandTransportType = 15;
constexpr int AirTransportType = 16;
constexpr int NavalTransportType = 17;

// "Infantry", "Tank", ... "Naval Trans."; an empty text outside 0 to 17.
QString UnitTypeName(int type);
// The 18 names, in the order of the type numbers.
const QStringList& UnitTypeNames();
// The context of the names in the editor's translations.
inline constexpr const char* UnitTypeNameContext = "tarvik::UnitTypes";

// Land Transp., Air Transp. and Naval Trans.: the types a unit's transport
// must be of.
constexpr bool IsTransportType(int type)
{
    return type == LandTransportType || type == AirTransportType || type == NavalTransportType;
}

} // namespace tarvik
