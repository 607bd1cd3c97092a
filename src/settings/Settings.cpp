// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Settings.h"

#include "core/Errors.h"
#include "core/IniFile.h"
#include "core/PathParts.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <type_traits>
#include <utility>

#ifdef Q_OS_WIN
#include "core/WindowsFiles.h"

#include <QFileInfo>
#endif

namespace tarvik {

namespace {

const QString kSection = QStringLiteral("Main");
const QString kFileName = QStringLiteral("VELDOR.INI");

// The settings keep 16-bit values; a larger number in the file counts by its
// low 16 bits, as 65536 gives 0.
qint16 low16(qint32 v) { return static_cast<qint16>(static_cast<quint16>(v & 0xFFFF)); }

// The seven keys of the Max values, in the order of the file: calls
// visit(key, field of values, same field of other) for each, so that reading
// and writing walk one table.
template <class Values, class Other, class Visit>
void forEachMaxKey(Values& values, Other& other, Visit visit)
{
    visit("Exp", values.Exp, other.Exp);
    visit("Str", values.Str, other.Str);
    visit("Fuel", values.Fuel, other.Fuel);
    visit("Ammo", values.Ammo, other.Ammo);
    visit("Ent", values.Ent, other.Ent);
    visit("Moved", values.Moved, other.Moved);
    visit("Relative", values.Relative, other.Relative);
}

QByteArray keyText(qint16 value) { return QByteArray::number(value); }
QByteArray keyText(bool value) { return value ? "1" : "0"; }

} // namespace

QString SettingsFilePath()
{
#ifdef Q_OS_WIN
    // The Windows directory holds the file where an older setup put it
    // there; a normal user cannot write that folder on today's Windows, so
    // ours is kept in the user's application data folder otherwise.
    // XDG_CONFIG_HOME, when set, is used as on Linux (tests rely on it).
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString own = !base.isEmpty() && !QDir::isRelativePath(base)
                            ? QDir::cleanPath(base + QStringLiteral("/tarvik-editor/") + kFileName)
                            : windows::UserFolder(true) + u'/' + kFileName;
    const QString system = windows::WindowsDirectory();
    if (!system.isEmpty()) {
        const QString old = QDir::cleanPath(QDir::fromNativeSeparators(system) + u'/' + kFileName);
        if (QFileInfo(old).isFile()) {
            if (windows::MayWriteFile(old)) return old;
            // One that this user may not write (read-only, or the Windows
            // directory closed to normal users) would refuse every change,
            // and every Open from another folder with it: the settings go
            // on in the user's own file, which starts as a copy of it.
            if (!QFileInfo::exists(own) && QDir().mkpath(QFileInfo(own).path())) {
                QFile::copy(old, own);
                // The copy is the user's to write, whatever the old one was.
                QFile(own).setPermissions(QFile(own).permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
            }
            return own;
        }
    }
    return own;
#else
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is not a configuration directory and is ignored.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/tarvik-editor/") + kFileName);
#endif
}

bool TSettings::ReadSettings(bool& LoadFailed)
{
    return ReadSettings(IniFile(SettingsFilePath()), LoadFailed);
}

bool TSettings::ReadSettings(const IniFile& ini, bool& LoadFailed)
{
    PanzEquip = ini.ReadString(kSection, QStringLiteral("PanzEquip"), QLatin1String(kNoEquipment));
    const bool named = PanzEquip != QLatin1String(kNoEquipment);
    if (named) {
        LoadFailed = false;
        SaveDir = ini.ReadString(kSection, QStringLiteral("SaveDir"), QLatin1String(kSaveDirNotUsed));
        if (SaveDir != QLatin1String(kSaveDirNotUsed)) openDialogDir_ = SaveDir;
    }
    const tarvik::MaxValues defaults{};
    forEachMaxKey(MaxValues, defaults, [&ini](const char* key, auto& value, const auto& fallback) {
        const QString name = QLatin1String(key);
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
            value = ini.ReadBool(kSection, name, fallback);
        else
            value = low16(ini.ReadInteger(kSection, name, fallback));
    });
    return named;
}

void TSettings::WriteFreshSettings()
{
    const QString path = SettingsFilePath();
    auto fail = [&path]() {
        throw AppError(QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path)));
    };
    // A line break in the path would make lines of its own in the file.
    if (PanzEquip.contains(u'\n') || PanzEquip.contains(u'\r')) fail();

