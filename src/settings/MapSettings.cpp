// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/MapSettings.h"

#include "core/IniFile.h"
#include "settings/Settings.h"

namespace tarvik {

namespace {
// Loads the map window's settings in one go and stores them one key at a time, each write opening
// the settings file anew and touching only its own key.
const QString kMapSection = QStringLiteral("Map");
// The zoom is kept in tenths of a pixel, as a whole number.
const QString kZoomKey = QStringLiteral("Zoom");
const QString kShiftKey = QStringLiteral("ShiftEvenColumns");
const QString kDeadKey = QStringLiteral("ShowDeadUnits");
} // namespace

MapSettings MapSettings::Read() { return Read(SettingsFilePath()); }

MapSettings MapSettings::Read(const QString& fileName)
{
    const IniFile ini(fileName);
    MapSettings s;
    const qint32 tenths = ini.ReadInteger(kMapSection, kZoomKey, 0);
    // 125 in the file gives 12.5 pixels; zero or a negative number counts as no zoom remembered.
    s.Zoom = tenths > 0 ? tenths / 10.0 : 0.0;
    s.ShiftEvenColumns = ini.ReadBool(kMapSection, kShiftKey, false);
    s.ShowDeadUnits = ini.ReadBool(kMapSection, kDeadKey, false);
    return s;
}

void MapSettings::WriteZoom(double zoom)
{
    // Adding 0.5 before the cut to a whole number rounds to the nearest tenth: 12.36 is stored as
    // 124.
    IniFile(SettingsFilePath()).WriteInteger(kMapSection, kZoomKey, qint32(zoom * 10.0 + 0.5));
}

void MapSettings::WriteShiftEvenColumns(bool on)
{
    IniFile(SettingsFilePath()).WriteBool(kMapSection, kShiftKey, on);
}

void MapSettings::WriteShowDeadUnits(bool on)
{
    IniFile(SettingsFilePath()).WriteBool(kMapSection, kDeadKey, on);
}

} // namespace tarvik
