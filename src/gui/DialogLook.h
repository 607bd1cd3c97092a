// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look shared by the editor's dialogs and small windows: controls placed
// at fixed positions of the client area, the dialogs' font, the fixed dialog
// frame and centring on the screen.

#include <QFont>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace tarvik::form {

// Creates a child control named as the dialog's control and puts it at its
// place in the client area.
template <class W>
W* place(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// The dialogs' font: MS Sans Serif at 12 pixels. It is rarely installed, and
// a font that fontconfig substitutes for it is much wider than the one the
// dialogs were laid out for; Arial and its metric twin Liberation Sans come
// next, with widths close to the original.
inline QFont dialogFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans")});
    font.setPixelSize(12);
    return font;
}

// A fixed-size dialog frame with the given client area and the dialogs' font.
inline void setupDialogFrame(QWidget* window, int clientWidth, int clientHeight)
{
    window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFont(dialogFont());
    window->setFixedSize(clientWidth, clientHeight);
}

// Moves a top-level window so that its frame is centred in the free area of
// the given screen, or of the window's own screen (the primary one when it
// has none yet).
inline void centreOnScreen(QWidget* window, const QScreen* screen = nullptr)
{
    if (!screen) screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area(QPoint(0, 0), window->frameGeometry().size());
    area.moveCenter(screen->availableGeometry().center());
    window->move(area.topLeft());
}

} // namespace tarvik::form
