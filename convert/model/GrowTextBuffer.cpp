/*
 * Builds a larger zero-filled vector, copies the text into it and moves it over the old one, so
 * pointers into the buffer do not survive growth.
 */
#include "convert/model/GrowTextBuffer.h"

#include <algorithm>
#include <limits>

namespace Vantrel::QST {

bool GrowTextBuffer(std::size_t needed, std::size_t& capacity, std::vector<char>& buffer) {
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max() / 2;
    // Capping both at half the range keeps the sums below from wrapping.
    if (needed > most || capacity > most) {
        return false;
    }
    if (capacity >= needed + kTextBufferSlack) {
        return false;
    }
    // All the steps at once: as many as it takes to reach needed + slack.
    const std::size_t deficit = needed + kTextBufferSlack - capacity;
    const std::size_t steps = (deficit + kTextBufferSlack - 1) / kTextBufferSlack;
    const std::size_t grown = capacity + steps * kTextBufferSlack;
    const auto zero = std::find(buffer.begin(), buffer.end(), '\0');
    // With no zero found, the whole buffer counts as text; grown - 1 still leaves a final
    // terminator.
    const auto kept = std::min(static_cast<std::size_t>(zero - buffer.begin()), grown - 1);
    std::vector<char> larger(grown, '\0');
    std::copy_n(buffer.begin(), kept, larger.begin());
    buffer = std::move(larger);
    capacity = grown;
    return true;
}

} // namespace Vantrel::QST
