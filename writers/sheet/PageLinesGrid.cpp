#include "writers/sheet/PageLinesGrid.h"

#include "convert/model/MergeTextItems.h"
#include "convert/model/PageCustomLines.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/GridItemList.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

namespace Vantrel::QST {

namespace {

double MiddleOf(const S_FixedPosSize_TextItem& item) {
    return (static_cast<double>(item.top) + static_cast<double>(item.baseline)) / 2;
}

// The section whose band holds y: the last one starting at or above it; null above the first.
const ExcelParams* SectionAt(const std::vector<ExcelParams>& sections, double y) {
    const ExcelParams* found = nullptr;
    for (const ExcelParams& section : sections) {
        if (section.top <= y) {
            found = &section;
        }
    }
    return found;
}

std::int32_t ColumnIn(const ExcelParams& section, float left) {
    const std::int32_t count = std::clamp(section.KVLines, 0, ExcelParams::kMaxVLines);
    std::int32_t column = 1;
    for (std::int32_t j = 1; j < count; ++j) {
        if (static_cast<float>(section.aVLines[static_cast<std::size_t>(j)]) <= left) {
            ++column;
        }
    }
    return column;
}

std::int32_t RowOf(const std::vector<std::int32_t>& rowLines, double y) {
    const auto above = std::count_if(rowLines.begin(), rowLines.end(),
                                     [y](std::int32_t line) { return line <= y; });
    return static_cast<std::int32_t>(above) + 1;
}

// Appends `other`'s characters to `item` after a line feed: the next line of a cell.
void AppendLine(S_FixedPosSize_TextItem& item, const S_FixedPosSize_TextItem& other) {
    const float x = item.right;
    item.AppendCharacter(u'\n', other.fontIds.empty() ? item.commonFontId : other.fontIds[0], x);
    for (std::int32_t i = 0; i < other.length; ++i) {
        const auto at = static_cast<std::size_t>(i);
        item.AppendCharacter(other.text[at], at < other.fontIds.size() ? other.fontIds[at] : 0,
                             at < other.xPositions.size() ? other.xPositions[at] : x);
    }
    item.right = std::max(item.right, other.right);
    item.inkEnd = std::max(item.inkEnd, other.inkEnd);
    item.top = std::min(item.top, other.top);
}

// Two pieces stand on one text line when their boxes (top to baseline) overlap by more than
// half the lower one's height.
bool SameLine(const S_FixedPosSize_TextItem& a, const S_FixedPosSize_TextItem& b) {
    const float overlap = std::min(a.baseline, b.baseline) - std::max(a.top, b.top);
    const float lower = std::min(a.baseline - a.top, b.baseline - b.top);
    return overlap > 0.5F * std::max(lower, 0.0F);
}

// Joins the items of one cell into its first (top line, leftmost piece); the others are
// returned for deletion.
std::vector<S_FixedPosSize_TextItem*> JoinCell(std::vector<S_FixedPosSize_TextItem*> cell) {
    // Top to bottom by line, left to right within a line.
    std::stable_sort(cell.begin(), cell.end(),
                     [](const auto* a, const auto* b) { return a->baseline < b->baseline; });
    for (std::size_t i = 1; i < cell.size(); ++i) {
        for (std::size_t j = i;
             j > 0 && SameLine(*cell[j - 1], *cell[j]) && cell[j]->left < cell[j - 1]->left; --j) {
            std::swap(cell[j - 1], cell[j]);
        }
    }
    std::vector<S_FixedPosSize_TextItem*> joined;
    // Each line first becomes one item (its pieces as words), then the lines join the cell.
    std::vector<S_FixedPosSize_TextItem*> lines;
    for (S_FixedPosSize_TextItem* item : cell) {
        if (!lines.empty() && SameLine(*lines.back(), *item)) {
            static_cast<void>(MergeTextItems(*lines.back(), *item, -1));
            joined.push_back(item);
        } else {
            lines.push_back(item);
        }
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        AppendLine(*lines.front(), *lines[i]);
        joined.push_back(lines[i]);
    }
    return joined;
}

} // namespace

void ApplyPageCustomLines(GridItemList& grid,
                          const std::vector<ExcelParams>& sections,
                          const std::vector<std::int32_t>& rowLines) {
    const bool columns = std::any_of(sections.begin(), sections.end(), SectionHasColumns);
    if (!columns && rowLines.empty()) {
        return;
    }
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<S_FixedPosSize_TextItem*>> cells;
    for (S_FixedPosSize_TextItem* item : grid.items) {
        if (!TakesPart(*item) || item->row <= 0 || item->column <= 0) {
            continue;
        }
        const double middle = MiddleOf(*item);
        if (const ExcelParams* section = SectionAt(sections, middle);
            section != nullptr && SectionHasColumns(*section)) {
            item->column = ColumnIn(*section, item->left);
        }
        if (!rowLines.empty()) {
            item->row = RowOf(rowLines, middle);
        }
        cells[{item->row, item->column}].push_back(item);
    }
    std::vector<S_FixedPosSize_TextItem*> gone;
    for (auto& [key, cell] : cells) {
        if (cell.size() > 1) {
            const std::vector<S_FixedPosSize_TextItem*> joined = JoinCell(cell);
            gone.insert(gone.end(), joined.begin(), joined.end());
        }
    }
    for (const S_FixedPosSize_TextItem* item : gone) {
        const auto at = std::find(grid.items.begin(), grid.items.end(), item);
        if (at != grid.items.end()) {
            grid.Delete(static_cast<std::size_t>(at - grid.items.begin()));
        }
    }
    std::stable_sort(grid.items.begin(), grid.items.end(), [](const auto* a, const auto* b) {
        const bool aCell = TakesPart(*a);
        const bool bCell = TakesPart(*b);
        if (aCell != bCell) {
            return !aCell;
        }
        return aCell && std::pair(a->row, a->column) < std::pair(b->row, b->column);
    });
}

} // namespace Vantrel::QST
