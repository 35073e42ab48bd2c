/*
 * Checks the library from a client's side: initialisation order, the id limit, and whole PS2PDF
 * calls with their log lines and error codes. Helper functions convert between narrow and UTF-16
 * text, and a collecting callback gathers log lines in a global. The PS2PDF fixture initialises
 * the library with a temporary folder of its own, creates one job object and writes a two-page
 * PostScript job. Its tests then look at the returned record, the files on disk and the collected
 * lines.
 */
#include "creator/library/KRD2Exports.h"
#include "creator/library/testing/PostScriptFixture.h"
#include "frontend/options/IOptions.h"
#include "platform/process/AbortEvent.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Tests through the deliverable itself: every call goes through libqsKRD2.so's exports. Each
// test is a process of its own, so each initialises the library once.
namespace Vantrel::KRD {
namespace {

// Global because the log callback has no context argument through which a test could pass its own
// list.
std::vector<std::u16string> gLines;
void Collect(const char16_t* line) {
    gLines.emplace_back(line);
}

// Cuts each UTF-16 unit to one char, which is enough for the ASCII text the tests search for.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// Widens byte by byte, so it is right only for ASCII paths; a multi-byte UTF-8 character would
// come out as several wrong units.
std::u16string Wide(const std::filesystem::path& path) {
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

// Options come from an export of the library and go back through its matching export, not through
// a plain delete.
struct OptionsDeleter {
    void operator()(IOptions* options) const { (void)ZV_KRD2_DeleteOptionsInstance(options); }
};

std::unique_ptr<IOptions, OptionsDeleter> NewOptions() {
    IOptions* options = nullptr;
    EXPECT_EQ(ZV_KRD2_CreateOptionsInstance(&options).code, 0);
    return std::unique_ptr<IOptions, OptionsDeleter>(options);
}

// Expects its own address as the context, so it has to be registered as both listener and context.
class Stages : public IProgressListener {
  public:
    void OnProgress(void* context, std::uint32_t stage) override {
        EXPECT_EQ(context, this);
        seen.push_back(stage);
    }
    std::vector<std::uint32_t> seen;
};

TEST(LibraryExportsTest, InitialisationOrder) {
    const Testing::TempDir dir;
    // Starts as a non-null dummy, never dereferenced, so that the null check below proves the
    // failed call cleared it.
    IZAROdadazo* instance = reinterpret_cast<IZAROdadazo*>(&gLines);
    CError result = ZV_KRD2_CreateInstance(&instance);
    EXPECT_EQ(result.code, TRN::kLibraryNotInitialized);
    // The last byte is the site given to MakeError, here 0x0A. The byte before it differs by
    // method: 01 for initialising, 02 for creating, 03 for deleting.
    EXPECT_EQ(result.EEC, 0x14020Au);
    EXPECT_EQ(instance, nullptr);
    const std::u16string missing = Wide(dir / "missing");
    result = ZV_KRD2_InitLibrary(nullptr, missing.c_str());
    EXPECT_EQ(result.code, TRN::kWrongParameter);
    EXPECT_EQ(result.EEC, 0x14010Bu);
    const std::u16string folder = Wide(dir.Path());
    // Succeeds although the call before it failed, because a refused folder leaves the library
    // uninitialised.
    EXPECT_EQ(ZV_KRD2_InitLibrary(u"Test", folder.c_str()).code, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "the probe file is gone";
    result = ZV_KRD2_InitLibrary(nullptr, nullptr);
    EXPECT_EQ(result.code, TRN::kLibraryAlreadyInitialized);
    EXPECT_EQ(result.EEC, 0x14010Fu);
    EXPECT_EQ(ZV_KRD2_CreateInstance(nullptr).EEC, 0x14020Bu);
    EXPECT_EQ(ZV_KRD2_DeleteInstance(nullptr).EEC, 0x14030Au);
}

// All 65,536 ids in use: the next instance is refused; a freed id is given again.
TEST(LibraryExportsTest, InstanceLimitAndReuse) {
    const Testing::TempDir dir;
    const std::u16string folder = Wide(dir.Path());
    ASSERT_EQ(ZV_KRD2_InitLibrary(nullptr, folder.c_str()).code, 0);
    // 0x10000 objects take the ids 0 to 0xFFFF in order, so an object's index here equals its id.
    std::vector<IZAROdadazo*> instances(0x10000, nullptr);
    for (IZAROdadazo*& instance : instances) {
        ASSERT_EQ(ZV_KRD2_CreateInstance(&instance).code, 0);
    }
    IZAROdadazo* extra = nullptr;
    const CError full = ZV_KRD2_CreateInstance(&extra);
    EXPECT_EQ(full.code, TRN::kInstanceLimitReached);
    EXPECT_EQ(full.EEC, 0x14020Cu);
    EXPECT_EQ(extra, nullptr);
    // Frees id 1234. The counter already stands at 0x10000, so the next creation looks for the
    // lowest gap and finds 1234 again.
    ASSERT_EQ(ZV_KRD2_DeleteInstance(instances[1234]).code, 0);
    ASSERT_EQ(ZV_KRD2_CreateInstance(&instances[1234]).code, 0);
    EXPECT_EQ(ZV_KRD2_CreateInstance(&extra).code, TRN::kInstanceLimitReached);
    for (IZAROdadazo* instance : instances) {
        ASSERT_EQ(ZV_KRD2_DeleteInstance(instance).code, 0);
    }
    // With nothing alive the search is skipped: this object gets id 0 and the counter goes on at
    // 1.
    ASSERT_EQ(ZV_KRD2_CreateInstance(&extra).code, 0);
    EXPECT_EQ(ZV_KRD2_DeleteInstance(extra).code, 0);
}

class PS2PDFTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "tmp");
        const std::u16string folder = Wide(dir / "tmp");
        ASSERT_EQ(ZV_KRD2_InitLibrary(nullptr, folder.c_str()).code, 0);
        ASSERT_EQ(ZV_KRD2_CreateInstance(&creator).code, 0);
        std::ofstream(dir / "job.ps") << Testing::MakePostScriptJob(2);
        ps = Wide(dir / "job.ps");
        pdf = Wide(dir / "out.pdf");
    }
    void TearDown() override {
        ZV_KRD2_SetLogFunc(nullptr, 2);
        EXPECT_EQ(ZV_KRD2_DeleteInstance(creator).code, 0);
    }
    bool TempFolderEmpty() { return std::filesystem::is_empty(dir / "tmp"); }

