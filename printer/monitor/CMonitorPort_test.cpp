/*
 * Drives a printer port through its Mon* calls the way a print job would and checks what is left
 * behind: the job's registry record, the PostScript file, the log and the message to the
 * dispatcher. A job runs as start, write, end, and the Print helper keeps that order for the
 * tests. The fixture points the registry and runtime folders at a temporary directory, so the
 * machine's own records stay out of the results. StatusCode tells the outcomes apart: 1 for a
 * library job, 2 for a user job, 3 for a failed start and 4 for a failed write.
 */
#include "printer/monitor/CMonitorPort.h"

#include "common/JobId.h"
#include "common/PrintDispatcherChannel.h"
#include "platform/ipc/IpcChannel.h"
#include "platform/text/Utf.h"
#include "printer/monitor/PortRegistry.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

namespace Vantrel::Printer {
namespace {

using Common::CWinRegKey;
using namespace std::chrono_literals;

class CMonitorPortTest : public ::testing::Test {
  protected:
    // The port's key has to exist before the port is opened, because PortExists looks it up in the
    // machine registry and MonOpenPort refuses a port that is reported missing.
    void SetUp() override {
        CWinRegKey portKey;
        ASSERT_TRUE(portKey.Create(Platform::HKEY_LOCAL_MACHINE,
                                   std::u16string(kPortRegistryKey) + u"\\QST3_PORT1:", 0,
                                   Platform::KEY_ALL_ACCESS));
        ASSERT_TRUE(MonOpenPort(kPortName, PortExists(kPortName), log, port));
    }

    static std::vector<std::uint8_t> Bytes(std::string_view text) {
        return {text.begin(), text.end()};
    }

    // Runs one job through the port; the dispatcher's listener takes what the port tells it.
    bool Print(std::u16string_view title, std::string_view body, std::uint32_t number = 0x12345) {
        // A refused start returns before any write or end, so a caller that gets false can check
        // the state the start alone left behind.
        if (!MonStartDocPort(port.get(), u"Quillstone_3.0_Printer", number,
                             std::u16string(title))) {
            return false;
        }
        std::size_t written = 0;
        // The write is expected to report success even when the disk is full;
        // WriteFailureIsAFailedJob relies on the error coming out of MonEndDocPort instead.
        EXPECT_TRUE(MonWritePort(port.get(), Bytes(body), written));
        return MonEndDocPort(port.get());
    }

    static CWinRegKey Record(const std::u16string& id) {
        CWinRegKey key;
        (void)key.Open(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(id), Platform::KEY_READ);
        return key;
    }

    // The result of the read is dropped and value starts at 0, which no test here expects, so a
    // value that was not read fails the comparison.
    static std::uint32_t Dword(CWinRegKey key, const std::u16string& name) {
        std::uint32_t value = 0;
        (void)key.ReadDWORD(name, value);
        return value;
    }

    static std::string Text(CWinRegKey key, const std::u16string& name) {
        std::u16string value;
        (void)key.ReadString(name, value);
        return Platform::Utf16ToUtf8(value);
    }

