// The whole road on a private cupsd: `lp` prints to the virtual printer, the backend captures
// the job and tells the user's resident dispatcher, which starts the creator program, whose
// PS2PDF puts the finished PDF into the output folder. The record and the PostScript go.
#include "common/CWinRegKey.h"
#include "common/JobId.h"
#include "frontend/options/COptions.h"
#include "platform/text/Utf.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/PrivateCupsd.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <list>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Handed to posix_spawn so that the dispatcher sees the variables set by the fixture's ScopedEnv
// members.
extern char** environ;

namespace Vantrel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kQueue = "Quillstone_3.0_Printer";

// Directory order is unspecified, so the paths are sorted to let the test address them by index.
std::vector<fs::path> PdfsIn(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".pdf") {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A key that cannot be opened counts as zero records, so the test can poll before the first job
// has created it.
std::size_t JobRecordCount() {
    Common::CWinRegKey jobs;
    std::list<std::u16string> names;
    if (!jobs.Open(Platform::HKEY_CURRENT_USER, std::u16string(Common::kJobsKey),
                   Platform::KEY_READ) ||
        !jobs.EnumSubKeys(names)) {
        return 0;
    }
    return names.size();
}

// Adds the PostScript files that the job records name now.
void RecordPsFiles(std::set<fs::path>& files) {
    Common::CWinRegKey jobs;
    std::list<std::u16string> names;
    if (!jobs.Open(Platform::HKEY_CURRENT_USER, std::u16string(Common::kJobsKey),
                   Platform::KEY_READ) ||
        !jobs.EnumSubKeys(names)) {
        return;
    }
    for (const auto& name : names) {
        Common::CWinRegKey record;
        std::u16string ps;
        // A record may be removed between the listing and this open; it is then skipped instead of
        // failing the test.
        if (record.Open(jobs, name, Platform::KEY_READ) && record.ReadString(u"PSFile", ps)) {
            files.insert(Platform::Utf16ToUtf8(ps));
        }
    }
}

// Gives each test its own folder, registry, runtime folder, home and cupsd, so that nothing
// touches the real user's printing. SetUp installs the printer and saves the options; the test
// starts the dispatcher itself, because the moment of the start is part of what is tested.
class PrintToPdfRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip leaves SetUp here, but TearDown still runs, with dispatcher at 0 and cupsd null.
        if (!Testing::PrivateCupsd::Possible()) {
            GTEST_SKIP() << "needs root, cupsd and CUPS's filters";
        }
        cupsd = std::make_unique<Testing::PrivateCupsd>(Testing::PrintRoadEnv(state));
        ASSERT_TRUE(cupsd->Started()) << cupsd->StartLog();
        ASSERT_EQ(Testing::InstallVirtualPrinter(*cupsd, state / "session"), 0);
        EXPECT_TRUE(fs::exists(state / "session/etc/xdg/autostart/qsTRNPrnDisp.desktop"));
        fs::create_directories(state / "out");
        TRN::COptions settings;
        // With the prompt off and a fixed output folder the creator program can finish without a
        // user. The options must be saved before the first job is processed.
        settings.SetPromptPDFDestination(false);
        settings.SetOutputDirectory(Platform::Utf8ToUtf16Replacing((state / "out").string()));
        ASSERT_EQ(settings.Save().code, 0);
    }

    void TearDown() override {
        // The pid stays 0 until StartDispatcher has run. Without this test, kill with pid 0 would
        // signal the test's own process group.
        if (dispatcher > 0) {
            (void)Testing::RunProgram({Testing::BuiltProgram("qsTRNPrnDisp").string(), "-t"});
            int status = 0;
            // The dispatcher gets up to 50 times 100 ms, so 5 seconds, to obey "-t" before it is
            // killed. The loop ends early once waitpid returns something other than 0.
            for (int i = 0; i < 50 && ::waitpid(dispatcher, &status, WNOHANG) == 0; ++i) {
                std::this_thread::sleep_for(100ms);
            }
            ::kill(dispatcher, SIGKILL);
            (void)::waitpid(dispatcher, &status, 0);
        }
    }

    void StartDispatcher() {
        std::string program = Testing::BuiltProgram("qsTRNPrnDisp").string();
        // posix_spawn wants char*, not const char*, hence the local, writable string that lives
        // through the call.
        std::vector<char*> argv{program.data(), nullptr};
        ASSERT_EQ(posix_spawn(&dispatcher, program.c_str(), nullptr, nullptr, argv.data(), environ),
                  0);
    }

    // The order of these members matters: state is built from dir, and the variables are built
    // from state. Destruction runs backwards, so cupsd goes first, then the variables are
    // restored, and the folder goes last.
    Testing::TempDir dir;
    fs::path state = dir.Path();
    Testing::ScopedEnv registry{"QST_REGISTRY_DIR", (state / "reg").string()};
    Testing::ScopedEnv runtime{"QST_RUNTIME_DIR", (state / "run").string()};
    Testing::ScopedEnv home{"HOME", state.string()};
    Testing::ScopedEnv show{"QST_OFFICE_SHOW", "0"};
    std::unique_ptr<Testing::PrivateCupsd> cupsd;
    pid_t dispatcher = 0;
};

