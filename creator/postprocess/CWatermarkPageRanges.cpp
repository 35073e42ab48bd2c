/*
 * Turns page-range text into records and tests page numbers against them. Parse cuts the text into
 * items, each item into words and each word list into one record; a failing item ends the parse.
 * PageIsInRanges then runs the stored records through Matches, so it reflects the latest Parse.
 * The records keep "first" and "last" as 0 and -1 because the page count is known only when a page
 * is tested.
 */
#include "creator/postprocess/CWatermarkPageRanges.h"

#include <stdexcept>

namespace Vantrel::KRD {

namespace {

// Folds ASCII letters only; other characters pass through unchanged.
std::u16string Lower(std::u16string_view word) {
    std::u16string lower(word);
    for (auto& c : lower) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return lower;
}

// 1 to 9 decimal digits.
bool ParsePageNumber(std::u16string_view word, int& number) {
    // Nine digits give at most 999999999, which fits an int, so the loop below cannot overflow.
    if (word.empty() || word.size() > 9) {
        return false;
    }
    number = 0;
    for (const char16_t c : word) {
        if (c < u'0' || c > u'9') {
            return false;
        }
        // On failure `number` may hold a partial value: "12a" leaves 12 in it, so callers use it
        // only after true.
        number = number * 10 + (c - u'0');
    }
    return true;
}

std::vector<std::u16string> SplitItems(std::u16string_view text) {
    // Starts with one empty item so that back() is valid at once. Adjacent separators, such as CR
    // LF, yield empty items, which Parse skips.
    std::vector<std::u16string> items(1);
    for (const char16_t c : text) {
        if (c == u',' || c == u';' || c == u'\n' || c == u'\r') {
            items.emplace_back();
        } else {
            items.back() += c;
        }
    }
    return items;
}

std::vector<std::u16string> SplitWords(std::u16string_view item) {
    std::u16string spaced;
    for (const char16_t c : item) {
        if (c == u'-') {
            // Padding the dash makes it a word of its own: "2-10" and "2 - 10" both give "2", "-",
            // "10".
            spaced += u" - ";
        } else {
            spaced += c;
        }
    }
    std::vector<std::u16string> words;
    std::u16string word;
    for (const char16_t c : spaced) {
        if (c == u' ' || c == u'\t') {
            if (!word.empty()) {
                words.push_back(std::move(word));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // word is gathered.
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

// One item's record; false when it is malformed. `empty` is set for an item with no words.
bool ParseItem(const std::vector<std::u16string>& words, S_PageRange& range) {
    // `next` indexes the first word not yet consumed. The word list must not be empty, since
    // words[0] is read unconditionally; Parse ensures that.
    std::size_t next = 0;
    bool pagePart = false;
    const std::u16string first = Lower(words[0]);
    int number = 0;
    if (first == u"first") {
        range.first = 0;
        range.last = 0;
        pagePart = true;
        next = 1;
    } else if (first == u"last") {
        range.first = -1;
        range.last = -1;
        pagePart = true;
        next = 1;
    } else if (ParsePageNumber(words[0], number)) {
        if (number == 0) {
            return false;
        }
        range.first = number;
        range.last = number;
        pagePart = true;
        next = 1;
    }
    if (next < words.size() && range.first != -1 && words[next] == u"-") {
        // The span stays open-ended unless an end page follows. In "3- even" the word after the
        // dash is no number, so it is left for the qualifier checks below.
        range.last = -1;
        pagePart = true;
        ++next;
        if (next < words.size()) {
            if (words[next] == u"last") {
                ++next;
            } else if (ParsePageNumber(words[next], number)) {
                if (static_cast<unsigned>(number) < static_cast<unsigned>(range.first)) {
                    return false;
                }
                range.last = number;
                ++next;
            }
        }
    }
    if (!pagePart) {
        return false;
    }
    if (next < words.size()) {
        // The exclude or include word must come before the kind: "2-10 exclude even" is accepted,
        // while "2-10 even exclude" leaves two words that are not "each n" and fails.
        const std::u16string word = Lower(words[next]);
        if (word == u"exclude") {
            range.exclude = true;
            ++next;
        } else if (word == u"include") {
            ++next;
        }
    }
    if (range.first == range.last) {
        return true; // a single page: what follows is ignored
    }
    // Only spans get here, and every remaining word must be understood, otherwise the item is
    // malformed.
    const std::size_t left = words.size() - next;
    if (left == 0) {
        range.kind = 0;
    } else if (left == 1) {
        const std::u16string word = Lower(words[next]);
        if (word == u"all") {
            range.kind = 0;
        } else if (word == u"odd") {
            range.kind = 1;
        } else if (word == u"even") {
            range.kind = 2;
        } else {
            return false;
        }
    } else if (left == 2 && Lower(words[next]) == u"each" &&
               ParsePageNumber(words[next + 1], number) && number != 0) {
        range.kind = 3;
        range.step = number;
    } else {
        return false;
    }
    return true;
}

bool Matches(const S_PageRange& range, unsigned page, unsigned pageCount) {
    if (range.first == 0 && range.last == 0) {
        return page == 1;
    }
    if (range.first == -1 && range.last == -1) {
        return page == pageCount;
    }
    const auto first = static_cast<unsigned>(range.first);
    // An open end of -1 converts to the largest unsigned value, so `page > last` cannot reject a
    // page and pageCount is not needed.
    const auto last = static_cast<unsigned>(range.last);
    if (page < first || page > last) {
        return false;
    }
    switch (range.kind) {
    case 0:
        return true;
    case 1:
        return (page & 1u) == 1u;
    case 2:
        return (page & 1u) == 0u;
    case 3:
        // Counts from the start of the span and takes each step-th page: "1-last each 3" selects
        // 3, 6, 9, and "2-10 each 3" selects 4, 7, 10.
        return range.step > 0 && (page - first + 1) % static_cast<unsigned>(range.step) == 0;
    default:
        return false;
    }
}

} // namespace

bool CWatermarkPageRanges::Parse(std::u16string_view text) {
    ranges.clear();
    for (const auto& item : SplitItems(text)) {
        const auto words = SplitWords(item);
        // Blank items are no error, so an empty text parses to an empty list, which selects no
        // page.
        if (words.empty()) {
            continue;
        }
        S_PageRange range;
        if (!ParseItem(words, range)) {
            return false;
        }
        ranges.push_back(range);
    }
    return true;
}

bool CWatermarkPageRanges::PageIsInRanges(unsigned page, unsigned pageCount) const {
    if (page == 0 || page == 0xFFFFFFFFu) {
        throw std::invalid_argument("CWatermarkPageRanges::PageIsInRanges: wrong parameter");
    }
    for (const auto& range : ranges) {
        if (range.exclude && Matches(range, page, pageCount)) {
            return false;
        }
    }
    // An exclusion that matches has already returned above, so only inclusions can match here. A
    // list of exclusions alone therefore selects nothing.
    for (const auto& range : ranges) {
        if (Matches(range, page, pageCount)) {
            return true;
        }
    }
    return false;
}

} // namespace Vantrel::KRD
