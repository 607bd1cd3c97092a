// SPDX-License-Identifier: GPL-3.0-or-later
// The editor without a mouse: every menu of the main window, the Units
// Table and the map with an access key per item and no two alike; every
// window and dialog opened by its keys from the real main window, read
// for controls that Tab cannot reach, access keys that clash, labels whose
// key leads nowhere, a Tab path that misses a control, and dialogs that
// Escape does not close; Enter on a row of the check, the comparison and
// the review choosing its unit; and one journey by keys alone through the
// main commands (the map's Tab and Alt+arrows among them), down to the
// saved bytes.

#include "support/MainWindowFixture.h"

#include "app/Translations.h"
#include "core/IniFile.h"
#include "support/KeyboardWalk.h"
#include "support/Screenshots.h"
#include "views/MapView.h"
#include "views/UnitsTable.h"
#include "windows/Edunit.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// Runs `act` on the next modal dialog once it is up and active, from
// inside its exec().
void onNextModal(const std::function<void(QWidget*)>& act, int triesLeft = 500)
{
    QTimer::singleShot(10, [act, triesLeft] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || !d->isVisible()) {
            if (triesLeft > 0) onNextModal(act, triesLeft - 1);
            return;
        }
        // A window that was activated just before may take the focus back
        // once more while the dialog comes up.
        for (int i = 0; i < 40 && QApplication::activeWindow() != d; ++i) {
            d->activateWindow();
            QTest::qWait(50);
        }
        act(d);
    });
}

// Presses the key of an access key (a letter of any language), with text.
void pressAccessKey(QWidget* to, QChar key, Qt::KeyboardModifiers mods)
{
    QTest::sendKeyEvent(QTest::Click, to, Qt::Key(key.toUpper().unicode()), QString(key), mods);
}

// Chooses a menu item by its keys in the language shown: Alt and the access
// key of its menu in `window`'s menu bar, then the item's access key.
void chooseFromMenu(QWidget* window, const char* actionName)
{
    auto* item = window->findChild<QAction*>(QString::fromLatin1(actionName));
    QMenuBar* bar = nullptr;
    for (QMenuBar* b : window->findChildren<QMenuBar*>())
        if (b->window() == window) bar = b;
    if (!item || !bar) {
        QTest::qFail(qPrintable(QStringLiteral("no menu item %1").arg(QLatin1String(actionName))), __FILE__, __LINE__);
        return;
    }
    QAction* menu = nullptr;
    for (QAction* m : bar->actions())
        if (m->menu() && m->menu()->actions().contains(item)) menu = m;
    if (!menu) {
        QTest::qFail("the item is in no menu of the window", __FILE__, __LINE__);
        return;
    }
    pressAccessKey(window, accessKeyOf(menu->text()), Qt::AltModifier);
    QWidget* popup = nullptr;
    (void)QTest::qWaitFor([&popup] { return (popup = QApplication::activePopupWidget()) != nullptr; }, 2000);
    if (!popup) {
        QTest::qFail("no menu opened", __FILE__, __LINE__);
        return;
    }
    pressAccessKey(popup, accessKeyOf(item->text()), {});
}

// A key as the player presses it: to the control with the focus, or to the
// active window when none has it.
void press(Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!to) {
        QTest::qFail("no window takes the keys", __FILE__, __LINE__);
        return;
    }
    QTest::keyClick(to, key, mods);
}

// What the desktop's window manager does when a dialog has closed: its
// window is active again. The test's X server runs without one.
void backTo(QWidget* window)
{
    if (QApplication::activeWindow() == window) return;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) QTest::qFail("the window did not become active", __FILE__, __LINE__);
}

void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

QString language()
{
    const QString lang = qEnvironmentVariable("LANGUAGE").left(2);
    return lang == QLatin1String("de") || lang == QLatin1String("fr") ? lang : QStringLiteral("en");
}

