// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture list of one picture size that the button glyphs share.

#include "controls/BitPool.h"
#include "gui/ImageList.h"

#include <QColor>
#include <QImage>

namespace tarvik {

// A picture list that hands out slots and takes them back: freed slots are
// reused lowest first before the list grows by a slot.
class TGlyphList : public ImageList {
public:
    TGlyphList(int width, int height);
    ~TGlyphList() override;

    int ReserveSlot();
    // A picture and an optional mask (white = transparent); returns its slot.
    int AddImage(const QImage& image, const QImage& mask = QImage());
    // A picture whose pixels of colour `transparent` are not drawn.
    int AddMaskedImage(const QImage& image, const QColor& transparent);
    // Frees a slot; a slot not in use is left alone.
    void ReleaseSlot(int slot);

    int LiveCount() const { return m_liveCount; }
    const TBitPool& UsedSlots() const { return m_usedSlots; }

private:
    TBitPool m_usedSlots;
    qint16 m_liveCount = 0;
};

} // namespace tarvik
