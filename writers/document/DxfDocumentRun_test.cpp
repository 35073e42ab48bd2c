/*
 * Checks the DXF writer from PDF to finished file, with ezdxf and LibreOffice as independent
 * readers. The suite setup makes small PDFs from PostScript, converts them once and also builds
 * one drawing by hand from difficult text. Most tests then run a Python script over those files
 * and search its printed lines; the vector and blank-page tests convert PDFs of their own. The
 * setup must succeed first, as the tests share its folder and the stored result of the DWG run.
 */
#include "writers/document/DxfDocumentRun.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/TempDir.h"
#include "writers/document/C_LayoutDocumentWriter.h"
#include "writers/document/DxfDocumentFrame.h"
#include "writers/document/DxfGroups.h"
#include "writers/document/DxfMText.h"
#include "writers/document/LayoutWriterPages.h"
#include "writers/document/testing/FakeFonts.h"
#include "writers/document/testing/OutputCheck.h"

namespace Vantrel::Testing {

namespace {

// Three separate show operators, hence at least three text items. The text ends with showpage, so
// repeating it after one "%!PS" line gives that many pages.
constexpr const char* kPage = R"(
/Helvetica-Bold findfont 18 scalefont setfont 72 720 moveto (Quarterly Harvest Report) show
/Times-Roman findfont 11 scalefont setfont
72 690 moveto (The orchard gave more apples than any year before.) show
300 600 moveto (A second block further right.) show
showpage
)";

// Mixes MTEXT's own markup characters, a tab, a line feed, a character outside the 16-bit range,
// right-to-left letters and a caret at the very end. The zero character is added on its own
// because a string built from a literal pointer would stop there.
const std::u16string kHostileText = std::u16string(u"&<>\"'{}\\|; before") + char16_t{0} +
                                    u"after\tTAB\nLF \u20AC\u00FF \U0001F600 \u05E9\u05DC\u05D5"
                                    u"\u05DD \u6F22\u5B57 end^";

// ezdxf reads the file and audits it; prints the audit, the entity counts, the handles and
// every MTEXT's insertion point and plain text.
constexpr const char* kDxfCheck = R"(
import sys, ezdxf
from collections import Counter
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
print("version", doc.dxfversion)
print("audit", len(audit.errors), len(audit.fixes))
print("counts", sorted(Counter(e.dxftype() for e in doc.modelspace()).items()))
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
pairs = list(zip(lines[0::2], lines[1::2]))
body = pairs[[v for c, v in pairs].index("ENDSEC"):]
handles = [int(v, 16) for c, v in body if c.strip() in ("5", "105")]
seed = int(pairs[[v for c, v in pairs].index("$HANDSEED") + 1][1], 16)
print("seed-above", seed > max(handles))
print("first-entity", min(int(e.dxf.handle, 16) for e in doc.modelspace()))
for e in doc.modelspace().query("MTEXT"):
    print("mtext %.3f %.3f %s" % (e.dxf.insert.x, e.dxf.insert.y, repr(e.plain_text())))
)";

// Goes through C_LayoutDocumentWriter, so the choice of the DXF run by dxfKind is tested too. The
// source is opened anew for each conversion and no state passes from one to the next.
QST::S_LayoutWriterResult ConvertToDxf(const std::filesystem::path& pdf,
                                       const std::filesystem::path& out,
                                       std::int32_t kind) {
    QST::C_PDF_ConversionSource source(pdf);
    QST::S_LayoutWriterRequest request;
    request.outputPath = out;
    request.dxfKind = kind;
    const QST::C_LayoutDocumentWriter writer(source, request);
    return writer.Result();
}

