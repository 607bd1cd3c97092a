// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/StrEdit.h"

#include "gui/CommandGuard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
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

namespace {

// The field that shows a box while its focus departure is handled. While the
// box is open, other fields do not take the window's focus coming back as an
// arrival: the focus may be on its way back to that field.
TCustomStrEdit* exitingField = nullptr;

bool isLeftButtonDown() { return QGuiApplication::mouseButtons() & Qt::LeftButton; }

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

TCustomStrEdit::ExitBoxGuard::ExitBoxGuard(TCustomStrEdit* field) : m_outer(exitingField) { exitingField = field; }
TCustomStrEdit::ExitBoxGuard::~ExitBoxGuard() { exitingField = m_outer; }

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

QRectF TCustomStrEdit::CharacterRect(int offset) const
{
    const QString shown = displayText();
    offset = std::clamp(offset, 0, int(shown.size()));
    const QFontMetricsF metrics(font());
    qreal x = 0;
    if (m_textAlignment == taLeftJustify) {
        // The platform edit's layout: its contents, the text margins and its
        // own gap of two pixels before the text.
        QStyleOptionFrame option;
        initStyleOption(&option);
        constexpr int platformLeftGap = 2;
        x = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).left() + textMargins().left()
            + platformLeftGap;
    } else {
        // As paintEvent places it, at a scale of 1.
        const QRectF r(fieldPixels(QTransform(), rect(), hasFrame()).inner);
        const int margin = hasFrame() ? m_textMargin : 0;
        const qreal w = metrics.horizontalAdvance(shown);
        x = m_textAlignment == taRightJustify ? r.right() - w - margin : (r.left() + r.right() - w) / 2;
    }
    const qreal left = x + metrics.horizontalAdvance(shown.left(offset));
    const qreal width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 0;
    return QRectF(left, TextTop(), width, metrics.height());
}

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

} // namespace tarvik
