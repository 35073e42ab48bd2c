#pragma once

#include <cstdint>
#include <string_view>

namespace Vantrel::QST {

// How an operator's node takes its operands from the stack (oldest operand first).
enum class OperandRule : std::uint8_t {
    None,          // nothing kept
    Numbers,       // numbers 0 .. operands-1
    Name0,         // string 0: a resource or tag name
    FontSelect,    // Tf: string 0 the font name, number 1 the size
    Text0,         // Tj and ': string 0 with its bytes
    QuoteText,     // ": numbers 0-1, string 2
    ArrayObject,   // TJ: the array as object operand
    MarkedContent, // BDC: string 0 the tag, the property list as object operand
    SetColor,      // SC: numbers only for 1, 3 or 4 operands
    SetColorFill,  // sc: as SC, and the first four of more than four
    SetColorN,     // SCN and scn: numbers and pattern names by position
    Shading,       // sh: string 0 while shadings are drawn
    InlineImage,   // BI: the image dictionary and data that follow
    NoNode,        // Qq: accepted, nothing made
};

struct S_PDF_OpcodeEntry {
    std::string_view keyword;
    std::int32_t opcode; // category * 100 + index in the category
    std::uint8_t operands;
    OperandRule rule;
};

// The entry of a content-stream keyword (exact, case-sensitive); null for any other keyword.
[[nodiscard]] const S_PDF_OpcodeEntry* FindOpcode(std::string_view keyword);

// The keyword first listed for an opcode ("EX" for 1602); empty for an unknown opcode.
[[nodiscard]] std::string_view OpcodeKeyword(std::int32_t opcode);

namespace Opcode {
inline constexpr std::int32_t kBeginInlineImage = 1301;
inline constexpr std::int32_t kShowText = 901;
inline constexpr std::int32_t kSelectFont = 705;
inline constexpr std::int32_t kDoXObject = 1401;
} // namespace Opcode

} // namespace Vantrel::QST