    QByteArray text = "[Main]\r\n"
                      "PanzEquip=" + PanzEquip.toUtf8() + "\r\n"
                      "SaveDir=" + QByteArray(kSaveDirNotUsed) + "\r\n";
    const tarvik::MaxValues firstRun = kFirstRunMaxValues;
    forEachMaxKey(firstRun, firstRun, [&text](const char* key, const auto& value, const auto&) {
        text += key + QByteArray("=") + keyText(value) + "\r\n";
    });
    if (WriteWholeFile(path, text).failed()) fail();
}

void TSettings::CompleteSetup(const QString& equipPath, bool& LoadFailed)
{
    PanzEquip = equipPath;
    WriteFreshSettings();
    ReadSettings(LoadFailed);
    LoadFailed = false;
}

void TSettings::SetEquipmentPath(const QString& equipPath)
{
    IniFile ini(SettingsFilePath());
    const QString key = QStringLiteral("PanzEquip");
    if (ini.ReadString(kSection, key, QLatin1String(kNoEquipment)) == QLatin1String(kNoEquipment)) {
        // A value never holds a line break, so this text comes back only
        // for a key the file does not hold.
        const QString missing = QStringLiteral("\n");
        const tarvik::MaxValues firstRun = kFirstRunMaxValues;
        QList<std::pair<QString, QByteArray>> writes;
        // As with the preferences, the values are in use for the next Max
        // command even when the file refuses them.
        forEachMaxKey(MaxValues, firstRun, [&](const char* name, auto& value, const auto& fresh) {
            const QString maxKey = QLatin1String(name);
            if (ini.ReadString(kSection, maxKey, missing) != missing) return;
            value = fresh;
            writes.append({maxKey, keyText(fresh)});
        });
        for (const auto& [maxKey, text] : writes) ini.WriteString(kSection, maxKey, QString::fromLatin1(text));
    }
    ini.WriteString(kSection, key, equipPath);
    PanzEquip = equipPath;
}

void TSettings::WriteMaxValues(const tarvik::MaxValues& values)
{
    MaxValues = values;
    IniFile ini(SettingsFilePath());
    forEachMaxKey(MaxValues, MaxValues, [&ini](const char* key, const auto& value, const auto&) {
        ini.WriteString(kSection, QLatin1String(key), QString::fromLatin1(keyText(value)));
    });
}

QString TSettings::DirectoryOf(const QString& path) { return FolderPart(path); }

void TSettings::RememberSaveDir(const QString& path)
{
    const QString dir = DirectoryOf(path);
    if (dir == SaveDir) return;
    SaveDir = dir;
    IniFile(SettingsFilePath()).WriteString(kSection, QStringLiteral("SaveDir"), dir);
    openDialogDir_ = dir;
}

bool TSettings::ReviewBeforeSave() const
{
    return IniFile(SettingsFilePath()).ReadBool(kSection, QStringLiteral("ReviewBefore"), false);
}

void TSettings::SetReviewBeforeSave(bool on)
{
    IniFile(SettingsFilePath()).WriteBool(kSection, QStringLiteral("ReviewBefore"), on);
}

bool TSettings::CheckBeforeSave() const
{
    return IniFile(SettingsFilePath()).ReadBool(kSection, QStringLiteral("CheckBefore"), false);
}

void TSettings::SetCheckBeforeSave(bool on)
{
    IniFile(SettingsFilePath()).WriteBool(kSection, QStringLiteral("CheckBefore"), on);
}

QStringList TSettings::RecentFiles() const
{
    const IniFile ini(SettingsFilePath());
    QStringList paths;
    for (int i = 1; i <= RecentCount; ++i) {
        const QString path = ini.ReadString(kSection, QStringLiteral("Recent%1").arg(i), QString());
        if (!path.isEmpty() && !paths.contains(path)) paths << path;
    }
    return paths;
}

bool TSettings::SetRecentFiles(const QStringList& paths)
{
    const QString path = SettingsFilePath();
    QByteArray before;
    if (const QFileInfo info(path); info.exists() || info.isSymLink()) {
        // A file that is there but cannot be read is left as it is.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        before = file.readAll();
        if (file.error() != QFileDevice::NoError) return false;
    }
    QStringList kept;
    // A line break would make lines of its own in the file.
    for (const QString& p : paths)
        if (!p.contains(u'\n') && !p.contains(u'\r') && !kept.contains(p) && kept.size() < RecentCount) kept << p;
    // The four keys are changed in memory and the file written once.
    IniFile ini = IniFile::FromBytes(before);
    for (int i = 1; i <= RecentCount; ++i)
        ini.WriteString(kSection, QStringLiteral("Recent%1").arg(i), i <= kept.size() ? kept[i - 1] : QString());
    if (ini.bytes() == before) return true;
    return WriteWholeFile(path, ini.bytes()).ok();
}

} // namespace tarvik
