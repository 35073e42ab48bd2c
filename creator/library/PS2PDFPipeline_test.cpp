/*
 * Runs whole jobs on a CZAROdadazo built directly, without the library's exports. Each test writes
 * a small PostScript file, sets options, calls Run and then inspects the result with qpdf, pdfinfo
 * and text extraction. A recorder notes the progress stages, which show the steps that ran and in
 * what order. Three temporary folders keep the registry, the job's working files and the output
 * apart, so a count of files in the working folder shows whether a job cleaned up.
 */
#include "creator/library/CZAROdadazo.h"
#include "frontend/options/CCreationOptions.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "platform/process/AbortEvent.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

// PS2PDF from PostScript to the finished PDF: Ghostscript, the page steps, information, viewer
// settings and encryption, and what is left on disk after success and after each failure.
namespace Vantrel::KRD {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::RunProgram;
using Vantrel::Testing::TempDir;

// Pages of `widthPt` x `heightPt`, each grey all over with "Page n" near its foot.
void WritePostScript(const std::filesystem::path& file, int pages, int widthPt, int heightPt) {
    // The PostScript loop pushes each page number, which "/n exch def" takes off the stack. The
    // stream is a temporary, so the file is closed and complete when this statement ends.
    std::ofstream(file) << "%!PS-Adobe-3.0\n<< /PageSize [" << widthPt << " " << heightPt
                        << "] >> setpagedevice\n/Helvetica findfont 24 scalefont setfont\n1 1 "
                        << pages << " { /n exch def 0.8 setgray 0 0 " << widthPt << " " << heightPt
                        << " rectfill 0 setgray 72 100 moveto (Page ) show n 3 string cvs show "
                           "showpage } for\n";
}

// Counts direct entries only, folders included, without going into them.
std::size_t FilesIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++n;
    }
    return n;
}

// Notes the stage first and then calls the optional hook, which lets a test change files in the
// middle of a job.
class StageRecorder : public IProgressListener {
  public:
    void OnProgress(void*, std::uint32_t stage) override {
        stages.push_back(stage);
        if (onStage) {
            onStage(stage);
        }
    }
    std::vector<std::uint32_t> stages;
    std::function<void(std::uint32_t)> onStage;
};

class PS2PDFPipelineTest : public testing::Test {
  protected:
    void SetUp() override {
        // Points the registry to an empty folder, so that settings on the machine cannot influence
        // the result.
        setenv("QST_REGISTRY_DIR", registry.Path().c_str(), 1);
        creator.SetProgressListener(&stages, nullptr);
    }
    void TearDown() override { unsetenv("QST_REGISTRY_DIR"); }

    // Converts the paths unit by unit, which suits the ASCII names used here, and passes no HBC
    // file.
    CError Run(const std::filesystem::path& ps, const std::filesystem::path& pdf) {
        const std::string psUtf8 = ps.string();
        const std::string pdfUtf8 = pdf.string();
        const std::u16string psText(psUtf8.begin(), psUtf8.end());
        const std::u16string pdfText(pdfUtf8.begin(), pdfUtf8.end());
        return creator.PS2PDF(psText.c_str(), pdfText.c_str(), nullptr, &options);
    }

    TempDir registry;
    TempDir temp;
    TempDir out;
    CCreationOptions options;
    // Built after the temp folder whose path it takes. The braces fill the settings in order:
    // product name, temporary folder, default print settings.
    CZAROdadazo creator{1, {u"Test Product", temp.Path(), {}}};
    StageRecorder stages;
};

