// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ImageList.h"

#include <QPainter>
#include <algorithm>

namespace tarvik {

// Keeps each filled slot's picture in two forms: an opaque one of the list's size, and a
// premultiplied one with the masked pixels cleared, so that Draw only has to paint it. Replace
// builds both together; ReplaceMasked turns a key colour into a mask and goes through Replace. An
// index out of range changes nothing and gives false or a null image.
ImageList::ImageList(int width, int height)
    : m_width(std::max(0, width)), m_height(std::max(0, height))
{
}

ImageList::~ImageList() = default;

int ImageList::AddEmptySlot()
{
    m_slots.emplace_back();
    return Count() - 1;
}

QImage ImageList::fitted(const QImage& image) const
{
    QImage out(m_width, m_height, QImage::Format_RGB32);
    out.fill(Qt::black);
    // A list with zero width or height gives a null image, on which no painter can be opened.
    if (!image.isNull() && !out.isNull()) {
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), image.convertToFormat(QImage::Format_RGB32));
    }
    return out;
}

bool ImageList::Replace(int index, const QImage& image, const QImage& mask)
{
    if (!valid(index))
        return false;
    Slot& slot = m_slots[size_t(index)];
    slot.picture = fitted(image);
    slot.drawn = slot.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    slot.masked = !mask.isNull();
    if (slot.masked) {
        const QImage m = mask.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < m_height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(slot.drawn.scanLine(y));
            for (int x = 0; x < m_width; ++x) {
                // Pixels outside the mask are drawn.
                const bool transparent =
                    x < m.width() && y < m.height() && qGray(m.pixel(x, y)) >= 128;
                // A grey value of 128 is transparent, 127 is drawn. The whole pixel is set to 0
                // because premultiplied colour must not exceed its alpha.
                if (transparent)
                    line[x] = 0;
            }
        }
    }
    return true;
}

bool ImageList::ReplaceMasked(int index, const QImage& image, const QColor& transparent)
{
    if (!valid(index))
        return false;
    // The key is compared after fitting, so the black filling counts too: with black as the key,
    // the area a small image leaves uncovered becomes transparent.
    const QImage picture = fitted(image);
    const QRgb key = transparent.rgb() & RGB_MASK;
    QImage mask(m_width, m_height, QImage::Format_RGB32);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            mask.setPixel(x, y, (picture.pixel(x, y) & RGB_MASK) == key ? 0xFFFFFFFFu : 0xFF000000u);
    return Replace(index, picture, mask);
}

void ImageList::Draw(QPainter& painter, int index, const QPoint& at) const
{
    // A slot that was added but never filled is valid, yet its drawn image is still null.
    if (!valid(index) || m_slots[size_t(index)].drawn.isNull())
        return;
    painter.drawImage(at, m_slots[size_t(index)].drawn);
}

QImage ImageList::Picture(int index) const
{
    return valid(index) ? m_slots[size_t(index)].picture : QImage();
}

bool ImageList::HasMask(int index) const
{
    return valid(index) && m_slots[size_t(index)].masked;
}

QImage ImageList::DrawnPicture(int index) const
{
    return valid(index) ? m_slots[size_t(index)].drawn : QImage();
}

} // namespace tarvik
