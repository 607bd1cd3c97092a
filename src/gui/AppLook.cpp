// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/AppLook.h"

#include <QApplication>
#include <QProxyStyle>

namespace tarvik {

namespace {

// The application's style with one hint changed: the buttons of message
// boxes and button boxes carry no icon.
class PlainButtonsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QFont WindowFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(12);
    return font;
}

void ApplyApplicationLook(QApplication& app)
{
    // The proxy takes the style in use as its base (it owns it from here on).
    app.setStyle(new PlainButtonsStyle(QApplication::style()->name()));
    // After the style: setting a style fills the fonts of menus, message
    // boxes and other kinds of widget from the platform theme again (on
    // Windows the system's dialog font), and a font set without a class
    // name replaces all of them.
    QApplication::setFont(WindowFont());
}

} // namespace tarvik
