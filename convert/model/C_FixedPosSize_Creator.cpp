/*
 * Keeps processed pages in a singly linked chain owned from the head, with a map from page number
 * to page for lookups. New pages go on at the tail, so the chain follows the order of first
 * request and not the page numbers. The tail and the map hold plain pointers to pages the chain
 * owns, so appending and releasing must update all three together.
 */
#include "convert/model/C_FixedPosSize_Creator.h"

#include "convert/model/C_FixedPosSize_Document.h"

namespace Vantrel::QST {

C_FixedPosSize_Creator::C_FixedPosSize_Creator(C_FixedPosSize_Document* document)
    : document(document) {}

// The head's destructor frees the rest of the chain without recursion.
C_FixedPosSize_Creator::~C_FixedPosSize_Creator() = default;

bool C_FixedPosSize_Creator::InRange(std::int32_t pageNumber) const {
    return document != nullptr && pageNumber >= 1 && pageNumber <= document->pageCount;
}

S_Minimal_4_Conversion_Page*
C_FixedPosSize_Creator::FindProcessedPage(std::int32_t pageNumber) const {
    const auto found = pagesByNumber.find(pageNumber);
    return found == pagesByNumber.end() ? nullptr : found->second;
}

S_Minimal_4_Conversion_Page*
C_FixedPosSize_Creator::Append(std::unique_ptr<S_Minimal_4_Conversion_Page> page,
                               std::int32_t pageNumber) {
    if (!page) {
        return nullptr;
    }
    page->pageNumber = pageNumber;
    S_Minimal_4_Conversion_Page* const raw = page.get();
    if (tail == nullptr) {
        head = std::move(page);
    } else {
        tail->next = std::move(page);
    }
    tail = raw;
    pagesByNumber[pageNumber] = raw;
    // Releasing a page does not lower this mark.
    if (pageNumber > highestPageNumber) {
        highestPageNumber = pageNumber;
    }
    return raw;
}

void C_FixedPosSize_Creator::ReleasePage(std::int32_t pageNumber) {
    std::unique_ptr<S_Minimal_4_Conversion_Page>* link = &head;
    S_Minimal_4_Conversion_Page* before = nullptr;
    while (*link && (*link)->pageNumber != pageNumber) {
        before = link->get();
        link = &(*link)->next;
    }
    if (!*link) {
        return;
    }
    pagesByNumber.erase(pageNumber);
    // The page stays alive until return, so its successor can move into the link: releasing 2 from
    // 1, 2, 3 joins 1 to 3.
    std::unique_ptr<S_Minimal_4_Conversion_Page> released = std::move(*link);
    *link = std::move(released->next);
    // Releasing a sole page leaves a null tail, so the next append starts at the head.
    if (tail == released.get()) {
        tail = before;
    }
}

} // namespace Vantrel::QST
