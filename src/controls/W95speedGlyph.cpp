// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/W95speedGlyph.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvik {

// ---------------------------------------------------------------- colours

SystemColors SystemColors::Of(const QPalette& palette)
{
    SystemColors c;
    c.BtnFace = palette.color(QPalette::Button);
    c.BtnShadow = palette.color(QPalette::Dark);
    c.BtnHighlight = palette.color(QPalette::Light);
    c.WindowFrame = clBlack; // the window frame of the classic look, in every palette
    c.BtnText = palette.color(QPalette::ButtonText);
    return c;
}

// ---------------------------------------------------------------- TButtonGlyph

TButtonGlyph::TButtonGlyph(QObject* parent) : QObject(parent)
{
    // The shared cache is asked for as soon as a glyph exists; the destructor gives it up again
    // once it is empty.
    MakeSharedGlyphCache();
}

TButtonGlyph::~TButtonGlyph()
{
    // The slots and the list go back first, because the cache can only be found empty after this
    // glyph has let go of its own.
    DropImages();
    DropSharedGlyphCacheIfEmpty();
}

// The bottom-left pixel decides, so a 16 × 16 picture is read at (0, 15). One-bit pictures take
// white, and a null picture gets olive without a pixel being read.
QColor TButtonGlyph::TransparentColorOf(const QImage& bitmap)
{
    if (bitmap.isNull())
        return clOlive;
    if (bitmap.depth() == 1)
        return clWhite;
    return QColor(bitmap.pixel(0, bitmap.height() - 1)).toRgb();
}

void TButtonGlyph::SetSource(const QImage& bitmap)
{
    // The pictures held so far were cut from the old source, so they go before it is replaced.
    DropImages();
    m_source = bitmap;
    if (!m_source.isNull() && m_source.height() > 0) {
        m_transparentColor = TransparentColorOf(m_source);
        // A strip of square pictures tells its own count: 64 × 16 gives 4, while 80 × 16 would
        // give 5 and falls back to 1. A 40 × 16 source is no whole multiple, so the earlier count
        // stays.
        if (m_source.width() % m_source.height() == 0) {
            int n = m_source.width() / m_source.height();
            if (n > 4)
                n = 1;
            SetGlyphCount(n);
        }
    }
}

void TButtonGlyph::SourceChanged()
{
    m_transparentColor = TransparentColorOf(m_source);
    DropImages();
    // Comes last because the button repaints on this signal and must find the new colour and no
    // old pictures. The glyph count is not worked out again here.
    emit OnChange();
}

void TButtonGlyph::SetGlyphCount(int count)
{
    if (count != m_glyphCount && count > 0) {
        // The count sets the width of each picture, so pictures and list of the old size have to
        // go. Zero and negative counts change nothing; larger ones are stored as at most 4.
        DropImages();
        m_glyphCount = quint8(std::min(count, 4));
    }
}

void TButtonGlyph::DropImages()
{
    // The enlarged copies are recognised by slot number and factor alone, and a new picture may
    // get an old number, so they must not outlive the slots.
    for (ScaledPicture& scaled : m_scaled)
        scaled = ScaledPicture();
    // Slots are released while the list pointer is still valid; -1 marks a state whose picture is
    // not made yet, which is what ImageForState tests.
    for (qint16& slot : m_stateImage) {
        if (slot != -1 && m_imageList)
            m_imageList->ReleaseSlot(slot);
        slot = -1;
    }
    if (TGlyphCache* cache = SharedGlyphCache())
        cache->ReleaseList(m_imageList);
    m_imageList = nullptr;
}

// Black pixels become a shadow-coloured shape with a white edge one pixel right and down;
// everything else turns into the face colour. Only exact black counts, with alpha ignored.
QImage TButtonGlyph::Engraved(const QImage& picture, const SystemColors& colors)
{
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    out.fill(colors.BtnFace);
    auto isBlack = [&](int x, int y) { return (src.pixel(x, y) & RGB_MASK) == 0; };
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (isBlack(x, y) && x + 1 < out.width() && y + 1 < out.height())
                out.setPixel(x + 1, y + 1, clWhite.rgb());
    // This second pass must follow the white one: with black at (3, 3) and (4, 4), the first pass
    // whitens (4, 4) and this one puts the shadow colour back.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (isBlack(x, y))
                out.setPixel(x, y, colors.BtnShadow.rgb());
    return out;
}

