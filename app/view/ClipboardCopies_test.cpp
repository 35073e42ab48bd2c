#include "app/view/ClipboardCopies.h"

#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/testing/ViewerFixture.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/PdftoppmPage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace Vantrel::QST {
namespace {

using Testing::RgbaOf;

class ClipboardCopiesTest : public Testing::ViewerTest {};

// The rectangle's pixels at 300 dpi: the rectangle's size, and what pdftoppm draws there at
// the same resolution; only the last rectangle of the selection is on the clipboard.
TEST_F(ClipboardCopiesTest, CopyAsImageGivesTheRectanglesPixelsAsThePageIsDrawn) {
    const std::filesystem::path file = folder / "picture.pdf";
    Testing::PdfBuilder::OnePageContent(
        "0.9 0.2 0.1 rg 72 500 240 120 re f 0 0 0.6 RG 4 w 100 450 m 300 700 l S "
        "0 g BT /F1 28 Tf 90 560 Td (Copied area) Tj ET")
        .WriteTo(file);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    C_ViewSelection& selection = view->Doc().Selection();
    // Display points, y down: the red box and the text on it (page top 792).
    ASSERT_TRUE(selection.AddArea(1, C_ViewSelection::Kind::Rectangle, {10, 10, 40, 40}));
    ASSERT_TRUE(selection.AddArea(1, C_ViewSelection::Kind::Rectangle, {60, 150, 330, 310}));
    responder.Answer(QStringLiteral("ok"));
    ASSERT_TRUE(view->OnCopyAsImage());
    EXPECT_NE(LastDialogText().find("Selected Area has been Copied"), std::string::npos)
        << LastDialogText();
    const QImage copied = QGuiApplication::clipboard()->image();
    // 270 x 160 points at 300 / 72 pixels a point: from pixel 250 to 1375, 625 to 1291.
    ASSERT_EQ(copied.width(), 1375 - 250);
    ASSERT_EQ(copied.height(), 1291 - 625);
    const std::optional<Testing::RgbaImage> page = Testing::PdftoppmPage(file, 1, 300);
    if (!page) {
        GTEST_SKIP() << "pdftoppm is not available";
    }
    Testing::RgbaImage peer;
    peer.width = copied.width();
    peer.height = copied.height();
    for (int y = 0; y < peer.height; ++y) {
        const auto row =
            page->rgba.begin() + (static_cast<std::ptrdiff_t>(y + 625) * page->width + 250) * 4;
        peer.rgba.insert(peer.rgba.end(), row, row + peer.width * 4);
    }
    const Testing::PageBudgetResult compared =
        Testing::ComparePageWithBudget(RgbaOf(copied), peer, 0.01);
    EXPECT_TRUE(compared.Met()) << compared.Describe();
}

// Nothing to copy is told, and the clipboard keeps what it held; whole pages are no
// rectangle.
TEST_F(ClipboardCopiesTest, CopyAsImageWithoutARectangleCopiesNothing) {
    const std::filesystem::path file = folder / "plain.pdf";
    Testing::PdfBuilder::OnePageText("Nothing selected").WriteTo(file);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    view->Doc().Selection().SelectAllPages(1);
    responder.Answer(QStringLiteral("ok"));
    EXPECT_FALSE(view->OnCopyAsImage());
    EXPECT_NE(LastDialogText().find("Nothing was"), std::string::npos);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// 300 dpi for a letter page (2550 x 3300); a page beyond the bounds drawn smaller, down to a
// floor; pages without width or height refused before anything divides by them.
// The selection tools: Select Table turns bands into rectangles and back, Select Text gives
// bands, and the Snapshot tool copies the next rectangle dragged and gives back the tool before.
TEST_F(ClipboardCopiesTest, TheSnapshotToolCopiesOneRectangleAndGivesTheToolBack) {
    const std::filesystem::path file = folder / "picture.pdf";
    Testing::PdfBuilder::OnePageContent("0.9 0.2 0.1 rg 72 500 240 120 re f").WriteTo(file);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->EnsurePageDrawn());
    C_PDF_Doc& doc = view->Doc();
    EXPECT_EQ(doc.SelectionKind(), C_ViewSelection::Kind::Band);
    view->OnSelectTableTool();
    EXPECT_EQ(doc.SelectionKind(), C_ViewSelection::Kind::Rectangle);
    view->OnSelectTableTool();
    EXPECT_EQ(doc.SelectionKind(), C_ViewSelection::Kind::Band);
    view->OnSnapshotTool();
    EXPECT_TRUE(view->SnapshotPending());
    EXPECT_EQ(doc.SelectionKind(), C_ViewSelection::Kind::Rectangle);
    // 100 x 50 points of the red box, at 300 dpi.
    const QRectF box = view->CanvasRectOf(S_PageRect{100, 200, 200, 250});
    responder.Answer(QStringLiteral("ok"));
    view->BeginSelection(box.topLeft().toPoint());
    view->TrackSelection(box.center().toPoint());
    view->FinishSelection(box.bottomRight().toPoint());
    EXPECT_FALSE(view->SnapshotPending());
    EXPECT_EQ(doc.SelectionKind(), C_ViewSelection::Kind::Band);
    EXPECT_NE(LastDialogText().find("Selected Area has been Copied"), std::string::npos)
        << LastDialogText();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_NEAR(copied.width(), 100 * 300 / 72, 8);
    EXPECT_NEAR(copied.height(), 50 * 300 / 72, 8);
    EXPECT_GT(copied.pixelColor(copied.width() / 2, copied.height() / 2).red(), 200);
    view->OnSelectTableTool();
    view->OnSelectTextTool();
    EXPECT_EQ(doc.SelectionKind(), C_ViewSelection::Kind::Band);
}

TEST(CopyImageScale, KeepsTheBitmapInsideItsBounds) {
    const double full = 300.0 / 72.0;
    EXPECT_DOUBLE_EQ(CopyImageScale(612, 792).value(), full);
    const double wide = CopyImageScale(2000, 792).value();
    EXPECT_LT(wide, full);
    EXPECT_LE(2000 * wide, kCopyImageMaxWidth);
    const double huge = CopyImageScale(14400, 14400).value();
    EXPECT_LE(std::floor(14400 * huge) * std::floor(14400 * huge),
              static_cast<double>(kCopyImageMaxPixels));
    EXPECT_GE(CopyImageScale(1e9, 1e9).value(), full * kCopyImageMinScale * 0.999);
    EXPECT_FALSE(CopyImageScale(0, 792));
    EXPECT_FALSE(CopyImageScale(612, -1));
    EXPECT_FALSE(CopyImageScale(612, std::numeric_limits<double>::quiet_NaN()));
}

} // namespace
} // namespace Vantrel::QST
