#pragma once

#include <cstdint>
#include <string>

namespace Vantrel::QST {

struct S_PDF_Object;

// The replacement text of a marked-content sequence (the BDC operator's property list), which
// text showing puts in place of the glyphs' own text while `active` is set.
struct S_ActualTextState {
    std::u16string text;
    std::uint8_t active = 0;
    std::uint8_t used = 0;
};

// Reads the ActualText entries of `properties` into `state`: nothing when there is no property
// list or an outer sequence's text still applies; a value that is UTF-16 with a byte-order mark
// (either byte order) is appended a character per byte pair (a final odd byte is left), other
// values append nothing but still make the state active. A text holding a control character
// other than tab is dropped whole. Never throws except std::bad_alloc.
void ReadActualText(const S_PDF_Object* properties, S_ActualTextState& state);

} // namespace Vantrel::QST
