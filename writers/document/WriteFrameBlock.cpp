/*
 * Writes a block of text that is neither running text nor in a column zone, item by item. Each
 * item is moved onto the page if needed, measured, and then either starts a line or continues the
 * current one behind a tab. A new line becomes a frame in the Frames method, a positioned frame at
 * the foot of the page, or else a flow paragraph pushed down to its height by blank lines and
 * space before. The flow position in the context is read and advanced throughout, so blocks must
 * be written in page order.
 */
#include "writers/document/WriteFrameBlock.h"

#include "convert/measure/C_TextMeasure.h"
#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_BoundsTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RunFormatter.h"
#include "writers/document/EmitterNumbers.h"
#include "writers/document/EmitterOutput.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"
#include "writers/document/WriteFlowTextBlock.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Vantrel::QST {

namespace {

// Items of one block, and of the walks back over a line; a page holds far fewer.
constexpr std::int32_t kMaxBlockItems = 1000000;
constexpr int kMaxWalkSteps = 100000;
// Empty lines written to reach a line's height; a page is far shorter.
constexpr int kMaxFillLines = 2000;
// 1584 points are 22 inches, or 31680 twips.
constexpr double kMaxIndentPt = 1584.0;

// A block is an unbroken run in the list: the first item that fails this test ends it, even if
// items with the same block number follow later.
bool InFrameBlock(const S_FixedPosSize_TextItem& u, std::int32_t blockNumber) {
    return u.selected != 0 && u.isGraphic == 0 && !IsRunningTextLine(u) && u.section <= 0 &&
           FlowBlock(u) == blockNumber;
}

bool IsEmptyItem(const S_FixedPosSize_TextItem& u) {
    return u.empty != 0 || u.length < 0;
}

// The block's scale: the percentage that stretches its text, in the output fonts, to the
// widths it had on the page; and whether its items share one size.
struct S_BlockScale {
    // Stays at 100 when the block has too little width to measure.
    double scale = 100.0;
    bool uniform = true;
};

// Divides the sums instead of averaging each item's ratio, so long items weigh more: boxes of 100
// and 50 points that measure 120 and 80 give 150 * 100 / 200 = 75 percent.
S_BlockScale ScanBlock(S_EmitterContext& context, S_FixedPosSize_TextItem& first) {
    S_BlockScale result;
    double boxSum = 0.0;
    double measuredSum = 0.0;
    std::int32_t count = 0;
    for (const S_FixedPosSize_TextItem* u = &first;
         u != nullptr && InFrameBlock(*u, context.frameBlockNumber) && count < kMaxBlockItems;
         u = u->next, ++count) {
        // Sizes within 0.9 points of the first item's still count as the same.
        if (u != &first && std::fabs(FontSize(*u) - FontSize(first)) > 0.9) {
            result.uniform = false;
        }
        const double w = u->right - u->left;
        // Very narrow boxes are left out, as a small error in them would distort the ratio.
        if (w > 5.0) {
            boxSum += w;
            measuredSum += context.measure.MeasureItemWidth(*u);
        }
    }
    if (measuredSum > 5.0) {
        result.scale = boxSum * 100.0 / measuredSum;
    }
    return result;
}

// Sizes of one item in half points: the mean and the largest of its characters.
struct S_ItemSizes {
    std::int32_t avgHP = 0;
    std::int32_t maxHP = 0;
};

// Averages the font sizes of the characters, doubled into half points. A character whose font is
// not in the table counts with the item's own size, and so does an item without characters.
S_ItemSizes SizesOf(const S_EmitterContext& context, const S_FixedPosSize_TextItem& u) {
    const std::size_t count = std::min(ItemText(u).size(), u.fontIds.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const S_FixedPosSize_FontTableEntry* entry = context.fonts.Find(u.fontIds[i]);
        sum += (entry != nullptr ? entry->size : FontSize(u)) * 2.0;
    }
    S_ItemSizes sizes;
    // Adding 0.49 before truncating rounds to the nearest half point, with an exact half going
    // down: 23.6 gives 24, 23.5 gives 23.
    sizes.avgHP =
        TruncTwips((count > 0 ? sum / static_cast<double>(count) : FontSize(u) * 2.0) + 0.49);
    // The largest size is never taken as more than one half point below the mean.
    sizes.maxHP =
        TruncTwips(std::max(LargestCharacterHalfPoints(context, u), sizes.avgHP - 1.0) + 0.49);
    return sizes;
}

// Writes one block and is used once. `pos` refers to the context's own flow position, so what this
// block changes is seen by the next one. Write sets the current item's geometry before it calls
// the helpers, which read it from the fields and sometimes correct it; their order therefore
// matters.
class C_FrameBlock {
  public:
    C_FrameBlock(S_EmitterContext& context, S_FixedPosSize_TextItem& first)
        : context(context), rtf(context.rtf), pos(context.position), first(first) {}

