#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Vantrel::QST {

struct ExcelParams;
class S_FixedPosSize_TextItem;

// What a measured custom template (lines and their column types, a header and a footer line)
// decides for the cells of a spreadsheet conversion. Pure; any thread.

// The type code of grid column `column` (from 1): "D" data (the number format follows the
// text), "-" left out, any other code a text column. A column beyond the template's 250 types
// is data.
[[nodiscard]] std::u16string_view TemplateColumnType(const ExcelParams& params,
                                                     std::int32_t column);

// A template whose footer line was never placed on a page (the two lines still equal, as a new
// or a measured template leaves them) has it `YHLine2` above the page bottom, where the
// template view first shows it; other templates keep their lines.
void PlaceTemplateFooterLine(ExcelParams& params, std::int32_t pageHeight);

// The item is written: its weighted height (0.8 bottom + 0.2 top) lies above the footer line,
// its column is not left out and, once a page wrote the header band (`belowHeaderOnly`), its
// top lies below the header line.
[[nodiscard]] bool TemplateWritesItem(const ExcelParams& params,
                                      const S_FixedPosSize_TextItem& item,
                                      bool belowHeaderOnly);

// The workbook column of grid column `column`: the left-out columns up to it (of the first 100)
// close up.
[[nodiscard]] std::int32_t TemplateOutputColumn(const ExcelParams& params, std::int32_t column);

// The note on items that the template's lines cut: per line with hits "line N - H hits", under
// the warning text; with no split mode, framed as a custom conversion with the hint to split.
// `lineHits` counts per line the items it cut. Empty when no line cut an item.
[[nodiscard]] std::u16string TemplateHitSummary(const ExcelParams& params,
                                                std::span<const std::int32_t> lineHits,
                                                std::int32_t splitMode);

} // namespace Vantrel::QST
