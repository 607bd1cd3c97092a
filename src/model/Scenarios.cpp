// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Scenarios.h"

namespace tarvik {

namespace {
// Scenario n is row n - 1, so Gazala, number 5, is Rows[4] with offset 5757; a row missing from
// the include would compile and shift every later scenario.
constexpr ScenarioRow Rows[ScenarioCount] = {
    #include "model/ScenarioRows.h"
};
} // namespace

bool IsKnownScenario(int scenario) { return scenario >= 1 && scenario <= ScenarioCount; }

QString ScenarioName(int scenario)
{
    if (!IsKnownScenario(scenario)) return QString();
    return QString::fromLatin1(Rows[scenario - 1].Name);
}

qint64 UnitTableOffset(int scenario)
{
    if (!IsKnownScenario(scenario)) return -1;
    return Rows[scenario - 1].UnitTableOffset;
}

} // namespace tarvik
