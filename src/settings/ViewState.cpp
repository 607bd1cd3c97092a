// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ViewState.h"

#include "core/IniFile.h"
#include "settings/Settings.h"

#include <QFile>
#include <QFileInfo>

namespace tarvik {

QStringList ReadViewState(const QString& section, const QStringList& keys)
{
    QByteArray bytes;
    QFile file(SettingsFilePath());
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    const IniFile ini = IniFile::FromBytes(bytes);
    QStringList values;
    for (const QString& key : keys) values << ini.ReadString(section, key, QString());
    return values;
}

void WriteViewState(const QString& section, const QString& key, const QString& value)
{
    // Only into a settings file the first run has made: a file holding
    // nothing but this would read as one that names no equipment file.
    if (!QFileInfo::exists(SettingsFilePath())) return;
    IniFile(SettingsFilePath()).WriteString(section, key, value);
}

} // namespace tarvik