    // Declared before the registry variable, whose initialiser uses this path; members are built
    // in order of declaration.
    Testing::TempDir dir;
    Testing::ScopedEnv registry{"QST_REGISTRY_DIR", dir.Path().string()};
    IZAROdadazo* creator = nullptr;
    std::u16string ps, pdf;
};

TEST_F(PS2PDFTest, MakesThePdfAndKeepsWhatIsThere) {
    if (!Testing::PeerAvailable("gs")) {
        GTEST_SKIP() << "gs missing";
    }
    auto options = NewOptions();
    Stages stages;
    ASSERT_EQ(creator->SetProgressListener(&stages, &stages).code, 0);
    const std::string before = Testing::MakePostScriptJob(2);
    ASSERT_EQ(creator->PS2PDF(ps.c_str(), pdf.c_str(), nullptr, options.get()).code, 0);
    // Stages 9 to 11 are missing because these options ask for no stitching, splitting or
    // watermarks.
    EXPECT_EQ(stages.seen, (std::vector<std::uint32_t>{8, 12, 13, 14, 15}));
    EXPECT_EQ(Testing::RunProgram({"qpdf", "--check", (dir / "out.pdf").string()}).exitCode, 0);
    std::ifstream in(dir / "job.ps", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << "the caller's file";
    EXPECT_TRUE(TempFolderEmpty());

    // A target that exists is not replaced.
    const auto size = std::filesystem::file_size(dir / "out.pdf");
    ZV_KRD2_SetLogFunc(Collect, 2);
    const CError again = creator->PS2PDF(ps.c_str(), pdf.c_str(), nullptr, options.get());
    EXPECT_EQ(again.code, TRN::kCannotSaveFile);
    // Site 0x15 is the final move. The rename reports EEXIST, which is 17 and so appears as SEC
    // 0x11 in the log line below.
    EXPECT_EQ(again.EEC, 0x146A15u);
    EXPECT_EQ(std::filesystem::file_size(dir / "out.pdf"), size);
    EXPECT_TRUE(TempFolderEmpty());
    ASSERT_FALSE(gLines.empty());
    EXPECT_NE(Narrow(gLines.back())
                  .find(": ERROR: CZAROdadazo::PS2PDF: MoveFile() failed: File "
                        "exists: EEC = 0x00146a15: SEC = 0x00000011"),
              std::string::npos)
        << Narrow(gLines.back());
    // The listener is a local of this test while the job object lives until TearDown, so it is
    // taken off first.
    ASSERT_EQ(creator->SetProgressListener(nullptr, &stages).code, 0);
}

TEST_F(PS2PDFTest, WrongArgumentsAndAbort) {
    auto options = NewOptions();
    ZV_KRD2_SetLogFunc(Collect, 0);
    CError result = creator->PS2PDF(nullptr, pdf.c_str(), nullptr, options.get());
    EXPECT_EQ(result.EEC, 0x146A0Au);
    // Level 0 lets information lines through, so the opening "..." line comes first and the error
    // line follows it.
    ASSERT_GE(gLines.size(), 2u);
    EXPECT_NE(Narrow(gLines[0]).find(": INFO: CZAROdadazo::PS2PDF: ..."), std::string::npos);
    const std::u16string missing = Wide(dir / "missing.ps");
    EXPECT_EQ(creator->PS2PDF(missing.c_str(), pdf.c_str(), nullptr, options.get()).EEC, 0x146A0Bu);
    Platform::Process::AbortEvent abort;
    // Set before the call, so the first abort check ends the job before the PostScript is copied.
    // An abort carries no EEC.
    abort.Set();
    ASSERT_EQ(creator->SetAbortEvent(&abort).code, 0);
    result = creator->PS2PDF(ps.c_str(), pdf.c_str(), nullptr, options.get());
    EXPECT_EQ(result.code, TRN::kAbortedByCaller);
    EXPECT_EQ(result.EEC, 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
    EXPECT_TRUE(TempFolderEmpty());
    // Takes the set event off, so that the Print call below is not made with it still attached.
    ASSERT_EQ(creator->SetAbortEvent(nullptr).code, 0);
    // Without a print server nothing is printed: not even the default printer can be asked.
    const Testing::ScopedEnv noServer("CUPS_SERVER", (dir / "no-server.sock").string());
    result = creator->Print(ps.c_str(), u"p", nullptr, 0, options.get());
    EXPECT_EQ(result.code, TRN::kNoDefaultPrinterName);
    EXPECT_EQ(result.EEC, 0x147D0Au);
}

} // namespace
} // namespace Vantrel::KRD
