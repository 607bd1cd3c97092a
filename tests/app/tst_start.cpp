// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the program: the splash, the main window with its settings
// (and the setup dialog on a first run), the chooser, then the main window
// on screen and the splash gone.

#include "support/MainWindowFixture.h"

#include "windows/BrowseForm.h"
#include "windows/Edunit.h"
#include "windows/InfoForm.h"
#include "app/ProgramStart.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace tarvik;
using namespace tarvik::test;

class TestStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tarvik::test::scriptDialogs(); }
    void init() { tarvik::test::scriptDialogs(); }
    void startWithSettings();
    void firstStartAsksForTheEquipmentFile_data();
    void firstStartAsksForTheEquipmentFile();
};

namespace {
QList<TInfoForm*> splashes()
{
    QList<TInfoForm*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TInfoForm*>(w)) out << f;
    return out;
}
} // namespace

void TestStart::startWithSettings()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    QString splashTitle, splashText;
    bool splashUp = false;
    // What exists when the splash's wait ends.
    bool madeInTheWait = false;
    QTimer::singleShot(20, [&] {
        for (TInfoForm* f : splashes())
            if (f->isVisible()) {
                splashUp = true;
                splashTitle = f->Label1->text();
                splashText = f->FileLabel->text();
                connect(f->Dozer1, &TDozer::OnWakeUp, [&] {
                    TVeldorForm* main = nullptr;
                    TUnitForm* chooser = nullptr;
                    for (QWidget* w : QApplication::topLevelWidgets()) {
                        if (auto* v = qobject_cast<TVeldorForm*>(w)) main = v;
                        if (auto* u = qobject_cast<TUnitForm*>(w)) chooser = u;
                    }
                    // Both windows are made, the main one with its native
                    // window, and neither is shown yet.
                    madeInTheWait = main && chooser && main->testAttribute(Qt::WA_WState_Created) &&
                                    !main->isVisible() && !chooser->isVisible() &&
                                    main->Document().Equipment().Count() == 7;
                });
            }
    });
    QElapsedTimer t;
    t.start();
    auto program = StartProgram(200);
    QVERIFY(t.elapsed() >= 200);
    QVERIFY(splashUp);
    QVERIFY(splashTitle.contains(QStringLiteral("Loading")));
    QVERIFY(splashTitle.contains(QStringLiteral("Tarvik Editor 1.02")));
    QVERIFY(!splashText.isEmpty());
    QVERIFY(madeInTheWait);
    // The splash is gone; the main window is up, the chooser waits hidden.
    QApplication::processEvents();
    QVERIFY(splashes().isEmpty());
    TVeldorForm* w = program->VeldorForm.get();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->windowTitle(), QStringLiteral("Tarvik Editor"));
    QVERIFY(!w->windowIcon().isNull());
    QVERIFY(program->UnitForm);
    QVERIFY(!program->UnitForm->isVisible());
    QCOMPARE(w->findChild<TUnitForm*>(), nullptr); // the program's chooser, not one of its own
    QVERIFY(!w->LoadFailed());
    QCOMPARE(w->Document().Equipment().Count(), 7);
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestStart::firstStartAsksForTheEquipmentFile_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK with the file") << true;
    QTest::newRow("Cancel") << false;
}

void TestStart::firstStartAsksForTheEquipmentFile()
{
    QFETCH(bool, accept);
    Home home; // no settings file
    bool asked = false;
    std::function<void()> act = [&] {
        auto* d = qobject_cast<TBrowseForm*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(20, act);
            return;
        }
        asked = true;
        if (accept) {
            d->Edit1->setText(home.equipPath);
            QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        } else {
            QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
        }
    };
    QTimer::singleShot(20, act);
    auto program = StartProgram(20);
    QVERIFY(asked);
    TVeldorForm* w = program->VeldorForm.get();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->LoadFailed(), !accept);
    QCOMPARE(QFile::exists(SettingsFilePath()), accept);
    QCOMPARE(w->Document().Equipment().Count(), accept ? 7 : 0);
    // A cancelled Open: the class buttons follow LoadFailed.
    const tarvik::test::MainWindowControls controls(w);
    FileDialog::queuePath(QString());
    click(controls.OpenBtn);
    QCOMPARE(controls.ChTypBtn->isEnabled(), accept);
    // The first-run Max values are in use after OK.
    if (accept) QCOMPARE(w->Settings().MaxValues, Home::firstRunValues(true));
}

QTEST_MAIN(TestStart)
#include "tst_start.moc"
