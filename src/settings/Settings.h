// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's settings: the equipment file, the directory of the last saved
// game and the values of the Max commands, kept in the settings file
// VELDOR.INI (one section "Main").
//
// Storage only: the dialogs that fill the settings are in
// windows/SettingsDialogs.h.
//
// The main window holds one TSettings. Every operation that writes the file
// throws AppError when the system refuses ("Unable to write to %s",
// "Cannot create file %s"); run it inside the command it belongs to, so that
// the error ends that command and is shown.

#include "model/MaxValues.h"

#include <QString>
#include <QStringList>

namespace tarvik {

// Where VELDOR.INI lies: in the folder "tarvik-editor" of the user's
// configuration directory ($XDG_CONFIG_HOME, else ~/.config). On Windows: in
// the Windows directory when a VELDOR.INI is there that this user may
// write, else (XDG_CONFIG_HOME unset) in "Tarvik Editor" of the user's
// roaming application data folder; one in the Windows directory that the
// user may not write is copied there first, when that file is missing.
// The folder is made when the file is first written, not here.
QString SettingsFilePath();

class IniFile;

// The key values of the settings file.
inline constexpr const char* kNoEquipment = "ERROR";
inline constexpr const char* kSaveDirNotUsed = "NotUsed";

// The Max values a fresh settings file is written with at the first run.
// (A key missing from the file reads as its value in MaxValues{}.)
inline constexpr MaxValues kFirstRunMaxValues{599, 15, 255, 255, 8, true, true};

class TSettings {
public:
    // The values the Max commands write.
    tarvik::MaxValues MaxValues;
    // Full path of the equipment file, or "ERROR" when the settings name none.
    QString PanzEquip;
    // Directory of the last opened saved game, ending in a separator, or
    // "NotUsed"; empty until it is read or set.
    QString SaveDir;

    // Reads the settings file. True when it names an equipment file; then
    // LoadFailed is cleared and SaveDir read. The Max values are read in
    // either case.
    bool ReadSettings(bool& LoadFailed);

    // Reads the keys from a settings file already open (in memory or on
    // disk); the form above reads VELDOR.INI.
    bool ReadSettings(const IniFile& ini, bool& LoadFailed);

    // Writes a complete new settings file with the first-run values and the
    // current PanzEquip, replacing any file of that name.
    void WriteFreshSettings();

    // The end of the first-run setup, once the user has named the equipment
    // file: PanzEquip becomes that path, a fresh settings file is written
    // and read back, and LoadFailed is cleared.
    void CompleteSetup(const QString& equipPath, bool& LoadFailed);

    // An equipment file named later (File > Equipment File...). When the
    // settings file already names one, the key PanzEquip alone is written.
    // When it names none (no file, no key PanzEquip, or "ERROR": the state
    // in which the next start would ask for it), this completes the first
    // run that was given up: each Max key the file does not hold is written
    // with its first-run value and taken into MaxValues at once, the keys it
    // holds are kept, and PanzEquip is written last, so that a write that
    // fails leaves a file for which the next start asks again. Every other
    // line keeps its bytes.
    void SetEquipmentPath(const QString& equipPath);

    // Takes the given Max values and writes their seven keys one after the
    // other.
    void WriteMaxValues(const tarvik::MaxValues& values);

    // Given the full path of the saved game just chosen in the open dialog:
    // when its directory differs from SaveDir, it becomes SaveDir, is
    // written to the settings file, and becomes the open dialog's initial
    // directory.
    void RememberSaveDir(const QString& path);

    // The initial directory for the open dialog of saved games; empty for
    // none.
    QString OpenDialogDir() const { return openDialogDir_; }

    // The directory part of a path: up to and including its last "/", "\"
    // or ":"; empty when it has none.
    static QString DirectoryOf(const QString& path);

    // Key ReviewBefore: the list of changes is shown before every save (off
    // unless the file says 1).
    bool ReviewBeforeSave() const;
    void SetReviewBeforeSave(bool on);
    // Key CheckBefore: the checks of the saved game run before every save
    // (off unless the file says 1).
    bool CheckBeforeSave() const;
    void SetCheckBeforeSave(bool on);
    // Keys Recent1..Recent4: the saved games opened last, the latest first.
    // The list is a convenience: it is written in one write of the file (none
    // when it is unchanged), and a file that cannot be read or written only
    // gives false, never an error of the command that remembers a file.
    static constexpr int RecentCount = 4;
    QStringList RecentFiles() const;
    [[nodiscard]] bool SetRecentFiles(const QStringList& paths);

private:
    QString openDialogDir_;
};

} // namespace tarvik
