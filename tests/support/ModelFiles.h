// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers of the model tests: the file helpers, and a sink that
// records what a saved-game reader hands on.

#include "model/SavedGame.h"
#include "support/Files.h"

#include <QList>

namespace tarvik::test {

struct RecordedUnits {
    QList<ListedUnit> units;
    ListedUnitSink sink()
    {
        return [this](const ListedUnit& u) { units.append(u); };
    }
};

} // namespace tarvik::test
