/*
 * Puts a null check in front of the font table, so glyph fonts can be looked up before a source
 * installs one: a find then gives null and an add gives id 0, with no entry made.
 */
#include "convert/model/C_Minimal_4_Conversion_Document.h"

namespace Vantrel::QST {

C_Minimal_4_Conversion_Document::C_Minimal_4_Conversion_Document() : options(g_conversionOptions) {}

C_Minimal_4_Conversion_Document::~C_Minimal_4_Conversion_Document() = default;

const S_FixedPosSize_FontTableEntry*
FindFontTableEntry(const C_Minimal_4_Conversion_Document& document, std::int32_t id) {
    return document.fontTable ? document.fontTable->Find(id) : nullptr;
}

std::int32_t FontTableLookup(C_Minimal_4_Conversion_Document& document,
                             double size,
                             char16_t code,
                             std::uint32_t textColour,
                             S_FixedPosSize_Font* font) {
    // The table takes the code before the size, the reverse of this function's parameters.
    return document.fontTable ? document.fontTable->FindOrAdd(code, size, textColour, font) : 0;
}

} // namespace Vantrel::QST
