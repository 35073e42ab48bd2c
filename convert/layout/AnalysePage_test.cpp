/*
 * Checks the order of the page analysis and its repeatability. A fake document hands out a page,
 * and a fake OCR source swaps the page's items for one word, so the line histogram shows which
 * items were analysed. The OCR source is installed globally for the length of a test, and the same
 * set-up without a document shows that it is then left out.
 */
#include "convert/layout/AnalysePage.h"

#include "convert/layout/AlignmentHistograms.h"
#include "convert/layout/PageHistograms.h"
#include "convert/layout/testing/LayoutFixture.h"
#include "convert/model/OcrHook.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddSelectedItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TestPage;

// An OCR source that replaces the page's items by one recognised word.
class ReplacingHook final : public IOcrHook {
  public:
    std::int32_t OcrPage(C_FixedPosSize_Document* document,
                         S_FixedPosSize_PageContent& content,
                         C_Minimal_4_Conversion_PageTreeNode_or_Page* page) override {
        // The arguments are recorded so that the test can tell whether the call came and with
        // which objects.
        seenDocument = document;
        seenPage = page;
        S_FixedPosSize_PageContent recognised = MakePageContent();
        AddSelectedItems(recognised, {{u"Recognised", 10.0F, 50.0F}});
        // The word is built in a page content of its own and then takes the place of the drawn
        // items.
        content.ReplaceItemsFrom(recognised);
        return 1;
    }
    C_FixedPosSize_Document* seenDocument = nullptr;
    C_Minimal_4_Conversion_PageTreeNode_or_Page* seenPage = nullptr;
};

// A document that hands out one page object and remembers which pages were asked for.
class PagedDocument final : public C_FixedPosSize_Document {
  public:
    void ReleaseCaches(bool /*force*/) override {}
    C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPage(std::int32_t number,
                                                         std::int32_t /*flag*/) override {
        // Recording the number shows both how often a page was requested and that the number
        // arrives unchanged.
        askedPages.push_back(number);
        return page;
    }
    C_Minimal_4_Conversion_PageTreeNode_or_Page*
    GetPageWithResources(std::int32_t /*number*/, std::int32_t /*flag*/) override {
        return page;
    }
    bool Open(const std::filesystem::path& /*path*/,
              const std::u16string& /*password*/,
              std::int32_t /*flag*/) override {
        return true;
    }

    C_Minimal_4_Conversion_PageTreeNode_or_Page* page = nullptr;
    std::vector<std::int32_t> askedPages;
};

// Clears the global pointer on leaving the scope. It must be declared after the hook, so that it
// is destroyed first and the pointer never outlives its object.
struct InstalledHook {
    explicit InstalledHook(IOcrHook& hook) { SetOcrHook(&hook); }
    ~InstalledHook() { SetOcrHook(nullptr); }
};

TEST(AnalysePageTest, RecognisesThePageFirstWhenGivenADocument) {
    ReplacingHook hook;
    const InstalledHook installed(hook);
    PagedDocument document;
    TestPage pageObject;
    document.page = &pageObject;
    S_FixedPosSize_PageContent page = MakePageContent();
    // The two drawn items sit at different heights, 100 and 300, and would give two line bins if
    // they were analysed.
    AddSelectedItems(page, {{u"Drawn", 10.0F, 100.0F}, {u"text", 100.0F, 300.0F}});
    AnalysePage(page, 3, &document);
    EXPECT_EQ(document.askedPages, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(hook.seenDocument, &document);
    EXPECT_EQ(hook.seenPage, &pageObject);
    ASSERT_NE(LineHistogramOf(page), nullptr);
    ASSERT_EQ(LineHistogramOf(page)->BinCount(), 1U) << "the recognised word alone";
    // The only bin has the key 50, the height of the recognised word, so OCR ran before the lines
    // were counted.
    EXPECT_EQ(LineHistogramOf(page)->bins.begin()->first, 50);
}

TEST(AnalysePageTest, WithoutADocumentAnalysesTheItemsAsTheyAre) {
    ReplacingHook hook;
    const InstalledHook installed(hook);
    S_FixedPosSize_PageContent page = MakePageContent();
    AddSelectedItems(page, {{u"Alpha", 10.0F, 100.0F}, {u"Beta", 150.0F, 100.0F}});
    AnalysePage(page, 1, nullptr);
    // The source is installed, yet without a document it is never called.
    EXPECT_EQ(hook.seenDocument, nullptr);
    // Both items share the height 100 and so fall into one bin.
    EXPECT_EQ(LineHistogramOf(page)->BinCount(), 1U);
    ASSERT_NE(AlignmentHistogramsOf(page, 0), nullptr);

    // Analysing again starts from fresh histograms.
    page.items->selected = 0;
    // With both items deselected, a second analysis has nothing to count, so any bin left would
    // come from the first run.
    page.items->next->selected = 0;
    AnalysePage(page, 1, nullptr);
    // The line histogram is still there but empty, while the column histograms are gone
    // altogether.
    EXPECT_EQ(LineHistogramOf(page)->BinCount(), 0U);
    EXPECT_EQ(AlignmentHistogramsOf(page, 0), nullptr);
}

} // namespace

} // namespace Vantrel::QST
