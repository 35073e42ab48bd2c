#include "convert/model/RemoveOverprintedDuplicates.h"

#include "convert/model/S_FixedPosSize_PageContent.h"

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

bool Candidate(const S_FixedPosSize_TextItem& item) {
    return item.isGraphic == 0 && item.empty == 0;
}

bool Overprints(const S_FixedPosSize_TextItem& r, const S_FixedPosSize_TextItem& s) {
    const float t = 0.3F * std::min(std::fabs(r.baseline - r.top), std::fabs(s.baseline - s.top));
    return std::fabs(r.left - s.left) < t && std::fabs(r.right - s.right) < t &&
           std::fabs(r.baseline - s.baseline) < t && std::fabs(r.top - s.top) < t &&
           std::abs(r.angle - s.angle) < 3;
}

} // namespace

void RemoveOverprintedDuplicates(S_FixedPosSize_PageContent& pageContent) {
    // Equal text implies equal length, so one group per text holds every pair the all-pairs
    // walk would compare, in drawing order.
    std::unordered_map<std::u16string_view, std::vector<S_FixedPosSize_TextItem*>> groups;
    for (S_FixedPosSize_TextItem* item = pageContent.items; item != nullptr; item = item->next) {
        if (Candidate(*item)) {
            groups[item->Text()].push_back(item);
        }
    }
    for (auto& [text, group] : groups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (group[i]->empty != 0) {
                continue;
            }
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                if (group[j]->empty == 0 && Overprints(*group[i], *group[j])) {
                    group[j]->empty = 1;
                }
            }
        }
    }
}
