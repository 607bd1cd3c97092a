// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/GlyphList.h"

namespace tarvik {

// Hands out picture slots, tracked by one bit each: both Add methods reserve a slot, fill it and
// count it, and ReleaseSlot clears the bit and takes the count back.
TGlyphList::TGlyphList(int width, int height) : ImageList(width, height) {}

TGlyphList::~TGlyphList() = default;

int TGlyphList::ReserveSlot()
{
    int i = m_usedSlots.FirstClear();
    if (i == -1) {
        i = AddEmptySlot();
        m_usedSlots.Resize(i + 1);
    }
    m_usedSlots.SetBit(i, true);
    return i;
}

int TGlyphList::AddImage(const QImage& image, const QImage& mask)
{
    const int i = ReserveSlot();
    Replace(i, image, mask);
    ++m_liveCount;
    return i;
}

int TGlyphList::AddMaskedImage(const QImage& image, const QColor& transparent)
{
    const int i = ReserveSlot();
    ReplaceMasked(i, image, transparent);
    ++m_liveCount;
    return i;
}

void TGlyphList::ReleaseSlot(int slot)
{
    // The test keeps a second release of the same slot from lowering the count twice.
    if (m_usedSlots.TestBit(slot)) {
        --m_liveCount;
        m_usedSlots.SetBit(slot, false);
    }
}

} // namespace tarvik
