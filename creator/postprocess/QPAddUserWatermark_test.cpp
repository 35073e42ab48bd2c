/*
 * Runs QPAddUserWatermark on generated PDFs and checks the saved files with separate PDF tools,
 * along with the returned record and the log. Each test works in its own temporary folder: it
 * writes the input, passes a list to the Watermark helper and inspects the output. The expected
 * EEC values are location ids made of module, method and site bytes, so moving a site in the code
 * under test changes them. The pdfimages program has to be available.
 */
#include "creator/postprocess/QPAddUserWatermark.h"

#include "creator/postprocess/QPAddImageFromFile.h"
#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageEncoder.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::KRD {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::RunProgram;
using Vantrel::Testing::TempDir;

// The log is kept beside the record so that a failed assertion can print what the step reported.
struct WatermarkRun {
    CError record;
    std::string log;
};

// The list drawn on `source` and saved to `target`, with the temporary folder given.
WatermarkRun Watermark(const std::filesystem::path& source,
                       const std::filesystem::path& target,
                       const std::vector<S_WatermarkOptions>& watermarks,
                       const std::filesystem::path& tempFolder) {
    WatermarkRun run;
    PostProcessContext context;
    context.tempFolder = tempFolder;
    // Level and record are dropped, since the tests search only the text. No abort function is
    // set, so these runs do not cover stopping.
    context.log = [&run](PostProcessLogLevel, const std::string& text, const CError&) {
        run.log += text + "\n";
    };
    CQuickPDF q;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_NE(q.LoadFromFile(source), 0) << q.LastError();
    q.SetMeasurementUnit(1);
    S_WatermarkList list;
    list.watermarks = watermarks;
    run.record = QPAddUserWatermark(q, target, list, context);
    return run;
}

// The fields not set here keep their defaults, which the tests rely on to mean a plain text
// watermark drawn in front.
S_WatermarkOptions TextMark(std::u16string text, std::u16string pages) {
    S_WatermarkOptions options;
    options.text = std::move(text);
    options.pages = std::move(pages);
    options.angle = 0; // so that pdftotext reads it as one word
    options.opacity = 100;
    options.color = 0;
    return options;
}

// An iterator on an empty folder equals the end iterator at once. A folder that does not exist
// throws, so it has to be created before the check.
bool FolderIsEmpty(const std::filesystem::path& folder) {
    return std::filesystem::directory_iterator(folder) == std::filesystem::directory_iterator();
}

