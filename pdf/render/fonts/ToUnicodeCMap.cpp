/*
 * Stores the code-to-text entries that a CMap reader hands over and looks up character codes in
 * them. Parse feeds the map through the overridden Add and UseCMap methods. Lookup first settles
 * the code length, then asks this map and the maps it uses, in chain order, for the text. Single
 * codes sit in a hash map and are tried before the ranges, which are scanned in the order they
 * were added. The identity map skips both and computes its answer from the code.
 */
#include "pdf/render/fonts/ToUnicodeCMap.h"

#include "pdf/render/fonts/CMapReader.h"

#include <array>

namespace Vantrel::QST::CMaps {
namespace {

constexpr std::array<std::uint8_t, 2> kZero{0x00, 0x00};
constexpr std::array<std::uint8_t, 2> kFull{0xFF, 0xFF};

// Writes one scalar as UTF-16. For 0x1F601 the remainder is 0xF601: its upper bits 0x3D give
// 0xD83D and its lower ten bits 0x201 give 0xDE01.
void AppendScalar(std::u16string& text, std::uint32_t value) {
    if (value < 0x10000) {
        text.push_back(static_cast<char16_t>(value));
        return;
    }
    value -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
}

} // namespace

std::u16string AddToLastCharacter(std::u16string_view base, std::uint32_t offset) {
    if (base.empty()) {
        return {};
    }
    std::size_t last = base.size() - 1;
    std::uint32_t value = base[last];
    // A low surrogate counts as part of a pair only when a high one stands before it; otherwise
    // the lone unit is the value.
    if (last > 0 && value >= 0xDC00 && value <= 0xDFFF && base[last - 1] >= 0xD800 &&
        base[last - 1] <= 0xDBFF) {
        --last;
        value =
            0x10000 + ((static_cast<std::uint32_t>(base[last]) - 0xD800) << 10) + (value - 0xDC00);
    }
    // Added in 64 bits, so a large offset cannot wrap around to a small, valid-looking value.
    const std::uint64_t sum = std::uint64_t{value} + offset;
    if (sum > 0x10FFFF || (sum >= 0xD800 && sum <= 0xDFFF)) {
        return {};
    }
    std::u16string text(base.substr(0, last));
    AppendScalar(text, static_cast<std::uint32_t>(sum));
    return text;
}

std::unique_ptr<ToUnicodeCMap> ToUnicodeCMap::Builtin(std::string_view name) {
    if (name != "Adobe-Identity-UCS2") {
        return nullptr;
    }
    auto map = std::make_unique<ToUnicodeCMap>();
    (void)map->AddCodespace(*S_CodeRange::Make(kZero, kFull));
    map->SetSystemInfo("Adobe", "Adobe_Identity_0");
    map->identity = true;
    return map;
}

bool ToUnicodeCMap::Parse(std::span<const std::uint8_t> text, const S_PDF_Limits& limits) {
    return ReadCMap(text, limits, *this);
}

bool ToUnicodeCMap::AddBfRange(const S_CodeRange& range,
                               std::span<const std::vector<std::uint8_t>> destinations,
                               bool isArray) {
    if (!TakeEntry()) {
        return false;
    }
    // A one-code range goes to the hash map, where try_emplace keeps the first text if the code is
    // repeated.
    if (range.low == range.high && !isArray && destinations.size() == 1) {
        bfChars.try_emplace(CodeKey(range.low, range.length), DestinationText(destinations[0]));
        return true;
    }
    S_BfRange entry{range, {}, isArray};
    entry.destinations.reserve(destinations.size());
    for (const auto& bytes : destinations) {
        entry.destinations.push_back(DestinationText(bytes));
    }
    bfRanges.push_back(std::move(entry));
    return true;
}

bool ToUnicodeCMap::AddCidRange(const S_CodeRange&, std::uint32_t, bool) {
    return true; // not part of a Unicode map
}

bool ToUnicodeCMap::UseCMap(std::string_view name) {
    std::unique_ptr<ToUnicodeCMap> used = Builtin(name);
    // A name without a built-in map yields null, and the caller gets false.
    return used && SetUseCMap(std::move(used));
}

std::size_t ToUnicodeCMap::CodeLengthHere(std::span<const std::uint8_t> bytes) const {
    // Shorter codes win: if both a one-byte and a two-byte code match here, the length is 1. The
    // codespace is asked only when no entry matches.
    for (std::size_t length = 1; length <= kMaxCodeBytes && length <= bytes.size(); ++length) {
        if (bfChars.contains(CodeKey(bytes, length))) {
            return length;
        }
    }
    for (const S_BfRange& entry : bfRanges) {
        if (entry.range.Matches(bytes, 0)) {
            return entry.range.length;
        }
    }
    return CodespaceLength(bytes);
}

std::size_t ToUnicodeCMap::CodeLength(std::span<const std::uint8_t> bytes) const {
    return FirstInChain(*this, [&](const ToUnicodeCMap& map) { return map.CodeLengthHere(bytes); });
}

bool ToUnicodeCMap::LookupHere(std::span<const std::uint8_t> bytes,
                               std::size_t codeLength,
                               std::u16string& text) const {
    if (identity) {
        const std::uint32_t value = CodeValue(bytes, codeLength);
        // Surrogate values and codes of other lengths leave the text empty, as Lookup cleared it
        // beforehand.
        if (codeLength == 2 && (value < 0xD800 || value > 0xDFFF)) {
            text.assign(1, static_cast<char16_t>(value));
        }
        return !text.empty();
    }
    if (const auto found = bfChars.find(CodeKey(bytes, codeLength)); found != bfChars.end()) {
        text = found->second;
        // A code stored with empty text counts as not found, and the ranges below are not tried
        // for it.
        return !text.empty();
    }
    for (const S_BfRange& entry : bfRanges) {
        if (!entry.range.Matches(bytes, codeLength)) {
            continue;
        }
        const std::uint32_t offset = entry.range.Offset(bytes);
        if (!entry.isArray) {
            text = AddToLastCharacter(entry.destinations.front(), offset);
        } else if (offset < entry.destinations.size()) {
            text = entry.destinations[offset];
        }
        // The first matching range decides, even if its text is empty. Returning false always goes
        // with empty text, so the next map in the chain starts clean.
        return !text.empty();
    }
    return false;
}

bool ToUnicodeCMap::Lookup(std::span<const std::uint8_t> bytes,
                           std::size_t& codeLength,
                           std::u16string& text) const {
    text.clear();
    if (codeLength == 0) {
        codeLength = CodeLength(bytes);
    }
    // A length given by the caller may exceed the bytes left, and it is rejected before any map
    // reads that far.
    if (codeLength == 0 || codeLength > bytes.size()) {
        return false;
    }
    return FirstInChain(
        *this, [&](const ToUnicodeCMap& map) { return map.LookupHere(bytes, codeLength, text); });
}

} // namespace Vantrel::QST::CMaps