    // Reads in binary so that line ends compare byte for byte. A file that cannot be opened gives
    // an empty string, not an error.
    static std::string FileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The order of these members matters: the two environment overrides are built from dir, and
    // port comes last so that it is destroyed first, while the log, the environment and the
    // directory still exist.
    Testing::TempDir dir;
    Testing::ScopedEnv registry{"QST_REGISTRY_DIR", (dir / "reg").string()};
    Testing::ScopedEnv runtime{"QST_RUNTIME_DIR", (dir / "run").string()};
    std::ostringstream log;
    std::unique_ptr<CMonitorPort> port;
};

TEST_F(CMonitorPortTest, UserJobIsRecordedAndTheDispatcherTold) {
    std::error_code error;
    // The listener has to be up before the job runs, under the same folder that QST_RUNTIME_DIR
    // names, or the port would have nobody to tell.
    auto listener = Platform::IpcListener::Listen(
        dir / "run",
        Platform::IpcEndpointName(Common::kPrintDispatcherWindowClass,
                                  Common::kPrintDispatcherWindowTitle),
        error);
    ASSERT_NE(listener, nullptr);
    std::optional<Platform::ReceivedIpcMessage> told;
    // Receiving blocks, so it runs on its own thread while the job prints on this one. The 10
    // second limit lets the join return when no message comes, and told is read only after that
    // join.
    std::thread dispatcher([&] { told = listener->Receive(10s); });
    ASSERT_TRUE(Print(u"Quarterly report", "%!PS-Adobe-3.0\n(hello) show\n"));
    dispatcher.join();
    ASSERT_TRUE(told.has_value()) << log.str();
    EXPECT_EQ(told->message.kind, Common::kPrintDispatcherJobKind);
    std::u16string id;
    // The id arrives as UTF-16 with the low byte first, so the bytes 0x30 0x00 become the
    // character '0'. Zero units are skipped, which drops a terminator, and the loop bound ignores
    // an odd last byte.
    for (std::size_t i = 0; i + 1 < told->message.data.size(); i += 2) {
        const auto c =
            static_cast<char16_t>(told->message.data[i] | told->message.data[i + 1] << 8);
        if (c != 0) {
            id.push_back(c);
        }
    }
    ASSERT_TRUE(Common::IsValidJobId(id)) << Platform::Utf16ToUtf8(id);
    EXPECT_EQ(id.substr(0, 8), u"00012345"); // the whole job number leads the id
    EXPECT_EQ(Dword(Record(id), u"StatusCode"), 2u);
    EXPECT_EQ(Text(Record(id), u"DocName"), "Quarterly report");
    EXPECT_EQ(Text(Record(id), u"Port"), "QST3_PORT1:");
    const std::string psFile = Text(Record(id), u"PSFile");
    EXPECT_EQ(FileText(psFile), "%!PS-Adobe-3.0\n(hello) show\n");
    // The test does not choose where a user job's file goes, so it removes the file by its
    // recorded path.
    std::filesystem::remove(psFile);
}

// A title holding an id between "#%" and "%"-style marks belongs to a library job when a record of
// that id exists. The file then goes into the record's TempDir, and DocName is not written.
TEST_F(CMonitorPortTest, LibraryJobWritesIntoItsTempDirAndSaysOne) {
    std::filesystem::create_directory(dir / "lib");
    CWinRegKey record;
    ASSERT_TRUE(record.Create(Platform::HKEY_CURRENT_USER,
                              Common::JobRecordKey(u"00AB00CD00EF0012"), 0,
                              Platform::KEY_ALL_ACCESS));
    ASSERT_TRUE(record.WriteString(u"TempDir", (dir / "lib").u16string()));
    // The title's id may come in either case.
    ASSERT_TRUE(Print(u"Doc#%00ab00cd00ef0012#%.docx", "%!PS\n"));
    EXPECT_EQ(Dword(Record(u"00AB00CD00EF0012"), u"StatusCode"), 1u);
    const std::string psFile = Text(Record(u"00AB00CD00EF0012"), u"PSFile");
    EXPECT_EQ(std::filesystem::path(psFile).parent_path(), dir / "lib");
    EXPECT_EQ(FileText(psFile), "%!PS\n");
    EXPECT_TRUE(Text(Record(u"00AB00CD00EF0012"), u"DocName").empty());
}

// The id in the title is valid but has no record, so the job is done as a user job under that same
// id and the log gets a warning. No dispatcher listens here, and the job must still succeed.
TEST_F(CMonitorPortTest, MarkedJobWithoutRecordBecomesAUserJob) {
    ASSERT_TRUE(Print(u"x#%0123456789ABCDEF#%", "%!PS\n"));
    EXPECT_EQ(Dword(Record(u"0123456789ABCDEF"), u"StatusCode"), 2u);
    EXPECT_NE(log.str().find("WARNING: MonStartDocPort: WARNING: ZV_EEC: 0x00540101"),
              std::string::npos);
    std::filesystem::remove(Text(Record(u"0123456789ABCDEF"), u"PSFile"));
}

TEST_F(CMonitorPortTest, FailedStartGivesTheLibraryAVerdict) {
    CWinRegKey record;
    ASSERT_TRUE(record.Create(Platform::HKEY_CURRENT_USER,
                              Common::JobRecordKey(u"1111222233334444"), 0,
                              Platform::KEY_ALL_ACCESS));
    // The folder is never created, so the port cannot place its file and the start fails. The
    // verdict must still reach the record, since that is where a waiting library looks.
    ASSERT_TRUE(record.WriteString(u"TempDir", (dir / "missing").u16string()));
    EXPECT_FALSE(Print(u"#%1111222233334444#%", "%!PS\n"));
    EXPECT_EQ(Dword(Record(u"1111222233334444"), u"StatusCode"), 3u);
    EXPECT_EQ(Dword(Record(u"1111222233334444"), u"EEC"), 0x54010Cu);
    EXPECT_FALSE(port->InJob());
}

TEST_F(CMonitorPortTest, WriteFailureIsAFailedJob) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a small file system";
    }
    std::filesystem::create_directory(dir / "small");
    ASSERT_EQ(mount("tmpfs", (dir / "small").c_str(), "tmpfs", 0, "size=64k"), 0);
    CWinRegKey record;
    ASSERT_TRUE(record.Create(Platform::HKEY_CURRENT_USER,
                              Common::JobRecordKey(u"5555666677778888"), 0,
                              Platform::KEY_ALL_ACCESS));
    ASSERT_TRUE(record.WriteString(u"TempDir", (dir / "small").u16string()));
    // The body is 524288 bytes, eight times the 64 KiB file system, so it cannot fit whatever
    // buffering lies between.
    const bool ended = Print(u"#%5555666677778888#%", std::string(512 * 1024, 'x'));
    const std::string psFile = Text(Record(u"5555666677778888"), u"PSFile");
    // The results are held in ended and psFile so that the mount is gone before the checks and
    // before the fixture clears its directory.
    umount((dir / "small").c_str());
    EXPECT_FALSE(ended);
    EXPECT_EQ(Dword(Record(u"5555666677778888"), u"StatusCode"), 4u);
    EXPECT_EQ(Dword(Record(u"5555666677778888"), u"EEC"), 0x54030Au);
    EXPECT_FALSE(psFile.empty());
    EXPECT_FALSE(std::filesystem::exists(psFile));
}

