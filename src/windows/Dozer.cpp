// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Dozer.h"

#include "core/Errors.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tarvik {

TDozer::TDozer(QObject* owner) : QObject(owner)
{
    Timer = new QTimer(this);
    // A coarse timer may fire a little early, and an early tick does not end
    // the doze: the next one would come a whole interval later.
    Timer->setTimerType(Qt::PreciseTimer);
    connect(Timer, &QTimer::timeout, this, &TDozer::TimerTick);
}

TDozer::~TDozer()
{
    delete Timer;
    Timer = nullptr;
}

void TDozer::SetDozeLength(quint16 Value)
{
    if (Value == FDozeLength)
        return;
    FDozeLength = Value;
    ClampInterval();
}

void TDozer::SetInterval(quint16 Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    ClampInterval();
}

void TDozer::ClampInterval()
{
    if (FInterval > FDozeLength && FDozeLength > 0)
        FInterval = FDozeLength;
}

void TDozer::Doze()
{
    if (!Timer)
        return;
    // Nothing would ever tick: the doze has ended as soon as it began.
    if (FDozeLength == 0 && FInterval == 0) {
        WokenUp = true;
        emit OnWakeUp(this);
        return;
    }
    // The kernel lets a wait end late by a thousandth of its length (up to
    // 100 ms), so one wait of a second would end a millisecond late. The
    // timer therefore runs in steps of at most 50 ms that divide the
    // interval: a precise repeating timer keeps its steps on the schedule
    // of its start, each late by microseconds only, and every so many steps
    // make one tick as seen from outside.
    const int period = FInterval != 0 ? FInterval : FDozeLength;
    int step = period;
    for (int d = qMin(period, 50); d >= 10; --d) {
        if (period % d == 0) {
            step = d;
            break;
        }
    }
    StepsPerTick = period / step;
    Steps = 0;
    Timer->setInterval(step);
    StartTick.start();
    // Without a running timer (no event dispatcher in this thread, or the
    // window system refused one) no tick would ever end the doze.
    if (!QAbstractEventDispatcher::instance())
        throw AppError(tr("Not enough timers available"));
    Timer->start();
    if (!Timer->isActive() || Timer->timerId() <= 0) {
        Timer->stop();
        throw AppError(tr("Not enough timers available"));
    }
    WokenUp = false;
    Dozing = true;
    // Every round handles what is waiting and then sleeps until the next
    // event (the timer's tick at the latest), so paint events of every window
    // are handled and the processor is idle in between.
    while (!WokenUp)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    Dozing = false;
    emit OnWakeUp(this);
}

void TDozer::TimerTick()
{
    if (++Steps % StepsPerTick != 0) return;
    emit OnTimer(this);
    if (StartTick.isValid() && StartTick.elapsed() >= qint64(FDozeLength)) {
        WokenUp = true;
        Timer->stop();
    }
}

} // namespace tarvik
