#pragma once

#include <cstdint>

namespace Vantrel::QST {

struct ExcelParams;
class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// The shift (page units) added to every custom vertical line on this page: XShiftEvenPages on
// even-numbered pages, else 0 (also without a page).
[[nodiscard]] std::int32_t VLineShift(const ExcelParams& params,
                                      const C_Minimal_4_Conversion_PageTreeNode_or_Page* page);

// The number of custom vertical lines in use, cut to the table that holds them.
[[nodiscard]] std::int32_t VLineCount(const ExcelParams& params);

// Line `index` (0-based, below VLineCount) with the shift added, in page units.
[[nodiscard]] std::int64_t
VLineAt(const ExcelParams& params, std::int32_t index, std::int32_t shift);

} // namespace Vantrel::QST
