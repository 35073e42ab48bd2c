#include "convert/model/RemoveOverprintedDuplicates.h"

#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

namespace {

bool Candidate(const S_FixedPosSize_TextItem& item) {
    // A non-finite edge never matches another item, and would break the sort below.
    return item.isGraphic == 0 && item.empty == 0 && std::isfinite(item.baseline) &&
           std::isfinite(item.top);
}

float Height(const S_FixedPosSize_TextItem& item) {
    return std::fabs(item.baseline - item.top);
}

bool Overprints(const S_FixedPosSize_TextItem& r, const S_FixedPosSize_TextItem& s) {
    const float t = 0.3F * std::min(Height(r), Height(s));
    return std::fabs(r.left - s.left) < t && std::fabs(r.right - s.right) < t &&
           std::fabs(r.baseline - s.baseline) < t && std::fabs(r.top - s.top) < t &&
           std::abs(r.angle - s.angle) < 3;
}

struct Entry {
    S_FixedPosSize_TextItem* item;
    std::size_t order; // place in the drawing-order list
};

// Hides the later copies inside one group of equal texts, given in drawing order. Only items
// whose baselines lie within 0.3 of the earlier item's height can match it, so the group is
// searched by baseline (`byBaseline` is scratch, kept between groups).
void RemoveInGroup(std::span<const Entry> group, std::vector<Entry>& byBaseline) {
    byBaseline.assign(group.begin(), group.end());
    std::stable_sort(byBaseline.begin(), byBaseline.end(), [](const Entry& a, const Entry& b) {
        return a.item->baseline < b.item->baseline;
    });
    for (const Entry& r : group) {
        if (r.item->empty != 0) {
            continue;
        }
        // A little wider than the match distance, so rounding never loses a candidate.
        const float reach = 0.31F * Height(*r.item) + 0.001F;
        auto s = std::lower_bound(byBaseline.begin(), byBaseline.end(), r.item->baseline - reach,
                                  [](const Entry& e, float v) { return e.item->baseline < v; });
        for (; s != byBaseline.end() && s->item->baseline <= r.item->baseline + reach; ++s) {
            if (s->order > r.order && s->item->empty == 0 && Overprints(*r.item, *s->item)) {
                s->item->empty = 1;
            }
        }
    }
}

} // namespace

void RemoveOverprintedDuplicates(S_FixedPosSize_PageContent& pageContent) {
    // Equal text implies equal length, so one group per text holds every pair an all-pairs walk
    // would compare. The candidates are sorted by text, then drawing order, which puts each group
    // together in drawing order; most texts occur once and cost nothing more.
    std::vector<Entry> candidates;
    std::size_t order = 0;
    for (S_FixedPosSize_TextItem* item = pageContent.items; item != nullptr; item = item->next) {
        if (Candidate(*item)) {
            candidates.push_back({item, order});
        }
        ++order;
    }
    std::sort(candidates.begin(), candidates.end(), [](const Entry& a, const Entry& b) {
        const int byText = a.item->Text().compare(b.item->Text());
        return byText != 0 ? byText < 0 : a.order < b.order;
    });
    std::vector<Entry> byBaseline;
    for (std::size_t first = 0; first < candidates.size();) {
        const std::u16string_view text = candidates[first].item->Text();
        std::size_t end = first + 1;
        while (end < candidates.size() && candidates[end].item->Text() == text) {
            ++end;
        }
        if (end - first > 1) {
            RemoveInGroup(std::span(candidates).subspan(first, end - first), byBaseline);
        }
        first = end;
    }
}

} // namespace Vantrel::QST
