// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/NumEditAccessible.h"

#include "controls/NameBox.h"
#include "controls/NumCtrl.h"

#include <QAccessibleWidget>

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

// The field's text as a line edit gives it (cursor, selection, character
// boxes where the field draws them); for a numeric field the number behind
// it as a value, and editing of the text only while the user is in the
// field: a text changed in a field without the focus would never be taken,
// since the field converts what is typed when the focus leaves. A name box
// is read-only text.
class FieldAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface,
                          public QAccessibleValueInterface {
public:
    // Both numeric fields and name boxes get the editable-text role; what sets them apart is the
    // state and the interfaces given out below.
    explicit FieldAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
    // The numeric field, or nullptr for a name box.
    TCustomNumEdit* number() const { return qobject_cast<TCustomNumEdit*>(widget()); }

    // Each cast to the matching base is needed because the bases sit at different addresses inside
    // the object and the caller gets only a bare void pointer. The answers follow the field's
    // present state: a read-only field offers no editing, and without a numeric field there is no
    // value interface, which is why the value methods use number() untested.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        switch (t) {
        case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return field()->isReadOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
        case QAccessible::ValueInterface: return number() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
        default: return QAccessibleWidget::interface_cast(t);
        }
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return field()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value) {
            // Without the focus the text is dropped silently; the base class is not asked either.
            if (canEdit()) field()->setText(text);
            return;
        }
        QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (field()->isReadOnly()) s.readOnly = true;
        else s.editable = true;
        s.selectableText = true;
        return s;
    }

    // ------------------------------------------------------------ text
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, so only index 0 can give offsets; otherwise both
        // stay 0.
        if (selectionIndex != 0 || !field()->hasSelectedText()) return;
        *startOffset = field()->selectionStart();
        *endOffset = *startOffset + field()->selectionLength();
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0) field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0) return;
        const int start = clampOffset(startOffset);
        // An end before the start gives a negative length, which QLineEdit accepts: 5 to 2 selects
        // characters 2 to 5 with the cursor left at 2.
        field()->setSelection(start, clampOffset(endOffset) - start);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(clampOffset(position)); }
    QString text(int startOffset, int endOffset) const override
    {
        const int start = clampOffset(startOffset);
        // The length is held at 0 or more because mid() takes a negative length as "up to the
        // end". In "1,234", 1 to 3 gives ",2", while 4 to 2 gives nothing.
        return field()->text().mid(start, std::max(0, clampOffset(endOffset) - start));
    }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRectF box = characterBox(offset);
        return QRect(field()->mapToGlobal(box.topLeft().toPoint()), box.size().toSize());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = field()->mapFromGlobal(point);
        // Points outside the field answer -1; inside it only the horizontal position counts.
        if (!field()->rect().contains(local)) return -1;
        // The character whose box holds the point; before the first and
        // after the last, the nearest end.
        const int count = characterCount();
        for (int i = 0; i < count; ++i)
            if (local.x() < characterBox(i).right()) return i;
        return count;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The second call decides where the cursor rests, so the start must come last. The user's
        // cursor really moves.
        setCursorPosition(endIndex);
        setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // The whole text is reported as one run without attributes, whatever the offset.
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // --------------------------------------------------- editable text
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    // Equal offsets select nothing, so the text goes in at that place; deletion is the opposite
    // case, a range replaced by nothing. Both thus pass the canEdit() test.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (!canEdit()) return;
        const int start = clampOffset(startOffset);
        // insert() overwrites the selection and, unlike setText(), refuses a result the field's
        // validator rejects, so the length limit holds. Replacing 1 to 3 of "1234" with "9" gives
        // "194"; a reversed range only inserts at its start.
        field()->setSelection(start, std::max(0, clampOffset(endOffset) - start));
        field()->insert(text);
    }

    // ----------------------------------------------------------- value
    QVariant currentValue() const override { return double(number()->ShownValue()); }
    void setCurrentValue(const QVariant& value) override
    {
        bool ok = false;
        const double x = value.toDouble(&ok);
        // What does not convert to a number is ignored, and a refusal by EnterValue is not
        // reported to the caller.
        if (ok) number()->EnterValue(x);
    }
    QVariant maximumValue() const override { return double(number()->Max()); }
    QVariant minimumValue() const override { return double(number()->Min()); }
    // A general field shows whole numbers (the windows' mask "#,##0");
    // the others show their decimal places.
    QVariant minimumStepSize() const override
    {
        if (number()->NumericType() == ntGeneral) return 1.0;
        // Two decimals give a step of 0.01, none gives 1.
        return std::pow(10.0, -int(number()->Decimals()));
    }

private:
    // The upper bound is the count itself, the cursor place after the last character: with five
    // characters, -1 becomes 0 and 9 becomes 5.
    int clampOffset(int offset) const { return std::clamp(offset, 0, characterCount()); }
    // The test for a numeric field comes first, so a name box can never be edited from here.
    bool canEdit() const { return number() && field()->hasFocus() && field()->isEnabled() && !field()->isReadOnly(); }
    QRectF characterBox(int offset) const
    {
        if (TCustomNumEdit* n = number()) return n->CharacterRect(offset);
        // The unchecked cast holds because the factory wraps only these two kinds of field.
        return static_cast<TNameBox*>(field())->CharacterRect(offset);
    }
};

} // namespace

// Qt asks with the object's class name and then those of its base classes, so a TNumEdit is
// matched when the name of TCustomNumEdit comes up. The name alone is not relied on: the object is
// cast as well.
QAccessibleInterface* NumEditAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TCustomNumEdit::staticMetaObject.className())) {
        if (auto* field = qobject_cast<TCustomNumEdit*>(object)) return new FieldAccessible(field);
    } else if (className == QLatin1String(TNameBox::staticMetaObject.className())) {
        if (auto* box = qobject_cast<TNameBox*>(object)) return new FieldAccessible(box);
    }
    return nullptr;
}

} // namespace tarvik