void setOption(const char* key, bool on)
{
    IniFile(SettingsFilePath()).WriteBool(QStringLiteral("Main"), QString::fromLatin1(key), on);
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
    std::unique_ptr<Home> home;
    std::unique_ptr<WindowUnderTest> w;
    QString path;

    // The window the main window opens for a key, once it is active.
    QWidget* openView(const QString& name)
    {
        if (name == QLatin1String("UnitsTable")) QTest::keyClick(&w->form, Qt::Key_T, Qt::ControlModifier);
        else if (name == QLatin1String("MapForm")) QTest::keyClick(&w->form, Qt::Key_M, Qt::ControlModifier);
        else if (name == QLatin1String("HistoryPanel")) chooseFromMenu(&w->form, "History1");
        else if (name == QLatin1String("TVeldorForm")) return &w->form;
        auto* view = w->form.findChild<QWidget*>(name);
        if (!view || !QTest::qWaitFor([view] { return QApplication::activeWindow() == view; }, 3000)) return nullptr;
        return view;
    }

    // Opens a modal dialog by its keys; returns when it has closed.
    void openDialog(const QString& name)
    {
        if (name == QLatin1String("CheckDialog")) {
            chooseFromMenu(&w->form, "CheckSavedGame1");
        } else if (name == QLatin1String("CheckBeforeSave")) {
            setOption("CheckBefore", true);
            QTest::keyClick(&w->form, Qt::Key_S, Qt::ControlModifier);
        } else if (name == QLatin1String("ReviewDialog")) {
            QTest::keyClick(&w->form, Qt::Key_D, Qt::ControlModifier);
        } else if (name == QLatin1String("ReviewBeforeSave")) {
            setOption("ReviewBefore", true);
            QTest::keyClick(&w->form, Qt::Key_S, Qt::ControlModifier);
        } else if (name == QLatin1String("RestoreDialog")) {
            // A save leaves the backup to restore.
            QTest::keyClick(&w->form, Qt::Key_S, Qt::ControlModifier);
            chooseFromMenu(&w->form, "RestoreBackup1");
        } else if (name == QLatin1String("CompareDialog")) {
            FileDialog::queuePath(home->writeGame(QStringLiteral("other.sav"), standardGame()));
            chooseFromMenu(&w->form, "CompareWith1");
        } else if (name == QLatin1String("BatchEditDialog")) {
            QTest::keyClick(&w->form, Qt::Key_B, Qt::ControlModifier);
        } else if (name == QLatin1String("SetValueDialog")) {
            QWidget* table = openView(QStringLiteral("UnitsTable"));
            QVERIFY(table);
            chooseFromMenu(table, "SetValue1");
        } else if (name == QLatin1String("ImportUnitsDialog")) {
            const QString csv = home->dir.path() + QStringLiteral("/units.csv");
            FileDialog::queuePath(csv);
            chooseFromMenu(&w->form, "ExportUnits1");
            QVERIFY(QFile::exists(csv));
            FileDialog::queuePath(csv);
            chooseFromMenu(&w->form, "ImportUnits1");
        } else if (name == QLatin1String("FindDialog")) {
            QTest::keyClick(&w->form, Qt::Key_F, Qt::ControlModifier);
        } else if (name == QLatin1String("UnitForm")) {
            w->ChTypBtn->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w->ChTypBtn, Qt::Key_Space);
        } else if (name == QLatin1String("BrowseForm")) {
            chooseFromMenu(&w->form, "EquipmentFile1");
        } else if (name == QLatin1String("PrefForm")) {
            chooseFromMenu(&w->form, "Options1");
        } else {
            QFAIL(qPrintable(QStringLiteral("no way to open %1").arg(name)));
        }
    }

