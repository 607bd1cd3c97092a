// SPDX-License-Identifier: GPL-3.0-or-later
// The map, Check Saved Game, Compare and the History panel opened from the
// real main window at the scale factor of the run (CTest runs this program
// at 1, 1.5 and 2 through QT_SCALE_FACTOR, on a screen of 1280x1024): each
// window lies whole on the screen, with the map's status bar and scroll bars
// in sight, and Escape puts each of them away.

#include "history/EditHistory.h"
#include "support/DialogDriver.h"
#include "support/MainWindowFixture.h"
#include "views/CheckDialog.h"
#include "views/CompareDialog.h"
#include "views/MapView.h"
#include "views/MapWindow.h"

#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <QUndoStack>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// The Axis unit's name: as long as a saved game holds it, of wide letters.
constexpr const char* longName = "WWWWWWWWWWWWWWWWWWWW";

// Two units, one of them with a value the check finds out of range.
SavedGameBuilder game(int strength)
{
    SavedGameBuilder g(16);
    sample::UnitValues a = unit("Scouts", 1, 8, 120);
    a.x = 4;
    a.y = 5;
    g.SetUnit(1, a);
    sample::UnitValues b = unit(longName, 2, strength, 300);
    b.x = 30;
    b.y = 20;
    g.SetUnit(2, b);
    return g;
}

