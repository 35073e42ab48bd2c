/*
 * Works out how far a text item must be squeezed or stretched to fill its box and writes that as
 * run properties. The two fit functions turn a measured width into a percentage, and WriteRunFit
 * turns such a percentage into letter spacing and horizontal scale for the output in use. Whether
 * the text is a number affects the scale only.
 */
#include "writers/document/EmitterNumbers.h"

#include "convert/measure/C_TextMeasure.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/IFontTable.h"
#include "convert/model/NumberRecognition.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "writers/document/C_OdtRunFormatter.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/CharFit.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <string>

namespace Vantrel::QST {

bool IsNumberText(const S_FixedPosSize_TextItem& item, const ConversionOptions& options) {
    // The classifier takes a span of writable characters, so it works on a copy and the item's
    // text stays as it was.
    std::u16string text(ItemText(item));
    return ClassifyNumberText(0, std::span<char16_t>(text.data(), text.size()),
                              static_cast<std::int32_t>(text.size()), false,
                              NumberConventionsOf(options)) == 1;
}

double ItemFitPercentage(S_EmitterContext& context,
                         const S_FixedPosSize_TextItem& item,
                         double minMeasure) {
    const double measured = context.measure.MeasureItemWidth(item);
    // The negated test also catches a NaN measure. A box 80 wide with a measure of 100 gives 80.
    if (!(measured > minMeasure)) {
        return 100.0;
    }
    return (item.right - item.left) * 100.0 / measured;
}

double PageFitPercentage(S_EmitterContext& context, const S_FixedPosSize_TextItem& item) {
    const double measured = context.measure.MeasureItemWidth(item);
    if (measured <= 5.0) {
        return 100.0;
    }
    // On a page 600 wide, an item from 500 to 620 that measures 100 gives 100 percent, not 120.
    return (std::min<double>(item.right, context.pageWidth) - item.left) * 100.0 / measured;
}

void WriteRunFit(S_EmitterContext& context,
                 const S_FixedPosSize_TextItem& item,
                 double percentage,
                 std::int32_t halfPoints) {
    const auto count = static_cast<std::int32_t>(ItemText(item).size());
    const std::int32_t spacing = TruncTwips(ComputeCharSpacing(percentage, halfPoints, count));
    const std::int32_t scale =
        ComputeCharScale(percentage, IsNumberText(item, context.options), halfPoints, count);
    // With an ODT formatter set, the fit goes there and no RTF control is written.
    if (context.odtRuns != nullptr) {
        context.odtRuns->SetRunFit(scale, spacing);
        return;
    }
    context.rtf.AppendControl("\\expndtw", spacing);
    context.rtf.AppendControl("\\charscalex", scale);
}

double LargestCharacterHalfPoints(const S_EmitterContext& context,
                                  const S_FixedPosSize_TextItem& item) {
    double largest = 0.0;
    // The shorter of the two lengths bounds the loop, so an item with fewer font ids than
    // characters is not read past its ids.
    const std::size_t count = std::min(ItemText(item).size(), item.fontIds.size());
    for (std::size_t i = 0; i < count; ++i) {
        const S_FixedPosSize_FontTableEntry* entry = context.fonts.Find(item.fontIds[i]);
        const double size = entry != nullptr ? entry->size : FontSize(item);
        largest = std::max(largest, size * 2.0);
    }
    // With no character to look at, the item's own size is used instead of 0; size 12 gives 24.
    return count == 0 ? FontSize(item) * 2.0 : largest;
}

} // namespace Vantrel::QST
