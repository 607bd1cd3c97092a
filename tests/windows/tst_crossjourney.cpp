// SPDX-License-Identifier: GPL-3.0-or-later
// One journey through the real main window that every build of the editor
// makes alike: open a made-up saved game in a folder and under a name with
// letters outside any single code page (as the system's native path, with
// backslashes on Windows), select an Axis unit, change its strength, save.
// With TARVIK_JOURNEY_OUT set the saved file is copied there, so that the
// bytes of two builds (Linux, Windows) can be compared with each other.

#include "support/Gestures.h"
#include "core/IniFile.h"
#include "support/MainWindowFixture.h"
#include "windows/InfoForm.h"

#include <QDir>
#include <QTimer>

using namespace tarvik;
using namespace tarvik::test;

class TestCrossJourney : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tarvik::test::scriptDialogs(); }
    void changeAStrengthAndSave();
    void aPathFromTheDialogIsNamedAsTheSystemDoes();
};

void TestCrossJourney::changeAStrengthAndSave()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString folder = home.dir.path() + QStringLiteral("/Spiele \u00c4\u0394\u0416 \u6226\u4e89");
    QVERIFY(QDir().mkpath(folder));
    const SavedGameBuilder game = standardGame();
    const QString path = folder + QStringLiteral("/\u0421\u0442\u0430\u043b\u0438\u043d\u0433\u0440\u0430\u0434 \u03a9.sav");
    game.WriteTo(path);
    const QByteArray before = fileBytes(path);
    QVERIFY(!before.isEmpty());

    auto w = showWindow();
    openByButton(*w, QDir::toNativeSeparators(path));
    QCOMPARE(entryTexts(w->AxisLB), (QStringList{"Panzer Lehr", "Dead Axis", "twin", "Over Max"}));
    clickEntry(w->AxisLB, 2);
    QCOMPARE(w->CName->text(), QStringLiteral("Panzer Lehr"));
    QCOMPARE(w->StrEd->Value(), 12.0L);
    typeInto(w->StrEd, QStringLiteral("14"));
    click(w->SaveBtn);
    QVERIFY(w->form.FileSaved());
    QVERIFY2(shownTexts().isEmpty(), qPrintable(shownTexts().join(u'\n')));

    const QByteArray after = fileBytes(path);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(slotIn(after, game.UnitTableOffset(), 2).Strength(), quint8(14));
    // No temporary file is left beside the saved game.
    const QStringList left = QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));

    const QString out = qEnvironmentVariable("TARVIK_JOURNEY_OUT");
    if (!out.isEmpty()) {
        QFile::remove(out);
        QVERIFY(QFile::copy(path, out));
    }
}

// Qt's file dialog hands the chosen file over with "/" on every system. The
// editor names it as the system does (backslashes on Windows): in the
// settings file's SaveDir and recent files, and in the notice while saving.
void TestCrossJourney::aPathFromTheDialogIsNamedAsTheSystemDoes()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString folder = home.dir.path() + QStringLiteral("/Spiele Tarvik \u00c4rger");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/SAVE01.SAV");
    standardGame().WriteTo(path);
    const QString native = QDir::toNativeSeparators(path);

    auto w = showWindow();
    openByButton(*w, path);
    QVERIFY(w->form.windowTitle().contains(QStringLiteral("[SAVE01.SAV]")));
    const IniFile ini(SettingsFilePath());
    QCOMPARE(ini.ReadString(QStringLiteral("Main"), QStringLiteral("SaveDir"), QString()),
             QDir::toNativeSeparators(folder + QLatin1Char('/')));
    QCOMPARE(ini.ReadString(QStringLiteral("Main"), QStringLiteral("Recent1"), QString()), native);

    clickEntry(w->AxisLB, 2);
    typeInto(w->StrEd, QStringLiteral("14"));
    TVeldorForm::ProgressDuration = 400;
    QString notice;
    QTimer::singleShot(100, &w->form, [&] {
        if (auto* info = w->form.findChild<TInfoForm*>()) notice = info->FileLabel->text();
    });
    click(w->SaveBtn);
    QVERIFY(w->form.FileSaved());
    QCOMPARE(notice, QStringLiteral("Saving file ") + native);
    QVERIFY2(shownTexts().isEmpty(), qPrintable(shownTexts().join(u'\n')));
}

QTEST_MAIN(TestCrossJourney)
#include "tst_crossjourney.moc"
