/*
 * Turns a positioned text item into one MTEXT entity. WriteDxfMText takes the insertion point and
 * height from DxfTextFrame, writes the leading groups, then joins the font code and the escaped
 * characters into one value and splits that into groups. Escaping comes before splitting because
 * the splitter measures finished bytes and has to see each escape whole. Lengths stay in points
 * until the placement and its unit factor convert them on writing.
 */
#include "writers/document/DxfMText.h"

#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "platform/fonts/FaceSubstitute.h"
#include "platform/text/Utf.h"
#include "writers/document/DxfAcadColor.h"
#include "writers/document/DxfEntities.h"
#include "writers/document/DxfGroups.h"
#include "writers/document/TextItemFields.h"

#include <cmath>

namespace Vantrel::QST {

namespace {

// Group values AutoCAD reads: at most 250 bytes per group 3 chunk.
constexpr std::size_t kChunkBytes = 250;
constexpr double kPi = 3.14159;

// The length of the unit that starts at `at`: an inline code, a UTF-8 sequence or one byte.
std::size_t UnitLength(std::string_view value, std::size_t at) {
    const auto c = static_cast<unsigned char>(value[at]);
    // A backslash or caret takes the next byte along, which fits the two-byte codes
    // DxfMTextCharacters makes. As the last byte of the value it counts alone.
    if ((c == '\\' || c == '^') && at + 1 < value.size()) {
        return 2;
    }
    std::size_t length = 1;
    if (c >= 0xF0) {
        length = 4;
    } else if (c >= 0xE0) {
        length = 3;
    } else if (c >= 0xC0) {
        length = 2;
    }
    // A sequence cut short by the end of the value is clamped, so the caller never steps past the
    // end.
    return std::min(length, value.size() - at);
}

// The font table's colour as 0x00BBGGRR (it keeps 0x00RRGGBB, or ARGB).
std::uint32_t EntryBgr(const S_FixedPosSize_FontTableEntry& font) {
    const std::uint32_t rgb = font.textColour & 0x00FFFFFFU;
    // Swaps the outer bytes and keeps the middle one: 0x00112233 becomes 0x00332211.
    return ((rgb & 0xFFU) << 16) | (rgb & 0xFF00U) | ((rgb >> 16) & 0xFFU);
}

std::string FontCode(const S_FixedPosSize_FontTableEntry& font) {
    const Platform::Fonts::FaceRequest face = Platform::Fonts::ParseFaceName(font.faceName);
    // The brace opened here is closed by WriteDxfMText after the text, which limits the font to
    // that text.
    std::string code = "{\\f";
    code += DxfFontCodeName(face.family);
    code += face.bold ? "|b1" : "|b0";
    code += face.italic ? "|i1" : "|i0";
    code += "|c0|p18;";
    return code;
}

} // namespace

std::string DxfMTextCharacters(std::u16string_view text) {
    std::u16string kept;
    std::string out;
    // Plain characters are gathered as UTF-16 and converted together, so both halves of a
    // surrogate pair reach the converter in one call.
    const auto flush = [&] {
        out += Platform::Utf16ToUtf8(kept);
        kept.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char* code = nullptr;
        if (c == u'\\') {
            code = "\\\\";
        } else if (c == u'{') {
            code = "\\{";
        } else if (c == u'}') {
            code = "\\}";
        } else if (c == u'^') {
            code = "^ ";
        } else if (c == u'\t') {
            code = "^I";
        } else if (c == u'\n' || c == u'\r') {
            // CR LF counts as one break, so its LF is skipped here; LF CR gives two.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            code = "\\P";
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        }
        if (code == nullptr) {
            kept.push_back(c);
            continue;
        }
        // The gathered characters precede this code in the text, so they must be written before
        // it.
        flush();
        out += code;
    }
    flush();
    return out;
}

std::string DxfFontCodeName(std::u16string_view faceName) {
    std::u16string kept;
    for (const char16_t c : faceName) {
        if (c < 0x20 || c == 0x7F || c == u'|' || c == u';' || c == u'\\' || c == u'{' ||
            c == u'}') {
            continue;
        }
        kept.push_back(c);
    }
    return Platform::Utf16ToUtf8(kept);
}

void AppendDxfTextGroups(std::string& out, std::string_view value) {
    std::size_t start = 0;
    // A value of exactly 250 bytes skips the loop and goes out whole under group 1. That last
    // group is written even when the value is empty.
    while (value.size() - start > kChunkBytes) {
        std::size_t end = start;
        while (end < value.size()) {
            const std::size_t next = end + UnitLength(value, end);
            // A unit that would cross the limit moves to the next chunk: after 249 bytes, a "\P"
            // starts the following one. Units are at most four bytes long, so each chunk holds at
            // least 247 bytes and the loop moves on.
            if (next - start > kChunkBytes) {
                break;
            }
            end = next;
        }
        AppendDxfGroup(out, 3, value.substr(start, end - start));
        start = end;
    }
    AppendDxfGroup(out, 1, value.substr(start));
}

S_DxfTextFrame
DxfTextFrame(const S_FixedPosSize_TextItem& item, double pageHeightPt, double measuredWidthPt) {
    const double topY = pageHeightPt - item.top;
    const double bottomY = pageHeightPt - item.baseline;
    const double box = std::abs(topY - bottomY);
    const double angle = item.angle * kPi / 180.0;
    // For an upright box 23 points high, the insertion point lies 2 below the top, which is 21
    // above the baseline, and the text height is 17.
    S_DxfTextFrame frame{item.left, topY - 2.0 * box / 23.0, box * 17.0 / 23.0};
    if (item.angle > 0) {
        // The 21/23 offset is turned about the left end of the baseline. At 90 degrees the point
        // moves left by the full offset and sits at baseline height.
        frame.xPt = item.left - std::sin(angle) * box * 21.0 / 23.0;
        frame.yPt = bottomY + std::cos(angle) * box * 21.0 / 23.0;
    }
    const double size = FontSize(item);
    // A box taller than the font size would make the text too high: size 10 in a box of 23 gives
    // about 7.4 instead of 17. Sizes of 2 or less are not relied on.
    if (size > 2.0 && box > size) {
        frame.heightPt = size * 17.0 / 23.0;
    }
    // The limit also keeps a zero measure out of the division. An item 80 wide that measures 100
    // gives a fit of 0.8: the height shrinks to 0.8 of its value, but the offset above the
    // baseline only to 0.9, so the smaller text takes up half of the loss at the top.
    if (measuredWidthPt > 5.0) {
        const double fit = std::abs(item.right - item.left) / measuredWidthPt;
        if (fit < 1.0) {
            frame.heightPt *= fit;
            frame.yPt = bottomY + std::cos(angle) * (box * 21.0 / 23.0) * (fit + 1.0) * 0.5;
        }
    }
    return frame;
}

void WriteDxfMText(std::string& out,
                   std::uint32_t handle,
                   const S_FixedPosSize_TextItem& item,
                   const S_FixedPosSize_FontTableEntry* font,
                   bool rgb,
                   const S_DxfPlacement& placement,
                   double measuredWidthPt) {
    const S_DxfTextFrame frame = DxfTextFrame(item, placement.pageHeightPt, measuredWidthPt);
    AppendDxfGroup(out, 0, "MTEXT");
    AppendDxfHandle(out, 5, handle);
    AppendDxfHandle(out, 330, kDxfModelSpaceRecord);
    AppendDxfGroup(out, 100, "AcDbEntity");
    AppendDxfGroup(out, 8, "T");
    // Group 62 holds the nearest palette index and group 420 the 24-bit colour. Without them the
    // entity takes the colour of its layer.
    if (rgb && font != nullptr) {
        AppendDxfInt(out, 62, NearestAcadColorIndex(EntryBgr(*font)));
        AppendDxfInt(out, 420, font->textColour & 0x00FFFFFFU);
    }
    AppendDxfGroup(out, 100, "AcDbMText");
    AppendDxfReal(out, 10, placement.X(frame.xPt));
    // The frame's y runs up from the page's bottom edge, so it is turned back into a distance from
    // the top for the placement.
    AppendDxfReal(out, 20, placement.Y(placement.pageHeightPt - frame.yPt));
    AppendDxfReal(out, 30, 0.0, 1);
    AppendDxfReal(out, 40, frame.heightPt * placement.unitFactor);
    AppendDxfInt(out, 71, 1); // attached at the top left
    AppendDxfInt(out, 72, 1); // left to right
    std::string value;
    if (font != nullptr) {
        value = FontCode(*font);
    }
    value += DxfMTextCharacters(ItemText(item));
    // Uses the same test as the opening brace, so the braces stay balanced when there is no font
    // entry.
    if (font != nullptr) {
        value += '}';
    }
    AppendDxfTextGroups(out, value);
    AppendDxfGroup(out, 7, "Standard");
    // Matches the test in DxfTextFrame, so a rotation is written just when the insertion point was
    // turned.
    if (item.angle > 0) {
        AppendDxfReal(out, 50, static_cast<double>(item.angle), 1);
    }
}

} // namespace Vantrel::QST
