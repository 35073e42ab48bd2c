#include "convert/model/GlyphReadingOrder.h"

#include <cmath>
#include <iterator>

namespace Vantrel::QST {

namespace {

using GlyphIt = std::pmr::list<S_FixedPosSize_Glyph>::iterator;

// The glyph after which `moved` belongs, walking from the row start; `end` when it belongs in
// front of the row start, `moved` itself when the walk exceeded its bound.
GlyphIt FindPlace(GlyphIt rowStart, GlyphIt moved, float middle, GlyphIt end) {
    GlyphIt stop = rowStart;
    for (std::size_t steps = 0; steps < kMaxReorderWalk; ++steps) {
        const GlyphIt successor = std::next(stop);
        if (successor == moved || successor->x > middle) {
            if (stop == rowStart && rowStart->x > middle) {
                return end;
            }
            return stop;
        }
        stop = successor;
    }
    return moved;
}

} // namespace

void OrderGlyphsForReading(S_FixedPosSize_GlyphList& list) {
    auto& glyphs = list.glyphs;
    if (glyphs.size() < 3) {
        return;
    }
    GlyphIt rowStart = std::next(glyphs.begin());
    GlyphIt before = rowStart;
    GlyphIt current = std::next(rowStart);
    while (current != glyphs.end()) {
        const float dy = std::fabs(current->y - rowStart->y);
        if (dy > 1.0F) {
            rowStart = before = current++;
            continue;
        }
        const float middle = current->x + current->width / 2.0F;
        // Turned glyphs keep their drawing order: text at 180 degrees runs right to left on
        // one row, and sorting it by x would spell it backwards.
        if (!(dy < 1.0F) || !(middle < before->x) || current->angle != 0 || before->angle != 0) {
            before = current++;
            continue;
        }
        const GlyphIt following = std::next(current);
        const GlyphIt place = FindPlace(rowStart, current, middle, glyphs.end());
        if (place == glyphs.end()) {
            glyphs.splice(rowStart, glyphs, current);
            rowStart = current;
        } else if (place != current) {
            glyphs.splice(std::next(place), glyphs, current);
        } else {
            before = current;
        }
        current = following;
    }
}

} // namespace Vantrel::QST
