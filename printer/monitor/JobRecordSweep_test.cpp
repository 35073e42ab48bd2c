/*
 * Checks the stale-record rules twice: first as a pure decision over a table of states, then as a
 * sweep over real records in a temporary registry. Both use a fixed current time, so the ages do
 * not depend on the clock. The sweep test writes its records with PutRecord and afterwards looks
 * at which keys are left.
 */
#include "printer/monitor/JobRecordSweep.h"

#include "common/CWinRegKey.h"
#include "common/JobId.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::Printer {
namespace {

using Common::CWinRegKey;
constexpr std::int64_t kNow = 2'000'000'000;

struct StaleCase {
    const char* name;
    JobRecordState state;
    bool stale;
};

// The ages lie clearly on one side of the limits: 8 days is 691200 seconds against 604800 for a
// waiting job, and 3600 seconds against 600 for a failed one. A waiting job without a finish time
// stays as long as its file exists.
const StaleCase kStaleCases[] = {
    {"BeingWritten", {std::nullopt, true, std::nullopt}, false},
    {"UserJobWaiting", {2, true, kNow - 60}, false},
    {"LibraryJobWaiting", {1, true, std::nullopt}, false},
    {"UserJobFileGone", {2, false, kNow - 60}, true},
    {"UserJobWeeksOld", {2, true, kNow - 8 * 24 * 3600}, true},
    {"FailedJustNow", {4, false, kNow - 5}, false},
    {"FailedLongAgo", {3, false, kNow - 3600}, true},
    {"FailedWithoutTime", {3, false, std::nullopt}, true},
};

TEST(JobRecordSweepTest, JudgesRecords) {
    for (const auto& c : kStaleCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsStaleJobRecord(c.state, kNow), c.stale);
    }
    // A written time must read back unchanged, while trailing letters and empty text must give no
    // time, not a partial number or 0.
    EXPECT_EQ(ParseFinishedTime(FormatFinishedTime(kNow)), kNow);
    EXPECT_FALSE(ParseFinishedTime(u"12a").has_value());
    EXPECT_FALSE(ParseFinishedTime(u"").has_value());
}

// Each record is given a finish time 60 seconds back, so age never decides in the sweep and only
// port, status and file matter.
void PutRecord(const std::u16string& id,
               const std::u16string& port,
               std::optional<std::uint32_t> status,
               const std::filesystem::path& psFile) {
    CWinRegKey key;
    ASSERT_TRUE(key.Create(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(id), 0,
                           Platform::KEY_ALL_ACCESS));
    ASSERT_TRUE(key.WriteString(u"Port", port));
    ASSERT_TRUE(key.WriteString(u"PSFile", psFile.u16string()));
    ASSERT_TRUE(key.WriteString(std::u16string(kFinishedValue), FormatFinishedTime(kNow - 60)));
    // Leaving StatusCode out makes the record look like one still being written.
    if (status) {
        ASSERT_TRUE(key.WriteDWORD(u"StatusCode", *status));
    }
}

bool Exists(const std::u16string& id) {
    CWinRegKey key;
    return key.Open(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(id), Platform::KEY_READ);
}

TEST(JobRecordSweepTest, DropsOnlyStaleRecordsOfItsPort) {
    Testing::TempDir dir;
    Testing::ScopedEnv registry("QST_REGISTRY_DIR", (dir / "reg").string());
    std::ofstream(dir / "waiting.ps") << "%!PS\n";
    PutRecord(u"00000001AAAA0001", u"QST3_PORT1:", 2, dir / "waiting.ps");
    PutRecord(u"00000002AAAA0002", u"QST3_PORT1:", 2, dir / "gone.ps");
    PutRecord(u"00000003AAAA0003", u"QST3_PORT1:", std::nullopt, dir / "gone.ps");
    PutRecord(u"00000004AAAA0004", u"OTHER:", 2, dir / "gone.ps");
    // Only the second record names this port, has its verdict and has lost its file. The first
    // still has its file, the third has no status and the fourth belongs to another port.
    EXPECT_EQ(SweepStaleJobRecords(u"QST3_PORT1:", kNow), 1u);
    EXPECT_TRUE(Exists(u"00000001AAAA0001"));
    EXPECT_FALSE(Exists(u"00000002AAAA0002"));
    EXPECT_TRUE(Exists(u"00000003AAAA0003"));
    EXPECT_TRUE(Exists(u"00000004AAAA0004"));
}

} // namespace
} // namespace Vantrel::Printer
