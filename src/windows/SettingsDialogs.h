// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs that fill the editor's settings: the first-run setup, which
// asks for the equipment file, and the preferences with the Max values. The
// settings themselves are read and written by TSettings.

class QWidget;

namespace tarvik {

class TSettings;

// The settings part of the main window's start: reads the settings and,
// when they name no equipment file, asks for it in the setup dialog and
// writes a fresh settings file (OK), or sets LoadFailed (Cancel). When it
// throws, the rest of the start (reading the equipment file) is to be
// skipped.
void StartUpSettings(TSettings& settings, QWidget* parent, bool& LoadFailed);

// The menu item "&Preferences...": the preferences dialog with the current
// Max values; on OK they are taken and their seven keys written one after
// the other. True when the dialog was confirmed.
bool RunPreferences(TSettings& settings, QWidget* parent);

} // namespace tarvik
