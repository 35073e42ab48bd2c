// The whole road on a private cupsd: the installer adds the queue, `lp` prints to it, CUPS's
// filters make PostScript and our backend captures it as the printing user's job.

#include "common/CWinRegKey.h"
#include "common/JobId.h"
#include "common/PrintDispatcherChannel.h"
#include "platform/ipc/IpcChannel.h"
#include "platform/spool/SpoolServer.h"
#include "platform/text/Utf.h"
#include "printer/monitor/PortRegistry.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/PrivateCupsd.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>

namespace Vantrel::Printer {
namespace {

using Common::CWinRegKey;
using namespace std::chrono_literals;

// The name that QueueNameFor makes of the default printer name: "Quillstone 3.0 Printer" with each
// blank turned into an underscore. Lp also looks for it in the output of lp.
constexpr const char* kQueue = "Quillstone_3.0_Printer";
constexpr const char* kText = "Quillstone capture check";

// Reads the file byte for byte. One that cannot be opened gives an empty string, so a missing
// capture or log shows up as a failed comparison, not as an exception.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads a number from the job's record. A record that cannot be opened gives 0, which AwaitStatus
// takes as "no verdict yet".
std::uint32_t Dword(const std::u16string& id, const std::u16string& name) {
    CWinRegKey key;
    std::uint32_t value = 0;
    if (key.Open(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(id), Platform::KEY_READ)) {
        (void)key.ReadDWORD(name, value);
    }
    return value;
}

// The text counterpart of Dword: a record that cannot be opened gives an empty string, so callers
// must check a path from here before they use it.
std::string Text(const std::u16string& id, const std::u16string& name) {
    CWinRegKey key;
    std::u16string value;
    if (key.Open(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(id), Platform::KEY_READ)) {
        (void)key.ReadString(name, value);
    }
    return Platform::Utf16ToUtf8(value);
}

// Waits until the record has its verdict; 0 when none came in time.
std::uint32_t AwaitStatus(const std::u16string& id, std::chrono::seconds limit) {
    // The steady clock keeps a change of the system time from stretching or cutting short the
    // wait.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (const std::uint32_t status = Dword(id, u"StatusCode"); status != 0) {
            return status;
        }
        std::this_thread::sleep_for(100ms);
    }
    return 0;
}

// Plays the part of the library, which makes the record before it prints; TempDir names the folder
// where the capture must appear. The ASSERTs need a void function and leave only this helper, not
// the calling test.
void PutLibraryRecord(const std::u16string& id, const std::filesystem::path& tempDir) {
    CWinRegKey key;
    ASSERT_TRUE(key.Create(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(id), 0,
                           Platform::KEY_ALL_ACCESS));
    ASSERT_TRUE(key.WriteString(u"TempDir", tempDir.u16string()));
}

class PrintRoadTest : public ::testing::Test {
  protected:
    // Gives each test a cupsd of its own. The server gets the same registry and runtime folders
    // that the ScopedEnv members set for this process, so the test can read the records the
    // backend writes. The cups-pdf backend is there for the foreign queue of the removal test.
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests can use cupsd
        // without a null check.
        if (!Testing::PrivateCupsd::Possible()) {
            GTEST_SKIP() << "needs root, cupsd and CUPS's filters";
        }
        cupsd = std::make_unique<Testing::PrivateCupsd>(
            std::vector<std::string>{"QST_REGISTRY_DIR=" + (state / "reg").string(),
                                     "QST_RUNTIME_DIR=" + (state / "run").string()},
            std::vector<std::string>{"cups-pdf"});
        ASSERT_TRUE(cupsd->Started()) << cupsd->StartLog();
    }

    // Runs the real installer program against the private server. The options added at the end
    // keep the backend in that server's folder and the start-up files below the temporary folder
    // instead of "/".
    Testing::ProgramRun Installer(std::vector<std::string> args) {
        args.insert(args.begin(), Testing::BuiltProgram("qsKRD2PrnInst").string());
        args.insert(args.end(), {"--backend-dir", cupsd->BackendFolder().string(), "--session-root",
                                 (state / "session").string()});
        return Testing::RunProgram(args);
    }

    // Prints a file with `lp -t` and returns CUPS's job number (0 when lp failed).
    std::uint32_t Lp(const std::string& title, const std::filesystem::path& file) {
        const auto run = Testing::RunProgram({"lp", "-d", kQueue, "-t", title, file.string()});
        // lp answers with a line such as "request id is Quillstone_3.0_Printer-7 (1 file(s))". The
        // number starts after the queue name and its dash, and stoul stops at the blank, which
        // gives 7.
        const auto at = run.out.find(std::string(kQueue) + "-");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        if (at == std::string::npos) {
            return 0;
        }
        return static_cast<std::uint32_t>(std::stoul(run.out.substr(at + std::strlen(kQueue) + 1)));
    }

    // Finds our queues by their device URI, not by name, so a second queue with another name on
    // the same port is counted too.
    std::vector<std::string> OurQueues() {
        std::vector<Platform::SpoolPrinter> printers;
        EXPECT_TRUE(Platform::ListSpoolPrinters(printers).ok);
        std::vector<std::string> ours;
        for (const auto& p : printers) {
            if (p.deviceUri == DeviceUriForPort("QST3_PORT1:")) {
                ours.push_back(p.name);
            }
        }
        return ours;
    }

    // The order of these members matters: the two variables need the folder's path when they are
    // built, and destruction runs backwards, so the server goes first and the folder last.
    Testing::TempDir state;
    Testing::ScopedEnv registry{"QST_REGISTRY_DIR", (state / "reg").string()};
    Testing::ScopedEnv runtime{"QST_RUNTIME_DIR", (state / "run").string()};
    std::unique_ptr<Testing::PrivateCupsd> cupsd;
};

