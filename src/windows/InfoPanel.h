// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bevelled panel of the notice window.

#include <QFrame>

namespace tarvik {

// The panel that fills the window: a single-line border, a raised outer and a
// lowered inner bevel.
class InfoPanel : public QFrame {
    Q_OBJECT
public:
    explicit InfoPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarvik
