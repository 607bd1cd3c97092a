// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/SettingsDialogs.h"

#include "settings/Settings.h"
#include "windows/BrowseForm.h"
#include "windows/PrefForm.h"

#include <QDialog>

namespace tarvik {

void StartUpSettings(TSettings& settings, QWidget* parent, bool& LoadFailed)
{
    if (settings.ReadSettings(LoadFailed)) return;
    TBrowseForm dialog(parent);
    if (dialog.exec() == QDialog::Accepted) {
        settings.CompleteSetup(dialog.EquipPath, LoadFailed);
    } else {
        // Cancel, Esc or the close box: no file is written, and the Max
        // values stay as read.
        LoadFailed = true;
    }
}

bool RunPreferences(TSettings& settings, QWidget* parent)
{
    TPrefForm dialog(parent);
    if (dialog.EditValues(settings.MaxValues) != TPrefForm::mrOk) return false;
    settings.WriteMaxValues(dialog.Values);
    return true;
}

} // namespace tarvik
