#include "settings/ViewState.h"

#include "core/IniFile.h"
#include "settings/Settings.h"

#include <QFileInfo>

namespace tarvik {

QString ReadViewState(const QString& section, const QString& key)
{
    return IniFile(SettingsFilePath()).ReadString(section, key, QString());
}

void WriteViewState(const QString& section, const QString& key, const QString& value)
{
    // Only into a settings file the first run has made: a file holding
    // nothing but this would read as one that names no equipment file.
    if (!QFileInfo::exists(SettingsFilePath())) return;
    IniFile(SettingsFilePath()).WriteString(section, key, value);
}

} // namespace tarvik
