/*
 * Checks growth at the slack boundary, over several steps and on overflow, comparing the reported
 * capacity, the real buffer size and the surviving text.
 */
#include "convert/model/GrowTextBuffer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {

namespace {

TEST(GrowTextBufferTest, KeepsTheSlackFreeBeyondWhatIsNeededAndTheText) {
    struct Case {
        std::size_t needed;
        std::size_t capacity;
        bool grows;
        std::size_t grownTo;
    };
    const Case cases[] = {
        {100, 3'145'828, false, 3'145'828},
        {101, 3'145'828, true, 6'291'556},
        {100, 100, true, 3'145'828}, // exactly one step short
        {7'000'000, 100, true, 4 * 3'145'728 + 100},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(c.capacity, 'x');
        const std::string text = "kept text";
        // The extra byte copies the terminator; without it the 'x' filler would count as text.
        std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
        std::size_t capacity = c.capacity;
        EXPECT_EQ(GrowTextBuffer(c.needed, capacity, buffer), c.grows) << c.needed;
        EXPECT_EQ(capacity, c.grownTo);
        ASSERT_EQ(buffer.size(), c.grownTo);
        EXPECT_STREQ(buffer.data(), text.c_str());
    }
    std::vector<char> buffer(16, '\0');
    std::size_t capacity = 16;
    // -1 converts to the largest size_t, so the range check refuses it before any sum.
    EXPECT_FALSE(GrowTextBuffer(static_cast<std::size_t>(-1), capacity, buffer));
    EXPECT_EQ(capacity, 16U);
}

} // namespace

} // namespace Vantrel::QST
