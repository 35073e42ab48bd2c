/*
 * Writes one running-text block in three steps: the block is scanned and measured, its paragraph
 * head is written, and its items follow. The offset of the head in the RTF output passes from the
 * second step to the third, because tab stops become known only while the items are written and
 * must still go into the head. A block that counts as a bottom frame leaves this path after
 * measuring and is written as a positioned frame.
 */
#include "writers/document/WriteFlowTextBlock.h"

#include "convert/measure/C_TextMeasure.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RunFormatter.h"
#include "writers/document/CharFit.h"
#include "writers/document/EmitterNumbers.h"
#include "writers/document/EmitterOutput.h"
#include "writers/document/FlowBlockScan.h"
#include "writers/document/FlowParagraphHead.h"
#include "writers/document/RtfDocumentFrame.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

// Word keeps 64 tab stops per paragraph; more would only grow the paragraph head.
constexpr std::int32_t kMaxTabStops = 64;
// 31680 twips are 22 inches; the frame positions below are capped here.
constexpr std::int32_t kMaxPositionTwips = 31680;

// Clamps first, because converting a double outside the range of int32 is undefined behaviour.
std::int32_t Trunc(double value) {
    return static_cast<std::int32_t>(std::clamp(value, -2.0e9, 2.0e9));
}

// A lone line at the foot of the page, apart from the item before it.
bool IsBottomFrame(const S_EmitterContext& context,
                   const S_FixedPosSize_TextItem& f,
                   const S_FlowBlockMeasures& m) {
    // Once a frame has been written on the page, the blocks after it become frames too, whatever
    // their size or place.
    if (context.pageFramed) {
        return true;
    }
    const S_FixedPosSize_TextItem* p = f.prev;
    if (f.baseline <= context.pageHeight - 20.0 || m.itemCount != 1 || m.lineCount != 1 ||
        p == nullptr) {
        return false;
    }
    // The size is in half points but is compared with points: for 12-point text avg is 24, so the
    // line stands apart when it is more than 24 points lower or more than 12 points to the side.
    const double avg = m.avgHP;
    return f.baseline - p->baseline > avg || f.right + avg / 2.0 < p->left ||
           p->right + avg / 2.0 < f.left;
}

// The block's first item alone, as a frame positioned at its place on the page.
void WriteBottomFrame(S_EmitterContext& context,
                      S_FixedPosSize_TextItem& first,
                      const S_FlowBlockMeasures& m,
                      const S_FlowParagraph& paragraph) {
    if (OdtOutput(context)) {
        // The extra 5 points are the same slack as the 100 twips added to the RTF width below.
        context.odt->OpenOdtTextFrame(OdtFrameBoxAt(context, m.minLeft, paragraph.topTw,
                                                    paragraph.blockW / 20.0 + 5.0, m.avgHP * 0.5),
                                      OdtTextAlign("justify"));
        WriteRunFit(context, first, PageFitPercentage(context, first), m.avgHP);
        WriteEmitterItemText(context, first);
        context.odt->CloseOdtTextFrame();
    } else {
        context.rtf.Append("\\par\\pard\\qj\\pvpg\\phpg");
        context.rtf.AppendControl("\\posx", std::min(Trunc(paragraph.leftTw), kMaxPositionTwips));
        context.rtf.AppendControl("\\posy", std::min(paragraph.topTw, kMaxPositionTwips));
        context.rtf.AppendControl("\\absw", paragraph.blockW + 100);
        context.rtf.Append(' ');
        WriteRunFit(context, first, PageFitPercentage(context, first), m.avgHP);
        context.rtf.Append(' ');
        context.runs.WriteItemText(first, false);
    }
    // A frame leaves no line descent for the next block to take off its gap.
    context.position.pendingSpaceBefore = 0.0;
    context.pageFramed = true;
}

} // namespace

// RTF defines tab stops among the paragraph's properties, ahead of its text, so the stop is
// inserted into output already written. Moving `head` by the inserted length keeps later stops
// behind earlier ones. The OpenDocument branch neither reads nor moves `head`.
void InsertTabStop(S_EmitterContext& context,
                   std::int64_t& head,
                   std::int32_t& tabStops,
                   std::int32_t positionTwips,
                   bool dotted) {
    if (OdtOutput(context)) {
        // The paragraph's style takes the stop, counted from the paragraph's left margin.
        if (tabStops < kMaxTabStops) {
            // With a paragraph margin of 36 points, a stop at 1440 twips (72 points) is stored as
            // 36; a stop left of the margin becomes 0.
            context.odt->AddOdtTabStop(
                dotted, std::max(0.0, positionTwips / 20.0 - context.odtParagraphLeftPt));
            ++tabStops;
        }
        context.odt->AppendOdtTab();
        return;
    }
    if (head < 1) {
        return;
    }
    if (tabStops < kMaxTabStops) {
        C_RtfOutput stop;
        stop.AppendControl(dotted ? "\\tldot\\tx" : "\\tx", positionTwips);
        context.rtf.InsertAt(static_cast<std::size_t>(head), stop.Text());
        head += static_cast<std::int64_t>(stop.Length());
        ++tabStops;
    }
    // A tab inside an underlined run would be drawn underlined.
    if (context.runs.RunUnderlined()) {
        context.rtf.Append("\\ul0");
        context.runs.currentRunFont = 0;
    }
    // Character spacing and scaling from the run before would otherwise also apply to the leader's
    // dots.
    context.rtf.Append(dotted ? "\\expndtw0\\charscalex100\\tab " : "\\tab ");
}

S_FixedPosSize_TextItem* WriteFlowTextBlock(S_EmitterContext& context,
                                            S_FixedPosSize_TextItem& first) {
    S_FlowBlockMeasures m = ScanFlowBlock(context, first);
    S_FlowParagraph paragraph = MeasureFlowParagraph(context, first, m);
    // Tested only after measuring, since the frame needs the paragraph's left, top and width. Only
    // the first item is written then, so it is also the last one reported to the caller.
    if (IsBottomFrame(context, first, m)) {
        WriteBottomFrame(context, first, m, paragraph);
        return &first;
    }
    std::int64_t head = WriteFlowParagraphHead(context, first, m, paragraph);
    return WriteFlowItems(context, first, m, paragraph, head);
}

} // namespace Vantrel::QST
