/*
 * Appends the page's header and footer groups to the RTF output, with each band item as a text box
 * shape. WriteHeaderFooterBands walks the list once; per item it gets a percentage from
 * ShapeTextScale and, for that width, a rectangle from BandBox. At most one group is open at a
 * time: the first footer item ends the header group, so header items have to precede footer items
 * in the list.
 */
#include "writers/document/HeaderFooterBands.h"

#include "convert/measure/C_TextMeasure.h"
#include "convert/model/ConversionOptions.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/EmitterNumbers.h"
#include "writers/document/RtfTextShapes.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// The shape number of a band's text boxes.
constexpr std::int32_t kBandShapeNumber = 10002;
// Items of one page; the working list is never longer.
constexpr std::int64_t kMaxBandItems = 4000000;

bool HeaderOn(const ConversionOptions& options) {
    return options.bHeader && options.iHeader > 0;
}
bool FooterOn(const ConversionOptions& options) {
    return options.bFooter && options.iFooter > 0;
}

// Positions are points times 20. The padding d is a tenth of the item's height but at least 10
// points, split 0.2 above and 0.8 below: a 12-point item gets 2 points above and 8 below. The
// right edge adds five font sizes of spare room.
S_ShapeBox BandBox(const S_FixedPosSize_TextItem& item, double scale) {
    const double h = item.baseline - item.top;
    const double w = item.right - item.left;
    const double d = std::max(10.0, 0.1 * h);
    S_ShapeBox box;
    box.left = std::min(TruncTwips(20.0 * item.left) - 140, kMaxRtfPositionTwips);
    box.top = CappedTwips(20.0 * (item.top - 0.2 * d));
    box.right = CappedTwips(20.0 * (item.left + w * scale / 100.0) + 100.0 * FontSize(item));
    box.bottom = std::max(1, CappedTwips(20.0 * (item.baseline + 0.8 * d)));
    return box;
}

} // namespace

bool HeaderFooterBandsConfigured(const S_EmitterContext& context) {
    return HeaderOn(context.options) || FooterOn(context.options);
}

// A run drawn 90 wide that measures 100 gives 90 percent. A measured width of 5 or less gives 100,
// which also keeps a zero out of the division.
double ShapeTextScale(S_EmitterContext& context, const S_FixedPosSize_TextItem& item) {
    const double measured = context.measure.MeasureItemWidth(item);
    return measured > 5.0 ? (item.right - item.left) * 100.0 / measured : 100.0;
}

void WriteHeaderFooterBands(S_EmitterContext& context, S_FixedPosSize_TextItem* from) {
    if (!HeaderFooterBandsConfigured(context)) {
        return;
    }
    const ConversionOptions& options = context.options;
    C_RtfOutput& rtf = context.rtf;
    const bool headerOpen = HeaderOn(options);
    if (headerOpen) {
        rtf.Append("{\\header\\pard\\sl-240");
    }
    bool footerOpen = false;
    std::int64_t budget = kMaxBandItems;
    for (S_FixedPosSize_TextItem* item = from; item != nullptr && budget > 0;
         item = item->next, --budget) {
        const bool header = item->headerFooter == 1 && options.bHeader;
        const bool footer = item->headerFooter == 2 && options.bFooter;
        if ((!header && !footer) || ItemText(*item).empty()) {
            continue;
        }
        if (footer && !footerOpen) {
            if (headerOpen) {
                rtf.Append("\\par}");
            }
            rtf.Append("\n{\\footer ");
            footerOpen = true;
        }
        const double scale = ShapeTextScale(context, *item);
        WriteRtfTextBoxShape(context, BandBox(*item, scale), kBandShapeNumber,
                             TruncTwips(20.0 * FontSize(*item)), scale, true, *item);
    }
    // The header group was already closed when the footer opened, so just one closing brace is due
    // here.
    if (footerOpen) {
        rtf.Append("\\par}\n");
        return;
    }
    if (headerOpen) {
        rtf.Append("\\par}\n");
    }
    if (options.bFooter) {
        rtf.Append("\n{\\footer }");
    }
}

} // namespace Vantrel::QST
