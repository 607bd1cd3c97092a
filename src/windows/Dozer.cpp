// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Dozer.h"

#include "core/Errors.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace tarvik {

namespace {
// How long before the end of a doze its last sleep ends.
constexpr qint64 kSpinNsecs = 200000;
} // namespace

TDozer::TDozer(QObject* owner) : QObject(owner)
{
    Timer = new QTimer(this);
    // A coarse timer may fire a little early, and an early tick does not end
    // the doze: the next one would come a whole interval later.
    Timer->setTimerType(Qt::PreciseTimer);
    connect(Timer, &QTimer::timeout, this, &TDozer::TimerTick);
    FinishTimer = new QTimer(this);
    FinishTimer->setTimerType(Qt::PreciseTimer);
    FinishTimer->setSingleShot(true);
    connect(FinishTimer, &QTimer::timeout, this, &TDozer::FinalTick);
}

TDozer::~TDozer()
{
    delete Timer;
    Timer = nullptr;
    delete FinishTimer;
    FinishTimer = nullptr;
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
    // The doze ends at its first tick not before DozeLength.
    const qint64 ticks = FDozeLength == 0 ? 1 : (qint64(FDozeLength) + period - 1) / period;
    FinalStep = ticks * StepsPerTick;
    StepMs = step;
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
    if (FinalStep == 1) StartFinish();
    // Every round handles what is waiting and then sleeps until the next
    // event (the timer's tick at the latest), so paint events of every window
    // are handled and the processor is idle in between.
    while (!WokenUp)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    Dozing = false;
    emit OnWakeUp(this);
}

// The event loop's wait ends on whole milliseconds, so a timer's tick comes
// up to a millisecond late. The final step is therefore not left to the
// repeating timer: after the step before it, a single shot is set a
// millisecond or two early, and the little that is left is slept away but
// for its last fifth of a millisecond, which is waited out on the clock, so
// the doze ends on its schedule.
void TDozer::StartFinish()
{
    Timer->stop();
    const qint64 due = FinalStep * StepMs * 1000000;
    const qint64 left = due - StartTick.nsecsElapsed();
    FinishTimer->start(int(qMax<qint64>(0, left / 1000000 - 1)));
}

void TDozer::TimerTick()
{
    ++Steps;
    if (Steps + 1 >= FinalStep) StartFinish();
    if (Steps % StepsPerTick != 0) return;
    emit OnTimer(this);
    // A tick that finds the length reached (a length made shorter while
    // the doze runs) ends it.
    if (StartTick.elapsed() >= qint64(FDozeLength)) End();
}

void TDozer::FinalTick()
{
    if (WokenUp || !StartTick.isValid()) return;
    const qint64 due = FinalStep * StepMs * 1000000;
    // A sleep ends late by the system's timer slack and the time the
    // thread takes to run again (a tenth of a millisecond, more on a busy
    // machine): it ends a little before the schedule, and the last few
    // microseconds are waited out on the clock.
    const qint64 left = due - StartTick.nsecsElapsed();
    if (left > kSpinNsecs) std::this_thread::sleep_for(std::chrono::nanoseconds(left - kSpinNsecs));
    while (StartTick.nsecsElapsed() < due) {
    }
    Steps = FinalStep;
    emit OnTimer(this);
    if (StartTick.elapsed() >= qint64(FDozeLength)) {
        End();
        return;
    }
    // The length was made longer while the doze ran: it goes on, tick by
    // tick on the same schedule, to the first tick not before the new end.
    const qint64 period = StepMs * StepsPerTick;
    FinalStep = (qint64(FDozeLength) + period - 1) / period * StepsPerTick;
    if (Steps + 1 >= FinalStep) StartFinish();
    else Timer->start();
}

void TDozer::End()
{
    Timer->stop();
    FinishTimer->stop();
    LastDoze = StartTick.nsecsElapsed();
    WokenUp = true;
}

} // namespace tarvik