private slots:
    // The texts, and with them the access keys, of the desktop's language.
    void initTestCase() { InstallTranslations(); }
    void init()
    {
        home = std::make_unique<Home>();
        home->writeSettings(Home::firstRunValues(false));
        path = home->writeGame(QStringLiteral("army.sav"), standardGame());
        w = showWindow();
        FileDialog::queuePath(path);
        QTest::keyClick(&w->form, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(w->CName->text(), QStringLiteral("Rangers"));
    }
    void cleanup()
    {
        w.reset();
        home.reset();
    }

    void menus_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << QStringLiteral("TVeldorForm");
        QTest::newRow("units table") << QStringLiteral("UnitsTable");
        QTest::newRow("map") << QStringLiteral("MapForm");
    }
    void menus()
    {
        QFETCH(QString, window);
        QWidget* view = openView(window);
        QVERIFY(view);
        // The map's Edit menu comes with its first showing.
        auto* bar = view->findChild<QMenuBar*>();
        QVERIFY(bar);
        QCOMPARE(menuBarKeyFaults(bar, window).join(u'\n'), QString());
    }

    void windows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("escapeCloses");
        QTest::addColumn<bool>("keysRequired");
        QTest::addColumn<bool>("walkTab");
        QTest::addColumn<QStringList>("driven");
        const QStringList none;
        // The windows of the editor's first version keep their texts; the
        // later ones give every button an access key.
        QTest::newRow("main window") << QStringLiteral("TVeldorForm") << false << false << false << true << none;
        // The grid takes Tab for its cells; the filter has its access key.
        QTest::newRow("units table") << QStringLiteral("UnitsTable") << false << false << true << false << none;
        QTest::newRow("map") << QStringLiteral("MapForm") << false << false << true << true << none;
        QTest::newRow("history") << QStringLiteral("HistoryPanel") << false << true << true << true << none;
        QTest::newRow("check") << QStringLiteral("CheckDialog") << true << true << true << true << none;
        QTest::newRow("check before save") << QStringLiteral("CheckBeforeSave") << true << true << true << true << none;
        QTest::newRow("review") << QStringLiteral("ReviewDialog") << true << true << true << true << none;
        QTest::newRow("review before save") << QStringLiteral("ReviewBeforeSave") << true << true << true << true << none;
        QTest::newRow("restore") << QStringLiteral("RestoreDialog") << true << true << true << true << none;
        QTest::newRow("compare") << QStringLiteral("CompareDialog") << true << true << true << true << none;
        QTest::newRow("batch edit") << QStringLiteral("BatchEditDialog") << true << true << true << true << none;
        QTest::newRow("set value") << QStringLiteral("SetValueDialog") << true << true << true << true << none;
        QTest::newRow("import") << QStringLiteral("ImportUnitsDialog") << true << true << true << true << none;
        // The list of found units follows the arrow keys of the text field.
        QTest::newRow("find") << QStringLiteral("FindDialog") << true << true << true << true
                              << QStringList{QStringLiteral("FoundList")};
        QTest::newRow("chooser") << QStringLiteral("UnitForm") << true << true << false << true << none;
        QTest::newRow("setup") << QStringLiteral("BrowseForm") << true << true << false << true << none;
        QTest::newRow("preferences") << QStringLiteral("PrefForm") << true << true << false << true << none;
    }
    void windows()
    {
        QFETCH(QString, name);
        QFETCH(bool, modal);
        QFETCH(bool, escapeCloses);
        QFETCH(bool, keysRequired);
        QFETCH(bool, walkTab);
        QFETCH(QStringList, driven);
        const KeyRules rules{keysRequired, driven};
        QStringList faults;
        auto read = [&](QWidget* window) {
            // With TARVIK_SCREENSHOT_DIR: the window as it opens, its focus
            // to be seen.
            (void)keepScreenshot(window->grab().toImage(), QStringLiteral("keys-%1-%2").arg(name, language()));
            faults << windowKeyFaults(window, rules);
            if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window)
                faults << QStringLiteral("%1: nothing has the focus when it opens").arg(window->objectName());
            else if (walkTab)
                faults << tabPathFaults(window, rules);
        };
        if (!modal) {
            QWidget* view = openView(name);
            QVERIFY(view);
            read(view);
            QCOMPARE(faults.join(u'\n'), QString());
            if (escapeCloses) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QVERIFY2(!view->isVisible(), "Escape does not close the window");
            }
            return;
        }
        bool ran = false;
        bool closedByEscape = false;
        onNextModal([&](QWidget* d) {
            ran = true;
            read(d);
            // Escape closes it, whichever control has the focus.
            QPointer<QWidget> dialog(d);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
            closedByEscape = !dialog || !dialog->isVisible();
            if (dialog && dialog->isVisible()) static_cast<QDialog*>(d)->reject();
        });
        openDialog(name);
        QTRY_VERIFY(ran);
        QCOMPARE(faults.join(u'\n'), QString());
        QCOMPARE(closedByEscape, escapeCloses);
    }
    // Enter on a row of the check, the comparison or the review makes its
    // unit current, as a double click does, and leaves the dialog open.
    void enterOnARowChoosesItsUnit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("list");
        QTest::newRow("check") << QStringLiteral("CheckDialog") << QStringLiteral("FindingList");
        QTest::newRow("compare") << QStringLiteral("CompareDialog") << QStringLiteral("DiffList");
        QTest::newRow("review") << QStringLiteral("ReviewDialog") << QStringLiteral("ChangeList");
    }
    void enterOnARowChoosesItsUnit()
    {
        QFETCH(QString, name);
        QFETCH(QString, list);
        // Rangers killed and left: the review lists it; the other save
        // has the dead Axis unit alive.
        chooseFromMenu(&w->form, "KillUnit1");
        QTest::keyClick(w->AlliedLB, Qt::Key_Down);
        QCOMPARE(w->form.CurSlot(), qint16(3));
        sample::SavedGameBuilder other = standardGame();
        other.SetUnit(4, unit("Dead Axis", 2, 5, 50));
        const QString otherPath = home->writeGame(QStringLiteral("other.sav"), other);
        int chosen = -1;
        bool stillOpen = false;
        onNextModal([&](QWidget* d) {
            auto* rows = d->findChild<QTreeWidget*>(list);
            QVERIFY(rows);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rows));
            QTest::keyClick(rows, Qt::Key_Down);
            QVERIFY(rows->currentItem());
            chosen = rows->currentItem()->data(0, Qt::UserRole).toInt();
            QTest::keyClick(rows, Qt::Key_Return);
            stillOpen = d->isVisible();
            static_cast<QDialog*>(d)->reject();
        });
        if (name == QLatin1String("CompareDialog")) {
            FileDialog::queuePath(otherPath);
            chooseFromMenu(&w->form, "CompareWith1");
        } else {
            openDialog(name);
        }
        QTRY_VERIFY(chosen >= 0);
        QVERIFY(stillOpen);
        QVERIFY(chosen != 3);
        QCOMPARE(int(w->form.CurSlot()), chosen);
    }

    // One sitting by the keys alone: a unit chosen in its list, a value
    // typed, Kill and Undo from the Edit menu, a class from the chooser,
    // Find, a move on the map, a batch edit from the Units Table, and Save;
    // the saved bytes hold what was done.
    void journeyByKeys()
    {
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->AlliedLB));
        QTest::keyClick(w->AlliedLB, Qt::Key_Down);
        QCOMPARE(w->CName->text(), QStringLiteral("Twin"));
        QCOMPARE(w->form.CurSlot(), qint16(3));

        QTest::keyClick(w->AlliedLB, Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->StrEd));
        QTest::keyClick(w->StrEd, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->StrEd, QStringLiteral("4"));
        QTest::keyClick(w->StrEd, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->ExpEd));
        chooseFromMenu(&w->form, "KillUnit1");
        QCOMPARE(w->StrEd->text(), QStringLiteral("0"));
        chooseFromMenu(&w->form, "Undo1");
        QCOMPARE(w->StrEd->text(), QStringLiteral("5"));

        // Tab along the fields to Change Class; Space opens the chooser,
        // whose list has the focus; a line down, Tab to OK, Enter.
        for (int i = 0; i < 12 && QApplication::focusWidget() != w->ChTypBtn; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->ChTypBtn));
        (void)keepScreenshot(w->form.grab().toImage(), QStringLiteral("keys-ChTypBtn-%1").arg(language()));
        QString chosenName;
        EquipNo chosenNo = -1;
        bool chose = false;
        onNextModal([&](QWidget* d) {
            auto* chooser = qobject_cast<TUnitForm*>(d);
            QVERIFY(chooser);
            auto* list = chooser->findChild<QTableView*>(QStringLiteral("ListBox"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
            QTest::keyClick(list, Qt::Key_Down);
            chosenName = list->currentIndex().data().toString();
            QTest::keyClick(list, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("OkBtn"));
            press(Qt::Key_Return);
            chose = !chooser->isVisible();
            chosenNo = chooser->ChosenNo;
        });
        QTest::keyClick(w->ChTypBtn, Qt::Key_Space);
        QTRY_VERIFY(chose);
        backTo(&w->form);
        QVERIFY(!chosenName.isEmpty());
        QCOMPARE(w->UnTypEd->text(), chosenName);

        // Find: typed, Enter takes the first unit found.
        bool found = false;
        onNextModal([&](QWidget* d) {
            type(QStringLiteral("lehr"));
            press(Qt::Key_Return);
            found = !d->isVisible();
        });
        press(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(found);
        backTo(&w->form);
        QCOMPARE(w->CName->text(), QStringLiteral("Panzer Lehr"));

        // The map: Alt+Right moves the selected unit one hex; Ctrl+W back.
        QWidget* map = openView(QStringLiteral("MapForm"));
        QVERIFY(map);
        QVERIFY(qobject_cast<MapView*>(QApplication::focusWidget()));
        // Tab chooses the next unit on the map, Shift+Tab the one before.
        press(Qt::Key_Tab);
        QCOMPARE(w->form.CurSlot(), qint16(3));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w->form.CurSlot(), qint16(2));
        press(Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(w->form.Document().Unit(2).XCoord(), quint16(51));
        press(Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!map->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&w->form));

        // The Units Table, Ctrl+B there: where, Tab, what, Enter applies.
        QWidget* table = openView(QStringLiteral("UnitsTable"));
        QVERIFY(table);
        bool applied = false;
        onNextModal([&](QWidget* d) {
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("WhereEd"));
            type(QStringLiteral("side=axis"));
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("SetEd"));
            type(QStringLiteral("fuel=99"));
            press(Qt::Key_Return);
            applied = !d->isVisible();
        });
        press(Qt::Key_B, Qt::ControlModifier);
        QTRY_VERIFY(applied);
        backTo(table);
        press(Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!table->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&w->form));

        press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(w->form.Document().IsSaved());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const qint64 U = standardGame().UnitTableOffset();
        QCOMPARE(slotIn(bytes, U, 3).Strength(), quint8(5));
        QCOMPARE(int(slotIn(bytes, U, 3).UnitClass()), int(chosenNo));
        QCOMPARE(slotIn(bytes, U, 2).XCoord(), quint16(51));
        for (int slot : {2, 4, 6, 8}) QCOMPARE(slotIn(bytes, U, slot).Fuel(), quint8(99));
        QCOMPARE(slotIn(bytes, U, 1).Fuel(), quint8(40));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
