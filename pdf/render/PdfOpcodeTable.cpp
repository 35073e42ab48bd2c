/*
 * Maps content-stream keywords to their table entries and opcode numbers back to keywords. While
 * compiling, each keyword is packed into an integer and the integers are sorted together with
 * their table positions; a static_assert then checks the result. FindOpcode packs the wanted
 * keyword in the same way and searches the sorted index, while OpcodeKeyword walks the table in
 * its listed order. All data is constant, so no call has to come before another.
 */
#include "pdf/render/PdfOpcodeTable.h"

#include <algorithm>
#include <array>

namespace Vantrel::QST {

namespace {

using R = OperandRule;

// The opcode of each keyword (named in Opcode::); the drawing dispatches on these numbers and
// the probe prints them, so they stay fixed.
constexpr std::array<S_PDF_OpcodeEntry, 76> kOpcodes{{
    {"w", Opcode::kSetLineWidth, 1, R::Numbers},
    {"J", Opcode::kSetLineCap, 1, R::Numbers},
    {"j", Opcode::kSetLineJoin, 1, R::Numbers},
    {"M", Opcode::kSetMiterLimit, 1, R::Numbers},
    {"d", Opcode::kSetDash, 2, R::DashPattern},
    {"ri", Opcode::kSetRenderingIntent, 1, R::None},
    {"i", Opcode::kSetFlatness, 1, R::None},
    {"gs", Opcode::kSetExtGState, 1, R::Name0},
    {"q", Opcode::kSaveState, 0, R::None},
    {"Q", Opcode::kRestoreState, 0, R::None},
    {"cm", Opcode::kConcatMatrix, 6, R::Numbers},
    {"Qq", 0, 0, R::NoNode},
    {"m", Opcode::kMoveTo, 2, R::Numbers},
    {"l", Opcode::kLineTo, 2, R::Numbers},
    {"c", Opcode::kCurveTo, 6, R::Numbers},
    {"v", Opcode::kCurveFromCurrent, 4, R::Numbers},
    {"y", Opcode::kCurveToEnd, 4, R::Numbers},
    {"h", Opcode::kClosePath, 0, R::None},
    {"re", Opcode::kRectangle, 4, R::Numbers},
    {"S", Opcode::kStroke, 0, R::None},
    {"s", Opcode::kCloseStroke, 0, R::None},
    {"f", Opcode::kFill, 0, R::None},
    {"F", Opcode::kFillCompatible, 0, R::None},
    {"f*", Opcode::kFillEvenOdd, 0, R::None},
    {"B", Opcode::kFillStroke, 0, R::None},
    {"B*", Opcode::kFillStrokeEvenOdd, 0, R::None},
    {"b", Opcode::kCloseFillStroke, 0, R::None},
    {"b*", Opcode::kCloseFillStrokeEvenOdd, 0, R::None},
    {"n", Opcode::kEndPath, 0, R::None},
    {"W", Opcode::kClip, 0, R::None},
    {"W*", Opcode::kClipEvenOdd, 0, R::None},
    {"BT", Opcode::kBeginText, 0, R::None},
    {"ET", Opcode::kEndText, 0, R::None},
    {"Tc", Opcode::kSetCharSpacing, 1, R::Numbers},
    {"Tw", Opcode::kSetWordSpacing, 1, R::Numbers},
    {"Tz", Opcode::kSetHorizontalScaling, 1, R::Numbers},
    {"TL", Opcode::kSetLeading, 1, R::Numbers},
    {"Tf", Opcode::kSelectFont, 2, R::FontSelect},
    {"Tr", Opcode::kSetRenderMode, 1, R::Numbers},
    {"Ts", Opcode::kSetRise, 1, R::Numbers},
    {"Td", Opcode::kMoveText, 2, R::Numbers},
    {"TD", Opcode::kMoveTextSetLeading, 2, R::Numbers},
    {"Tm", Opcode::kSetTextMatrix, 6, R::Numbers},
    {"T*", Opcode::kNextLine, 0, R::None},
    {"Tj", Opcode::kShowText, 1, R::Text0},
    {"'", Opcode::kNextLineShowText, 1, R::Text0},
    {"\"", Opcode::kSpacedNextLineShowText, 3, R::QuoteText},
    {"TJ", Opcode::kShowTextArray, 1, R::ArrayObject},
    {"d0", Opcode::kSetGlyphWidth, 2, R::Numbers},
    {"d1", Opcode::kSetGlyphWidthAndBox, 6, R::Numbers},
    {"CS", Opcode::kSetStrokeSpace, 1, R::Name0},
    {"cs", Opcode::kSetFillSpace, 1, R::Name0},
    {"SC", Opcode::kSetStrokeColour, 4, R::SetColor},
    {"SCN", Opcode::kSetStrokeColourN, 5, R::SetColorN},
    {"sc", Opcode::kSetFillColour, 4, R::SetColorFill},
    {"scn", Opcode::kSetFillColourN, 5, R::SetColorN},
    {"G", Opcode::kStrokeGray, 1, R::Numbers},
    {"g", Opcode::kFillGray, 1, R::Numbers},
    {"RG", Opcode::kStrokeRgb, 3, R::Numbers},
    {"rg", Opcode::kFillRgb, 3, R::Numbers},
    {"K", Opcode::kStrokeCmyk, 4, R::Numbers},
    {"k", Opcode::kFillCmyk, 4, R::Numbers},
    {"sh", Opcode::kPaintShading, 1, R::Shading},
    {"BI", Opcode::kBeginInlineImage, 0, R::InlineImage},
    {"Do", Opcode::kDoXObject, 1, R::Name0},
    {"MP", Opcode::kMarkPoint, 1, R::None},
    {"DP", Opcode::kMarkPointProperties, 2, R::None},
    {"BMC", Opcode::kBeginMarkedContent, 1, R::None},
    {"BDC", Opcode::kBeginMarkedContentProperties, 2, R::MarkedContent},
    {"EMC", Opcode::kEndMarkedContent, 0, R::None},
    {"BX", Opcode::kBeginCompatibility, 0, R::None},
    {"EX", Opcode::kEndCompatibility, 0, R::None},
    {"MC", Opcode::kEndCompatibility, 0, R::None},
    {"BML", Opcode::kEndCompatibility, 0, R::None},
    {"BMD", Opcode::kEndCompatibility, 0, R::None},
    {"MCD", Opcode::kEndCompatibility, 0, R::None},
}};

// Every keyword has one to three bytes. Packed with its length into one number, a keyword is
// found by a binary search of the sorted numbers, where comparing it with each of the 76
// entries in turn cost more than reading the token did; content streams are mostly operators.
constexpr std::size_t kMaxKeywordBytes = 3;

// The length goes in first and each byte pushes it eight bits up: "w" becomes 0x177, "re" 0x027265
// and "BDC" 0x03424443. With three bytes the length fills the top byte of the 32 bits, so a fourth
// byte would push it out.
constexpr std::uint32_t Pack(std::string_view keyword) {
    std::uint32_t packed = static_cast<std::uint32_t>(keyword.size());
    for (const char c : keyword) {
        // The cast to an unsigned byte matters where char is signed: a byte of 0x80 or more would
        // otherwise extend its sign and overwrite the length and the earlier bytes with ones.
        packed = (packed << 8) | static_cast<std::uint8_t>(c);
    }
    return packed;
}

// An entry of the sorted index. It keeps the table position because sorting by key loses the order
// of kOpcodes, which OpcodeKeyword depends on.
struct S_PackedKeyword {
    std::uint32_t key = 0;
    std::uint8_t index = 0; // into kOpcodes
};

// Builds the index in two steps, first in table order and then sorted by key. As the length is the
// highest part of a key, one-byte keywords come first, then those of two and three bytes.
constexpr std::array<S_PackedKeyword, kOpcodes.size()> MakeIndex() {
    std::array<S_PackedKeyword, kOpcodes.size()> index{};
    for (std::size_t i = 0; i < kOpcodes.size(); ++i) {
        // The position is narrowed to eight bits here; IndexIsExact refuses a table too long for
        // that.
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
    // Equal keys stand next to each other after sorting, so comparing neighbours finds every
    // duplicate.
    for (std::size_t i = 1; i < kIndex.size(); ++i) {
        if (kIndex[i - 1].key == kIndex[i].key) {
            return false;
        }
    }
    // Positions 0 to 255 fit the eight-bit index, so 256 entries are the most the table can hold.
    return kOpcodes.size() <= 256;
}
// A new table row that breaks one of these rules stops the build instead of giving wrong lookups
// at run time.
static_assert(IndexIsExact());

} // namespace

// "Qq" is found as well, with opcode 0 and the rule NoNode, so a result that is not null does not
// yet mean that an operator node is to be made.
const S_PDF_OpcodeEntry* FindOpcode(std::string_view keyword) {
    // This test must come before Pack: the four bytes 03 'B' 'D' 'C' would lose their length and
    // pack to 0x03424443, the key of "BDC".
    if (keyword.empty() || keyword.size() > kMaxKeywordBytes) {
        return nullptr;
    }
    const std::uint32_t key = Pack(keyword);
    // Gives the first entry whose key is not below the wanted one, in about seven comparisons for
    // 76 entries.
    const auto* found = std::lower_bound(
        kIndex.begin(), kIndex.end(), key,
        [](const S_PackedKeyword& entry, std::uint32_t wanted) { return entry.key < wanted; });
    // A keyword not in the table lands on the next larger key, or on the end if its key is above
    // all others; the end has to be tested before it is read.
    if (found == kIndex.end() || found->key != key) {
        return nullptr;
    }
    // Points into the constant table, so the entry stays valid for the whole run and nobody frees
    // it.
    return &kOpcodes[found->index];
}

std::string_view OpcodeKeyword(std::int32_t opcode) {
    for (const S_PDF_OpcodeEntry& entry : kOpcodes) {
        // Opcode 0 is also what a default-made S_PDF_Operator carries; without the rule test it
        // would be answered with "Qq".
        if (entry.opcode == opcode && entry.rule != R::NoNode) {
            return entry.keyword;
        }
    }
    return {};
}

} // namespace Vantrel::QST
