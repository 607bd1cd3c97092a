// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small borderless window that shows two texts for a minimum time: the
// splash while the editor starts and the notice while a saved game is
// written. The minimum time comes from TDozer.

#include "tarvik/Version.h"

#include "windows/Dozer.h"
#include "windows/InfoLabel.h"
#include "windows/InfoPanel.h"

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

namespace tarvik {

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
    // The same, and `whileShown` runs inside the wait: in the first round
    // after the window has been painted on the screen, or at the end of the
    // wait when the window system never said so. ShowInfo returns once both
    // the wait and `whileShown` have ended; an error thrown by `whileShown`
    // ends ShowInfo, after the wait.
    void ShowInfo(const QString& Title, const QString& Text, quint16 Duration,
                  const std::function<void()>& whileShown);

    InfoPanel* Panel1 = nullptr;
    InfoLabel* Label1 = nullptr;
    InfoLabel* FileLabel = nullptr;
    TDozer* Dozer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the work handed to ShowInfo, once.
    void runWhileShown();

    std::function<void()> whileShown_;
    std::exception_ptr whileShownError_;
};

// The texts of the start-up splash.
inline constexpr const char* kSplashTitle = "Loading\rTarvik Editor " TARVIK_VERSION;
inline constexpr const char* kSplashCredit = "Made by the Tarvik Editor team";
inline constexpr quint16 kSplashDuration = 1000;

} // namespace tarvik
