// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The classic light look the editor is designed in: grey faces, white fields,
// black text and frames, navy selection. The editor's windows and dialogs
// keep it whatever the desktop's colours are (a dark desktop would otherwise
// leave the blue labels and the glyphs' black outlines unreadable).

#include <QColor>
#include <QPalette>

class QApplication;
class QWidget;

namespace tarvik {

// The light palette: every role set in every colour group, so that no colour
// of the desktop's palette shows through.
QPalette ClassicPalette();

// Gives the application the light palette, and makes every window take it
// (with readable fixed colours, see ApplyClassicLook) each time it is shown.
// Call once at start, before the first window is made; later calls only set
// the palette again.
void ApplyClassicLook(QApplication& app);

// Gives a window the light palette; its controls inherit it. A text colour
// that one of its controls fixed for itself (the blue and red texts) and that
// reads at less than MinContrast against the control's background is made
// darker, keeping its hue, until it reads at MinContrast.
void ApplyClassicLook(QWidget* window);

// The least contrast ratio of a text against its background.
inline constexpr double MinContrast = 4.5;

// The contrast ratio of two colours, 1 to 21, from their relative luminance
// as the accessibility guidelines define it.
double ContrastRatio(const QColor& a, const QColor& b);

// `text`, or the nearest colour of the same hue darker (on a light
// background) or lighter (on a dark one) that reads at `ratio` against
// `background`.
QColor LegibleOn(const QColor& text, const QColor& background, double ratio = MinContrast);

} // namespace tarvik
