#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Vantrel::QST {

struct S_FixedPosSize_Font;
struct S_PDF_XObject;

// One glyph or picture handed to the glyph sink (S_FixedPosSize_PageContent::AddGlyph), in page
// units (x right, y down; x the left edge, y the baseline). Text glyphs leave the picture fields
// at their defaults; a picture passes code 'P', graphic 1 and its box. Pointers are borrowed for
// the call.
struct S_SinkGlyph {
    char16_t code = 0;
    float x = 0;
    float y = 0;
    float width = 0;  // advance
    float height = 0; // the font size in page units
    std::uint32_t textColour = 0;
    S_FixedPosSize_Font* font = nullptr;
    std::uint8_t graphic = 0; // 1: a picture
    // The picture's image object, or -1; without a number `image` names the record itself.
    std::int32_t imageObject = -1;
    std::int32_t imageGeneration = -1;
    S_PDF_XObject* image = nullptr;
    const std::u16string* imageName = nullptr; // the picture's source name (XPS part), or null
    std::uint32_t colour = 0;                  // ARGB of a picture
    std::int32_t pictureWord = 0;
    std::uint8_t ocrWord = 0;    // 1 for OCR input
    std::uint8_t followsGap = 0; // the character grid's verdict (C_CharGrid::FollowsSpace)
    std::int32_t zStamp = 0;
    const std::array<float, 4>* crop = nullptr; // x, y, width, height as fractions, or null
    std::int32_t pictureIndex = -1;
    std::int32_t angle = 0; // whole degrees, 0 upright
    std::uint8_t pictureFlag = 0;
    char16_t nextCode = 0; // the following glyph's code, 0 at the end of the page
};

} // namespace Vantrel::QST
