// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/UnitOps.h"

namespace tarvik {

void MaxUnitRecord(TroupRecord& rec, const MaxValues& max)
{
    if (max.Relative) {
        rec.SetStrength(rec.ExpLevel() + 10);
    } else {
        rec.SetStrength(max.Str);
        rec.SetExpLevel(max.Exp / 100); // truncating, as the fields do
        // The points are what remains after the level as stored (its low 8
        // bits); for every experience 0..599 the two bytes give back Exp.
        rec.SetExpPoints(max.Exp - 100 * rec.ExpLevel());
    }
    rec.SetFuel(max.Fuel);
    rec.SetEntrenchment(max.Ent);
    rec.SetAmmo(max.Ammo);
    rec.SetMoved(!max.Moved);
}

} // namespace tarvik
