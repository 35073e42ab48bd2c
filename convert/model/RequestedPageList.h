#pragma once

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

// The pages a writer's run writes: the requested pages that exist (1 to `pageCount`) in the
// order asked, each past the one before it, so the list is ascending without repeats (a page
// at or below the last one kept is left out); every page when none is asked for. Pure.
[[nodiscard]] std::vector<std::int32_t> RequestedPageList(const std::vector<std::int32_t>& asked,
                                                          std::int32_t pageCount);

} // namespace Vantrel::QST
