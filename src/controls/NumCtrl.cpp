#include "controls/NumCtrl.h"

// Temporary bodies; the behaviour follows.

namespace tarvik {

quint16 SavedMaxLength = 0;

TMasks::TMasks(QObject* parent) : QObject(parent), m_positive(QStringLiteral("#,##0")) {}
void TMasks::setPositiveMask(const QString& mask) { if (store(m_positive, mask)) emit OnChange(); }
void TMasks::setNegativeMask(const QString& mask) { if (store(m_negative, mask)) emit OnChange(); }
void TMasks::setZeroMask(const QString& mask) { if (store(m_zero, mask)) emit OnChange(); }
void TMasks::assign(const TMasks& other)
{
    bool changed = store(m_positive, other.m_positive);
    changed = store(m_negative, other.m_negative) || changed;
    changed = store(m_zero, other.m_zero) || changed;
    if (changed) emit OnChange();
}
bool TMasks::sameAs(const TMasks& other) const
{
    return m_positive == other.m_positive && m_negative == other.m_negative && m_zero == other.m_zero;
}
bool TMasks::store(QString& slot, const QString& mask)
{
    const QString cut = mask.left(MaxMaskLength);
    if (slot == cut) return false;
    slot = cut;
    return true;
}

TCustomStrEdit::TCustomStrEdit(QWidget* parent) : QLineEdit(parent) {}
TCustomStrEdit::~TCustomStrEdit() = default;
void TCustomStrEdit::setTextAlignment(TAlignment alignment) { m_textAlignment = alignment; update(); }
void TCustomStrEdit::setLengthLimit(quint16 limit) { m_lengthLimit = limit; }
void TCustomStrEdit::enterField(QFocusEvent*) {}
void TCustomStrEdit::exitField(QFocusEvent*) {}
void TCustomStrEdit::beginEditingLayout() {}
void TCustomStrEdit::endEditingLayout() {}
void TCustomStrEdit::focusInEvent(QFocusEvent* event) { QLineEdit::focusInEvent(event); }
void TCustomStrEdit::focusOutEvent(QFocusEvent* event) { QLineEdit::focusOutEvent(event); }
void TCustomStrEdit::paintEvent(QPaintEvent* event) { QLineEdit::paintEvent(event); }
void TCustomStrEdit::replaceText(const QString& text) { if (text != this->text()) setText(text); }

TCustomNumEdit::TCustomNumEdit(QWidget* parent) : TCustomStrEdit(parent), m_masks(new TMasks(this)) {}
TCustomNumEdit::~TCustomNumEdit() = default;
void TCustomNumEdit::setValue(long double value) { m_value = value; }
void TCustomNumEdit::setMin(long double value) { m_min = value; }
void TCustomNumEdit::setMax(long double value) { m_max = value; }
void TCustomNumEdit::setValidate(bool on) { m_validate = on; }
void TCustomNumEdit::setDecimals(quint16 decimals) { m_decimals = decimals; }
void TCustomNumEdit::setDigits(quint16 digits) { m_digits = digits; }
void TCustomNumEdit::setNumericType(TNumericType type) { m_numericType = type; }
void TCustomNumEdit::setUseRounding(bool on) { m_useRounding = on; }
void TCustomNumEdit::setMasks(const TMasks& masks) { m_masks->assign(masks); }
void TCustomNumEdit::ShowFormatted() {}
void TCustomNumEdit::ShowPlain() {}
double TCustomNumEdit::DoubleValue() const { return 0; }
qint16 TCustomNumEdit::IntegerValue() const { return qint16(m_value); }
qint32 TCustomNumEdit::LongValue() const { return qint32(m_value); }
std::array<quint8, 6> TCustomNumEdit::RealValue() const { return {}; }
QString TCustomNumEdit::PlainText() const { return text(); }
bool TCustomNumEdit::CheckRange(long double) { return true; }
void TCustomNumEdit::enterField(QFocusEvent*) {}
void TCustomNumEdit::exitField(QFocusEvent*) {}
void TCustomNumEdit::keyPressEvent(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }

TNumEdit::TNumEdit(QWidget* parent) : TCustomNumEdit(parent) {}

QString FilterNumber(const QString& text, const QString&) { return text; }

} // namespace tarvik