// The expected number of MTEXT entities on page 1, counted from the model instead of the output.
// Paths are skipped as they play no part in the count.
std::size_t TextItemsOfPage(const std::filesystem::path& pdf) {
    QST::C_PDF_ConversionSource source(pdf);
    const QST::S_PreparedPage page =
        QST::PreparePageForWriting(source, 1, QST::VectorPaths::Skipped);
    std::size_t count = 0;
    for (const QST::S_FixedPosSize_TextItem* v = page.content->items; v != nullptr; v = v->next) {
        // Must keep the same conditions as the writer's own choice of items: selected, not empty,
        // not a picture and with characters. If the writer's filter changes, this one has to
        // follow.
        count += v->selected != 0 && v->empty == 0 && v->isGraphic == 0 && v->length > 0 ? 1 : 0;
    }
    return count;
}

// The converted files are costly to make, so they are built once for the suite and only read by
// the tests; a test that needs another PDF adds it to the same folder under a new name.
class DxfDocumentRunTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        MakePdfFromPostScript(*dir / "one.pdf", std::string("%!PS\n") + kPage);
        MakePdfFromPostScript(*dir / "three.pdf", std::string("%!PS\n") + kPage + kPage + kPage);
        ASSERT_TRUE(ConvertToDxf(*dir / "one.pdf", *dir / "one.dxf", 1).Succeeded());
        ASSERT_TRUE(ConvertToDxf(*dir / "one.pdf", *dir / "rgb.dxf", 2).Succeeded());
        // Kept without a check here; the DWG test examines its status, warning and files.
        dwg = ConvertToDxf(*dir / "three.pdf", *dir / "three.dwg", 4);
        // The hostile text in the hostile face, as one MTEXT of a drawing.
        FakeFonts fonts;
        // The face name carries characters that would end or nest an MTEXT font code, and the word
        // Bold, which should come out as the bold flag.
        fonts.Add(1, u"A&B {X}; \\Y Bold", 12.0, 0x00FF8000);
        // The box is given as left, bottom, right, top with y counted down from the page's top: 12
        // points high, from 88 to 100.
        QST::S_FixedPosSize_TextItem item(72.0F, 100.0F, 400.0F, 88.0F, 0);
        for (const char16_t c : kHostileText) {
            item.AppendCharacter(c, 1, 0.0F);
        }
        item.meanFontSize = 12.0;
        std::string entities;
        QST::C_DxfHandles handles;
        // Millimetres per point, no insertion offset and a 792-point page. The last argument, a
        // measured width of 0, leaves the text height unreduced.
        QST::WriteDxfMText(entities, handles.Take(), item, fonts.Find(1), true,
                           {25.4 / 72, 0.0, 0.0, 792.0}, 0.0);
        // 215.9 by 279.4 mm is 612 by 792 points. The seed is read after the single handle was
        // taken, as in the real run.
        QST::S_DxfFrame frame{{0, 0}, {215.9, 279.4}, true, handles.Next()};
        WriteTextFile(*dir / "hostile.dxf", QST::BuildDxfDocument(entities, frame));
    }
    static void TearDownTestSuite() { dir.reset(); }

    // Returns the output even if the script failed, so that the caller's own expectations can show
    // it; the exit code is reported as a separate, non-fatal failure.
    static std::string Check(const std::string& name) {
        const ProgramRun run = RunPython(kDxfCheck, *dir / name);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }

    static std::unique_ptr<TempDir> dir;
    static QST::S_LayoutWriterResult dwg;
};

std::unique_ptr<TempDir> DxfDocumentRunTest::dir;
QST::S_LayoutWriterResult DxfDocumentRunTest::dwg;

TEST_F(DxfDocumentRunTest, EzdxfReadsAndAuditsEveryFileCleanly) {
    // The plain file, the RGB file, each page of the three-page run and the hand-made drawing.
    // "audit 0 0" means that ezdxf found no errors and had nothing to repair.
    for (const char* name :
         {"one.dxf", "rgb.dxf", "three_1.dxf", "three_2.dxf", "three_3.dxf", "hostile.dxf"}) {
        SCOPED_TRACE(name);
        const std::string out = Check(name);
        EXPECT_NE(out.find("version AC1021\naudit 0 0\n"), std::string::npos) << out;
        EXPECT_NE(out.find("seed-above True\n"), std::string::npos) << out;
    }
}

