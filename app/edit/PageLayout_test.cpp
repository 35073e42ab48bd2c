// Resize and overlap of pages over the editing library, the units of the edit dialogs and the
// paper sizes they offer, checked with qpdf --json, pdftotext and pdftoppm.
#include "app/edit/EditFlow.h"
#include "app/edit/MeasureUnits.h"
#include "app/edit/PageOverlay.h"
#include "app/edit/PageResize.h"
#include "app/edit/PaperSizes.h"
#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/testing/ViewerFixture.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

namespace T = Testing::PdfEdit;

// Reads the page's own /MediaBox entry from qpdf's JSON as plain numbers. The index counts from 0,
// so page 2 of the document is index 1, unlike the page numbers given to the edits and to PdfText.
std::vector<double> MediaBoxOf(const std::filesystem::path& file, std::size_t index) {
    const JSON json = T::QpdfJson(file);
    return T::NumbersOf(json, T::Get(T::PageDictionary(json, index), "/MediaBox"));
}

// The count comes from qpdf's "pages" array, so it does not depend on the library whose edits are
// being tested.
std::size_t PageCountOf(const std::filesystem::path& file) {
    return T::ArraySize(T::Get(T::QpdfJson(file), "pages"));
}

// Units are numbered 0 for points, 1 for millimetres and 2 for inches; ConvertUnits takes the
// source unit, the target unit and the value. 8.5 inches are 8.5 * 72 = 612 points.
TEST(MeasureUnitsTest, UnitsConvertThroughInchesAndPapersKeepTheirOwnColumns) {
    EXPECT_DOUBLE_EQ(ConvertUnits(0, 1, 72), 25.4);
    EXPECT_DOUBLE_EQ(ConvertUnits(2, 0, 8.5), 612);
    EXPECT_DOUBLE_EQ(ConvertUnits(1, 2, 25.4), 1);
    EXPECT_EQ(PaperSizeTable().size(), 37u);
    EXPECT_EQ(PaperSizeTable()[kLetterPaper].name, u"letter");
    EXPECT_EQ(PaperSizeTable()[36].name, u"c6");
    // The last two cases are out of range: row 99 falls back to row 0 (custom) and unit 7 falls
    // back to points. The A4 row expects 595 points beside 210 mm, although 210 / 25.4 * 72 is
    // about 595.28, because the columns are read from the table and not converted into one
    // another.
    struct PaperCase {
        int row;
        int unit;
        std::pair<double, double> size;
    } papers[] = {{4, 0, {612, 792}},  {4, 1, {216, 279}},   {4, 2, {8.5, 11}},
                  {15, 0, {595, 842}}, {15, 1, {210, 297}},  {23, 2, {39.4, 55.7}},
                  {0, 0, {1224, 792}}, {99, 0, {1224, 792}}, {4, 7, {612, 792}}};
    for (const PaperCase& paper : papers) {
        EXPECT_EQ(GetPaperSize(paper.row, paper.unit), paper.size)
            << paper.row << " " << paper.unit;
    }
}

TEST(PageResizeTest, TheTargetSizeAndTheContentSizeFollowTheChoices) {
    EXPECT_EQ(TargetPageSize(612, 792, 2), (std::pair<double, double>{792, 612}));
    EXPECT_EQ(TargetPageSize(800, 600, 1), (std::pair<double, double>{600, 800}));
    EXPECT_EQ(TargetPageSize(800, 600, 0), (std::pair<double, double>{800, 600}));
    const std::pair<double, double> a4{595, 842};
    // The width is the tighter side: 595 / 612 is about 0.97 and 842 / 792 about 1.06. The content
    // therefore fills the width and its height becomes 792 * 595 / 612, about 770.
    const auto [w, h] = ContentSize(a4, 612, 792, ContentScaling::Proportional);
    EXPECT_DOUBLE_EQ(w, 595);
    EXPECT_NEAR(h, 770, 0.5);
    EXPECT_EQ(ContentSize(a4, 612, 792, ContentScaling::Stretch), a4);
    // Original does not shrink content that is larger than the page.
    EXPECT_EQ(ContentSize({300, 300}, 612, 792, ContentScaling::Original),
              (std::pair<double, double>{612, 792}));
}

// Runs the edits on a real file through ApplyDocumentEdit, so the files that are checked come from
// the same path an edit takes in the document. The member order matters: doc is given a pointer to
// library, so library must be built before it and destroyed after it.
class PageLayoutTest : public ::testing::Test {
  protected:
    // ASSERT_TRUE needs a void function and returns from Open only; the test that called it runs
    // on.
    void Open(int pages) {
        const std::filesystem::path file = folder / "doc.pdf";
        Testing::WriteNumberedPdf(file, pages);
        ASSERT_TRUE(doc.OnOpenDocument(file));
    }
    S_EditResult Edit(const DocumentEdit& edit) { return ApplyDocumentEdit(doc, edit); }

    Testing::TempDir folder;
    PdfEditLibrary library;
    C_PDF_Doc doc{&library, {}};
};

