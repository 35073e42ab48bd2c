/*
 * Checks the rules behind watermarks without drawing a page: which pages a range text selects,
 * what stamps and macros expand to, and where texts, images and PDF pages land. Range cases go
 * through Selected, which turns a parse and page-by-page queries into one comparable string.
 * Rotated texts go through TurnedBox, which rebuilds the box from the returned reference point, so
 * a position is judged by its edges and not by a copy of the placement formula.
 */
#include "creator/postprocess/CWatermarkPageRanges.h"
#include "creator/postprocess/PostProcessStep.h"
#include "creator/postprocess/WatermarkPlacement.h"
#include "creator/postprocess/WatermarkText.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace Vantrel::KRD {
namespace {

// The pages of 1..count that the text selects, as "1,3,5"; "malformed" when it does not parse.
std::string Selected(std::u16string_view text, unsigned count) {
    CWatermarkPageRanges ranges;
    // Stops here on a failed parse, since the ranges before the bad item are kept and would still
    // answer queries.
    if (!ranges.Parse(text)) {
        return "malformed";
    }
    std::string pages;
    for (unsigned page = 1; page <= count; ++page) {
        if (ranges.PageIsInRanges(page, count)) {
            pages.append(pages.empty() ? "" : ",").append(std::to_string(page));
        }
    }
    return pages;
}

// An exclusion wins wherever it stands: "1-9 exclude odd, 1-9" leaves 2,4,6,8 although its second
// item names the odd pages again. An exclusion alone selects nothing, as "5 exclude" shows.
// Unknown words after a single page are passed over, but an unknown word after a range makes the
// text malformed.
TEST(WatermarkPageRangesTest, TextsSelectTheirPages) {
    const struct {
        std::u16string_view text;
        unsigned count;
        std::string pages;
    } cases[] = {
        {u"1-5", 7, "1,2,3,4,5"},
        {u"3-", 5, "3,4,5"},
        {u"2-10 even", 12, "2,4,6,8,10"},
        {u"1-last each 3", 10, "3,6,9"},
        {u"first, last", 4, "1,4"},
        {u"FIRST;Last", 3, "1,3"},
        {u"last", 3, "3"},
        {u"5 exclude", 6, ""},
        {u"2-4, 3 exclude", 5, "2,4"},
        {u"1-9 exclude odd, 1-9", 10, "2,4,6,8"},
        {u"-3", 5, "1,2,3"},
        {u"-", 3, "1,2,3"},
        {u"4 include", 5, "4"},
        {u"2-5 odd\n7", 8, "3,5,7"},
        {u"", 3, ""},
        {u" , ;", 3, ""},
        {u"2 whatever words", 3, "2"},
        {u"odd", 3, "malformed"},
        {u"all", 3, "malformed"},
        {u"1-9 odd exclude", 9, "malformed"},
        {u"5-3", 5, "malformed"},
        {u"0", 5, "malformed"},
        {u"1234567890", 5, "malformed"},
        {u"1-5 each 0", 5, "malformed"},
        {u"1-5 each", 5, "malformed"},
        {u"1-5 sometimes", 5, "malformed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Selected(c.text, c.count), c.pages) << std::string(c.text.begin(), c.text.end());
    }
    CWatermarkPageRanges ranges;
    // Parsing stops at "odd": the range for page 2 stays and 3 is not added, hence one range.
    EXPECT_FALSE(ranges.Parse(u"2, odd, 3"));
    EXPECT_EQ(ranges.Ranges().size(), 1u) << "the items before a malformed one stay";
    EXPECT_THROW((void)ranges.PageIsInRanges(0, 3), std::invalid_argument);
    EXPECT_THROW((void)ranges.PageIsInRanges(0xFFFFFFFFu, 3), std::invalid_argument);
}

TEST(WatermarkTextTest, StampsAndMacros) {
    EXPECT_EQ(PageStampText(0, 2, 5), u"2");
    EXPECT_EQ(PageStampText(1, 2, 5), u"2 of 5");
    EXPECT_EQ(PageStampText(2, 2, 5), u"2 / 5");
    EXPECT_EQ(PageStampText(3, 2, 5), u"Page 2");
    EXPECT_EQ(PageStampText(4, 2, 5), u"Page 2 of 5");
    EXPECT_EQ(PageStampText(9, 2, 5), u"2");

    std::tm now{};
    now.tm_year = 126;
    now.tm_mon = 11;
    now.tm_mday = 18;
    now.tm_hour = 15;
    now.tm_min = 4;
    now.tm_sec = 5;
    const S_MacroValues on{1, u"Report", u"Ann"};
    const struct {
        std::u16string text;
        std::u16string expanded;
    } cases[] = {
        {u"&p/&P &&", u"2/5 &"}, {u"&l by &a", u"Report by Ann"}, {u"&x&", u"x"},
        {u"&T", u"15:04:05"},    {u"no codes", u"no codes"},
    };
    for (const auto& c : cases) {
        std::u16string text = c.text;
        ASSERT_EQ(ExpandMacros(on, 5, 2, now, text).code, TRN::kNoError);
        EXPECT_EQ(text, c.expanded);
    }
    // The wording of the short date depends on the machine's locale, so the test checks only that
    // some text replaced the code.
    std::u16string dated = u"&d";
    ASSERT_EQ(ExpandMacros(on, 5, 2, now, dated).code, TRN::kNoError);
    EXPECT_FALSE(dated.empty());
    EXPECT_EQ(dated.find(u'&'), std::u16string::npos);

    std::u16string typed = u"&p/&P &&";
    ASSERT_EQ(ExpandMacros({0, {}, {}}, 5, 2, now, typed).code, TRN::kNoError);
    EXPECT_EQ(typed, u"&p/&P &&");
    // The two refusals differ in their last byte: 0x0B for the page count, 0x0C for the page.
    const CError noPages = ExpandMacros(on, 0, 1, now, typed);
    EXPECT_EQ(noPages.code, TRN::kWrongParameter);
    EXPECT_EQ(noPages.EEC, 0x14880Bu);
    EXPECT_EQ(ExpandMacros(on, 3, 0, now, typed).EEC, 0x14880Cu);
}

// The text's box, turned, from its reference point: x and y extents.
struct Box {
    double left, right, bottom, top;
};
// Turns the four corners of the box about the reference point and returns their extents. The box
// runs from 0 to tw along the baseline and from -a to b - a across it. With tw 80, a 4, b 20 and
// 90 degrees, x spans at.x - 16 to at.x + 4 and y spans at.y to at.y + 80.
Box TurnedBox(const S_TextPlace& at, double tw, double a, double b, double degrees) {
    const double r = degrees * 3.1415926538 / 180;
    const double c = std::cos(r), s = std::sin(r);
    Box box{1e9, -1e9, 1e9, -1e9};
    for (const double u : {0.0, tw}) {
        for (const double v : {-a, b - a}) {
            const double x = at.x + u * c - v * s;
            const double y = at.y + u * s + v * c;
            box = {std::min(box.left, x), std::max(box.right, x), std::min(box.bottom, y),
                   std::max(box.top, y)};
        }
    }
    return box;
}

// Each position puts the turned box against its margins: L left, R right, T top, B bottom,
// C centred on that axis.
TEST(PlaceRotatedTextTest, PositionsAgainstTheMargins) {
    const double pw = 210, ph = 297, tw = 80, a = 4, b = 20;
    S_WatermarkOptions options;
    options.marginLeft = 10;
    options.marginRight = 20;
    options.marginTop = 30;
    options.marginBottom = 40;
    // The margins leave x from 10 to 190 and y from 40 to 267. All four margins differ, so mixing
    // two of them up shows.
    const double freeLeft = 10, freeRight = pw - 20, freeBottom = 40, freeTop = ph - 30;
    const struct {
        int position;
        char horizontal;
        char vertical;
    } cases[] = {{1, 'C', 'C'}, {2, 'L', 'T'}, {3, 'R', 'T'}, {4, 'R', 'B'}, {5, 'L', 'B'},
                 {6, 'C', 'T'}, {7, 'R', 'C'}, {8, 'C', 'B'}, {9, 'L', 'C'}};
    for (const double angle : {0.0, 90.0}) {
        options.angle = angle;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(angle) + " position " + std::to_string(c.position));
            options.position = c.position;
            const Box box = TurnedBox(PlaceRotatedText(pw, ph, tw, a, b, options), tw, a, b, angle);
            const double width = box.right - box.left;
            const double height = box.top - box.bottom;
            EXPECT_NEAR(width, angle == 0 ? tw : b, 1e-6);
            EXPECT_NEAR(height, angle == 0 ? b : tw, 1e-6);
            // At 90 degrees position 3 wants its left edge at 190 - 20 = 170 and its bottom at 267
            // - 80 = 187. Upright, position 1 wants 60 and 143.5.
            const double wantLeft = c.horizontal == 'L'   ? freeLeft
                                    : c.horizontal == 'R' ? freeRight - width
                                                          : (freeLeft + freeRight - width) / 2;
            const double wantBottom = c.vertical == 'B'   ? freeBottom
                                      : c.vertical == 'T' ? freeTop - height
                                                          : (freeBottom + freeTop - height) / 2;
            EXPECT_NEAR(box.left, wantLeft, 1e-6);
            EXPECT_NEAR(box.bottom, wantBottom, 1e-6);
        }
    }
    options.position = 0;
    options.x = 5;
    options.y = 7;
    // The given x and y count from the left and bottom margins: 10 + 5 = 15 and 40 + 7 = 47. The
    // angle is still 90 from the loop and does not move the point.
    const S_TextPlace custom = PlaceRotatedText(pw, ph, tw, a, b, options);
    EXPECT_DOUBLE_EQ(custom.x, 15);
    EXPECT_DOUBLE_EQ(custom.y, 47);

