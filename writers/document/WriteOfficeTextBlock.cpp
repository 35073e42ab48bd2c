#include "writers/document/WriteOfficeTextBlock.h"

#include "convert/measure/C_TextMeasure.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "writers/document/EmitterNumbers.h"
#include "writers/document/OfficeDocumentRun.h"
#include "writers/document/OfficeTextFrames.h"
#include "writers/document/OfficeTextRuns.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantrel::QST {

namespace {

using Platform::Office::C_OfficeTextRange;
using Platform::Office::S_OfficeParagraphFormat;
using Platform::Office::S_OfficeTextBox;

constexpr std::int32_t kStandardMode = 3;
// A gap on a line wider than this many font sizes is a tab to the next item; a narrower one a
// blank (a word space of a monospaced face is 0.6 of the size, a wide justified one near 1).
constexpr double kTabGapSizes = 1.5;

bool Writable(const S_FixedPosSize_TextItem& u) {
    return u.selected != 0 && u.isGraphic == 0 && u.empty == 0;
}

// Whether u continues the block of `first` after `p`.
bool InBlock(const S_FixedPosSize_TextItem& u,
             const S_FixedPosSize_TextItem& first,
             const S_FixedPosSize_TextItem& p) {
    return Writable(u) && !ParagraphEnds(p) && FlowBlock(u) == FlowBlock(first) &&
           u.section == first.section && u.flowColumn == first.flowColumn &&
           IsRunningTextLine(u) == IsRunningTextLine(first);
}

struct S_OfficeBlock {
    std::vector<S_FixedPosSize_TextItem*> items;
    double minLeft = 0.0;
    double maxRight = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    double lineSpacingPt = 0.0;
    double meanSizePt = 0.0;
    std::int32_t lines = 0;
};

S_OfficeBlock ScanOfficeBlock(S_FixedPosSize_TextItem& first, std::size_t budget) {
    S_OfficeBlock block;
    block.minLeft = first.left;
    block.maxRight = first.right;
    block.top = first.top;
    block.bottom = first.baseline;
    double sizes = 0.0;
    double firstBaseline = first.baseline;
    double lastBaseline = first.baseline;
    std::int32_t lastRow = LineNumber(first);
    block.lines = 1;
    for (S_FixedPosSize_TextItem* u = &first; u != nullptr && budget > 0; u = u->next, --budget) {
        if (u != &first && !InBlock(*u, first, *block.items.back())) {
            break;
        }
        block.items.push_back(u);
        block.minLeft = std::min<double>(block.minLeft, u->left);
        block.maxRight = std::max<double>(block.maxRight, u->right);
        block.top = std::min<double>(block.top, u->top);
        block.bottom = std::max<double>(block.bottom, u->baseline);
        sizes += FontSize(*u);
        if (LineNumber(*u) != lastRow) {
            lastRow = LineNumber(*u);
            lastBaseline = u->baseline;
            ++block.lines;
        }
    }
    block.meanSizePt = sizes / static_cast<double>(block.items.size());
    block.lineSpacingPt = block.lines > 1 ? (lastBaseline - firstBaseline) / (block.lines - 1)
                                          : block.meanSizePt * 1.2;
    // A line spacing is never negative nor below the text's own size.
    block.lineSpacingPt = std::max(block.lineSpacingPt, block.meanSizePt);
    return block;
}

std::int32_t Trunc(double value) {
    return static_cast<std::int32_t>(std::clamp(value, -1.0e6, 1.0e6));
}

// Whether the block goes into the "Standard" mode's page text box: running text and frames
// do; each column of a column zone gets a box of its own there, as the columns stand side by
// side (the page box's text below the zone is brought down to its place by empty lines).
bool StandardFlow(const C_OfficeRunOutput& office, const S_OfficeBlock& block) {
    return office.PublisherMode() == kStandardMode && block.items.front()->section == 0;
}

// The range that receives the block: a new box, or the "Standard" box brought down to the
// block's top with empty lines. Null when the model refused.
C_OfficeTextRange*
BlockRange(S_EmitterContext& context, C_OfficeRunOutput& office, const S_OfficeBlock& block) {
    if (StandardFlow(office, block)) {
        C_OfficeTextRange* range = office.StandardRange();
        if (range == nullptr) {
            return nullptr;
        }
        // The page's text box stands at the page's top; each empty line moves the text down.
        while (office.standardFlowPt + block.lineSpacingPt <= block.top - block.meanSizePt) {
            if (!FormatPublisherParagraph(Trunc(block.minLeft), 0, *range, block.lineSpacingPt)) {
                return nullptr;
            }
            office.standardFlowPt += block.lineSpacingPt;
            ++office.publisherParagraphCount;
        }
        return range;
    }
    const double left = std::trunc(block.minLeft);
    const double right = std::max(
        block.maxRight, context.pageWidth - (office.PowerPoint() ? context.LeftMargin() : 0.0));
    const double top = std::trunc(block.top);
    S_OfficeTextBox* box = office.Page().AddTextBox(
        {left, top, std::max(1.0, right - left), std::max(1.0, std::trunc(block.bottom - top))});
    if (box == nullptr) {
        return nullptr;
    }
    box->marginLeftPt = box->marginRightPt = box->marginTopPt = box->marginBottomPt = 0.0;
    // Every line of the block ends with its own break; a box that wrapped words as well would
    // break a line that the installed font sets a little wider than the page did.
    box->wordWrap = false;
    return &box->text;
}

void FormatBlockParagraph(const S_OfficeBlock& block,
                          bool standard,
                          S_OfficeParagraphFormat& format) {
    format.spaceBeforePt = 0.0;
    format.spaceAfterPt = 0.0;
    format.lineSpacingPt = block.lineSpacingPt;
    format.exactLineSpacing = false;
    format.leftIndentPt = standard ? std::max(0, Trunc(block.minLeft)) : 0.0;
    format.rightIndentPt = 0.0;
    const S_FixedPosSize_TextItem& first = *block.items.front();
    format.firstLineIndentPt = block.lines >= 2 && first.left > block.minLeft
                                   ? std::trunc(first.left - block.minLeft)
                                   : 0.0;
    format.tabStopsPt.clear();
}

} // namespace

