// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values that the Max commands write into units, as the settings file and
// the preferences dialog keep them.

#include <QtGlobal>

namespace tarvik {

struct MaxValues {
    qint16 Exp = 0;
    qint16 Str = 10;
    qint16 Fuel = 40;
    qint16 Ammo = 6;
    qint16 Ent = 0;
    bool Moved = false;    // true: Max leaves a unit as not moved
    bool Relative = true;  // true: Max sets strength from experience
    friend bool operator==(const MaxValues&, const MaxValues&) = default;
};

} // namespace tarvik
