// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numeric field of the editor. While it does not have the focus it shows
// its Value formatted (the windows use the mask "#,##0") and right-aligned,
// painted by the field itself; while it has the focus it shows the bare number,
// left-aligned, limited in length, for typing. When the focus leaves, the
// typed text becomes the Value again, tested against Min and Max.

#include "controls/NumMasks.h"
#include "controls/StrEdit.h"

#include <QString>

#include <array>

class QFocusEvent;
class QKeyEvent;

namespace tarvik {

enum TNumericType : quint8 { ntGeneral, ntCurrency, ntPercentage };

// The length limit that the focused numeric field had before it received the
// focus. Only one field has the focus at a time, so all fields share it.
// 0 means no limit.
extern quint16 SavedMaxLength;

// The numeric behaviour on top of TCustomStrEdit.
class TCustomNumEdit : public TCustomStrEdit {
    Q_OBJECT
public:
    explicit TCustomNumEdit(QWidget* parent = nullptr);
    ~TCustomNumEdit() override;

    long double Value() const { return m_value; }
    long double Min() const { return m_min; }
    long double Max() const { return m_max; }
    bool Validate() const { return m_validate; }
    quint16 Decimals() const { return m_decimals; }
    quint16 Digits() const { return m_digits; }
    TNumericType NumericType() const { return m_numericType; }
    bool UseRounding() const { return m_useRounding; }
    TMasks* Masks() const { return m_masks; }

    // Tested with CheckRange; a refused number changes nothing (the warning
    // has been shown).
    void setValue(long double value);
    void setMin(long double value);
    void setMax(long double value);
    void setValidate(bool on);
    void setDecimals(quint16 decimals);
    void setDigits(quint16 digits);
    void setNumericType(TNumericType type);
    void setUseRounding(bool on);
    // Copies the masks of another object; the field reformats when they differ.
    void setMasks(const TMasks& masks);

    // The text for a field without focus, and the text for typing.
    virtual void ShowFormatted();
    virtual void ShowPlain();

    // Value in other forms; 0 when Value lies outside the reader's range.
    virtual double DoubleValue() const;
    virtual qint16 IntegerValue() const;
    virtual qint32 LongValue() const;
    // The 6-byte real: exponent byte (bias 129), then 39 mantissa bits with
    // the sign in the top bit of the last byte; little-endian byte order.
    virtual std::array<quint8, 6> RealValue() const;
    virtual QString PlainText() const;
    // Accepted when Validate is off or Min <= x <= Max; otherwise shows
    // "Value must be between %g and %g" (caption "Error") and refuses.
    virtual bool CheckRange(long double x);

    // A value given from outside the keyboard (a screen reader's value
    // interface), taken as if typed and the field left: a number within
    // Min..Max becomes Value and OnExit follows, as after typing. While the
    // field has the focus the number replaces what is typed instead, and
    // the departure takes it. False, and nothing changes, for a number out
    // of range, or a field that is disabled or read-only; no box is shown.
    bool EnterValue(long double value);
    // Value as the field shows it (a percentage as its percent).
    long double ShownValue() const;

protected:
    void enterField(QFocusEvent* event) override;
    void exitField(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tells a screen reader that Value has changed.
    void notifyValueChange();
    long double m_value = 0;
    long double m_min = 0;
    long double m_max = 0;
    bool m_validate = false;
    quint16 m_decimals = 2;
    quint16 m_digits = 12;
    TNumericType m_numericType = ntCurrency;
    bool m_useRounding = true;
    TMasks* m_masks = nullptr;
    // The text is the user's, kept after a refused or failed departure.
    bool m_keepTyped = false;
};

// The class that the windows place.
class TNumEdit : public TCustomNumEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);
};

// Keeps the characters of text that belong to allowed, in order; when text
// is not empty and begins or ends with "-", a single "-" goes in front.
QString FilterNumber(const QString& text, const QString& allowed);

} // namespace tarvik
