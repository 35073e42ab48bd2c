#include "pdf/render/draw/C_PDF_StateStack.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

std::unique_ptr<S_PDF_GraphicsState> Record(double lineWidth) {
    auto r = std::make_unique<S_PDF_GraphicsState>(S_PDF_PageFrame{}, nullptr);
    r->lineWidth = lineWidth;
    return r;
}

// At the cap a "q" is not saved, and its "Q" gives nothing back, so every saved state still
// comes back to its own "Q".
TEST(CPDFStateStackTest, CapKeepsPairsAligned) {
    C_PDF_StateStack stack;
    for (std::size_t i = 0; i < C_PDF_StateStack::kMaxDepth; ++i) {
        ASSERT_TRUE(stack.Push(Record(static_cast<double>(i))));
    }
    EXPECT_FALSE(stack.Push(Record(-1)));
    EXPECT_EQ(stack.Depth(), C_PDF_StateStack::kMaxDepth);
    EXPECT_EQ(stack.Pop(), nullptr);
    for (std::size_t i = C_PDF_StateStack::kMaxDepth; i > 0; --i) {
        auto r = stack.Pop();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->lineWidth, static_cast<double>(i - 1));
    }
    EXPECT_EQ(stack.Pop(), nullptr);
}

TEST(CPDFStateStackTest, FloorProtectsEnclosingStates) {
    C_PDF_StateStack stack;
    stack.Push(Record(1));
    const std::size_t previous = stack.RaiseFloor();
    stack.Push(Record(2));
    EXPECT_NE(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Pop(), nullptr);
    stack.RestoreFloor(previous);
    EXPECT_NE(stack.Pop(), nullptr);
    stack.Push(Record(3));
    stack.Clear();
    EXPECT_EQ(stack.Depth(), 0U);
}

} // namespace
} // namespace Vantrel::QST