TEST_F(PS2PDFPipelineTest, PostScriptBecomesTheFinishedPdf) {
    WritePostScript(out / "in.ps", 3, 1191, 842); // 420 x 297 mm
    options.SetPageSize(0);
    options.SetPageWidth(210);
    options.SetPageHeight(297);
    options.SetOrientation(1);
    options.SetScaling(50);
    options.SetTitle(u"Quarterly");
    options.SetAuthor(u"Ann");
    options.SetPageMode(1);
    options.SetStartPage(2);
    options.SetZoomMode(1);
    options.SetSecurePDF(1);
    options.SetEncryption128(1);
    options.SetOpenPassword(u"open");
    options.SetPermissionsPassword(u"master");
    const auto target = out / "Report.pdf";
    const auto record = Run(out / "in.ps", target);
    ASSERT_EQ(record.code, 0) << std::hex << record.EEC;
    EXPECT_EQ(stages.stages, (std::vector<std::uint32_t>{8, 12, 13, 14, 15}));
    // Both the PostScript copy and the intermediate are gone; the caller's own file, checked next,
    // stays.
    EXPECT_EQ(FilesIn(temp.Path()), 0u);
    EXPECT_TRUE(std::filesystem::exists(out / "in.ps"));

    // Without a password the check has to fail, which proves that the file is really encrypted;
    // the open password then makes it pass.
    EXPECT_FALSE(QpdfCheckPasses(target));
    EXPECT_TRUE(QpdfCheckPasses(target, "open"));
    const auto shown =
        RunProgram({"qpdf", "--show-encryption", "--password=master", target.string()});
    EXPECT_NE(shown.out.find("R = 3"), std::string::npos) << shown.out;
    const auto boxes = RunProgram({"pdfinfo", "-box", "-upw", "open", target.string()});
    // The requested 210 x 297 mm in points: 210 / 25.4 * 72 = 595.276 and 297 / 25.4 * 72 =
    // 841.89.
    EXPECT_NE(boxes.out.find("595.276 x 841.89 pts (A4)"), std::string::npos) << boxes.out;
    EXPECT_NE(boxes.out.find(" Quarterly\n"), std::string::npos);
    EXPECT_NE(boxes.out.find(" Test Product\n"), std::string::npos);

    const auto json = QpdfJson(target, "master");
    // In qpdf's JSON the "qpdf" entry is an array: element 0 is a header, and element 1 holds the
    // objects and the trailer.
    const auto trailer = Get(Get(At(Get(json, "qpdf"), 1), "trailer"), "value");
    const auto catalog = ObjectValue(json, StringOf(Member(trailer, "/Root")));
    EXPECT_EQ(StringOf(Member(catalog, "/PageMode")), "/UseOutlines");
    const auto action = Get(catalog, "/OpenAction");
    // The start page counts from 1 and the array from 0, so start page 2 is element 1.
    EXPECT_EQ(StringOf(Element(action, 0)), StringOf(Member(At(Get(json, "pages"), 1), "object")));
    EXPECT_EQ(StringOf(Element(action, 1)), "/Fit");
    EXPECT_NE(PdfText(target, 3, 3, "open").find("Page 3"), std::string::npos);
}

TEST_F(PS2PDFPipelineTest, StitchedAndSplitFilesAreEachFinished) {
    WritePostScript(out / "in.ps", 4, 595, 842);
    options.SetStitchPages(1);
    options.SetOnePdfPerPage(1);
    options.SetSecurePDF(1);
    options.SetEncryption128(0);
    options.SetOpenPassword(u"open");
    const auto record = Run(out / "in.ps", out / "Book.pdf");
    ASSERT_EQ(record.code, 0) << std::hex << record.EEC;
    // Stages 12 to 14 come twice, once for each of the two files, while 8, 9, 10 and 15 belong to
    // the whole job.
    EXPECT_EQ(stages.stages, (std::vector<std::uint32_t>{8, 9, 10, 12, 13, 14, 12, 13, 14, 15}));
    // A split job writes nothing under the target name itself; the name only supplies the stem for
    // Book_page1.pdf and Book_page2.pdf.
    EXPECT_FALSE(std::filesystem::exists(out / "Book.pdf"));
    EXPECT_EQ(FilesIn(temp.Path()), 0u);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        SCOPED_TRACE(sheet);
        const auto file = out / ("Book_page" + std::to_string(sheet) + ".pdf");
        EXPECT_TRUE(QpdfCheckPasses(file, "open"));
        const auto json = QpdfJson(file, "open");
        EXPECT_EQ(ArraySize(Get(json, "pages")), 1u);
        EXPECT_EQ(NumberOf(Member(Get(Get(json, "encrypt"), "parameters"), "bits")), 40);
        const auto text = PdfText(file, 1, 1, "open");
        // Four pages stitched in pairs give two sheets: sheet 1 holds pages 1 and 2, sheet 2 holds
        // pages 2 * 2 - 1 = 3 and 4.
        EXPECT_NE(text.find("Page " + std::to_string(2 * sheet - 1)), std::string::npos);
        EXPECT_NE(text.find("Page " + std::to_string(2 * sheet)), std::string::npos);
    }
}

