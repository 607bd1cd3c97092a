// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines up a label with the one-line field beside it: the label's text and
// the field's text stand on one baseline, whatever the font and the style's
// frame of the field.

#include <QtGlobal>

class QLabel;
class QLineEdit;

namespace tarvik {

// The distance from a field's top to the baseline of its text (in points,
// which the font's ascent makes fractional). A numeric
// field draws its text at the same place whether it shows or edits; a plain
// edit draws it where the platform edit puts it.
qreal FieldBaseline(const QLineEdit& field);
// The distance from a label's top to the baseline of its (one-line) text.
qreal LabelBaseline(const QLabel& label);

// The top, in the label's parent, at which the label's baseline meets the
// baseline of `field`'s text. Label and field may have different parents.
int LabelTopForField(const QLabel& label, const QLineEdit& field);
// Moves the label up or down to LabelTopForField; its left edge stays.
void AlignLabelWithField(QLabel* label, const QLineEdit* field);

} // namespace tarvik
