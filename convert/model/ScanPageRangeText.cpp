#include "convert/model/ScanPageRangeText.h"

#include <algorithm>
#include <optional>

namespace Vantrel::QST {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The state between two characters: the number being read and the start of an open range.
// The number is a plain value with a flag: GCC 12's optimiser takes an optional read here for
// an uninitialised one.
struct RangeScan {
    std::int64_t digits = 0;
    bool haveNumber = false;
    std::optional<std::int64_t> rangeStart;

    void AddDigit(char c) {
        const std::int64_t value = (haveNumber ? digits : 0) * 10 + (c - '0');
        digits = std::min(value, kMaxPageRangeNumber);
        haveNumber = true;
    }

    // A character that is neither a digit nor a blank, or the end of the text.
    void EndNumber(bool hyphen,
                   const std::function<void(std::int64_t first, std::int64_t last)>& apply) {
        if (!haveNumber) {
            return;
        }
        const std::int64_t value = digits;
        haveNumber = false;
        if (rangeStart) {
            apply(*rangeStart, value);
            rangeStart.reset();
        } else if (!hyphen) {
            apply(value, value);
        }
        if (hyphen) {
            rangeStart = value;
        }
    }
};

} // namespace

void ScanPageRangeText(std::string_view text,
                       const std::function<void(std::int64_t first, std::int64_t last)>& apply) {
    RangeScan scan;
    for (const char c : text) {
        if (c == '\0') {
            break;
        }
        if (IsDigit(c)) {
            scan.AddDigit(c);
        } else if (c != ' ') {
            scan.EndNumber(c == '-', apply);
        }
    }
    scan.EndNumber(false, apply);
}

} // namespace Vantrel::QST
