// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scenarios of the game and where each one's unit table lies in a saved
// game. The table is built in; rows are numbered 1 to 39. Lookups outside the
// rows give "unknown" results and never read past the table.

#include <QString>
#include <QtGlobal>

namespace tarvik {

constexpr int ScenarioCount = 39;

struct ScenarioRow {
    const char* Name;
    qint64 UnitTableOffset;
};

bool IsKnownScenario(int scenario);
// The scenario's name; an empty text for an unknown number.
QString ScenarioName(int scenario);
// The file offset of the unit table; -1 for an unknown number.
qint64 UnitTableOffset(int scenario);

} // namespace tarvik
