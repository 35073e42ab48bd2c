/*
 * Checks the rectangle scaling against a table of worked cases, then the stored dpi and its
 * factor.
 */
#include "app/shell/ScreenMetrics.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

TEST(ScreenMetricsTest, WindowsScaledForTheDpi) {
    struct Case {
        const char* name;
        int dpi;
        bool inParent;
        bool width, height, position;
        QRect before;
        QRect after;
    };
    // At 144 dpi the factor 96 / 144 lies slightly below two thirds in double precision, so a
    // width of 300 changes by just over -100, is floored to -101 and ends at 199. The same effect
    // turns 150 into 99, 90 into 59 and 30 into 19.
    const Case kCases[] = {
        {"At96Unchanged", 96, false, true, true, true, QRect(10, 10, 200, 100),
         QRect(10, 10, 200, 100)},
        // (0.855 - 1) x 200 is slightly below -29 in double precision: floored to -30, and
        // the window keeps its centre, 15 pixels to the right.
        {"At120WithoutParent", 120, false, true, false, true, QRect(100, 50, 200, 100),
         QRect(115, 50, 170, 100)},
        {"At120InParent", 120, true, false, false, true, QRect(100, 50, 200, 100),
         QRect(85, 44, 200, 100)},
        {"At144EverythingTwoThirds", 144, true, true, true, true, QRect(90, 30, 300, 150),
         QRect(59, 19, 199, 99)},
        {"SizeOnly", 144, false, true, true, false, QRect(5, 5, 300, 150), QRect(5, 5, 199, 99)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScaleRectForDpi(c.before, c.dpi, c.inParent, c.width, c.height, c.position),
                  c.after);
    }
    SetScreenDpi(120);
    EXPECT_DOUBLE_EQ(DpiScale(), 0.8);
    // An invalid dpi falls back to 96, which also puts the process-wide values back to their
    // defaults for tests that run later.
    SetScreenDpi(0);
    EXPECT_EQ(ScreenDpi(), 96);
}

} // namespace
} // namespace Vantrel::QST
