#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The Unicode bidirectional algorithm (ICU's ubidi) for text taken from a page, where the
// characters of a line come in visual order: left to right as they were drawn. Stateless and
// safe to call from any thread; nothing here throws.
namespace Vantrel::Platform {

enum class LineDirection : std::uint8_t { LeftToRight, RightToLeft };

// +1 for a strong left-to-right character (bidi class L), -1 for a strong right-to-left one
// (R or AL: Hebrew, Arabic, Syriac, Thaana, N'Ko, their presentation forms), 0 otherwise.
[[nodiscard]] int StrongDirection(char32_t c);

// The character whose glyph is the mirror image of this one's ("(" for ")", "<" for ">"), as
// a right-to-left run shows it; the character itself when it has no mirror.
[[nodiscard]] char32_t MirroredCharacter(char32_t c);

enum class BracketType : std::uint8_t { None, Open, Close };

// Whether the character is an opening or a closing paired bracket (Unicode's Bidi_Paired_
// Bracket_Type: "(" and "[" open, ")" and "]" close).
[[nodiscard]] BracketType PairedBracketType(char32_t c);

// Where each character of a visual line goes in logical order.
struct S_LogicalPlace {
    std::int32_t position = 0; // index in the logical text
    bool rightToLeft = false;  // it lies in a right-to-left run, so its glyph shows mirrored
};

// The logical order of a line given in visual order, read as a paragraph of the given base
// direction: one place for each UTF-16 unit, the positions a permutation of 0 .. size - 1.
// Runs of right-to-left characters are reversed, digits inside them keep their left-to-right
// order, and a surrogate pair keeps its two units in order. When the text holds no
// right-to-left character, or the library fails, every unit keeps its own position.
[[nodiscard]] std::vector<S_LogicalPlace> LogicalOrderOfVisualLine(std::u16string_view visual,
                                                                   LineDirection direction);

} // namespace Vantrel::Platform
