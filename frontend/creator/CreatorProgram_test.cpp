// The creator program's command road with the real creation library: refusals that delete
// nothing that is not the job's, and jobs and files that become PDFs checked by pdftotext.
#include "frontend/creator/CreatorProgram.h"

#include "common/CWinRegKey.h"
#include "common/JobId.h"
#include "common/RecordingMessageListener.h"
#include "common/TempFolder.h"
#include "frontend/creator/CUnattendedCreatorUi.h"
#include "frontend/options/COptions.h"
#include "platform/text/Utf.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::TRN {
namespace {

namespace fs = std::filesystem;
using Common::CWinRegKey;

// Written into a PostScript string and searched for in the text of the finished PDF, so it must
// hold no backslash or unbalanced parenthesis.
constexpr const char* kText = "Creator road check";

std::u16string U(const fs::path& path) {
    return Platform::Utf8ToUtf16Replacing(path.string());
}

// Exactly one page, which the pdfinfo check counts on. The stream is a temporary, so the file is
// flushed and closed before the creator opens it.
void WritePostScript(const fs::path& path) {
    std::ofstream(path) << "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
                           "/Helvetica findfont 14 scalefont setfont 72 700 moveto ("
                        << kText << ") show showpage\n%%EOF\n";
}

// Gives each test its own home, registry folder and output folder, and records message boxes
// instead of showing them. Tests put files and records in place, call Run, then look at the last
// box and at what is left on disk and in the registry.
class CreatorProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(state.Path() / "out");
        // The program takes no settings argument, so these reach it only through what Save stores.
        // Prompting is off so that the PDF goes straight into "out".
        COptions settings;
        settings.SetPromptPDFDestination(false);
        settings.SetOutputDirectory(U(state.Path() / "out"));
        ASSERT_EQ(settings.Save().code, 0);
    }

    void Run(std::vector<std::string> args) {
        // Boxes of an earlier run would otherwise satisfy LastBox in a run that showed none.
        boxes.Clear();
        (void)RunCreatorProgram(args, ui);
    }

    // A record as the backend leaves it; fields left empty are not written.
    void PutRecord(const std::u16string& id,
                   const std::optional<fs::path>& psFile,
                   const std::optional<std::u16string>& docName,
                   std::optional<std::uint32_t> status = 2) {
        CWinRegKey key;
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // with a partial record.
        ASSERT_TRUE(key.Create(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(id), 0,
                               Platform::KEY_ALL_ACCESS));
        if (psFile) {
            ASSERT_TRUE(key.WriteString(u"PSFile", U(*psFile)));
        }
        if (docName) {
            ASSERT_TRUE(key.WriteString(u"DocName", *docName));
        }
        if (status) {
            ASSERT_TRUE(key.WriteDWORD(u"StatusCode", *status));
        }
    }

    static bool RecordExists(const std::u16string& id) {
        CWinRegKey key;
        return key.Open(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(id), Platform::KEY_READ);
    }

    // Lies in the program's temporary folder, where a job's file is accepted; files made directly
    // under `state` are refused as foreign.
    fs::path SpoolFile() {
        const fs::path path = Common::MakeTempFile("psf");
        WritePostScript(path);
        return path;
    }

    // Gives an empty string when no box was shown, so a search for an expected message fails
    // cleanly instead of reading past an empty list.
    std::string LastBox() const {
        return boxes.Entries().empty() ? "" : Platform::Utf16ToUtf8(boxes.Entries().back().text);
    }

    // Stays the first member: the environment values below are built from its path. Destruction
    // runs in reverse, so the listener and the environment are restored before the folder goes.
    Testing::TempDir state;
    Testing::ScopedEnv registry{"QST_REGISTRY_DIR", (state.Path() / "reg").string()};
    Testing::ScopedEnv home{"HOME", state.Path().string()};
    Testing::ScopedEnv show{"QST_OFFICE_SHOW", "0"};
    Common::RecordingMessageListener boxes;
    Common::ScopedMessageListener installed{boxes};
    CUnattendedCreatorUi ui;
};

TEST_F(CreatorProgramTest, CommandLineMistakes) {
    const fs::path source = state.Path() / "keep.ps";
    WritePostScript(source);
    // The fourth case names a real file and asks for deletion, but its last switch is the final
    // argument, so there is no value and the run stops before the file road. The empty strings
    // reach the roads, which have boxes of their own.
    const struct {
        std::vector<std::string> args;
        std::string box;
    } cases[] = {
        {{}, "no command specified"},
        {{"-j"}, "wrong number of parameters"},
        {{"-j", "0123456789ABCDEF", "-c", "x"}, "conflicting commands specified"},
        {{"-c", source.string(), "-d"}, "wrong number of parameters"},
        {{"-c", ""}, "no source file provided"},
        {{"-j", ""}, "no job ID provided"},
    };
    for (const auto& c : cases) {
        Run(c.args);
        EXPECT_NE(LastBox().find("CDirectCreatorApp::InitInstance: " + c.box), std::string::npos)
            << LastBox();
    }
    // Proves that "-d" after the file name deletes nothing.
    EXPECT_TRUE(fs::exists(source));
}

