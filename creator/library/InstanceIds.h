#pragma once

#include <cstdint>
#include <optional>
#include <set>

// How job objects get their ids (0 to 0xFFFF, unique among live objects): in creation order
// from a counter until it passes 0xFFFF; after that the lowest id no live object holds, or,
// when none is alive, 0 with the counter going on at 1. Pure.
namespace Vantrel::KRD {

inline constexpr std::uint32_t kMaxInstanceId = 0xFFFF;

// The next id, advancing `counter` as described; nullopt when all 65,536 are in use.
[[nodiscard]] std::optional<std::uint32_t> ChooseInstanceId(std::uint32_t& counter,
                                                            const std::set<std::uint32_t>& live);

} // namespace Vantrel::KRD
