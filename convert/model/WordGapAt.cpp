/*
 * Finds the run of blanks at or beside the glyph under a point and moves the point into the gap
 * when it lies on a letter. WordGapAt first finds the glyph, then counts blanks both ways from it;
 * the sign of the result tells which side won.
 */
#include "convert/model/WordGapAt.h"

#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

struct Glyphs {
    const S_FixedPosSize_TextItem& item;
    std::int32_t n;

    [[nodiscard]] float P(std::int32_t i) const {
        return item.xPositions[static_cast<std::size_t>(i)];
    }
    // The range check is what ends RunFrom at either end of the text.
    [[nodiscard]] bool Blank(std::int32_t i) const {
        return i >= 0 && i < n && item.text[static_cast<std::size_t>(i)] == u' ';
    }
    // Blanks from `from` on, stepping by `step`.
    [[nodiscard]] std::int32_t RunFrom(std::int32_t from, std::int32_t step) const {
        std::int32_t count = 0;
        for (std::int32_t i = from; Blank(i); i += step) {
            ++count;
        }
        return count;
    }
    // A point exactly on the border between two glyphs goes to the earlier one. Glyph 0 is the
    // fallback when none matches.
    [[nodiscard]] std::int32_t GlyphUnder(float x) const {
        for (std::int32_t d = 0; d < n; ++d) {
            if (P(d) <= x && P(d) < item.right && (d == n - 1 || x <= P(d + 1))) {
                return d;
            }
        }
        return 0;
    }
};

} // namespace

std::int32_t WordGapAt(const S_FixedPosSize_TextItem& item, float& x) {
    const std::int32_t n =
        static_cast<std::int32_t>(std::min({static_cast<std::size_t>(std::max(item.length, 0)),
                                            item.text.size(), item.xPositions.size()}));
    if (n == 0 || x < item.left || x > item.right) {
        return 0;
    }
    const Glyphs glyphs{item, n};
    const std::int32_t d = glyphs.GlyphUnder(x);
    if (glyphs.Blank(d)) {
        // Both runs count the glyph itself, hence the minus one.
        return glyphs.RunFrom(d, 1) + glyphs.RunFrom(d, -1) - 1;
    }
    // On a letter the runs are those touching it on either side.
    const std::int32_t fwd = glyphs.RunFrom(d + 1, 1);
    const std::int32_t back = glyphs.RunFrom(d - 1, -1);
    // With glyphs at 110 and 115 the border is 113, so 113.5 picks the right gap of an equal pair
    // and 111 the left.
    const bool beyondWeighted = d + 1 < n && x > 0.6F * glyphs.P(d + 1) + 0.4F * glyphs.P(d);
    if (fwd >= back && !(fwd == back && fwd > 0 && !beyondWeighted)) {
        // The limit on `d` keeps the read of glyph d + 2 inside the array.
        if (d < n - 2 && (back < fwd || (fwd > 0 && beyondWeighted))) {
            x = (glyphs.P(d + 1) + glyphs.P(d + 2)) / 2.0F;
        }
        return fwd;
    }
    if (d > 0) {
        x = (glyphs.P(d) + glyphs.P(d - 1)) / 2.0F;
    }
    return -back;
}

} // namespace Vantrel::QST