TEST_F(PrintRoadTest, CapturesUserAndLibraryJobs) {
    ASSERT_EQ(Installer({"-i", "-s"}).exitCode, 0);
    struct stat info {};
    ASSERT_EQ(stat((cupsd->BackendFolder() / std::string(kBackendName)).c_str(), &info), 0);
    // The mask drops the file type bits and leaves the rights, the set-id bits and the sticky bit.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    std::vector<Platform::SpoolPrinter> printers;
    ASSERT_TRUE(Platform::ListSpoolPrinters(printers).ok);
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].name, kQueue);
    EXPECT_EQ(printers[0].info, "Quillstone 3.0 Printer");
    // A fresh server has no default queue, and the installation must not make one.
    EXPECT_FALSE(Platform::DefaultSpoolPrinter().has_value());
    const auto document = state / "doc.pdf";
    Testing::PdfBuilder::OnePageText(kText).WriteTo(document);
    // The queue's policy makes CUPS check who creates a job: a claimed user name is refused.
    EXPECT_NE(
        Testing::RunProgram({"lp", "-U", "someone", "-d", kQueue, document.string()}).exitCode, 0);

    // A user's job: the dispatcher of the user is told its JobId.
    std::error_code error;
    // The endpoint must be listening before the job is sent, or the backend would find no
    // dispatcher to tell.
    auto listener = Platform::IpcListener::Listen(
        state / "run",
        Platform::IpcEndpointName(Common::kPrintDispatcherWindowClass,
                                  Common::kPrintDispatcherWindowTitle),
        error);
    ASSERT_NE(listener, nullptr) << error.message();
    std::optional<Platform::ReceivedIpcMessage> told;
    // Receive blocks, so it waits on a thread of its own while this one prints. The result is read
    // only after join, which makes the unguarded access to it sound.
    std::thread dispatcher([&] { told = listener->Receive(90s); });
    const std::uint32_t number = Lp("Unmarked title", document);
    dispatcher.join();
    ASSERT_TRUE(told.has_value()) << FileText(cupsd->ErrorLog());
    std::u16string id;
    // The message holds the id as two-byte units with the low byte first, and an id is plain
    // ASCII, so the low byte is enough. The bytes 30 00 41 00 00 00 give "0A"; the zero unit at
    // the end is dropped.
    for (std::size_t i = 0; i + 1 < told->message.data.size(); i += 2) {
        if (const auto c = static_cast<char16_t>(told->message.data[i]); c != 0) {
            id.push_back(c);
        }
    }
    ASSERT_TRUE(Common::IsValidJobId(id));
    // The first eight characters depend on CUPS's job number, which ties the message to the job
    // just printed; the rest is not compared.
    EXPECT_EQ(id.substr(0, 8), Common::FormatJobId(number, 0, 0).substr(0, 8));
    // Read without waiting, since the record must be complete by the time the dispatcher is told.
    // A user's job ends with 2, the library job below with 1.
    EXPECT_EQ(Dword(id, u"StatusCode"), 2u);
    EXPECT_EQ(Text(id, u"DocName"), "Unmarked title");
    EXPECT_EQ(Text(id, u"Port"), "QST3_PORT1:");
    const std::filesystem::path userPs = Text(id, u"PSFile");
    const std::string postScript = FileText(userPs);
    // rfind with position 0 tries only the start of the text, so this means "begins with".
    EXPECT_EQ(postScript.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(postScript.find("%%EOF"), std::string::npos);
    struct stat folder {};
    ASSERT_EQ(stat(userPs.parent_path().c_str(), &folder), 0);
    // Neither group nor others may have any right on the folder that holds a user's pages.
    EXPECT_EQ(folder.st_mode & 077, 0u);

    // A library job: its record names the folder, its title carries the id.
    std::filesystem::create_directory(state / "lib");
    PutLibraryRecord(u"0123456789ABCDEF", state / "lib");
    // The title spells the id in lower case and the record's key in upper case, so the backend has
    // to match the two.
    ASSERT_NE(Lp("Report#%0123456789abcdef#%.pdf", document), 0u);
    ASSERT_EQ(AwaitStatus(u"0123456789ABCDEF", 60s), 1u) << FileText(cupsd->ErrorLog());
    const std::filesystem::path libraryPs = Text(u"0123456789ABCDEF", u"PSFile");
    EXPECT_EQ(libraryPs.parent_path(), state / "lib");
    EXPECT_EQ(FileText(libraryPs).rfind("%!PS-Adobe", 0), 0u);

    // Ghostscript makes a PDF of the capture whose text is still text.
    const auto pdf = state / "captured.pdf";
    const auto gs =
        Testing::RunProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                             "-sOutputFile=" + pdf.string(), userPs.string()});
    ASSERT_EQ(gs.exitCode, 0) << gs.err;
    const auto text = Testing::RunProgram({"pdftotext", pdf.string(), "-"});
    // The text is found only if the renderer kept it as text; a page turned into an image or
    // outlines would leave pdftotext nothing to read.
    EXPECT_NE(text.out.find(kText), std::string::npos) << text.out;
    // This capture lies in a folder that the test did not choose, so it is removed by hand.
    std::filesystem::remove(userPs);
}

