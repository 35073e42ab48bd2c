#include "pdf/render/draw/RenderPdfPage.h"

#include "pdf/render/draw/testing/DrawTestDocument.h"
#include "platform/color/IccProfile.h"
#include "platform/gfx/testing/DeviceImage.h"
#include "platform/text/Utf.h"
#include "tests/fixtures/CorpusManifest.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/PdftoppmPage.h"
#include "tests/fixtures/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::DrawTestDocument;

struct PeerCase {
    const char* name;
    const char* content;
    const char* pageEntries;
    // Content pdftoppm draws for the same picture where this drawer differs by design; empty:
    // the same content.
    const char* peerContent;
    int tolerance;         // channel difference counted as equal
    double differingShare; // budget of differing pixels after edges are forgiven
};

constexpr const char* kBox = "/MediaBox [0 0 192 144]";

// The budgets hold anti-aliasing differences along edges that the comparison cannot forgive
// (thin strokes, curves) with room for a pixel of rounding at each end.
constexpr PeerCase kPeerCases[] = {
    {"FillRules",
     "0 0 1 rg 20 20 m 100 120 l 180 20 l 10 90 l 190 90 l h f "
     "1 0 0 rg 20 20 60 40 re 40 30 20 20 re f*",
     kBox, "", 24, 0.01},
    {"StrokesWidthsCapsJoins",
     "1 0 0 RG 8 w 0 J 0 j 20 20 m 60 120 l 100 20 l S "
     "0 0.5 0 RG 1 J 1 j 110 20 m 140 120 l 170 20 l S "
     "0 0 1 RG 2 J 2 j 6 w 20 130 m 170 130 l S 0 g 0.5 w 10 10 m 180 10 l S",
     kBox, "", 24, 0.015},
    // An odd dash array repeats; "q"/"Q" bring back the dash of their "q"; a phase shifts it.
    {"Dashes",
     "0 g 4 w [6 3] 0 d 20 70 m 170 70 l S q [5] 2 d 20 90 m 170 90 l S Q "
     "20 110 m 170 110 l S [] 0 d 20 130 m 170 130 l S",
     kBox, "", 24, 0.01},
    {"Clips",
     "q 96 72 m 136 72 l 136 112 l 96 112 l h 60 40 m 120 40 l 120 100 l 60 100 l h W* n "
     "0 0.6 0 rg 0 0 192 144 re f Q "
     "q 30 30 m 60 60 l 30 90 l h W n 1 0 0 rg 0 0 192 144 re f Q",
     kBox, "", 24, 0.01},
    // Our CMYK formula is the plain subtractive one; the peer uses a press model,
    // (black k 1 comes out as about 35/31/32 there), so channels may differ by 40.
    {"DeviceCmyk",
     "0 0 0 1 k 10 10 50 50 re f 0 0 0 0 k 70 10 50 50 re f "
     "0 0 0 0.5 k 130 10 50 50 re f 1 0 0 0.5 K 6 w 10 100 m 180 100 l S",
     kBox, "", 40, 0.01},
    {"RotatedQuarter",
     "1 0 0 rg 0 0 40 20 re f 0 0 1 rg 150 120 42 24 re f 0 g 2 w 0 0 m 192 144 l S",
     "/MediaBox [0 0 192 144] /Rotate 90", "", 24, 0.01},
    {"FormXObject", "q 1 0 0 1 30 20 cm /Fm Do Q /Fm Do", kBox, "", 24, 0.005},
};

constexpr const char* kForm =
    "<< /Type /XObject /Subtype /Form /BBox [0 0 192 144] /Matrix [1 0 0 1 10 10] /Length 23 "
    ">>\nstream\n0 0 1 rg 0 0 40 30 re f\nendstream";

enum class PeerOutcome { Compared, NoPeer };

// Draws `ours` and has pdftoppm draw `peer` at `dpi`, holding the difference to the budget,
// which a blank page must not meet.
PeerOutcome ExpectMatchesPdftoppm(const Testing::PdfBuilder& ours,
                                  const Testing::PdfBuilder& peer,
                                  int dpi,
                                  int tolerance,
                                  double differingShare) {
    Testing::TempDir dir;
    peer.WriteTo(dir / "peer.pdf");
    const auto peerImage = Testing::PdftoppmPage(dir / "peer.pdf", 1, dpi);
    if (!peerImage) {
        return PeerOutcome::NoPeer;
    }
    DrawTestDocument doc(ours);
    const auto dc = RenderPdfPage(*doc.draw, 1, dpi);
    Testing::ImageCompareOptions options;
    options.tolerance = tolerance;
    const auto r = Testing::ComparePageWithBudget(Testing::DeviceImage(*dc), *peerImage,
                                                  differingShare, options);
    EXPECT_TRUE(r.Met()) << r.Describe();
    return PeerOutcome::Compared;
}

