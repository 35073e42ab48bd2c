/*
 * Checks the order of prepended and appended transforms, the sense of rotation, and inversion
 * together with its failure status.
 */
#include "platform/gfx/Matrix.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Gfx {
namespace {

TEST(MatrixTest, PrependActsFirstAppendActsLast) {
    struct Case {
        const char* name;
        MatrixOrder order;
        PointF expected; // (1, 0) scaled by 2 and translated by (10, 0)
    };
    // Prepend moves first, so x goes (1 + 10) * 2 = 22; append moves last, giving 1 * 2 + 10 = 12.
    constexpr Case kCases[] = {
        {"PrependTranslateThenScale", MatrixOrder::Prepend, {22, 0}},
        {"AppendScaleThenTranslate", MatrixOrder::Append, {12, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Matrix m(2, 0, 0, 2, 0, 0);
        ASSERT_EQ(m.Translate(10, 0, c.order), Status::Ok);
        EXPECT_EQ(m.Transform({1, 0}), c.expected);
    }
}

TEST(MatrixTest, RotationIsClockwiseOnAYDownDevice) {
    Matrix m;
    m.Rotate(90);
    PointF p = m.Transform({1, 0});
    // A quarter turn leaves a tiny rounding residue in the cosine, so the result is compared with
    // a tolerance.
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
}

TEST(MatrixTest, InvertUndoesAndSingularFailureIsKeptUntilRead) {
    Matrix m(2, 1, -1, 3, 5, 7);
    Matrix inv = m;
    ASSERT_EQ(inv.Invert(), Status::Ok);
    PointF p = inv.Transform(m.Transform({3, -4}));
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, -4, 1e-5);

    // The determinant is 1 * 4 - 2 * 2 = 0, so no inverse exists.
    Matrix flat(1, 2, 2, 4, 0, 0);
    EXPECT_EQ(flat.Invert(), Status::InvalidParameter);
    EXPECT_EQ(flat, Matrix(1, 2, 2, 4, 0, 0));
    EXPECT_EQ(flat.Translate(1, 1), Status::Ok); // a later success does not clear it
    EXPECT_EQ(flat.GetLastStatus(), Status::InvalidParameter);
    EXPECT_EQ(flat.GetLastStatus(), Status::Ok);
}

} // namespace
} // namespace Vantrel::Platform::Gfx
