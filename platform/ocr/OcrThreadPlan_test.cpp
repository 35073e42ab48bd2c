/*
 * Checks the choice between serial and parallel recognition on both sides of its threshold.
 */
#include "platform/ocr/OcrThreadPlan.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Ocr {
namespace {

struct PlanCase {
    const char* name;
    double load;
    int processors;
    bool parallel;
};

// With eight processors, load 4.0 leaves exactly 4 and passes, while 4.01 leaves 3.99 and fails.
// Load -1.0 is raised to 0, so four processors suffice.
constexpr PlanCase kPlanCases[] = {
    {"IdleEightProcessors", 0.2, 8, true},       {"ExactlyFourLeft", 4.0, 8, true},
    {"JustUnderFourLeft", 4.01, 8, false},       {"BusyMachine", 30.0, 8, false},
    {"TwoProcessorsNeverEnough", 0.0, 2, false}, {"UnreadableLoadCountsIdle", -1.0, 4, true},
};

TEST(OcrThreadPlanTest, ParallelOnlyWhereEnoughProcessorsAreIdle) {
    for (const PlanCase& c : kPlanCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecogniseInParallel(c.load, c.processors), c.parallel);
    }
}

} // namespace
} // namespace Vantrel::Platform::Ocr