TEST(RenderPdfPageTest, VectorPagesMatchPdftoppm) {
    for (const auto& c : kPeerCases) {
        for (const int dpi : {72, 150}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dpi));
            const std::string entries =
                std::string(c.pageEntries) + " /Resources << /XObject << /Fm 5 0 R >> >>";
            const auto ours = DrawTestDocument::OnePage(c.content, entries, {kForm});
            const auto peer = DrawTestDocument::OnePage(
                std::string(c.peerContent).empty() ? c.content : c.peerContent, entries, {kForm});
            if (ExpectMatchesPdftoppm(ours, peer, dpi, c.tolerance, c.differingShare) ==
                PeerOutcome::NoPeer) {
                GTEST_SKIP() << "pdftoppm is not available";
            }
        }
    }
}

// A dashed line drawn as the peer draws it; the same line drawn solid does not pass the budget,
// so the comparison tells a dash from none.
TEST(RenderPdfPageTest, DashedLineMatchesPdftoppmWhereASolidLineDoesNot) {
    constexpr const char* kDashed = "0 g 8 w [12 12] 0 d 20 70 m 170 70 l S";
    constexpr const char* kSolid = "0 g 8 w 20 70 m 170 70 l S";
    constexpr double kBudget = 0.005;
    Testing::TempDir dir;
    DrawTestDocument::OnePage(kDashed, kBox).WriteTo(dir / "peer.pdf");
    const auto peerImage = Testing::PdftoppmPage(dir / "peer.pdf", 1, 72);
    if (!peerImage) {
        GTEST_SKIP() << "pdftoppm is not available";
    }
    Testing::ImageCompareOptions options;
    options.tolerance = 24;
    const auto share = [&](const char* content) {
        DrawTestDocument doc(DrawTestDocument::OnePage(content, kBox));
        const auto r = Testing::CompareImages(
            Testing::DeviceImage(*RenderPdfPage(*doc.draw, 1, 72)), *peerImage, options);
        EXPECT_TRUE(r.comparable) << r.error;
        return r.differingShare;
    };
    EXPECT_LE(share(kDashed), kBudget);
    EXPECT_GT(share(kSolid), kBudget);
}

// Colour spaces of the page's resources: CSI Indexed over RGB, CST a Separation whose Type 2
// tint transform runs from white to a blue, CSX a Separation whose tint transform is not a
// function, CSP ICCBased RGB with an embedded sRGB profile (object 5).
constexpr const char* kColourSpaces =
    "/ColorSpace << /CSI [/Indexed /DeviceRGB 2 <FF0000 00A040 2040FF>] "
    "/CST [/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] "
    "/C1 [0 0.4 0.9] /N 1 >>] "
    "/CSX [/Separation /Spot /DeviceRGB /NotAFunction] /CSP [/ICCBased 5 0 R] >>";

constexpr const char* kSwatches = "10 10 50 50 re f 1 sc 70 10 50 50 re f";

struct ColourCase {
    const char* name;
    const char* content;
    // Content pdftoppm draws for the same picture where this drawer differs by design.
    const char* peerContent;
    int tolerance;
    double differingShare;
};

// Only the stroked line has anti-aliased edges the comparison does not forgive fully.
constexpr ColourCase kColourCases[] = {
    {"Indexed",
     "/CSI cs 0 sc 10 10 50 50 re f 1 sc 70 10 50 50 re f 2 sc 130 10 50 50 re f "
     "/CSI CS 2 SC 6 w 10 100 m 180 100 l S",
     "", 8, 0.005},
    {"SeparationType2",
     "/CST cs 1 sc 10 10 50 50 re f 0.5 sc 70 10 50 50 re f 0.25 sc 130 10 50 50 re f "
     "/CST CS 0.8 SC 6 w 10 100 m 180 100 l S",
     "", 8, 0.005},
    // Without a usable tint transform a tint t paints the grey 1 - t; the peer refuses the
    // space instead, so it is shown those greys directly.
    {"SeparationWithoutTintTransform",
     "/CSX cs 1 sc 10 10 50 50 re f 0.5 sc 70 10 50 50 re f 0.25 sc 130 10 50 50 re f "
     "/CSX CS 0.8 SC 6 w 10 100 m 180 100 l S",
     "0 g 10 10 50 50 re f 0.5 g 70 10 50 50 re f 0.75 g 130 10 50 50 re f "
     "0.2 G 6 w 10 100 m 180 100 l S",
     8, 0.005},
    {"IccBasedRgb",
     "/CSP cs 1 0 0 sc 10 10 50 50 re f 0.2 0.6 0.4 sc 70 10 50 50 re f "
     "0.9 0.8 0.1 sc 130 10 50 50 re f /CSP CS 0 0 1 SC 6 w 10 100 m 180 100 l S",
     "", 8, 0.005},
};

