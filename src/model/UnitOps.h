// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The change that Max all makes to every unit of the current side's list,
// on one record, shared by the main window and the command-line tool.

#include "model/MaxValues.h"
#include "model/TroupRecord.h"

namespace tarvik {

// Relative: strength := experience level + 10, experience kept. Otherwise
// strength := Str and experience := Exp. Then fuel, entrenchment and
// ammunition take their values and the unit is marked not moved when
// `Moved` is set, moved when it is not. Every value goes into its byte as its
// low 8 bits; strength and moved are stored by their encoding rules (the byte
// after strength becomes 1, the byte before moved 0). No other byte changes.
void MaxUnitRecord(TroupRecord& rec, const MaxValues& max);

} // namespace tarvik
