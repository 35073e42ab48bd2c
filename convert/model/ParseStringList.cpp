/*
 * Cuts words off the front of a shrinking view until enough are read or a word comes out empty.
 */
#include "convert/model/ParseStringList.h"

#include <algorithm>

namespace Vantrel::QST {

bool ParseStringList(std::u16string_view text,
                     std::int32_t& count,
                     std::span<std::u16string> strings) {
    // Raised to 0 first, since -1 as size_t would be huge and let the span's size win.
    const std::int32_t wanted =
        static_cast<std::int32_t>(std::min<std::size_t>(std::max(count, 0), strings.size()));
    std::int32_t i = 0;
    for (; i < wanted; ++i) {
        // Zero for empty text or a leading blank, which ends the list.
        const std::size_t b = std::min(text.find(u' '), text.size());
        if (b < 1) {
            break;
        }
        strings[static_cast<std::size_t>(i)] = std::u16string(text.substr(0, b));
        const std::size_t next = text.find_first_not_of(u' ', b);
        text.remove_prefix(next == std::u16string_view::npos ? text.size() : next);
    }
    count = i;
    return true;
}

} // namespace Vantrel::QST
