// SPDX-License-Identifier: GPL-3.0-or-later
/* The scenarios' names and unit table offsets, for the floor programs. */
#ifndef TARVIK_FLOOR_SCENARIOS_H
#define TARVIK_FLOOR_SCENARIOS_H

struct floor_scenario {
    const char* name;
    long unit_table;
};

static const struct floor_scenario floor_scenarios[39] = {
    #include "../../src/model/ScenarioRows.h"
};

#define FLOOR_SCENARIO_OFFSET 211
#define FLOOR_SLOTS 413
#define FLOOR_UNIT_SIZE 49
#define FLOOR_PRESTIGE 20257
#define FLOOR_MIN_AFTER_U 20261

#endif
