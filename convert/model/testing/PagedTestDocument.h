/*
 * Gives tests a document with real page objects and a creator that wraps them as processed pages.
 * The document builds all its pages in the constructor and hands out plain pointers to them by
 * number. The creator asks its document for the page object when it makes a processed page, so the
 * document must still be alive then.
 */
#pragma once

#include "convert/model/C_FixedPosSize_Creator.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/S_Minimal_4_Conversion_Page.h"
#include "convert/model/testing/TestPage.h"

#include <memory>
#include <vector>

namespace Vantrel::Testing {

// A document of `pageCount` page objects of one size (points) and rotation, numbered from 1.
class PagedTestDocument final : public QST::C_FixedPosSize_Document {
  public:
    explicit PagedTestDocument(std::int32_t count,
                               std::int32_t width = 612,
                               std::int32_t height = 792,
                               std::int32_t rotation = 0) {
        pageCount = count;
        // A count of zero or less makes no pages, though pageCount still takes the value given.
        for (std::int32_t number = 1; number <= count; ++number) {
            auto page = std::make_unique<TestPage>();
            page->pageNumber = number;
            page->width = width;
            page->height = height;
            page->rotation = rotation;
            pages.push_back(std::move(page));
        }
    }
    void ReleaseCaches(bool /*force*/) override {}
    QST::C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPage(std::int32_t number,
                                                              std::int32_t /*flag*/) override {
        // Numbers count from 1 and the vector from 0: with three pages, 3 gives pages[2], while 0
        // and 4 give null.
        const bool inRange = number >= 1 && static_cast<std::size_t>(number) <= pages.size();
        return inRange ? pages[static_cast<std::size_t>(number) - 1].get() : nullptr;
    }
    QST::C_Minimal_4_Conversion_PageTreeNode_or_Page*
    GetPageWithResources(std::int32_t number, std::int32_t flag) override {
        return GetPage(number, flag);
    }
    bool Open(const std::filesystem::path&, const std::u16string&, std::int32_t) override {
        return true;
    }

    // Owns the pages; pointers from GetPage stay valid as long as their entry is here.
    std::vector<std::unique_ptr<TestPage>> pages;
};

// A creator whose processed pages have an empty page content for the document's page object.
class PagedTestCreator final : public QST::C_FixedPosSize_Creator {
  public:
    explicit PagedTestCreator(QST::C_FixedPosSize_Document* document)
        : QST::C_FixedPosSize_Creator(document) {}
    QST::S_Minimal_4_Conversion_Page* GetPage(std::int32_t number) override {
        // A number outside the document passes a null page object to the new processed page.
        return FindOrAppendPage(number, [this, number] {
            return std::make_unique<QST::S_Minimal_4_Conversion_Page>(document->GetPage(number, 0),
                                                                      document);
        });
    }
};

} // namespace Vantrel::Testing
