#pragma once

#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <cstdint>

namespace Vantrel::QST {

// The vertical position of character i of an item: that of the last style run holding it (1
// raised, -1 lowered, 0 on the line).
[[nodiscard]] inline std::int32_t ScriptPositionAt(const S_FixedPosSize_TextItem& item,
                                                   std::int32_t i) {
    std::int32_t position = 0;
    const std::int32_t count = std::min(item.styleRunCount, S_FixedPosSize_TextItem::kMaxStyleRuns);
    for (std::int32_t k = 0; k < count; ++k) {
        const S_TextItemStyleRun& run = item.styleRuns.at(static_cast<std::size_t>(k));
        if (run.first <= i && run.last >= i) {
            position = run.kind;
        }
    }
    return position;
}

} // namespace Vantrel::QST
