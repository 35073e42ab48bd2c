/*
 * Marks headers and footers in one walk over the page's analysed items, after clearing old marks.
 * Bands holds the limits and the rows found so far; each hit widens the header or footer rows,
 * which lets later items match by row even when they lie outside the band. The result therefore
 * depends on the order of the list: an item visited before its row is known is judged by its
 * position alone.
 */
#include "convert/layout/DetectHeadersFooters.h"

#include "convert/layout/AnalysedItems.h"
#include "convert/layout/LayoutOptions.h"
#include "convert/layout/LayoutPageHeight.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Distance (page units) by which the header and footer bands reach past the option's value.
constexpr double kBandAllowance = 12.0;
// Starts above ordinary row numbers, so the row test finds no footer until the band test has found
// one.
constexpr std::int32_t kNoFooterRow = 10000;

// A height of 0 stands for unknown and switches off the footer band test.
double PageHeight(const S_FixedPosSize_PageContent& pageContent) {
    return pageContent.page != nullptr ? LayoutPageHeight(*pageContent.page) : 0.0;
}

struct Bands {
    const ConversionOptions& options;
    double pageHeight;
    std::int32_t headerRow = 0;
    std::int32_t footerRow = kNoFooterRow;

    [[nodiscard]] bool SmallEnough(const S_FixedPosSize_TextItem& item) const {
        // A font size equal to the limit stays in the body.
        return item.meanFontSize < options.iMaxHeadFootFontSz;
    }
    [[nodiscard]] bool IsHeader(const S_FixedPosSize_TextItem& item) const {
        // With iHeader 36 the band ends at 48: a baseline of 47 is inside, 48 is not.
        return options.bHeader && options.iHeader > 0 &&
               (options.iHeader + kBandAllowance > item.baseline || item.row <= headerRow) &&
               SmallEnough(item);
    }
    [[nodiscard]] bool IsFooter(const S_FixedPosSize_TextItem& item) const {
        const bool belowBand =
            pageHeight > 0 && item.baseline > pageHeight - options.iFooter - kBandAllowance;
        return options.bFooter && options.iFooter > 0 && (belowBand || item.row >= footerRow) &&
               SmallEnough(item);
    }
};

void TakeOutOfBody(S_FixedPosSize_TextItem& item, std::int32_t kind) {
    item.headerFooter = kind;
    item.selected = 0;
    item.closed = 1;
}

} // namespace

void DetectHeadersFooters(S_FixedPosSize_PageContent& pageContent) {
    const ConversionOptions& options = LayoutOptionsOf(pageContent);
    // This return comes before the marks are cleared, so earlier headerFooter values stay as they
    // are.
    if (!(options.bHeader || options.bFooter) || !(options.iHeader > 0 || options.iFooter > 0)) {
        return;
    }
    std::size_t steps = pageContent.ItemCount();
    for (S_FixedPosSize_TextItem* item = pageContent.result; item != nullptr && steps > 0;
         item = item->next, --steps) {
        item->headerFooter = 0;
    }
    Bands bands{.options = options, .pageHeight = PageHeight(pageContent)};
    for (S_FixedPosSize_TextItem* item : AnalysedItemsOf(pageContent, pageContent.result)) {
        // The header test comes first, so an item that fits both is a header and does not move
        // footerRow.
        if (bands.IsHeader(*item)) {
            TakeOutOfBody(*item, 1);
            bands.headerRow = std::max(bands.headerRow, item->row);
        } else if (bands.IsFooter(*item)) {
            TakeOutOfBody(*item, 2);
            bands.footerRow = std::min(bands.footerRow, item->row);
        }
    }
}

} // namespace Vantrel::QST