// Lets the capture run out of space and checks each trace of the failure: the record's status and
// error code, the removed partial file and the backend's exit status in CUPS's log.
TEST_F(PrintRoadTest, WriteFailureFailsTheJob) {
    ASSERT_EQ(Installer({"-i", "-s"}).exitCode, 0);
    std::filesystem::create_directory(state / "small");
    ASSERT_EQ(mount("tmpfs", (state / "small").c_str(), "tmpfs", 0, "size=16k"), 0);
    PutLibraryRecord(u"AAAABBBBCCCCDDDD", state / "small");
    // PostScript far larger than the file system.
    std::ofstream ps(state / "big.ps");
    ps << "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n/Helvetica findfont 10 "
          "scalefont setfont\n";
    // Each line has at least 48 bytes, so 4000 of them come to more than 190,000 bytes against a
    // file system of 16,384. The height runs from 50 to 749 and then starts again.
    for (int i = 0; i < 4000; ++i) {
        ps << "72 " << (i % 700 + 50) << " moveto (line " << i << " of the oversized job) show\n";
    }
    ps << "showpage\n%%EOF\n";
    ps.close();
    const std::uint32_t number = Lp("#%AAAABBBBCCCCDDDD#%", state / "big.ps");
    const std::uint32_t status = AwaitStatus(u"AAAABBBBCCCCDDDD", 60s);
    const std::filesystem::path psFile = Text(u"AAAABBBBCCCCDDDD", u"PSFile");
    const auto eec = Dword(u"AAAABBBBCCCCDDDD", u"EEC");
    // CUPS logs the backend's status once it has reaped it.
    const std::string failed =
        "[Job " + std::to_string(number) + "] Backend returned status 1 (failed)";
    // Polls for about ten seconds at most; the check at the end decides whether the line came.
    for (int i = 0; i < 100 && FileText(cupsd->ErrorLog()).find(failed) == std::string::npos; ++i) {
        std::this_thread::sleep_for(100ms);
    }
    // Must be looked up before the unmount, which would hide a file left behind. The checks follow
    // the unmount, so a failing one does not leave the file system mounted.
    const bool psLeft = !psFile.empty() && std::filesystem::exists(psFile);
    umount((state / "small").c_str());
    EXPECT_EQ(status, 4u);
    EXPECT_EQ(eec, 0x54030Au);
    EXPECT_FALSE(psLeft);
    EXPECT_NE(FileText(cupsd->ErrorLog()).find(failed), std::string::npos)
        << FileText(cupsd->ErrorLog());
}

