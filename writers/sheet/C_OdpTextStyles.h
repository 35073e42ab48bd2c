#pragma once

#include "convert/model/NumberRecognition.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

namespace Vantrel::QST {

class C_TextMeasure;
class IFontTable;
class S_FixedPosSize_TextItem;

// The paragraph and text styles of a presentation's text frames, appended to the automatic
// styles of its content part. A paragraph style "P<7 digits>" per paragraph frame (its indent,
// its least line height, its first character's font); a text style "T<font id>" per font id,
// written once from the first run that uses it: the font (family without the style words
// "Bold" and "Italic", which become weight and slant; the size in whole points; the colour)
// with the horizontal text scale and letter spacing that fit that run to its width on the page
// (OdpTextFit.h), measured in the installed font. Every text from the document is escaped
// (XmlText.h). Borrows the font table, the measurer and the style text. One thread; throws
// only std::bad_alloc.
class C_OdpTextStyles {
  public:
    C_OdpTextStyles(const IFontTable& fonts,
                    C_TextMeasure& measure,
                    NumberConventions conventions,
                    std::string& styleText);

    // Writes the next paragraph style with the indent and least line height (centimetres; a
    // negative height is written as 0) and the font of the item's first character; returns
    // its name.
    std::string AddParagraphStyle(const S_FixedPosSize_TextItem& first,
                                  double indentCm,
                                  double minLineHeightCm);

    // Writes the text style of the font id of character `runIndex` unless it was written;
    // `lineCount` is the item's paragraph's item count (none for a frame of its own). Returns
    // its name.
    std::string AddTextStyle(const S_FixedPosSize_TextItem& item,
                             std::size_t runIndex,
                             std::optional<std::int32_t> lineCount);

    // The width of the item's text in points in its installed fonts (the box width where a
    // font cannot be read).
    [[nodiscard]] double MeasureTextWidth(const S_FixedPosSize_TextItem& item);

    // The size in points of the font of character `index` (the item's mean size when the font
    // table does not know its id).
    [[nodiscard]] double CharacterFontSize(const S_FixedPosSize_TextItem& item,
                                           std::size_t index) const;

    // The name of a font id's text style.
    [[nodiscard]] static std::string TextStyleName(std::int32_t fontId);

  private:
    // Appends an open <style:text-properties element for the font of character `index`; with
    // `decorated`, its weight, slant and colour too.
    void
    WriteTextProperties(const S_FixedPosSize_TextItem& item, std::size_t index, bool decorated);

    const IFontTable& fonts;
    C_TextMeasure& measure;
    NumberConventions conventions;
    std::string& styleText;
    std::int32_t paragraphStyleCounter = 0;
    std::unordered_set<std::int32_t> textStylesWritten;
};

// The font id of character `index` of the item, or the item's common font id past its arrays.
[[nodiscard]] std::int32_t CharacterFontId(const S_FixedPosSize_TextItem& item, std::size_t index);

// The number of characters of an item that can be read: its length, cut to its arrays.
[[nodiscard]] std::size_t UsableLength(const S_FixedPosSize_TextItem& item);

} // namespace Vantrel::QST
