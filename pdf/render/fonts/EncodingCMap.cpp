/*
 * Stores and searches the mapping from character codes to CIDs. Entries come from Builtin or from
 * Parse, which hands the map itself to ReadCMap to be filled. Lookup first settles how many bytes
 * the code has, then asks this map and the maps it uses in turn, and the first match wins.
 */
#include "pdf/render/fonts/EncodingCMap.h"

#include "pdf/render/fonts/CMapReader.h"

#include <array>

namespace Vantrel::QST::CMaps {
namespace {

constexpr std::array<std::uint8_t, 2> kZero{0x00, 0x00};
constexpr std::array<std::uint8_t, 2> kFull{0xFF, 0xFF};

bool IsSingle(const S_CodeRange& range) {
    return range.low == range.high;
}

} // namespace

std::unique_ptr<EncodingCMap> EncodingCMap::Builtin(std::string_view name) {
    if (name != "Identity-H" && name != "Identity-V") {
        return nullptr;
    }
    // Every two-byte code selects the CID of the same value; the vertical map writes the same
    // CIDs down the page instead of across.
    auto map = std::make_unique<EncodingCMap>();
    // With a first CID of 0 the offset in the range is the CID, so code 0x1234 gives CID 0x1234.
    const S_CodeRange all = *S_CodeRange::Make(kZero, kFull);
    (void)map->AddCodespace(all);
    (void)map->AddCidRange(all, 0, false);
    map->SetSystemInfo("Adobe", "Identity");
    map->SetWritingMode(name == "Identity-V" ? 1 : 0);
    return map;
}

bool EncodingCMap::Parse(std::span<const std::uint8_t> text, const S_PDF_Limits& limits) {
    return ReadCMap(text, limits, *this);
}

bool EncodingCMap::AddBfRange(const S_CodeRange&,
                              std::span<const std::vector<std::uint8_t>>,
                              bool) {
    // True, so that an ignored entry is not taken for a refused one; it is not counted through
    // TakeEntry either.
    return true; // not part of an encoding map
}

bool EncodingCMap::AddCidRange(const S_CodeRange& range, std::uint32_t firstCid, bool notdef) {
    // Asked before anything is stored, so a refused entry leaves the map unchanged.
    if (!TakeEntry()) {
        return false;
    }
    // Tested before the single-code case, so a notdef entry for one code cannot hide a real
    // mapping.
    if (notdef) {
        notdefRanges.push_back({range, firstCid});
    } else if (IsSingle(range)) {
        // A code given twice keeps its first CID. Ranges behave alike, being searched in the order
        // they were added.
        cidChars.try_emplace(CodeKey(range.low, range.length), firstCid);
    } else {
        cidRanges.push_back({range, firstCid});
    }
    return true;
}

bool EncodingCMap::UseCMap(std::string_view name) {
    // Only the built-in maps can be used by name here; another name gives null and the call fails.
    std::unique_ptr<EncodingCMap> used = Builtin(name);
    return used && SetUseCMap(std::move(used));
}

std::size_t EncodingCMap::CodeLengthHere(std::span<const std::uint8_t> bytes) const {
    // Shorter codes win: if both 41 and 41 42 are mapped, the length is 1. Stopping at
    // bytes.size() keeps a cut-off string from being read past its end.
    for (std::size_t length = 1; length <= kMaxCodeBytes && length <= bytes.size(); ++length) {
        if (cidChars.contains(CodeKey(bytes, length))) {
            return length;
        }
    }
    for (const auto* list : {&cidRanges, &notdefRanges}) {
        for (const S_CidRange& entry : *list) {
            if (entry.range.Matches(bytes, 0)) {
                return entry.range.length;
            }
        }
    }
    return CodespaceLength(bytes);
}

std::size_t EncodingCMap::CodeLength(std::span<const std::uint8_t> bytes) const {
    return FirstInChain(*this, [&](const EncodingCMap& map) { return map.CodeLengthHere(bytes); });
}

bool EncodingCMap::LookupHere(std::span<const std::uint8_t> bytes,
                              std::size_t codeLength,
                              std::uint32_t& cid) const {
    if (const auto found = cidChars.find(CodeKey(bytes, codeLength)); found != cidChars.end()) {
        cid = found->second;
        return true;
    }
    for (const S_CidRange& entry : cidRanges) {
        if (entry.range.Matches(bytes, codeLength)) {
            // The sum is kept to 16 bits: first CID 0xFFF0 with offset 0x20 gives 0x10010, which
            // becomes 0x0010.
            cid = (entry.firstCid + entry.range.Offset(bytes)) & 0xFFFFu;
            return true;
        }
    }
    for (const S_CidRange& entry : notdefRanges) {
        if (entry.range.Matches(bytes, codeLength)) {
            // No offset is added, so all codes of a notdef range share one CID.
            cid = entry.firstCid;
            return true;
        }
    }
    return false;
}

bool EncodingCMap::Lookup(std::span<const std::uint8_t> bytes,
                          std::size_t& codeLength,
                          std::uint32_t& cid) const {
    if (codeLength == 0) {
        // Written back to the caller, who learns how far to advance even when no CID is found.
        codeLength = CodeLength(bytes);
    }
    // LookupHere relies on this check, as it builds its key from codeLength bytes.
    if (codeLength == 0 || codeLength > bytes.size()) {
        return false;
    }
    return FirstInChain(
        *this, [&](const EncodingCMap& map) { return map.LookupHere(bytes, codeLength, cid); });
}

} // namespace Vantrel::QST::CMaps