TEST_F(PrintRoadTest, InstallsOnceRemovesOnlyItsOwn) {
    // Another queue, the default one, on another backend.
    ASSERT_EQ(Testing::RunProgram({"lpadmin", "-p", "OtherPdf", "-E", "-v", "cups-pdf:/", "-P",
                                   "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
                  .exitCode,
              0);
    ASSERT_EQ(Testing::RunProgram({"lpadmin", "-d", "OtherPdf"}).exitCode, 0);
    ASSERT_EQ(Installer({"-i", "-s"}).exitCode, 0);
    // The second run finds port, backend and queue in place, so it succeeds and adds nothing.
    ASSERT_EQ(Installer({"-i", "-s"}).exitCode, 0);
    EXPECT_EQ(OurQueues(), std::vector<std::string>{kQueue});
    // Another name gives a second queue, Office_PDF, on the port that is already there; "-d" must
    // leave OtherPdf the default.
    ASSERT_EQ(Installer({"-i", "-s", "-d", "-p", "Office PDF"}).exitCode, 0);
    EXPECT_EQ(OurQueues().size(), 2u);
    EXPECT_EQ(Platform::DefaultSpoolPrinter(), "OtherPdf");
    EXPECT_TRUE(PortExists(kPortName));

    // "-u" wins over a later "-i"; our queues, backend and port go, nothing else does.
    ASSERT_EQ(Installer({"-u", "-i", "-s"}).exitCode, 0);
    EXPECT_TRUE(OurQueues().empty());
    EXPECT_FALSE(std::filesystem::exists(cupsd->BackendFolder() / std::string(kBackendName)));
    EXPECT_TRUE(std::filesystem::exists(cupsd->BackendFolder() / "cups-pdf"));
    EXPECT_FALSE(PortExists(kPortName));
    std::vector<Platform::SpoolPrinter> printers;
    ASSERT_TRUE(Platform::ListSpoolPrinters(printers).ok);
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].name, "OtherPdf");
    EXPECT_EQ(Platform::DefaultSpoolPrinter(), "OtherPdf");

    EXPECT_EQ(Installer({"-u", "-s"}).exitCode, 0); // nothing left to remove
    // A reinstallation also works when nothing is installed, because its removal step finds
    // nothing to fail on.
    EXPECT_EQ(Installer({"-r", "-s"}).exitCode, 0);
    EXPECT_EQ(OurQueues(), std::vector<std::string>{kQueue});
    EXPECT_EQ(Installer({"-s"}).exitCode, 100);
}

// Starts the backend directly, as cupsd would, so it needs neither the fixture nor root.
TEST(PrintBackendTest, RefusesJobsCupsDidNotAuthenticate) {
    const auto backend = Testing::BuiltProgram(std::string(kBackendName)).string();
    // Without arguments a CUPS backend lists its devices: class, URI, make and model, description.
    const auto list = Testing::RunProgram({backend});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "direct qs3krd2portmon \"Unknown\" \"Quillstone 3.0 Port\"\n");
    Testing::ScopedEnv uri("DEVICE_URI", "qs3krd2portmon:/QST3_PORT1:");
    Testing::ScopedEnv name("AUTH_USERNAME", std::nullopt);
    // The arguments are job, user, title, copies, options and file. The user named there is only a
    // claim; without AUTH_USERNAME the backend must not print for it.
    const auto refused =
        Testing::RunProgram({backend, "7", "someone", "title", "1", "", "/dev/null"});
    EXPECT_EQ(refused.exitCode, 5); // cancelled
    EXPECT_NE(refused.err.find("ERROR: job 7 refused"), std::string::npos) << refused.err;
    // A backend takes no arguments, or five or six; two are a usage error.
    EXPECT_EQ(Testing::RunProgram({backend, "1", "2"}).exitCode, 1);
}

} // namespace
} // namespace Vantrel::Printer
