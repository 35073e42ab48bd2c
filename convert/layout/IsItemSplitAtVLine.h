#pragma once

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;
class S_FixedPosSize_TextItem;

// Whether a custom vertical line at x (page units) cuts the item: x lies strictly inside the
// item, its baseline inside the band of the document's vertical lines (YHLine1 to YHLine2), and
// the item does not continue the cell of the item before it.
[[nodiscard]] bool IsItemSplitAtVLine(const S_FixedPosSize_TextItem& item,
                                      const C_Minimal_4_Conversion_Document& document,
                                      double x);

} // namespace Vantrel::QST
