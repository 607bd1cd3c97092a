#include "controls/NumCtrl.h"

#include "gui/CommandGuard.h"
#include "gui/MessageBox.h"
#include "core/NumberFormat.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTransform>
#include <QPointer>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvik {

quint16 SavedMaxLength = 0;

namespace {

// The field that shows a box while its focus departure is handled. While the
// box is open, other fields do not take the window's focus coming back as an
// arrival: the focus may be on its way back to that field.
TCustomStrEdit* exitingField = nullptr;

class ExitBoxGuard {
public:
    explicit ExitBoxGuard(TCustomStrEdit* field) : m_outer(exitingField) { exitingField = field; }
    ~ExitBoxGuard() { exitingField = m_outer; }
    ExitBoxGuard(const ExitBoxGuard&) = delete;
    ExitBoxGuard& operator=(const ExitBoxGuard&) = delete;

private:
    TCustomStrEdit* m_outer;
};

const QString kDigits = QStringLiteral("0123456789");

QString decimalSeparator() { return QLocale().decimalPoint(); }
QString thousandsSeparator() { return QLocale().groupSeparator(); }

bool isLeftButtonDown() { return QGuiApplication::mouseButtons() & Qt::LeftButton; }

// The reduced value: rounded or truncated, following the field.
long double reduceToWhole(long double x, bool rounding)
{
    return rounding ? roundHalfEven(x) : std::trunc(x);
}

// The pixels of a field on its paint device: its whole area, the width of
// its frame and the area inside the frame. The area is the field's place
// rounded to device pixels as the window system rounds it when it gives the
// field its pixels; the frame is a whole number of device pixels wide.
struct FieldPixels {
    QRect outer;
    QRect inner;
    int frameWidth = 0;
};

FieldPixels fieldPixels(const QTransform& toDevice, const QRect& area, bool framed)
{
    const QRectF d = toDevice.mapRect(QRectF(area));
    auto round = [](qreal v) { return int(std::floor(v + 0.5)); };
    const int left = round(d.left());
    const int top = round(d.top());
    const int right = round(d.right()); // one past the last
    const int bottom = round(d.bottom());
    FieldPixels px;
    px.outer = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    const qreal scale = std::abs(toDevice.m11());
    px.frameWidth = framed ? std::max(1, int(std::floor(scale + 1e-6))) : 0;
    const int t = px.frameWidth;
    px.inner = px.outer.adjusted(t, t, -t, -t);
    return px;
}

} // namespace

// ---------------------------------------------------------------- TMasks

TMasks::TMasks(QObject* parent) : QObject(parent), m_positive(QStringLiteral("#,##0")) {}

void TMasks::setPositiveMask(const QString& mask)
{
    if (store(m_positive, mask)) emit OnChange();
}

void TMasks::setNegativeMask(const QString& mask)
{
    if (store(m_negative, mask)) emit OnChange();
}

void TMasks::setZeroMask(const QString& mask)
{
    if (store(m_zero, mask)) emit OnChange();
}

void TMasks::assign(const TMasks& other)
{
    if (&other == this) return;
    bool changed = store(m_positive, other.m_positive);
    changed = store(m_negative, other.m_negative) || changed;
    changed = store(m_zero, other.m_zero) || changed;
    if (changed) emit OnChange();
}

bool TMasks::sameAs(const TMasks& other) const
{
    return m_positive == other.m_positive && m_negative == other.m_negative &&
           m_zero == other.m_zero;
}

bool TMasks::store(QString& slot, const QString& mask)
{
    const QString cut = mask.left(MaxMaskLength);
    if (slot == cut) return false;
    slot = cut;
    return true;
}

// -------------------------------------------------------- TCustomStrEdit

// Stops typing, pasting or dropping from making the text longer than the
// field's length limit. A text that is already longer stays as it is; only
// growing it is refused. Texts the field sets itself are never tested.
class LengthLimitValidator : public QValidator {
public:
    explicit LengthLimitValidator(TCustomStrEdit* field) : QValidator(field), m_field(field) {}

    State validate(QString& input, int&) const override
    {
        const TCustomStrEdit& f = *m_field;
        if (f.m_ownChange || f.m_lengthLimit == 0) return Acceptable;
        if (input.size() > f.m_lengthLimit && input.size() > f.m_lastText.size()) return Invalid;
        return Acceptable;
    }

private:
    TCustomStrEdit* m_field;
};

TCustomStrEdit::TCustomStrEdit(QWidget* parent) : QLineEdit(parent)
{
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    const int ownHeight = fontMetrics().height();
    m_textMargin = qint16(std::min(systemHeight, ownHeight) / 4);

    // Leave the length to our own limit, which keeps a longer text intact.
    QLineEdit::setMaxLength(std::numeric_limits<int>::max());
    setValidator(new LengthLimitValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == m_lastText) return;
        m_lastText = text;
        emit OnChange();
    });
    placeEditingText();
}

TCustomStrEdit::~TCustomStrEdit()
{
    if (exitingField == this) exitingField = nullptr;
}

