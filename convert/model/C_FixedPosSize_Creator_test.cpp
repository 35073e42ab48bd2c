/*
 * Checks the page chain through a minimal document and a creator whose pages count themselves in
 * an integer owned by each test. The tests cover page number limits, reuse of an existing page,
 * the tail after a release, and the freeing of short and very long chains. A last test checks that
 * a document's options are separate from the global ones.
 */
#include "convert/model/C_FixedPosSize_Creator.h"

#include "convert/model/C_FixedPosSize_Document.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

class TestDocument final : public C_FixedPosSize_Document {
  public:
    void ReleaseCaches(bool /*force*/) override {}
    C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPage(std::int32_t, std::int32_t) override {
        return nullptr;
    }
    C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPageWithResources(std::int32_t,
                                                                      std::int32_t) override {
        return nullptr;
    }
    bool Open(const std::filesystem::path&, const std::u16string&, std::int32_t) override {
        return true;
    }
};

// Counts its pages so a test sees the chain freed.
class CountedPage final : public S_Minimal_4_Conversion_Page {
  public:
    // The counter is held by reference, so it must outlive every page.
    CountedPage(C_FixedPosSize_Document* document, int& live)
        : S_Minimal_4_Conversion_Page(nullptr, document), live(live) {
        ++live;
    }
    ~CountedPage() override { --live; }

  private:
    int& live;
};

class TestCreator final : public C_FixedPosSize_Creator {
  public:
    TestCreator(C_FixedPosSize_Document* document, int& live)
        : C_FixedPosSize_Creator(document), live(live) {}
    S_Minimal_4_Conversion_Page* GetPage(std::int32_t pageNumber) override {
        // The lambda runs only for a number in range that has no page yet, so the counter shows
        // how many pages were really made.
        return FindOrAppendPage(pageNumber,
                                [this] { return std::make_unique<CountedPage>(document, live); });
    }

  private:
    int& live;
};

TEST(CFixedPosSizeCreatorTest, GetPageMakesEachPageOnceWithinThePageCount) {
    TestDocument document;
    document.pageCount = 3;
    int live = 0;
    // Declared after the document and the counter, so it is destroyed before them, while its pages
    // can still decrement the counter.
    TestCreator creator(&document, live);
    EXPECT_EQ(creator.GetPage(0), nullptr);
    EXPECT_EQ(creator.GetPage(4), nullptr);
    S_Minimal_4_Conversion_Page* second = creator.GetPage(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->pageNumber, 2);
    EXPECT_EQ(second->pageContent->document, &document);
    EXPECT_EQ(second->pageContent->scale[4], 1.0);
    EXPECT_EQ(creator.GetPage(2), second);
    // Page 1 is requested after page 2, so it becomes the tail while the highest number stays 2.
    creator.GetPage(1);
    EXPECT_EQ(creator.highestPageNumber, 2);
    EXPECT_EQ(creator.tail->pageNumber, 1);
    EXPECT_EQ(live, 2);
}

TEST(CFixedPosSizeCreatorTest, ReleaseAndDestructionFreeThePagesAndTheirContents) {
    TestDocument document;
    document.pageCount = 100000;
    int live = 0;
    {
        TestCreator creator(&document, live);
        for (std::int32_t n = 1; n <= 3; ++n) {
            creator.GetPage(n);
        }
        creator.ReleasePage(3);
        EXPECT_EQ(live, 2);
        EXPECT_EQ(creator.tail->pageNumber, 2) << "the tail moves back";
        // Page 3 must be made anew and linked behind page 2, which fails if the release left a
        // stale map entry or tail.
        creator.GetPage(3);
        EXPECT_EQ(creator.head->next->next->pageNumber, 3);
        // Page 7 is within the page count but was never made, so the release finds nothing and the
        // count stays 3.
        creator.ReleasePage(7);
        EXPECT_EQ(live, 3);
    }
    EXPECT_EQ(live, 0);
}

TEST(CFixedPosSizeCreatorTest, ALongChainIsFreedWithoutRecursion) {
    TestDocument document;
    document.pageCount = 100000;
    int live = 0;
    {
        TestCreator creator(&document, live);
        // With this many pages, a destructor call nested per page could exhaust the stack.
        for (std::int32_t n = 1; n <= 100000; ++n) {
            creator.GetPage(n);
        }
        EXPECT_EQ(creator.GetPage(99999)->pageNumber, 99999);
    }
    EXPECT_EQ(live, 0);
}

TEST(CFixedPosSizeCreatorTest, DocumentsWorkOnACopyOfTheUsersOptions) {
    // Set before the documents are built, because the last check expects a new document to start
    // with the current global value.
    g_conversionOptions.OCR_mode = 2;
    TestDocument document;
    document.options.OCR_mode = 1;
    EXPECT_EQ(g_conversionOptions.OCR_mode, 2) << "a document never changes the user's setting";
    TestDocument later;
    EXPECT_EQ(later.options.OCR_mode, 2);
    // Restores the defaults, since the global outlives this test.
    g_conversionOptions = ConversionOptions{};
}

} // namespace

} // namespace Vantrel::QST
