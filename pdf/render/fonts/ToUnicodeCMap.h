#pragma once

#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/render/fonts/BasicCMap.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Vantrel::QST::CMaps {

// A code-to-Unicode map: a font's ToUnicode stream, or the built-in "Adobe-Identity-UCS2".
// Single codes first, then ranges, then the used map. Characters beyond the Basic Multilingual
// Plane stay surrogate pairs. One thread; throws only bad_alloc.
class ToUnicodeCMap final : public BasicCMap {
  public:
    ToUnicodeCMap() = default;

    // A built-in map by name; null for every other name.
    [[nodiscard]] static std::unique_ptr<ToUnicodeCMap> Builtin(std::string_view name);

    [[nodiscard]] bool Parse(std::span<const std::uint8_t> text, const S_PDF_Limits& limits);

    [[nodiscard]] std::size_t CodeLength(std::span<const std::uint8_t> bytes) const;

    // The text of the code at the start of `bytes` (cleared first). `codeLength` 0 is settled by
    // CodeLength. False when the text stays empty.
    [[nodiscard]] bool Lookup(std::span<const std::uint8_t> bytes,
                              std::size_t& codeLength,
                              std::u16string& text) const;

    [[nodiscard]] bool AddBfRange(const S_CodeRange& range,
                                  std::span<const std::vector<std::uint8_t>> destinations,
                                  bool isArray) override;
    [[nodiscard]] bool AddCidRange(const S_CodeRange& range, std::uint32_t, bool) override;
    [[nodiscard]] bool UseCMap(std::string_view name) override;

  private:
    struct S_BfRange {
        S_CodeRange range;
        std::vector<std::u16string> destinations;
        bool isArray = false;
    };

    [[nodiscard]] std::size_t CodeLengthHere(std::span<const std::uint8_t> bytes) const;
    [[nodiscard]] bool LookupHere(std::span<const std::uint8_t> bytes,
                                  std::size_t codeLength,
                                  std::u16string& text) const;

    std::unordered_map<std::uint64_t, std::u16string> bfChars;
    std::vector<S_BfRange> bfRanges;
    bool identity = false; // Adobe-Identity-UCS2: a two-byte code is its own UTF-16 unit
};

// The text `base` with `offset` added to its last character (a surrogate pair counts as one);
// empty when the sum is no Unicode scalar value.
[[nodiscard]] std::u16string AddToLastCharacter(std::u16string_view base, std::uint32_t offset);

} // namespace Vantrel::QST::CMaps
