#pragma once

#include <cstddef>
#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// The number of consecutive item pairs of a list where the centre of one item lies strictly
// inside the other's box: overprinted text (a page drawn several times over) counts high. At
// most `budget` items are walked. Pure; one thread.
[[nodiscard]] std::int32_t CountOverlappingPairs(const S_FixedPosSize_TextItem* first,
                                                 std::size_t budget);

} // namespace Vantrel::QST
