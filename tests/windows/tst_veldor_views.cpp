// SPDX-License-Identifier: GPL-3.0-or-later
// Two views of one document: the real main window and a probe view that
// sits beside it as every later view will (through the window's host
// interface), each following an edit made in the other; the current unit
// followed and asked for; the saved state following undo back to the saved
// point; the history panel going back to a step; a view's menu item.

#include "support/MainWindowFixture.h"

#include "history/EditHistory.h"
#include "model/EditSession.h"
#include "views/HistoryPanel.h"
#include "views/ViewHost.h"
#include "support/Screenshots.h"

#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUndoStack>
#include <QUndoView>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// A view that follows the document's notices and the current unit, and
// edits through the shared history.
class ProbeView : public QObject {
public:
    explicit ProbeView(ViewHost& host) : host_(host)
    {
        connect(&host.Document(), &EditDocument::unitChanged, this, [this](qint16 slot) {
            changed << slot;
            strength[slot] = host_.Document().Unit(slot).Strength();
        });
        connect(&host.Document(), &EditDocument::prestigeChanged, this,
                [this](Side side) { prestige[int(side == Side::Axis)] = host_.Document().Prestige(side); });
        connect(&host.Session(), &EditSession::currentChanged, this, [this](qint16 slot) { current << slot; });
    }
    bool setStrength(qint16 slot, int value)
    {
        return host_.SharedHistory().Edit({}, [=](EditDocument& d) { QVERIFY(d.SetField(slot, FieldId::Strength, value).ok()); });
    }

    ViewHost& host_;
    QList<qint16> changed;
    QMap<qint16, int> strength;
    int prestige[2] = {-1, -1};
    QList<qint16> current;
};

} // namespace

class TestVeldorViews : public QObject {
    Q_OBJECT
private slots:
    void init() { tarvik::test::scriptDialogs(); }

    void probeEditShowsInTheWindow();
    void windowEditShowsInTheProbe();
    void currentUnitFollowedAndAskedFor();
    void savedStateFollowsUndoBackToTheSavedPoint();
    void historyPanelGoesBackToAStep();
    void nothingMovesWhileSaving();
    void viewAddsItsMenuItem();

private:
    std::unique_ptr<WindowUnderTest> open(Home& home, QString* path = nullptr)
    {
        home.writeSettings(Home::firstRunValues(false));
        const QString p = home.writeGame(QStringLiteral("views.sav"), standardGame());
        if (path) *path = p;
        auto w = showWindow();
        openByButton(*w, p);
        return w;
    }
};

void TestVeldorViews::probeEditShowsInTheWindow()
{
    Home home;
    auto w = open(home);
    ProbeView probe(w->form);
    // The current unit (Rangers, 9) and another one (Twin of slot 3, 5).
    QVERIFY(probe.setStrength(1, 14));
    QCOMPARE(w->StrEd->text(), QStringLiteral("14"));
    QVERIFY(probe.setStrength(3, 0));
    QVERIFY(entryDead(w->AlliedLB, 3));
    QVERIFY(!w->form.FileSaved());
    QVERIFY(w->form.windowTitle().endsWith(QStringLiteral(" *")));
    // The window's Undo names the probe's step and takes it back.
    QAction* undo = w->form.findChild<QAction*>(QStringLiteral("UndoChange1"));
    QCOMPARE(undo->text(), QStringLiteral("U&ndo Strength of Twin: 5 → 0"));
    undo->trigger();
    QVERIFY(!entryDead(w->AlliedLB, 3));
    QCOMPARE(probe.strength[3], 5);
    undo->trigger();
    QCOMPARE(w->StrEd->text(), QStringLiteral("9"));
    QCOMPARE(undo->text(), QStringLiteral("Undo &Change"));
    QCOMPARE(w->form.findChild<QAction*>(QStringLiteral("RedoChange1"))->text(),
             QStringLiteral("&Redo Strength of Rangers: 9 → 14"));
}

