#pragma once

#include <string>
#include <vector>

namespace Vantrel::QST {

// How the page-range block of an edit dialog picks its pages.
enum class PageRangeMode { CurrentPage = 0, AllPages = 1, FromTo = 2, Specific = 3, LastPage = 4 };
enum class PageParity { All = 0, Odd = 1, Even = 2 };

// What the user chose in the block, with the document's page count and the page the view shows.
struct S_PageRangeChoice {
    PageRangeMode mode = PageRangeMode::CurrentPage;
    PageParity parity = PageParity::All;
    int from = 1;
    int to = 1;
    std::u16string text; // the specific list: "1,3,6-10"
    int pageCount = 0;
    int currentPage = 1;
};

// The chosen pages, ascending and each once, or the reason the choice names no valid page set
// (then `pages` is empty). An empty list without an error is a valid choice that names no page
// (even pages of a one-page document).
struct S_PageList {
    std::vector<int> pages;
    std::u16string error;
};

// The specific list is read strictly: numbers and ranges "a-b" (either order) separated by
// commas, blanks around them allowed; any other token, a number outside the document or a
// number of more than nine digits makes the whole list an error that names the token. Pure.
[[nodiscard]] S_PageList GetPageList(const S_PageRangeChoice& choice);

// The pages that Extract takes, in the order the user gave them: as GetPageList, but a from-to
// range runs from its first to its second number (downwards when the first is larger), and a
// typed list keeps its order, the direction of each range and repeated pages. Pure.
[[nodiscard]] S_PageList GetExtractPageList(const S_PageRangeChoice& choice);

// The sections of a typed list, one per token ("1-3,7": {1, 2, 3}, {7}), read as strictly as
// GetPageList reads the list; the error names the token that cannot be read. Pure.
struct S_PageSections {
    std::vector<std::vector<int>> sections;
    std::u16string error;
};
[[nodiscard]] S_PageSections GetSectionList(const S_PageRangeChoice& choice);

// Sorts ascending and removes repeated entries.
void SortUniquePages(std::vector<int>& pages);

} // namespace Vantrel::QST
