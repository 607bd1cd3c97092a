#include "settings/Settings.h"

#include "gui/CommandGuard.h"
#include "core/IniFile.h"
#include "settings/Brequi.h"
#include "settings/Pref.h"

#include <QDir>
#include <QDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tarvik {

namespace {

const QString kSection = QStringLiteral("Main");
const QString kFileName = QStringLiteral("VELDOR.INI");

// The settings keep 16-bit values; a larger number in the file counts by its
// low 16 bits, as 65536 gives 0.
qint16 low16(qint32 v) { return static_cast<qint16>(static_cast<quint16>(v & 0xFFFF)); }

} // namespace

QString SettingsFilePath()
{
#ifdef Q_OS_WIN
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT n = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    QString dir = QString::fromWCharArray(buffer, n > MAX_PATH ? 0 : int(n));
    if (!dir.endsWith(u'\\')) dir += u'\\';
    return dir + kFileName;
#else
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is not a configuration directory and is ignored.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/tarvik-editor/") + kFileName);
#endif
}

bool TSettings::ReadSettings(bool& LoadFailed)
{
    const IniFile ini(SettingsFilePath());
    PanzEquip = ini.ReadString(kSection, QStringLiteral("PanzEquip"), QLatin1String(kNoEquipment));
    const bool named = PanzEquip != QLatin1String(kNoEquipment);
    if (named) {
        LoadFailed = false;
        SaveDir = ini.ReadString(kSection, QStringLiteral("SaveDir"), QLatin1String(kSaveDirNotUsed));
        if (SaveDir != QLatin1String(kSaveDirNotUsed)) openDialogDir_ = SaveDir;
    }
    MaxValues.Exp = low16(ini.ReadInteger(kSection, QStringLiteral("Exp"), 0));
    MaxValues.Str = low16(ini.ReadInteger(kSection, QStringLiteral("Str"), 10));
    MaxValues.Fuel = low16(ini.ReadInteger(kSection, QStringLiteral("Fuel"), 40));
    MaxValues.Ammo = low16(ini.ReadInteger(kSection, QStringLiteral("Ammo"), 6));
    MaxValues.Ent = low16(ini.ReadInteger(kSection, QStringLiteral("Ent"), 0));
    MaxValues.Moved = ini.ReadBool(kSection, QStringLiteral("Moved"), false);
    MaxValues.Relative = ini.ReadBool(kSection, QStringLiteral("Relative"), true);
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

    const QByteArray text = "[Main]\r\n"
                            "PanzEquip=" + PanzEquip.toUtf8() + "\r\n"
                            "SaveDir=NotUsed\r\n"
                            "Exp=599\r\n"
                            "Str=15\r\n"
                            "Fuel=255\r\n"
                            "Ammo=255\r\n"
                            "Ent=8\r\n"
                            "Moved=1\r\n"
                            "Relative=1\r\n";

    if (!QDir().mkpath(QFileInfo(path).absolutePath())) fail();
    QSaveFile file(path);
    // Unbuffered, so that a write the disk refuses fails here: a buffered
    // QSaveFile flushes in commit() without noticing and puts a short file
    // in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        fail();
    }
    if (!file.commit()) fail();
}

void TSettings::StartUp(QWidget* parent, bool& LoadFailed)
{
    if (ReadSettings(LoadFailed)) return;
    TBrowseForm dialog(parent);
    if (dialog.exec() == QDialog::Accepted) {
        PanzEquip = dialog.EquipPath;
        WriteFreshSettings();
        ReadSettings(LoadFailed);
        LoadFailed = false;
    } else {
        // Cancel, Esc or the close box: no file is written, and the Max
        // values stay as read.
        LoadFailed = true;
    }
}

bool TSettings::RunPreferences(QWidget* parent)
{
    TPrefForm dialog(parent);
    if (dialog.EditValues(MaxValues) != TPrefForm::mrOk) return false;
    MaxValues = dialog.Values;
    IniFile ini(SettingsFilePath());
    ini.WriteInteger(kSection, QStringLiteral("Exp"), MaxValues.Exp);
    ini.WriteInteger(kSection, QStringLiteral("Str"), MaxValues.Str);
    ini.WriteInteger(kSection, QStringLiteral("Fuel"), MaxValues.Fuel);
    ini.WriteInteger(kSection, QStringLiteral("Ammo"), MaxValues.Ammo);
    ini.WriteInteger(kSection, QStringLiteral("Ent"), MaxValues.Ent);
    ini.WriteBool(kSection, QStringLiteral("Moved"), MaxValues.Moved);
    ini.WriteBool(kSection, QStringLiteral("Relative"), MaxValues.Relative);
    return true;
}

QString TSettings::DirectoryOf(const QString& path)
{
    qsizetype last = -1;
    for (QChar sep : {u'/', u'\\', u':'}) last = std::max(last, path.lastIndexOf(sep));
    return path.left(last + 1);
}

void TSettings::RememberSaveDir(const QString& path)
{
    const QString dir = DirectoryOf(path);
    if (dir == SaveDir) return;
    SaveDir = dir;
    IniFile(SettingsFilePath()).WriteString(kSection, QStringLiteral("SaveDir"), dir);
    openDialogDir_ = dir;
}

} // namespace tarvik