std::string IccStream() {
    const std::vector<std::uint8_t> profile = Platform::Color::IccProfile::MakeSRGBProfileBytes();
    return "<< /N 3 /Length " + std::to_string(profile.size()) + " >>\nstream\n" +
           std::string(profile.begin(), profile.end()) + "\nendstream";
}

TEST(RenderPdfPageTest, ColourSpacePagesMatchPdftoppm) {
    const std::string entries = std::string(kBox) + " /Resources << " + kColourSpaces + " >>";
    const std::vector<std::string> objects{IccStream()};
    for (const auto& c : kColourCases) {
        for (const int dpi : {72, 150}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dpi));
            const auto ours = DrawTestDocument::OnePage(c.content, entries, objects);
            const auto peer = DrawTestDocument::OnePage(
                std::string(c.peerContent).empty() ? c.content : c.peerContent, entries, objects);
            if (ExpectMatchesPdftoppm(ours, peer, dpi, c.tolerance, c.differingShare) ==
                PeerOutcome::NoPeer) {
                GTEST_SKIP() << "pdftoppm is not available";
            }
        }
    }
}

// The picture under positioned text: the page's upright text is left out, its graphics stay.
TEST(RenderPdfPageTest, PageTextLeftOutKeepsTheGraphics) {
    DrawTestDocument doc(
        DrawTestDocument::OnePage("1 0 0 rg 0 0 20 100 re f BT /F1 60 Tf 0 g 30 30 Td (II) Tj ET",
                                  "/MediaBox [0 0 100 100] /Resources << /Font << /F1 5 0 R >> >>",
                                  {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>"}));
    const auto countDark = [](const DeviceContext& dc) {
        int dark = 0;
        for (int y = 0; y < dc.Height(); ++y) {
            for (int x = 25; x < dc.Width(); ++x) {
                dark += Platform::Gfx::RedOf(dc.GetPixel(x, y)) < 128 ? 1 : 0;
            }
        }
        return dark;
    };
    const auto withText = RenderPdfPage(*doc.draw, 1, 72);
    const auto withoutText = RenderPdfPage(*doc.draw, 1, 72, PageText::Left);
    EXPECT_GT(countDark(*withText), 200);
    EXPECT_EQ(countDark(*withoutText), 0);
    EXPECT_EQ(withoutText->GetPixel(10, 50), withText->GetPixel(10, 50));
    EXPECT_EQ(Platform::Gfx::RedOf(withoutText->GetPixel(10, 50)), 255);
    // The next drawing shows its text again: the view stayed with its drawing.
    EXPECT_EQ(countDark(*RenderPdfPage(*doc.draw, 1, 72)), countDark(*withText));
    EXPECT_EQ(doc.draw->View().modeFlag1, 0);
}

TEST(RenderPdfPageTest, MissingPageIsAnError) {
    DrawTestDocument doc(DrawTestDocument::OnePage(""));
    EXPECT_THROW((void)RenderPdfPage(*doc.draw, 2, 72), std::runtime_error);
}

// Three pages of different colours, each drawing a shared form, so drawing a page late reads
// its page object, content, resources and the form from the file's bytes.
Testing::PdfBuilder ThreePages() {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 >>");
    const char* colours[] = {"1 0 0 rg", "0 1 0 rg", "0 0 1 rg"};
    for (int page = 0; page < 3; ++page) {
        const int self = 3 + 2 * page;
        pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 40 40] /Contents " +
                      std::to_string(self + 1) +
                      " 0 R /Resources << /XObject << /Fm 9 0 R >> >> >>");
        pdf.AddStream("", std::string(colours[page]) + " 0 0 20 40 re f /Fm Do");
    }
    pdf.AddStream("/Type /XObject /Subtype /Form /BBox [0 0 40 40]", "0 g 30 30 5 5 re f");
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

std::vector<std::uint32_t> PixelsOf(C_PDF_Draw& draw, std::int32_t pageNumber) {
    const auto context = RenderPdfPage(draw, pageNumber, 72);
    const auto pixels = context->PremultipliedPixels();
    return {pixels.begin(), pixels.end()};
}

// A document regenerated while it is open (truncated, then written anew in place) keeps
// drawing its pages and reading its objects as they were when it was opened; nothing the
// file's new state holds can fault the process.
TEST(RenderPdfPageTest, FileTruncatedOrRewrittenWhileOpenKeepsItsContent) {
    const Testing::PdfBuilder pdf = ThreePages();
    DrawTestDocument reference(pdf);
    std::vector<std::vector<std::uint32_t>> expected;
    for (std::int32_t page = 1; page <= 3; ++page) {
        expected.push_back(PixelsOf(*reference.draw, page));
    }
    Testing::TempDir dir;
    const std::filesystem::path file = dir / "regenerated.pdf";
    pdf.WriteTo(file);
    C_PDF_Document document(C_PDF_Global_Resources::Factory());
    ASSERT_TRUE(document.Open(file, u"", 0)); // lazy: only page 1 is read now
    C_PDF_Creator creator(document);
    C_PDF_Draw draw(document, creator, nullptr);
    EXPECT_EQ(PixelsOf(draw, 1), expected[0]);

    const auto drawEverything = [&] {
        document.ReloadPageTreeForView(nullptr); // the whole page tree, read now
        ASSERT_EQ(document.pageCount, 3);
        for (std::int32_t page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(PixelsOf(draw, page), expected[static_cast<std::size_t>(page - 1)]);
        }
        for (const S_PDF_XRefEntry& entry : document.Reader()->XRef().SortedEntries()) {
            const auto object =
                document.Resolver().FetchObject(entry.objectNumber, entry.generation);
            EXPECT_FALSE(object->Is(PdfType::Null)) << entry.objectNumber;
        }
    };
    ASSERT_EQ(::truncate(file.c_str(), 0), 0);
    drawEverything();
    Testing::PdfBuilder::OnePageText("a different document").WriteTo(file);
    ASSERT_EQ(::truncate(file.c_str(), 100), 0);
    drawEverything();
}

// Seconds page 1 of one corpus file may take to open and draw at 36 dpi under the sanitizers;
// the largest corpus pages draw in a few seconds there.
constexpr unsigned kSecondsPerCorpusFile = 120;
constexpr int kExitDrawn = 0;
constexpr int kExitRefused = 10; // the file or its page 1 was refused with an error

// Draws page 1 of `file` in a child process under an alarm, so that a crash or a hang is seen
// as such. Gives the child's exit status or -signal.
int DrawFirstPageInChild(const std::filesystem::path& file, const std::string& password) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(kSecondsPerCorpusFile);
        int status = kExitRefused;
        try {
            C_PDF_Document document(C_PDF_Global_Resources::Factory());
            if (document.Open(file, Platform::Utf8ToUtf16Replacing(password), 1)) {
                C_PDF_Creator creator(document);
                C_PDF_Draw draw(document, creator, nullptr);
                (void)RenderPdfPage(draw, 1, 36);
                status = kExitDrawn;
            }
        } catch (const std::exception&) {
            status = kExitRefused;
        }
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Page 1 of every PDF of one corpus folder (the parameter), opened with the user password the
// manifest names, draws; a known gap's refusal fails with an error; never a crash or a hang.
class RenderPdfPageCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RenderPdfPageCorpusTest, FirstPagesDrawOrFailAsTheManifestSays) {
    const auto documents = Testing::CorpusDocumentsIn(GetParam(), {".pdf"});
    if (documents.empty()) {
        GTEST_SKIP() << "no PDF of " << GetParam() << " in a corpus beside the source tree";
    }
    for (const Testing::CorpusDocument& document : documents) {
        SCOPED_TRACE(document.relative);
        const int status = DrawFirstPageInChild(document.path, document.userPassword);
        EXPECT_EQ(status,
                  document.outcome == Testing::CorpusOutcome::Refused ? kExitRefused : kExitDrawn)
            << "status " << status;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus,
                         RenderPdfPageCorpusTest,
                         ::testing::ValuesIn(Testing::CorpusFolderNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return Testing::CorpusFolderCaseName(info.param);
                         });

} // namespace
} // namespace Vantrel::QST
