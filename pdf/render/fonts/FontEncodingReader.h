#pragma once

#include "pdf/render/fonts/S_FixedPosSize_Font.h"

#include <string_view>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;

// Glyph names are PDF names, which the format caps at 127 bytes; longer ones are cut there.
inline constexpr std::size_t kMaxGlyphNameBytes = 127;

// The base encoding of a simple font (kinds 2, 3, 4) from its Encoding value (a name, a
// dictionary with BaseEncoding and Differences, or a reference to either, or null), then the
// base names of every code, the WinAnsi "bullet" fill and, for TrueType with an Encoding, the
// StandardEncoding names of the codes left without one. Uses the record's faceName, descriptor
// and nonsymbolic flag, so it runs after the face name is known. Differences walks are bounded
// by the array; codes outside 0..255 are skipped.
void ReadSimpleEncoding(S_FixedPosSize_Font& font,
                        const S_PDF_Object* encoding,
                        C_PDF_ObjectResolver& resolver);

// The base-encoding kind a name stands for (MacRomanEncoding 2, WinAnsiEncoding 3,
// MacExpertEncoding 4); 0 for every other name.
[[nodiscard]] std::int32_t EncodingKindForName(std::string_view name) noexcept;

// FirstChar and Widths of a simple font into the record's widths: entries for codes 0..255
// only; fractions kept.
void ReadSimpleWidths(S_FixedPosSize_Font& font,
                      const S_PDF_Object* firstChar,
                      const S_PDF_Object* widthArray,
                      C_PDF_ObjectResolver& resolver);

// DW and W of a CIDFont. W reads "first [w1 w2 ...]" and "first last w"; numbers are cut to
// integers, CIDs clamped to 0..65535, and a range whose last CID is below its first sets
// nothing. An element pattern that fits neither form ends the walk there, keeping what was
// read, and returns false (the caller records the damage). Null when there is neither DW nor
// W. Element count is bounded by the array itself; a nested array is read to
// S_CidWidthTable::kCidCount elements at most.
struct S_CidWidthsResult {
    std::unique_ptr<S_CidWidthTable> table;
    bool malformed = false;
};
[[nodiscard]] S_CidWidthsResult
ReadCidWidths(const S_PDF_Object* dw, const S_PDF_Object* w, C_PDF_ObjectResolver& resolver);

} // namespace Vantrel::QST
