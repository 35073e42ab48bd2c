#pragma once

#include <string>
#include <string_view>
#include <vector>

// The page-range text of a watermark ("1-5", "3-", "2-10 even", "1-last each 3", "first, last",
// "5 exclude") and whether it selects a page. Items are separated by ",", ";" and line breaks;
// exclusions win over inclusions. A plain value object; one thread per object.
namespace Vantrel::KRD {

struct S_PageRange {
    int first = 0; // 0 with last 0: "first"; -1 with last -1: "last"
    int last = -1; // -1 after a dash: to the end
    int kind = 0;  // 0 all, 1 odd, 2 even, 3 every n-th
    int step = 1;
    bool exclude = false;
};

class CWatermarkPageRanges {
  public:
    virtual ~CWatermarkPageRanges() = default;

    // Empties the list and fills it from the text; false at the first malformed item (the
    // items before it stay).
    bool Parse(std::u16string_view text);
    // Whether page `page` (from 1) of `pageCount` pages is selected. Throws
    // std::invalid_argument for page 0 or 0xFFFFFFFF.
    [[nodiscard]] bool PageIsInRanges(unsigned page, unsigned pageCount) const;

    [[nodiscard]] const std::vector<S_PageRange>& Ranges() const { return ranges; }

  private:
    std::vector<S_PageRange> ranges;
};

} // namespace Vantrel::KRD
