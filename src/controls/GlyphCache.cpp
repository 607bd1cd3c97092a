// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/GlyphCache.h"

#include <algorithm>

namespace tarvik {

namespace {
// Keeps one picture list per size, and the pointer to the one cache that glyphs share. ListFor
// finds or makes a list, ReleaseList destroys it once no picture in it is live, and
// DropSharedGlyphCacheIfEmpty can then delete the cache.
TGlyphCache* g_sharedCache = nullptr;
} // namespace

TGlyphCache* SharedGlyphCache()
{
    return g_sharedCache;
}

TGlyphCache::TGlyphCache() = default;
TGlyphCache::~TGlyphCache() = default;

TGlyphList* TGlyphCache::ListFor(int width, int height)
{
    for (auto it = m_lists.rbegin(); it != m_lists.rend(); ++it)
        if ((*it)->Width() == width && (*it)->Height() == height)
            return it->get();
    // Each list is its own heap object, so pointers given out earlier stay valid when the vector
    // grows.
    m_lists.push_back(std::make_unique<TGlyphList>(width, height));
    return m_lists.back().get();
}

void TGlyphCache::ReleaseList(TGlyphList* list)
{
    if (!list || list->LiveCount() != 0)
        return;
    auto it = std::find_if(m_lists.begin(), m_lists.end(),
                           [list](const auto& l) { return l.get() == list; });
    if (it != m_lists.end())
        m_lists.erase(it);
}

TGlyphCache& MakeSharedGlyphCache()
{
    if (!g_sharedCache)
        g_sharedCache = new TGlyphCache;
    return *g_sharedCache;
}

void DropSharedGlyphCacheIfEmpty()
{
    if (g_sharedCache && g_sharedCache->IsEmpty()) {
        delete g_sharedCache;
        // Without the reset, MakeSharedGlyphCache would return the deleted cache.
        g_sharedCache = nullptr;
    }
}

} // namespace tarvik
