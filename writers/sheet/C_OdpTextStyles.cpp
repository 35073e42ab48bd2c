/*
 * Builds the paragraph and text styles for a presentation's text frames as XML appended to one
 * shared style string. Both public writers open a style element, let WriteTextProperties add the
 * font attributes, and then close the element themselves, so nothing else may be appended in
 * between. A paragraph style is new at each call, whereas a text style is written once per font id
 * and later runs get only its name. The fit of a text style comes from comparing the item's box
 * width with its measured width.
 */
#include "writers/sheet/C_OdpTextStyles.h"

#include "convert/measure/C_TextMeasure.h"
#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "platform/text/XmlText.h"
#include "writers/sheet/OdpLengths.h"
#include "writers/sheet/OdpTextFit.h"
#include "writers/sheet/SpreadsheetPackageWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

namespace {

// An item narrower than this in its installed font (points) is not fitted: its ratio is noise.
constexpr double kLeastMeasuredWidth = 5.0;
// Times New Roman is set a little wider than it measures; text made wider is held back by this
// many percent.
constexpr double kTimesWidening = 2.0;

// Uses only the low byte of the value, so a caller can pass a shifted colour without masking it:
// for 0xC01020, a shift by 8 gives 0xC010 and the digits "10".
std::string Hex2(std::uint32_t value) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    return {kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

std::string Points(std::int32_t points) {
    return std::to_string(points) + "pt";
}

} // namespace

// A negative length is raised to 0 before the cast, which would otherwise turn it into a huge
// count. Length 5 with 4 characters and 6 font ids gives 4, so both arrays can be indexed below
// the result.
std::size_t UsableLength(const S_FixedPosSize_TextItem& item) {
    const auto length = static_cast<std::size_t>(std::max(item.length, 0));
    return std::min({length, item.text.size(), item.fontIds.size()});
}

std::int32_t CharacterFontId(const S_FixedPosSize_TextItem& item, std::size_t index) {
    return index < item.fontIds.size() ? item.fontIds[index] : item.commonFontId;
}

C_OdpTextStyles::C_OdpTextStyles(const IFontTable& fonts,
                                 C_TextMeasure& measure,
                                 NumberConventions conventions,
                                 std::string& styleText)
    : fonts(fonts), measure(measure), conventions(conventions), styleText(styleText) {}

std::string C_OdpTextStyles::TextStyleName(std::int32_t fontId) {
    return std::string("T").append(std::to_string(fontId));
}

double C_OdpTextStyles::CharacterFontSize(const S_FixedPosSize_TextItem& item,
                                          std::size_t index) const {
    const S_FixedPosSize_FontTableEntry* entry = fonts.Find(CharacterFontId(item, index));
    return entry != nullptr ? entry->size : item.meanFontSize;
}

double C_OdpTextStyles::MeasureTextWidth(const S_FixedPosSize_TextItem& item) {
    return measure.MeasureItemWidth(item);
}

void C_OdpTextStyles::WriteTextProperties(const S_FixedPosSize_TextItem& item,
                                          std::size_t index,
                                          bool decorated) {
    // An unknown font id leaves the name empty: the family is then empty, no weight or slant is
    // found, and the size falls back to the item's mean size.
    const S_FixedPosSize_FontTableEntry* entry = fonts.Find(CharacterFontId(item, index));
    const std::u16string name = entry != nullptr ? entry->faceName : std::u16string();
    const bool bold = name.find(u"Bold") != std::u16string::npos;
    const bool italic = name.find(u"Italic") != std::u16string::npos;
    const std::u16string family = StripFontStyleWords(name);
    const double size = CharacterFontSize(item, index);
    // A size that rounds to nothing would hide the text; one point keeps it readable.
    const std::string points = Points(std::max(NearestInteger(size), 1));
    // The family is compared after its style words are stripped, so "Courier New Bold" gets the
    // fixed pitch too. The element stays open on return.
    styleText += "<style:text-properties fo:font-family=\"" + Platform::OdfXmlText(family) +
                 "\" style:font-family-generic=\"roman\" style:font-pitch=\"" +
                 (family == u"Courier New" ? "fixed" : "variable") + "\" fo:font-size=\"" + points +
                 "\" style:font-size-asian=\"" + points + "\" style:font-size-complex=\"" + points +
                 "\"";
    if (!decorated) {
        return;
    }
    if (bold) {
        styleText += " fo:font-weight=\"bold\" style:font-weight-asian=\"bold\" "
                     "style:font-weight-complex=\"bold\"";
    }
    if (italic) {
        styleText += " fo:font-style=\"italic\" style:font-style-asian=\"italic\" "
                     "style:font-style-complex=\"italic\"";
    }
    // The top byte is masked off. A colour of 0, black or an unknown font, writes no attribute,
    // while 0x00C01020 becomes "#c01020".
    const std::uint32_t colour = entry != nullptr ? entry->textColour & 0xFFFFFFU : 0U;
    if (colour != 0) {
        styleText += " fo:color=\"#" + Hex2(colour >> 16) + Hex2(colour >> 8) + Hex2(colour) + "\"";
    }
}

std::string C_OdpTextStyles::AddParagraphStyle(const S_FixedPosSize_TextItem& first,
                                               double indentCm,
                                               double minLineHeightCm) {
    // The counter is padded to seven digits, so the first names are P0000000 and P0000001. The
    // padding also keeps them apart from the fixed style "P1" that frames of single items use.
    std::string digits = std::to_string(paragraphStyleCounter++);
    digits.insert(0, digits.size() < 7 ? 7 - digits.size() : 0, '0');
    const std::string name = "P" + digits;
    styleText += "<style:style style:name=\"" + name +
                 "\" style:family=\"paragraph\"><style:paragraph-properties "
                 "fo:margin-left=\"0cm\" fo:margin-right=\"0cm\" fo:text-align=\"start\" "
                 "fo:text-indent=\"" +
                 FixedDecimal(indentCm, 2) + "cm\" style:line-height-at-least=\"" +
                 FixedDecimal(std::max(minLineHeightCm, 0.0), 2) + "cm\"/>";
    // Weight, slant and colour are left out here, since each span brings them through its own text
    // style.
    WriteTextProperties(first, 0, false);
    styleText += "/></style:style>\n";
    return name;
}

std::string C_OdpTextStyles::AddTextStyle(const S_FixedPosSize_TextItem& item,
                                          std::size_t runIndex,
                                          std::optional<std::int32_t> lineCount) {
    const std::int32_t fontId = CharacterFontId(item, runIndex);
    const std::string name = TextStyleName(fontId);
    // The id is recorded at its first use, so the scale and spacing fitted to that run also serve
    // every later run in the same font.
    if (!textStylesWritten.insert(fontId).second) {
        return name;
    }
    styleText += "<style:style style:name=\"" + name + "\" style:family=\"text\">";
    WriteTextProperties(item, runIndex, true);
    // The size in half points, per line of the paragraph when the run stands in one.
    auto halfPoints = static_cast<std::int32_t>(std::clamp(item.meanFontSize * 2 + 0.4, 0.0, 1e6));
    // A mean size of 10 gives 20 half points; in a paragraph of three items that is 20 / 3 + 0.5 =
    // 7.17, cut to 7. A count below 1 divides by 1.
    if (lineCount) {
        halfPoints = static_cast<std::int32_t>(
            static_cast<double>(halfPoints) / std::max(*lineCount, 1) + 0.5);
    }
    // The whole item is measured, not just the run. A box 80 points wide over text measuring 100
    // gives a ratio of 80; a width of 5 points or less takes 100, which also rules out a division
    // by zero.
    const double natural = MeasureTextWidth(item);
    double ratio = natural > kLeastMeasuredWidth
                       ? static_cast<double>(item.right - item.left) * 100.0 / natural
                       : 100.0;
    const S_FixedPosSize_FontTableEntry* entry = fonts.Find(fontId);
    // Only stretched text is held back: 105 becomes 103, while a ratio of 100 or less stays as it
    // is.
    if (ratio > 100.0 && entry != nullptr &&
        entry->faceName.find(u"Times New Roman") != std::u16string::npos) {
        ratio -= kTimesWidening;
    }
    const std::size_t length = UsableLength(item);
    std::vector<char16_t> text(item.text.begin(),
                               item.text.begin() + static_cast<std::ptrdiff_t>(length));
    const bool numeric =
        ClassifyNumberText(0, text, static_cast<std::int32_t>(length), false, conventions) == 1;
    const auto count = static_cast<std::int32_t>(length);
    // The spacing is divided by 20 to give points, so 5 is written as 0.25pt. Spacing and scale
    // start from the same ratio and are meant to be used together.
    const double spacing = ComputeLetterSpacing(halfPoints, count, ratio);
    const std::int32_t scale = ComputeTextScale(numeric, ratio, halfPoints, count);
    styleText += " style:text-scale=\"" + std::to_string(scale) + "%\" fo:letter-spacing=\"" +
                 FixedDecimal(spacing / 20.0, 2) + "pt\"/></style:style>\n";
    return name;
}

} // namespace Vantrel::QST
