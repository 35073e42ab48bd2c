// The Office print flow against a fake LibreOffice (a process that only waits) and a fake UNO
// driver (a shell script that answers, fails or never answers as the case says): the requests
// in their order, the records of failed steps, every wait's time-out, the abort, and that no
// process of ours is left afterwards.
#include "creator/office/COfficeAuto.h"

#include "frontend/options/CCreationOptions.h"
#include "platform/process/AbortEvent.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace Vantrel::Office {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Stands in for the driver and writes its process id before anything else, so even the silent mode
// can be checked for leftovers. Each request is logged before the mode acts on it, which means a
// hanging print still shows up in the requests file. The exec keeps the recorded id valid, because
// sleep replaces the shell instead of becoming its child. A mode named in no branch, such as ok,
// answers ok to each request.
constexpr const char* kFakeDriver = R"SH(#!/bin/sh
echo $$ > "$QST_FAKE_DIR/driver.pid"
[ "$QST_FAKE_DRIVER" = silent ] && exec sleep 1000
echo ready
while read -r line; do
    printf '%s\n' "$line" >> "$QST_FAKE_DIR/requests"
    case "$line" in
    '["open"'*) if [ "$QST_FAKE_DRIVER" = fail-open ]; then
            printf 'error\tthe document cannot be opened\n'; continue; fi ;;
    '["print"'*) [ "$QST_FAKE_DRIVER" = hang-print ] && exec sleep 1000 ;;
    '["quit"'*) echo ok; exit 0 ;;
    esac
    echo ok
done
)SH";

// Ignores its arguments and does not end when the driver accepts quit, so a test passes only if
// the session itself ends this process.
constexpr const char* kFakeOffice = R"SH(#!/bin/sh
echo $$ > "$QST_FAKE_DIR/office.pid"
exec sleep 1000
)SH";

// Signal 0 delivers nothing and only asks whether the process exists. A missing or empty file
// counts as not alive, and the check for a positive id matters because kill with 0 would address
// the test's own process group. A killed child that was not yet waited for still counts as alive.
bool Alive(const fs::path& pidFile) {
    std::ifstream in(pidFile);
    int pid = 0;
    return (in >> pid) && pid > 0 && ::kill(pid, 0) == 0;
}

