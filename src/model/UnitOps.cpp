#include "model/UnitOps.h"

namespace tarvik {

void MaxUnitRecord(TroupRecord& rec, const MaxValues& max)
{
    if (max.Relative) {
        rec.SetStrength(rec.ExpLevel() + 10);
    } else {
        rec.SetStrength(max.Str);
        rec.SetExpLevel(max.Exp / 100); // truncating, as the fields do
        // The rest is taken from the level as stored, so both bytes always
        // add up to what the game reads back for values it knows.
        rec.SetExpPoints(max.Exp - 100 * rec.ExpLevel());
    }
    rec.SetFuel(max.Fuel);
    rec.SetEntrenchment(max.Ent);
    rec.SetAmmo(max.Ammo);
    rec.SetMoved(!max.Moved);
}

} // namespace tarvik
