// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A wait of a given length while the application goes on handling its
// events, so every window stays painted.

#include <QElapsedTimer>
#include <QObject>

class QTimer;

namespace tarvik {

// Waits DozeLength milliseconds while the event loop runs. During a doze the
// timer ticks every Interval milliseconds (every DozeLength when Interval is
// 0); OnTimer is emitted at each tick and OnWakeUp once when the doze ends.
// Whenever DozeLength is above 0, Interval is not above it.
class TDozer : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint16 DozeLength READ DozeLength WRITE SetDozeLength)
    Q_PROPERTY(quint16 Interval READ Interval WRITE SetInterval)

public:
    explicit TDozer(QObject* owner = nullptr);
    ~TDozer() override;

    quint16 DozeLength() const { return FDozeLength; }
    quint16 Interval() const { return FInterval; }
    void SetDozeLength(quint16 Value);
    void SetInterval(quint16 Value);

    // Returns once the doze has ended, never sooner than DozeLength
    // milliseconds after it began. A doze with DozeLength and Interval 0
    // returns at once. The thread sleeps between events; only the last
    // fifth of a millisecond of a doze is waited out on the clock.
    // Throws AppError("Not enough timers available") when no timer can run.
    void Doze();

    // True while Doze is waiting.
    bool IsDozing() const { return Dozing; }

    // How long the last doze took, from the start of its timer to its end,
    // in nanoseconds; -1 before the first.
    qint64 LastDozeNsecs() const { return LastDoze; }

signals:
    void OnTimer(QObject* Sender);
    void OnWakeUp(QObject* Sender);

private slots:
    void TimerTick();
    void FinalTick();

private:
    void ClampInterval();
    // The repeating timer gives way to FinishTimer before the final step.
    void StartFinish();
    void End();

    QTimer* Timer = nullptr;
    QTimer* FinishTimer = nullptr; // single shot, a little before the final step
    QElapsedTimer StartTick;  // monotonic: immune to the tick count wrapping
    bool WokenUp = true;
    bool Dozing = false;
    quint16 FInterval = 0;
    quint16 FDozeLength = 0;
    int StepsPerTick = 1; // the timer's steps that make one tick
    qint64 Steps = 0;     // steps of this doze so far
    qint64 FinalStep = 1; // the step of the tick that ends the doze
    qint64 StepMs = 0;
    qint64 LastDoze = -1;
};

} // namespace tarvik