// Runs without the fixture because no port key may exist here.
TEST(CMonitorPortEntryTest, UnknownPortAndNullHandles) {
    Testing::TempDir dir;
    Testing::ScopedEnv registry("QST_REGISTRY_DIR", (dir / "reg").string());
    std::ostringstream log;
    std::unique_ptr<CMonitorPort> port;
    EXPECT_FALSE(PortExists(u"NOPORT:"));
    EXPECT_FALSE(MonOpenPort(u"NOPORT:", PortExists(u"NOPORT:"), log, port));
    EXPECT_EQ(port, nullptr);
    // Starts at 1 so that the later check for 0 proves that the call on a null port resets the
    // count.
    std::size_t written = 1;
    EXPECT_FALSE(MonStartDocPort(nullptr, u"p", 1, std::nullopt));
    EXPECT_FALSE(MonWritePort(nullptr, {}, written));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(MonEndDocPort(nullptr));
    EXPECT_FALSE(MonClosePort(nullptr));
    EXPECT_EQ(PortFromDeviceUri("qs3krd2portmon:/QST3_PORT1:"), "QST3_PORT1:");
    // Only leading slashes are dropped, which leaves "a/b", and a slash inside a port name is not
    // valid.
    EXPECT_FALSE(PortFromDeviceUri("qs3krd2portmon:/a/b").has_value());
    EXPECT_FALSE(PortFromDeviceUri("file:/QST3_PORT1:").has_value());
    EXPECT_EQ(DeviceUriForPort("QST3_PORT1:"), "qs3krd2portmon:/QST3_PORT1:");
}

} // namespace
} // namespace Vantrel::Printer
