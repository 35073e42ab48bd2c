/*
 * Opens a one-page PDF in a view and holds the bitmap it shows against pdftoppm's drawing of the
 * same file. Each zoom is set as the user would type it, the page is drawn, and the two images are
 * compared first by size and then by pixels within a budget.
 */
#include "app/view/C_PDF_View.h"
#include "app/view/testing/ViewerFixture.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/PdftoppmPage.h"

#include <QImage>

#include <cmath>

namespace Vantrel::QST {
namespace {

using Testing::RgbaOf;

class ViewRenderTest : public Testing::ViewerTest {};

// The page the view shows is the page pdftoppm draws at the view's resolution: text, a filled
// shape and a stroked curve, at three zooms.
TEST_F(ViewRenderTest, TheShownPageMatchesPdftoppmAtTheViewsResolution) {
    const std::filesystem::path file = folder / "render.pdf";
    Testing::PdfBuilder::OnePageContent(
        "0.9 0.2 0.1 rg 72 500 240 120 re f "
        "0 0 0.6 RG 4 w 100 300 m 200 450 300 150 400 300 c S "
        "0 g BT /F1 28 Tf 72 700 Td (Quillstone shows this page) Tj ET "
        "BT /F1 12 Tf 72 660 Td (A second, smaller line of running text.) Tj ET")
        .WriteTo(file);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    // The dpi values in the table rest on this: at 96 dpi, 75% is 72 and 150% is 144.
    ASSERT_EQ(view->Canvas().logicalDpiX(), 96) << "the offscreen screen's resolution";
    struct Zoom {
        const char16_t* text;
        int dpi;
    };
    for (const Zoom zoom : {Zoom{u"100", 96}, Zoom{u"75", 72}, Zoom{u"150", 144}}) {
        view->SetZoomFromText(zoom.text);
        // Draws at the new zoom before PageImage() is read below.
        ASSERT_TRUE(view->EnsurePageDrawn());
        const std::optional<Testing::RgbaImage> peer = Testing::PdftoppmPage(file, 1, zoom.dpi);
        if (!peer) {
            GTEST_SKIP() << "pdftoppm is not available";
        }
        const Testing::RgbaImage ours = RgbaOf(view->PageImage());
        // The sizes must agree exactly; the pixel budget tolerates differences in drawing, not in
        // layout.
        ASSERT_EQ(ours.width, peer->width) << zoom.dpi;
        ASSERT_EQ(ours.height, peer->height) << zoom.dpi;
        const Testing::PageBudgetResult compared =
            Testing::ComparePageWithBudget(ours, *peer, 0.01);
        EXPECT_TRUE(compared.Met()) << zoom.dpi << " dpi: " << compared.Describe();
    }
}

} // namespace
} // namespace Vantrel::QST
