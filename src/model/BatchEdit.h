// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch edit: settings FIELD=VALUE applied to many units at once.
// FIELD is a settable field by its name or alias (str exp ent fuel ammo x y
// moved class transport, strength experience ...); VALUE is
//   N       the number (within the field's limits; class and transport an
//           entry of the catalogue; moved also yes/no)
//   +N, -N  added to or taken from each unit's value, kept within the
//           field's limits (a value stored above them is not lowered by +N;
//           the plan names it among its held values)
//   max     the field's largest value
//   cap     fuel and ammo only: the capacity of the unit's class in the
//           catalogue
// The plan names each unit that changes; nothing changes until it is applied.

#include "core/Errors.h"
#include "model/EditDocument.h"
#include "model/UnitFilter.h"
#include "model/UnitPlan.h"

#include <QStringList>

#include <vector>

namespace tarvik {

struct BatchSetting {
    enum class Kind { Value, Add, Max, Cap };
    FieldId field = FieldId::Strength;
    Kind kind = Kind::Value;
    int amount = 0; // the number of Value, the signed step of Add
    QString text;   // as it was given, for messages
};

// The settings of `texts`, each "FIELD=VALUE"; the first bad one is refused.
Outcome ParseBatchSettings(const QStringList& texts, std::vector<BatchSetting>& settings);

// The listed units that pass `filter`, in the table's order.
std::vector<qint16> MatchingSlots(const EditDocument& doc, const UnitFilter& filter);

// The plan of the settings on the units of `unitSlots`. Refused as a whole when
// a class or transport is not in the catalogue, or a unit has no class in
// the catalogue to take a cap from.
Outcome PlanBatch(const EditDocument& doc, const std::vector<qint16>& unitSlots,
                  const std::vector<BatchSetting>& settings, UnitPlan& plan);

} // namespace tarvik
