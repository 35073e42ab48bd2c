/*
 * Takes one counter through its whole course: counting up, passing the limit, filling gaps,
 * restarting once nothing is live, and refusing when every id is taken.
 */
#include "creator/library/InstanceIds.h"

#include <gtest/gtest.h>

namespace Vantrel::KRD {
namespace {

TEST(InstanceIdsTest, CounterThenLowestFreeThenRestart) {
    std::uint32_t counter = 0;
    std::set<std::uint32_t> live;
    EXPECT_EQ(ChooseInstanceId(counter, live), 0u);
    EXPECT_EQ(ChooseInstanceId(counter, live), 1u) << "freed ids are not reused before the wrap";
    counter = 0xFFFF;
    EXPECT_EQ(ChooseInstanceId(counter, live), 0xFFFFu);
    EXPECT_EQ(counter, 0x10000u);
    // The walk matches 0, 1 and 2, then meets 4 while the candidate is 3, so 3 is given and the
    // counter stays.
    live = {0, 1, 2, 4};
    EXPECT_EQ(ChooseInstanceId(counter, live), 3u);
    EXPECT_EQ(counter, 0x10000u);
    live = {1, 2};
    EXPECT_EQ(ChooseInstanceId(counter, live), 0u);
    live.clear();
    EXPECT_EQ(ChooseInstanceId(counter, live), 0u);
    EXPECT_EQ(counter, 1u);
    EXPECT_EQ(ChooseInstanceId(counter, live), 1u);
    counter = 0x10000;
    for (std::uint32_t id = 0; id <= kMaxInstanceId; ++id) {
        live.insert(id);
    }
    EXPECT_FALSE(ChooseInstanceId(counter, live));
}

} // namespace
} // namespace Vantrel::KRD
