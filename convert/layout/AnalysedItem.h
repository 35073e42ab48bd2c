#pragma once

#include "convert/model/S_FixedPosSize_TextItem.h"

namespace Vantrel::QST {

// An item takes part in the layout analysis when it lies in the user's selection and is not a
// picture; selected pictures are carried into the result unchanged.
[[nodiscard]] inline bool IsAnalysedItem(const S_FixedPosSize_TextItem& item) {
    return item.selected != 0 && item.isGraphic == 0;
}

// An analysed item that still shows text (hidden items are marked empty, never removed).
[[nodiscard]] inline bool IsVisibleAnalysedItem(const S_FixedPosSize_TextItem& item) {
    return IsAnalysedItem(item) && item.empty == 0;
}

} // namespace Vantrel::QST
