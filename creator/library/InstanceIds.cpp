#include "creator/library/InstanceIds.h"

namespace Vantrel::KRD {

std::optional<std::uint32_t> ChooseInstanceId(std::uint32_t& counter,
                                              const std::set<std::uint32_t>& live) {
    if (counter <= kMaxInstanceId) {
        return counter++;
    }
    if (live.empty()) {
        counter = 1;
        return 0;
    }
    // The live ids in ascending order: the first gap is the lowest free id.
    std::uint32_t candidate = 0;
    for (const std::uint32_t id : live) {
        if (id != candidate) {
            break;
        }
        ++candidate;
    }
    if (candidate > kMaxInstanceId) {
        return std::nullopt;
    }
    return candidate;
}

} // namespace Vantrel::KRD
