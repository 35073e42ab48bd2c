/*
 * Opens small PDFs built in memory and checks how the document handles lazy and full page trees,
 * pending jumps, too deeply nested annotations and failed opens. FakeView stands in for the
 * viewer: the document calls it, and the tests read its fields back afterwards. Objects are
 * numbered from 1 in the order they are added, so references such as 3 0 R in the dictionaries
 * depend on that order.
 */
#include "pdf/reader/C_PDF_Document.h"

#include "convert/model/ConversionSwitches.h"
#include "convert/model/PageAnnotations.h"
#include "convert/model/ScopedSwitch.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/testing/PageTreeFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Testing::FlatPages;
using Testing::OpenBuilt;
using Testing::PdfBuilder;

// A view on page `current` that records what the document asks of it.
class FakeView final : public IPDF_DocumentView {
  public:
    explicit FakeView(std::int32_t current) : current(current) {}

    [[nodiscard]] std::int32_t CurrentPageNumber() const override { return current; }
    C_Minimal_4_Conversion_PageTreeNode_or_Page* CurrentPageRecord() override { return record; }
    void SetCurrentPageRecord(C_Minimal_4_Conversion_PageTreeNode_or_Page* page) override {
        record = page;
    }
    void SamplePageKinds() override { ++samples; }
    void PendingJumpTarget(std::int32_t& objectNumber, std::int32_t& generation) const override {
        objectNumber = jumpObject;
        generation = jumpGeneration;
    }
    void GoToDestination(std::int32_t pageNumber, std::int32_t kind) override {
        wentTo = pageNumber;
        wentKind = kind;
    }

    std::int32_t current;
    C_Minimal_4_Conversion_PageTreeNode_or_Page* record = nullptr;
    int samples = 0;
    std::int32_t jumpObject = -1;
    std::int32_t jumpGeneration = -1;
    // -1 can stand for no jump because UpdateFrameForView passes on page numbers of 1 or more.
    // wentKind starts at 0 so that the -1 sent with a jump shows.
    std::int32_t wentTo = -1;
    std::int32_t wentKind = 0;
};

TEST(CPDFDocumentTest, LazyTreeKeepsCountAndRebuildMovesAnalysisData) {
    const auto document = OpenBuilt(FlatPages("3 0 R 4 0 R 5 0 R", 3, 3), false);
    EXPECT_EQ(document->pageCount, 3);
    EXPECT_EQ(document->PageTree()->PagesBuilt(), 1);
    EXPECT_EQ(document->GetPage(2, 0), nullptr);
    EXPECT_EQ(document->pageCount, 3) << "a page not built yet must not shorten the document";

    C_PDF_PageTreeNode_or_Page* first = document->GetPage(1, 0);
    ASSERT_TRUE(first->SetRowLines({10, 20}));
    first->columnTemplates.emplace_back();
    // The reload destroys the old tree, so first dangles from here on and the page has to be
    // fetched again.
    document->ReloadPageTreeForView(nullptr);
    EXPECT_EQ(document->PageTree()->PagesBuilt(), 3);
    const C_PDF_PageTreeNode_or_Page* rebuilt = document->GetPage(1, 0);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->rowLines, (std::vector<std::int32_t>{10, 20}));
    EXPECT_EQ(rebuilt->columnTemplates.size(), 1U);
    ASSERT_NE(document->GetPage(3, 0), nullptr);
    EXPECT_EQ(document->GetPage(3, 0)->width, 102);
}

// A page whose annotation list nests fifty thousand levels, in the page object itself or in an
// object of its own: the list is dropped with a warning, and the page and its contents stay.
TEST(CPDFDocumentTest, ATooDeepAnnotationListCostsThePageNothing) {
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    for (const bool inPageObject : {true, false}) {
        SCOPED_TRACE(inPageObject);
        PdfBuilder pdf;
        pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                      "/Annots " +
                      (inPageObject ? deep : std::string("5 0 R")) + " >>");
        pdf.AddStream("", "BT /F1 12 Tf 10 10 Td (kept) Tj ET");
        // Object 5 is added in both rounds; when the list sits in the page object it is an
        // unreferenced null, so the two files number their objects alike.
        pdf.AddObject(inPageObject ? std::string("null") : deep);
        const auto document = OpenBuilt(pdf);
        C_PDF_PageTreeNode_or_Page* page = document->GetPageWithResources(1, 1);
        ASSERT_NE(page, nullptr);
        const std::span<const std::uint8_t> contents = page->Contents();
        EXPECT_NE(std::string(contents.begin(), contents.end()).find("(kept) Tj"),
                  std::string::npos);
        // Dropping the nested array leaves an empty list object, not a null pointer.
        ASSERT_NE(page->annotations, nullptr);
        EXPECT_EQ(page->annotations->LinkCount(), 0);
        const auto& warnings = document->Reader()->Warnings().Texts();
        EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
            return w.find("nested deeper than") != std::string::npos;
        }));
    }
}

TEST(CPDFDocumentTest, ReloadHandsTheViewItsNewPageRecord) {
    const auto document = OpenBuilt(FlatPages("3 0 R 4 0 R 5 0 R", 3, 3), false);
    FakeView view(1);
    // The view starts with a record of the old tree, which the reload destroys; the comparison
    // below holds because SetCurrentPageRecord replaced it.
    view.record = document->GetPage(1, 0);
    document->ReloadPageTreeForView(&view);
    EXPECT_EQ(view.record, document->GetPage(1, 0));
    EXPECT_EQ(view.samples, 1);
    // The tree is full by now, so this call returns early: samples goes from 1 to 2 while the
    // generation stays at 1.
    document->ReloadPageTreeForView(&view);
    EXPECT_EQ(view.samples, 2) << "a full tree only samples the page kinds";
    EXPECT_EQ(document->PageTreeGeneration(), 1U);
}

TEST(CPDFDocumentTest, UpdateFrameCompletesAPendingJump) {
    const auto document = OpenBuilt(FlatPages("3 0 R 4 0 R 5 0 R", 3, 3));
    FakeView view(1);
    // The kids are objects 3, 4 and 5, so object 5 with generation 0 is page 3.
    view.jumpObject = 5;
    view.jumpGeneration = 0;
    document->UpdateFrameForView(view);
    EXPECT_EQ(view.wentTo, -1) << "no jump pending";
    // The call above returned at the flag check without asking the view for its target; with the
    // flag set, the same target is now looked up.
    const ScopedSwitch<bool> pending(g_bPendingJump, true);
    document->UpdateFrameForView(view);
    EXPECT_EQ(view.wentTo, 3);
    EXPECT_EQ(view.wentKind, -1);
    EXPECT_FALSE(g_bPendingJump);
}

TEST(CPDFDocumentTest, OpenFailures) {
    C_PDF_Document missing;
    // An unreadable file gives false without an exception, unlike the missing catalog below, which
    // throws.
    EXPECT_FALSE(missing.Open("/nonexistent/quillstone.pdf", u"", 0));

    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
    // The file holds a single object, so the reference to object 9 resolves to Null and is
    // reported as a missing object rather than as damage.
    pdf.SetTrailer("/Root 9 0 R");
    try {
        (void)OpenBuilt(pdf);
        ADD_FAILURE() << "no exception";
    } catch (const C_PDF_Exception& e) {
        EXPECT_EQ(e.Code(), C_PDF_Exception::kObjectNotFound);
    }
}

} // namespace
} // namespace Vantrel::QST
