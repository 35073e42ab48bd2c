/*
 * Cuts one text item in two at a glyph boundary and links the new part after it. All checks, the
 * choice of boundary and the adoption of a clone come before the first change, so a refusal leaves
 * the item intact. The clone then loses its front and the original its tail, with links and style
 * runs narrowed to match.
 */
#include "convert/model/SplitTextItemAt.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/TextItemArrays.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace Vantrel::QST {

namespace {

// Needs a length already checked against the arrays, since it walks that many positions. A NaN
// position fails both comparisons and so refuses the cut.
bool PositionsInside(const S_FixedPosSize_TextItem& item) {
    const auto n = static_cast<std::size_t>(item.length);
    return std::all_of(item.xPositions.begin(), item.xPositions.begin() + n,
                       [&](float p) { return p >= item.left && p <= item.right; });
}

// The first character of the new part, or none when x does not pick a boundary.
std::optional<std::int32_t> CutIndex(const S_FixedPosSize_TextItem& item, float x) {
    const std::vector<float>& p = item.xPositions;
    const std::int32_t n = item.length;
    // Reading p[1] relies on the caller having refused items shorter than two characters. With
    // glyphs at 100 and 105, w is 5 and any x below 103 is refused.
    const float w = std::max(0.0F, p[1] - p[0]);
    if (x < p[1] - 0.4F * w || x > p[static_cast<std::size_t>(n - 1)]) {
        return std::nullopt;
    }
    // Walking from the right, the first glyph that x has passed or is nearer to wins. With glyphs
    // 5 apart from 100, 114 gives index 3 (1 from 115, 4 from 110), while 110.5 gives index 2. A
    // tie such as 112.5 goes to the left glyph, index 2.
    for (std::int32_t k = n - 1; k >= 1; --k) {
        const float here = p[static_cast<std::size_t>(k)];
        const float before = p[static_cast<std::size_t>(k - 1)];
        if (x > here || (x > before && here - x < x - before)) {
            return k;
        }
    }
    return std::nullopt;
}

// Keeps characters [from, length) at the front of the item's arrays.
void DropFront(S_FixedPosSize_TextItem& item, std::int32_t from) {
    // Copying forwards onto the same array works because the target lies before the source; from
    // is at least 1 here, as a cut never falls at index 0.
    const auto first = static_cast<std::ptrdiff_t>(from);
    const auto end = static_cast<std::ptrdiff_t>(item.length);
    std::copy(item.text.begin() + first, item.text.begin() + end, item.text.begin());
    std::copy(item.fontIds.begin() + first, item.fontIds.begin() + end, item.fontIds.begin());
    std::copy(item.xPositions.begin() + first, item.xPositions.begin() + end,
              item.xPositions.begin());
    item.length -= from;
    item.text[static_cast<std::size_t>(item.length)] = u'\0';
}

// Keeps of each span only its characters inside [from, to] (0-based), counted again from `from`;
// spans with nothing left there are dropped and the freed records cleared. `base` is how the
// span counts characters (1 for links, 0 for style runs). Returns the new count.
template <typename Span>
std::int32_t KeepSpansWithin(std::span<Span> spans,
                             std::int32_t count,
                             std::int32_t Span::*first,
                             std::int32_t Span::*last,
                             std::int32_t base,
                             std::int32_t from,
                             std::int32_t to) {
    const auto used = static_cast<std::size_t>(
        std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(spans.size())));
    std::size_t kept = 0;
    for (std::size_t i = 0; i < used; ++i) {
        // A link over characters 2 to 4 is 1 to 3 when counted from 0. Kept within [3, 4] it
        // shrinks to 3 alone and is stored as 1 to 1.
        const std::int32_t lo = std::max(spans[i].*first - base, from);
        const std::int32_t hi = std::min(spans[i].*last - base, to);
        if (lo > hi) {
            continue;
        }
        Span piece = std::move(spans[i]);
        piece.*first = lo - from + base;
        piece.*last = hi - from + base;
        // kept never runs ahead of i, so this write cannot hit a span that is still to be read.
        spans[kept++] = std::move(piece);
    }
    std::fill(spans.begin() + static_cast<std::ptrdiff_t>(kept), spans.end(), Span{});
    return static_cast<std::int32_t>(kept);
}

// Narrows the item's links and style runs to its characters [from, to] of before the cut.
void KeepMarkupWithin(S_FixedPosSize_TextItem& item, std::int32_t from, std::int32_t to) {
    item.linkCount = KeepSpansWithin<S_TextItemLink>(
        item.links, item.linkCount, &S_TextItemLink::start, &S_TextItemLink::end, 1, from, to);
    item.styleRunCount = KeepSpansWithin<S_TextItemStyleRun>(
        item.styleRuns, item.styleRunCount, &S_TextItemStyleRun::first, &S_TextItemStyleRun::last,
        0, from, to);
}

} // namespace

bool SplitTextItemAt(S_FixedPosSize_PageContent& pageContent,
                     S_FixedPosSize_TextItem& item,
                     float x) {
    if (x <= item.left || x >= item.right || item.empty != 0 || item.length < 2 ||
        !ArraysHoldLength(item) || !PositionsInside(item)) {
        return false;
    }
    const std::optional<std::int32_t> cut = CutIndex(item, x);
    if (!cut) {
        return false;
    }
    const std::int32_t k = *cut;
    std::int32_t blanks = 0;
    while (k + blanks < item.length && item.text[static_cast<std::size_t>(k + blanks)] == u' ') {
        ++blanks;
    }
    // The clone still holds all characters, so both halves can be trimmed from the same indices.
    S_FixedPosSize_TextItem* const part = pageContent.AdoptItem(item.Clone());
    if (part == nullptr) {
        return false;
    }
    const float partLeft = k + blanks < item.length
                               ? item.xPositions[static_cast<std::size_t>(k + blanks)]
                               : item.right;
    // Markup is narrowed before either length changes, because the ranges count characters as they
    // stood before the cut. If only blanks follow the cut, the range is empty and the part keeps
    // no markup.
    KeepMarkupWithin(*part, k + blanks, item.length - 1);
    KeepMarkupWithin(item, 0, k - 1);
    DropFront(*part, k + blanks);
    part->left = partLeft;
    part->isDate = 0;
    if (part->length == 0) {
        part->empty = 1; // only blanks followed the cut
    }
    item.length = k;
    item.text[static_cast<std::size_t>(k)] = u'\0';
    // The item must end left of the new part. For x = 110.5 and a part at 115 it ends at 110.5;
    // for x = 116 and a part at 115 it ends at 114.9.
    item.right = x < partLeft ? x : partLeft - 0.1F;
    item.inkEnd = item.advanceEnd = item.right;
    item.isDate = 0;

    part->prev = part->lookBack = &item;
    part->next = item.next;
    if (item.next != nullptr) {
        item.next->prev = item.next->lookBack = part;
    }
    item.next = part;
    return true;
}

} // namespace Vantrel::QST
