/*
 * Turns a stamp panel's page choice into page numbers. StampPageList gathers pages by mode,
 * testing parity for the two ranges and letting AddList and LeadingNumber read the typed list,
 * then sorts and thins the result in one place. Input that names no page of the document raises no
 * error: it leaves fewer pages or an empty vector.
 */
#include "app/tools/StampPageList.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace Vantrel::QST {

namespace {

bool Passes(int page, int parity) {
    return parity == 0 || (parity == 1 ? page % 2 == 1 : page % 2 == 0);
}

// The piece's decimal number after leading white space, up to its first non-digit; nullopt
// without digits. Bounded: a number longer than nine digits is no page.
std::optional<int> LeadingNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    std::int64_t value = 0;
    int digits = 0;
    // Text after the digits is ignored, so "7a" reads as 7.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Nine digits reach 999,999,999 at most, which fits an int, so the cast at the end loses
        // nothing.
        if (++digits > 9) {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - u'0');
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

void AddList(std::u16string_view list, int count, std::vector<int>& pages) {
    const auto inDocument = [count](const std::optional<int>& page) {
        return page && *page >= 1 && *page <= count;
    };
    std::size_t start = 0;
    // With <= an empty list or a trailing comma still gives one last blank piece, which is
    // skipped. After the final piece start is size + 1 and the loop ends.
    while (start <= list.size()) {
        std::size_t end = list.find(u',', start);
        if (end == std::u16string_view::npos) {
            end = list.size();
        }
        const std::u16string_view piece = list.substr(start, end - start);
        start = end + 1;
        if (piece.find_first_not_of(u" \t") == std::u16string_view::npos) {
            continue;
        }
        const std::size_t hyphen = piece.find(u'-');
        if (hyphen == std::u16string_view::npos) {
            const std::optional<int> page = LeadingNumber(piece);
            if (!inDocument(page)) {
                return;
            }
            pages.push_back(*page);
            continue;
        }
        const std::optional<int> first = LeadingNumber(piece.substr(0, hyphen));
        // The first hyphen splits the piece: "3-5-7" is read as 3 to 5, while "-5" has no first
        // number and ends the reading.
        const std::optional<int> last = LeadingNumber(piece.substr(hyphen + 1));
        if (!inDocument(first) || !inDocument(last)) {
            return;
        }
        for (int page = std::min(*first, *last); page <= std::max(*first, *last); ++page) {
            pages.push_back(page);
        }
    }
}

} // namespace

std::vector<int> StampPageList(const S_StampRange& range, int current, int count) {
    std::vector<int> pages;
    switch (range.mode) {
    case 0:
        if (current >= 1 && current <= count) {
            pages.push_back(current);
        }
        break;
    case 1:
        for (int page = 1; page <= count; ++page) {
            if (Passes(page, range.pagesParity)) {
                pages.push_back(page);
            }
        }
        break;
    case 2: {
        const int from = std::min(range.from, range.to);
        const int to = std::max(range.from, range.to);
        if (from >= 1 && to <= count) {
            for (int page = from; page <= to; ++page) {
                if (Passes(page, range.rangeParity)) {
                    pages.push_back(page);
                }
            }
        }
        break;
    }
    // A mode outside 0 to 2 is read as the typed list.
    default:
        AddList(range.list, count, pages);
        break;
    }
    std::sort(pages.begin(), pages.end());
    // unique drops neighbouring repeats, so the sort has to come first: 6, 2, 2 becomes 2, 2, 6
    // and then 2, 6.
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

} // namespace Vantrel::QST
