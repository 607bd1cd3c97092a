// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture lists of the button glyphs, one per picture size, and the one
// cache that all glyphs share.

#include "controls/GlyphList.h"

#include <memory>
#include <vector>

namespace tarvik {

// The picture lists of all glyphs, one per picture size.
class TGlyphCache {
public:
    TGlyphCache();
    ~TGlyphCache();
    TGlyphCache(const TGlyphCache&) = delete;
    TGlyphCache& operator=(const TGlyphCache&) = delete;

    // The list of pictures of that size, made when there is none yet.
    TGlyphList* ListFor(int width, int height);
    // Destroys the list when it holds no live picture; a list still used by
    // other glyphs stays. Null is ignored.
    void ReleaseList(TGlyphList* list);
    bool IsEmpty() const { return m_lists.empty(); }
    int ListCount() const { return int(m_lists.size()); }

private:
    std::vector<std::unique_ptr<TGlyphList>> m_lists;
};

// The one cache shared by all glyphs, or null while there is none.
TGlyphCache* SharedGlyphCache();
// The shared cache, made when there is none.
TGlyphCache& MakeSharedGlyphCache();
// Destroys the shared cache once it holds no list.
void DropSharedGlyphCacheIfEmpty();

} // namespace tarvik
