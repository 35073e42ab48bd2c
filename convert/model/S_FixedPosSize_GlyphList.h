#pragma once

#include "convert/model/S_FixedPosSize_Glyph.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory_resource>
#include <new>
#include <span>
#include <type_traits>

namespace Vantrel::QST {

// The glyphs recorded while one page is drawn, in drawing order, with the greatest x and y seen.
// Owned by the draw object for the length of one page drawing; one thread. A list keeps the
// glyphs in place while the reading-order pass moves runs within a line; its nodes come from an
// arena of the list's own, as a page's glyphs are made one by one and all freed together.
//
// The list itself is never destroyed: its nodes hold plain values and the arena frees them all at
// once, so walking thousands of nodes only to give each back to an arena that ignores it would be
// wasted (a page's worth of cache misses at the end of every page).
class S_FixedPosSize_GlyphList {
    using List = std::pmr::list<S_FixedPosSize_Glyph>;
    static_assert(std::is_trivially_destructible_v<S_FixedPosSize_Glyph>,
                  "the list's nodes are freed with the arena, without destroying their values");

  public:
    S_FixedPosSize_GlyphList() = default;
    // Takes its first nodes from `firstBlock` (not empty), which must outlive the list, then
    // from the heap.
    explicit S_FixedPosSize_GlyphList(std::span<std::byte> firstBlock)
        : arena(firstBlock.data(), firstBlock.size()) {}
    S_FixedPosSize_GlyphList(const S_FixedPosSize_GlyphList&) = delete;
    S_FixedPosSize_GlyphList& operator=(const S_FixedPosSize_GlyphList&) = delete;

    // The greatest x and y seen, truncated; -10000 (unset) while the list is empty.
    std::int32_t maxX = -10000;
    std::int32_t maxY = -10000;

  private:
    // Declared before the list, whose nodes it holds.
    std::pmr::monotonic_buffer_resource arena;
    alignas(List) std::array<std::byte, sizeof(List)> listStorage;

  public:
    List& glyphs = *::new (static_cast<void*>(listStorage.data())) List(&arena);

    [[nodiscard]] bool Empty() const { return glyphs.empty(); }
    [[nodiscard]] std::size_t Size() const { return glyphs.size(); }
};

bool AddDrawnGlyph(std::int32_t zStamp,
                   S_FixedPosSize_GlyphList& list,
                   S_FixedPosSize_Font* font,
                   char16_t code,
                   float x,
                   float y,
                   float width,
                   float height,
                   std::uint32_t textColour,
                   std::int32_t angle);

// Glyphs kept for one page. Five million glyphs is some thirty times the densest real page
// (a 4-point table on A0) and about 200 MB of list nodes; beyond it a page is hostile.
inline constexpr std::size_t kMaxGlyphsPerPage = 5'000'000;

} // namespace Vantrel::QST
