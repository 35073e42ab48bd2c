/*
 * Checks how the intermediate PDF gets its name, that the creator libraries stay out of the viewer
 * until they are needed, and that a PostScript file becomes a new document. The late loading is
 * tested twice: on the built program's list of linked libraries, and on this process's memory map
 * before and after the first PDF is made.
 */
#include "app/tools/CreatePdfCommands.h"
#include "app/tools/ToolCommandsFixture.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ViewerDocuments.h"
#include "common/TempFolder.h"
#include "tests/fixtures/RunProgram.h"

#include <fstream>
#include <string>

namespace Vantrel::QST {
namespace {

// The source need not exist, since only its name is used. The last step puts a directory in the
// way, which shows that anything of that name counts as taken, not just a file.
TEST(CreationTarget, TakesTheFirstFreeName) {
    Testing::TempDir dir;
    const std::filesystem::path source = "/somewhere/report.docx";
    EXPECT_EQ(CreationTarget(dir.Path(), source), dir.Path() / "report.pdf");
    std::ofstream(dir.Path() / "report.pdf") << "x";
    EXPECT_EQ(CreationTarget(dir.Path(), source), dir.Path() / "report (1).pdf");
    std::filesystem::create_directory(dir.Path() / "report (1).pdf");
    EXPECT_EQ(CreationTarget(dir.Path(), source), dir.Path() / "report (2).pdf");
}

// Whether a library of the name is mapped into this process.
bool Mapped(const std::string& library) {
    // Linux lists each mapped file with its path here, so part of a library's name is enough to
    // find it. If the list cannot be opened, the answer is false.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(library) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// ldd also lists the libraries that other libraries bring in, so an indirect link would be found
// too. Finding Qt first shows that the list is a real one; otherwise the absences below would
// prove nothing.
TEST(CreatorLibraries, AreNotPartOfTheViewersStart) {
    const Testing::ProgramRun ldd =
        Testing::RunProgram({"ldd", Testing::BuiltProgram("quillstone").string()});
    ASSERT_EQ(ldd.exitCode, 0) << ldd.err;
    EXPECT_NE(ldd.out.find("libQt6Widgets"), std::string::npos) << ldd.out;
    for (const char* library : {"libqsTRNCreatorDll", "libqsKRD2", "qst_creator_module"}) {
        EXPECT_EQ(ldd.out.find(library), std::string::npos) << library << "\n" << ldd.out;
    }
}

TEST_F(ToolCommandsTest, CreatePdfFromAFileOpensItAsANewModifiedDocument) {
    // The creator library comes with the first PDF made, not with the viewer.
    const char* const creatorLibraries[] = {"qst_creator_module.so", "libqsTRNCreatorDll",
                                            "libqsKRD2"};
    // Holds only while nothing in this process has made a PDF, so a test that makes one must not
    // run earlier in the same process.
    for (const char* library : creatorLibraries) {
        EXPECT_FALSE(Mapped(library)) << library;
    }
    const std::filesystem::path source = folder / "letter.ps";
    // A single page that draws the words "Made here", which are looked for below in the text of
    // the resulting PDF.
    std::ofstream(source) << "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
                             "/Helvetica findfont 14 scalefont setfont 72 700 moveto (Made here) "
                             "show showpage\n%%EOF\n";
    AnswerMessages(QStringLiteral("ok"), QString());
    ASSERT_TRUE(CreatePdfFromSource(source, false));
    Settle(50);
    for (const char* library : creatorLibraries) {
        EXPECT_TRUE(Mapped(library)) << library;
    }
    C_PDF_View* view = CreatedTab(QStringLiteral("letter"));
    ASSERT_NE(view, nullptr);
    const std::string text =
        Testing::RunProgram({"pdftotext", view->Doc().CurrentFile().string(), "-"}).out;
    EXPECT_NE(text.find("Made here"), std::string::npos) << text;
    // A PDF source is opened as it is; nothing is made.
    EXPECT_FALSE(CreatePdfFromSource(view->Doc().CurrentFile(), false));
    Settle(50);
    // CreatePdfFromSource answers false both for a failure and for a PDF it merely opens, so the
    // tab count is what tells the two apart.
    EXPECT_EQ(TabCount(), 2);
}

} // namespace
} // namespace Vantrel::QST
