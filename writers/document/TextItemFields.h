#pragma once

#include "convert/model/ItemScriptPosition.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vantrel::QST {

// How the writers read the text items that the flow layout hands them. The emitters speak of
// an item's parts by what they mean; the page model keeps them under these fields:
//
// | the emitters' name                          | S_FixedPosSize_TextItem                      |
// |---------------------------------------------|----------------------------------------------|
// | font size (points)                          | meanFontSize                                 |
// | lower edge (the baseline, larger y)         | baseline                                     |
// | upper edge                                  | top                                          |
// | end x (advance of the last glyph)           | advanceEnd                                   |
// | extended right edge (with a dotted leader)  | max(right, leaderEnd)                        |
// | leader flag                                 | isLeader                                     |
// | graphic item (a placed picture)             | isGraphic                                    |
// | line number                                 | row                                          |
// | line baseline (integer y of the line)       | rowKey (trunc(baseline) when not set)        |
// | first item of its line                      | prev is absent or on another row             |
// | running-text line (paragraph block)         | textLine != 0                                |
// | flow-block number / block id                | lineGroup                                    |
// | alignment class of the line group           | paraAlign (0, 1 left, 2 centre, 3 right, 4)  |
// | column-zone id / zone position / zone column| section / flowMark / flowColumn              |
// | band kind (1 header, 2 footer)              | headerFooter                                 |
// | paragraph-end flag (the writers' mark)      | layoutFlag1                                  |
// | crossing-flow-blocks mark (the writers')    | runningText                                  |
// | hyperlinks / script ranges                  | linkCount, links / styleRunCount, styleRuns  |
// | rotation                                    | angle                                        |
// | drawing order                               | zStamp                                       |
//
// BuildFlowLayout clears layoutFlag1 and runningText on the result list, so the writers may use
// them for their own marks.

[[nodiscard]] inline double FontSize(const S_FixedPosSize_TextItem& item) {
    return item.meanFontSize;
}
[[nodiscard]] inline std::int32_t LineNumber(const S_FixedPosSize_TextItem& item) {
    return item.row;
}
[[nodiscard]] inline double LineBaseline(const S_FixedPosSize_TextItem& item) {
    return item.rowKey >= 0 ? static_cast<double>(item.rowKey)
                            : std::trunc(static_cast<double>(item.baseline));
}
[[nodiscard]] inline bool IsFirstOfLine(const S_FixedPosSize_TextItem& item) {
    return item.prev == nullptr || item.prev->row != item.row;
}
[[nodiscard]] inline bool IsRunningTextLine(const S_FixedPosSize_TextItem& item) {
    return item.textLine != 0;
}
[[nodiscard]] inline std::int32_t FlowBlock(const S_FixedPosSize_TextItem& item) {
    return item.lineGroup;
}
[[nodiscard]] inline float ExtendedRight(const S_FixedPosSize_TextItem& item) {
    return std::max(item.right, item.leaderEnd);
}
[[nodiscard]] inline bool ParagraphEnds(const S_FixedPosSize_TextItem& item) {
    return item.layoutFlag1 != 0;
}
inline void MarkParagraphEnd(S_FixedPosSize_TextItem& item) {
    item.layoutFlag1 = 1;
}
[[nodiscard]] inline bool CrossesFlowBlocks(const S_FixedPosSize_TextItem& item) {
    return item.runningText != 0;
}
inline void MarkCrossesFlowBlocks(S_FixedPosSize_TextItem& item, bool crosses) {
    item.runningText = crosses ? 1 : 0;
}
// The used characters of the item (never beyond its arrays).
[[nodiscard]] inline std::u16string_view ItemText(const S_FixedPosSize_TextItem& item) {
    const auto n = std::min(static_cast<std::size_t>(std::max(item.length, 0)), item.text.size());
    return {item.text.data(), n};
}

} // namespace Vantrel::QST
