/*
 * Turns the choices of a page-range block into page numbers counted from 1 and checked against the
 * page count. SpecificSections parses a typed list and keeps its order, directions and repeats;
 * GetPageList flattens and sorts that result, GetExtractPageList only flattens it, and
 * GetSectionList passes the sections on. No state is kept between calls, and a choice that cannot
 * be used comes back as an error text without pages.
 */
#include "app/edit/PageRangeChoice.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace Vantrel::QST {

namespace {

// The largest number of nine digits, 999999999, fits a 32-bit int, so the sum in PageNumber cannot
// overflow. Leading zeros count as digits too.
constexpr std::size_t kMaxDigits = 9;

// Strips spaces and tabs only. The result is a view into the caller's text and must not outlive
// it.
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
    // A sign or a blank between digits ends the reading here, so "+3" and "1 2" are not numbers.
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

// Decimal digits and the minus sign are ASCII, so each char widens to exactly one char16_t.
std::u16string ToU16(int value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

std::u16string OutsideText(int pageCount) {
    return std::u16string(u" (the document has pages 1 to ").append(ToU16(pageCount)).append(u").");
}

// The tokens of a typed list, each a page or a range in the direction typed, or the reason
// the list cannot be read.
struct S_Sections {
    std::vector<std::vector<int>> sections;
    std::u16string error;
};

S_Sections SpecificSections(std::u16string_view text, int pageCount) {
    S_Sections result;
    std::size_t start = 0;
    // The comparison includes the end of the text, so an empty text and the empty token after a
    // last comma still get their pass. After the last token start is size + 1, which ends the
    // loop.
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
        // The first minus splits the token. "1-2-3" leaves "2-3" as its second half and "-3" has
        // an empty first half, and PageNumber refuses both.
        const std::size_t minus = token.find(u'-');
        const std::optional<int> first = PageNumber(
            minus == std::u16string_view::npos ? token : token.substr(0, minus), pageCount);
        const std::optional<int> last = minus == std::u16string_view::npos
                                            ? first
                                            : PageNumber(token.substr(minus + 1), pageCount);
        if (!first || !last) {
            std::u16string reason(u"\"");
            reason += token;
            reason += u"\" is not a page number or a range of pages";
            reason += OutsideText(pageCount);
            return {{}, std::move(reason)};
        }
        std::vector<int>& section = result.sections.emplace_back();
        const int step = *first <= *last ? 1 : -1;
        // The exit test comes after the push, so both ends are included and a single page gives
        // one entry. "9-4" steps by -1 and gives 9, 8, 7, 6, 5, 4.
        for (int page = *first;; page += step) {
            section.push_back(page);
            if (page == *last) {
                break;
            }
        }
    }
    // Reached with no sections only when every token was blank, as in "" or ",,".
    if (result.sections.empty()) {
        return {{}, u"Enter page numbers and/or page ranges separated by commas, e.g. 1,3,6-10."};
    }
    return result;
}

// A failed parse carries no sections, so the pages stay empty beside the error.
S_PageList Joined(S_Sections sections) {
    S_PageList result;
    result.error = std::move(sections.error);
    for (const std::vector<int>& section : sections.sections) {
        result.pages.insert(result.pages.end(), section.begin(), section.end());
    }
    return result;
}

} // namespace

// Sorting comes first because std::unique drops only neighbouring repeats.
void SortUniquePages(std::vector<int>& pages) {
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
}

// The parity filters AllPages and FromTo only; the other modes ignore it.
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
        // A document without pages gives an empty list here and no error, whereas CurrentPage
        // reports one.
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
        // The whole range is checked before the parity is applied: 2 to 8 of seven pages is
        // refused even for odd pages, which would end at 7.
        if (from < 1 || to > count) {
            std::u16string message(u"The pages ");
            message.append(ToU16(from)).append(u" to ").append(ToU16(to));
            return {{}, message.append(u" are not all in the document").append(OutsideText(count))};
        }
        for (int page = from; page <= to; ++page) {
            if (MatchesParity(choice.parity, page)) {
                result.pages.push_back(page);
            }
        }
        return result;
    }
    case PageRangeMode::Specific: {
        result = Joined(SpecificSections(choice.text, count));
        SortUniquePages(result.pages);
        return result;
    }
    }
    return result;
}

S_PageList GetExtractPageList(const S_PageRangeChoice& choice) {
    if (choice.mode == PageRangeMode::Specific) {
        return Joined(SpecificSections(choice.text, choice.pageCount));
    }
    S_PageList result = GetPageList(choice);
    // GetPageList has already put the range in ascending order and filtered it: 7 to 2 with odd
    // pages arrives as 3, 5, 7 and leaves as 7, 5, 3.
    if (choice.mode == PageRangeMode::FromTo && choice.from > choice.to) {
        std::reverse(result.pages.begin(), result.pages.end());
    }
    return result;
}

// Reads the typed text whatever mode is set.
S_PageSections GetSectionList(const S_PageRangeChoice& choice) {
    S_Sections sections = SpecificSections(choice.text, choice.pageCount);
    return {std::move(sections.sections), std::move(sections.error)};
}

} // namespace Vantrel::QST
