// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace tarvik {

namespace {

// The translators in use; they live until the program ends or the next call.
std::vector<std::unique_ptr<QTranslator>>& installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

// "de-DE", "de_DE.UTF-8", "de" give "de".
QString languageOf(const QString& uiLanguage)
{
    QString code = uiLanguage.section(QLatin1Char('.'), 0, 0);
    code = code.section(QLatin1Char('@'), 0, 0);
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    return code.section(QLatin1Char('-'), 0, 0).toLower();
}

} // namespace

QStringList TranslatedLanguages()
{
    return {QStringLiteral("de"), QStringLiteral("fr")};
}

QString InstallTranslations(const QStringList& uiLanguages)
{
    for (auto& t : installed()) QCoreApplication::removeTranslator(t.get());
    installed().clear();

    QString language;
    for (const QString& ui : uiLanguages) {
        const QString code = languageOf(ui);
        // English (and the C locale) is the language of the source texts.
        if (code == QLatin1String("en") || code == QLatin1String("c") || code.isEmpty()) return {};
        if (TranslatedLanguages().contains(code)) {
            language = code;
            break;
        }
    }
    if (language.isEmpty()) return {};

    auto own = std::make_unique<QTranslator>();
    if (!own->load(QStringLiteral(":/tarvik/i18n/tarvik_%1.qm").arg(language))) return {};
    // Qt's own texts: the file dialog, Yes/No/Cancel, the standard menus of
    // line edits. Without Qt's translations installed the editor's own still
    // apply.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_%1").arg(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        installed().push_back(std::move(qt));
    }
    QCoreApplication::installTranslator(own.get());
    installed().push_back(std::move(own));
    return language;
}

QString InstallTranslations()
{
    return InstallTranslations(QLocale::system().uiLanguages());
}

} // namespace tarvik