// Makes the picture of a state on first use and then returns the same slot. The colours are fixed
// into it at that moment, so a palette change needs DropImages before the next painting.
int TButtonGlyph::ImageForState(TFaceState state, const SystemColors& colors)
{
    state = TFaceState(state & 3);
    // Without a third picture the pressed face shares the slot of the raised one.
    if (state == fcDown && m_glyphCount < 3)
        state = fcUp;
    if (m_stateImage[state] != -1)
        return m_stateImage[state];

    const int w = m_source.width() / m_glyphCount;
    const int h = m_source.height();
    if (!m_imageList)
        m_imageList = MakeSharedGlyphCache().ListFor(w, h);

    // A state beyond the pictures supplied uses the first one.
    const int k = state < m_glyphCount ? int(state) : 0;
    // The 32-bit format is what lets brushCopy read each scan line as QRgb values.
    const QImage source =
        m_source.copy(k * w, 0, w, h).convertToFormat(QImage::Format_RGB32);
    const QRgb key = m_transparentColor.rgb() & RGB_MASK;

    // The source picture with its transparent pixels in the face colour.
    auto brushCopy = [&](const QImage& from) {
        QImage out = from;
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                if ((line[x] & RGB_MASK) == key)
                    line[x] = colors.BtnFace.rgb();
        }
        return out;
    };

    switch (state) {
    case fcUp:
    case fcDown:
        m_stateImage[state] = qint16(m_imageList->AddImage(brushCopy(source)));
        break;
    case fcLatched:
        // Goes in with its transparent colour rather than filled with the face colour, because a
        // latched button has the checkerboard behind its glyph.
        m_stateImage[state] = qint16(m_imageList->AddMaskedImage(source, m_transparentColor));
        break;
    case fcDisabled:
        // A lone picture has no disabled version of its own, so one is engraved from it.
        if (m_glyphCount > 1)
            m_stateImage[state] = qint16(m_imageList->AddImage(brushCopy(source)));
        else
            m_stateImage[state] = qint16(m_imageList->AddImage(Engraved(source, colors)));
        break;
    }
    return m_stateImage[state];
}

// Centres glyph and caption across the layout direction, then sets them along it from margin and
// spacing, where -1 means computed. Positions are worked out from (0, 0) and moved to the client's
// corner at the end.
ContentsPlace TButtonGlyph::PlaceContents(const QRect& client, const QString& caption,
                                          const QFont& font, TButtonLayout layout,
                                          int margin, int spacing) const
{
    const QPoint clientSize(client.width(), client.height());
    QPoint glyphSize(0, 0);
    if (!m_source.isNull())
        glyphSize = QPoint(m_source.width() / m_glyphCount, m_source.height());

    QRect textBounds(0, 0, 0, 0);
    if (!caption.isEmpty()) {
        const QFontMetrics fm(font);
        textBounds = fm.boundingRect(QRect(0, 0, client.width(), 0),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                                     caption);
        textBounds.moveTopLeft(QPoint(0, 0));
    }
    const QPoint textSize(textBounds.width(), textBounds.height());

    QPoint glyphPos;
    QPoint textPos;
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    if (horizontal) {
        glyphPos.setY(clientSize.y() / 2 - glyphSize.y() / 2);
        textPos.setY(clientSize.y() / 2 - textSize.y() / 2);
    } else {
        glyphPos.setX(clientSize.x() / 2 - glyphSize.x() / 2);
        textPos.setX(clientSize.x() / 2 - textSize.x() / 2);
    }

    // With only one of the two present there is no gap to keep; this also replaces a spacing of
    // -1.
    if (textSize.x() == 0 || glyphSize.x() == 0)
        spacing = 0;

    auto along = [horizontal](const QPoint& p) { return horizontal ? p.x() : p.y(); };
    if (margin == -1) {
        if (spacing == -1) {
            const QPoint total = glyphSize + textSize;
            // Three equal gaps: a client of 80 with glyph 16 and text 40 leaves 24, so margin and
            // spacing are both 8.
            margin = (along(clientSize) - along(total)) / 3;
            spacing = margin;
        } else {
            const int total = along(glyphSize) + spacing + along(textSize);
            // The pair is centred as a block: 16 + 4 + 40 = 60 in a client of 80 gives a margin of
            // 40 - 30 = 10.
            margin = along(clientSize) / 2 - total / 2;
        }
    } else if (spacing == -1) {
        // The text is centred in what the glyph leaves: client 80, margin 4 and glyph 16 leave 60,
        // so a text of 40 gets a spacing of 30 - 20 = 10.
        const int rest = along(clientSize) - (margin + along(glyphSize));
        spacing = rest / 2 - along(textSize) / 2;
    }

    switch (layout) {
    case blGlyphLeft:
        glyphPos.setX(margin);
        textPos.setX(glyphPos.x() + glyphSize.x() + spacing);
        break;
    case blGlyphRight:
        // Here the margin counts from the right edge, and the text lies to the left of the glyph.
        glyphPos.setX(clientSize.x() - margin - glyphSize.x());
        textPos.setX(glyphPos.x() - spacing - textSize.x());
        break;
    case blGlyphTop:
        glyphPos.setY(margin);
        textPos.setY(glyphPos.y() + glyphSize.y() + spacing);
        break;
    case blGlyphBottom:
        glyphPos.setY(clientSize.y() - margin - glyphSize.y());
        textPos.setY(glyphPos.y() - spacing - textSize.y());
        break;
    }

    ContentsPlace place;
    place.GlyphPos = glyphPos + client.topLeft();
    place.CaptionRect = QRect(textPos + client.topLeft(), QSize(textSize.x(), textSize.y()));
    return place;
}

