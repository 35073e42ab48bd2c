/*
 * Passes each table row to both fitting functions with the same input, so one case pins the scale
 * and the spacing of a run together; the trace names the failing row.
 */
#include "writers/document/CharFit.h"

#include <gtest/gtest.h>

namespace Vantrel::Testing {

namespace {

TEST(CharFitTest, ScaleAndSpacingFollowTheFitRatio) {
    struct Case {
        const char* name;
        double ratio;
        bool isNumber;
        std::int32_t halfPoints;
        std::int32_t count;
        std::int32_t scale;
        double spacing;
    };
    // In the second row 80 * 100 / 92.5 is 86.49, less 2.5 is 83.99, truncated to 83, while its
    // spacing is worked out from 92.5. The last row's count of 71 is the first past the short-run
    // limit.
    constexpr Case kCases[] = {
        {"NearlyFitsSmall", 95.0, false, 20, 10, 100, (95.0 - 103.5) * 20 / 24.0},
        {"SqueezedSmallBySpacingAndScale", 80.0, false, 20, 10, 83, (92.5 - 103.5) * 20 / 24.0},
        {"LargeTextScaledOnly", 95.0, false, 40, 10, 92, 0.0},
        {"LongRunFloorAt50", 20.0, false, 40, 80, 50, 0.0},
        {"ShortRunFloorAt40", 20.0, true, 40, 5, 40, 0.0},
        {"SingleLetterClampedUp", 20.0, false, 40, 1, 80, 0.0},
        {"SingleLetterClampedDown", 200.0, false, 40, 1, 120, 0.0},
        {"LongRunSpacingBase", 95.0, false, 20, 71, 100, (95.0 - 102.5) * 20 / 24.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QST::ComputeCharScale(c.ratio, c.isNumber, c.halfPoints, c.count), c.scale);
        EXPECT_DOUBLE_EQ(QST::ComputeCharSpacing(c.ratio, c.halfPoints, c.count), c.spacing);
    }
}

} // namespace

} // namespace Vantrel::Testing
