#pragma once

#include <cstdint>

namespace Vantrel::QST {

// The word-gap factor the glyph sink starts every join decision from, worked out from the
// conversion's DEFAULT_CONVERSION_FACTOR_DX and the page's first scale. Both stay the same for a
// whole page, and the division it takes held up every glyph: it is worked out again only when
// one of them differs from the last time. Owned by the page content through its sink caches
// (S_SinkCaches); one thread.
struct S_SinkGapBase {
    std::int32_t factorDx = 0;
    double scale = 0.0;
    bool valid = false;
    float gapFactor = 1.25F;
};

} // namespace Vantrel::QST
