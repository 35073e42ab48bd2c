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
    DashPattern,   // d: the dash array as object operand, number 1 the phase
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
// The opcode of each keyword, by what the operator does; the drawing and the parser compare
// against these. EX shares its number with MC, BML, BMD and MCD.
inline constexpr std::int32_t kSetLineWidth = 101;                  // w
inline constexpr std::int32_t kSetLineCap = 102;                    // J
inline constexpr std::int32_t kSetLineJoin = 103;                   // j
inline constexpr std::int32_t kSetMiterLimit = 104;                 // M
inline constexpr std::int32_t kSetDash = 105;                       // d
inline constexpr std::int32_t kSetRenderingIntent = 106;            // ri
inline constexpr std::int32_t kSetFlatness = 107;                   // i
inline constexpr std::int32_t kSetExtGState = 108;                  // gs
inline constexpr std::int32_t kSaveState = 201;                     // q
inline constexpr std::int32_t kRestoreState = 202;                  // Q
inline constexpr std::int32_t kConcatMatrix = 203;                  // cm
inline constexpr std::int32_t kMoveTo = 301;                        // m
inline constexpr std::int32_t kLineTo = 302;                        // l
inline constexpr std::int32_t kCurveTo = 303;                       // c
inline constexpr std::int32_t kCurveFromCurrent = 304;              // v
inline constexpr std::int32_t kCurveToEnd = 305;                    // y
inline constexpr std::int32_t kClosePath = 306;                     // h
inline constexpr std::int32_t kRectangle = 307;                     // re
inline constexpr std::int32_t kStroke = 401;                        // S
inline constexpr std::int32_t kCloseStroke = 402;                   // s
inline constexpr std::int32_t kFill = 403;                          // f
inline constexpr std::int32_t kFillCompatible = 404;                // F
inline constexpr std::int32_t kFillEvenOdd = 405;                   // f*
inline constexpr std::int32_t kFillStroke = 406;                    // B
inline constexpr std::int32_t kFillStrokeEvenOdd = 407;             // B*
inline constexpr std::int32_t kCloseFillStroke = 408;               // b
inline constexpr std::int32_t kCloseFillStrokeEvenOdd = 409;        // b*
inline constexpr std::int32_t kEndPath = 410;                       // n
inline constexpr std::int32_t kClip = 501;                          // W
inline constexpr std::int32_t kClipEvenOdd = 502;                   // W*
inline constexpr std::int32_t kBeginText = 601;                     // BT
inline constexpr std::int32_t kEndText = 602;                       // ET
inline constexpr std::int32_t kSetCharSpacing = 701;                // Tc
inline constexpr std::int32_t kSetWordSpacing = 702;                // Tw
inline constexpr std::int32_t kSetHorizontalScaling = 703;          // Tz
inline constexpr std::int32_t kSetLeading = 704;                    // TL
inline constexpr std::int32_t kSelectFont = 705;                    // Tf
inline constexpr std::int32_t kSetRenderMode = 706;                 // Tr
inline constexpr std::int32_t kSetRise = 707;                       // Ts
inline constexpr std::int32_t kMoveText = 801;                      // Td
inline constexpr std::int32_t kMoveTextSetLeading = 802;            // TD
inline constexpr std::int32_t kSetTextMatrix = 803;                 // Tm
inline constexpr std::int32_t kNextLine = 804;                      // T*
inline constexpr std::int32_t kShowText = 901;                      // Tj
inline constexpr std::int32_t kNextLineShowText = 902;              // '
inline constexpr std::int32_t kSpacedNextLineShowText = 903;        // "
inline constexpr std::int32_t kShowTextArray = 904;                 // TJ
inline constexpr std::int32_t kSetGlyphWidth = 1001;                // d0
inline constexpr std::int32_t kSetGlyphWidthAndBox = 1002;          // d1
inline constexpr std::int32_t kSetStrokeSpace = 1101;               // CS
inline constexpr std::int32_t kSetFillSpace = 1102;                 // cs
inline constexpr std::int32_t kSetStrokeColour = 1103;              // SC
inline constexpr std::int32_t kSetStrokeColourN = 1104;             // SCN
inline constexpr std::int32_t kSetFillColour = 1105;                // sc
inline constexpr std::int32_t kSetFillColourN = 1106;               // scn
inline constexpr std::int32_t kStrokeGray = 1107;                   // G
inline constexpr std::int32_t kFillGray = 1108;                     // g
inline constexpr std::int32_t kStrokeRgb = 1109;                    // RG
inline constexpr std::int32_t kFillRgb = 1110;                      // rg
inline constexpr std::int32_t kStrokeCmyk = 1111;                   // K
inline constexpr std::int32_t kFillCmyk = 1112;                     // k
inline constexpr std::int32_t kPaintShading = 1201;                 // sh
inline constexpr std::int32_t kBeginInlineImage = 1301;             // BI
inline constexpr std::int32_t kDoXObject = 1401;                    // Do
inline constexpr std::int32_t kMarkPoint = 1501;                    // MP
inline constexpr std::int32_t kMarkPointProperties = 1502;          // DP
inline constexpr std::int32_t kBeginMarkedContent = 1503;           // BMC
inline constexpr std::int32_t kBeginMarkedContentProperties = 1504; // BDC
inline constexpr std::int32_t kEndMarkedContent = 1505;             // EMC
inline constexpr std::int32_t kBeginCompatibility = 1601;           // BX
inline constexpr std::int32_t kEndCompatibility = 1602;             // EX
} // namespace Opcode

} // namespace Vantrel::QST
