#pragma once

#include "convert/model/S_FixedPosSize_TextItem.h"

#include <cstddef>
#include <cstdint>

namespace Vantrel::QST {

// A character that never stands in a number (HasOnlyNumberCharacters) and where the glyph sink
// last found it in an item. The sink asks whether the current item reads as a number for nearly
// every glyph; while an item still holds the marked character at the marked index within its
// used part it reads as none, and the scan is not made again. The mark proves itself on every
// use from the item's own text, so no change to any item makes it wrong and nothing invalidates
// it; an item that does not hold it is scanned and marked afresh. Owned by the page content
// through its sink caches (S_SinkCaches); one thread.
struct S_SinkNumberMark {
    std::int32_t index = -1;
    char16_t code = 0;

    [[nodiscard]] bool HeldBy(const S_FixedPosSize_TextItem& item) const {
        return index >= 0 && index < item.length &&
               static_cast<std::size_t>(index) < item.text.size() &&
               item.text[static_cast<std::size_t>(index)] == code;
    }
};

} // namespace Vantrel::QST