    // The box corner handed to the drawing is the reference point moved down the turned
    // descender: at 0 degrees straight down, at 90 degrees to the right.
    options.angle = 90;
    const S_TextPlace corner = TextBoxCorner({50, 60}, 4, options);
    EXPECT_NEAR(corner.x, 54, 1e-6);
    EXPECT_NEAR(corner.y, 60, 1e-6);

    options.position = 10;
    try {
        (void)PlaceRotatedText(pw, ph, tw, a, b, options);
        // Reached only when nothing was thrown; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "position 10 was placed";
    } catch (const StepFailure& failure) {
        EXPECT_EQ(failure.record.code, TRN::kInternalInconsistency);
        EXPECT_EQ(failure.record.EEC, 0x14000Au);
    }
}

TEST(PlaceFileWatermarkTest, FillKeepAspectOrGivenRectangle) {
    S_WatermarkOptions options;
    options.fillPage = 1;
    options.keepAspect = 1;
    // A 40 x 40 image on a 200 x 100 page grows by the smaller ratio, 100 / 40 = 2.5, to 100 x
    // 100, and centring leaves 50 on either side.
    const S_FilePlace kept = PlaceImageWatermark(200, 100, 40, 40, options);
    EXPECT_DOUBLE_EQ(kept.width, 100);
    EXPECT_DOUBLE_EQ(kept.x, 50);
    EXPECT_DOUBLE_EQ(kept.y, 0);
    const S_FilePlace page = PlacePdfWatermark(200, 100, 40, 40, options);
    EXPECT_DOUBLE_EQ(page.y, 100) << "a page is placed by its top edge";
    options.keepAspect = 0;
    const S_FilePlace filled = PlaceImageWatermark(200, 100, 40, 40, options);
    EXPECT_DOUBLE_EQ(filled.width, 200);
    EXPECT_DOUBLE_EQ(filled.height, 100);
    options.fillPage = 0;
    options.fileWidth = 40;
    options.fileHeight = 20;
    options.fileAngle = 90;
    options.centerX = 100;
    options.centerY = 50;
    // Turned about its lower-left corner, the rectangle's centre stays at (100, 50).
    const S_FilePlace turned = PlaceImageWatermark(200, 100, 1, 1, options);
    // With cosine 0 and sine 1 the centre lies 10 left of the corner and 20 above it, so the
    // corner is expected at (110, 30).
    EXPECT_NEAR(turned.x + (40 * 0 - 20 * 1) / 2.0, 100, 1e-6);
    EXPECT_NEAR(turned.y + (40 * 1 + 20 * 0) / 2.0, 50, 1e-6);
    EXPECT_DOUBLE_EQ(turned.angle, 90);
}

} // namespace
} // namespace Vantrel::KRD
