/*
 * Expands run-length data in one pass, reading a length byte per turn of the loop and sending each
 * run through the append helpers that check the cap. Only the end marker leads to Complete.
 */
#include "pdf/reader/DecodeRunLength.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

constexpr std::uint8_t kEndOfData = 128;

} // namespace

DecodeStatus DecodeRunLength(std::span<const std::uint8_t> input,
                             std::vector<std::uint8_t>& output,
                             std::size_t capBytes) {
    output.clear();
    std::size_t at = 0;
    while (at < input.size()) {
        const std::uint8_t length = input[at++];
        if (length == kEndOfData) {
            return DecodeStatus::Complete;
        }
        if (length < kEndOfData) {
            const std::size_t wanted = std::size_t{length} + 1;
            // With length 5 and two bytes left, wanted is 6 and present is 2: both bytes are
            // appended before Damaged is returned. The cap is checked first, so a cut run that
            // does not fit gives TooLarge.
            const std::size_t present = std::min(wanted, input.size() - at);
            if (!AppendWithinCap(output, input.subspan(at, present), capBytes)) {
                return DecodeStatus::TooLarge;
            }
            at += present;
            if (present < wanted) {
                return DecodeStatus::Damaged;
            }
            continue;
        }
        if (at >= input.size()) {
            return DecodeStatus::Damaged;
        }
        // Length 129 gives 128 copies and 255 gives 2.
        if (!AppendRepeatedWithinCap(output, input[at++], 257 - std::size_t{length}, capBytes)) {
            return DecodeStatus::TooLarge;
        }
    }
    // Empty input also ends here, since it has no marker.
    return DecodeStatus::Damaged;
}

} // namespace Vantrel::QST
