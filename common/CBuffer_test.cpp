/*
 * Exercises CBuffer through its public calls: sizing, filling, copying, and the exceptions raised
 * when an allocation or a copy cannot be done. A request for -1 elements provokes the allocation
 * failure, so no test has to exhaust memory. The exception texts are compared literally, and the
 * element type in them has a fixed spelling: char16_t appears as wchar_t and std::uint32_t as
 * unsigned long.
 */
#include "common/CBuffer.h"

#include <gtest/gtest.h>
#include <string_view>

namespace Vantrel::Common {
namespace {

TEST(CBufferTest, SetSizeKeepsContentsOnlyForTheSameCount) {
    CBuffer<char16_t> buffer;
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.Fill(u'x'), 0);

    ASSERT_TRUE(buffer.SetSize(4));
    EXPECT_EQ(buffer.Fill(u'a'), 4);
    // Repeating the same count must leave the four characters in place.
    ASSERT_TRUE(buffer.SetSize(4));
    EXPECT_EQ(std::u16string_view(buffer.GetData(), 4), u"aaaa");

    ASSERT_TRUE(buffer.SetSize(0));
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_EQ(buffer.GetData(), nullptr);
}

TEST(CBufferTest, FailedAllocationLeavesTheBufferEmpty) {
    CBuffer<std::uint8_t> quiet;
    ASSERT_TRUE(quiet.SetSize(8));
    quiet.SetThrowOnFailure(false);
    EXPECT_FALSE(quiet.SetSize(-1));
    EXPECT_EQ(quiet.GetSize(), 0);
    EXPECT_EQ(quiet.GetData(), nullptr);

    CBuffer<std::uint8_t> loud;
    ASSERT_TRUE(loud.SetSize(8));
    try {
        static_cast<void>(loud.SetSize(-1));
        FAIL() << "no exception";
    } catch (const std::bad_alloc& e) {
        EXPECT_STREQ(e.what(), "Vantrel::Common::CBuffer<unsigned char>::SetSize");
    }
    // The throwing path must empty the buffer just as the quiet path does, not keep the old count
    // of 8.
    EXPECT_EQ(loud.GetSize(), 0);
}

TEST(CBufferTest, ExceptionTextsNameTheInstantiation) {
    // The what() of the exception a failed SetSize raises.
    const auto setSize = []<typename T>(CBuffer<T>&& b) -> std::string {
        try {
            static_cast<void>(b.SetSize(-1));
        } catch (const std::bad_alloc& e) {
            return e.what();
        }
        // Reached only when SetSize did not throw; the comparison with the expected text then
        // fails.
        return {};
    };
    EXPECT_EQ(setSize(CBuffer<char16_t>{}), "Vantrel::Common::CBuffer<wchar_t>::SetSize");
    EXPECT_EQ(setSize(CBuffer<std::uint32_t>{}),
              "Vantrel::Common::CBuffer<unsigned long>::SetSize");

    try {
        CBuffer<std::uint8_t> direct(-5);
        FAIL() << "no exception";
    } catch (const std::bad_alloc& e) {
        EXPECT_STREQ(e.what(), "Vantrel::Common::CBuffer<unsigned char>::CBuffer");
    }
}

TEST(CBufferTest, CopyDataNeedsEqualNonZeroCounts) {
    CBuffer<char16_t> from;
    CBuffer<char16_t> to;
    ASSERT_TRUE(from.SetSize(5));
    ASSERT_TRUE(to.SetSize(5));
    std::u16string_view(u"hello").copy(from.GetData(), 5);
    to.CopyData(from);
    EXPECT_EQ(std::u16string_view(to.GetData(), 5), u"hello");

    CBuffer<char16_t> shorter;
    ASSERT_TRUE(shorter.SetSize(4));
    shorter.Fill(u'z');
    try {
        shorter.CopyData(from);
        FAIL() << "no exception";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "Vantrel::Common::CBuffer<wchar_t>::CopyData: incomatible sizes");
    }
    // A refused copy must leave the target's old characters untouched.
    EXPECT_EQ(std::u16string_view(shorter.GetData(), 4), u"zzzz");

    CBuffer<std::uint32_t> empty1;
    CBuffer<std::uint32_t> empty2;
    // Both counts are 0 and therefore equal, yet the copy is still refused.
    EXPECT_THROW(empty1.CopyData(empty2), std::length_error);
}

} // namespace
} // namespace Vantrel::Common
