/*
 * Walks a linked item list once and collects pointers to its visible analysed items, copying none
 * of them.
 */
#include "convert/layout/AnalysedItems.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

std::vector<S_FixedPosSize_TextItem*> AnalysedItemsOf(const S_FixedPosSize_PageContent& pageContent,
                                                      S_FixedPosSize_TextItem* head) {
    std::vector<S_FixedPosSize_TextItem*> analysed;
    // Skipped items use up steps too, because the bound counts list nodes and not collected items.
    std::size_t steps = pageContent.ItemCount();
    for (S_FixedPosSize_TextItem* item = head; item != nullptr && steps > 0; item = item->next) {
        --steps;
        if (IsVisibleAnalysedItem(*item)) {
            analysed.push_back(item);
        }
    }
    return analysed;
}

} // namespace Vantrel::QST
