/*
 * Tests queue names and backend exit codes without a server, a queue's whole life on a private
 * cupsd, and the answer when no server can be reached. The private-server test is one long
 * sequence in which each step relies on the queue state left by the one before. It is skipped
 * where such a server cannot run; the other two tests need none.
 */
#include "platform/spool/SpoolServer.h"

#include "platform/spool/SpoolBackend.h"
#include "tests/fixtures/PrivateCupsd.h"
#include "tests/fixtures/TempDir.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace Vantrel::Platform {
namespace {

// A PostScript queue's smallest PPD.
constexpr const char* kPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "SPOOLT.PPD"
*Manufacturer: "Test"
*Product: "(Test)"
*ModelName: "Spool Test"
*ShortNickName: "Spool Test"
*NickName: "Spool Test"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*cupsFilter: "application/vnd.cups-postscript 0 -"
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
)PPD";

// The 128-letter name is one over the limit of 127. The exit codes are checked as plain numbers
// because CUPS reads them as the backend's process status.
TEST(SpoolServerTest, QueueNames) {
    EXPECT_TRUE(IsValidQueueName("Quillstone_3.0_Printer"));
    EXPECT_FALSE(IsValidQueueName("Quillstone 3.0 Printer"));
    EXPECT_FALSE(IsValidQueueName("a/b"));
    EXPECT_FALSE(IsValidQueueName("a#b"));
    EXPECT_FALSE(IsValidQueueName(""));
    EXPECT_FALSE(IsValidQueueName(std::string(128, 'a')));
    EXPECT_EQ(BackendExitCode(BackendStatus::Ok), 0);
    EXPECT_EQ(BackendExitCode(BackendStatus::Failed), 1);
    EXPECT_EQ(BackendExitCode(BackendStatus::Cancel), 5);
}

TEST(SpoolServerTest, AddsListsPurgesAndDeletesOnAPrivateServer) {
    if (!Testing::PrivateCupsd::Possible()) {
        GTEST_SKIP() << "needs root and cupsd";
    }
    Testing::TempDir dir;
    Testing::PrivateCupsd cupsd({});
    ASSERT_TRUE(cupsd.Started()) << cupsd.StartLog();
    std::ofstream(dir / "t.ppd") << kPpd;
    std::vector<SpoolPrinter> printers;
    // A server that has just opened its socket may still be reading its state: give it a few
    // seconds to answer its first listing.
    SpoolResult listed = ListSpoolPrinters(printers);
    // Up to 50 more attempts with 100 ms before each, so about five seconds of waiting at most;
    // the loop ends at the first listing that succeeds.
    for (int attempt = 0; !listed.ok && attempt < 50; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        listed = ListSpoolPrinters(printers);
    }
    ASSERT_TRUE(listed.ok) << listed.status << ": " << listed.message;
    EXPECT_TRUE(printers.empty());
    // The values follow the field order of SpoolQueue: name, device URI, description, PPD,
    // operation policy, error policy, options. Reordering the struct would shift them.
    SpoolQueue queue{"SpoolTest",
                     "file:/dev/null",
                     "Spool Test Queue",
                     dir / "t.ppd",
                     "default",
                     "abort-job",
                     {{"pdftops-renderer-default", "pdftocairo"}}};
    const SpoolResult added = AddSpoolPrinter(queue);
    ASSERT_TRUE(added.ok) << added.message;
    ASSERT_TRUE(ListSpoolPrinters(printers).ok);
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].name, "SpoolTest");
    EXPECT_EQ(printers[0].deviceUri, "file:/dev/null");
    EXPECT_EQ(printers[0].info, "Spool Test Queue");
    // Adding a queue must not make it the default, even when it is the server's sole queue.
    EXPECT_FALSE(DefaultSpoolPrinter().has_value());
    EXPECT_TRUE(PurgeSpoolJobs("SpoolTest").ok);
    EXPECT_TRUE(DeleteSpoolPrinter("SpoolTest").ok);
    // Deleting the same queue again must fail, which shows that the server's refusal comes back
    // through Outcome.
    EXPECT_FALSE(DeleteSpoolPrinter("SpoolTest").ok);
    ASSERT_TRUE(ListSpoolPrinters(printers).ok);
    EXPECT_TRUE(printers.empty());
    // The queue is gone by now, so this is a fresh add. Only the policy differs from the add that
    // succeeded above, so the refusal is down to it.
    queue.opPolicy = "no-such-policy";
    EXPECT_FALSE(AddSpoolPrinter(queue).ok);
}

TEST(SpoolServerTest, AnUnreachableServerIsTold) {
    Testing::TempDir dir;
    // Points libcups at a socket path inside the new, empty directory, where nothing listens. The
    // variable applies to the whole process, so it is removed again before the checks.
    setenv("CUPS_SERVER", (dir / "none.sock").c_str(), 1);
    std::vector<SpoolPrinter> printers;
    const SpoolResult result = ListSpoolPrinters(printers);
    unsetenv("CUPS_SERVER");
    EXPECT_FALSE(result.ok);
    // The same status is returned when libcups itself cannot be used, so the test also holds on a
    // machine without it.
    EXPECT_EQ(result.status, kSpoolerUnavailable);
}

} // namespace
} // namespace Vantrel::Platform
