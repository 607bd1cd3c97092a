// SPDX-License-Identifier: GPL-3.0-or-later
// The splash and progress window and its dozer: how long a doze lasts, which
// events it sends, that the application goes on painting and handling events
// meanwhile without keeping the processor busy, and what the window shows.

#include "gui/CommandGuard.h"
#include "support/Screenshots.h"
#include "support/TestEnv.h"
#include "windows/InfoForm.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <QTimer>
#include <QWindow>

#include <ctime>
#include <thread>

using namespace tarvik;

namespace {

// CPU time, user and system, that all threads of the process have used. It stands still while they
// sleep, so a reading taken before and after a doze tells waiting from spinning, whatever the wall
// clock says.
double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Records, in order and with the time since the doze began, what the dozer
// reports.
struct DozeLog {
    // Not started by the constructor: the test starts it just before Doze(), since elapsed() means
    // nothing on a timer that was never started.
    QElapsedTimer clock;
    QList<qint64> ticks;
    QList<qint64> wakeUps;
    // Stays true once set. It relies on wakeUps being cleared before another doze, as an entry
    // left from the last one makes the next tick look late.
    bool tickAfterWakeUp = false;
    // The handlers capture this object's address and stay connected as long as the dozer lives, so
    // the log must neither move nor end while the dozer can still send events.
    explicit DozeLog(TDozer& dozer)
    {
        QObject::connect(&dozer, &TDozer::OnTimer, [this](QObject*) {
            if (!wakeUps.isEmpty())
                tickAfterWakeUp = true;
            ticks << clock.elapsed();
        });
        QObject::connect(&dozer, &TDozer::OnWakeUp, [this](QObject*) { wakeUps << clock.elapsed(); });
    }
};

// Counts paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Counted as the event is delivered, before the widget has handled it.
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints itself as usual.
        return false;
    }
};

// Pixel positions in the image, all four inclusive: bottom and right are the last dark row and
// column, not one past them.
struct Band {
    int top, bottom, left, right;
};

