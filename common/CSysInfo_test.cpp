/*
 * Checks the parser on fixed texts whose figures can be worked out by hand, and Update on the
 * machine that runs the tests. The live test states only bounds, since the real figures differ
 * from one machine to the next.
 */
#include "common/CSysInfo.h"

#include <gtest/gtest.h>

namespace Vantrel::Common {
namespace {

constexpr std::uint64_t kKiB = 1024;

TEST(CSysInfoTest, ParsesMemInfo) {
    const SMemoryStatus status = ParseMemInfo("MemTotal:        1000 kB\n"
                                              "MemFree:          100 kB\n"
                                              "MemAvailable:     150 kB\n"
                                              "Buffers:           10 kB\n"
                                              "Cached:            20 kB\n"
                                              "SwapCached:         5 kB\n"
                                              "SwapTotal:        500 kB\n"
                                              "SwapFree:         400 kB\n");
    EXPECT_EQ(status.totalPhys, 1000 * kKiB);
    EXPECT_EQ(status.availPhys, 150 * kKiB);
    // 1000 - 150 = 850 kB are in use, hence 85 percent. The fallback sum 100 + 10 + 20 = 130 would
    // have given 87.
    EXPECT_EQ(status.memoryLoad, 85u);
    EXPECT_EQ(status.totalPageFile, 1500 * kKiB);
    EXPECT_EQ(status.availPageFile, 550 * kKiB);
}

TEST(CSysInfoTest, OldKernelsAndDamagedTexts) {
    // Without MemAvailable the free, buffer and cache figures stand in; "Cached" must not be
    // confused with "SwapCached".
    const SMemoryStatus old = ParseMemInfo("SwapCached: 999 kB\nMemTotal: 200 kB\nMemFree: 20 kB\n"
                                           "Buffers: 10 kB\nCached: 20 kB");
    // 20 + 10 + 20 = 50, which leaves 150 of 200 in use. The final "Cached" line has no line break
    // and must still count.
    EXPECT_EQ(old.availPhys, 50 * kKiB);
    EXPECT_EQ(old.memoryLoad, 75u);

    // A total of 0 must skip the division.
    EXPECT_EQ(ParseMemInfo("").memoryLoad, 0u);
    // Three kinds of damage: a number too large for 64 bits, a letter in place of digits, and a
    // key without its colon.
    const SMemoryStatus damaged =
        ParseMemInfo("MemTotal: 99999999999999999999999 kB\nMemAvailable: x kB\nMemTotal");
    EXPECT_EQ(damaged.totalPhys, 0u);
    EXPECT_EQ(damaged.memoryLoad, 0u);
    // More available than total (a racing read) never gives a load above 100 or below 0.
    EXPECT_EQ(ParseMemInfo("MemTotal: 10 kB\nMemAvailable: 20 kB").memoryLoad, 0u);
}

TEST(CSysInfoTest, UpdateReadsThisMachine) {
    CSysInfo info;
    info.Update();
    EXPECT_GT(info.GetStatus().totalPhys, 0u);
    EXPECT_LE(info.GetMemoryLoad(), 100u);
    EXPECT_LE(info.GetStatus().availVirtual, info.GetStatus().totalVirtual);
}

} // namespace
} // namespace Vantrel::Common