QRect screenRoom(const QWidget* w)
{
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

// The widget's rectangle on the screen.
QRect onScreen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

#define VERIFY_ON_SCREEN(widget)                                                                    \
    do {                                                                                            \
        const QRect room = screenRoom(widget);                                                      \
        const QRect at = onScreen(widget);                                                          \
        QVERIFY2(room.contains(at), qPrintable(QStringLiteral("%1 at %2 is not within the screen %3") \
                                                   .arg(QLatin1String(#widget), describe(at), describe(room)))); \
    } while (false)

} // namespace

class TestViewsOnScreen : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        home_ = std::make_unique<Home>();
        home_->writeSettings(Home::firstRunValues(false));
        path_ = home_->writeGame(QStringLiteral("GAME01.SAV"), game(40));
        w_ = showWindow();
        openByButton(*w_, path_);
        QVERIFY(w_->form.HasOpenFile());
    }

    void cleanup()
    {
        MessageBox::queueAnswers({MsgResult::No});
        w_.reset();
        home_.reset();
    }

    void mapWindowLiesOnTheScreen()
    {
        QTest::keyClick(&w_->form, Qt::Key_M, Qt::ControlModifier);
        auto* map = w_->form.findChild<MapWindow*>(QStringLiteral("MapForm"));
        QVERIFY(map);
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QVERIFY2(screenRoom(map).contains(map->frameGeometry()),
                 qPrintable(describe(map->frameGeometry()) + QStringLiteral(" on ") + describe(screenRoom(map))));
        VERIFY_ON_SCREEN(map->statusBar());
        VERIFY_ON_SCREEN(map->Map()->horizontalScrollBar());
        VERIFY_ON_SCREEN(map->Map()->verticalScrollBar());
        // Room for the counters still: the map keeps a sensible part of the window.
        QVERIFY(map->Map()->viewport()->height() > map->height() / 2);
    }

    void escapeClosesTheMap()
    {
        QTest::keyClick(&w_->form, Qt::Key_M, Qt::ControlModifier);
        auto* map = w_->form.findChild<MapWindow*>(QStringLiteral("MapForm"));
        QVERIFY(map);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(map));
        QTest::keyClick(map->Map(), Qt::Key_Tab);
        QCOMPARE(w_->form.CurSlot(), qint16(2));
        QTest::keyClick(map->Map(), Qt::Key_Escape);
        QTRY_VERIFY(!map->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&w_->form));
        // Nothing changed by it.
        QCOMPARE(w_->form.History()->count(), 0);
    }

    void checkDialogLiesOnTheScreenAndEscapeClosesIt()
    {
        QRect at, room;
        int rows = 0;
        auto run = whenShown<CheckDialog>([&](CheckDialog* d) {
            QVERIFY(QTest::qWaitForWindowExposed(d));
            at = d->frameGeometry();
            room = screenRoom(d);
            rows = d->findChild<QTreeWidget*>(QStringLiteral("FindingList"))->topLevelItemCount();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::keyClick(&w_->form, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(run->shown);
        QVERIFY2(!run->leftOpen, "Escape left the check open");
        QVERIFY(rows > 0);
        QVERIFY2(room.contains(at), qPrintable(describe(at) + QStringLiteral(" on ") + describe(room)));
    }

    void compareDialogLiesOnTheScreenAndEscapeClosesIt()
    {
        const QString other = home_->writeGame(QStringLiteral("GAME02.SAV"), game(9));
        QRect at, room;
        QStringList rows;
        auto run = whenShown<CompareDialog>([&](CompareDialog* d) {
            QVERIFY(QTest::qWaitForWindowExposed(d));
            at = d->frameGeometry();
            room = screenRoom(d);
            auto* list = d->findChild<QTreeWidget*>(QStringLiteral("DiffList"));
            // The unit that differs; the current unit takes its class's
            // movement when the comparison commits it.
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(1) == QLatin1String("2"))
                    rows << list->topLevelItem(i)->text(1) + u'|' + list->topLevelItem(i)->text(3) + u'|' + list->topLevelItem(i)->text(4) + u'|' +
                            list->topLevelItem(i)->text(5);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        FileDialog::queuePath(other);
        QTest::keyClick(&w_->form, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(run->shown);
        QVERIFY2(!run->leftOpen, "Escape left the comparison open");
        QVERIFY2(rows == QStringList{QStringLiteral("2|strength|40|9")}, qPrintable(rows.join(u'\n')));
        QVERIFY2(room.contains(at), qPrintable(describe(at) + QStringLiteral(" on ") + describe(room)));
    }

    void historyPanelLiesOnTheScreenAndEscapeClosesIt()
    {
        w_->KillUnit1->trigger();
        w_->form.findChild<QAction*>(QStringLiteral("History1"))->trigger();
        auto* panel = w_->form.findChild<QWidget*>(QStringLiteral("HistoryPanel"));
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowActive(panel));
        QVERIFY2(screenRoom(panel).contains(panel->frameGeometry()), qPrintable(describe(panel->frameGeometry())));
        QTest::keyClick(panel->findChild<QWidget*>(QStringLiteral("HistoryView")), Qt::Key_Escape);
        QTRY_VERIFY(!panel->isVisible());
    }

    // A step of a unit with a name of full length is shown whole, without
    // scrolling sideways, also when the panel was shown before the step.
    void historyPanelShowsEachStepWhole()
    {
        w_->form.findChild<QAction*>(QStringLiteral("History1"))->trigger();
        auto* panel = w_->form.findChild<QWidget*>(QStringLiteral("HistoryPanel"));
        QVERIFY(panel);
        panel->close();
        activate(&w_->form);
        QTest::keyClick(&w_->form, Qt::Key_M, Qt::ControlModifier);
        auto* map = w_->form.findChild<MapWindow*>(QStringLiteral("MapForm"));
        QVERIFY(map);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(map));
        clickEntry(w_->AxisLB, 2);
        QCOMPARE(w_->form.CurSlot(), qint16(2));
        for (int i = 0; i < 3; ++i) QTest::keyClick(map->Map(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(w_->form.History()->count(), 3);
        QVERIFY(w_->form.History()->text(2).contains(QLatin1String(longName)));

        w_->form.findChild<QAction*>(QStringLiteral("History1"))->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        auto* view = panel->findChild<QAbstractItemView*>(QStringLiteral("HistoryView"));
        QVERIFY(view);
        QTRY_COMPARE(view->horizontalScrollBar()->maximum(), 0);
        QVERIFY2(screenRoom(panel).contains(panel->frameGeometry()), qPrintable(describe(panel->frameGeometry())));
    }

    // The map's Edit menu names the step that Undo and Redo take back or do
    // again, as the main window's does.
    void mapEditMenuNamesTheStep()
    {
        QTest::keyClick(&w_->form, Qt::Key_M, Qt::ControlModifier);
        auto* map = w_->form.findChild<MapWindow*>(QStringLiteral("MapForm"));
        QVERIFY(map);
        QAction* undo = map->findChild<QAction*>(QStringLiteral("MapUndoChange1"));
        QAction* redo = map->findChild<QAction*>(QStringLiteral("MapRedoChange1"));
        QVERIFY(undo && redo);
        QCOMPARE(undo->text(), QStringLiteral("Undo &Change"));
        QTest::keyClick(map->Map(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(undo->text(), QStringLiteral("U&ndo Position of Scouts: 4,5 \u2192 5,5"));
        QCOMPARE(undo->text(), w_->form.findChild<QAction*>(QStringLiteral("UndoChange1"))->text());
        undo->trigger();
        QCOMPARE(w_->form.Document().Unit(1).XCoord(), quint16(4));
        QCOMPARE(undo->text(), QStringLiteral("Undo &Change"));
        QCOMPARE(redo->text(), QStringLiteral("&Redo Position of Scouts: 4,5 \u2192 5,5"));
        QCOMPARE(redo->text(), w_->form.findChild<QAction*>(QStringLiteral("RedoChange1"))->text());
    }

private:
    std::unique_ptr<Home> home_;
    std::unique_ptr<WindowUnderTest> w_;
    QString path_;
};

QTEST_MAIN(TestViewsOnScreen)
#include "tst_views_onscreen.moc"
