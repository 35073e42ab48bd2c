/*
 * Finds a pattern in paged text by scanning one page at a time, with the following pages joined on
 * as far as a match could reach. Find brings the pattern into the same form as the page text, then
 * walks the pages in cyclic order and asks MatchesOnPage for the match starts in each range. The
 * text comes through TextOf and Read, which fill a page's entry on first need and keep it. The
 * page vector keeps its size after construction, so references to one page's text stay valid while
 * others are read.
 */
#include "app/view/TextSearch.h"

#include <QChar>

#include <algorithm>

namespace Vantrel::QST {

namespace {

// A zero character and a carriage return count as blanks too.
bool IsBlank(char32_t c) {
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32 || c == 160;
}

} // namespace

std::vector<std::ptrdiff_t> FailureTable(std::u32string_view pattern) {
    std::vector<std::ptrdiff_t> table(pattern.size() + 1, 0);
    table[0] = -1;
    for (std::size_t i = 1; i <= pattern.size(); ++i) {
        // Each entry extends the border before it or falls back to shorter ones; the -1 at entry 0
        // brings k to 0 and ends the fallback. For "abab", entry 3 is 1, so entry 4 tries k = 2,
        // finds pattern[3] equal to pattern[1] and stays 2.
        std::ptrdiff_t k = table[i - 1] + 1;
        while (k > 0 && pattern[i - 1] != pattern[static_cast<std::size_t>(k - 1)]) {
            k = table[static_cast<std::size_t>(k - 1)] + 1;
        }
        table[i] = k;
    }
    return table;
}

std::u32string C_TextSearch::NormalisedBlanks(std::u32string_view text) {
    std::u32string normal(text);
    for (char32_t& c : normal) {
        if (IsBlank(c)) {
            c = kSeparator;
        }
    }
    return normal;
}

// One character gives one character, so an offset in the folded text is the same place in the
// plain text.
char32_t C_TextSearch::Folded(char32_t c) {
    return QChar::toCaseFolded(c);
}

// A negative page count becomes 0. The vector is sized from the member, which already holds the
// corrected count.
C_TextSearch::C_TextSearch(std::int32_t pageCount, PageWords words)
    : pageCount(std::max(0, pageCount)), words(std::move(words)),
      pages(static_cast<std::size_t>(this->pageCount)) {}

C_TextSearch::S_Page& C_TextSearch::Read(std::int32_t page) {
    S_Page& entry = pages.at(static_cast<std::size_t>(page - 1));
    // A flag, not an empty text, marks a page as read, so a page without words is not asked for
    // again.
    if (!entry.read) {
        entry.read = true;
        for (const std::u32string& word : words(page)) {
            // An empty word would leave two separators in a row, and "a b" would no longer match
            // across it. The words "Alpha" and "beta" give "Alpha beta " with starts 0 and 6.
            if (word.empty()) {
                continue;
            }
            entry.wordStarts.push_back(entry.text.size());
            entry.text += NormalisedBlanks(word);
            entry.text += kSeparator;
        }
    }
    return entry;
}

const std::u32string& C_TextSearch::PageText(std::int32_t page) {
    return Read(page).text;
}

const std::vector<std::size_t>& C_TextSearch::WordStarts(std::int32_t page) {
    return Read(page).wordStarts;
}

const std::u32string& C_TextSearch::TextOf(std::int32_t page, bool caseSensitive) {
    S_Page& entry = Read(page);
    if (caseSensitive) {
        return entry.text;
    }
    if (!entry.hasFolded) {
        entry.folded = entry.text;
        for (char32_t& c : entry.folded) {
            c = Folded(c);
        }
        entry.hasFolded = true;
    }
    return entry.folded;
}

std::vector<std::size_t> C_TextSearch::MatchesOnPage(std::int32_t page,
                                                     std::u32string_view pattern,
                                                     bool caseSensitive,
                                                     std::size_t low,
                                                     std::size_t high) {
    std::vector<std::size_t> starts;
    const std::u32string& own = TextOf(page, caseSensitive);
    high = std::min(high, own.size());
    if (low >= high) {
        return starts;
    }
    // The page's text and as much of the next pages as a match starting on it can reach.
    std::u32string window = own.substr(low);
    // The last allowed start needs pattern.size() - 1 characters after it: starts 0 to 5 with a
    // pattern of 6 need 11. The pattern must not be empty, which Find checks. Joining ends at the
    // last page, so no match runs on into page 1.
    const std::size_t reach = high - low + pattern.size() - 1;
    for (std::int32_t next = page + 1; window.size() < reach && next <= pageCount; ++next) {
        window += TextOf(next, caseSensitive);
    }
    const std::vector<std::ptrdiff_t> failure = FailureTable(pattern);
    std::size_t matched = 0;
    for (std::size_t i = 0; i < window.size(); ++i) {
        while (matched > 0 && window[i] != pattern[matched]) {
            matched = static_cast<std::size_t>(failure[matched]);
        }
        if (window[i] == pattern[matched]) {
            ++matched;
        }
        if (matched == pattern.size()) {
            const std::size_t start = i + 1 - pattern.size();
            // Whole pages were joined, so the window can hold starts beyond the range; starts only
            // grow, so the scan can end here.
            if (start >= high - low) {
                break;
            }
            starts.push_back(low + start);
            // Going on from the longest border keeps overlapping matches: "aa" in "aaa" gives 0
            // and 1.
            matched = static_cast<std::size_t>(failure[matched]);
        }
    }
    return starts;
}

std::optional<S_TextHit> C_TextSearch::Find(std::u32string_view patternText,
                                            bool caseSensitive,
                                            SearchDirection direction,
                                            S_TextPosition from,
                                            const PagePoll& poll) {
    stopped = false;
    std::u32string pattern = NormalisedBlanks(patternText);
    if (!caseSensitive) {
        for (char32_t& c : pattern) {
            c = Folded(c);
        }
    }
    if (pattern.empty() || pageCount < 1) {
        return std::nullopt;
    }
    const std::int32_t startPage = std::clamp(from.page, 1, pageCount);
    const std::size_t startOffset = std::min(from.offset, PageText(startPage).size());
    const bool forward = direction == SearchDirection::Forward;
    std::int32_t scanned = 0;
    // Each page once, the start page split in two: the part after the start (forwards) or
    // before it (backwards) first, the other part last.
    for (std::int32_t step = 0; step <= pageCount; ++step) {
        std::int32_t page = startPage;
        std::size_t low = 0;
        std::size_t high = std::u32string::npos;
        if (step == 0) {
            (forward ? low : high) = startOffset;
        } else if (step == pageCount) {
            (forward ? high : low) = startOffset;
        } else {
            const std::int32_t moved = forward ? startPage - 1 + step : startPage - 1 - step;
            // Adding pageCount brings a negative remainder back into range. Backwards from page 1
            // of 3, the first step has moved = -1, which becomes 2 and so page 3.
            page = ((moved % pageCount) + pageCount) % pageCount + 1;
        }
        // The poll is asked before the page is scanned, and not for the first part of the start
        // page.
        if (step > 0 && poll && !poll(++scanned)) {
            stopped = true;
            return std::nullopt;
        }
        const std::vector<std::size_t> starts =
            MatchesOnPage(page, pattern, caseSensitive, low, high);
        if (!starts.empty()) {
            return S_TextHit{page, forward ? starts.front() : starts.back(), pattern.size()};
        }
    }
    return std::nullopt;
}

} // namespace Vantrel::QST
