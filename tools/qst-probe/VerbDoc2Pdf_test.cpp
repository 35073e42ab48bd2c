// The whole road of a document to PDF on a private cupsd: qst-probe doc2pdf prints a Word
// document and a workbook through LibreOffice (our own child), a text file through lp, to the
// virtual printer; its backend captures the PostScript and the creation library turns it into
// the PDF. The PDF holds the document's words in LibreOffice's own order, nothing of ours keeps
// running, no job record stays and the print server's default queue is still the user's.
#include "common/CWinRegKey.h"
#include "common/JobId.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/PrintProcesses.h"
#include "tests/fixtures/PrivateCupsd.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <list>
#include <sstream>

namespace Vantrel::Probe {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "OTHER.PPD"
*Manufacturer: "Test"
*Product: "(Other)"
*ModelName: "Other"
*ShortNickName: "Other"
*NickName: "Other"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*cupsFilter: "application/vnd.cups-postscript 0 -"
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
)PPD";

// Two pages of numbered sentences, and a workbook whose second sheet is the active one.
constexpr const char* kMakeDocuments = R"PY(
import sys
from docx import Document
import openpyxl
folder = sys.argv[1]
d = Document()
for i in range(60):
    d.add_paragraph("Sentence %d tells of quill %d and stone %d in its proper order." % (i, i * 7, i * 3))
d.save(folder + "/report.docx")
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "First"
ws["A1"] = "alpha sheet words"
second = wb.create_sheet("Second")
second["A1"] = "beta sheet words"
wb.active = 1
wb.save(folder + "/book.xlsx")
)PY";

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The longest common subsequence of the two word lists over the longer list's length.
double OrderAgreement(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.empty() || b.empty()) {
        return 0.0;
    }
    std::vector<std::size_t> previous(b.size() + 1, 0), current(b.size() + 1, 0);
    for (const std::string& word : a) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            current[j + 1] = word == b[j] ? previous[j] + 1 : std::max(previous[j + 1], current[j]);
        }
        std::swap(previous, current);
    }
    return static_cast<double>(previous[b.size()]) /
           static_cast<double>(std::max(a.size(), b.size()));
}

std::string PdfText(const fs::path& pdf) {
    return Testing::RunProgram({"pdftotext", pdf.string(), "-"}).out;
}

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

TEST(VerbDoc2PdfTest, DocumentsPrintThroughTheVirtualPrinterIntoPdfs) {
    if (!Testing::PrivateCupsd::Possible() || !Testing::LibreOfficeAvailable() ||
        !fs::exists("/usr/lib/python3/dist-packages/uno.py")) {
        GTEST_SKIP() << "needs root, cupsd, LibreOffice and python3-uno";
    }
    const Testing::TempDir dir;
    const fs::path state = dir.Path();
    const Testing::ScopedEnv registry("QST_REGISTRY_DIR", (state / "reg").string());
    const Testing::ScopedEnv runtime("QST_RUNTIME_DIR", (state / "run").string());
    const Testing::ScopedEnv home("HOME", state.string());
    const Testing::ScopedEnv show("QST_OFFICE_SHOW", "0");
    // The library's temporary folder, where each print's LibreOffice session lives.
    fs::create_directory(state / "xdg");
    fs::permissions(state / "xdg", fs::perms::owner_all);
    const Testing::ScopedEnv temporary("XDG_RUNTIME_DIR", (state / "xdg").string());
    Testing::PrivateCupsd cupsd(Testing::PrintRoadEnv(state), {"ipp"});
    ASSERT_TRUE(cupsd.Started()) << cupsd.StartLog();
    ASSERT_EQ(Testing::InstallVirtualPrinter(cupsd, state / "session"), 0);
    // The user's own default queue, which no print may change.
    std::ofstream(state / "other.ppd") << kPpd;
    ASSERT_EQ(
        Testing::RunProgram({"lpadmin", "-p", "Aa_Users_Printer", "-E", "-v",
                             "ipp://127.0.0.1:9/ipp/print", "-P", (state / "other.ppd").string()})
            .exitCode,
        0);
    ASSERT_EQ(Testing::RunProgram({"lpadmin", "-d", "Aa_Users_Printer"}).exitCode, 0);

    fs::create_directory(state / "docs");
    const Testing::ProgramRun made =
        Testing::RunProgram({"/usr/bin/python3", "-c", kMakeDocuments, (state / "docs").string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::ofstream(state / "docs" / "notes.txt") << "plain notes printed by the print server\n";
    // LibreOffice's own export of the document, the order the print must keep.
    fs::create_directory(state / "reference");
    const Testing::LibreOfficeRun exported = Testing::ConvertWithLibreOffice(
        {state / "docs" / "report.docx"}, "pdf", state / "reference", 120s);
    ASSERT_TRUE(exported.finished && exported.exitCode == 0) << exported.log;

    struct Case {
        const char* source;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"report.docx", {"Sentence 59 tells"}, {}},
        // Only the active sheet of a workbook, as the stored options say by default.
        {"book.xlsx", {"beta sheet words"}, {"alpha"}},
        {"notes.txt", {"plain notes printed by the print server"}, {}},
    };
    for (const Case& c : cases) {
        const fs::path pdf = state / (std::string(c.source) + ".pdf");
        const Testing::ProgramRun run =
            Testing::RunProbe({"doc2pdf", (state / "docs" / c.source).string(), pdf.string()});
        ASSERT_EQ(run.exitCode, 0) << c.source << ": " << run.err;
        const std::string text = PdfText(pdf);
        for (const std::string& words : c.expected) {
            EXPECT_NE(text.find(words), std::string::npos) << c.source << ":\n" << text;
        }
        for (const std::string& words : c.absent) {
            EXPECT_EQ(text.find(words), std::string::npos) << c.source << ":\n" << text;
        }
    }
    const double agreement = OrderAgreement(Words(PdfText(state / "report.docx.pdf")),
                                            Words(PdfText(state / "reference" / "report.pdf")));
    EXPECT_GE(agreement, 0.99);
    std::cout << "word order agreement with LibreOffice's export: " << agreement << "\n";

    // An archive is refused before anything reaches the printer.
    std::ofstream(state / "docs" / "bundle.ZIP") << "PK";
    const Testing::ProgramRun refused = Testing::RunProbe(
        {"doc2pdf", (state / "docs" / "bundle.ZIP").string(), (state / "bundle.pdf").string()});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.err.find("EEC: 0x00146818"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(state / "bundle.pdf"));

    EXPECT_TRUE(Testing::LeftPrintProcesses(state).empty())
        << Testing::LeftPrintProcesses(state).front();
    EXPECT_EQ(JobRecordCount(), 0u);
    const Testing::ProgramRun defaultQueue = Testing::RunProgram({"lpstat", "-d"});
    EXPECT_NE(defaultQueue.out.find("Aa_Users_Printer"), std::string::npos) << defaultQueue.out;
}

} // namespace
} // namespace Vantrel::Probe