    S_FixedPosSize_TextItem* Write();

  private:
    void ShiftOntoPage(S_FixedPosSize_TextItem& u) const;
    double FitPercentage(const S_FixedPosSize_TextItem& u) const;
    [[nodiscard]] bool StartsNewLine(const S_FixedPosSize_TextItem& u) const;
    [[nodiscard]] bool IsFootFrame(const S_FixedPosSize_TextItem& u) const;
    void WritePositionedFrame(const S_FixedPosSize_TextItem& u);
    void WriteFramesMethodLine(const S_FixedPosSize_TextItem& u);
    void WriteFlowLine(const S_FixedPosSize_TextItem& u);
    void WriteContinuation(const S_FixedPosSize_TextItem& u);
    void WriteVerticalShift();
    void WriteItem(S_FixedPosSize_TextItem& u, bool newLine, double fit);
    [[nodiscard]] double OverallLeft() const;
    [[nodiscard]] double OverallRight() const;

    S_EmitterContext& context;
    C_RtfOutput& rtf;
    S_FlowPosition& pos;
    S_FixedPosSize_TextItem& first;
    S_BlockScale block;
    const S_FixedPosSize_TextItem* previous = nullptr; // the previous written item
    // Empty until WriteFlowLine has written a line of this block; until then every item starts a
    // new line, and gaps count from the flow position.
    std::optional<std::int32_t> lastFlowLineBottom;
    // Where the next tab stop goes into the RTF: just before the space that ends the paragraph's
    // or frame's head.
    std::int64_t head = 0;
    std::int32_t tabStops = 0;
    // Tab stops of a frame count from its left edge; those of a flow line from the margin.
    std::int32_t frameLeftTw = 0;
    // The current item's geometry (twips, half points).
    std::int32_t x = 0;
    std::int32_t topTw = 1;
    S_ItemSizes sizes;
    // The line height in twips, for one item at a time; WriteFlowLine may lower it.
    std::int32_t lineH = 0;
    // How far the item's baseline lies above that of its line, in half points; negative when it
    // lies below.
    std::int32_t offsetHP = 0;
};

// Uses the page's bounds table when it exists and holds a real left edge (below 99999), else the
// first item's left edge. OverallRight mirrors this.
double C_FrameBlock::OverallLeft() const {
    const S_FixedPosSize_BoundsTable* bounds = context.pageContent.BoundsIfMade();
    return bounds != nullptr && bounds->tableLeft < 99999.0F ? bounds->tableLeft : first.left;
}

double C_FrameBlock::OverallRight() const {
    const S_FixedPosSize_BoundsTable* bounds = context.pageContent.BoundsIfMade();
    return bounds != nullptr && bounds->tableRight > -99999.0F ? bounds->tableRight : first.right;
}

void C_FrameBlock::ShiftOntoPage(S_FixedPosSize_TextItem& u) const {
    if (!(u.right > static_cast<float>(context.pageWidth))) {
        return;
    }
    const float s = static_cast<float>(u.right - static_cast<float>(context.pageWidth) - 0.1);
    // The item stays where it is if the shift would make it touch the item written before it.
    if (previous != nullptr && !(previous->right < u.left - s)) {
        return;
    }
    u.left -= s;
    u.right -= s;
    u.advanceEnd -= s;
    u.inkEnd -= s;
    // A negative leader end means that there is none, and must stay negative.
    if (u.leaderEnd >= 0.0F) {
        u.leaderEnd -= s;
    }
    for (float& value : u.xPositions) {
        value -= s;
    }
}

// Chooses between the item's own percentage `p`, which restores its width on the page, and the
// block's `b`, which gives the block an even look. The block's value wins where the text then
// still has room.
double C_FrameBlock::FitPercentage(const S_FixedPosSize_TextItem& u) const {
    const double w = u.right - u.left;
    double p = 100.0;
    if (w > 5.0) {
        const double m = context.measure.MeasureItemWidth(u);
        if (m > 5.0) {
            p = w * 100.0 / m;
        }
    }
    // With mixed sizes a common scale says little about a single item.
    if (!block.uniform) {
        return p;
    }
    const double b = block.scale;
    // The smaller common scale makes the item no wider than it was, so it fits without further
    // tests.
    if (b <= p) {
        return b;
    }
    // Where the item would end at the block's scale: from left 100 with width 200, p = 100 and b =
    // 110, that is 320. A neighbour on the same line must then start beyond 325.
    const double xEnd = u.left + w * b / std::max(p, 1.0);
    const S_FixedPosSize_TextItem* next = u.next;
    if (next != nullptr && LineNumber(*next) == LineNumber(u)) {
        if (next->left - 5.0 > xEnd) {
            return b;
        }
        const double g = next->left - u.right;
        if (g <= 5.0) {
            // A neighbour closer than 5 points squeezes the item slightly, by 3 percent at most: a
            // gap of 2 points at width 200 gives 1 - 3 / 200 = 0.985 of `p`.
            return p * std::max(1.0 - std::max(5.0 - g, 0.0) / std::max(w, 1.0), 0.97);
        }
        return p;
    }
    if (next == nullptr || LineNumber(*next) < LineNumber(u)) {
        return b;
    }
    // The last item of a line may take the wider scale only if it still ends 10 points before the
    // right margin; otherwise Word could wrap the line.
    return xEnd <= context.pageWidth - context.RightMargin() - 10.0 ? b : p;
}

bool C_FrameBlock::StartsNewLine(const S_FixedPosSize_TextItem& u) const {
    if (!lastFlowLineBottom) {
        return true;
    }
    // The item lies about a full line below the last one, with 30 twips (1.5 points) of tolerance:
    // with a line height of 276 and a last bottom of 1000, a bottom above 1246 starts a new line.
    if (pos.lineBottomY > lineH + *lastFlowLineBottom - 30) {
        return true;
    }
    return previous != nullptr && LineNumber(u) > LineNumber(first) &&
           LineNumber(u) > LineNumber(*previous);
}

// Decides whether a line in the last 20 points of the page is placed as a frame. It stays in the
// flow if an item of the line before it lies at most avgHP points higher, a half-point number used
// as points: 20 points for 10-point text. After the page's first such frame, the answer is always
// yes.
bool C_FrameBlock::IsFootFrame(const S_FixedPosSize_TextItem& u) const {
    if (context.pageFramed) {
        return true;
    }
    if (context.pageHeight <= 0 || !(u.baseline > context.pageHeight - 20.0)) {
        return false;
    }
    const S_FixedPosSize_TextItem* before = u.prev;
    int steps = 0;
    for (const S_FixedPosSize_TextItem* p = before; p != nullptr && steps < kMaxWalkSteps;
         p = p->prev, ++steps) {
        // The walk ends with the line of the preceding item; lines further up are not looked at.
        if (p->selected == 0 || p->isGraphic != 0 || LineNumber(*p) < LineNumber(*before)) {
            break;
        }
        const double above = u.baseline - p->baseline;
        if (above >= 0.0 && above <= sizes.avgHP) {
            return false;
        }
    }
    return true;
}

void C_FrameBlock::WritePositionedFrame(const S_FixedPosSize_TextItem& u) {
    const std::int32_t posx = std::min(x, kMaxRtfPositionTwips);
    const std::int32_t right = CappedTwips((OverallRight() - context.LeftMargin()) * 20.0);
    // Reaches to the right edge of the page's text, but is at least the item's own width plus 100
    // twips.
    const std::int32_t width = std::max(right - posx, TruncTwips((u.right - u.left) * 20.0) + 100);
    pos.pendingSpaceBefore = 0.0;
    // Sends the later lines of the page into frames as well, through IsFootFrame.
    context.pageFramed = true;
    if (OdtOutput(context)) {
        // Tab positions in a frame already have the frame's left edge taken off; a margin left
        // over from an earlier paragraph would be subtracted on top of it.
        context.odtParagraphLeftPt = 0.0;
        context.odt->OpenOdtTextFrame(OdtFrameBoxAt(context, posx / 20.0 + context.LeftMargin(),
                                                    topTw, width / 20.0, sizes.avgHP / 2.0,
                                                    context.odt->TextFrameCount() + 1),
                                      OdtTextAlign("justify"));
        return;
    }
    rtf.Append("\\par\\pard\\qj\\pvpg\\phpg");
    rtf.AppendControl("\\posx", posx);
    rtf.AppendControl("\\posy", std::min(topTw, kMaxRtfPositionTwips));
    rtf.AppendControl("\\absw", width);
    rtf.Append(' ');
}

void C_FrameBlock::WriteFramesMethodLine(const S_FixedPosSize_TextItem& u) {
    // The frame holds the whole line: from the item's left to the right end of the last item
    // of its line in this block.
    double lineRight = std::max<double>(u.right, ExtendedRight(u));
    int steps = 0;
    for (const S_FixedPosSize_TextItem* v = u.next;
         v != nullptr && steps < kMaxWalkSteps && InFrameBlock(*v, context.frameBlockNumber) &&
         LineNumber(*v) == LineNumber(u);
         v = v->next, ++steps) {
        lineRight = std::max<double>(lineRight, std::max<double>(v->right, ExtendedRight(*v)));
    }
    pos.pendingSpaceBefore = 0.0;
    const std::int32_t width =
        std::min(TruncTwips((lineRight - u.left) * 20.0) + 100, kMaxRtfPositionTwips);
    if (OdtOutput(context)) {
        context.odtParagraphLeftPt = 0.0;
        context.odt->OpenOdtTextFrame(
            OdtFrameBoxAt(context, std::min(x, kMaxRtfPositionTwips) / 20.0 + context.LeftMargin(),
                          topTw, width / 20.0, sizes.avgHP / 2.0),
            OdtTextAlign("left"));
        return;
    }
    rtf.Append("\\par\\pard\\qj\\pvpg\\phpg");
    rtf.AppendControl("\\posx", std::min(x, kMaxRtfPositionTwips));
    rtf.AppendControl("\\posy", std::min(topTw, kMaxRtfPositionTwips));
    rtf.AppendControl("\\absw", width);
    rtf.Append(' ');
}

// Opens a paragraph, fills the gap above the line with blank paragraphs, and covers the rest with
// space before. A line that would overlap the text above is made lower first and then accepted
// further down the page.
void C_FrameBlock::WriteFlowLine(const S_FixedPosSize_TextItem& u) {
    const bool odt = OdtOutput(context);
    if (odt) {
        // Text outside the zones continues after the zone's section.
        context.odt->CloseOdtSection();
    }
    // The item with the page's bookmark goes into the paragraph already open in the RTF when
    // little has been written above it (under 300 twips); a new one would push it down.
    if (&u == context.bookmarkItem && topTw < pos.flowY && pos.flowY < 300) {
        pos.flowY = 0;
        if (odt) {
            StartOdtParagraph(context);
        }
    } else {
        if (odt) {
            StartOdtParagraph(context);
        } else {
            rtf.Append("\\par\\pard");
        }
        pos.previousFlowY = pos.flowY;
    }
    if (!odt && context.zoneSectionOpen) {
        // Ends the zone's column section and starts the next one without a page break.
        rtf.Append("\\sect\\sectd\\sbknone ");
        context.zoneSectionOpen = false;
    }
    std::int32_t r = lastFlowLineBottom.value_or(pos.flowY);
    const double indentPt = std::min(OverallLeft() - context.LeftMargin(), kMaxIndentPt);
    const std::int32_t indentTw = TruncTwips(indentPt * 20.0);
    // The open paragraph is formatted as a blank line and closed, leaving a fresh one for the
    // text. With a gap of 700 twips counted from the flow position and a line height of 276, two
    // blank lines are written and 148 twips remain as space before. A line height of zero would
    // never shrink the gap.
    for (int k = 0;
         k < kMaxFillLines && lineH > 0 &&
         pos.lineBottomY - TruncTwips(lineH * kLineAscent + pos.pendingSpaceBefore) - r > lineH;
         ++k) {
        if (odt) {
            context.odtParagraphLeftPt = indentPt;
            context.odt->AppendOdtParagraphProperties("fo:margin-left=\"" + OdtPt(indentPt) +
                                                          "\" fo:margin-top=\"0.00pt\" "
                                                          "fo:line-height=\"" +
                                                          OdtPt(lineH / 20.0) + "\"",
                                                      false);
            StartOdtParagraph(context);
        } else {
            rtf.AppendControl("\\li", indentTw);
            rtf.AppendControl("\\sb0\\sl-", lineH);
            rtf.Append("\\slmult0\\par\\pard");
        }
        pos.previousFlowY = pos.flowY;
        pos.flowY += lineH;
        r = pos.flowY;
    }
    std::int32_t rem =
        pos.lineBottomY - TruncTwips(lineH * kLineAscent + pos.pendingSpaceBefore) - r;
    if (rem < 0) {
        // On an overlap the line height shrinks, but not below 9 twips per half point, which is
        // 0.9 of the font size: for 12-point text from 276 to 216 at the lowest.
        if (lineH > sizes.maxHP * 9) {
            lineH = std::min(
                lineH, TruncTwips((pos.lineBottomY - r - pos.pendingSpaceBefore) / kLineAscent));
            lineH = std::max(lineH, sizes.maxHP * 9);
            rem = pos.lineBottomY - TruncTwips(lineH * kLineAscent + pos.pendingSpaceBefore) -
                  pos.flowY;
        }
        // Space before cannot be negative, so the line really lands lower than on the page. Its
        // recorded bottom moves by the same amount, 40 twips for a remainder of -40, to keep later
        // gaps right.
        if (rem >= -299 && rem <= -1) {
            pos.lineBottomY -= rem;
        }
    }
    context.previousLineY = pos.pendingSpaceBefore;
    // Must follow the gap computation above, which still needs the descent of the line before, and
    // any change of the line height.
    pos.pendingSpaceBefore = lineH * kLineDescent;
    tabStops = 0;
    lastFlowLineBottom = pos.lineBottomY;
    if (odt) {
        context.odtParagraphLeftPt = indentPt;
        context.odt->AppendOdtParagraphProperties(
            "fo:margin-left=\"" + OdtPt(indentPt) + "\" fo:margin-top=\"" +
                OdtPt(std::max(rem, 0) / 20.0) + "\" fo:line-height=\"" + OdtPt(lineH / 20.0) +
                "\" fo:text-indent=\"" + OdtPt(std::max(u.left - OverallLeft(), 0.0)) + "\"",
            false);
        return;
    }
    rtf.AppendControl("\\li", indentTw);
    rtf.AppendControl("\\sb", std::max(rem, 0));
    rtf.AppendControl("\\sl-", lineH);
    rtf.Append("\\slmult0");
    // The left indent is that of the page's text as a whole; the first-line indent adds the item's
    // own distance from it.
    rtf.AppendControl("\\fi", std::max(TruncTwips((u.left - OverallLeft()) * 20.0), 0));
    rtf.Append(' ');
    // Points before the closing space, so that this space still ends the last control word once
    // tab stops are inserted.
    head = static_cast<std::int64_t>(rtf.Length()) - 1;
}

// Separates an item from the one before it on the same output line. With the previous item ending
// at 150, one at 151.5 follows directly; one at 160 gets a tab, at (160 - 72) * 20 = 1760 twips
// for a left margin of 72 points.
void C_FrameBlock::WriteContinuation(const S_FixedPosSize_TextItem& u) {
    if (!(u.left > OverallLeft())) {
        return;
    }
    if (!IsFirstOfLine(u) && u.prev != nullptr && previous != nullptr) {
        const double pr = std::max<double>(previous->right, ExtendedRight(*previous));
        if (u.left - pr < 2.0 && LineNumber(u) == LineNumber(*u.prev)) {
            // Parts of one word: nothing between them.
            return;
        }
        InsertTabStop(context, head, tabStops, x - frameLeftTw, u.isLeader != 0);
        return;
    }
    InsertTabStop(context, head, tabStops, x - frameLeftTw, false);
}

// Raises or lowers the item's text to its place relative to the line's baseline, in half points.
// Shifts of 1 or less and of 10 or more are written as none, which also ends the shift of the run
// before.
void C_FrameBlock::WriteVerticalShift() {
    std::int32_t d = offsetHP;
    // Lowering is limited to a fifth of the font size: at 24 half points, -8 becomes -4.
    if (d < -2 && std::abs(d) > sizes.maxHP * 0.2) {
        d = TruncTwips(sizes.maxHP * -0.2);
    }
    if (std::abs(d) <= 1 || std::abs(d) >= 10) {
        rtf.Append("\\up0 ");
        return;
    }
    std::int32_t k = 0;
    // Lines set tighter than normal get a smaller shift: an offset of 6 at size 24 and line height
    // 240 is below both 276 and 252, so it is written as 4.
    if (lineH < TruncTwips(sizes.maxHP * 11.5)) {
        ++k;
    }
    if (lineH < TruncTwips(sizes.maxHP * 10.5)) {
        ++k;
    }
    rtf.AppendControl(d > 0 ? "\\up" : "\\dn", std::abs(d > 0 ? d - k : d + k));
    rtf.Append(' ');
}

void C_FrameBlock::WriteItem(S_FixedPosSize_TextItem& u, bool newLine, double fit) {
    // Runs after the line's head is written, because WriteFlowLine needs the old flow position and
    // may still move the line's bottom. The flow never goes back up.
    if (&u == &first || (newLine && LineNumber(u) > LineNumber(first))) {
        pos.previousFlowY = pos.flowY;
        pos.flowY = std::max(pos.flowY, pos.lineBottomY);
    }
    const bool odt = OdtOutput(context);
    if (!odt) {
        WriteVerticalShift();
    }
    WriteRunFit(context, u, fit, sizes.avgHP);
    // Without a space the item's first characters could be read as part of the last control word.
    if (!odt && !rtf.EndsWith(" ")) {
        rtf.Append(' ');
    }
    WriteEmitterItemText(context, u);
    // A leader that goes on past the text is drawn by a dotted tab up to its end.
    if (ExtendedRight(u) > u.right) {
        InsertTabStop(context, head, tabStops,
                      TruncTwips((ExtendedRight(u) - context.LeftMargin()) * 20.0) - frameLeftTw,
                      true);
    }
}

S_FixedPosSize_TextItem* C_FrameBlock::Write() {
    block = ScanBlock(context, first);
    // The item with the page's bookmark starts from a fixed space instead of the descent of an
    // earlier line.
    if (&first == context.bookmarkItem) {
        pos.pendingSpaceBefore = 41.0;
    }
    S_FixedPosSize_TextItem* u = &first;
    S_FixedPosSize_TextItem* last = &first;
    for (std::int32_t count = 0;
         u != nullptr && InFrameBlock(*u, context.frameBlockNumber) && count < kMaxBlockItems;
         u = u->next, ++count) {
        // Set before the test for empty items, so the caller also moves past those at the block's
        // end.
        last = u;
        if (IsEmptyItem(*u)) {
            continue;
        }
        // Comes before the geometry and the fit, which are taken from the item's shifted position.
        ShiftOntoPage(*u);
        x = TruncTwips((u->left - context.LeftMargin()) * 20.0);
        topTw = std::max(1, TruncTwips((u->top - context.pageTop) * 20.0));
        pos.lineBottomY = std::max(topTw, TruncTwips((u->baseline - context.pageTop) * 20.0));
        sizes = SizesOf(context, *u);
        const S_FixedPosSize_TextItem* next = u->next;
        // A small item in front of a larger one takes over the larger size, so the line is tall
        // enough from its start. For 8-point text before 12-point text the bottom moves down by
        // (24 - 16) / 2 = 4 points. Only the next item is looked at.
        if ((previous == nullptr || LineNumber(*previous) < LineNumber(*u)) && next != nullptr &&
            LineNumber(*next) == LineNumber(*u) && !IsEmptyItem(*next) &&
            TruncTwips(FontSize(*next) * 2.0) > sizes.maxHP) {
            const std::int32_t n = TruncTwips(FontSize(*next) * 2.0);
            pos.lineBottomY = std::max(
                topTw,
                TruncTwips((u->baseline + (n - sizes.maxHP) / 2.0 - context.pageTop) * 20.0));
            sizes.maxHP = n;
        }
        // 11.5 twips per half point are 1.15 times the font size: 12-point text gets 276 twips, or
        // 13.8 points.
        lineH = TruncTwips(sizes.maxHP * 11.5);
        offsetHP = TruncTwips((LineBaseline(*u) - u->baseline) * 2.0);
        // A raised or lowered item with room above it is set on its line's baseline, in a line
        // made taller by the offset: an offset of 6 at size 24 gives (6 + 24 - 2) * 11.5 = 322
        // twips.
        if (pos.lineBottomY - TruncTwips(lineH * kLineAscent + pos.pendingSpaceBefore) - pos.flowY >
                4 &&
            std::abs(offsetHP) > 2) {
            pos.lineBottomY =
                std::max(topTw, TruncTwips((LineBaseline(*u) - context.pageTop) * 20.0));
            lineH = TruncTwips((std::abs(offsetHP) + sizes.maxHP - 2) * 11.5);
        }
        const double fit = FitPercentage(*u);
        const bool newLine = StartsNewLine(*u);
        if (newLine) {
            lineH = std::max(lineH, sizes.maxHP * 9);
            if (OdtOutput(context)) {
                // A frame holds its line; the next line starts anew.
                context.odt->CloseOdtTextFrame();
            }
            const bool frame = context.framesMode || IsFootFrame(*u);
            if (context.framesMode) {
                WriteFramesMethodLine(*u);
            } else if (frame) {
                WritePositionedFrame(*u);
            } else {
                WriteFlowLine(*u);
            }
            // Back to zero for a flow line, whose tab stops count from the margin; a frame sets
            // its own left edge just below.
            frameLeftTw = 0;
            if (frame) {
                head = static_cast<std::int64_t>(rtf.Length()) - 1;
                tabStops = 0;
                frameLeftTw = std::min(x, kMaxRtfPositionTwips);
            }
        } else {
            WriteContinuation(*u);
        }
        WriteItem(*u, newLine, fit);
        previous = u;
    }
    if (OdtOutput(context)) {
        context.odt->CloseOdtTextFrame();
    }
    // Null tells the caller that the list has ended. If the first item does not belong to the
    // block, nothing is written and that item is returned, so the caller still moves on.
    return u == nullptr ? nullptr : last;
}

} // namespace

// The caller must have put the block's number into context.frameBlockNumber, since the items to
// write are chosen by it.
S_FixedPosSize_TextItem* WriteFrameBlock(S_EmitterContext& context,
                                         S_FixedPosSize_TextItem& first) {
    C_FrameBlock block(context, first);
    return block.Write();
}

} // namespace Vantrel::QST
