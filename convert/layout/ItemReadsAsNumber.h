#pragma once

namespace Vantrel::QST {

struct ConversionOptions;
class S_FixedPosSize_TextItem;

// Whether the item's text reads as a regular number (trailing minus signs as the option
// bTrailMinusesExcel allows). The item is not changed.
[[nodiscard]] bool ItemReadsAsNumber(const S_FixedPosSize_TextItem& item,
                                     const ConversionOptions& options);

} // namespace Vantrel::QST
