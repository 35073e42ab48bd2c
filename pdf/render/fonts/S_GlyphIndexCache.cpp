/*
 * Remembers resolved codes, in a table for single bytes and a bounded map for longer codes.
 */
#include "pdf/render/fonts/S_GlyphIndexCache.h"

namespace Vantrel::QST {

void S_GlyphIndexCache::AddSimple(std::uint8_t code, std::uint32_t glyph) {
    simpleGlyphs[code] = glyph;
    // The separate bit tells a stored glyph 0 from an unknown code.
    simpleKnown.set(code);
}

std::optional<S_GlyphRef> S_GlyphIndexCache::FindCode(std::uint32_t value,
                                                      std::size_t length) const {
    if (length == 0 || length > kMaxCodeBytes) {
        return std::nullopt;
    }
    const auto found = codes.find(KeyOf(value, length));
    if (found == codes.end()) {
        return std::nullopt;
    }
    return found->second;
}

void S_GlyphIndexCache::AddCode(std::uint32_t value, std::size_t length, S_GlyphRef ref) {
    if (length == 0 || length > kMaxCodeBytes) {
        return;
    }
    if (codes.size() >= kMaxCodes) {
        codes.clear();
    }
    // The length is part of the key: 0x41 with length 2 becomes 0x200000041.
    codes.insert_or_assign(KeyOf(value, length), ref);
}

} // namespace Vantrel::QST
