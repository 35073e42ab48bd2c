/*
 * Table-driven checks of the rounding helper and of the scale and spacing functions. Each row of
 * the second table feeds the same d, a and b to both functions, so it pins how they share the
 * fitting. SCOPED_TRACE names the failing row.
 */
#include "writers/sheet/OdpTextFit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Vantrel::QST {
namespace {

TEST(OdpTextFitTest, NearestIntegerRoundsHalvesAwayFromZero) {
    struct Case {
        double x;
        std::int32_t expected;
    };
    // The last three rows cover what a plain cast could not convert: values beyond the 32-bit
    // range at either end, and NaN.
    const Case cases[] = {{2.5, 3},
                          {-2.5, -3},
                          {2.49, 2},
                          {11.5, 12},
                          {0.0, 0},
                          {1e12, std::numeric_limits<std::int32_t>::max()},
                          {-1e12, std::numeric_limits<std::int32_t>::min()},
                          {std::nan(""), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(NearestInteger(c.x), c.expected);
    }
}

// The scale and the spacing over the bands of the width ratio d, for small text (a < 29 half
// points), large text, long runs (b > 70) and single characters.
TEST(OdpTextFitTest, ScaleAndSpacingFollowTheWidthRatioBands) {
    struct Case {
        const char* name;
        bool numeric;
        double d;
        std::int32_t a;
        std::int32_t b;
        std::int32_t scale;
        double spacing;
    };
    // Scales are written as truncated results: 60 less 2.5 is 57.5 and gives 57, while the long
    // run at 120 loses only 1.5 and gives 118. At d = 40 the result of 37 is raised to 50. The
    // single character at 60 is raised to 80, but the same row marked numeric keeps 57.
    const Case cases[] = {
        {"FitsBySpacing", false, 95.0, 24, 10, 100, 24.0 / 24 * (95.0 - 103.5)},
        {"LongRunSpacing", false, 95.0, 24, 80, 100, 24.0 / 24 * (95.0 - 102.5)},
        {"NarrowScalesAndSpaces", false, 80.0, 20, 10, 83, 20.0 / 24 * (92.5 - 103.5)},
        {"NarrowLargeText", false, 80.0, 30, 10, 77, 0.0},
        {"VeryNarrow", false, 60.0, 20, 10, 57, 0.0},
        {"HeldAtFifty", false, 40.0, 20, 10, 50, 0.0},
        {"Wide", false, 120.0, 20, 10, 117, 0.0},
        {"WideLongRun", false, 120.0, 20, 90, 118, 0.0},
        {"SingleCharacterNarrow", false, 60.0, 20, 1, 80, 0.0},
        {"SingleCharacterWide", false, 150.0, 20, 1, 120, 0.0},
        {"SingleDigitNotHeld", true, 60.0, 20, 1, 57, 0.0},
        {"NotFinite", false, std::numeric_limits<double>::infinity(), 20, 10, 100, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputeTextScale(c.numeric, c.d, c.a, c.b), c.scale);
        EXPECT_DOUBLE_EQ(ComputeLetterSpacing(c.a, c.b, c.d), c.spacing);
    }
}

} // namespace
} // namespace Vantrel::QST