void TestVeldorViews::windowEditShowsInTheProbe()
{
    Home home;
    QString path;
    auto w = open(home, &path);
    ProbeView probe(w->form);
    typeInto(w->StrEd, "12");
    QCOMPARE(probe.strength[1], 12);
    QCOMPARE(w->form.Document().Unit(1).Strength(), quint8(12));
    typeInto(w->AxPrestEd, "950");
    QCOMPARE(probe.prestige[1], 950);
    click(w->KillBtn);
    QCOMPARE(probe.strength[1], 0);
    // A value typed and not yet left is the window's own step before the
    // probe's edit.
    QWidget* fuel = w->FuelEd;
    fuel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fuel, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fuel, QStringLiteral("77"));
    QVERIFY(probe.setStrength(5, 2));
    const QUndoStack* stack = w->form.History();
    QCOMPARE(stack->count(), 5);
    QCOMPARE(stack->text(0), QStringLiteral("Strength of Rangers: 9 → 12"));
    QCOMPARE(stack->text(1), QStringLiteral("Axis prestige: 900 → 950"));
    QCOMPARE(stack->text(2), QStringLiteral("Kill: Rangers"));
    QCOMPARE(stack->text(3), QStringLiteral("Fuel of Rangers: 40 → 77"));
    QCOMPARE(stack->text(4), QStringLiteral("Strength of Twin: 6 → 2"));
    // What both made is what the save writes.
    click(w->SaveBtn);
    const QByteArray saved = fileBytes(path);
    const qint64 U = standardGame().UnitTableOffset();
    QCOMPARE(slotIn(saved, U, 1).Strength(), quint8(0));
    QCOMPARE(slotIn(saved, U, 1).Fuel(), quint8(77));
    QCOMPARE(slotIn(saved, U, 5).Strength(), quint8(2));
    QCOMPARE(wordAt(saved, U + savlayout::PrestigeOffset + 2), quint16(950));
}

void TestVeldorViews::currentUnitFollowedAndAskedFor()
{
    Home home;
    auto w = open(home);
    ProbeView probe(w->form);
    clickEntry(w->AxisLB, 2);
    QCOMPARE(probe.current, QList<qint16>{2});
    QCOMPARE(w->form.Session().CurSlot(), qint16(2));
    // The probe asks for slot 5: the window selects it as the user would,
    // its typed value first committed.
    typeInto(w->StrEd, "3");
    w->form.Session().RequestCurrent(5);
    QCOMPARE(probe.current, (QList<qint16>{2, 5}));
    QCOMPARE(w->form.CurSlot(), qint16(5));
    QCOMPARE(w->AlliedLB->selectedSlot(), qint16(5));
    QVERIFY(w->AxisLB->selectedItems().isEmpty());
    QCOMPARE(w->CName->text(), QStringLiteral("Twin"));
    QCOMPARE(w->form.Document().Unit(2).Strength(), quint8(3));
}