TEST_F(PageLayoutTest, ResizedPagesGetTheNewSizeAndKeepTheirPlaceAndContent) {
    Open(3);
    ASSERT_TRUE(Edit([](PdfEditLibrary& lib, int id) {
                    return ResizePageList(lib, id, {2}, {595, 842}, ContentScaling::Proportional);
                }).done);
    const std::filesystem::path& file = doc.CurrentFile();
    EXPECT_TRUE(T::QpdfCheckPasses(file));
    // Each resize inserts a blank page and takes the old one out as a capture, so an unchanged
    // count shows that both halves took place.
    ASSERT_EQ(PageCountOf(file), 3u);
    EXPECT_EQ(MediaBoxOf(file, 1), (std::vector<double>{0, 0, 595, 842}));
    EXPECT_EQ(MediaBoxOf(file, 0), (std::vector<double>{0, 0, 612, 792}));
    for (int page = 1; page <= 3; ++page) {
        EXPECT_NE(T::PdfText(file, page, page).find("Page " + std::to_string(page)),
                  std::string::npos)
            << page;
    }
    // The old content is drawn from the top-left corner at 595/612 of its size: the box at
    // (72, 72) from the bottom of the letter page ends 720 points down, 700 on the new page.
    const T::InkBox plain = T::PageInk(file, 1, 72);
    // Page 1 was not in the list, so its ink serves as the measure for page 2.
    const T::InkBox resized = T::PageInk(file, 2, 72);
    EXPECT_NEAR(resized.bottom, plain.bottom * 595.0 / 612.0, 3) << plain.bottom;
    EXPECT_NEAR(resized.left, plain.left * 595.0 / 612.0, 3) << plain.left;

    // Landscape letter for every page: the pages turn, the count stays.
    ASSERT_TRUE(Edit([](PdfEditLibrary& lib, int id) {
                    // Page 2 enters this edit as 595 x 842 and the others as 612 x 792.
                    // TargetPageSize turns the letter sides into 792 x 612, and all three pages
                    // must end up alike.
                    return ResizePageList(lib, id, {1, 2, 3}, TargetPageSize(612, 792, 2),
                                          ContentScaling::Stretch);
                }).done);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(MediaBoxOf(doc.CurrentFile(), index), (std::vector<double>{0, 0, 792, 612}));
    }
    // The unit must be points again once the edits are over.
    EXPECT_EQ(library.Unit(), Platform::PdfEdit::MeasureUnit::Points);
}

TEST_F(PageLayoutTest, AnOverlappedPageIsDrawnAtItsOwnSizeOnTheChosenPagesOnly) {
    Open(4);
    const std::filesystem::path source = folder / "source.pdf";
    T::WritePagesPdf(source, 5, 200, 100);
    // Page 3 of the source, fully opaque and over the content.
    const S_OverlaySource overlay{source, 3, 100, false};
    ASSERT_TRUE(Edit([&](PdfEditLibrary& lib, int id) {
                    return OverlayPageList(lib, id, {1, 3}, overlay);
                }).done);
    const std::filesystem::path& file = doc.CurrentFile();
    EXPECT_TRUE(T::QpdfCheckPasses(file));
    // The merge brings in five pages, the capture takes one out and the deletion removes the other
    // four: 4 + 5 - 1 - 4 = 4.
    ASSERT_EQ(PageCountOf(file), 4u);
    for (const int page : {1, 3}) {
        const std::string text = T::PdfText(file, page, page);
        EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << text;
        // On page 3 both searches look for the same text, so it is the ink check below that shows
        // the stamp there; on page 1 the two texts differ.
        EXPECT_NE(text.find("Page 3"), std::string::npos) << text;
        // The grey source page covers the top-left 200 x 100 points.
        const T::InkBox ink = T::PageInk(file, page, 72);
        EXPECT_EQ(ink.left, 0);
        EXPECT_EQ(ink.top, 0);
    }
    EXPECT_EQ(T::PdfText(file, 2, 2).find("Page 3"), std::string::npos);
    EXPECT_GT(T::PageInk(file, 2, 72).top, 0);

    // The source's last page is accepted. At darkness 30 its grey ground fades to almost white
    // (not ink for pdftoppm), its black text stays readable.
    const std::int32_t slot = doc.Snapshots()->CurrentSlot();
    ASSERT_TRUE(Edit([&](PdfEditLibrary& lib, int id) {
                    return OverlayPageList(lib, id, {2}, {source, 5, 30, false});
                }).done);
    EXPECT_NE(T::PdfText(doc.CurrentFile(), 2, 2).find("Page 5"), std::string::npos);
    EXPECT_GT(T::PageInk(doc.CurrentFile(), 2, 72).left, 0);
    // Beneath the content: drawn too, and the document keeps its pages.
    ASSERT_TRUE(Edit([&](PdfEditLibrary& lib, int id) {
                    return OverlayPageList(lib, id, {4}, {source, 1, 100, true});
                }).done);
    // The grey source page reaches the left edge, so ink at 0 shows that it was drawn although it
    // lies beneath the content.
    EXPECT_EQ(T::PageInk(doc.CurrentFile(), 4, 72).left, 0);
    // One page more than the source has is refused with nothing changed.
    const S_EditResult refused = Edit([&](PdfEditLibrary& lib, int id) {
        return OverlayPageList(lib, id, {2}, {source, 6, 100, false});
    });
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.reason, u"Source page number 6 does not exist in the source file!");
    EXPECT_EQ(doc.Snapshots()->CurrentSlot(), slot + 2);
    const S_EditResult missing = Edit([&](PdfEditLibrary& lib, int id) {
        return OverlayPageList(lib, id, {2}, {folder / "none.pdf", 1, 100, false});
    });
    // Only a part of the text is compared, because this message passes through WithLibraryReason,
    // while the page number error above is built whole in OverlayPageList.
    EXPECT_NE(missing.reason.find(u"Unable to load the source file!"), std::u16string::npos);
    EXPECT_EQ(PageCountOf(doc.CurrentFile()), 4u);
    EXPECT_EQ(OverlayTransparency(100), 0);
    EXPECT_EQ(OverlayTransparency(30), 70);
    EXPECT_EQ(OverlayTransparency(0), 100);
}

} // namespace
} // namespace Vantrel::QST
