#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace Vantrel::QST {

// A code resolved to what draws it: the glyph index in the face, and the key of the glyph
// cache and the width tables (the byte code of a simple font, the CID of a Type0 font).
struct S_GlyphRef {
    std::uint32_t glyph = 0;
    std::uint32_t key = 0;
    bool operator==(const S_GlyphRef&) const = default;
};

// What each code of one font record resolved to, so that the face is searched once per code
// and not once per drawn glyph (a lookup by glyph name walks the face's whole name list).
// Simple fonts fill a table of the 256 byte codes; Type0 fonts a map keyed by the code's bytes
// and length (up to four bytes), which is bounded: past kMaxCodes it is emptied and filled
// again. Only answers that do not change on a second lookup belong here: the lookup leaves out
// a code whose first lookup taught the record a glyph name. One thread.
class S_GlyphIndexCache {
  public:
    // Every two-byte code of a CID font, the widest space a CMap of real documents uses.
    static constexpr std::size_t kMaxCodes = 65536;
    static constexpr std::size_t kMaxCodeBytes = 4;

    // Asked once per drawn glyph: defined here so that the answer stays in registers.
    [[nodiscard]] std::optional<std::uint32_t> FindSimple(std::uint8_t code) const {
        if (!simpleKnown[code]) {
            return std::nullopt;
        }
        return simpleGlyphs[code];
    }
    void AddSimple(std::uint8_t code, std::uint32_t glyph);

    // `value` is the code's bytes big-endian, `length` their count (1 to kMaxCodeBytes; other
    // lengths find nothing and are not kept).
    [[nodiscard]] std::optional<S_GlyphRef> FindCode(std::uint32_t value, std::size_t length) const;
    void AddCode(std::uint32_t value, std::size_t length, S_GlyphRef ref);

    [[nodiscard]] std::size_t CodeCount() const { return codes.size(); }

  private:
    [[nodiscard]] static std::uint64_t KeyOf(std::uint32_t value, std::size_t length) {
        return (std::uint64_t{length} << 32) | value;
    }

    std::array<std::uint32_t, 256> simpleGlyphs{};
    std::bitset<256> simpleKnown;
    std::unordered_map<std::uint64_t, S_GlyphRef> codes;
};

} // namespace Vantrel::QST
