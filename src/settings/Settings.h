#pragma once
// The editor's settings: the equipment file, the directory of the last saved
// game and the values of the Max commands, kept in the settings file
// VELDOR.INI (one section "Main").
//
// The main window holds one TSettings. Every operation that writes the file
// throws AppError when the system refuses ("Unable to write to %s",
// "Cannot create file %s"); run it inside the command it belongs to, so that
// the error ends that command and is shown.

#include "model/MaxValues.h"

#include <QString>

class QWidget;

namespace tarvik {

// Where VELDOR.INI lies. On Windows: in the Windows directory. Elsewhere: in
// the folder "tarvik-editor" of the user's configuration directory
// ($XDG_CONFIG_HOME, else ~/.config); the folder is made when the file is
// first written, not here.
QString SettingsFilePath();

// The key values of the settings file.
inline constexpr const char* kNoEquipment = "ERROR";
inline constexpr const char* kSaveDirNotUsed = "NotUsed";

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

    // Writes a complete new settings file with the first-run values and the
    // current PanzEquip, replacing any file of that name.
    void WriteFreshSettings();

    // The settings part of the main window's start: reads the settings and,
    // when they name no equipment file, asks for it in the setup dialog and
    // writes a fresh settings file (OK), or sets LoadFailed (Cancel). When
    // it throws, the rest of the start (reading the equipment file) is to be
    // skipped.
    void StartUp(QWidget* parent, bool& LoadFailed);

    // The menu item "&Preferences...": the preferences dialog with the
    // current Max values; on OK they are taken and their seven keys written
    // one after the other. True when the dialog was confirmed.
    bool RunPreferences(QWidget* parent);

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

private:
    QString openDialogDir_;
};

} // namespace tarvik