class COfficeAutoTest : public ::testing::Test {
  protected:
    // Neither plan.prj nor missing.docx is created here, which the failure cases rely on. The 2 s
    // limits keep the cases that never get an answer short.
    void SetUp() override {
        for (const auto& [name, text] :
             {std::pair{"driver", kFakeDriver}, {"office", kFakeOffice}}) {
            std::ofstream(dir / name) << text;
            fs::permissions(dir / name, fs::perms::owner_all);
        }
        std::ofstream(dir / "doc.docx") << "x";
        std::ofstream(dir / "book.xlsx") << "x";
        fs::create_directory(dir / "work");
        settings.soffice = dir / "office";
        settings.python = dir / "driver";
        settings.workFolder = dir / "work";
        settings.officeStart = 2s;
        settings.officeStep = 2s;
    }
    // The mode is in the environment while the children are started, so they inherit it. The
    // office object is destroyed before this returns, so NothingLeft sees the state after its
    // clean-up.
    CError Print(const char* driverMode,
                 const fs::path& document,
                 std::int32_t kind,
                 const Platform::Process::AbortEvent* abort = nullptr) {
        Testing::ScopedEnv mode("QST_FAKE_DRIVER", driverMode);
        COfficeAuto office(settings);
        return office.ExtractHBCAndPrint(abort, document.u16string(), kind, u"Quillstone_Queue",
                                         u"", false, &options, u"");
    }
    std::string Requests() {
        std::ifstream in(dir / "requests");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Also true when nothing was started, since a missing pid file reads as not alive. The empty
    // work folder shows that the session's run folder was removed.
    bool NothingLeft() {
        return !Alive(dir / "office.pid") && !Alive(dir / "driver.pid") &&
               fs::is_empty(dir / "work");
    }

    Testing::TempDir dir;
    // Must stay below dir, because members are initialised in declaration order and this one reads
    // the folder's path.
    Testing::ScopedEnv fakeDir{"QST_FAKE_DIR", dir.Path().string()};
    KRD::S_PrintSettings settings;
    KRD::CCreationOptions options;
};

TEST_F(COfficeAutoTest, ADocumentIsOpenedPrintedClosedAndLibreOfficeEnded) {
    ASSERT_EQ(Print("ok", dir / "doc.docx", 1).code, 0);
    const std::string doc = (dir / "doc.docx").string();
    // The whole text is compared, so an extra, missing or reordered request fails the test. The
    // empty last field of the open request is the password.
    EXPECT_EQ(Requests(), "[\"open\",\"" + doc +
                              "\",\"\"]\n[\"printer\",\"Quillstone_Queue\",\"1\"]\n"
                              "[\"print\",\"all\"]\n[\"close\"]\n[\"quit\"]\n");
    EXPECT_TRUE(NothingLeft());
}

TEST_F(COfficeAutoTest, AWorkbookPrintsItsActiveSheetOrAllOfItAsTheOptionsSay) {
    for (const auto& [whole, mode] : {std::pair{0, "active"}, {1, "all"}}) {
        // The driver appends to this file, so the first round's requests would otherwise still be
        // there in the second.
        fs::remove(dir / "requests");
        ASSERT_EQ(options.SetExcelWholeWorkbook(whole).code, 0);
        ASSERT_EQ(Print("ok", dir / "book.xlsx", 2).code, 0);
        EXPECT_NE(Requests().find(std::string("[\"print\",\"") + mode + "\"]"), std::string::npos)
            << Requests();
    }
}

TEST_F(COfficeAutoTest, ThePasswordIsASettingAndEmptyByDefault) {
    settings.documentPassword = u"typed by the user";
    ASSERT_EQ(Print("ok", dir / "doc.docx", 1).code, 0);
    // The closing bracket in the searched text pins the password to the last field of a request.
    EXPECT_NE(Requests().find("\"typed by the user\"]"), std::string::npos) << Requests();
}

TEST_F(COfficeAutoTest, FailedStepsGiveTheirRecordsAndStillEndLibreOffice) {
    struct Case {
        const char* name;
        const char* driver;
        fs::path document;
        std::int32_t kind;
        TRN::TErrorCode code;
        std::uint32_t location;
    };
    // The project case fails as a missing document here, because plan.prj does not exist yet and
    // that is found before its application kind matters.
    const Case cases[] = {
        {"DocumentDoesNotOpen", "fail-open", dir / "doc.docx", 1, TRN::kCannotOpenFile, 0x14CD0C},
        {"WorkbookDoesNotOpen", "fail-open", dir / "book.xlsx", 2, TRN::kCannotOpenFile, 0x14D10D},
        {"LibreOfficeNeverTakesRequests", "silent", dir / "doc.docx", 1,
         TRN::kSynchronizationFailed, 0x14CD0A},
        {"PrintNeverAnswers", "hang-print", dir / "doc.docx", 1, TRN::kSynchronizationFailed,
         0x14D00B},
        {"ProjectHasNoProgram", "ok", dir / "plan.prj", 4, TRN::kCannotOpenFile, 0x14DE0A},
        {"NoSuchDocument", "ok", dir / "missing.docx", 1, TRN::kCannotOpenFile, 0x14DE0A},
        {"UnknownApplication", "ok", dir / "doc.docx", 5, TRN::kWrongParameter, 0x14DE0B},
    };
    for (const Case& c : cases) {
        // Without this, a case that starts nothing would be judged by the process ids of the case
        // before it.
        fs::remove(dir / "office.pid");
        fs::remove(dir / "driver.pid");
        const auto start = std::chrono::steady_clock::now();
        const CError error = Print(c.driver, c.document, c.kind);
        EXPECT_EQ(error.code, c.code) << c.name;
        EXPECT_EQ(error.EEC, c.location) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 20s) << c.name;
        EXPECT_TRUE(NothingLeft()) << c.name;
    }
    // Once the file exists, the same call gets past the document check and reports the missing
    // program instead.
    std::ofstream(dir / "plan.prj") << "x";
    const CError project = Print("ok", dir / "plan.prj", 4);
    EXPECT_EQ(project.code, TRN::kCannotCreateApplication);
    EXPECT_EQ(project.EEC, 0x14DA0Au);
    EXPECT_FALSE(fs::exists(dir / "office.pid")); // nothing was started
}

TEST_F(COfficeAutoTest, AnAbortDuringThePrintEndsLibreOfficeAtOnce) {
    // With a step limit far above the 15 s checked below, a quick return can come only from the
    // abort and not from a time-out.
    settings.officeStep = 60s;
    Platform::Process::AbortEvent abort;
    std::thread signaller([&] {
        // Waits up to 500 times 10 ms, about 5 s, for the print request to be logged, then sets
        // the event in any case so the test cannot hang here. The closing quote in the searched
        // text keeps the earlier "printer" request from matching.
        for (int i = 0; i < 500 && Requests().find("\"print\"") == std::string::npos; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        abort.Set();
    });
    const auto start = std::chrono::steady_clock::now();
    const CError error = Print("hang-print", dir / "doc.docx", 1, &abort);
    signaller.join();
    EXPECT_EQ(error.code, TRN::kAbortedByCaller);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    EXPECT_TRUE(NothingLeft());
}

} // namespace
} // namespace Vantrel::Office
