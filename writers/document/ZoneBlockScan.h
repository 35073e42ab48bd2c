#pragma once

#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_EmitterContext;

// The measures of one block of a column zone, as its scan finds them (points unless named
// otherwise; sizes in half points).
struct S_ZoneBlock {
    std::int32_t itemCount = 0; // n
    std::int32_t lineCount = 0; // L
    double minLeft = 1.0e9;
    double maxRight = -1.0e9;
    double maxLower = -1.0e9;
    std::int32_t sumHP = 0;
    std::int32_t avgHP = 0;
    std::int32_t firstHP = 0;
    double firstLargestHP = 0.0; // the largest character size of the first item
    double maxLineRight = 0.0;
    double minLineRight = -1.0;
    std::int32_t lastW = 1; // twips
    bool leftAligned = true;
    bool justified = true;
    bool wideGap = false;
    bool keepSpaceBefore = true;
    const S_FixedPosSize_TextItem* last = nullptr;
    // After MeasureZoneBlock:
    std::int32_t blockW = 0;  // twips
    std::int32_t spanPt = 0;  // from the block's left to the page's overall right text edge
    std::int32_t upperTw = 1; // the first item's top below the page's text top
    std::int32_t baseTw = 1;  // the first item's baseline below the page's text top
};

// Scans the zone block that starts at `first`: where it ends (the paragraph-end mark goes on
// its last item when a test ends it), items beyond the page's right edge moved back onto it,
// and its measures. Sets the emitters' lineBottomY to the block's last baseline.
[[nodiscard]] S_ZoneBlock ScanZoneBlock(S_EmitterContext& context, S_FixedPosSize_TextItem& first);

// The measures after the scan: sizes, alignment, width and the first item's heights.
void MeasureZoneBlock(S_EmitterContext& context,
                      const S_FixedPosSize_TextItem& first,
                      S_ZoneBlock& block);

// Whether u still belongs to the zone block that started at `first` (before the tests on its
// line): selected text, not a later column's or zone's start, and inside a zone or of the
// block's flow block.
[[nodiscard]] bool InZoneBlock(const S_FixedPosSize_TextItem& u,
                               const S_FixedPosSize_TextItem& first,
                               std::int32_t blockLine);

// Whether the item starts a column of its zone (the zone's first column or a later one).
[[nodiscard]] inline bool StartsZoneColumn(std::int32_t flowMark) {
    return flowMark == 1 || flowMark == 2 || flowMark == 6;
}
// Whether the item is its zone's last.
[[nodiscard]] inline bool EndsZone(std::int32_t flowMark) {
    return flowMark >= 3;
}

} // namespace Vantrel::QST
