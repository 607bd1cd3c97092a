#include "model/UnitTypes.h"

namespace tarvik {

const QStringList& UnitTypeNames()
{
    static const QStringList names = {
        QStringLiteral("Infantry"),     QStringLiteral("Tank"),          QStringLiteral("Recon"),
        QStringLiteral("Anti-tank"),    QStringLiteral("Artillery"),     QStringLiteral("Anti-aircraft"),
        QStringLiteral("Air Defense"),  QStringLiteral("Fortification"), QStringLiteral("Fighter"),
        QStringLiteral("Tac. Bomber"),  QStringLiteral("Level Bomber"),  QStringLiteral("Submarine"),
        QStringLiteral("Destroyer"),    QStringLiteral("Capital ship"),  QStringLiteral("Carrier"),
        QStringLiteral("Land Transp."), QStringLiteral("Air Transp."),   QStringLiteral("Naval Trans."),
    };
    return names;
}

QString UnitTypeName(int type)
{
    const QStringList& names = UnitTypeNames();
    return type >= 0 && type < names.size() ? names[type] : QString();
}

} // namespace tarvik