TEST_F(PrintToPdfRoadTest, LpJobsBecomePdfsInTheOutputFolder) {
    const fs::path document = state / "doc.pdf";
    Testing::PdfBuilder::OnePageText("Quillstone road check").WriteTo(document);
    // The first job is printed while no dispatcher runs: it waits in its record and is picked
    // up when the dispatcher starts. The second goes through the dispatcher's socket.
    ASSERT_EQ(
        Testing::RunProgram({"lp", "-d", kQueue, "-t", "Before the dispatcher", document.string()})
            .exitCode,
        0);
    std::set<fs::path> psFiles;
    // lp returns once the job is queued, before the backend has written its record, so the test
    // waits up to 600 times 100 ms, one minute.
    for (int i = 0; i < 600 && JobRecordCount() == 0; ++i) {
        std::this_thread::sleep_for(100ms);
    }
    // Must come before the dispatcher starts, because from then on the record can vanish at any
    // time.
    RecordPsFiles(psFiles);
    ASSERT_EQ(JobRecordCount(), 1u);
    StartDispatcher();
    // This title checks how the file name is made: the application prefix, the path part
    // "Second/../" and the extension ".docx" must all go, which leaves "job" and so "job.pdf".
    ASSERT_EQ(Testing::RunProgram({"lp", "-d", kQueue, "-t", "Microsoft Word - Second/../job.docx",
                                   document.string()})
                  .exitCode,
              0);
    const auto end = std::chrono::steady_clock::now() + 90s;
    // Two PDFs alone are not enough to stop, since a record may be removed only after its PDF has
    // appeared.
    while (std::chrono::steady_clock::now() < end &&
           (PdfsIn(state / "out").size() < 2 || JobRecordCount() != 0)) {
        // Sampled every 50 ms, as the second job's record may exist for a short time and its
        // PostScript path is needed for the checks below.
        RecordPsFiles(psFiles);
        std::this_thread::sleep_for(50ms);
    }
    const auto pdfs = PdfsIn(state / "out");
    // An ASSERT, because the next lines index both elements. "B" sorts before "j", which fixes
    // which PDF comes first.
    ASSERT_EQ(pdfs.size(), 2u);
    EXPECT_EQ(pdfs[0].filename(), "Before the dispatcher.pdf");
    EXPECT_EQ(pdfs[1].filename(), "job.pdf");
    for (const auto& pdf : pdfs) {
        const auto info = Testing::RunProgram({"pdfinfo", pdf.string()});
        // The page count line shows that pdfinfo could open and read the file.
        EXPECT_NE(info.out.find("\nPages: "), std::string::npos) << info.out;
        EXPECT_EQ(info.out.find("Encrypted:       yes"), std::string::npos) << info.out;
        // The "-" sends the extracted text to stdout, where RunProgram collects it.
        const auto text = Testing::RunProgram({"pdftotext", pdf.string(), "-"});
        EXPECT_NE(text.out.find("Quillstone road check"), std::string::npos) << text.out;
    }
    EXPECT_EQ(JobRecordCount(), 0u);
    for (const auto& ps : psFiles) {
        EXPECT_FALSE(fs::exists(ps)) << "left behind: " << ps;
    }
    // Shows that each job had a PostScript file of its own and that the loop above really checked
    // two paths.
    EXPECT_EQ(psFiles.size(), 2u);
}

} // namespace
} // namespace Vantrel::Frontend