// The horizontal bands of dark pixels (lines of text) in a picture.
QList<Band> textBands(const QImage& image)
{
    QList<Band> bands;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        // -1 stands for a row without a dark pixel. The first dark pixel sets left, and every
        // later one moves right.
        int left = -1, right = -1;
        for (int x = 0; x < image.width(); ++x) {
            // Grey runs from 0 (black) to 255 (white). The paler edge pixels of smoothed letters
            // do not count, so a margin can be a pixel or so off.
            if (qGray(image.pixel(x, y)) < 100) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        // Dark rows next to each other join into one band, and a single light row ends it. Dark
        // rows 3 to 10 and 14 to 20 give two bands, the first with top 3 and bottom 10.
        if (left >= 0) {
            if (!inBand)
                bands << Band{y, y, left, right};
            // There is a last band here in either case: the one just added, or the one the row
            // above belonged to.
            Band& b = bands.last();
            b.bottom = y;
            b.left = qMin(b.left, left);
            b.right = qMax(b.right, right);
        }
        inBand = left >= 0;
    }
    return bands;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot with a twin ending in
// _data runs once per row of that table, each time with newly built dozers and forms.
class TestInfo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::scriptDialogs(); }

    // Each row gives a start state, one change and the values expected of both properties. The
    // rule behind them: a length other than 0 caps the interval, whichever of the two is set, and
    // a length of 0 caps nothing.
    void clamping_data()
    {
        QTest::addColumn<int>("startLength");
        QTest::addColumn<int>("startInterval");
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("interval");

        QTest::newRow("interval above length is lowered") << 1000 << 0 << "Interval" << 5000 << 1000 << 1000;
        QTest::newRow("interval below length is kept") << 1000 << 0 << "Interval" << 250 << 1000 << 250;
        QTest::newRow("interval with no length is kept") << 0 << 0 << "Interval" << 5000 << 0 << 5000;
        QTest::newRow("length 0 keeps interval") << 1000 << 1000 << "DozeLength" << 0 << 0 << 1000;
        QTest::newRow("shorter length lowers interval") << 1000 << 1000 << "DozeLength" << 500 << 500 << 500;
        QTest::newRow("longer length keeps interval") << 1000 << 250 << "DozeLength" << 3000 << 3000 << 250;
        // The interval of 5000 is accepted while there is no length; setting the length to 2000
        // then pulls it down to 2000.
        QTest::newRow("length below interval set with no length")
            << 0 << 5000 << "DozeLength" << 2000 << 2000 << 2000;
        // 65535 is the largest quint16, so the casts in the test lose nothing.
        QTest::newRow("largest values") << 65535 << 0 << "Interval" << 65535 << 65535 << 65535;
    }

    void clamping()
    {
        QFETCH(int, startLength);
        QFETCH(int, startInterval);
        QFETCH(QString, property);
        QFETCH(int, value);
        QFETCH(int, length);
        QFETCH(int, interval);

        TDozer dozer;
        // Interval first, so that a start length of 0 keeps any interval.
        dozer.SetInterval(quint16(startInterval));
        dozer.SetDozeLength(quint16(startLength));
        // Makes sure the start state was not clamped already. A new row therefore needs a start
        // length of 0 or one no shorter than its start interval.
        QCOMPARE(dozer.Interval(), quint16(startInterval));

        // Any name other than "Interval" sets the length, so a misspelt property in a row would go
        // unnoticed here.
        if (property == "Interval")
            dozer.SetInterval(quint16(value));
        else
            dozer.SetDozeLength(quint16(value));
        QCOMPARE(dozer.DozeLength(), quint16(length));
        QCOMPARE(dozer.Interval(), quint16(interval));
        // The properties are the same through Qt's property system.
        QCOMPARE(dozer.property("DozeLength").toInt(), length);
        QCOMPARE(dozer.property("Interval").toInt(), interval);
    }

    // With no interval the length itself is the period, which gives one tick at the end. An
    // interval without a length still gives one tick.
    void dozeTimingAndEvents_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("minTicks");
        QTest::addColumn<int>("maxTicks");

        QTest::newRow("one tick per doze") << 1000 << 0 << 1 << 1;
        // On schedule the ticks come at 250, 500, 750 and 1000 ms. As few as two are accepted, for
        // a machine too busy to deliver each one.
        QTest::newRow("ticks every 250 ms") << 1000 << 250 << 2 << 4;
        QTest::newRow("interval equal to length") << 300 << 300 << 1 << 1;
        QTest::newRow("no length, ticks once") << 0 << 200 << 1 << 1;
    }

    void dozeTimingAndEvents()
    {
        QFETCH(int, length);
        QFETCH(int, interval);
        QFETCH(int, minTicks);
        QFETCH(int, maxTicks);

        TDozer dozer;
        dozer.SetDozeLength(quint16(length));
        dozer.SetInterval(quint16(interval));
        DozeLog log(dozer);

        // Other events of the application are handled while the doze waits.
        bool otherTimerRan = false;
        // 50 ms is shorter than the shortest wait in the table, 200 ms, so this has to run inside
        // Doze() and not after it.
        QTimer::singleShot(50, [&] { otherTimerRan = true; });

        log.clock.start();
        dozer.Doze();
        const qint64 elapsed = log.clock.elapsed();

        QVERIFY2(elapsed >= length, qPrintable(QString::number(elapsed)));
        // The larger value counts because a doze without a length lasts one interval: with 0 and
        // 200 the limit is 1700 ms.
        QVERIFY2(elapsed < qMax(length, interval) + 1500, qPrintable(QString::number(elapsed)));
        QVERIFY(otherTimerRan);
        QVERIFY2(log.ticks.size() >= minTicks && log.ticks.size() <= maxTicks,
                 qPrintable(QString::number(log.ticks.size())));
        QCOMPARE(log.wakeUps.size(), 1);
        // Both times are whole milliseconds, so the wake-up may carry the same time as the last
        // tick.
        QVERIFY(log.wakeUps.first() >= log.ticks.last());
        QVERIFY(!dozer.IsDozing());

        // The dozer is idle afterwards: no tick arrives once the doze ended.
        QTest::qWait(qMax(length, interval) + 100);
        QVERIFY(!log.tickAfterWakeUp);
        QCOMPARE(log.wakeUps.size(), 1);

        // A second doze runs as the first did.
        log.ticks.clear();
        // Without this the old entry would make the count below 2.
        log.wakeUps.clear();
        log.clock.restart();
        dozer.Doze();
        QVERIFY(log.clock.elapsed() >= length);
        QCOMPARE(log.wakeUps.size(), 1);
    }

    // The doze ends on its schedule: never before its length from the start
    // of its timer, and late by the system's timer slack only, not by the
    // event loop's whole milliseconds (a loaded machine gets room).
    void dozeEndsOnSchedule_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("interval");
        // Exact here, unlike the range in dozeTimingAndEvents: a tick lost or doubled fails the
        // row.
        QTest::addColumn<int>("ticks");
        QTest::newRow("a second") << 1000 << 0 << 1;
        QTest::newRow("a second, ticks every 250 ms") << 1000 << 250 << 4;
        QTest::newRow("53 ms, no step divides it") << 53 << 0 << 1;
        QTest::newRow("7 ms") << 7 << 0 << 1;
        // The doze ends on the first tick at or past its length. Ticks come at 300, 600, 900 and
        // 1200 ms, so it takes four and lasts 1200 ms, not 1000.
        QTest::newRow("1000 ms, ticks every 300 ms") << 1000 << 300 << 4;
    }
    void dozeEndsOnSchedule()
    {
        QFETCH(int, length);
        QFETCH(int, interval);
        QFETCH(int, ticks);
        TDozer dozer;
        dozer.SetDozeLength(quint16(length));
        dozer.SetInterval(quint16(interval));
        // -1 means that no doze has finished yet.
        QCOMPARE(dozer.LastDozeNsecs(), qint64(-1));
        DozeLog log(dozer);
        log.clock.start();
        qint64 best = std::numeric_limits<qint64>::max();
        // Every round must last long enough, but only the best one has to be punctual, so a single
        // disturbed round does not fail the test.
        for (int round = 0; round < 3; ++round) {
            // Only the ticks are cleared. The wake-ups pile up over the rounds, so tickAfterWakeUp
            // says nothing in this test.
            log.ticks.clear();
            dozer.Doze();
            QCOMPARE(log.ticks.size(), ticks);
            // The last tick is the one that ends it: the first not before
            // the length.
            const qint64 period = interval ? interval : length;
            // In nanoseconds: four ticks of 300 ms make 1,200,000,000. The product is taken in 64
            // bits because longer dozes would overflow an int.
            QVERIFY(dozer.LastDozeNsecs() >= qint64(ticks) * period * 1000000);
            best = qMin(best, dozer.LastDozeNsecs() - qint64(ticks) * period * 1000000);
        }
        qInfo("late by %.3f ms at best", double(best) / 1e6);
        QVERIFY2(best < 20 * 1000000, qPrintable(QString::number(double(best) / 1e6)));
    }

    // A length changed while the doze runs (by a tick's handler) moves its
    // end, and the application's events go on being handled meanwhile.
    void lengthChangedWhileDozing_data()
    {
        QTest::addColumn<int>("newLength");
        QTest::addColumn<int>("ticks");
        // The interval stays 100 ms, so a length of 700 ends on the seventh tick.
        QTest::newRow("made longer") << 700 << 7;
        // The change comes with the tick at 100 ms. The next one, at 200 ms, is the first past 150
        // and ends the doze.
        QTest::newRow("made shorter") << 150 << 2;
    }
    void lengthChangedWhileDozing()
    {
        QFETCH(int, newLength);
        QFETCH(int, ticks);
        TDozer dozer;
        dozer.SetDozeLength(300);
        dozer.SetInterval(100);
        DozeLog log(dozer);
        // Connected after the log's own handler and so called after it: the current tick is
        // already counted, and a size of 1 means the first tick.
        QObject::connect(&dozer, &TDozer::OnTimer, [&](QObject*) {
            if (log.ticks.size() == 1) dozer.SetDozeLength(quint16(newLength));
        });
        int otherTimers = 0;
        QTimer other;
        QObject::connect(&other, &QTimer::timeout, [&] { ++otherTimers; });
        other.start(20);
        log.clock.start();
        dozer.Doze();
        QCOMPARE(log.ticks.size(), ticks);
        QVERIFY2(dozer.LastDozeNsecs() >= qint64(newLength) * 1000000, qPrintable(QString::number(dozer.LastDozeNsecs())));
        QVERIFY2(log.clock.elapsed() < newLength + 1000, qPrintable(QString::number(log.clock.elapsed())));
        // A third of the timeouts due is enough on a loaded machine: 700 / 20 / 3 gives 11, and
        // 150 / 20 / 3 gives 2 in whole numbers.
        QVERIFY2(otherTimers >= newLength / 20 / 3, qPrintable(QString::number(otherTimers)));
    }

    // With neither length nor interval set there is no tick at all, yet the wake-up is still sent
    // once, so a handler waiting for it is not left out.
    void zeroDozeReturnsAtOnce()
    {
        TDozer dozer;
        DozeLog log(dozer);
        log.clock.start();
        dozer.Doze();
        QVERIFY2(log.clock.elapsed() < 100, qPrintable(QString::number(log.clock.elapsed())));
        QVERIFY(log.ticks.isEmpty());
        QCOMPARE(log.wakeUps.size(), 1);
    }

    void dozeDoesNotSpin()
    {
        TDozer dozer;
        dozer.SetDozeLength(1000);
        const double cpuBefore = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        dozer.Doze();
        const double cpu = processCpuSeconds() - cpuBefore;
        QVERIFY(clock.elapsed() >= 1000);
        // A loop that polled without sleeping would use close to a full second of processor time.
        QVERIFY2(cpu < 0.3, qPrintable(QStringLiteral("CPU seconds during a 1 s doze: %1").arg(cpu)));
    }

    void dozeWithoutTimersFailsInsteadOfHanging()
    {
        // A thread without an event loop cannot run timers: the doze reports
        // the missing timer rather than waiting for a tick that never comes.
        QString error;
        bool returned = false;
        std::thread worker([&] {
            // Built inside the worker because a QObject's timers belong to the thread the object
            // lives in.
            TDozer dozer;
            dozer.SetDozeLength(100);
            try {
                dozer.Doze();
            } catch (const AppError& e) {
                error = e.message();
            }
            returned = true;
        });
        // Joining first also makes it sound to read error and returned, which the worker wrote.
        worker.join();
        QVERIFY(returned);
        QCOMPARE(error, QStringLiteral("Not enough timers available"));
    }

    void showInfoWaitsWithBothTextsPainted_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("duration");

        QTest::newRow("start-up") << QString::fromLatin1(kSplashTitle)
                                  << QString::fromLatin1(kSplashCredit) << int(kSplashDuration);
        QTest::newRow("saving") << "Wait..." << "Saving file /tmp/SAVE01.SAV" << 1000;
        QTest::newRow("short") << "Wait..." << "x" << 300;
    }

    void showInfoWaitsWithBothTextsPainted()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, duration);

        TInfoForm form;
        PaintCounter titlePaints, textPaints;
        // The filters go in before the form is first shown, so that its very first paint is
        // counted too.
        form.Label1->installEventFilter(&titlePaints);
        form.FileLabel->installEventFilter(&textPaints);

        QElapsedTimer clock;
        clock.start();
        form.ShowInfo(title, text, quint16(duration));
        QVERIFY(clock.elapsed() >= duration);

        QVERIFY(form.isVisible());
        QCOMPARE(form.Label1->text(), title);
        QCOMPARE(form.FileLabel->text(), text);
        QVERIFY(titlePaints.paints > 0);
        QVERIFY(textPaints.paints > 0);
        QCOMPARE(form.Dozer1->DozeLength(), quint16(duration));
    }

    // The work handed to ShowInfo runs once, inside the wait, after both
    // texts have been painted; an error of the work comes out of ShowInfo
    // once the wait is over.
    void showInfoRunsTheWorkWhileShown_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("work") << false;
        QTest::newRow("work that fails") << true;
    }

    void showInfoRunsTheWorkWhileShown()
    {
        QFETCH(bool, fails);
        constexpr int duration = 400;
        TInfoForm form;
        PaintCounter titlePaints, textPaints;
        form.Label1->installEventFilter(&titlePaints);
        form.FileLabel->installEventFilter(&textPaints);
        int runs = 0;
        qint64 ranAt = -1;
        bool shown = false;
        bool painted = false;
        bool dozing = false;
        QElapsedTimer clock;
        clock.start();
        QString error;
        try {
            form.ShowInfo(QStringLiteral("Loading"), QStringLiteral("x"), quint16(duration), [&] {
                ++runs;
                ranAt = clock.elapsed();
                // windowHandle() is null until the native window has been created, hence the test
                // before isExposed().
                shown = form.isVisible() && form.windowHandle() && form.windowHandle()->isExposed();
                // Taken while the work runs: counts read after ShowInfo returns could not show
                // that the painting came first.
                painted = titlePaints.paints > 0 && textPaints.paints > 0;
                dozing = form.Dozer1->IsDozing();
                if (fails) throw AppError(QStringLiteral("the work failed"));
            });
        } catch (const AppError& e) {
            error = e.message();
        }
        // Holds for the failing row as well: the error does not cut the wait short.
        QVERIFY(clock.elapsed() >= duration);
        QCOMPARE(runs, 1);
        QVERIFY(shown);
        QVERIFY(painted);
        QVERIFY(dozing);
        QVERIFY2(ranAt < duration, qPrintable(QString::number(ranAt)));
        QCOMPARE(error, fails ? QStringLiteral("the work failed") : QString());
        // Nothing of it is left for a later wait.
        form.ShowInfo(QStringLiteral("Wait..."), QStringLiteral("y"), 50);
        QCOMPARE(runs, 1);
    }

    void formLooks()
    {
        TInfoForm form;
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form.objectName(), QStringLiteral("InfoForm"));
        // The length the form starts with, read before ShowInfo replaces it with its own duration.
        QCOMPARE(form.findChild<QObject*>("Dozer1")->property("DozeLength").toInt(), 3000);
        QVERIFY(form.findChild<QWidget*>("Panel1"));

        form.ShowInfo(QString::fromLatin1(kSplashTitle), QString::fromLatin1(kSplashCredit), 200);
        QCOMPARE(form.size(), QSize(266, 95));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centres are whole pixels, so odd and even sizes can differ by one without the window
        // being out of place.
        QVERIFY(qAbs(form.frameGeometry().center().x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(form.frameGeometry().center().y() - screen.center().y()) <= 2);
        QVERIFY(form.Label1->font().bold());
        QVERIFY(form.FileLabel->font().bold());
        // Leaves at least the form's last pixel row free: with a height of 95 that row is 94, and
        // the label may reach 93.
        QVERIFY(form.FileLabel->geometry().bottom() < form.height() - 1);
        QVERIFY(form.Label1->geometry().bottom() < form.FileLabel->geometry().top());
        QVERIFY(test::keepScreenshot(form.grab().toImage(), "tarvik-info-splash"));
    }

    void noticeOfADisabledWindowLooksTheSame()
    {
        // The main window disables itself while it saves; the notice it
        // shows as its child must still be readable.
        QImage looks[2];
        for (bool enabled : {true, false}) {
            QWidget owner;
            owner.resize(300, 200);
            owner.show();
            // Declared after its parent and so destroyed before it, which keeps the owner from
            // deleting a form that lives on the stack.
            TInfoForm form(&owner);
            owner.setEnabled(enabled);
            form.ShowInfo(QStringLiteral("Wait..."), QStringLiteral("Saving file /tmp/A.SAV"), 0);
            // Confirms that the owner's state has reached the form; otherwise the pictures could
            // match without a disabled notice ever being drawn.
            QCOMPARE(form.isEnabled(), enabled);
            looks[enabled ? 0 : 1] = form.grab().toImage();
        }
        QCOMPARE(looks[1], looks[0]);
    }

    void textLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");

        QTest::newRow("one line") << "Wait..." << 1;
        QTest::newRow("carriage return") << "Loading\rTarvik Editor 1.02" << 2;
        // The pair counts as one line break; taken as two it would leave an empty line between the
        // texts.
        QTest::newRow("CR LF") << "Loading\r\nTarvik Editor 1.02" << 2;
        QTest::newRow("long word is broken, not cut")
            << "/home/player/games/tarvik/saves/SAVEGAME01.SAV" << 2;
    }

    void textLines()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);

        TInfoForm form;
        form.ShowInfo(text, text, 0);
        for (InfoLabel* label : {form.Label1, form.FileLabel}) {
            const QImage image = label->grab().toImage();
            const QList<Band> bands = textBands(image);
            // Counting bands works because light rows separate the lines of text.
            QCOMPARE(bands.size(), lines);
            for (const Band& band : bands) {
                // Centred and inside the label.
                const int leftMargin = band.left;
                // Light columns to the right of the text: in an image 200 wide with its last dark
                // column at 158 there are 41.
                const int rightMargin = image.width() - 1 - band.right;
                QVERIFY2(qAbs(leftMargin - rightMargin) <= 3,
                         qPrintable(QStringLiteral("%1 / %2").arg(leftMargin).arg(rightMargin)));
            }
            // Text cut off at the lower edge would leave dark pixels in the last row.
            QVERIFY(bands.last().bottom < image.height() - 1);
        }
    }
};

QTEST_MAIN(TestInfo)
#include "tst_info.moc"
