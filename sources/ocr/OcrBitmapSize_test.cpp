/*
 * Checks the page-to-bitmap size calculation with a single table of pages, comparing both sides
 * exactly and then the pixel product with the limit.
 */
#include "sources/ocr/OcrBitmapSize.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

TEST(OcrBitmapSizeTest, ThreeHundredDotsPerInchWithinTheBounds) {
    struct Case {
        const char* name;
        std::int32_t widthPt;
        std::int32_t heightPt;
        std::int32_t rotation;
        std::int32_t width;
        std::int32_t height;
    };
    // Letter is exact: 612 * 300 / 72 = 2550 and 792 * 300 / 72 = 3300. OnePoint truncates 4.17 to
    // 4. HostileBox is 8,333,333,333 pixels wide, so the height bound becomes 0 - 1.
    const Case cases[] = {
        {"Letter", 612, 792, 0, 2550, 3300},
        {"LetterTurned", 612, 792, 90, 3300, 2550},
        {"LetterUpsideDown", 612, 792, 180, 2550, 3300},
        {"LetterTurnedBack", 612, 792, -90, 3300, 2550},
        // 8333 x 4166: the height first, by the unbounded width, then the width.
        {"Wide", 2000, 1000, 0, 6826, 25'890'816 / 8333 - 1},
        {"ZeroWidth", 0, 792, 0, 0, 0},
        {"ZeroHeight", 612, 0, 0, 0, 0},
        {"Negative", -612, 792, 0, 0, 0},
        {"OnePoint", 1, 1, 0, 4, 4},
        {"HostileBox", 2'000'000'000, 2'000'000'000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const S_OcrBitmapSize size = OcrBitmapSize(c.widthPt, c.heightPt, c.rotation);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
        // Multiplied in 64 bits, so an oversized result fails the comparison instead of
        // overflowing.
        EXPECT_LT(static_cast<std::int64_t>(size.width) * size.height, kMaxOcrBitmapPixels);
    }
}

} // namespace

} // namespace Vantrel::QST
