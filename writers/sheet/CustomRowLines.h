#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Vantrel::QST {

class IConversionSource;
class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// The rules that compute the row lines of a custom Excel conversion: one line under every row
// of the reading grid (moved to the middle of the gap to the next row), the document's own
// horizontal lines, or one line over every item of a key column.
enum class RowLineRule : std::int32_t { Standard = 0, DocumentLines = 1, KeyColumn = 2 };

// An item of the reading grid in reading order: its row, column, top and bottom (page units).
struct S_GridRowItem {
    std::int32_t row = -1;
    std::int32_t column = -1;
    double top = 0;
    double bottom = 0;
};

// The Standard rule over a page's items: a row greater than the last starts a line at its
// bottom (and moves the line before it to the middle of the gap when the row's top lies at or
// below it); an item of the same row lowers the last line to its bottom. At most 1000 lines.
[[nodiscard]] std::vector<std::int32_t> StandardRowLines(std::span<const S_GridRowItem> items);
// The key-column rule: the top of every item of the (1-based) template column, at most 1000.
[[nodiscard]] std::vector<std::int32_t> KeyColumnRowLines(std::span<const S_GridRowItem> items,
                                                          std::int32_t column);
// The page's captured horizontal rules, sorted by y, the first 1000 as lines.
[[nodiscard]] std::vector<std::int32_t>
DocumentRowLines(C_Minimal_4_Conversion_PageTreeNode_or_Page& page);

// Computes the row lines of every page of the source by the rule into the pages' row lines
// (key column: 1-based template column). `pageDone` is told each page finished; it returns
// false to stop. The number of pages done.
std::int32_t CalculateRowLines(IConversionSource& source,
                               RowLineRule rule,
                               std::int32_t keyColumn,
                               const std::function<bool(std::int32_t page)>& pageDone);

} // namespace Vantrel::QST