int GlyphScaleFor(qreal devicePixelRatio)
{
    // Rounds down, so 1.5 gives 1 and 2.75 gives 2; the small addend keeps a ratio a hair under a
    // whole number from losing a step.
    return std::max(1, int(std::floor(devicePixelRatio + 1e-6)));
}

void TButtonGlyph::DrawGlyph(QPainter& painter, const QPoint& at, TFaceState state,
                             const SystemColors& colors)
{
    if (m_source.isNull() || m_source.width() == 0 || m_source.height() == 0)
        return;
    // Must run before the list is used, since it creates the list when there is none.
    const int slot = ImageForState(state, colors);
    const QTransform toDevice = painter.deviceTransform();
    const int k = GlyphScaleFor(std::abs(toDevice.m11()));
    const int w = m_imageList->Width();
    const int h = m_imageList->Height();
    if (toDevice.type() <= QTransform::TxTranslate) {
        m_imageList->Draw(painter, slot, at);
        return;
    }
    // The 16-colour picture is enlarged by a whole factor, each pixel to a
    // block of k × k device pixels, and drawn pixel for pixel on the device,
    // centred on the place it takes in the button: never smeared, never
    // unevenly doubled.
    const int index = state & 3;
    ScaledPicture& scaled = m_scaled[index];
    if (scaled.slot != slot || scaled.factor != k || scaled.picture.isNull()) {
        const QImage drawn = m_imageList->DrawnPicture(slot);
        if (drawn.isNull())
            return;
        scaled.picture = k == 1 ? drawn
                                : drawn.scaled(w * k, h * k, Qt::IgnoreAspectRatio,
                                               Qt::FastTransformation);
        scaled.picture.setDevicePixelRatio(1);
        scaled.slot = slot;
        scaled.factor = k;
    }
    // At a ratio of 1.5, a 16 × 16 glyph at (4, 4) has its centre at device point (18, 18); with
    // factor 1 it is drawn from (10, 10).
    const QPointF centre = toDevice.map(QPointF(at) + QPointF(w / 2.0, h / 2.0));
    const QPoint topLeft(int(std::floor(centre.x() - w * k / 2.0 + 0.5)),
                         int(std::floor(centre.y() - h * k / 2.0 + 0.5)));
    painter.save();
    // Cancels the whole mapping to the device, so one picture pixel meets one device pixel; the
    // restore below gives the caption its normal coordinates back.
    painter.setWorldTransform(toDevice.inverted(), true);
    painter.drawImage(topLeft, scaled.picture);
    painter.restore();
}

void TButtonGlyph::DrawCaption(QPainter& painter, const QString& caption, const QRect& rect,
                               TFaceState state, const SystemColors& colors)
{
    if (caption.isEmpty())
        return;
    painter.setBrush(Qt::NoBrush);
    if (state == fcDisabled) {
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
        // The white copy goes first, one pixel right and down, so that the grey text lies over it.
        painter.setPen(clWhite);
        painter.drawText(rect.translated(1, 1), flags, caption);
        painter.setPen(clGray);
        painter.drawText(rect, flags, caption);
    } else {
        painter.setPen(colors.BtnText);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                         caption);
    }
}

QRect TButtonGlyph::DrawContents(QPainter& painter, const QRect& client, const QString& caption,
                                 TButtonLayout layout, int margin, int spacing,
                                 TFaceState state, const SystemColors& colors)
{
    // Measures with the painter's font, so the caller has to set that font before this call.
    const ContentsPlace place =
        PlaceContents(client, caption, painter.font(), layout, margin, spacing);
    DrawGlyph(painter, place.GlyphPos, state, colors);
    DrawCaption(painter, caption, place.CaptionRect, state, colors);
    return place.CaptionRect;
}

} // namespace tarvik
