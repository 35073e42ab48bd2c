/*
 * Builds an ascending page list in one pass over the request, or counts up to the last page.
 */
#include "convert/model/RequestedPageList.h"

namespace Vantrel::QST {

std::vector<std::int32_t> RequestedPageList(const std::vector<std::int32_t>& asked,
                                            std::int32_t pageCount) {
    std::vector<std::int32_t> pages;
    for (const std::int32_t page : asked) {
        if (page >= 1 && page <= pageCount && (pages.empty() || page > pages.back())) {
            pages.push_back(page);
        }
    }
    // Tests the request, not the result: asking for page 5 of 3 gives an empty list, not every
    // page.
    if (asked.empty()) {
        for (std::int32_t page = 1; page <= pageCount; ++page) {
            pages.push_back(page);
        }
    }
    return pages;
}

} // namespace Vantrel::QST
