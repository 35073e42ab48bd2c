/*
 * Checks the page arithmetic against fixed values, without a PDF file. Rectangles are tested
 * first, then a box is built from caller values and read back item by item, and corners are sent
 * through the stretch matrix to see where they land. The last test covers inputs that must give
 * nullopt and rotations that wrap around.
 */
#include "platform/pdfedit/PageGeometry.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::PdfEdit {
namespace {

constexpr PdfRect kLetter{0, 0, 612, 792};

TEST(PageGeometryTest, RectanglesInEachUnitAndOrigin) {
    struct Case {
        const char* name;
        double left, top, width, height;
        MeasureUnit unit;
        Origin origin;
        PdfRect media;
        PdfRect expected;
    };
    // The Inches row works out as left 72, top 792 - 72 = 720, right 72 + 144 = 216 and bottom 720
    // - 216 = 504. OffsetMediaBox has its corner away from zero, so a result that ignored the
    // media box's own llx or ury would fail.
    const Case cases[] = {
        {"TopLeftPoints",
         0,
         0,
         306,
         396,
         MeasureUnit::Points,
         Origin::TopLeft,
         kLetter,
         {0, 396, 306, 792}},
        {"BottomLeftTopEdge",
         10,
         792,
         100,
         50,
         MeasureUnit::Points,
         Origin::BottomLeft,
         kLetter,
         {10, 742, 110, 792}},
        {"Inches", 1, 1, 2, 3, MeasureUnit::Inches, Origin::TopLeft, kLetter, {72, 504, 216, 720}},
        {"MillimetresA4",
         0,
         297,
         210,
         297,
         MeasureUnit::Millimetres,
         Origin::BottomLeft,
         {0, 0, 595.2756, 841.8898},
         {0, 0, 595.2756, 841.8898}},
        {"OffsetMediaBox",
         0,
         0,
         10,
         10,
         MeasureUnit::Points,
         Origin::TopLeft,
         {100, 200, 300, 400},
         {100, 390, 110, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = RectFromLeftTop(c.left, c.top, c.width, c.height, c.unit, c.origin, c.media);
        // The A4 sizes are rounded to four decimals, so the tolerance is wider than the 1e-9 of
        // the other tests.
        EXPECT_NEAR(r.llx, c.expected.llx, 1e-3);
        EXPECT_NEAR(r.lly, c.expected.lly, 1e-3);
        EXPECT_NEAR(r.urx, c.expected.urx, 1e-3);
        EXPECT_NEAR(r.ury, c.expected.ury, 1e-3);
    }
}

TEST(PageGeometryTest, BoxItemsReadBackWhatWasSet) {
    const PdfRect crop =
        RectFromLeftTop(20, 30, 200, 100, MeasureUnit::Points, Origin::TopLeft, kLetter);
    const double expected[] = {20, 30, 200, 100, 220, 130};
    for (int item = 0; item < 6; ++item) {
        SCOPED_TRACE(item);
        EXPECT_NEAR(*BoxItem(crop, item, MeasureUnit::Points, Origin::TopLeft, kLetter),
                    expected[item], 1e-9);
    }
    // The same top edge read from below: 792 - 30 = 762.
    EXPECT_NEAR(*BoxItem(crop, 1, MeasureUnit::Points, Origin::BottomLeft, kLetter), 762, 1e-9);
    EXPECT_FALSE(BoxItem(crop, 6, MeasureUnit::Points, Origin::TopLeft, kLetter));
}

// Where the corners of a 100 x 200 box land when it is shown turned and stretched into
// (10, 20)-(410, 120).
TEST(PageGeometryTest, StretchMatrixTurnsAndFillsTheTarget) {
    const PdfRect box{0, 0, 100, 200};
    const PdfRect target{10, 20, 410, 120};
    struct Case {
        int rotate;
        double x, y; // a corner of the box
        double u, v; // where it must land
    };
    // The expected points follow from the scale factors: unturned, 400 / 100 = 4 across and 100 /
    // 200 = 0.5 up; at 90 or 270 the shown box is 200 x 100, so they are 2 and 1.
    const Case cases[] = {
        {0, 0, 0, 10, 20},
        {0, 100, 200, 410, 120},
        // Turned clockwise by 90: the bottom-left corner goes to the top left.
        {90, 0, 0, 10, 120},
        {90, 100, 0, 10, 20},
        {90, 0, 200, 410, 120},
        {180, 0, 0, 410, 120},
        {180, 100, 200, 10, 20},
        {270, 0, 0, 410, 20},
        {270, 0, 200, 10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotate << " (" << c.x << ", " << c.y << ")");
        const auto m = StretchMatrix(box, c.rotate, target);
        ASSERT_TRUE(m);
        const auto& a = *m;
        EXPECT_NEAR(a[0] * c.x + a[2] * c.y + a[4], c.u, 1e-9);
        EXPECT_NEAR(a[1] * c.x + a[3] * c.y + a[5], c.v, 1e-9);
    }
}

TEST(PageGeometryTest, ZeroSizesAndOddTurnsAreRefusedBeforeAnyDivision) {
    // In turn: a box without width, a target without height, and a turn that is no multiple of 90.
    EXPECT_FALSE(StretchMatrix({0, 0, 0, 100}, 0, {0, 0, 10, 10}));
    EXPECT_FALSE(StretchMatrix({0, 0, 100, 100}, 0, {0, 0, 10, 0}));
    EXPECT_FALSE(StretchMatrix({0, 0, 100, 100}, 45, {0, 0, 10, 10}));
    EXPECT_EQ(NormaliseRotation(-90), 270);
    EXPECT_EQ(NormaliseRotation(450), 90);
    EXPECT_FALSE(MeasureUnitFromNumber(3));
}

} // namespace
} // namespace Vantrel::Platform::PdfEdit