TEST_F(CreatorProgramTest, RefusedJobsDeleteNothingThatIsNotTheirs) {
    // Ids that are no JobIds never name a key to delete: not even "..\\Options".
    for (const std::string id : {"..\\Options", "0123456789abcdef", "0123456789ABCDE", "x"}) {
        Run({"-j", id});
        EXPECT_NE(LastBox().find("wrong job ID"), std::string::npos) << id;
    }
    // SetUp saved this key, so its presence shows that "..\\Options" did not reach it through the
    // job key's path.
    CWinRegKey options;
    EXPECT_TRUE(options.Open(Platform::HKEY_CURRENT_USER, std::u16string(kOptionsKeyPath),
                             Platform::KEY_READ));

    // Well formed, unlike the ids above, so it passes the id check and fails only at the missing
    // record.
    Run({"-j", "00000000DEADBEEF"});
    EXPECT_NE(LastBox().find("cannot open job registry key"), std::string::npos) << LastBox();

    // A record still being written (no verdict) or a library job's stays as it is.
    const fs::path inFlight = SpoolFile();
    // Both records can share one file because neither run may touch it.
    PutRecord(u"1111111111111111", inFlight, u"doc", std::nullopt);
    PutRecord(u"2222222222222222", inFlight, u"doc", 1);
    for (const std::string id : {"1111111111111111", "2222222222222222"}) {
        Run({"-j", id});
        EXPECT_NE(LastBox().find("job is not ready"), std::string::npos) << LastBox();
        EXPECT_TRUE(RecordExists(Platform::Utf8ToUtf16Replacing(id)));
    }
    EXPECT_TRUE(fs::exists(inFlight));

    // A PostScript path outside the spool folder, or a link in it: the record goes, the file
    // stays.
    const fs::path foreign = state.Path() / "psf-foreign.ps";
    WritePostScript(foreign);
    const fs::path link = Common::GetTempFolder() / "psf-link-test";
    // The link has a fixed name, and create_symlink throws when a broken-off run has left one
    // behind.
    fs::remove(link);
    fs::create_symlink(foreign, link);
    // One file outside the folder, one link inside it that points outside, and one path that
    // climbs out by "..". The same id serves all three because each run removes the record.
    for (const fs::path& path : {foreign, link, Common::GetTempFolder() / ".." / "x"}) {
        PutRecord(u"3333333333333333", path, u"doc");
        Run({"-j", "3333333333333333"});
        EXPECT_NE(LastBox().find("not in the user's spool folder"), std::string::npos) << path;
        EXPECT_FALSE(RecordExists(u"3333333333333333"));
    }
    EXPECT_TRUE(fs::exists(foreign));
    // Looks at the link itself, so it shows that the link was kept and not only its target.
    EXPECT_TRUE(fs::is_symlink(link));
    fs::remove(link);

    // No document name: the box, and the job's own file and record go.
    const fs::path own = SpoolFile();
    PutRecord(u"4444444444444444", own, std::nullopt);
    Run({"-j", "4444444444444444"});
    EXPECT_NE(LastBox().find("cannot get document name"), std::string::npos) << LastBox();
    EXPECT_FALSE(fs::exists(own));
    EXPECT_FALSE(RecordExists(u"4444444444444444"));
    // The refused runs left this file in place, so the test removes it.
    fs::remove(inFlight);
}

TEST_F(CreatorProgramTest, JobBecomesPdfAndLeavesNothingBehind) {
    const fs::path ps = SpoolFile();
    PutRecord(u"5555555555555555", ps, u"Microsoft Word - Quarterly: Q3.docx");
    Run({"-j", "5555555555555555"});
    EXPECT_TRUE(boxes.Entries().empty()) << LastBox();
    // The last extension and the Word prefix come off, leaving "Quarterly: Q3"; the colon becomes
    // '_' and ".pdf" is added.
    const fs::path pdf = state.Path() / "out" / "Quarterly_ Q3.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const auto text = Testing::RunProgram({"pdftotext", pdf.string(), "-"});
    EXPECT_NE(text.out.find(kText), std::string::npos) << text.out;
    const auto info = Testing::RunProgram({"pdfinfo", pdf.string()});
    // The leading newline ties the match to the start of a line. The next search begins there and
    // looks for the count with a space before it, because pdfinfo pads its values; if "Pages: " is
    // missing, that search fails as well.
    EXPECT_NE(info.out.find("\nPages: "), std::string::npos) << info.out;
    EXPECT_NE(info.out.find(" 1\n", info.out.find("\nPages: ")), std::string::npos) << info.out;
    EXPECT_FALSE(fs::exists(ps));
    EXPECT_FALSE(RecordExists(u"5555555555555555"));
    COptions settings;
    // A fresh object reads back what the run itself stored, not what SetUp put there.
    ASSERT_EQ(settings.Load().code, 0);
    EXPECT_EQ(settings.GetLastFilePath(), U(pdf));

    // The same name again: the default rule asks, and unattended that means a new name.
    const fs::path second = SpoolFile();
    // No prefix or extension this time, yet it cleans to the same "Quarterly_ Q3". The first PDF
    // is still there, so numbering starts at 0.
    PutRecord(u"6666666666666666", second, u"Quarterly: Q3");
    Run({"-j", "6666666666666666"});
    EXPECT_TRUE(fs::exists(state.Path() / "out" / "Quarterly_ Q3_0.pdf"));
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(CreatorProgramTest, FileRoadDeletesTheSourceOnlyAfterSuccess) {
    const fs::path ps = state.Path() / "letter.ps";
    WritePostScript(ps);
    // "-d" comes first so that the path follows the last switch.
    Run({"-d", "-c", ps.string()});
    EXPECT_TRUE(boxes.Entries().empty()) << LastBox();
    EXPECT_TRUE(fs::exists(state.Path() / "out" / "letter.pdf"));
    EXPECT_FALSE(fs::exists(ps));

    // A document the library cannot make a PDF of stays where it was.
    const fs::path text = state.Path() / "notes.txt";
    std::ofstream(text) << "plain";
    // The same switches as above; only the failed creation keeps the file.
    Run({"-d", "-c", text.string()});
    EXPECT_NE(LastBox().find("failed to create PDF from document"), std::string::npos) << LastBox();
    EXPECT_TRUE(fs::exists(text));
}

} // namespace
} // namespace Vantrel::TRN
