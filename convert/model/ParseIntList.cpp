#include "convert/model/ParseIntList.h"

#include <algorithm>
#include <limits>

namespace Vantrel::QST {

namespace {

// Leading blanks, an optional sign, then digits up to the first other character.
std::int32_t ReadInteger(std::u16string_view word) {
    std::size_t i = 0;
    while (i < word.size() && word[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < word.size() && (word[i] == u'-' || word[i] == u'+')) {
        negative = word[i] == u'-';
        ++i;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < word.size() && word[i] >= u'0' && word[i] <= u'9'; ++i) {
        value = std::min(value * 10 + (word[i] - u'0'), limit + 1);
    }
    value = negative ? -value : std::min(value, limit);
    return static_cast<std::int32_t>(value);
}

} // namespace

bool ParseIntList(std::u16string_view text, std::int32_t& count, std::span<std::int32_t> values) {
    const std::int32_t wanted =
        static_cast<std::int32_t>(std::min<std::size_t>(std::max(count, 0), values.size()));
    std::int32_t i = 0;
    for (; i < wanted; ++i) {
        // The text behaves as if a blank were appended: the last word ends at the text's end.
        const std::size_t b = std::min(text.find(u' '), text.size());
        if (b < 1) {
            break;
        }
        values[static_cast<std::size_t>(i)] = ReadInteger(text.substr(0, b));
        text.remove_prefix(std::min(b + 1, text.size()));
    }
    count = i;
    return true;
}

} // namespace Vantrel::QST
