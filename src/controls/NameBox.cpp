// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/NameBox.h"

#include "controls/NumEditAccessible.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace tarvik {

// Sets up a line edit that only displays text, and works out from the style's contents rectangle
// and the font's metrics where a character of it is drawn.
TNameBox::TNameBox(QWidget* parent) : QLineEdit(parent)
{
    static const bool accessible = (QAccessible::installFactory(NumEditAccessibleFactory), true);
    Q_UNUSED(accessible);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
}

QRectF TNameBox::CharacterRect(int offset) const
{
    const QString shown = displayText();
    // A negative offset becomes the first character, and one too large becomes the end, where the
    // width is 0.
    offset = std::clamp(offset, 0, int(shown.size()));
    const QFontMetricsF metrics(font());
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    // The platform edit's own gap of two pixels before the text; the line
    // is centred in the height.
    constexpr int platformLeftGap = 2;
    // The text before the character is measured as one string, so kerning within it counts.
    const qreal left = contents.left() + platformLeftGap + metrics.horizontalAdvance(shown.left(offset));
    const qreal width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 0;
    const qreal top = contents.top() + (contents.height() - metrics.height()) / 2;
    return QRectF(left, top, width, metrics.height());
}

} // namespace tarvik
