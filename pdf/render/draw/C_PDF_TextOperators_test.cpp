/*
 * Checks that the translation shortcut for text matrices gives exactly the bits of the general
 * product, and that render mode operands are truncated and clamped. The matrix tests call the free
 * functions directly and take the expected result from ConcatMatrix3x3 on a copy of the same
 * input. The render mode test instead parses small content strings and runs their operators
 * through a draw object, between BeginPage and FinishPage.
 */
#include "pdf/render/draw/C_PDF_TextOperators.h"

#include "pdf/render/draw/testing/DrawTestDocument.h"
#include "platform/gfx/DeviceContext.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace Vantrel::QST {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TranslateCase {
    const char* name;
    double tx;
    double ty;
    PdfMatrix3 matrix;
};

// Some finite matrices still give non-finite results on the short path: in Huge, 1e300 times 1e10
// overflows to infinity, and in InfiniteMove, infinity times a zero element gives NaN.
const TranslateCase kTranslateCases[] = {
    {"Identity", 12.5, 0, kIdentity3},
    {"Upright", 3.25, -11, {1, 0, 0, 0, 1, 0, 40, 747.5, 1}},
    {"NegativeZeros", 2, 0, {-0.0, 1, 0, -1, -0.0, 0, -0.0, -0.0, 1}},
    {"ZeroTranslation", -0.0, 0, {1, 0, 0, 0, 1, 0, -0.0, 0, 1}},
    {"Rotated", 7.75, 1.5, {0.8660254, 0.5, 0, -0.5, 0.8660254, 0, 1e6, -1e-6, 1}},
    {"Mirrored", -4, 2, {-1, 0, 0, 0, -2, 0, 300, 400, 1}},
    {"Huge", 1e300, 1e300, {1e10, 0, 0, 0, 1e10, 0, 1e308, -1e308, 1}},
    {"Tiny", 1e-310, 0, {1e-300, 0, 0, 0, 1e-300, 0, 0, 0, 1}},
    {"InfiniteScale", 1, 0, {kInf, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"InfiniteOrigin", 1, 0, {1, 0, 0, 0, 1, 0, -kInf, 5, 1}},
    {"NaNElement", 1, 0, {1, kNaN, 0, 0, 1, 0, 0, 0, 1}},
    {"NaNCorner", 1, 0, {1, 0, 0, 0, 1, 0, 0, 0, kNaN}},
    {"InfiniteMove", kInf, 0, {1, 0, 0, 0, 1, 0, 10, 20, 1}},
    {"NaNMove", kNaN, 1, {2, 0, 0, 0, 2, 0, 10, 20, 1}},
};

// Positions are printed from these matrices: the translation must give the bits of the general
// matrix product, signed zeros and NaNs included.
TEST(CPDFTextOperatorsTest, TranslateMatchesTheGeneralProductBitForBit) {
    for (const auto& c : kTranslateCases) {
        SCOPED_TRACE(c.name);
        PdfMatrix3 expected = c.matrix;
        ConcatMatrix3x3({1, 0, 0, 0, 1, 0, c.tx, c.ty, 1}, expected);
        PdfMatrix3 actual = c.matrix;
        TranslateMatrix3x3(c.tx, c.ty, actual);
        for (std::size_t i = 0; i < actual.size(); ++i) {
            // Comparing as doubles would accept -0 for +0 and reject a NaN against an identical
            // NaN, so the bits are compared.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(actual[i]),
                      std::bit_cast<std::uint64_t>(expected[i]))
                << "element " << i << ": " << actual[i] << " against " << expected[i];
        }
    }
}

// The finiteness test sums the elements times zero: a single infinity or NaN anywhere, or
// infinities of both signs that would cancel in a plain sum, must send the translation to
// the general product.
TEST(CPDFTextOperatorsTest, TranslateSeesEveryNonFiniteElement) {
    const PdfMatrix3 upright{1, 0, 0, 0, 1, 0, 40, 747.5, 1};
    for (std::size_t i = 0; i < upright.size(); ++i) {
        for (const double bad : {kInf, -kInf, kNaN}) {
            SCOPED_TRACE(testing::Message() << "element " << i << " = " << bad);
            // A fresh copy for each value keeps exactly one element non-finite.
            PdfMatrix3 m = upright;
            m[i] = bad;
            EXPECT_FALSE(IsFinite(m));
            PdfMatrix3 expected = m;
            ConcatMatrix3x3({1, 0, 0, 0, 1, 0, 2.5, 0, 1}, expected);
            TranslateMatrix3x3(2.5, 0, m);
            for (std::size_t k = 0; k < m.size(); ++k) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(m[k]),
                          std::bit_cast<std::uint64_t>(expected[k]))
                    << "element " << k;
            }
        }
    }
    EXPECT_FALSE(IsFinite({kInf, 0, 0, 0, -kInf, 0, 0, 0, 1}));
    // Negative zero, values near the top of the double range and a subnormal are all finite: each
    // is multiplied by zero before summing, so the sum cannot overflow.
    EXPECT_TRUE(IsFinite({-0.0, 1e308, -1e308, 0, 1e-320, 0, -5, 5, 1}));
}

// Found by the page-drawing fuzzer: "6666666663 Tr" converted a number past the int range.
TEST(CPDFTextOperatorsTest, RenderModeOperandsPastTheIntRangeStayOutsideTheDefinedModes) {
    struct Case {
        const char* content;
        std::int32_t mode;
    };
    // Fractions are dropped, so 2.9 gives 2. The 9 is kept although no mode has that number, and
    // the last two operands lie outside the 32-bit range and stop at its limits.
    const Case cases[] = {
        {"3 Tr", 3},
        {"7 Tr", 7},
        {"2.9 Tr", 2},
        {"9 Tr", 9},
        {"6666666663 Tr", std::numeric_limits<std::int32_t>::max()},
        {"-2147483649 Tr", std::numeric_limits<std::int32_t>::min()},
    };
    Testing::DrawTestDocument doc(Testing::DrawTestDocument::OnePage(""));
    auto context = Platform::Gfx::DeviceContext::CreateCaptureOnly(100, 100);
    doc.draw->BeginPage(
        1, 0, context,
        {.glyphResolution = 72, .height = 2000, .width = 2000, .resolutionFactor = 0.05});
    // The cases share one page and one state. Neighbouring cases expect different modes, so from
    // the second case on an operator that changed nothing would fail the check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        for (const auto& op : doc.Parse(c.content)) {
            doc.draw->ExecuteOperator(op);
        }
        EXPECT_EQ(doc.draw->state->renderMode, c.mode);
    }
    doc.draw->FinishPage();
}

} // namespace
} // namespace Vantrel::QST
