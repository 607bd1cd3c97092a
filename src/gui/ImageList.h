// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list of equal-sized pictures in numbered slots. Each slot holds a picture
// and, optionally, a mask that says which of its pixels are transparent. The
// list grows one empty slot at a time and never shrinks; a slot's picture is
// replaced in place. Drawing a slot puts its picture onto a painter, leaving
// the masked pixels of a masked slot untouched.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <vector>

class QPainter;

namespace tarvik {

class ImageList {
public:
    // Pictures of width × height pixels; negative sizes count as 0.
    ImageList(int width, int height);
    virtual ~ImageList();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_slots.size()); }

    // Adds one empty slot (no picture, no mask) and returns its number.
    int AddEmptySlot();

    // Replaces the picture of slot `index`. The slot takes the top-left
    // Width() × Height() pixels of `image`; pixels it does not cover are
    // black. With a mask, the mask's white (light) pixels mark the pixels
    // that are transparent, its black (dark) pixels those that are drawn;
    // without one the slot is drawn opaque. False for a slot that does not
    // exist.
    bool Replace(int index, const QImage& image, const QImage& mask = QImage());
    // The same, with the mask made from the pixels of `image` whose colour
    // is `transparent` (alpha ignored): those pixels are not drawn.
    bool ReplaceMasked(int index, const QImage& image, const QColor& transparent);

    // Draws slot `index` with its top-left corner at `at`. An empty slot or
    // one that does not exist draws nothing.
    void Draw(QPainter& painter, int index, const QPoint& at) const;

    // What the slot holds: its picture (opaque, Width() × Height(), null for
    // an empty slot), whether it has a mask, and the picture as drawn (with
    // alpha 0 at the masked pixels).
    QImage Picture(int index) const;
    bool HasMask(int index) const;
    QImage DrawnPicture(int index) const;

private:
    struct Slot {
        QImage picture;  // Format_RGB32
        QImage drawn;    // Format_ARGB32_Premultiplied, alpha 0 where masked
        bool masked = false;
    };
    bool valid(int index) const { return index >= 0 && index < Count(); }
    QImage fitted(const QImage& image) const;

    int m_width;
    int m_height;
    std::vector<Slot> m_slots;
};

} // namespace tarvik
