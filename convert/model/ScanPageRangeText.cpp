#include "convert/model/ScanPageRangeText.h"

#include <algorithm>
#include <optional>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The state between two characters: the number being read and the start of an open range.
struct RangeScan {
    std::optional<std::int64_t> number;
    std::optional<std::int64_t> rangeStart;

    void AddDigit(char c) {
        const std::int64_t value = number.value_or(0) * 10 + (c - '0');
        number = std::min(value, kMaxPageRangeNumber);
    }

    // A character that is neither a digit nor a blank, or the end of the text.
    void EndNumber(bool hyphen,
                   const std::function<void(std::int64_t first, std::int64_t last)>& apply) {
        if (!number) {
            return;
        }
        const std::int64_t value = *number;
        number.reset();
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
