#include "pdf/render/PdfOpcodeTable.h"

#include <algorithm>
#include <array>

namespace Vantrel::QST {

namespace {

using R = OperandRule;

// The product's opcode numbering; the drawing dispatches on these numbers.
constexpr std::array<S_PDF_OpcodeEntry, 76> kOpcodes{{
    {"w", 101, 1, R::Numbers},
    {"J", 102, 1, R::Numbers},
    {"j", 103, 1, R::Numbers},
    {"M", 104, 1, R::Numbers},
    {"d", 105, 2, R::None},
    {"ri", 106, 1, R::None},
    {"i", 107, 1, R::None},
    {"gs", 108, 1, R::Name0},
    {"q", 201, 0, R::None},
    {"Q", 202, 0, R::None},
    {"cm", 203, 6, R::Numbers},
    {"Qq", 0, 0, R::NoNode},
    {"m", 301, 2, R::Numbers},
    {"l", 302, 2, R::Numbers},
    {"c", 303, 6, R::Numbers},
    {"v", 304, 4, R::Numbers},
    {"y", 305, 4, R::Numbers},
    {"h", 306, 0, R::None},
    {"re", 307, 4, R::Numbers},
    {"S", 401, 0, R::None},
    {"s", 402, 0, R::None},
    {"f", 403, 0, R::None},
    {"F", 404, 0, R::None},
    {"f*", 405, 0, R::None},
    {"B", 406, 0, R::None},
    {"B*", 407, 0, R::None},
    {"b", 408, 0, R::None},
    {"b*", 409, 0, R::None},
    {"n", 410, 0, R::None},
    {"W", 501, 0, R::None},
    {"W*", 502, 0, R::None},
    {"BT", 601, 0, R::None},
    {"ET", 602, 0, R::None},
    {"Tc", 701, 1, R::Numbers},
    {"Tw", 702, 1, R::Numbers},
    {"Tz", 703, 1, R::Numbers},
    {"TL", 704, 1, R::Numbers},
    {"Tf", 705, 2, R::FontSelect},
    {"Tr", 706, 1, R::Numbers},
    {"Ts", 707, 1, R::Numbers},
    {"Td", 801, 2, R::Numbers},
    {"TD", 802, 2, R::Numbers},
    {"Tm", 803, 6, R::Numbers},
    {"T*", 804, 0, R::None},
    {"Tj", 901, 1, R::Text0},
    {"'", 902, 1, R::Text0},
    {"\"", 903, 3, R::QuoteText},
    {"TJ", 904, 1, R::ArrayObject},
    {"d0", 1001, 2, R::Numbers},
    {"d1", 1002, 6, R::Numbers},
    {"CS", 1101, 1, R::Name0},
    {"cs", 1102, 1, R::Name0},
    {"SC", 1103, 4, R::SetColor},
    {"SCN", 1104, 5, R::SetColorN},
    {"sc", 1105, 4, R::SetColorFill},
    {"scn", 1106, 5, R::SetColorN},
    {"G", 1107, 1, R::Numbers},
    {"g", 1108, 1, R::Numbers},
    {"RG", 1109, 3, R::Numbers},
    {"rg", 1110, 3, R::Numbers},
    {"K", 1111, 4, R::Numbers},
    {"k", 1112, 4, R::Numbers},
    {"sh", 1201, 1, R::Shading},
    {"BI", 1301, 0, R::InlineImage},
    {"Do", 1401, 1, R::Name0},
    {"MP", 1501, 1, R::None},
    {"DP", 1502, 2, R::None},
    {"BMC", 1503, 1, R::None},
    {"BDC", 1504, 2, R::MarkedContent},
    {"EMC", 1505, 0, R::None},
    {"BX", 1601, 0, R::None},
    {"EX", 1602, 0, R::None},
    {"MC", 1602, 0, R::None},
    {"BML", 1602, 0, R::None},
    {"BMD", 1602, 0, R::None},
    {"MCD", 1602, 0, R::None},
}};

// Every keyword has one to three bytes. Packed with its length into one number, a keyword is
// found by a binary search of the sorted numbers, where comparing it with each of the 76
// entries in turn cost more than reading the token did; content streams are mostly operators.
constexpr std::size_t kMaxKeywordBytes = 3;

constexpr std::uint32_t Pack(std::string_view keyword) {
    std::uint32_t packed = static_cast<std::uint32_t>(keyword.size());
    for (const char c : keyword) {
        packed = (packed << 8) | static_cast<std::uint8_t>(c);
    }
    return packed;
}

struct S_PackedKeyword {
    std::uint32_t key = 0;
    std::uint8_t index = 0; // into kOpcodes
};

constexpr std::array<S_PackedKeyword, kOpcodes.size()> MakeIndex() {
    std::array<S_PackedKeyword, kOpcodes.size()> index{};
    for (std::size_t i = 0; i < kOpcodes.size(); ++i) {
        index[i] = {Pack(kOpcodes[i].keyword), static_cast<std::uint8_t>(i)};
    }
    std::sort(index.begin(), index.end(),
              [](const S_PackedKeyword& a, const S_PackedKeyword& b) { return a.key < b.key; });
    return index;
}

constexpr std::array<S_PackedKeyword, kOpcodes.size()> kIndex = MakeIndex();

// The search finds one entry per keyword: the table must name each keyword once, with one to
// three bytes, or the first entry would no longer be the one found.
constexpr bool IndexIsExact() {
    for (const S_PDF_OpcodeEntry& entry : kOpcodes) {
        if (entry.keyword.empty() || entry.keyword.size() > kMaxKeywordBytes) {
            return false;
        }
    }
    for (std::size_t i = 1; i < kIndex.size(); ++i) {
        if (kIndex[i - 1].key == kIndex[i].key) {
            return false;
        }
    }
    return kOpcodes.size() <= 256;
}
static_assert(IndexIsExact());

} // namespace

const S_PDF_OpcodeEntry* FindOpcode(std::string_view keyword) {
    if (keyword.empty() || keyword.size() > kMaxKeywordBytes) {
        return nullptr;
    }
    const std::uint32_t key = Pack(keyword);
    const auto* found = std::lower_bound(
        kIndex.begin(), kIndex.end(), key,
        [](const S_PackedKeyword& entry, std::uint32_t wanted) { return entry.key < wanted; });
    if (found == kIndex.end() || found->key != key) {
        return nullptr;
    }
    return &kOpcodes[found->index];
}

std::string_view OpcodeKeyword(std::int32_t opcode) {
    for (const S_PDF_OpcodeEntry& entry : kOpcodes) {
        if (entry.opcode == opcode && entry.rule != R::NoNode) {
            return entry.keyword;
        }
    }
    return {};
}

} // namespace Vantrel::QST
