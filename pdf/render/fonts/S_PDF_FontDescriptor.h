#pragma once

#include <cstdint>
#include <string>

namespace Vantrel::QST {

// Which stream of a font descriptor held the font program.
enum class FontProgramKind : std::uint8_t { None, FontFile, FontFile2, FontFile3 };

// What the font record keeps of a FontDescriptor: the flags and names, and where the program
// came from (its bytes move into the record's fontData). Plain value; one thread.
struct S_PDF_FontDescriptor {
    std::uint32_t flags = 0; // an absent or unreadable Flags counts as 0
    std::string fontName;    // FontName, at most 127 bytes
    std::string lang;        // Lang when it is a name
    FontProgramKind program = FontProgramKind::None;
    std::string programSubtype; // Subtype of a FontFile3 stream (Type1C, CIDFontType0C, OpenType)
    bool embedded = false;      // a program of more than one byte was decoded
};

} // namespace Vantrel::QST
