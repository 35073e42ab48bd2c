/*
 * Looks up and stores rendered glyphs in one hash map.
 */
#include "pdf/render/fonts/S_GlyphCache.h"

namespace Vantrel::QST {

const S_GlyphBitmap* S_GlyphCache::Find(const Key& key) const {
    const auto found = glyphs.find(key);
    return found == glyphs.end() ? nullptr : &found->second;
}

const S_GlyphBitmap& S_GlyphCache::Add(const Key& key, S_GlyphBitmap bitmap) {
    // Emptying invalidates every pointer and reference handed out before, so none may be kept
    // across Add.
    if (glyphs.size() >= kMaxGlyphs) {
        glyphs.clear();
    }
    return glyphs.insert_or_assign(key, std::move(bitmap)).first->second;
}

} // namespace Vantrel::QST