TEST_F(DxfDocumentRunTest, EntitiesMatchTheSourcePage) {
    const std::size_t items = TextItemsOfPage(*dir / "one.pdf");
    // A lower bound only: the page shows three strings, but the conversion may split one into
    // several items.
    ASSERT_GE(items, 3U);
    // The closing bracket makes the match exact, so the plain kind must hold nothing but MTEXT.
    const std::string counts = "counts [('MTEXT', " + std::to_string(items) + ")]\n";
    EXPECT_NE(Check("one.dxf").find(counts), std::string::npos) << Check("one.dxf");
    const std::string rgb = Check("rgb.dxf");
    // The script sorts by type name, so HATCH precedes MTEXT. The single hatch is the white
    // background, as the page has no drawings.
    EXPECT_NE(rgb.find("counts [('HATCH', 1), ('MTEXT', " + std::to_string(items) + ")]\n"),
              std::string::npos)
        << rgb;
    // The heading at x 72 pt, baseline 720 pt from the bottom: 25.4 mm across, its top-left
    // insertion point between the baseline and an 18-point line above it.
    const std::size_t at = rgb.find("'Quarterly Harvest Report'");
    ASSERT_NE(at, std::string::npos) << rgb;
    // Goes back from the text to the start of its line, where the coordinates stand.
    const std::size_t line = rgb.rfind("mtext ", at);
    double x = 0.0;
    double y = 0.0;
    ASSERT_EQ(std::sscanf(rgb.c_str() + line, "mtext %lf %lf", &x, &y), 2);
    EXPECT_NEAR(x, 25.4, 0.01);
    // The baseline lies at 254 mm and the upper limit, 18 points higher, at 260.35 mm.
    EXPECT_GT(y, 720 * 25.4 / 72);
    EXPECT_LT(y, 738 * 25.4 / 72);
}

TEST_F(DxfDocumentRunTest, DwgKindsWriteOneDxfPerPageWithHandlesRunningOn) {
    ASSERT_TRUE(dwg.Succeeded()) << dwg.message;
    ASSERT_EQ(dwg.warnings.size(), 1U);
    EXPECT_NE(dwg.warnings[0].find("DXF"), std::string::npos);
    // The requested name ends in ".dwg", but no file may appear under it, since the content is
    // DXF.
    EXPECT_FALSE(std::filesystem::exists(*dir / "three.dwg"));
    std::int64_t previous = 0;
    for (const char* name : {"three_1.dxf", "three_2.dxf", "three_3.dxf"}) {
        SCOPED_TRACE(name);
        const std::string out = Check(name);
        const std::size_t at = out.find("first-entity ");
        ASSERT_NE(at, std::string::npos);
        // 13 is the length of "first-entity " with its space; stoll stops at the line's end.
        const std::int64_t first = std::stoll(out.substr(at + 13));
        // Each page's lowest entity handle must exceed the previous page's, which holds because
        // one counter serves the run.
        EXPECT_GT(first, previous);
        previous = first;
    }
}

TEST_F(DxfDocumentRunTest, HostileTextAndFaceSurviveInEzdxf) {
    const std::string out = Check("hostile.dxf");
    // Prints both the plain text and the raw MTEXT with its codes. The bytes go out as UTF-8
    // through the buffer, so the console's encoding cannot alter them.
    const ProgramRun raw =
        RunPython("import sys, ezdxf\n"
                  "e = ezdxf.readfile(sys.argv[1]).modelspace().query('MTEXT')[0]\n"
                  "sys.stdout.buffer.write((e.plain_text() + '\\n' + e.text).encode('utf-8'))\n",
                  *dir / "hostile.dxf");
    ASSERT_EQ(raw.exitCode, 0) << raw.err;
    // "beforeafter" is joined because the zero character is dropped, while the markup characters
    // come back unchanged after unescaping.
    for (const char* piece : {"&<>\"'{}\\|; beforeafter\tTAB\nLF \u20AC\u00FF \U0001F600",
                              "\u05E9\u05DC\u05D5\u05DD \u6F22\u5B57 end^"}) {
        EXPECT_NE(raw.out.find(piece), std::string::npos) << piece << " in " << raw.out;
    }
    // Braces, semicolon and backslash are gone from the face name, and Bold has turned into b1.
    EXPECT_NE(raw.out.find("{\\fA&B X Y|b1|i0|c0|p18;"), std::string::npos) << raw.out;
}