void TCustomStrEdit::setTextAlignment(TAlignment alignment)
{
    if (alignment == m_textAlignment) return;
    m_textAlignment = alignment;
    update();
}

void TCustomStrEdit::setLengthLimit(quint16 limit) { m_lengthLimit = limit; }

void TCustomStrEdit::replaceText(const QString& text)
{
    if (text == this->text()) return;
    const bool wasOwn = m_ownChange;
    m_ownChange = true;
    setText(text);
    m_ownChange = wasOwn;
}

void TCustomStrEdit::beginEditingLayout()
{
    // After a refused or failed departure the field is still in its editing
    // layout; the alignment saved then is the one to go back to.
    if (m_editingLayout) return;
    m_savedAlignment = m_textAlignment;
    m_editingLayout = true;
    setTextAlignment(taLeftJustify);
}

void TCustomStrEdit::endEditingLayout()
{
    m_editingLayout = false;
    setTextAlignment(m_savedAlignment);
}

void TCustomStrEdit::enterField(QFocusEvent*)
{
    if (!isLeftButtonDown()) selectAll();
    emit OnEnter();
    beginEditingLayout();
}

void TCustomStrEdit::exitField(QFocusEvent*)
{
    emit OnExit();
    endEditingLayout();
}

void TCustomStrEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_entered) return; // the window was merely activated again
    if (exitingField && exitingField != this) return; // the focus goes back there
    m_entered = true;
    enterField(event);
}

void TCustomStrEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A box or another window took the activation, or a popup menu opened:
    // the field keeps the focus of its window.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (m_inExit || !m_entered) return;

    m_entered = false;
    m_inExit = true;
    QPointer<TCustomStrEdit> self(this);
    try {
        exitField(event);
    } catch (const std::exception& e) {
        reportError(e);
    }
    if (self) m_inExit = false;
}

void TCustomStrEdit::paintEvent(QPaintEvent* event)
{
    if (m_textAlignment == taLeftJustify) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    const QPalette& pal = palette();
    const FieldPixels px = fieldPixels(painter.deviceTransform(), rect(), hasFrame());

    // Frame and fill go in whole device pixels, so that at any scale factor
    // the frame shows on all four sides at the same width.
    const QTransform toDevice = painter.deviceTransform();
    painter.save();
    painter.setWorldTransform(toDevice.inverted(), true);
    if (hasFrame()) {
        const QColor frame = pal.color(QPalette::Active, QPalette::WindowText);
        const QRect& o = px.outer;
        const int t = px.frameWidth;
        painter.fillRect(QRect(o.left(), o.top(), o.width(), t), frame);
        painter.fillRect(QRect(o.left(), o.bottom() - t + 1, o.width(), t), frame);
        painter.fillRect(QRect(o.left(), o.top(), t, o.height()), frame);
        painter.fillRect(QRect(o.right() - t + 1, o.top(), t, o.height()), frame);
    }
    painter.fillRect(px.inner, pal.color(QPalette::Active, QPalette::Base));
    painter.restore();

    // R, the area inside the frame, in the field's own coordinates.
    const QRectF r = toDevice.inverted().mapRect(QRectF(px.inner));
    const int margin = hasFrame() ? m_textMargin : 0;
    const QString shown = displayText();
    const QFontMetricsF metrics(font());
    const qreal w = metrics.horizontalAdvance(shown);
    qreal x = 0;
    if (m_textAlignment == taRightJustify) x = r.right() - w - margin;
    else x = (r.left() + r.right() - w) / 2;

    painter.setClipRect(r);
    // The font's colour, also when the field is disabled.
    painter.setPen(pal.color(QPalette::Active, QPalette::Text));
    painter.drawText(QPointF(x, TextTop() + metrics.ascent()), shown);
}

int TCustomStrEdit::TextTop() const { return hasFrame() ? m_textMargin : 0; }

void TCustomStrEdit::placeEditingText()
{
    // The platform edit draws the text at the top of its contents, one pixel
    // down; the contents are moved so that this is where the field draws it
    // while showing, and the text stays in place when the focus comes.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    constexpr int platformTopGap = 1;
    const QMargins wanted(0, TextTop() - platformTopGap - contents.top(), 0, 0);
    setAlignment((alignment() & ~Qt::AlignVertical_Mask) | Qt::AlignTop);
    if (textMargins() != wanted) setTextMargins(wanted);
}

void TCustomStrEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeEditingText();
}

void TCustomStrEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) placeEditingText();
}

// -------------------------------------------------------- TCustomNumEdit

TCustomNumEdit::TCustomNumEdit(QWidget* parent) : TCustomStrEdit(parent), m_masks(new TMasks(this))
{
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
    const QString text = QStringLiteral("Value must be between %1 and %2")
                             .arg(formatGeneral(m_min), formatGeneral(m_max))
                             .left(80);
    MessageBox::show(QStringLiteral("Error"), text, MsgIcon::Exclamation, MsgButtons::Ok);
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
        reportError(QStringLiteral("'%1' is not a valid floating point value").arg(typed));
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

    m_value = m_numericType == ntPercentage ? x / 100 : x;
    ShowFormatted();
    TCustomStrEdit::exitField(event);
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