// Text and page stamps land on the selected pages only, in front or behind; behind keeps the
// pages, their order and their content.
TEST(QPAddUserWatermarkTest, TextLandsOnTheSelectedPagesOnly) {
    TempDir dir;
    WritePagesPdf(dir / "in.pdf", 4);
    S_WatermarkOptions stamp = TextMark({}, u"odd");
    stamp.pages = u"1-last odd";
    stamp.textSubtype = 0;
    // This format writes "Page 1 of 4", which can be told from the "Page 1" that the generated
    // page already contains.
    stamp.pageNumberFormat = 4;
    stamp.position = 8;
    S_WatermarkOptions behind = TextMark(u"DRAFT", u"2-3");
    behind.background = 1;
    const WatermarkRun run =
        Watermark(dir / "in.pdf", dir / "out.pdf", {stamp, behind}, dir.Path() / "tmp");
    ASSERT_EQ(run.record.code, TRN::kNoError) << run.log;
    EXPECT_TRUE(QpdfCheckPasses(dir / "out.pdf"));
    // "1-last odd" stamps pages 1 and 3 and "2-3" puts DRAFT on 2 and 3, so page 3 carries both
    // and page 4 neither.
    const struct {
        int page;
        bool draft;
        bool stamped;
    } pages[] = {{1, false, true}, {2, true, false}, {3, true, true}, {4, false, false}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        const std::string text = PdfText(dir / "out.pdf", p.page, p.page);
        // The newline restricts the match to the page's own text, because in the stamp " of 4"
        // follows the number.
        EXPECT_NE(text.find("Page " + std::to_string(p.page) + "\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("DRAFT") != std::string::npos, p.draft) << text;
        EXPECT_EQ(text.find("Page " + std::to_string(p.page) + " of 4") != std::string::npos,
                  p.stamped)
            << text;
    }
    EXPECT_EQ(ArraySize(Get(QpdfJson(dir / "out.pdf"), "pages")), 4u);
}

// Greek, Cyrillic and CJK text is refused with the characters named, never drawn as others;
// nothing is saved. A page-range text that does not parse names its watermark.
TEST(QPAddUserWatermarkTest, TextTheFontCannotHoldIsRefused) {
    TempDir dir;
    WritePagesPdf(dir / "in.pdf", 2);
    for (const std::u16string& text : {std::u16string(u"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1"),
                                       std::u16string(u"\u0420\u043E\u0441\u0441\u0438\u044F"),
                                       std::u16string(u"\u65E5\u672C")}) {
        const WatermarkRun run =
            Watermark(dir / "in.pdf", dir / "out.pdf", {TextMark(text, u"1-")}, {});
        EXPECT_EQ(run.record.code, TRN::kCannotAddWatermark);
        // Site 0x10 is the drawing call, which comes before the save; that is why no output file
        // exists afterwards.
        EXPECT_EQ(run.record.EEC, 0x147A10u);
        char first[16];
        // Four hexadecimal digits with leading zeros, so the Greek sample is looked up as U+0395
        // and the Japanese one as U+65E5.
        std::snprintf(first, sizeof first, "U+%04X", static_cast<unsigned>(text[0]));
        EXPECT_NE(run.log.find(first), std::string::npos) << run.log;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
    }
    // The second range fails to parse because "odd" has no page range before it, and counting from
    // 0 makes it entry 1. The loop above left no out.pdf, so finding one now proves that the first
    // entry was saved.
    const WatermarkRun bad = Watermark(dir / "in.pdf", dir / "out.pdf",
                                       {TextMark(u"A", u"1-"), TextMark(u"B", u"odd")}, {});
    EXPECT_EQ(bad.record.EEC, 0x147A3Du);
    EXPECT_NE(bad.log.find("watermark entry # 1"), std::string::npos) << bad.log;
    EXPECT_TRUE(std::filesystem::exists(dir / "out.pdf")) << "the first watermark was saved";
}

// An image watermark from a TIFF goes through a temporary BMP in the private folder, which is
// gone afterwards; the image is on the selected pages only.
TEST(QPAddUserWatermarkTest, ImageWatermarkLeavesNoTemporaryFile) {
    TempDir dir;
    WritePagesPdf(dir / "in.pdf", 3);
    std::filesystem::create_directory(dir / "tmp");
    // Unequal sides, so that swapped width and height would show up in the listing.
    Platform::Gfx::Bitmap bitmap(16, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            (void)bitmap.SetPixel(x, y, Platform::Gfx::MakeArgb(255, 200, 10, 10));
        }
    }
    Platform::Image::ImageSaveOptions tiff;
    tiff.format = Platform::Image::ImageFileFormat::Tiff;
    // The upper-case extension also exercises the case folding in the road lookup.
    ASSERT_TRUE(Platform::Image::SaveImage(bitmap, dir / "mark.TIF", tiff));
    S_WatermarkOptions image;
    image.type = 1;
    image.fileSubtype = 0;
    image.filePath = (dir / "mark.TIF").u16string();
    image.pages = std::u16string(1, u'2');
    const WatermarkRun run = Watermark(dir / "in.pdf", dir / "out.pdf", {image}, dir / "tmp");
    ASSERT_EQ(run.record.code, TRN::kNoError) << run.log;
    EXPECT_TRUE(FolderIsEmpty(dir / "tmp"));
    EXPECT_TRUE(QpdfCheckPasses(dir / "out.pdf"));
    const auto list = RunProgram({"pdfimages", "-list", (dir / "out.pdf").string()});
    // A row of the listing starts with the page number, so this is page 2 with a 16 by 8 image.
    // The leading newline ties the match to the start of a row, and the column spacing is part of
    // it.
    EXPECT_NE(list.out.find("\n   2     0 image      16     8  rgb"), std::string::npos)
        << list.out;
    EXPECT_EQ(list.out.find("\n   1 "), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find("\n   3 "), std::string::npos) << list.out;

    // Pictures this build cannot decode are refused with 1005, the temporary file gone too.
    std::ofstream(dir / "old.wmf", std::ios::binary) << "\xD7\xCD\xC6\x9A not decodable";
    std::ofstream(dir / "old.pcx", std::ios::binary) << "\x0A\x05\x01 not decodable";
    // Each name fails at a different stage: the WMF in the PDF library, the PCX during conversion
    // when its temporary file already exists, and the unknown extension before either. All three
    // end with the same code.
    for (const char* name : {"old.wmf", "old.pcx", "mark.xyz"}) {
        SCOPED_TRACE(name);
        // Only mark.xyz is made here. It has to exist, because a missing file is reported with
        // another code before its extension is looked at.
        if (!std::filesystem::exists(dir / name)) {
            std::ofstream(dir / name) << "x";
        }
        image.filePath = (dir / name).u16string();
        const WatermarkRun refused =
            Watermark(dir / "in.pdf", dir / "refused.pdf", {image}, dir / "tmp");
        EXPECT_EQ(refused.record.code, TRN::kFileDamaged) << refused.log;
        EXPECT_TRUE(FolderIsEmpty(dir / "tmp"));
    }
    EXPECT_EQ(ImageRoadFor("a.JPEG"), ImageRoad::Direct);
    EXPECT_EQ(ImageRoadFor("a.ppm"), ImageRoad::Convert);
    EXPECT_EQ(ImageRoadFor("a.svg"), ImageRoad::Refused);
}

// A PDF watermark is the chosen page of another file; a page it does not have is refused.
TEST(QPAddUserWatermarkTest, PdfWatermarkUsesTheChosenPage) {
    TempDir dir;
    WritePagesPdf(dir / "in.pdf", 2);
    WritePagesPdf(dir / "five.pdf", 5, 300, 300);
    S_WatermarkOptions pdf;
    pdf.type = 1;
    pdf.fileSubtype = 1;
    pdf.filePath = (dir / "five.pdf").u16string();
    // Page 3 of 5 has pages on both sides, so the deletions before and after it both run.
    pdf.filePage = 3;
    pdf.pages = u"last";
    pdf.background = 1;
    const WatermarkRun run = Watermark(dir / "in.pdf", dir / "out.pdf", {pdf}, {});
    ASSERT_EQ(run.record.code, TRN::kNoError) << run.log;
    EXPECT_TRUE(QpdfCheckPasses(dir / "out.pdf"));
    EXPECT_EQ(PdfText(dir / "out.pdf", 1, 1).find("Page 3"), std::string::npos);
    const std::string last = PdfText(dir / "out.pdf", 2, 2);
    EXPECT_NE(last.find("Page 3"), std::string::npos) << last;
    // The target page's own text must survive beside the drawn page.
    EXPECT_NE(last.find("Page 2"), std::string::npos) << last;
    // Two pages show that the page merged in for capturing does not stay in the document.
    EXPECT_EQ(ArraySize(Get(QpdfJson(dir / "out.pdf"), "pages")), 2u);

    // One past the last page of the five-page file, the smallest number that is too high.
    pdf.filePage = 6;
    const WatermarkRun missing = Watermark(dir / "in.pdf", dir / "missing.pdf", {pdf}, {});
    EXPECT_EQ(missing.record.EEC, 0x147A3Bu);
    EXPECT_EQ(missing.record.code, TRN::kCannotAddWatermark);
}

} // namespace
} // namespace Vantrel::KRD
