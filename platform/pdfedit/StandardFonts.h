#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The fourteen standard PDF fonts: their names, their metrics read at run time from the
// installed AFM files of the URW base-35 faces (fonts-urw-base35, or gsfonts' older files),
// and the encoding of a user's text into their single-byte codes. Latin faces are written
// with WinAnsiEncoding, Symbol and ZapfDingbats with their built-in encodings. A character
// that a face's encoding cannot hold is never replaced by another: it is listed as missing.
// Metrics are loaded once per face and immutable afterwards; any thread may use them.
namespace Vantrel::Platform::PdfEdit {

// 0 Courier, 1 Courier-Bold, 2 Courier-BoldOblique, 3 Courier-Oblique, 4 Helvetica,
// 5 Helvetica-Bold, 6 Helvetica-BoldOblique, 7 Helvetica-Oblique, 8 Times-Roman, 9 Times-Bold,
// 10 Times-Italic, 11 Times-BoldItalic, 12 Symbol, 13 ZapfDingbats.
inline constexpr int kStandardFontCount = 14;

struct StandardFontMetrics {
    std::string baseFont;  // the PDF name, without the slash
    bool symbolic = false; // Symbol and ZapfDingbats: built-in encoding
    // Advance widths by code, in 1/1000 of the size; 0 where the encoding has no glyph.
    std::array<int, 256> widths{};
    std::array<bool, 256> present{};
    // Above and below the baseline, in 1/1000 of the size (descender <= 0): the top of "d" and
    // the bottom of "p" where the face has them, else its bounding box.
    double ascender = 0;
    double descender = 0;
    // Symbolic faces: the characters that the face's glyph names stand for, with their codes
    // (sorted by character).
    std::vector<std::pair<char32_t, std::uint8_t>> unicodeCodes;
};

// The metrics of standard font `number`; throws std::runtime_error naming the files looked
// for when the face's AFM file is not installed, std::out_of_range for another number.
[[nodiscard]] const StandardFontMetrics& StandardFont(int number);

// Parses AFM text (the part the fonts need: the bounding box and each character's code, width,
// name and box). Throws std::runtime_error for text that is no AFM file.
struct AfmGlyph {
    int code = -1;
    int width = 0;
    std::string name;
    std::array<double, 4> box{};
};
struct AfmFile {
    std::string fontName;
    std::array<double, 4> fontBox{};
    std::vector<AfmGlyph> glyphs;
};
[[nodiscard]] AfmFile ParseAfm(std::string_view text);

// The text in the font's codes. `missing` lists the characters the font cannot draw (each
// once, in order); `codes` then holds only the others.
struct EncodedText {
    std::string codes;
    std::u32string missing;
};
[[nodiscard]] EncodedText EncodeForStandardFont(int number, std::u16string_view text);

// The width of coded text in 1/1000 of the size.
[[nodiscard]] double CodedTextWidth(const StandardFontMetrics& font, std::string_view codes);

// "U+03B1 U+03B2" for a message.
[[nodiscard]] std::string CodePointList(std::u32string_view characters);

} // namespace Vantrel::Platform::PdfEdit
