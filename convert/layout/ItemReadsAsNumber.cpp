#include "convert/layout/ItemReadsAsNumber.h"

#include "convert/model/ConversionOptions.h"
#include "convert/model/NumberRecognition.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <string>

namespace Vantrel::QST {

bool ItemReadsAsNumber(const S_FixedPosSize_TextItem& item, const ConversionOptions& options) {
    // The test rewrites no-break spaces in what it reads: give it a copy.
    std::u16string text(item.Text());
    return ClassifyNumberText(0, text, static_cast<std::int32_t>(text.size()),
                              options.bTrailMinusesExcel, NumberConventionsOf(options)) == 1;
}

} // namespace Vantrel::QST
