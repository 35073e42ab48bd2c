/*
 * Exercises the set on small documents built in memory: key order, the pass-through, the search
 * for the function in a colour-space array, and refusal when there is none. Each array is loaded
 * from its second element, the colorant name, so Load has to step over the alternate space itself.
 */
#include "pdf/render/colour/C_PDF_FunctionSet.h"

#include "pdf/render/colour/testing/ColourTestDocument.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::ColourTestDocument;

// Copies the values, so a later evaluation cannot change them; count must not exceed the size of
// the last outputs.
std::vector<double> OutputsOf(const C_PDF_FunctionSet& set, int count) {
    const std::span<const double> out = set.Outputs();
    return {out.begin(), out.begin() + count};
}

// Text order and number order differ once the digit counts differ, which is why the objects must
// be numbered exactly 9 and 10.
TEST(CPDFFunctionSetTest, KeysSortAsTextAndTheFirstAnswersMinusOne) {
    EXPECT_EQ(FunctionKey(0, 12), "0_12");
    EXPECT_EQ(FunctionKey(-1, -1), "-1_-1");
    ColourTestDocument doc;
    auto& builder = doc.Builder();
    for (int i = 3; i < 9; ++i) {
        builder.AddObject("null"); // pad so the functions get numbers 9 and 10
    }
    const int nine = builder.AddObject("<< /FunctionType 2 /Domain [0 1] /C1 [9] /N 1 >>");
    const int ten = builder.AddObject("<< /FunctionType 2 /Domain [0 1] /C1 [10] /N 1 >>");
    ASSERT_EQ(nine, 9);
    ASSERT_EQ(ten, 10);
    doc.Open();
    C_PDF_FunctionSet set(doc.Context());
    const auto first = doc.Parse("[/Separation /Spot /DeviceGray 9 0 R]");
    const auto second = doc.Parse("[/Separation /Spot /DeviceRGB 10 0 R]");
    ASSERT_TRUE(set.Load(*first->firstChild->next));
    ASSERT_TRUE(set.Load(*second->firstChild->next));
    EXPECT_TRUE(set.Alternate()->IsName("DeviceRGB")); // the last Load's alternate
    // "0_10" sorts before "0_9".
    EXPECT_EQ(set.GetFirstKey(), (std::pair<std::int32_t, std::int32_t>{0, 10}));
    // At input 1 an exponential function gives its C1, so an output of 10 or 9 tells which
    // function answered.
    const std::vector<double> half = {1.0};
    ASSERT_EQ(set.Evaluate(-1, -1, half), 1);
    EXPECT_DOUBLE_EQ(set.Outputs()[0], 10);
    ASSERT_EQ(set.Evaluate(0, 9, half), 1);
    EXPECT_DOUBLE_EQ(set.Outputs()[0], 9);
}

TEST(CPDFFunctionSetTest, MissingKeyPassesInputsThrough) {
    ColourTestDocument doc;
    doc.Open();
    C_PDF_FunctionSet set(doc.Context());
    // The -1 ends the pass-through, so the 0.5 behind it is not reached and two values remain.
    const std::vector<double> inputs = {0.2, 0.3, -1, 0.5};
    ASSERT_EQ(set.EvaluateTint(inputs), 2);
    EXPECT_EQ(OutputsOf(set, 2), (std::vector<double>{0.2, 0.3}));
    const std::vector<double> five = {0.1, 0.2, 0.3, 0.4, 0.5};
    // A named key that is missing behaves like the empty set, and the fifth input is cut off.
    EXPECT_EQ(set.Evaluate(0, 77, five), 4);
}

TEST(CPDFFunctionSetTest, StepsOverAnAlternateGivenAsAReference) {
    ColourTestDocument doc;
    const int alternate = doc.Builder().AddObject("[/CalRGB << /WhitePoint [0.95 1 1.09] >>]");
    const int function = doc.Builder().AddObject(
        "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0.5 0] /N 1 >>");
    doc.Open();
    C_PDF_FunctionSet set(doc.Context());
    const auto array = doc.Parse("[/Separation /Spot " + std::to_string(alternate) + " 0 R " +
                                 std::to_string(function) + " 0 R]");
    // The first reference resolves to an array and is stepped over; the second resolves to the
    // function, which makes the array the alternate.
    ASSERT_TRUE(set.Load(*array->firstChild->next));
    ASSERT_NE(set.Alternate(), nullptr);
    ASSERT_TRUE(set.Alternate()->Is(PdfType::Array));
    EXPECT_TRUE(set.Alternate()->firstChild->IsName("CalRGB"));
    const std::vector<double> tint = {0.5};
    ASSERT_EQ(set.EvaluateTint(tint), 3);
    // With N 1 the outputs are 0.5 * 1, 0.5 * 0.5 and 0. These are exact in binary, so comparing
    // with == holds.
    EXPECT_EQ(OutputsOf(set, 3), (std::vector<double>{0.5, 0.25, 0}));
}

// Covers both ways to fail: the array ends before a dictionary is met, and a dictionary is met but
// its FunctionType is not one that loads.
TEST(CPDFFunctionSetTest, NoFunctionAfterTheElementKeepsNothing) {
    ColourTestDocument doc;
    doc.Open();
    C_PDF_FunctionSet set(doc.Context());
    const auto array = doc.Parse("[/Separation /Spot /DeviceGray]");
    EXPECT_FALSE(set.Load(*array->firstChild->next));
    const auto broken = doc.Parse("[/Separation /Spot /DeviceGray << /FunctionType 9 >>]");
    EXPECT_FALSE(set.Load(*broken->firstChild->next));
    EXPECT_TRUE(set.Empty());
}

} // namespace
} // namespace Vantrel::QST
