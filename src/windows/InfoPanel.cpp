// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/InfoPanel.h"

#include <QPainter>

namespace tarvik {

InfoPanel::InfoPanel(QWidget* parent) : QFrame(parent)
{
    // QFrame draws no edge of its own here, since paintEvent paints all three rings itself.
    setFrameStyle(QFrame::NoFrame);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // A child of a disabled window is disabled too and would fill itself from the disabled
    // colours; copying the active Button colour keeps the panel looking the same.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Button, pal.color(QPalette::Active, QPalette::Button));
    setPalette(pal);
    // Border and both bevels take three pixels on each side.
    setContentsMargins(3, 3, 3, 3);
}

void InfoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    QRect r = rect();
    // Each call draws one ring along r and then shrinks r by a pixel, so the order of the calls is
    // the order from the outside in. A 266 by 95 panel keeps 260 by 89 inside the three rings. The
    // second colour is drawn last and wins the top right and bottom left corners.
    auto bevel = [&](const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    };
    bevel(Qt::black, Qt::black);                               // single-line border
    const QColor light = pal.color(QPalette::Active, QPalette::Light);
    const QColor dark = pal.color(QPalette::Active, QPalette::Dark);
    bevel(light, dark);  // raised outer bevel
    bevel(dark, light);  // lowered inner bevel
}

} // namespace tarvik
