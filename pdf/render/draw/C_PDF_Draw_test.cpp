#include "pdf/render/draw/C_PDF_Draw.h"

#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/render/draw/RenderPdfPage.h"
#include "pdf/render/draw/testing/DrawTestDocument.h"
#include "platform/gfx/Region.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace Vantrel::QST {
namespace {

using namespace Platform::Gfx;
using Testing::DrawTestDocument;

// A 100 x 100 pt page begun at 72 dpi (one pixel per point) so operators can be run one by one
// and the Graphics looked at between them.
class BegunPage {
  public:
    explicit BegunPage(std::string_view pageContent = "")
        : doc(DrawTestDocument::OnePage(pageContent)),
          dc(*Platform::Gfx::DeviceContext::CreatePixels(100, 100)) {
        doc.draw->BeginPage(
            1, 0, dc,
            {.glyphResolution = 72, .height = 2000, .width = 2000, .resolutionFactor = 0.05});
    }
    ~BegunPage() { doc.draw->FinishPage(); }

    void Run(std::string_view content) {
        for (const auto& op : doc.Parse(content)) {
            doc.draw->ExecuteOperator(op);
        }
    }
    [[nodiscard]] int ClipScans() const {
        Region clip;
        EXPECT_EQ(doc.draw->graphics->GetClip(clip), Status::Ok);
        return clip.GetRegionScansCount(doc.draw->graphics->GetTransform());
    }

    DrawTestDocument doc;
    Platform::Gfx::DeviceContext dc;
};

TEST(CPDFDrawTest, SaveConcatRestoreGivesTheTransformBackExactly) {
    BegunPage page;
    C_PDF_Draw& draw = *page.doc.draw;
    const Matrix before = draw.graphics->GetTransform();
    const auto ctmBefore = draw.state->ctm;
    page.Run("q 0.5 0 0 0.5 3 7 cm 0.3 0.1 -0.1 0.3 1 1 cm 0.5 0 0 0.5 0 0 cm");
    EXPECT_NE(draw.graphics->GetTransform(), before);
    page.Run("Q");
    EXPECT_EQ(draw.graphics->GetTransform(), before);
    EXPECT_EQ(draw.state->ctm, ctmBefore);
    // A "Q" without its "q" is ignored.
    page.Run("Q Q");
    EXPECT_EQ(draw.graphics->GetTransform(), before);
}

struct ClipCase {
    const char* name;
    const char* content;
    int minScans;
    int maxScans;
};

// Device scans of the clip after "W n": one per rectangle band, one per row span of a circle.
constexpr ClipCase kClipCases[] = {
    {"Rectangle", "10 10 50 30 re W n", 1, 1},
    {"TwoRectangles", "10 10 20 20 re 50 50 20 20 re W n", 2, 2},
    {"Circle",
     "70 50 m 70 61.05 61.05 70 50 70 c 38.95 70 30 61.05 30 50 c 30 38.95 38.95 30 50 30 c "
     "61.05 30 70 38.95 70 50 c W n",
     20, 40},
};

TEST(CPDFDrawTest, ClipRegionScans) {
    for (const auto& c : kClipCases) {
        SCOPED_TRACE(c.name);
        BegunPage page;
        EXPECT_EQ(page.ClipScans(), 1);
        page.Run(c.content);
        const int scans = page.ClipScans();
        EXPECT_GE(scans, c.minScans);
        EXPECT_LE(scans, c.maxScans);
        // The clip goes with "Q".
        page.Run("q 0 0 5 5 re W n Q");
        EXPECT_EQ(page.ClipScans(), scans);
    }
}

TEST(CPDFDrawTest, ClipAppliesAfterThePathThatSetsIt) {
    BegunPage page;
    page.Run("0 0 1 rg 0 0 50 50 re W f 0 0 100 100 re f");
    EXPECT_EQ(page.ClipScans(), 1);
    EXPECT_EQ(page.dc.GetPixel(25, 75), 0xFF0000FFU); // inside the clip
    EXPECT_EQ(page.dc.GetPixel(75, 25), 0xFFFFFFFFU); // outside: the second fill is clipped
}

// Pixel at PDF point (x, y) of a 100 pt page rendered at 72 dpi.
Argb PixelAt(const DeviceContext& dc, int x, int y) {
    return dc.GetPixel(x, 99 - y);
}

std::unique_ptr<DeviceContext> Render(const Testing::PdfBuilder& pdf) {
    DrawTestDocument doc(pdf);
    return RenderPdfPage(*doc.draw, 1, 72);
}

TEST(CPDFDrawTest, FormContentCannotPopThePageStates) {
    const auto dc = Render(DrawTestDocument::OnePage(
        "q 2 0 0 2 0 0 cm /Fm Do 0 0 10 10 re f Q",
        "/MediaBox [0 0 100 100] /Resources << /XObject << /Fm 5 0 R >> >>",
        {"<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Length 3 >>\nstream\nQ Q\n"
         "endstream"}));
    EXPECT_EQ(PixelAt(*dc, 15, 15), 0xFF000000U);
}

// Forms that draw themselves, and chains deeper than the nesting limit, end; the forms within
// the limit draw.
TEST(CPDFDrawTest, FormNestingIsBounded) {
    const int limit = S_PDF_Limits{}.maxFormNesting;
    std::vector<std::string> forms;
    for (int i = 0; i < limit + 1; ++i) {
        const int number = 5 + i;
        const std::string body = std::to_string(i) + " 0 1 1 re f /N Do";
        forms.push_back("<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << "
                        "/XObject << /N " +
                        std::to_string(number + 1 < 5 + limit + 1 ? number + 1 : number) +
                        " 0 R >> >> /Length " + std::to_string(body.size()) + " >>\nstream\n" +
                        body + "\nendstream");
    }
    const auto dc = Render(DrawTestDocument::OnePage(
        "/N Do", "/MediaBox [0 0 100 100] /Resources << /XObject << /N 5 0 R >> >>", forms));
    EXPECT_EQ(PixelAt(*dc, limit - 1, 0), 0xFF000000U);
    EXPECT_EQ(PixelAt(*dc, limit, 0), 0xFFFFFFFFU);
}

// The renderer's caches, failing once with a standard exception when the CMYK device space is
// asked for: an operator inside a form then throws, as one that runs out of memory would.
class FailingOnceCaches final : public C_PDF_Global_Resources {
  public:
    using C_PDF_Global_Resources::C_PDF_Global_Resources;

