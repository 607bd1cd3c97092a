// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/UnitTypes.h"

#include <QtGlobal>

#include <iterator>

namespace tarvik {

namespace {
// Marked for the editor's translations, whose tools read this file; the
// model and tarvik-cli keep the English names.
const char* const kNames[] = {
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Infantry"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Tank"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Recon"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Anti-tank"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Artillery"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Anti-aircraft"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Air Defense"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Fortification"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Fighter"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Tac. Bomber"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Level Bomber"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Submarine"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Destroyer"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Capital ship"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Carrier"),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Land Transp."),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Air Transp."),
    QT_TRANSLATE_NOOP("tarvik::UnitTypes", "Naval Trans."),
};
// A name's index is its type number, so the order matters as much as the count: LandTransportType,
// 15, has to meet "Land Transp." at index 15. The check catches an added or lost name, not two
// swapped ones.
static_assert(std::size(kNames) == 18);
} // namespace

QString UnitTypeName(int type)
{
    // A type of -1 or 18 gives an empty text, the end mark that UnitTypeNames relies on.
    if (type < 0 || type >= int(std::size(kNames))) return QString();
    return QLatin1String(kNames[type]);
}

// Built once, on the first call, by asking for type 0, 1 and so on until the empty text at 18. A
// blank name inside the table would end the list early.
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
