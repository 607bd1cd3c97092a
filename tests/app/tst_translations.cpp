// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in the player's language: run with LANGUAGE and LANG set by the
// test's environment (German, French, and the C locale), the translators the
// program installs at its start give the captions, menus, a message box and
// the file dialog in that language, and the C locale keeps exactly the
// English texts.

#include "support/MainWindowFixture.h"

#include "app/Translations.h"
#include "model/UnitTableText.h"
#include "gui/FileDialog.h"
#include "views/CheckDialog.h"
#include "views/CompareDialog.h"
#include "views/ReviewDialog.h"
#include "windows/BrowseForm.h"
#include "windows/Edunit.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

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
    QString tank;          // a unit type in the chooser
    QString yes;           // the Yes button of a question (Qt's translation)
    QString fileDialogCancel;
    QString allied;        // a unit's side in the views
    QString strength;      // the Strength column and field in the views
    QString invalid;       // the grade of a value out of range
    QString outOfRange;    // what the check says of Over Max's strength
    QString notInCatalogue; // Compare's name of class 999, which no entry has
};

Expected expected()
{
    const QString lang = qEnvironmentVariable("LANGUAGE");
    if (lang.startsWith(QLatin1String("de")))
        return {QStringLiteral("de"), QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                QStringLiteral("Alliierte Einheiten"), QStringLiteral("Tarvik-Einheiten"), QStringLiteral("Panzer"),
                QStringLiteral("&Ja"),
                QStringLiteral("Abbrechen"), QStringLiteral("Alliiert"), QStringLiteral("Stärke"),
                QStringLiteral("ungültig"),
                QStringLiteral("Stärke 40 liegt außerhalb des Bereichs 0–30"),
                QStringLiteral("999 (nicht im Katalog)")};
    if (lang.startsWith(QLatin1String("fr")))
        return {QStringLiteral("fr"), QStringLiteral("&Fichier"), QStringLiteral("É&dition"),
                QStringLiteral("Unités alliées"), QStringLiteral("Unités de Tarvik"), QStringLiteral("Char"),
                QStringLiteral("&Oui"),
                QStringLiteral("Annuler"), QStringLiteral("Allié"), QStringLiteral("Force"), QStringLiteral("invalide"),
                QStringLiteral("force 40 est hors de sa plage 0–30"), QStringLiteral("999 (absent du catalogue)")};
    return {QString(), QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("Allied Units"),
            QStringLiteral("Tarvik Units"), QStringLiteral("Tank"), QStringLiteral("&Yes"), QStringLiteral("Cancel"), QStringLiteral("Allied"),
            QStringLiteral("Strength"), QStringLiteral("invalid"), QStringLiteral("strength 40 is outside its range 0–30"),
            QStringLiteral("999 (not in the catalogue)")};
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
    void viewsNameSidesAndFields();
    void compareNamesAClassTheCatalogueLacks();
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
    QStringList types;
    for (const QRadioButton* b : chooser.TypesBox->findChildren<QRadioButton*>()) types << b->text();
    QVERIFY2(types.contains(expected().tank), qPrintable(types.join(u'|')));
    keepPicture(chooser, "chooser");
    TBrowseForm setup;
    keepPicture(setup, "setup");
    if (expected().language.isEmpty())
        QCOMPARE(setup.windowTitle(), QStringLiteral("Tarvik Editor Setup"));
    else
        QVERIFY(setup.windowTitle() != QLatin1String("Tarvik Editor Setup"));
}

// The names the model gives (sides, fields, column headers, grades) in the
// views' rows and headers in the player's language, while the CSV file
// written from the same table keeps its English header.
void TestTranslations::viewsNameSidesAndFields()
{
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    const QString path = home.writeGame(QStringLiteral("army.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    QCOMPARE(w->CName->text(), QStringLiteral("Rangers"));

    // The units table: the Strength header, the side of the first unit.
    w->form.findChild<QAction*>(QStringLiteral("UnitsTable1"))->trigger();
    auto* table = w->form.findChild<QWidget*>(QStringLiteral("UnitsTable"));
    QVERIFY(table);
    auto* grid = table->findChild<QTableView*>(QStringLiteral("UnitsGrid"));
    QVERIFY(grid);
    QStringList headers;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers << grid->model()->headerData(c, Qt::Horizontal).toString();
    QVERIFY2(headers.contains(expected().strength), qPrintable(headers.join(u'|')));
    QCOMPARE(grid->model()->index(0, 0).data().toString(), expected().allied);
    keepPicture(*table, "units-table");
    table->close();
    QCOMPARE(ExportCsv(w->form.Document()).left(16), QByteArray("Side,Slot,Name,C"));

    // The unit killed: the review names the side and the field.
    w->KillUnit1->trigger();
    bool reviewed = false;
    whenUp<ReviewDialog>([](ReviewDialog* d) {
        keepPicture(*d, "review");
        auto* list = d->findChild<QTreeWidget*>(QStringLiteral("ChangeList"));
        QVERIFY(list);
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(3) + u'|' +
                        list->topLevelItem(i)->text(5);
        const QString typed = expected().allied + u'|' + expected().strength + QStringLiteral("|0");
        QVERIFY2(rows.contains(typed), qPrintable(rows.join(u'\n')));
    }, &reviewed);
    w->form.findChild<QAction*>(QStringLiteral("ReviewChanges1"))->trigger();
    QVERIFY(reviewed);

    // The check grades a value out of its range and says why.
    bool checked = false;
    whenUp<CheckDialog>([](CheckDialog* d) {
        keepPicture(*d, "check");
        auto* list = d->findChild<QTreeWidget*>(QStringLiteral("FindingList"));
        QVERIFY(list);
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(4);
        const QString overMax = expected().invalid + u'|' + expected().outOfRange;
        QVERIFY2(rows.contains(overMax), qPrintable(rows.join(u'\n')));
    }, &checked);
    w->form.findChild<QAction*>(QStringLiteral("CheckSavedGame1"))->trigger();
    QVERIFY(checked);
}

// Compare With names a class and a transport that no catalogue entry has
// in the player's language, as the check does.
void TestTranslations::compareNamesAClassTheCatalogueLacks()
{
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    SavedGameBuilder lacking = standardGame();
    sample::UnitValues twin = unit("Twin", 999, 5, 100);
    twin.transport = 999;
    lacking.SetUnit(3, twin);
    const QString path = home.writeGame(QStringLiteral("army.sav"), lacking);
    const QString other = home.writeGame(QStringLiteral("other.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);

    QStringList rows;
    bool compared = false;
    whenUp<CompareDialog>([&rows](CompareDialog* d) {
        keepPicture(*d, "compare");
        auto* list = d->findChild<QTreeWidget*>(QStringLiteral("DiffList"));
        QVERIFY(list);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == QLatin1String("3"))
                rows << list->topLevelItem(i)->text(4) + u'|' + list->topLevelItem(i)->text(5);
    }, &compared);
    FileDialog::queuePath(other);
    w->form.findChild<QAction*>(QStringLiteral("CompareWith1"))->trigger();
    QVERIFY(compared);
    QCOMPARE(rows.size(), 2);
    for (const QString& row : rows) {
        QVERIFY2(row.startsWith(expected().notInCatalogue + u'|'), qPrintable(rows.join(u'\n')));
        QVERIFY2(!row.contains(QLatin1String("not in the catalogue")) || expected().language.isEmpty(),
                 qPrintable(row));
    }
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