TEST_F(DxfDocumentRunTest, LibreOfficeOpensEveryDrawing) {
    // A machine without LibreOffice fails this test instead of skipping it.
    ASSERT_TRUE(LibreOfficeAvailable());
    const TempDir pdfs;
    std::vector<std::filesystem::path> files;
    for (const char* name : {"one.dxf", "rgb.dxf", "three_2.dxf", "hostile.dxf"}) {
        files.push_back(*dir / name);
    }
    const LibreOfficeRun run =
        ConvertWithLibreOffice(files, "pdf", pdfs.Path(), std::chrono::seconds(180));
    ASSERT_TRUE(run.finished) << run.log;
    for (const auto& file : files) {
        // Only the existence of each PDF is checked; how the drawing looks is not compared.
        EXPECT_TRUE(std::filesystem::exists(pdfs / (file.stem().string() + ".pdf"))) << file << "\n"
                                                                                     << run.log;
    }
}

// A stroked line and a filled triangle of the page become a polyline and a hatch at their places
// (millimetres: 72 pt is 25.4 mm, 500 pt up from the bottom is 176.39 mm).
TEST_F(DxfDocumentRunTest, TheVectorDrawingsOfAPageBecomePolylinesAndHatches) {
    // Both drawings come after the only text, so they are written once the item loop has ended and
    // the stamp limit is lifted.
    MakePdfFromPostScript(*dir / "drawing.pdf",
                          "%!PS\n/Helvetica findfont 12 scalefont setfont 72 720 moveto (Plan) "
                          "show 2 setlinewidth 72 500 moveto 300 500 lineto stroke 400 100 moveto "
                          "500 100 lineto 450 200 lineto closepath fill showpage\n");
    ASSERT_TRUE(ConvertToDxf(*dir / "drawing.pdf", *dir / "drawing.dxf", 1).Succeeded());
    const std::string out = Check("drawing.dxf");
    EXPECT_NE(out.find("audit 0 0\n"), std::string::npos) << out;
    // Kind 1 has no background, so this one hatch can only be the triangle.
    EXPECT_NE(out.find("('HATCH', 1)"), std::string::npos) << out;
    EXPECT_NE(out.find("('LWPOLYLINE', 1)"), std::string::npos) << out;
    const ProgramRun line = RunPython(R"(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace().query("LWPOLYLINE"):
    print(" ".join("%.2f,%.2f" % (x, y) for x, y, *rest in e.get_points()))
)",
                                      *dir / "drawing.dxf");
    // The line's ends at 72 and 300 points become 25.40 and 105.83 mm, and y keeps its distance
    // from the bottom.
    EXPECT_EQ(line.out, "25.40,176.39 105.83,176.39\n") << line.err;
}

// Kind 1 matters here: an RGB kind would write its background hatch and so produce a file even for
// a blank page.
TEST_F(DxfDocumentRunTest, APageRangeWithoutTextFindsNoElements) {
    MakePdfFromPostScript(*dir / "blank.pdf", "%!PS\nshowpage\n");
    const QST::S_LayoutWriterResult blank = ConvertToDxf(*dir / "blank.pdf", *dir / "b.dxf", 1);
    EXPECT_FALSE(blank.Succeeded());
    EXPECT_EQ(blank.message, "No DXF elements found.");
    EXPECT_FALSE(std::filesystem::exists(*dir / "b.dxf"));
}

} // namespace

} // namespace Vantrel::Testing
