// Create PDF from an OpenDocument text in the viewer, the whole Office road on a private
// cupsd: the creator library has LibreOffice (our own child, with a private profile) print the
// document to the virtual printer's queue, the backend captures the PostScript and the
// creation library makes the PDF, which the viewer opens in a new tab as a modified, untitled
// document. One LibreOffice for the program.
#include "app/tools/CreatePdfCommands.h"
#include "app/tools/ToolCommandsFixture.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ViewerDocuments.h"
#include "common/TempFolder.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/PrintProcesses.h"
#include "tests/fixtures/PrivateCupsd.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"

#include <chrono>

namespace Vantrel::QST {
namespace {

namespace fs = std::filesystem;

// An OpenDocument text of two paragraphs, written as a package: the mimetype first and
// stored, then the content and the manifest.
constexpr const char* kMakeOdt = R"PY(
import sys, zipfile
content = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">
<office:body><office:text>
<text:h text:outline-level="1">Quarterly letter</text:h>
<text:p>The office road carries these quill and stone words to the printer.</text:p>
</office:text></office:body></office:document-content>
"""
manifest = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"
 manifest:version="1.2">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
"""
with zipfile.ZipFile(sys.argv[1], "w") as odt:
    odt.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.text",
                 compress_type=zipfile.ZIP_STORED)
    odt.writestr("content.xml", content, compress_type=zipfile.ZIP_DEFLATED)
    odt.writestr("META-INF/manifest.xml", manifest, compress_type=zipfile.ZIP_DEFLATED)
)PY";

// The print road's programs (cupsd's backend, the creation library in this process) share the
// runtime folder; LibreOffice's sessions live in the private folder under XDG_RUNTIME_DIR.
class CreatePdfOfficeTest : public ToolCommandsTest {
  protected:
    static fs::path Made(const Testing::TempDir& dir, const char* sub) {
        fs::create_directory(dir.Path() / sub);
        fs::permissions(dir.Path() / sub, fs::perms::owner_all);
        return dir.Path() / sub;
    }

    Testing::TempDir state;
    Testing::ScopedEnv runtime{"QST_RUNTIME_DIR", Made(state, "run").string()};
    Testing::ScopedEnv temporary{"XDG_RUNTIME_DIR", Made(state, "xdg").string()};
    Testing::ScopedEnv home{"HOME", state.Path().string()};
    Testing::ScopedEnv show{"QST_OFFICE_SHOW", "0"};
};

TEST_F(CreatePdfOfficeTest, AnOpenDocumentTextBecomesANewTabThroughThePrinter) {
    if (!Testing::PrivateCupsd::Possible() || !Testing::LibreOfficeAvailable() ||
        !fs::exists("/usr/lib/python3/dist-packages/uno.py")) {
        GTEST_SKIP() << "needs root, cupsd with its filters, LibreOffice and python3-uno";
    }
    Testing::PrivateCupsd cupsd(
        {std::string("QST_REGISTRY_DIR=").append(profile.Folder().Path().string()),
         std::string("QST_RUNTIME_DIR=").append((state.Path() / "run").string())});
    ASSERT_TRUE(cupsd.Started()) << cupsd.StartLog();
    ASSERT_EQ(Testing::InstallVirtualPrinter(cupsd, state.Path() / "session"), 0);

    const fs::path source = folder / "letter.odt";
    const Testing::ProgramRun made =
        Testing::RunProgram({"/usr/bin/python3", "-c", kMakeOdt, source.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    AnswerMessages(QStringLiteral("ok"), QString());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(CreatePdfFromSource(source, false)) << LastDialogText();
    std::cout << "Create PDF from letter.odt: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count()
              << " ms\n";
    Settle(50);

    C_PDF_View* view = CreatedTab(QStringLiteral("letter"));
    ASSERT_NE(view, nullptr);
    const std::string text =
        Testing::RunProgram({"pdftotext", view->Doc().CurrentFile().string(), "-"}).out;
    EXPECT_EQ(view->PageCount(), 1);
    EXPECT_NE(text.find("Quarterly letter"), std::string::npos) << text;
    EXPECT_NE(text.find("quill and stone words to the printer"), std::string::npos) << text;
    // Nothing of the print runs on or waits in a queue.
    const std::vector<std::string> left = Testing::LeftPrintProcesses(state.Path());
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(Testing::RunProgram({"lpstat", "-o"}).out, "");
}

} // namespace
} // namespace Vantrel::QST
