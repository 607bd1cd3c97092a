// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/NumCtrl.h"
#include "controls/NumEditAccessible.h"

#include "gui/CommandGuard.h"
#include "gui/MessageBox.h"
#include "core/NumberFormat.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>

#include <cmath>
#include <limits>

namespace tarvik {

quint16 SavedMaxLength = 0;

namespace {

const QString kDigits = QStringLiteral("0123456789");

QString decimalSeparator() { return QLocale().decimalPoint(); }
QString thousandsSeparator() { return QLocale().groupSeparator(); }


// The reduced value: rounded or truncated, following the field.
long double reduceToWhole(long double x, bool rounding)
{
    return rounding ? roundHalfEven(x) : std::trunc(x);
}

} // namespace

TCustomNumEdit::TCustomNumEdit(QWidget* parent) : TCustomStrEdit(parent), m_masks(new TMasks(this))
{
    static const bool accessible = (QAccessible::installFactory(NumEditAccessibleFactory), true);
    Q_UNUSED(accessible);
    connect(m_masks, &TMasks::OnChange, this, [this] { ShowFormatted(); });
    resize(85, height());
    setTextAlignment(taRightJustify);
    ShowFormatted();
}

TCustomNumEdit::~TCustomNumEdit() = default;

void TCustomNumEdit::setValue(long double value)
{
    if (value == m_value) return;
    if (!CheckRange(value)) return;
    m_value = value;
    ShowFormatted();
    notifyValueChange();
}

void TCustomNumEdit::setMin(long double value)
{
    if (value == m_min) return;
    m_min = value;
    if (m_value < m_min) m_value = m_min;
}

void TCustomNumEdit::setMax(long double value)
{
    if (value == m_max) return;
    m_max = value;
    if (m_value > m_max) m_value = m_max;
}

void TCustomNumEdit::setValidate(bool on)
{
    if (on == m_validate) return;
    m_validate = on;
    if (on && (m_value < m_min || m_value > m_max)) {
        m_value = m_min;
        ShowFormatted();
    }
}

void TCustomNumEdit::setDecimals(quint16 decimals)
{
    if (decimals == m_decimals) return;
    m_decimals = decimals;
    ShowFormatted();
}

void TCustomNumEdit::setDigits(quint16 digits)
{
    if (digits == m_digits) return;
    m_digits = digits;
    ShowFormatted();
}

void TCustomNumEdit::setNumericType(TNumericType type)
{
    if (type == m_numericType) return;
    m_numericType = type;
    ShowFormatted();
}

void TCustomNumEdit::setUseRounding(bool on) { m_useRounding = on; }

void TCustomNumEdit::setMasks(const TMasks& masks)
{
    if (masks.sameAs(*m_masks)) return;
    m_masks->assign(masks); // reformats through the change notification
}

void TCustomNumEdit::ShowFormatted()
{
    const long double factor = std::pow(10.0L, int(m_decimals));
    long double x = m_numericType == ntPercentage ? m_value * 100 : m_value;

    // Reduce to Decimals places through a 32-bit integer; a value that does
    // not fit stays as it is.
    const long double scaled = reduceToWhole(x * factor, m_useRounding);
    if (scaled >= std::numeric_limits<qint32>::min() && scaled <= std::numeric_limits<qint32>::max())
        x = (long double)(qint32(scaled)) / factor;

    QString text;
    switch (m_numericType) {
    case ntGeneral:
        text = formatFloat(m_masks->PositiveMask() + u';' + m_masks->NegativeMask() + u';' +
                               m_masks->ZeroMask(),
                           x);
        break;
    case ntCurrency:
        text = formatCurrency(x, m_decimals, m_digits);
        break;
    case ntPercentage:
        text = formatFixed(x, m_decimals, m_digits) + u'%';
        break;
    }
    m_keepTyped = false;
    replaceText(text);
    // A field left in its editing layout by a failed departure shows a
    // number set by code in the usual, right-aligned way.
    if (inEditingLayout() && !fieldEntered() && !inFocusDeparture()) endEditingLayout();
}

void TCustomNumEdit::ShowPlain()
{
    QString plain = FilterNumber(text(), kDigits + decimalSeparator() + thousandsSeparator());
    if (m_value < 0 && !plain.startsWith(u'-')) plain.prepend(u'-');
    replaceText(plain);
}

double TCustomNumEdit::DoubleValue() const
{
    if (!(m_value > -1.7e308L && m_value < 1.7e308L)) return 0;
    // A whole number; the editor's values fit a 32-bit integer, and larger
    // ones are rounded in the same way rather than wrapped.
    return double(roundHalfEven(m_value));
}

qint16 TCustomNumEdit::IntegerValue() const
{
    if (!(m_value > -32768 && m_value < 32767)) return 0;
    return qint16(reduceToWhole(m_value, m_useRounding));
}

qint32 TCustomNumEdit::LongValue() const
{
    if (!(m_value > -2147483647.0L && m_value < 2147483647.0L)) return 0;
    return qint32(reduceToWhole(m_value, m_useRounding));
}

std::array<quint8, 6> TCustomNumEdit::RealValue() const
{
    std::array<quint8, 6> bytes{};
    if (!(m_value > -1.7e38L && m_value < 1.7e38L) || m_value == 0) return bytes;

    // value = f * 2^e with 0.5 <= f < 1, so value = 1.m * 2^(e-1).
    int e = 0;
    const long double f = std::frexp(std::fabs(m_value), &e);
    const long double twoTo39 = std::ldexp(1.0L, 39);
    quint64 mantissa = quint64(roundHalfEven((f * 2 - 1) * twoTo39));
    int exponent = e - 1 + 129;
    if (mantissa == quint64(1) << 39) { // rounded up to the next power of two
        mantissa = 0;
        ++exponent;
    }
    if (exponent <= 0) return bytes; // too small for the format: zero

    bytes[0] = quint8(exponent);
    for (int i = 0; i < 5; ++i) bytes[std::size_t(1 + i)] = quint8(mantissa >> (8 * i));
    if (m_value < 0) bytes[5] |= 0x80;
    return bytes;
}

QString TCustomNumEdit::PlainText() const
{
    QString plain = FilterNumber(text(), QStringLiteral(",.") + kDigits);
    if (m_value < 0 && !plain.startsWith(u'-')) plain.prepend(u'-');
    return plain;
}

bool TCustomNumEdit::CheckRange(long double x)
{
    if (!m_validate) return true;
    if (m_min <= x && x <= m_max) return true;
    const QString text = tr("Value must be between %1 and %2")
                             .arg(formatGeneral(m_min), formatGeneral(m_max))
                             .left(80);
    MessageBox::show(tr("Error"), text, MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
}

void TCustomNumEdit::enterField(QFocusEvent* event)
{
    // Coming back after a refused or failed departure, the text is still
    // what the user typed and stays so.
    if (!m_keepTyped) ShowPlain();
    SavedMaxLength = LengthLimit();
    setLengthLimit(m_digits);
    TCustomStrEdit::enterField(event);
}

void TCustomNumEdit::exitField(QFocusEvent* event)
{
    setLengthLimit(SavedMaxLength);

    const QString typed = FilterNumber(text(), kDigits + decimalSeparator()).left(80);
    long double x = 0;
    QPointer<TCustomNumEdit> self(this);
    if (!typed.isEmpty() && !parseFloat(typed, &x)) {
        // The focus change goes ahead; the typed text stays in the editing
        // layout until the next accepted departure.
        m_keepTyped = true;
        ExitBoxGuard guard(this);
        reportError(tr("'%1' is not a valid floating point value").arg(typed));
        return;
    }

    bool accepted = false;
    {
        ExitBoxGuard guard(this);
        accepted = CheckRange(x);
    }
    if (!self) return;
    if (!accepted) {
        // Back into the field, with the typed text selected.
        m_keepTyped = true;
        setFocus(Qt::OtherFocusReason);
        selectAll();
        return;
    }

    const long double before = m_value;
    m_value = m_numericType == ntPercentage ? x / 100 : x;
    ShowFormatted();
    if (m_value != before) notifyValueChange();
    TCustomStrEdit::exitField(event);
}

bool TCustomNumEdit::EnterValue(long double value)
{
    if (!isEnabled() || isReadOnly() || !(value >= m_min && value <= m_max)) return false;
    const long double stored = m_numericType == ntPercentage ? value / 100 : value;
    if (hasFocus()) {
        // The departure converts and checks the text as it does a typed one.
        const long double before = m_value;
        m_value = stored;
        ShowFormatted();
        ShowPlain();
        m_value = before;
        return true;
    }
    if (stored != m_value) {
        m_value = stored;
        ShowFormatted();
        notifyValueChange();
    }
    emit OnExit();
    return true;
}

long double TCustomNumEdit::ShownValue() const
{
    return m_numericType == ntPercentage ? m_value * 100 : m_value;
}

void TCustomNumEdit::notifyValueChange()
{
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(this, double(ShownValue()));
    QAccessible::updateAccessibility(&event);
}

void TCustomNumEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && fieldEntered()) {
        // Escape puts back the value the field had when the focus came in:
        // typing never changes Value, so its plain text is that value (or a
        // value the program set since). With nothing typed the key goes on,
        // so that a dialog's Escape still cancels it.
        const QString typed = text();
        ShowFormatted();
        ShowPlain();
        setLengthLimit(m_digits);
        if (text() != typed) {
            selectAll();
            event->accept();
            return;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter moves on to the next control of the window, which runs the
        // exit conversion on the way.
        event->accept();
        if (!isWindow()) focusNextChild();
        return;
    }
    const QString typed = event->text();
    const quint16 limit = LengthLimit();
    auto raiseLimit = [&] {
        if (limit != 0 && limit < std::numeric_limits<quint16>::max()) setLengthLimit(limit + 1);
    };
    const QString point = decimalSeparator();
    if (!typed.isEmpty() && typed == point && !text().contains(point)) raiseLimit();
    else if (typed == QStringLiteral("-") && !text().contains(u'-')) raiseLimit();
    TCustomStrEdit::keyPressEvent(event);
}

// -------------------------------------------------------------- TNumEdit

TNumEdit::TNumEdit(QWidget* parent) : TCustomNumEdit(parent) {}

// ------------------------------------------------------------- helpers

QString FilterNumber(const QString& text, const QString& allowed)
{
    QString out;
    for (QChar c : text)
        if (allowed.contains(c)) out.append(c);
    if (!text.isEmpty() && (text.front() == u'-' || text.back() == u'-')) out.prepend(u'-');
    return out;
}

} // namespace tarvik
