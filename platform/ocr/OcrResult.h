#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vantrel::Platform::Ocr {

// A rectangle of the recognised image in pixels, y down from the top-left corner; right and
// bottom are exclusive.
struct OcrBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The style the engine read for a word; all false when it cannot tell.
struct OcrStyle {
    bool bold = false;
    bool italic = false;
    bool underlined = false;
};

// One UTF-16 unit of a paragraph's text with the geometry of the character it belongs to. A
// space between two words spans the gap between them; a line separator (U+2028) has an empty
// box. The characters of a word follow each other left to right without overlapping (the
// recogniser's own boxes may). Confidence 0 to 100.
struct OcrCharacter {
    OcrBox box;
    std::int32_t sizeTwips = 0; // the character's font size in twentieths of a point
    OcrStyle style;
    float confidence = 0;
};

// A recognised word: the units [firstCharacter, firstCharacter + characterCount) of its
// paragraph's text.
struct OcrWord {
    OcrBox box;
    float confidence = 0;
    std::int32_t firstCharacter = 0;
    std::int32_t characterCount = 0;
    std::int32_t pointSize = 0; // the engine's estimate from the line's height; 0 unknown
    OcrStyle style;
};

// A line of a paragraph: its words and the spaces between them, without the separator that
// ends it. `baseline` is y of the baseline in pixels at the middle of the line.
struct OcrLine {
    OcrBox box;
    std::int32_t baseline = 0;
    float confidence = 0;
    std::int32_t firstCharacter = 0;
    std::int32_t characterCount = 0;
};

// A paragraph: its text (words joined by spaces, lines by U+2028), one character record per
// unit of the text, its lines and words in reading order.
struct OcrParagraph {
    OcrBox box;
    float confidence = 0;
    std::u16string text;
    std::vector<OcrCharacter> characters;
    std::vector<OcrLine> lines;
    std::vector<OcrWord> words;
};

// A text block of the page (the engine's picture and rule blocks are left out).
struct OcrBlock {
    OcrBox box;
    std::vector<OcrParagraph> paragraphs;
};

// What the engine recognised on one image, blocks in reading order.
struct OcrPageResult {
    std::vector<OcrBlock> blocks;
};

} // namespace Vantrel::Platform::Ocr