// The options' watermarks in list order, each on its own pages (stage 11); a watermark that
// fails leaves neither the PDF nor the intermediate file.
TEST_F(PS2PDFPipelineTest, WatermarksLandOnTheirPages) {
    WritePostScript(out / "in.ps", 3, 595, 842);
    const struct {
        const char16_t* text;
        const char16_t* pages;
    } marks[] = {{u"FIRSTMARK", u"1"}, {u"TAILMARK", u"2-"}};
    for (const auto& mark : marks) {
        ASSERT_EQ(options.InsertWatermark().code, 0);
        // The setters below act on the selected watermark, so the new one, last in the list, is
        // selected first.
        ASSERT_EQ(options.SelectWatermark(options.GetWatermarkCount() - 1).code, 0);
        options.SetWatermarkText(mark.text);
        options.SetWatermarkPages(mark.pages);
        options.SetTextWatermarkAngle(0);
        options.SetWatermarkBackground(1);
    }
    const auto record = Run(out / "in.ps", out / "Marked.pdf");
    ASSERT_EQ(record.code, 0) << std::hex << record.EEC;
    EXPECT_EQ(stages.stages, (std::vector<std::uint32_t>{8, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(QpdfCheckPasses(out / "Marked.pdf"));
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const auto text = PdfText(out / "Marked.pdf", page, page);
        // The range "1" means the first page alone; "2-" is open at the end and covers pages 2 and
        // 3.
        EXPECT_EQ(text.find("FIRSTMARK") != std::string::npos, page == 1) << text;
        EXPECT_EQ(text.find("TAILMARK") != std::string::npos, page > 1) << text;
        EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << text;
    }

    // The second watermark is still selected, so this replaces TAILMARK with two Chinese
    // characters, a text the job refuses.
    options.SetWatermarkText(u"\u4E2D\u6587");
    const auto refused = Run(out / "in.ps", out / "Refused.pdf");
    EXPECT_EQ(refused.code, TRN::kCannotAddWatermark);
    EXPECT_FALSE(std::filesystem::exists(out / "Refused.pdf"));
    EXPECT_EQ(FilesIn(temp.Path()), 0u);
}

TEST_F(PS2PDFPipelineTest, SplitOverATakenNameLeavesNothingOfTheJob) {
    WritePostScript(out / "in.ps", 3, 595, 842);
    options.SetOnePdfPerPage(1);
    // Takes the name the second page would get. Its 15 bytes are compared after the run to show
    // that it was not overwritten.
    std::ofstream(out / "Out_page2.pdf") << "the user's file";
    const auto record = Run(out / "in.ps", out / "Out.pdf");
    EXPECT_EQ(record.code, TRN::kCannotSaveFile);
    EXPECT_EQ(record.EEC, 0x14770Eu);
    // Neither of the job's other page files may remain, so a split that fails partway leaves only
    // the file that was there before.
    EXPECT_FALSE(std::filesystem::exists(out / "Out_page1.pdf"));
    EXPECT_FALSE(std::filesystem::exists(out / "Out_page3.pdf"));
    EXPECT_EQ(std::filesystem::file_size(out / "Out_page2.pdf"), 15u);
    EXPECT_EQ(FilesIn(temp.Path()), 0u);
}

// The second of three per-page files cannot be saved encrypted: all three go.
TEST_F(PS2PDFPipelineTest, FailedEncryptionOfOneSplitFileRemovesThemAll) {
    WritePostScript(out / "in.ps", 3, 595, 842);
    options.SetOnePdfPerPage(1);
    options.SetSecurePDF(1);
    options.SetOpenPassword(u"open");
    int encryptions = 0;
    stages.onStage = [&](std::uint32_t stage) {
        // Stage 14 is reported for each file before it is encrypted. At the second report a
        // directory takes the place of Out_page2.pdf, so saving that file must fail.
        if (stage == 14 && ++encryptions == 2) {
            std::filesystem::remove(out / "Out_page2.pdf");
            std::filesystem::create_directory(out / "Out_page2.pdf");
        }
    };
    const auto record = Run(out / "in.ps", out / "Out.pdf");
    EXPECT_EQ(record.code, TRN::kCannotSaveFile);
    EXPECT_EQ(record.EEC, 0x146F0Cu);
    for (int page = 1; page <= 3; ++page) {
        // Page 2 is included: the empty directory under its name is removed along with the two
        // real files.
        EXPECT_FALSE(std::filesystem::exists(out / ("Out_page" + std::to_string(page) + ".pdf")));
    }
    EXPECT_EQ(FilesIn(temp.Path()), 0u);
}

TEST_F(PS2PDFPipelineTest, ExistingTargetIsKeptAndTheIntermediateDeleted) {
    WritePostScript(out / "in.ps", 1, 595, 842);
    std::ofstream(out / "Taken.pdf") << "keep me";
    const auto record = Run(out / "in.ps", out / "Taken.pdf");
    EXPECT_EQ(record.code, TRN::kCannotSaveFile);
    // Site 0x15 is the final move, so the job ran to its end before the taken name stopped it.
    EXPECT_EQ(record.EEC, 0x146A15u);
    // The 7 bytes of "keep me" are still there.
    EXPECT_EQ(std::filesystem::file_size(out / "Taken.pdf"), 7u);
    EXPECT_EQ(FilesIn(temp.Path()), 0u);
}

TEST_F(PS2PDFPipelineTest, AbortBeforeTheStartLeavesNothing) {
    WritePostScript(out / "in.ps", 1, 595, 842);
    Platform::Process::AbortEvent abort;
    abort.Set();
    creator.SetAbortEvent(&abort);
    const auto record = Run(out / "in.ps", out / "Never.pdf");
    EXPECT_EQ(record.code, TRN::kAbortedByCaller);
    EXPECT_EQ(record.EEC, 0u);
    EXPECT_FALSE(std::filesystem::exists(out / "Never.pdf"));
    EXPECT_EQ(FilesIn(temp.Path()), 0u);
    // The one file left is the input, in.ps.
    EXPECT_EQ(FilesIn(out.Path()), 1u);
}

} // namespace
} // namespace Vantrel::KRD
