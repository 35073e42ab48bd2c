/*
 * Builds style sheet text, one pair of CSS rules per font id. Register looks the id up in the
 * borrowed font table, derives family, size, colour, weight and style from the entry and appends
 * the rules to one growing string, while the id list stops a second pass for the same id.
 * CssFontFamily and ClassName use none of that state, so they can be called before or without
 * Register.
 */
#include "writers/sheet/HtmlFontClasses.h"

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "writers/sheet/HtmlText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace Vantrel::QST {

namespace {

// Face-name parts and the family each stands for, tested in this order.
constexpr std::array<std::pair<std::u16string_view, std::string_view>, 6> kKnownFamilies{{
    {u"Times", "Times"},
    {u"Courier", "Courier New"},
    {u"Arial", "Arial"},
    {u"Tahoma", "Tahoma"},
    {u"Garamond", "Garamond"},
    {u"Symbol", "Symbol"},
}};

// Font sizes beyond this are clamped, so a hostile size cannot print as "inf" or a huge number.
constexpr double kMaxFontSizePx = 1000.0;

// Compares case-sensitively: "Bold" is found in "Arial-BoldMT", but not in "arial-bold".
bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

std::string OneDecimal(double value) {
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0.0");
}

std::string Decimal(std::uint32_t value) {
    std::array<char, 16> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), ec == std::errc() ? end : buffer.data());
}

} // namespace

std::string CssFontFamily(std::u16string_view faceName) {
    // A match anywhere in the name is enough, so "TimesNewRomanPS-BoldMT" gives Times. When two
    // parts match, the earlier table row wins.
    for (const auto& [part, family] : kKnownFamilies) {
        if (Contains(faceName, part)) {
            return std::string(family) + ",serif";
        }
    }
    const std::string name = SafeCssFontName(faceName);
    // The cleaned name holds no quote or backslash, so it cannot end the quoted CSS string early.
    return name.empty() ? std::string("serif") : "\"" + name + "\",serif";
}

std::string C_HtmlFontClasses::ClassName(std::int32_t fontId) {
    const std::string digits = Decimal(static_cast<std::uint32_t>(std::max(fontId, 0)));
    // Pads to three digits: 7 gives "cls_007", 1234 stays as it is. The size test keeps the
    // unsigned subtraction from wrapping.
    return "cls_" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

void C_HtmlFontClasses::Register(std::int32_t fontId) {
    if (std::find(ids.begin(), ids.end(), fontId) != ids.end()) {
        return;
    }
    ids.push_back(fontId);
    const S_FixedPosSize_FontTableEntry* entry =
        fontTable != nullptr ? fontTable->Find(fontId) : nullptr;
    const std::u16string_view face = entry != nullptr ? std::u16string_view(entry->faceName) : u"";
    // NaN and infinity are replaced before the clamp, since a NaN would pass through std::clamp
    // unchanged.
    double size = entry != nullptr && std::isfinite(entry->size) ? entry->size : 10.0;
    size = std::clamp(size, 0.0, kMaxFontSizePx) + 0.05;
    // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0x00112233 prints as
    // rgb(17,34,51).
    const std::uint32_t colour = entry != nullptr ? entry->textColour : 0U;
    const char* weight = Contains(face, u"Bold") ? "bold" : "normal";
    const char* style = Contains(face, u"Italic")    ? "italic"
                        : Contains(face, u"Oblique") ? "oblique"
                                                     : "normal";
    const std::string body =
        "{font-family:" + CssFontFamily(face) + ";font-size:" + OneDecimal(size) + "px;color:rgb(" +
        Decimal((colour >> 16) & 0xFF) + "," + Decimal((colour >> 8) & 0xFF) + "," +
        Decimal(colour & 0xFF) + ");font-weight:" + weight + ";font-style:" + style + "}\r\n";
    const std::string name = ClassName(fontId);
    rules += "span." + name + body;
    rules += "div." + name + body;
}

} // namespace Vantrel::QST