    S_PDF_CachedResource* DeviceColorSpace(DeviceSpace space) override {
        if (space == DeviceSpace::CMYK && armed) {
            armed = false;
            throw std::length_error("vector::reserve");
        }
        return C_PDF_Global_Resources::DeviceColorSpace(space);
    }

    bool armed = true;
};

// A standard exception inside a form leaves the page as the document's failure, naming the
// page; the form's nesting depth, cycle guard and saved states are given back, so the page
// and the same form draw correctly afterwards.
TEST(CPDFDrawTest, FormThatThrowsLeavesTheDrawerUsable) {
    const Testing::PdfBuilder pdf = DrawTestDocument::OnePage(
        "q 1 0 0 rg 0 0 50 100 re f /Fm Do Q 0 0 1 rg 50 0 50 50 re f",
        "/MediaBox [0 0 100 100] /Resources << /XObject << /Fm 5 0 R >> >>",
        {"<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Length 26 >>\nstream\n"
         "0 0 0 1 k 60 60 30 30 re f\nendstream"});
    const auto expected = Render(pdf);
    ASSERT_EQ(PixelAt(*expected, 75, 75), 0xFF000000U); // the form's square

    FailingOnceCaches* caches = nullptr;
    C_PDF_Document document([&caches](C_PDF_ObjectResolver& resolver, C_PDF_Document& doc) {
        auto made = std::make_unique<FailingOnceCaches>(resolver, doc);
        caches = made.get();
        return made;
    });
    document.OpenMemory(pdf.Build(), u"", true);
    C_PDF_Creator creator(document);
    C_PDF_Draw draw(document, creator, nullptr);
    try {
        (void)RenderPdfPage(draw, 1, 72);
        ADD_FAILURE() << "the failing operator did not stop the page";
    } catch (const C_PDF_Exception& e) {
        EXPECT_EQ(e.Code(), C_PDF_Exception::kDamagedDocument);
        EXPECT_EQ(std::string(e.what()), "page 1 cannot be drawn: vector::reserve");
    }
    ASSERT_FALSE(caches->armed);
    EXPECT_EQ(draw.formDepth, 0);
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        const auto dc = RenderPdfPage(draw, 1, 72);
        for (const auto& [x, y] : {std::pair{25, 25}, {75, 75}, {75, 25}, {75, 55}}) {
            EXPECT_EQ(PixelAt(*dc, x, y), PixelAt(*expected, x, y)) << x << "," << y;
        }
    }
}

TEST(CPDFDrawTest, ColourOperatorsAndAlpha) {
    BegunPage page;
    C_PDF_Draw& draw = *page.doc.draw;
    page.Run("1 g");
    EXPECT_EQ(draw.state->fillColour, 0xFFFFFFFFU);
    page.Run("1 0 0 rg");
    EXPECT_EQ(draw.state->fillColour, 0xFFFF0000U);
    page.Run("1 0 0 0 k");
    EXPECT_EQ(draw.state->fillColour, 0xFF00FFFFU);
    page.Run("0.7 0 0 0.5 K");
    EXPECT_EQ(draw.state->strokeColour & 0x00FF0000U, 0U);
    page.Run("/DeviceRGB cs 0 0 1 sc");
    EXPECT_EQ(draw.state->fillColour, 0xFF0000FFU);
}

} // namespace
} // namespace Vantrel::QST
