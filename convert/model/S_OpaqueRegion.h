#pragma once

#include "convert/model/PageRecord.h"

#include <cstdint>

namespace Vantrel::QST {

// A region of a page painted opaque (a filled shape or an opaque picture), in page units (y
// down), with the drawing stamp at which it was painted. Text drawn before it, under it, is
// hidden; the glyph sink drops such glyphs. Recorded on the page object by the shape capture.
struct S_OpaqueRegion : PageRecord {
    S_OpaqueRegion(float left, float top, float right, float bottom, std::int32_t stamp)
        : left(left), top(top), right(right), bottom(bottom), stamp(stamp) {}

    [[nodiscard]] bool Contains(float x, float y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }

    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    std::int32_t stamp = 0;
};

} // namespace Vantrel::QST
