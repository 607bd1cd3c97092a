// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the map window remembers between runs, in the settings file beside
// the editor's own keys (section "Map"): its zoom, whether even columns lie
// lower, and whether dead units are shown. A write the system refuses
// throws AppError, as every settings write does.

#include <QString>

namespace tarvik {

struct MapSettings {
    // The zoom as the radius of a hex in pixels; 0: none remembered.
    double Zoom = 0;
    bool ShiftEvenColumns = false;
    bool ShowDeadUnits = false;

    // Reads the keys from the settings file (missing keys: the values above).
    static MapSettings Read();
    static MapSettings Read(const QString& fileName);

    static void WriteZoom(double zoom);
    static void WriteShiftEvenColumns(bool on);
    static void WriteShowDeadUnits(bool on);
};

} // namespace tarvik
