/*
 * Does the slower work behind the inline glyph facts: finding a glyph's font-table entry, testing
 * its face, replacing codes and testing an item's text as a number. The constructor looks the
 * entry up first, and the code replacement then reads the face name found there. Results that
 * later glyphs can reuse go into the borrowed font memo and number mark, so these calls run mainly
 * when the font or the text changes.
 */
#include "convert/model/C_SinkGlyphFacts.h"

#include "convert/model/ConversionOptions.h"
#include "convert/model/IFontTable.h"
#include "convert/model/NumberRecognition.h"
#include "convert/model/PageGeometry.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_SinkFontMemo.h"
#include "convert/model/TextItemArrays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace Vantrel::QST {

namespace {

// Face names are kept to what the font table stores.
constexpr std::size_t kMaxFaceName = 64;

bool IsSymbolFace(std::u16string_view face) {
    return face == u"Symbol" || face.find(u"Wingdings") != std::u16string_view::npos;
}

} // namespace

// Keeps the answer beside the font record it belongs to; LookUpFont calls this only when the
// glyph's record differs from that one.
void C_SinkGlyphFacts::TestSymbolFace(S_SinkFontMemo& memo) const {
    memo.symbolTestFont = glyph.font;
    memo.symbolTestAnswer = IsSymbolFace(fonts->FontFaceName(glyph.font));
}

// Angles are brought into 0 to 359 before the side test, so -90 counts as 270. FindOrAdd must come
// before Find, since a new glyph's entry has no id until then.
S_SinkFontEntry C_SinkGlyphFacts::LookUpFontInTable(S_SinkFontMemo& memo) const {
    // A quarter-turned glyph is recorded with its sides exchanged: its width is its size.
    const float heightPt =
        SwapsNominalSides(((glyph.angle % 360) + 360) % 360) ? glyph.width : glyph.height;
    const std::int32_t id = fonts->FindOrAdd(glyph.code, heightPt, glyph.textColour, glyph.font);
    const S_FixedPosSize_FontTableEntry* entry = fonts->Find(id);
    const std::int32_t size = entry != nullptr ? TruncatedSize(entry->size) : 0;
    const std::u16string_view faceName =
        entry != nullptr ? std::u16string_view(entry->faceName).substr(0, kMaxFaceName)
                         : std::u16string_view{};
    // A single quote's entry may name another face, so it must not serve the next glyph.
    memo.valid = !IsSingleQuoteCode(glyph.code);
    memo.font = glyph.font;
    memo.height = glyph.height;
    memo.textColour = glyph.textColour;
    memo.fontId = id;
    memo.fontSize = size;
    memo.faceName = faceName;
    return {id, size, faceName};
}

// The cases must match MayBeFaceSubstituted: a code listed only here would never reach this
// switch.
char16_t C_SinkGlyphFacts::FaceSubstitute(char16_t code, std::u16string_view face) {
    switch (code) {
    case u'\u201C':
    case u'\u201D':
        return face == u"Arial Unicode MS" ? u'"' : code;
    case u'\uFFFD':
        return face == u"Arial" ? u'.' : code;
    case u'\u2002':
        return face.find(u"Arial Unicode MS") != std::u16string_view::npos ? u' ' : code;
    case u'\u2029':
        return face == u"Calibri" ? u' ' : code;
    default:
        return code;
    }
}

// The clamp comes before the cast because converting a double outside the integer's range is
// undefined. 11.9 gives 11.
std::int32_t TruncatedSize(double size) {
    if (!std::isfinite(size)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(size, -1.0e9, 1.0e9));
}

// A missing entry is remembered as size 0, so asking for it again costs no second search.
std::int32_t C_SinkGlyphFacts::SizeOfFontInTable(std::int32_t id) const {
    const S_FixedPosSize_FontTableEntry* entry = fonts->Find(id);
    lastSizeId = id;
    lastSize = entry != nullptr ? TruncatedSize(entry->size) : 0;
    return lastSize;
}

bool C_SinkGlyphFacts::ClassifiesAsNumber(const S_FixedPosSize_TextItem& item,
                                          bool allowTrailingMinus) const {
    // The length limit also guarantees that the text fits the fixed copy below.
    if (item.length <= 0 || item.length > kMaxNumberTextLength || !ArraysHoldLength(item)) {
        return false;
    }
    const std::u16string_view used = item.Text();
    if (!HasOnlyNumberCharacters(used)) {
        // Marks the first such character: the start of a run is the part that changes least.
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (!HasOnlyNumberCharacters(used.substr(i, 1))) {
                // With the mark set, ReadsAsNumber can answer false for this item without scanning
                // it again.
                numberMark = {static_cast<std::int32_t>(i), used[i]};
                break;
            }
        }
        return false;
    }
    // A copy: the test writes blanks over no-break spaces, and the item keeps its own text.
    std::array<char16_t, kMaxNumberTextLength> copy{};
    std::copy_n(item.text.begin(), item.length, copy.begin());
    const std::span<char16_t> text(copy.data(), static_cast<std::size_t>(item.length));
    return ClassifyNumberText(0, text, item.length, allowTrailingMinus,
                              NumberConventionsOf(options)) == 1;
}

} // namespace Vantrel::QST
