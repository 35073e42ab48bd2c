#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

// A place in the searched text: a page (from 1) and a character index in its search text.
struct S_TextPosition {
    std::int32_t page = 1;
    std::size_t offset = 0;
};

// A match: where it starts and how many characters it takes (it may run on over the page's
// end into the next pages).
struct S_TextHit {
    std::int32_t page = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
    friend bool operator==(const S_TextHit&, const S_TextHit&) = default;
};

enum class SearchDirection { Forward, Backward };

// The search over a document's text, page by page. A page's search text is its words in
// reading order, each followed by one separator (the last one stands for the page's end);
// the separator, and every blank of a pattern (tab, line end, form feed, space, no-break
// space), are the same character, so "a b" finds "a" at the end of a word or page and "b" at
// the start of the next. Without case, characters compare by Unicode case folding (Latin,
// Greek, Cyrillic and the rest that fold one to one), never as bytes. A page's text is asked
// for once and kept, folded too when a search without case needs it. The search is cyclic:
// forwards it goes from the start to the document's end, on from page 1, and through the
// start page again up to the start, so a single match is found from anywhere. One thread.
class C_TextSearch {
  public:
    // The words of a page (UTF-32); an unreadable page gives none.
    using PageWords = std::function<std::vector<std::u32string>(std::int32_t page)>;
    // Told after each page the search moved on to (the count of pages scanned so far); false
    // stops the search.
    using PagePoll = std::function<bool(std::int32_t pagesScanned)>;

    C_TextSearch(std::int32_t pageCount, PageWords words);

    [[nodiscard]] std::int32_t PageCount() const { return pageCount; }
    // The page's search text, as matched with case.
    [[nodiscard]] const std::u32string& PageText(std::int32_t page);
    // Where each word of the page starts in its search text.
    [[nodiscard]] const std::vector<std::size_t>& WordStarts(std::int32_t page);

    // Forwards: the first match starting at `from` or after it; backwards: the last one
    // starting before it (an offset past the page's text means its end). nullopt when the
    // pattern (after its blanks are made one kind) is empty, nothing matches, or the poll
    // stopped the search (Stopped() then says so).
    [[nodiscard]] std::optional<S_TextHit> Find(std::u32string_view pattern,
                                                bool caseSensitive,
                                                SearchDirection direction,
                                                S_TextPosition from,
                                                const PagePoll& poll = {});
    [[nodiscard]] bool Stopped() const { return stopped; }

    // The separator's character, and a text with every blank made it.
    static constexpr char32_t kSeparator = U' ';
    [[nodiscard]] static std::u32string NormalisedBlanks(std::u32string_view text);
    // One character folded for a comparison without case.
    [[nodiscard]] static char32_t Folded(char32_t c);

  private:
    struct S_Page {
        bool read = false;
        std::u32string text;
        std::u32string folded;
        bool hasFolded = false;
        std::vector<std::size_t> wordStarts;
    };
    S_Page& Read(std::int32_t page);
    const std::u32string& TextOf(std::int32_t page, bool caseSensitive);
    // The match starts within [low, high) of the page (the match may run into later pages).
    std::vector<std::size_t> MatchesOnPage(std::int32_t page,
                                           std::u32string_view pattern,
                                           bool caseSensitive,
                                           std::size_t low,
                                           std::size_t high);

    std::int32_t pageCount;
    PageWords words;
    std::vector<S_Page> pages;
    bool stopped = false;
};

// The failure table of the Knuth-Morris-Pratt scan: entry i is the length of the longest
// proper prefix of pattern[0, i) that is also its suffix (entry 0 is -1).
[[nodiscard]] std::vector<std::ptrdiff_t> FailureTable(std::u32string_view pattern);

} // namespace Vantrel::QST