void TestVeldorViews::savedStateFollowsUndoBackToTheSavedPoint()
{
    Home home;
    auto w = open(home);
    ProbeView probe(w->form);
    QVERIFY(w->form.FileSaved());
    typeInto(w->StrEd, "12");
    QVERIFY(probe.setStrength(3, 1));
    click(w->SaveBtn);
    QVERIFY(w->form.FileSaved());
    QVERIFY(!w->form.windowTitle().endsWith(QStringLiteral(" *")));
    QVERIFY(probe.setStrength(5, 1));
    QVERIFY(!w->form.FileSaved());
    QVERIFY(w->form.windowTitle().endsWith(QStringLiteral(" *")));
    // Back to the saved point: saved, and Exit asks nothing.
    w->form.findChild<QAction*>(QStringLiteral("UndoChange1"))->trigger();
    QVERIFY(w->form.FileSaved());
    QVERIFY(!w->form.windowTitle().endsWith(QStringLiteral(" *")));
    // Further back: unsaved again.
    w->form.findChild<QAction*>(QStringLiteral("UndoChange1"))->trigger();
    QVERIFY(!w->form.FileSaved());
    w->form.findChild<QAction*>(QStringLiteral("RedoChange1"))->trigger();
    QVERIFY(w->form.FileSaved());
    MessageBox::clearShown();
    click(w->CloseBtn);
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestVeldorViews::historyPanelGoesBackToAStep()
{
    Home home;
    auto w = open(home);
    typeInto(w->StrEd, "12");
    typeInto(w->ExpEd, "300");
    typeInto(w->AxPrestEd, "950");
    w->form.findChild<QAction*>(QStringLiteral("History1"))->trigger();
    auto* panel = w->form.findChild<HistoryPanel*>(QStringLiteral("HistoryPanel"));
    QVERIFY(panel);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QUndoView* view = panel->View();
    // The file as opened, then one row per step.
    QCOMPARE(view->model()->rowCount(), 4);
    QCOMPARE(view->model()->index(1, 0).data().toString(), QStringLiteral("Strength of Rangers: 9 → 12"));
    // Pictures for a person to look at: the panel, and the Edit menu naming
    // the step its Undo takes back.
    QVERIFY(keepScreenshot(panel->grab().toImage(), QStringLiteral("history-panel")));
    auto* edit = w->form.menuBar()->findChild<QMenu*>(QStringLiteral("Edit1"));
    edit->popup(w->form.mapToGlobal(QPoint(40, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    QVERIFY(keepScreenshot(edit->grab().toImage(), QStringLiteral("edit-menu-history")));
    edit->hide();
    // A click on the first step: the state after it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    QCOMPARE(w->form.History()->index(), 1);
    QCOMPARE(w->StrEd->text(), QStringLiteral("12"));
    QCOMPARE(w->ExpEd->text(), QStringLiteral("230"));
    QCOMPARE(w->AxPrestEd->text(), QStringLiteral("900"));
    QVERIFY(!w->form.FileSaved());
    // The top row is the file as it was opened, and saved.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    QCOMPARE(w->StrEd->text(), QStringLiteral("9"));
    QVERIFY(w->form.FileSaved());
}

// While the file is being written, neither another view's edit nor the
// history panel changes the document: the save writes what was there.
void TestVeldorViews::nothingMovesWhileSaving()
{
    Home home;
    QString path;
    auto w = open(home, &path);
    ProbeView probe(w->form);
    typeInto(w->StrEd, "12");
    w->History1->trigger();
    auto* panel = w->form.findChild<HistoryPanel*>(QStringLiteral("HistoryPanel"));
    QVERIFY(panel);
    TVeldorForm::ProgressDuration = 400;
    bool checked = false;
    QTimer::singleShot(100, &w->form, [&] {
        checked = true;
        QVERIFY(w->form.IsSaving());
        QVERIFY(!probe.setStrength(3, 1));
        QUndoView* view = panel->View();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        QCOMPARE(w->form.History()->index(), 1);
        QCOMPARE(w->form.Document().Unit(1).Strength(), quint8(12));
    });
    click(w->SaveBtn);
    TVeldorForm::ProgressDuration = 20;
    QVERIFY(checked);
    QVERIFY(w->form.FileSaved());
    const QByteArray saved = fileBytes(path);
    const qint64 U = standardGame().UnitTableOffset();
    QCOMPARE(slotIn(saved, U, 1).Strength(), quint8(12));
    QCOMPARE(slotIn(saved, U, 3).Strength(), quint8(5));
}

void TestVeldorViews::viewAddsItsMenuItem()
{
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    auto w = showWindow();
    QAction table(QStringLiteral("&Units Table"), &w->form);
    table.setObjectName(QStringLiteral("UnitsTable1"));
    QAction check(QStringLiteral("&Check..."), &w->form);
    w->form.AddMenuAction(ViewHost::Menu::View, &table);
    w->form.AddMenuAction(ViewHost::Menu::File, &check);
    auto* view = w->form.menuBar()->findChild<QMenu*>(QStringLiteral("View1"));
    QVERIFY(view);
    QCOMPARE(view->actions().last(), &table);
    auto* file = w->form.menuBar()->findChild<QMenu*>(QStringLiteral("File1"));
    const QList<QAction*> items = file->actions();
    const qsizetype at = items.indexOf(&check);
    // Below the window's own file commands, above Preferences.
    QVERIFY(items.indexOf(w->form.findChild<QAction*>(QStringLiteral("RestoreBackup1"))) < at);
    QCOMPARE(items[at + 1]->objectName(), QStringLiteral("N3"));
}

QTEST_MAIN(TestVeldorViews)
#include "tst_veldor_views.moc"
