// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/W95speed.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <memory>

namespace tarvik {

namespace {

// The button draws itself and has no native control behind it; this tells a
// screen reader that it is a push button, named by its hint, that can be
// pressed.
class SpeedButtonAccessible : public QAccessibleWidget {
public:
    explicit SpeedButtonAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? widget()->toolTip() : name;
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // The press comes once the call has returned, as a platform push
    // button's does: the command may open a modal dialog, and a screen
    // reader waits for its call to return.
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !widget()->isEnabled()) return;
        QPointer<TWin95SpeedButton> button(static_cast<TWin95SpeedButton*>(widget()));
        QMetaObject::invokeMethod(
            button,
            [button] {
                if (button && button->isEnabled()) button->Click();
            },
            Qt::QueuedConnection);
    }
};

QAccessibleInterface* speedButtonAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(TWin95SpeedButton::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new SpeedButtonAccessible(static_cast<QWidget*>(object));
    return nullptr;
}


// Module-wide state of the buttons; the GUI thread alone touches it.
int g_liveButtons = 0;
std::unique_ptr<QImage> g_latchPattern;
QColor g_latchFace;

// The checkerboard of a latched face. It is made in the face colour of the
// button that first needs it, and made again when a button with another face
// colour (after a colour change) paints latched.
const QImage& MakeLatchPattern(const QColor& face)
{
    if (!g_latchPattern || g_latchFace != face) {
        auto pattern = std::make_unique<QImage>(8, 8, QImage::Format_RGB32);
        pattern->fill(face);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if ((x % 2) == (y % 2))
                    pattern->setPixel(x, y, clWhite.rgb());
        g_latchPattern = std::move(pattern);
        g_latchFace = face;
    }
    return *g_latchPattern;
}

// The character after the first single "&" of a caption ("&&" stands for a
// plain "&"), or a null character.
QChar AccelCharOf(const QString& caption)
{
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (i + 1 >= caption.size())
            return {};
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1];
    }
    return {};
}

} // namespace

const QImage* LatchPattern()
{
    return g_latchPattern.get();
}

int LiveButtonCount()
{
    return g_liveButtons;
}

// ---------------------------------------------------------------- drawing

