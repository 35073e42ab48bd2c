#include "convert/layout/OrderedCell.h"

#include "convert/layout/CellItems.h"
#include "convert/layout/ResultList.h"
#include "convert/model/MergeTextItems.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vantrel::QST {

namespace {

// NaN edges sort last, so the order stays a strict weak one whatever the page holds.
float SortKey(const S_FixedPosSize_TextItem* item) {
    return std::isnan(item->left) ? std::numeric_limits<float>::infinity() : item->left;
}

} // namespace

std::optional<S_OrderedCell>
StartCell(S_FixedPosSize_PageContent& pageContent, S_ResultList& list, const S_CellItems& cell) {
    if (cell.items.empty()) {
        return std::nullopt;
    }
    S_FixedPosSize_TextItem* clone = CloneItem(pageContent, *cell.items.front());
    if (clone == nullptr) {
        return std::nullopt;
    }
    list.Append(*clone);
    S_OrderedCell ordered{{clone}, clone};
    ordered.items.insert(ordered.items.end(), cell.items.begin() + 1, cell.items.end());
    // Stable: items with equal keys keep their order, which the cell's reading order relies on.
    std::stable_sort(ordered.items.begin(), ordered.items.end(),
                     [](const auto* a, const auto* b) { return SortKey(a) < SortKey(b); });
    if (ordered.items.front() == clone) {
        return ordered;
    }
    S_FixedPosSize_TextItem* leftmost = CloneItem(pageContent, *ordered.items.front());
    if (leftmost == nullptr) {
        // Without room for a second clone the first one stays in front; the merge still puts
        // every text where its position says.
        std::stable_partition(ordered.items.begin(), ordered.items.end(),
                              [clone](const auto* item) { return item == clone; });
        return ordered;
    }
    list.Replace(*clone, *leftmost);
    // Out of the list the first clone keeps the links of the item it stands for, as a clone
    // does, so tests of its neighbours see the drawing order.
    clone->prev = cell.items.front()->prev;
    clone->next = cell.items.front()->next;
    ordered.items.front() = leftmost;
    return ordered;
}

void MergeOrderedCell(S_FixedPosSize_PageContent& pageContent, S_OrderedCell& cell) {
    S_FixedPosSize_TextItem* const first = cell.items.front();
    for (std::size_t k = 1; k < cell.items.size(); ++k) {
        MergeTextItems(*first, *cell.items[k], -1);
    }
    if (cell.firstClone != first) {
        pageContent.DeleteTextItem(cell.firstClone);
        cell.firstClone = nullptr;
    }
}

} // namespace Vantrel::QST
