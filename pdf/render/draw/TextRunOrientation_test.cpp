#include "pdf/render/draw/TextRunOrientation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace Vantrel::QST {
namespace {

struct S_Matrix {
    double a, b, c, d;
};

// A run turned counter-clockwise on the page by `baseline` degrees whose glyphs stand at `up`
// degrees (equal for an unsheared run), on a device whose y runs downwards.
S_Matrix Turned(double baseline, double up) {
    const double g = baseline * std::numbers::pi / 180.0;
    const double h = up * std::numbers::pi / 180.0;
    return {std::cos(g), -std::sin(g), -std::sin(h), -std::cos(h)};
}

struct S_OrientationCase {
    const char* name;
    S_Matrix m;
    bool snap;
    std::int32_t angle;
    bool rotated;
};

// Zeros keep the sign that a real product of a text matrix with the page's y flip gives them,
// which is where the axes of a turned run land on either side of the half-turn.
const S_OrientationCase kCases[] = {
    {"upright", {1, 0, 0, -1}, false, 0, false},
    {"upright snapped", {1, 0, 0, -1}, true, 0, false},
    {"scaled upright", {12, 0, 0, -12}, false, 0, false},
    {"quarter turn", {0, -1, -1, 0}, false, 90, true},
    {"quarter turn snapped", {0, -1, -1, 0}, true, 90, true},
    {"half turn", {-1, 0.0, 0.0, 1}, false, 180, true},
    {"half turn, zeros of a product", {-1, -0.0, 0.0, 1}, false, 180, true},
    {"half turn, zeros of a product, snapped", {-1, -0.0, 0.0, 1}, true, 180, true},
    {"half turn, axes across the cut", Turned(179.6, 180.6), false, 180, true},
    {"three quarters", {0, 1, 1, 0}, false, 270, true},
    {"three quarters snapped", {0, 1, 1, 0}, true, 270, true},
    {"near a quarter", Turned(88, 88), false, 88, true},
    {"near a quarter snapped", Turned(88, 88), true, 90, true},
    {"near three quarters snapped", Turned(268, 268), true, 270, true},
    {"near half snapped", Turned(182, 182), true, 180, true},
    {"oblique", Turned(30, 30), true, 30, true},
    {"slight turn is upright", Turned(2, 2), false, 0, false},
    {"slight shear keeps one angle", Turned(30, 32), false, 31, true},
    {"italic shear", Turned(0, 20), false, 0, false},
    {"sheared oblique", Turned(40, 70), false, 55, true},
    {"mirrored top to bottom", {1, 0, 0, 1}, false, 0, false},
    {"mirrored top to bottom, tilted across the cut", Turned(-0.3, 179.8), false, 0, false},
    {"mirrored left to right", {-1, 0, 0, -1}, false, 180, false},
    {"mirrored left to right, zeros of a product", {-1, -0.0, -0.0, -1}, true, 180, false},
    {"mirrored quarter turn", {0, -1, 1, 0}, false, 90, false},
    {"mirrored three quarters", {0, 1, -1, 0}, false, 270, false},
    {"mirrored near a quarter snapped", Turned(88, 268), true, 90, false},
    {"mirrored near a quarter", Turned(88, 268), false, 88, false},
};

TEST(TextRunOrientationTest, AnglesOfTypicalMatrices) {
    for (const S_OrientationCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const S_TextRunOrientation o = TextRunOrientation(c.m.a, c.m.b, c.m.c, c.m.d, c.snap);
        EXPECT_EQ(o.angle, c.angle);
        EXPECT_EQ(o.rotated, c.rotated);
    }
}

TEST(TextRunOrientationTest, DegenerateMatricesGiveUpright) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const S_Matrix m : {S_Matrix{nan, 0, 0, -1}, S_Matrix{1, 0, nan, nan}}) {
        const S_TextRunOrientation o = TextRunOrientation(m.a, m.b, m.c, m.d, true);
        EXPECT_EQ(o.angle, 0);
        EXPECT_FALSE(o.rotated);
    }
}

} // namespace
} // namespace Vantrel::QST
