#pragma once

#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/render/fonts/BasicCMap.h"

#include <memory>
#include <string_view>
#include <unordered_map>

namespace Vantrel::QST::CMaps {

// A Type0 font's code-to-CID map: single codes, CID ranges and notdef ranges, searched in that
// order, then the used map. Made from an embedded CMap stream or one of the built-in maps
// "Identity-H" and "Identity-V". One thread; throws only bad_alloc.
class EncodingCMap final : public BasicCMap {
  public:
    EncodingCMap() = default;

    // A built-in map by name; null for every other name.
    [[nodiscard]] static std::unique_ptr<EncodingCMap> Builtin(std::string_view name);

    // Reads CMap text into this map; false when a usecmap cannot be satisfied.
    [[nodiscard]] bool Parse(std::span<const std::uint8_t> text, const S_PDF_Limits& limits);

    // The byte length of the code at the start of `bytes`, 0 when this map and its chain know
    // no entry or codespace range for it.
    [[nodiscard]] std::size_t CodeLength(std::span<const std::uint8_t> bytes) const;

    // The CID of the code at the start of `bytes`. `codeLength` 0 is settled by CodeLength;
    // false (no CID) when it stays 0 or nothing maps the code.
    [[nodiscard]] bool
    Lookup(std::span<const std::uint8_t> bytes, std::size_t& codeLength, std::uint32_t& cid) const;

    [[nodiscard]] bool AddBfRange(const S_CodeRange& range,
                                  std::span<const std::vector<std::uint8_t>> destinations,
                                  bool isArray) override;
    [[nodiscard]] bool
    AddCidRange(const S_CodeRange& range, std::uint32_t firstCid, bool notdef) override;
    [[nodiscard]] bool UseCMap(std::string_view name) override;

  private:
    struct S_CidRange {
        S_CodeRange range;
        std::uint32_t firstCid = 0;
    };

    [[nodiscard]] bool LookupHere(std::span<const std::uint8_t> bytes,
                                  std::size_t codeLength,
                                  std::uint32_t& cid) const;
    [[nodiscard]] std::size_t CodeLengthHere(std::span<const std::uint8_t> bytes) const;

    std::unordered_map<std::uint64_t, std::uint32_t> cidChars;
    std::vector<S_CidRange> cidRanges;
    std::vector<S_CidRange> notdefRanges;
};

} // namespace Vantrel::QST::CMaps
