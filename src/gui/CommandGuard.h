// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's default error box: every command of the editor runs
// inside runCommand, so an error raised inside it (an I/O error, a conversion
// error, a settings error) ends that command, is shown to the user, and the
// editor goes on.

#include "core/Errors.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace tarvik {

// Shows the default error box for an error (caption "Tarvik Editor", error
// icon, OK), through MessageBox.
void reportError(const std::exception& error);
void reportError(const QString& text);

// Runs one command; returns false when it ended by an error (already shown).
bool runCommand(const std::function<void()>& command);

} // namespace tarvik
