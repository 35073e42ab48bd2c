/*
 * Copies the linked result list into a vector of borrowed pointers, whole or reduced to the
 * analysed items.
 */
#include "convert/layout/ResultItems.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

std::vector<S_FixedPosSize_TextItem*> ResultItems(const S_FixedPosSize_PageContent& pageContent) {
    std::vector<S_FixedPosSize_TextItem*> items;
    S_FixedPosSize_TextItem* item = pageContent.result;
    // The count limits the steps, not repeats: with 5 items in the page content, a cycle of 2
    // gives 5 entries, some of them the same item.
    for (std::size_t left = pageContent.ItemCount(); item != nullptr && left > 0; --left) {
        items.push_back(item);
        item = item->next;
    }
    return items;
}

std::vector<S_FixedPosSize_TextItem*>
AnalysedResultItems(const S_FixedPosSize_PageContent& pageContent) {
    std::vector<S_FixedPosSize_TextItem*> items = ResultItems(pageContent);
    std::erase_if(items,
                  [](const S_FixedPosSize_TextItem* item) { return !IsAnalysedItem(*item); });
    return items;
}

} // namespace Vantrel::QST
