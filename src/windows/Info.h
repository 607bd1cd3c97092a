#pragma once
// The small borderless window that shows two texts for a minimum time: the
// splash while the editor starts and the notice while a saved game is
// written. The minimum time comes from TDozer, which waits while the
// application goes on handling its events, so every window stays painted.

#include "tarvik/Version.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QWidget>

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
    // returns at once. The thread sleeps between events; it never spins.
    // Throws AppError("Not enough timers available") when no timer can run.
    void Doze();

    // True while Doze is waiting.
    bool IsDozing() const { return Dozing; }

signals:
    void OnTimer(QObject* Sender);
    void OnWakeUp(QObject* Sender);

private slots:
    void TimerTick();

private:
    void ClampInterval();

    QTimer* Timer = nullptr;
    QElapsedTimer StartTick;  // monotonic: immune to the tick count wrapping
    bool WokenUp = true;
    bool Dozing = false;
    quint16 FInterval = 0;
    quint16 FDozeLength = 0;
};

// A label that wraps at word boundaries and breaks a word that is wider than
// the label (a long path) instead of cutting it off. Text() is the text as set.
class InfoLabel : public QLabel {
    Q_OBJECT
public:
    explicit InfoLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The panel that fills the window: a single-line border, a raised outer and a
// lowered inner bevel.
class InfoPanel : public QFrame {
    Q_OBJECT
public:
    explicit InfoPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TInfoForm : public QWidget {
    Q_OBJECT
public:
    // Without a parent the window belongs to the application, as at start-up;
    // with one it stays in front of that window.
    explicit TInfoForm(QWidget* parent = nullptr);
    ~TInfoForm() override;

    // Shows Title above Text (a carriage return in either starts a new line)
    // and returns after Duration milliseconds; the window is then still shown.
    // The caller hides or deletes the window when its work is done.
    void ShowInfo(const QString& Title, const QString& Text, quint16 Duration);

    InfoPanel* Panel1 = nullptr;
    InfoLabel* Label1 = nullptr;
    InfoLabel* FileLabel = nullptr;
    TDozer* Dozer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The texts of the start-up splash.
inline constexpr const char* kSplashTitle = "Loading\rTarvik Editor " TARVIK_VERSION;
inline constexpr const char* kSplashCredit = "Made by the Tarvik Editor team";
inline constexpr quint16 kSplashDuration = 1000;

} // namespace tarvik
