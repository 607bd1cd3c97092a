#pragma once
// Small helpers shared by the settings dialogs: controls placed at fixed
// positions of the client area, the dialogs' font, centring on the screen.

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

// The dialogs' font: MS Sans Serif at 12 pixels. Where it is missing, Arial
// (or its metric twin) comes next: its widths are close to those the
// dialogs were laid out for, unlike the wide default sans font that would
// otherwise stand in.
inline QFont dialogFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans")});
    font.setPixelSize(12);
    return font;
}

// A fixed-size dialog frame with the given client area, centred on the screen.
inline void setupDialogFrame(QWidget* window, int clientWidth, int clientHeight)
{
    window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFont(dialogFont());
    window->setFixedSize(clientWidth, clientHeight);
}

inline void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area(QPoint(0, 0), window->size());
    area.moveCenter(screen->availableGeometry().center());
    window->move(area.topLeft());
}

} // namespace tarvik::form
