// The printing road's own decisions that need no print server: the type table, the document
// copy's marker name, and the wait for the virtual printer's verdict in the job record (its
// answers, its hostile values, its time-out and its abort).
#include "common/CWinRegKey.h"
#include "common/JobId.h"
#include "creator/library/CZAROdadazo.h"
#include "creator/library/FileTypes.h"
#include "platform/process/AbortEvent.h"
#include "platform/text/Utf.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace Vantrel::KRD {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs each name through the same chain of calls: file name to extension, extension to type, type
// to road. Upper and lower case must give the same road.
TEST(PrintRoadTest, ExtensionsChooseTheirRoad) {
    struct Case {
        const char* name;
        TPrintRoad road;
    };
    // In "dir.d/noextension" the dot belongs to the folder, so the name must count as having no
    // extension; "ends." has a dot with nothing after it and is refused as well.
    const Case cases[] = {
        {"a.docx", TPrintRoad::Word},        {"a.DOC", TPrintRoad::Word},
        {"a.rtf", TPrintRoad::Word},         {"a.html", TPrintRoad::Word},
        {"a.xlsx", TPrintRoad::Excel},       {"a.XLS", TPrintRoad::Excel},
        {"a.pub", TPrintRoad::Publisher},    {"a.prj", TPrintRoad::Project},
        {"a.tif", TPrintRoad::Tiff},         {"a.TIFF", TPrintRoad::Tiff},
        {"a.odt", TPrintRoad::OpenDocument}, {"a.ods", TPrintRoad::OpenDocument},
        {"a.sdw", TPrintRoad::OpenDocument}, {"a.ZIP", TPrintRoad::Refused},
        {"a.rar", TPrintRoad::Refused},      {"noextension", TPrintRoad::Refused},
        {"ends.", TPrintRoad::Refused},      {"dir.d/noextension", TPrintRoad::Refused},
        {"a.xml", TPrintRoad::Shell},        {"a.png", TPrintRoad::Shell},
        {"a.jpg", TPrintRoad::Shell},        {"a.txt", TPrintRoad::Shell},
        {"a.mpp", TPrintRoad::Shell},        {"a.pptx", TPrintRoad::Shell},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintRoadOfType(FileTypeOfExtension(ExtensionOfFileName(c.name))), c.road)
            << c.name;
    }
}

class PrintRecordTest : public ::testing::Test {
  protected:
    // The work folder is a subfolder, so a test can put files beside it that are still removed
    // with the temporary folder but lie outside what the creator may take.
    void SetUp() override { fs::create_directory(dir / "tmp"); }
    // The waits are cut from 300 s to 300 ms and from 500 ms to 20 ms, so a record that is never
    // answered costs a fraction of a second.
    CZAROdadazo Creator() {
        S_LibrarySettings settings{u"Test", dir / "tmp", {}};
        settings.print.jobRecord = 300ms;
        settings.print.poll = 20ms;
        return CZAROdadazo(0x42, settings);
    }
    // A record as the virtual printer leaves it; nullopt values are not written.
    void WriteRecord(const std::u16string& id,
                     std::optional<std::uint32_t> status,
                     std::optional<std::uint32_t> eec,
                     std::optional<fs::path> psFile) {
        // The key is made even when all three values are absent. That keeps two cases apart: a
        // record without an answer, which is waited for, and no record at all.
        Common::CWinRegKey key;
        ASSERT_TRUE(key.Create(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(id),
                               Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_ALL_ACCESS));
        if (status) {
            ASSERT_TRUE(key.WriteDWORD(u"StatusCode", *status));
        }
        if (eec) {
            ASSERT_TRUE(key.WriteDWORD(u"EEC", *eec));
        }
        if (psFile) {
            ASSERT_TRUE(
                key.WriteString(u"PSFile", Platform::Utf8ToUtf16Replacing(psFile->string())));
        }
    }

    Testing::TempDir dir;
    // Must stay below dir, because members are initialised in the order of their declaration and
    // this one uses dir's path.
    Testing::ScopedEnv registry{"QST_REGISTRY_DIR", (dir.Path() / "reg").string()};
};

// Covers a successful copy, a second copy of the same source, and the refusal of names that give
// no extension.
TEST_F(PrintRecordTest, TheCopyCarriesTheMarkerAndADocumentWithoutExtensionIsRefused) {
    CZAROdadazo creator = Creator();
    std::ofstream(dir / "Report 1.docx") << "x";
    std::ofstream(dir / "plain") << "x";
    std::ofstream(dir / "dotted.") << "x";
    std::u16string id;
    fs::path copy;
    ASSERT_EQ(creator.CreateDocumentCopy(dir / "Report 1.docx", id, copy).code, 0);
    EXPECT_TRUE(Common::IsValidJobId(id));
    // The copy keeps only the extension of its source; "Report 1" is replaced by the job id
    // between the two markers.
    EXPECT_EQ(copy, dir / "tmp" / ("#%" + Platform::Utf16ToUtf8(id) + "#%.docx"));
    EXPECT_TRUE(fs::exists(copy));
    // The same instance and thread again: the next counter, not the taken name.
    std::u16string second;
    fs::path secondCopy;
    ASSERT_EQ(creator.CreateDocumentCopy(dir / "Report 1.docx", second, secondCopy).code, 0);
    EXPECT_NE(second, id);
    // On the first pass id and copy still hold the results of the earlier success, so the
    // emptiness check shows that a refusal clears them.
    for (const char* name : {"plain", "dotted."}) {
        const CError error = creator.CreateDocumentCopy(dir / name, id, copy);
        EXPECT_EQ(error.code, TRN::kUnknownDocumentType) << name;
        EXPECT_EQ(error.EEC, 0x147F0Au) << name;
        EXPECT_TRUE(id.empty() && copy.empty()) << name;
    }
}

