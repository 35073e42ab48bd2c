/*
 * Turns recognised characters with pixel boxes into the text items of a page, in two passes. The
 * first reads the accepted lines, marks visible characters on a character grid and lists them,
 * together with the spaces, as glyphs in points. After the grid is classified, the second feeds
 * the glyphs to the page content in the same order and asks the grid about gaps. Font records are
 * shared by style and their mark is rewritten before each glyph, so a glyph must be added right
 * after its mark is set.
 */
#include "sources/ocr/OcrTextItems.h"

#include "convert/model/C_CharGrid.h"
#include "convert/model/C_TextItemBuilder.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_SinkGlyph.h"
#include "pdf/render/fonts/S_FixedPosSize_Font.h"

#include <vector>

namespace Vantrel::QST {

namespace {

using Platform::Ocr::OcrLine;
using Platform::Ocr::OcrPageResult;
using Platform::Ocr::OcrParagraph;

constexpr char16_t kTab = u'\t';
constexpr char16_t kLineSeparator = u'\u2028';
constexpr std::uint32_t kBlack = 0xFF000000;

// One recognised character on its way to the glyph sink.
struct S_OcrGlyph {
    char16_t code = 0;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    // Held per glyph because glyphs of one style share a font record; it is copied into that
    // record when the glyph is placed.
    std::uint8_t mark = 0;
    S_FixedPosSize_Font* font = nullptr;
};

// The sum is taken in 64 bits so that a huge start plus a count cannot wrap and pass. ReadLine
// adds the same numbers in 32 bits and indexes unchecked, so it relies on this test.
bool LineFits(const OcrLine& line, const OcrParagraph& paragraph) {
    const auto length = static_cast<std::int64_t>(paragraph.text.size());
    return line.firstCharacter >= 0 && line.characterCount >= 0 &&
           static_cast<std::int64_t>(line.firstCharacter) + line.characterCount <= length;
}

// Reads one line's characters into the grid and the glyph list.
void ReadLine(const OcrParagraph& paragraph,
              const OcrLine& line,
              double scale,
              C_CharGrid& grid,
              C_OcrFonts& fonts,
              std::vector<S_OcrGlyph>& glyphs) {
    const float dotsPerInch = static_cast<float>(300.0 * scale);
    // 72 / 300 = 0.24 points per pixel at full scale, and 0.48 for a bitmap rendered at half
    // scale.
    const auto toPoints = static_cast<float>(0.24 / scale);
    // About 8 percent more than the true width: 50 pixels become 13 points instead of 12.
    const auto toWidth = static_cast<float>(0.26 / scale);
    const auto baseline = static_cast<float>(line.baseline - 1);
    for (std::int32_t k = line.firstCharacter; k < line.firstCharacter + line.characterCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        char16_t code = paragraph.text[index];
        if (code == kLineSeparator) {
            continue;
        }
        if (code == kTab) {
            code = u' ';
        }
        const Platform::Ocr::OcrCharacter& character = paragraph.characters[index];
        const auto left = static_cast<float>(character.box.left);
        const auto inkWidth = static_cast<float>(character.box.right - character.box.left);
        // With negative sizes raised to 0, both size formulas below give at least 1: 108 / 72 and
        // 34 / 23 each truncate to 1.
        const std::int32_t size = std::max(character.sizeTwips, 0);
        // Spaces still become glyphs but leave no mark, so the grid holds only visible characters
        // when it looks for gaps.
        if (code != u' ') {
            grid.MarkGlyph(static_cast<std::int32_t>(72.0F * left / dotsPerInch),
                           static_cast<std::int32_t>(72.0F * baseline / dotsPerInch), code,
                           static_cast<std::int32_t>(72.0F * inkWidth / dotsPerInch + 1.5F),
                           (size + 108) / 72);
        }
        // The height is whole-number arithmetic: 240 twips give 274 / 23 = 11.
        glyphs.push_back({code, left * toPoints, baseline * toPoints, inkWidth * toWidth,
                          static_cast<float>((size + 34) / 23),
                          static_cast<std::uint8_t>(character.style.underlined ? 1 : 0),
                          &fonts.For(character.style)});
    }
}

// Negative, NaN and very large positions become -1, because casting a float the integer cannot
// hold is undefined.
std::int32_t Cell(float value) {
    return value >= 0.0F && value < 1.0e9F ? static_cast<std::int32_t>(value) : -1;
}

} // namespace

C_OcrFonts::C_OcrFonts() = default;
C_OcrFonts::~C_OcrFonts() = default;

S_FixedPosSize_Font& C_OcrFonts::For(const Platform::Ocr::OcrStyle& style) {
    // Bold counts 1 and italic 2, so bold italic is slot 3. Underline has no slot of its own.
    const std::size_t index = (style.bold ? 1U : 0U) + (style.italic ? 2U : 0U);
    // A reference to the slot, so the record made on first use stays in the array and later calls
    // for that style return the same address.
    std::unique_ptr<S_FixedPosSize_Font>& record = records[index];
    if (record == nullptr) {
        record = std::make_unique<S_FixedPosSize_Font>();
        record->kind = FontKind::TrueType;
        record->faceName = u"Times New Roman";
        record->faceName += style.bold ? u" Bold" : u"";
        record->faceName += style.italic ? u" Italic" : u"";
        record->italic = style.italic;
        record->serif = true;
        // The name is the face the writers show, not one to substitute.
        record->mapped = true;
    }
    return *record;
}

std::unique_ptr<S_FixedPosSize_PageContent> BuildOcrPageContent(const OcrPageResult& result,
                                                                double scale,
                                                                std::int32_t widthPt,
                                                                std::int32_t heightPt,
                                                                C_FixedPosSize_Document* document,
                                                                C_OcrFonts& fonts) {
    auto content =
        std::make_unique<S_FixedPosSize_PageContent>(1.0, 1.0, 1.0, 1.0, 1.0, document, 0, nullptr);
    C_CharGrid grid(widthPt, heightPt);
    std::vector<S_OcrGlyph> glyphs;
    for (const Platform::Ocr::OcrBlock& block : result.blocks) {
        for (const OcrParagraph& paragraph : block.paragraphs) {
            // ReadLine uses one index for both the text and the character boxes, so their lengths
            // must agree.
            if (paragraph.characters.size() != paragraph.text.size()) {
                continue;
            }
            for (const OcrLine& line : paragraph.lines) {
                if (LineFits(line, paragraph)) {
                    ReadLine(paragraph, line, scale, grid, fonts, glyphs);
                }
            }
        }
    }
    // Runs between the passes because the gap questions below need the marks of the whole page.
    grid.Classify();
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const S_OcrGlyph& glyph = glyphs[k];
        // Set for every glyph, also to 0; otherwise an underlined glyph would pass its mark on to
        // the next one of the same style.
        glyph.font->mark = glyph.mark;
        S_SinkGlyph input;
        input.code = glyph.code;
        input.x = glyph.x;
        input.y = glyph.y;
        input.width = glyph.width;
        input.height = glyph.height;
        input.textColour = kBlack;
        input.font = glyph.font;
        input.ocrWord = 1;
        // Positions in points address the same cells that ReadLine marked, apart from float
        // rounding.
        input.followsGap = grid.FollowsSpace(Cell(glyph.x), Cell(glyph.y)) ? 1 : 0;
        // Looks ahead across line and paragraph ends as well; only the last glyph of the page gets
        // a null code.
        input.nextCode = k + 1 < glyphs.size() ? glyphs[k + 1].code : u'\0';
        content->AddGlyph(input);
    }
    FinishLastTextItem(*content);
    // Taken after the last item is finished, so that it is counted. The budget ends the walk even
    // if the links form a ring.
    std::size_t budget = content->ItemCount();
    for (S_FixedPosSize_TextItem* item = content->items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->empty == 0) {
            item->selected = 1;
        }
    }
    return content;
}

} // namespace Vantrel::QST