S_FixedPosSize_TextItem* WriteOfficeTextBlock(S_EmitterContext& context,
                                              C_OfficeRunOutput& office,
                                              S_FixedPosSize_TextItem& first,
                                              std::int32_t& refused) {
    const S_OfficeBlock block = ScanOfficeBlock(first, context.pageContent.ItemCount() + 1);
    S_FixedPosSize_TextItem* last = block.items.back();
    C_OfficeTextRange* range = BlockRange(context, office, block);
    if (range == nullptr) {
        refused += static_cast<std::int32_t>(block.items.size());
        return last;
    }
    const bool standard = StandardFlow(office, block);
    FormatBlockParagraph(block, standard, range->Last().format);
    const OfficeApp app = office.PowerPoint() ? OfficeApp::PowerPoint : OfficeApp::Publisher;
    // Tab positions count from the paragraph's left edge.
    const double origin = std::trunc(block.minLeft);
    const S_FixedPosSize_TextItem* p = nullptr;
    for (S_FixedPosSize_TextItem* u : block.items) {
        S_OfficeRunFlags flags;
        const double gapUnit = std::max(FontSize(*u), 1.0);
        if (p != nullptr && LineNumber(*u) != LineNumber(*p)) {
            flags.leadingBreak = true;
            if (u->left - block.minLeft > gapUnit / 2.0) {
                flags.tabCount = range->AddTabStop(u->left - origin) > 0 ? 1 : 0;
            }
        } else if (p != nullptr && u->left - p->right > gapUnit * kTabGapSizes) {
            flags.tabCount = range->AddTabStop(u->left - origin) > 0 ? 1 : 0;
        }
        const S_FixedPosSize_TextItem* next = u == last ? nullptr : u->next;
        flags.trailingBlank = next != nullptr && LineNumber(*next) == LineNumber(*u) &&
                              next->left - u->right <= gapUnit * kTabGapSizes &&
                              next->left - u->right > gapUnit * 0.1 &&
                              !ItemText(*u).ends_with(u' ') && !ItemText(*next).starts_with(u' ');
        // A box of its own holds the one paragraph: only the page's text box goes on after it.
        flags.carriageReturn = u == last && standard;
        const double scale = app == OfficeApp::Publisher ? PageFitPercentage(context, *u) : 1.0;
        if (!InsertOfficeTextRuns(context.fonts, office.currentRunFont, *u, *range, app, scale,
                                  flags)) {
            ++refused;
        }
        p = u;
    }
    if (standard) {
        office.standardFlowPt = std::max(office.standardFlowPt + block.lines * block.lineSpacingPt,
                                         block.bottom + block.meanSizePt * 0.3);
    }
    return last;
}

} // namespace Vantrel::QST
