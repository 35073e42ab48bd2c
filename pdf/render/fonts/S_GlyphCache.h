#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

// One rendered glyph: an 8-bit coverage image, top row first, and its bearings in pixels.
// Colour is not part of it: the drawing applies the text colour when it paints the coverage,
// so one cached glyph serves every colour.
struct S_GlyphBitmap {
    std::int32_t left = 0; // pixels from the origin to the left edge
    std::int32_t top = 0;  // pixels from the baseline up to the top row
    std::int32_t width = 0;
    std::int32_t rows = 0;
    std::vector<std::uint8_t> coverage; // width x rows bytes
};

// The rendered glyphs of one font record, keyed by code (CID for Type0 fonts), character size
// and resolution, so a page that changes sizes or colours back and forth keeps its glyphs.
// Bounded: past kMaxGlyphs the cache is emptied and filled again. One thread.
class S_GlyphCache {
  public:
    // Four full 8-bit code sets at four sizes: a page of body text, headings and footnotes.
    static constexpr std::size_t kMaxGlyphs = 4096;

    struct Key {
        std::uint32_t code = 0;
        std::int64_t size26Dot6 = 0; // character size in 1/64 points
        std::int32_t resolution = 0;
        bool operator==(const Key&) const = default;
    };

    [[nodiscard]] const S_GlyphBitmap* Find(const Key& key) const;
    const S_GlyphBitmap& Add(const Key& key, S_GlyphBitmap bitmap);
    void Clear() { glyphs.clear(); }
    [[nodiscard]] std::size_t Size() const { return glyphs.size(); }

  private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept {
            return (static_cast<std::size_t>(key.code) * 1000003u) ^
                   (static_cast<std::size_t>(key.size26Dot6) << 20) ^
                   static_cast<std::size_t>(key.resolution);
        }
    };
    std::unordered_map<Key, S_GlyphBitmap, KeyHash> glyphs;
};

} // namespace Vantrel::QST
