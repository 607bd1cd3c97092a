// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's own translations (compiled into the program) and Qt's
// translations of its dialogs and buttons, in the language the desktop asks
// for: the first of QLocale::system().uiLanguages() (LANGUAGE, then
// LC_ALL/LC_MESSAGES/LANG) that the editor has a translation for. English,
// the language of the source texts, needs none.

#include <QStringList>

namespace tarvik {

// Installs the translators for the first of `uiLanguages` the editor speaks
// and returns its language code ("de", "fr"), or an empty string when the
// texts stay English. Translators installed before are removed first.
QString InstallTranslations(const QStringList& uiLanguages);
// The same for the desktop's languages.
QString InstallTranslations();

// The languages the editor has translations for.
QStringList TranslatedLanguages();

} // namespace tarvik
