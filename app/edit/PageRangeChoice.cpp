#include "app/edit/PageRangeChoice.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace Vantrel::QST {

namespace {

constexpr std::size_t kMaxDigits = 9;

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A page number of the document, or nullopt for anything else.
std::optional<int> PageNumber(std::u16string_view text, int pageCount) {
    text = Trimmed(text);
    if (text.empty() || text.size() > kMaxDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c - u'0');
    }
    if (value < 1 || value > pageCount) {
        return std::nullopt;
    }
    return value;
}

bool MatchesParity(PageParity parity, int page) {
    switch (parity) {
    case PageParity::All:
        return true;
    case PageParity::Odd:
        return page % 2 == 1;
    case PageParity::Even:
        return page % 2 == 0;
    }
    return false;
}

std::u16string ToU16(int value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

std::u16string OutsideText(int pageCount) {
    return u" (the document has pages 1 to " + ToU16(pageCount) + u").";
}

S_PageList SpecificPages(std::u16string_view text, int pageCount) {
    S_PageList result;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(u',', start);
        if (comma == std::u16string_view::npos) {
            comma = text.size();
        }
        const std::u16string_view token = Trimmed(text.substr(start, comma - start));
        start = comma + 1;
        if (token.empty()) {
            continue;
        }
        const std::size_t minus = token.find(u'-');
        const std::optional<int> first = PageNumber(
            minus == std::u16string_view::npos ? token : token.substr(0, minus), pageCount);
        const std::optional<int> last = minus == std::u16string_view::npos
                                            ? first
                                            : PageNumber(token.substr(minus + 1), pageCount);
        if (!first || !last) {
            return {{},
                    u"\"" + std::u16string(token) + u"\" is not a page number or a range of pages" +
                        OutsideText(pageCount)};
        }
        for (int page = std::min(*first, *last); page <= std::max(*first, *last); ++page) {
            result.pages.push_back(page);
        }
    }
    if (result.pages.empty()) {
        return {{}, u"Enter page numbers and/or page ranges separated by commas, e.g. 1,3,6-10."};
    }
    SortUniquePages(result.pages);
    return result;
}

} // namespace

void SortUniquePages(std::vector<int>& pages) {
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
}

S_PageList GetPageList(const S_PageRangeChoice& choice) {
    const int count = choice.pageCount;
    S_PageList result;
    switch (choice.mode) {
    case PageRangeMode::CurrentPage:
        if (choice.currentPage < 1 || choice.currentPage > count) {
            return {{}, u"The current page is not in the document."};
        }
        result.pages.push_back(choice.currentPage);
        return result;
    case PageRangeMode::LastPage:
        if (count >= 1) {
            result.pages.push_back(count);
        }
        return result;
    case PageRangeMode::AllPages:
        for (int page = 1; page <= count; ++page) {
            if (MatchesParity(choice.parity, page)) {
                result.pages.push_back(page);
            }
        }
        return result;
    case PageRangeMode::FromTo: {
        const int from = std::min(choice.from, choice.to);
        const int to = std::max(choice.from, choice.to);
        if (from < 1 || to > count) {
            return {{},
                    u"The pages " + ToU16(from) + u" to " + ToU16(to) +
                        u" are not all in the document" + OutsideText(count)};
        }
        for (int page = from; page <= to; ++page) {
            if (MatchesParity(choice.parity, page)) {
                result.pages.push_back(page);
            }
        }
        return result;
    }
    case PageRangeMode::Specific:
        return SpecificPages(choice.text, count);
    }
    return result;
}

} // namespace Vantrel::QST