TEST_F(PrintRecordTest, TheVerdictOfTheRecordDecides) {
    // Both files have the same name and content and differ only in their folder, so the folder
    // alone must decide which one is accepted.
    const fs::path ours = dir / "tmp" / "job.ps";
    std::ofstream(ours) << "%!PS\n";
    const fs::path elsewhere = dir / "job.ps";
    std::ofstream(elsewhere) << "%!PS\n";
    fs::create_symlink(elsewhere, dir / "tmp" / "link.ps");
    struct Case {
        const char* name;
        std::optional<std::uint32_t> status;
        std::optional<std::uint32_t> eec;
        std::optional<fs::path> psFile;
        TRN::TErrorCode code;
        std::uint32_t location;
    };
    // Without an EEC value the location depends on the status, as in "Abandoned" with 0x14810D.
    // "MonitorLocation" has the same status 3, but its recorded 0x540A0B must come through
    // unchanged.
    const Case cases[] = {
        {"Finished", 1, std::nullopt, ours, TRN::kNoError, 0},
        {"SpoolWriteFailed", 4, std::nullopt, std::nullopt, TRN::kPrinterDriverError, 0x14810C},
        {"Abandoned", 3, std::nullopt, std::nullopt, TRN::kPrinterDriverError, 0x14810D},
        {"MonitorLocation", 3, 0x540A0B, std::nullopt, TRN::kPrinterDriverError, 0x540A0B},
        {"NoPostScriptPath", 1, std::nullopt, std::nullopt, TRN::kInternalInconsistency, 0x14810B},
        // The record is another process's word: a file outside our folder, or a link into it
        // from outside, is never taken (it would be converted and deleted).
        {"FileOutsideOurFolder", 1, std::nullopt, elsewhere, TRN::kInternalInconsistency, 0x14810B},
        {"LinkInOurFolder", 1, std::nullopt, dir / "tmp" / "link.ps", TRN::kInternalInconsistency,
         0x14810B},
        {"NeverAnswered", std::nullopt, std::nullopt, std::nullopt, TRN::kPrinterDriverError,
         0x14810E},
    };
    std::uint32_t counter = 0;
    for (const Case& c : cases) {
        // A new id for each case gives it a new record, so no value of the case before can answer
        // for it.
        const std::u16string id = Common::FormatJobId(1, 2, ++counter);
        WriteRecord(id, c.status, c.eec, c.psFile);
        CZAROdadazo creator = Creator();
        // Starts with a path in it, so that the check for an empty path shows that a failure
        // clears it.
        fs::path psFile = "untouched";
        const auto start = std::chrono::steady_clock::now();
        const CError error = creator.CheckPrintResult(id, psFile);
        EXPECT_EQ(error.code, c.code) << c.name;
        EXPECT_EQ(error.EEC, c.location) << c.name;
        EXPECT_EQ(psFile.empty(), c.code != 0) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << c.name;
    }
    CZAROdadazo creator = Creator();
    // No record was written for this id. The missing key must give its own code, not the time-out
    // of an unanswered record.
    fs::path psFile;
    EXPECT_EQ(creator.CheckPrintResult(u"00000000000000FF", psFile).code, TRN::kCannotOpenJobKey);
}

TEST_F(PrintRecordTest, AnAbortEndsTheWaitForAnUnansweredRecord) {
    const std::u16string id = Common::FormatJobId(3, 4, 5);
    WriteRecord(id, std::nullopt, std::nullopt, std::nullopt);
    S_LibrarySettings settings{u"Test", dir / "tmp", {}};
    // Far longer than the 5 s allowed below, so the wait cannot pass the test by running out; it
    // has to be ended by the event.
    settings.print.jobRecord = 60s;
    CZAROdadazo creator(1, settings);
    Platform::Process::AbortEvent abort;
    (void)creator.SetAbortEvent(&abort);
    // The delay lets the wait begin before the event is set. The thread must be joined before it
    // goes out of scope, or the program terminates.
    std::thread signaller([&] {
        std::this_thread::sleep_for(200ms);
        abort.Set();
    });
    const auto start = std::chrono::steady_clock::now();
    fs::path psFile;
    const CError error = creator.CheckPrintResult(id, psFile);
    signaller.join();
    EXPECT_EQ(error.code, TRN::kAbortedByCaller);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

} // namespace
} // namespace Vantrel::KRD
