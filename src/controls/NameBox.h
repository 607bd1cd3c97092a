// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only box that shows a name (the unit's class and transport): a line
// edit that cannot be typed in or reached by Tab. A screen reader reads it as
// read-only text, not as an editable field that happens to refuse typing.

#include <QLineEdit>
#include <QRectF>

namespace tarvik {

class TNameBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TNameBox(QWidget* parent = nullptr);

    // Where the character at `offset` of the text is drawn, in the box's own
    // coordinates (the offset just past the end: an empty box after the
    // text); the text is left-aligned and short enough not to scroll.
    QRectF CharacterRect(int offset) const;
};

} // namespace tarvik
