/*
 * Runs three tests in turn, and the first that fails settles the answer as no: x against the
 * item's sides, the baseline against the band, then the previous item's cell.
 */
#include "convert/layout/IsItemSplitAtVLine.h"

#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

namespace Vantrel::QST {

bool IsItemSplitAtVLine(const S_FixedPosSize_TextItem& item,
                        const C_Minimal_4_Conversion_Document& document,
                        double x) {
    const ExcelParams& params = document.excelParams;
    if (!(item.left < x && x < item.right)) {
        return false;
    }
    if (!(static_cast<float>(params.YHLine1) < item.baseline &&
          item.baseline < static_cast<float>(params.YHLine2))) {
        return false;
    }
    const S_FixedPosSize_TextItem* before = item.prev;
    // An item without a predecessor starts its cell; otherwise a change of column or row shows
    // that it does.
    return before == nullptr || before->column != item.column || before->row != item.row;
}

} // namespace Vantrel::QST
