#pragma once

#include <string_view>
#include <vector>

namespace Vantrel::QST {

// The stamp panels' page range: 0 the current page, 1 every page of a parity, 2 a from-to
// range of a parity, 3 a typed list. Parity 0 all, 1 odd, 2 even.
struct S_StampRange {
    int mode = 0;
    int pagesParity = 0;
    int from = 1;
    int to = 1;
    int rangeParity = 0;
    std::u16string_view list;
};

// The pages the range names in a document of `count` pages, ascending and without repeats.
// A from-to range outside the document names none. The list is read up to its first piece
// that is not a page or a range of the document ("2, 5-3, 12"); the pages before it stay.
[[nodiscard]] std::vector<int> StampPageList(const S_StampRange& range, int current, int count);

} // namespace Vantrel::QST
