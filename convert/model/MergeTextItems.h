#pragma once

#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// Puts `other`'s text into `item`, before or after the item's own by position, with a blank
// between when the parts are at least half a mean glyph width apart. With `shift` >= 0 the first
// part is moved so it starts at `shift`. `other` is left as it was; the caller unlinks and
// deletes it. Items that carry no text (empty, pictures) are not merged. Always true.
bool MergeTextItems(S_FixedPosSize_TextItem& item,
                    const S_FixedPosSize_TextItem& other,
                    std::int32_t shift);

} // namespace Vantrel::QST
