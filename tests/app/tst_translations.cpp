// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in the player's language: run with LANGUAGE and LANG set by the
// test's environment (German, French, and the C locale), the translators the
// program installs at its start give the captions, menus, a message box and
// the file dialog in that language, and the C locale keeps exactly the
// English texts.

#include "support/MainWindowFixture.h"

#include "app/Translations.h"
#include "windows/BrowseForm.h"
#include "windows/Edunit.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// What the window shows in each language the tests run in.
struct Expected {
    QString language;      // what InstallTranslations answers
    QString fileMenu;      // the main window's first menu
    QString editMenu;
    QString alliedBox;     // the caption of the Allied list
    QString chooserTitle;  // the class chooser's caption
    QString yes;           // the Yes button of a question (Qt's translation)
    QString fileDialogCancel;
};

Expected expected()
{
    const QString lang = qEnvironmentVariable("LANGUAGE");
    if (lang.startsWith(QLatin1String("de")))
        return {QStringLiteral("de"), QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                QStringLiteral("Alliierte Einheiten"), QStringLiteral("Tarvik-Einheiten"), QStringLiteral("&Ja"),
                QStringLiteral("Abbrechen")};
    if (lang.startsWith(QLatin1String("fr")))
        return {QStringLiteral("fr"), QStringLiteral("&Fichier"), QStringLiteral("É&dition"),
                QStringLiteral("Unités alliées"), QStringLiteral("Unités de Tarvik"), QStringLiteral("&Oui"),
                QStringLiteral("Annuler")};
    return {QString(), QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("Allied Units"),
            QStringLiteral("Tarvik Units"), QStringLiteral("&Yes"), QStringLiteral("Cancel")};
}

// Runs `check` on the modal dialog of type T as soon as it is up, then
// rejects it.
template <typename T>
void whenUp(const std::function<void(T*)>& check, bool* seen)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, check, seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                timer->stop();
                timer->deleteLater();
                check(d);
                *seen = true;
                d->reject();
                return;
            }
    });
    timer->start();
}

// With TARVIK_SCREENSHOT_DIR set, a picture of `w` for looking at the
// translated layout (fixed layouts must not clip the longer texts).
void keepPicture(QWidget& w, const char* name)
{
    const QString dir = qEnvironmentVariable("TARVIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w.show();
    QTest::qWait(50);
    w.grab().save(QStringLiteral("%1/%2-%3.png").arg(dir, QString::fromLatin1(name),
                                                      expected().language.isEmpty() ? QStringLiteral("en")
                                                                                    : expected().language));
}

QStringList buttonTexts(QWidget* w)
{
    QStringList out;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) out << b->text();
    return out;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The environment of the test picks the language, as the desktop's
        // does for the program.
        QCOMPARE(InstallTranslations(), expected().language);
    }
    void mainWindowSpeaksTheLanguage();
    void chooserAndSetup();
    void messageBoxButtons();
    void fileDialog();
    void unknownLanguagesFallBack_data();
    void unknownLanguagesFallBack();
};

void TestTranslations::mainWindowSpeaksTheLanguage()
{
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    auto w = showWindow();
    const QList<QAction*> menus = w->form.menuBar()->actions();
    QVERIFY(menus.size() >= 2);
    QCOMPARE(menus[0]->text(), expected().fileMenu);
    QCOMPARE(menus[1]->text(), expected().editMenu);
    QCOMPARE(w->form.findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->title(), expected().alliedBox);
    keepPicture(w->form, "main");
    // The window's caption is the program's name, in every language.
    QVERIFY(w->form.windowTitle().startsWith(QLatin1String("Tarvik Editor")));
    if (expected().language.isEmpty()) {
        // Exactly the English texts without a translation.
        QCOMPARE(w->form.findChild<QAction*>(QStringLiteral("Options1"))->text(), QStringLiteral("&Preferences..."));
        QCOMPARE(w->OpenBtn->toolTip(), QStringLiteral("Open file"));
        QCOMPARE(w->ExpEd->toolTip(), QStringLiteral("valid values: 0 (killed) - 15 "));
    } else {
        QVERIFY(w->form.findChild<QAction*>(QStringLiteral("Options1"))->text() != QLatin1String("&Preferences..."));
        QVERIFY(w->OpenBtn->toolTip() != QLatin1String("Open file"));
    }
}

void TestTranslations::chooserAndSetup()
{
    TUnitForm chooser;
    QCOMPARE(chooser.windowTitle(), expected().chooserTitle);
    keepPicture(chooser, "chooser");
    TBrowseForm setup;
    keepPicture(setup, "setup");
    if (expected().language.isEmpty())
        QCOMPARE(setup.windowTitle(), QStringLiteral("Tarvik Editor Setup"));
    else
        QVERIFY(setup.windowTitle() != QLatin1String("Tarvik Editor Setup"));
}

void TestTranslations::messageBoxButtons()
{
    // A real box (not scripted): Qt's own button texts come from Qt's
    // translations.
    MessageBox::setScripted(false);
    bool seen = false;
    QStringList texts;
    whenUp<QMessageBox>([&texts](QMessageBox* box) { texts = buttonTexts(box); }, &seen);
    MessageBox::ask(QStringLiteral("?"), MsgButtons::YesNoCancel);
    MessageBox::setScripted(true);
    QVERIFY(seen);
    QVERIFY2(texts.contains(expected().yes), qPrintable(texts.join(QLatin1Char('|'))));
}

void TestTranslations::fileDialog()
{
    FileDialog::setScripted(false);
    bool seen = false;
    QStringList texts;
    whenUp<QFileDialog>([&texts](QFileDialog* d) { texts = buttonTexts(d); }, &seen);
    FileDialog::getOpenFileName(nullptr, QStringLiteral("x"), QDir::tempPath(), QStringLiteral("*.sav|*.sav"));
    FileDialog::setScripted(true);
    QVERIFY(seen);
    QVERIFY2(texts.contains(expected().fileDialogCancel), qPrintable(texts.join(QLatin1Char('|'))));
}

void TestTranslations::unknownLanguagesFallBack_data()
{
    QTest::addColumn<QStringList>("ui");
    QTest::addColumn<QString>("language");
    QTest::newRow("german region") << QStringList{QStringLiteral("de-AT")} << QStringLiteral("de");
    QTest::newRow("posix form") << QStringList{QStringLiteral("fr_CA.UTF-8")} << QStringLiteral("fr");
    QTest::newRow("first known wins") << QStringList{QStringLiteral("nl"), QStringLiteral("fr"), QStringLiteral("de")}
                                      << QStringLiteral("fr");
    QTest::newRow("english before german") << QStringList{QStringLiteral("en-GB"), QStringLiteral("de")} << QString();
    QTest::newRow("none known") << QStringList{QStringLiteral("nl"), QStringLiteral("pt-BR")} << QString();
    QTest::newRow("empty") << QStringList{} << QString();
}

void TestTranslations::unknownLanguagesFallBack()
{
    QFETCH(QStringList, ui);
    QFETCH(QString, language);
    QCOMPARE(InstallTranslations(ui), language);
    QCOMPARE(QCoreApplication::translate("tarvik::TVeldorForm", "&File"),
             language == QLatin1String("de")   ? QStringLiteral("&Datei")
             : language == QLatin1String("fr") ? QStringLiteral("&Fichier")
                                               : QStringLiteral("&File"));
    // Back to the test's own language for the tests after.
    InstallTranslations();
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