QRect Frame3D(QPainter& painter, QRect rect, const QColor& topLeft, const QColor& bottomRight,
              int width)
{
    for (int ring = 0; ring < width; ++ring) {
        if (rect.width() <= 0 || rect.height() <= 0)
            break;
        const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
        // Left and top edges, without the bottom-left and top-right corners.
        painter.fillRect(QRect(l, t, 1, rect.height() - 1), topLeft);
        painter.fillRect(QRect(l, t, rect.width() - 1, 1), topLeft);
        // Right and bottom edges, all their pixels.
        painter.fillRect(QRect(r, t, 1, rect.height()), bottomRight);
        painter.fillRect(QRect(l, b, rect.width(), 1), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

QRect DrawFace(QPainter& painter, const QRect& client, int bevelWidth, bool sunken,
               const SystemColors& colors)
{
    // `client` spans the face's pixels exactly: the rectangle of the window
    // system that reaches one past them covers the same pixels.
    painter.fillRect(client, colors.BtnFace);
    const QRect r = client.adjusted(1, 1, -1, -1);
    if (!sunken) {
        const QRect inner = Frame3D(painter, r, colors.BtnHighlight, colors.WindowFrame, bevelWidth);
        Frame3D(painter, inner, colors.BtnFace, colors.BtnShadow, bevelWidth);
    } else {
        const QRect inner = Frame3D(painter, r, colors.WindowFrame, colors.BtnHighlight, bevelWidth);
        Frame3D(painter, inner, colors.BtnShadow, colors.BtnFace, bevelWidth);
    }
    QRect result = client.adjusted(bevelWidth, bevelWidth, -bevelWidth, -bevelWidth);
    if (sunken)
        result.translate(1, 1);
    return result;
}

// ---------------------------------------------------------------- the button

TWin95SpeedButton::TWin95SpeedButton(QWidget* parent)
    : QWidget(parent), m_glyph(new TButtonGlyph)
{
    static const bool accessible = (QAccessible::installFactory(speedButtonAccessible), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 25, 25);
    connect(m_glyph, &TButtonGlyph::OnChange, this, qOverload<>(&QWidget::update));
    ++g_liveButtons;
}

TWin95SpeedButton::~TWin95SpeedButton()
{
    delete m_glyph;
    m_glyph = nullptr;
    if (--g_liveButtons == 0)
        g_latchPattern.reset();
}

void TWin95SpeedButton::setDown(bool value)
{
    if (m_groupIndex == 0)
        value = false;
    if (value == m_down)
        return;
    if (m_down && !m_allowAllUp)
        return; // a down button of a group goes up only when another goes down
    m_down = value;
    m_faceState = value ? fcLatched : fcUp;
    update();
    if (value)
        AnnounceDown();
}

void TWin95SpeedButton::setGroupIndex(int value)
{
    if (value == m_groupIndex)
        return;
    m_groupIndex = qint16(value);
    AnnounceDown();
}

void TWin95SpeedButton::setAllowAllUp(bool value)
{
    if (value == m_allowAllUp)
        return;
    m_allowAllUp = value;
    AnnounceDown();
}

void TWin95SpeedButton::setLayout(TButtonLayout value)
{
    if (value == m_layout)
        return;
    m_layout = value;
    update();
}

void TWin95SpeedButton::setSpacing(int value)
{
    if (value == m_spacing)
        return;
    m_spacing = qint16(value);
    update();
}

void TWin95SpeedButton::setMargin(int value)
{
    if (value == m_margin || value < -1)
        return;
    m_margin = qint16(value);
    update();
}

void TWin95SpeedButton::setGlyph(const QImage& bitmap)
{
    m_glyph->SetSource(bitmap);
    update();
}

void TWin95SpeedButton::setNumGlyphs(int value)
{
    if (value < 0)
        value = 1;
    else if (value > 4)
        value = 4;
    if (value != m_glyph->GlyphCount()) {
        m_glyph->SetGlyphCount(value);
        update();
    }
}

void TWin95SpeedButton::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    updateShortcut();
    update();
}

void TWin95SpeedButton::updateShortcut()
{
    const QChar accel = AccelCharOf(m_caption);
    if (accel.isNull()) {
        delete m_shortcut;
        m_shortcut = nullptr;
        return;
    }
    if (!m_shortcut) {
        m_shortcut = new QShortcut(this);
        m_shortcut->setContext(Qt::WindowShortcut);
        connect(m_shortcut, &QShortcut::activated, this,
                [this] { DialogChar(AccelCharOf(m_caption)); });
    }
    m_shortcut->setKey(QKeySequence(
        QKeyCombination(Qt::AltModifier, Qt::Key(accel.toUpper().unicode()))));
}

bool TWin95SpeedButton::DialogChar(QChar ch)
{
    const QChar accel = AccelCharOf(m_caption);
    if (accel.isNull() || ch.isNull() || accel.toUpper() != ch.toUpper() || !isEnabled())
        return false;
    Click();
    return true;
}

void TWin95SpeedButton::Click()
{
    emit OnClick();
}

void TWin95SpeedButton::AnnounceDown()
{
    QWidget* parent = parentWidget();
    if (m_groupIndex == 0 || !parent)
        return;
    const QObjectList siblings = parent->children();
    for (QObject* sibling : siblings) {
        if (!sibling->isWidgetType())
            continue;
        GroupNotifyEvent notify(m_groupIndex, this);
        QCoreApplication::sendEvent(sibling, &notify);
        if (notify.Result != 0)
            break;
    }
}

void TWin95SpeedButton::GroupNotify(GroupNotifyEvent& event)
{
    // The index travels as an unsigned 16-bit number: a negative GroupIndex
    // never matches, so such buttons toggle on their own.
    if (int(quint16(event.GroupIndex)) != int(m_groupIndex) || !event.Sender ||
        event.Sender == this)
        return;
    if (event.Sender->Down() && m_down) {
        m_down = false;
        m_faceState = fcUp;
        update();
    }
    m_allowAllUp = event.Sender->AllowAllUp();
}

bool TWin95SpeedButton::event(QEvent* event)
{
    if (event->type() == GroupNotifyEvent::EventType()) {
        GroupNotify(*static_cast<GroupNotifyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

void TWin95SpeedButton::DropPictures()
{
    m_glyph->DropImages();
    update();
}

void TWin95SpeedButton::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
        update();
        break;
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
        // The next painting makes the pictures again in the new colours.
        DropPictures();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void TWin95SpeedButton::paintEvent(QPaintEvent*)
{
    if (!isEnabled()) {
        m_faceState = fcDisabled;
        m_tracking = false;
    } else if (m_faceState == fcDisabled) {
        m_faceState = fcUp;
    }
    QPainter painter(this);
    painter.setFont(font());
    const SystemColors colors = SystemColors::Of(palette());
    const QRect client(0, 0, width() - 1, height() - 1);
    const bool sunken = m_faceState == fcDown || m_faceState == fcLatched;
    QRect paintRect = DrawFace(painter, client, 1, sunken, colors);
    if (m_faceState == fcLatched) {
        const QImage& pattern = MakeLatchPattern(colors.BtnFace);
        paintRect.adjust(0, 0, -1, -1);
        painter.fillRect(paintRect, QBrush(pattern));
        paintRect = Frame3D(painter, paintRect, colors.BtnShadow, colors.BtnHighlight, 1);
    }
    m_glyph->DrawContents(painter, paintRect, m_caption, m_layout, m_margin, m_spacing,
                          m_faceState, colors);
}

bool TWin95SpeedButton::Inside(const QPoint& p) const
{
    return p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() < height();
}

void TWin95SpeedButton::MouseDown(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit OnMouseDown(event->button(), event->modifiers(), p.x(), p.y());
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    if (!m_down) {
        m_faceState = fcDown;
        repaint();
    }
    m_tracking = true;
}

void TWin95SpeedButton::mousePressEvent(QMouseEvent* event)
{
    MouseDown(event);
}

void TWin95SpeedButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press like the first, so the
    // release that follows clicks again; a toggle that is down also reports
    // the double click.
    MouseDown(event);
    if (event->button() == Qt::LeftButton && m_down)
        emit OnDblClick();
}

void TWin95SpeedButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit OnMouseMove(event->modifiers(), p.x(), p.y());
    if (!m_tracking)
        return;
    TFaceState state = m_down ? fcLatched : fcUp;
    if (Inside(p))
        state = m_down ? fcLatched : fcDown;
    if (state != m_faceState) {
        m_faceState = state;
        repaint();
    }
}

void TWin95SpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit OnMouseUp(event->button(), event->modifiers(), p.x(), p.y());
    // Only the release of the button that started the press ends it.
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    const bool inside = Inside(p);
    if (m_groupIndex == 0) {
        m_faceState = fcUp;
        repaint();
    } else if (inside) {
        setDown(!m_down);
        if (m_down)
            m_faceState = fcLatched;
    } else {
        m_faceState = m_down ? fcLatched : fcUp;
        repaint();
    }
    if (inside)
        Click();
}

} // namespace tarvik
