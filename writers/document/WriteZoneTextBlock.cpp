/*
 * Writes one block of a column zone to RTF or OpenDocument text so that it lands at the height and
 * left edge it had on the page. WriteZoneTextBlock scans and measures the block, then takes one of
 * three ways: a frame positioned on the page for text at its foot, a text box for a drop cap (RTF
 * only), or a flowing paragraph. The flowing way depends on its order: paragraph start, indent,
 * line spacing, empty lines, space before, format, since each step reads the height in
 * context.position that the former left. context.zone keeps the zone's starting height, so that
 * each later column can go back to it.
 */
#include "writers/document/WriteZoneTextBlock.h"

#include "convert/model/S_FixedPosSize_BoundsTable.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RunFormatter.h"
#include "writers/document/EmitterNumbers.h"
#include "writers/document/EmitterOutput.h"
#include "writers/document/RtfTextShapes.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"
#include "writers/document/ZoneBlockScan.h"
#include "writers/document/ZoneColumns.h"
#include "writers/document/ZoneParagraphFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Vantrel::QST {

namespace {

// Empty lines written to reach a paragraph's height; a page is far shorter.
constexpr int kMaxFillLines = 2000;
// Items walked back or forward when a frame at the page's foot looks at its neighbours.
constexpr int kMaxNeighbourSteps = 100000;
// The height of an empty line leading down to a drop cap, twips.
constexpr std::int32_t kDropCapLineTwips = 108;
// The space before that a frame at the page's foot takes from the paragraph before it.
constexpr std::int64_t kFrameSpaceTaken = 60;
// Upper limit, in points, for the left margin of an OpenDocument fill line; 1584 pt times 20 is
// 31680 twips, the width LeftIndent falls back on.
constexpr double kMaxPositionPt = 1584.0;

// The left x (twips) and width of column `index` of the item's zone, or nullptr.
const S_FixedPosSize_FlowSection* ZoneOf(const S_EmitterContext& context,
                                         const S_FixedPosSize_TextItem& item) {
    const S_FixedPosSize_FlowSection* zone = context.pageContent.Section(item.section);
    // The two lists must be equally long because the index is later checked against columnLefts
    // alone and then used in columnWidths too. A null result is no error: the callers then work
    // with one column and their fallback values.
    if (zone == nullptr || zone->columnCount < 1 || zone->columnLefts.empty() ||
        zone->columnLefts.size() != zone->columnWidths.size()) {
        return nullptr;
    }
    return zone;
}

// Counts the stored left edges, not the columnCount field, so that an index below the result can
// be read from the lists.
std::int32_t ColumnCount(const S_FixedPosSize_FlowSection* zone) {
    return zone == nullptr ? 1 : static_cast<std::int32_t>(zone->columnLefts.size());
}

double ColumnLeftTw(const S_FixedPosSize_FlowSection* zone, std::int32_t index, double fallback) {
    if (zone == nullptr || index < 0 || index >= ColumnCount(zone)) {
        return fallback;
    }
    return zone->columnLefts[static_cast<std::size_t>(index)];
}

double ColumnWidthTw(const S_FixedPosSize_FlowSection* zone, std::int32_t index, double fallback) {
    if (zone == nullptr || index < 0 || index >= ColumnCount(zone)) {
        return fallback;
    }
    return zone->columnWidths[static_cast<std::size_t>(index)];
}

// The left edge in points shared by the page's empty lines: tableLeft of the bounds, or the
// block's own left where no bounds were made or tableLeft is not below 99999.
double OverallLeft(const S_EmitterContext& context, const S_ZoneBlock& b) {
    const S_FixedPosSize_BoundsTable* bounds = context.pageContent.BoundsIfMade();
    return bounds != nullptr && bounds->tableLeft < 99999.0F ? bounds->tableLeft : b.minLeft;
}

// The item p lies on the frame run that started at frameRunStart.
bool InFrameRun(const S_EmitterContext& context,
                const S_FixedPosSize_TextItem& f,
                const S_FixedPosSize_TextItem& p) {
    const S_FixedPosSize_TextItem* start = context.frameRunStart;
    if (start == nullptr) {
        return false;
    }
    // The walk goes forward from the run's first frame and fails at the first item outside the
    // rows between that frame and f, or in another column. With the start on row 40 and f on row
    // 42, p counts only if it is met before an item of row 43.
    const std::int32_t low = std::min(LineNumber(f), LineNumber(*start));
    const std::int32_t high = std::max(LineNumber(f), LineNumber(*start));
    int steps = 0;
    for (const S_FixedPosSize_TextItem* u = start; u != nullptr && steps < kMaxNeighbourSteps;
         u = u->next, ++steps) {
        if (LineNumber(*u) < low || LineNumber(*u) > high || u->flowColumn != start->flowColumn) {
            return false;
        }
        if (u == &p) {
            return true;
        }
    }
    return false;
}

bool IsBottomFrame(S_EmitterContext& context,
                   const S_FixedPosSize_TextItem& f,
                   const S_ZoneBlock& b) {
    const double pageHeight = context.pageHeight;
    // The zone at the foot is 20 pt high and grows to 50 pt once the page has a frame. On a page
    // 842 pt high a baseline at 830 passes either way, one at 800 only after an earlier frame.
    if (!((context.pageFramed && f.baseline > pageHeight - 50.0) ||
          f.baseline > pageHeight - 20.0)) {
        return false;
    }
    // While the page has no frame, a start kept from before cannot belong to it. Clearing it makes
    // InFrameRun answer false and lets the next frame record itself as the start.
    if (!context.pageFramed) {
        context.frameRunStart = nullptr;
    }
    const S_FixedPosSize_TextItem* before = f.prev;
    if (before == nullptr) {
        return true;
    }
    const double avg = b.avgHP;
    int steps = 0;
    for (const S_FixedPosSize_TextItem* p = before;
         p != nullptr && LineNumber(*p) == LineNumber(*before) && steps < kMaxNeighbourSteps;
         p = p->prev, ++steps) {
        // Text next to f on the row before it means that f continues that row, so it must stay in
        // the flow, unless the neighbour is itself in the frame run. With avgHP 20, near means
        // that f's baseline is at most 10 pt lower and the sideways gap at most 20 pt.
        const bool close = f.baseline - p->baseline <= avg * 0.5 && p->left <= f.right + avg &&
                           f.left <= p->right + avg;
        if (close && !InFrameRun(context, f, *p)) {
            return false;
        }
    }
    return true;
}

// Takes 60 twips from the space before that this emitter last wrote, keeping the control word's
// length, so that a frame at the page's foot fits below that paragraph.
void ShortenMarkedSpaceBefore(S_EmitterContext& context) {
    const std::int64_t mark = context.emitterMark;
    // The mark is used up before any check, so a second frame cannot take space from the same
    // paragraph again.
    context.emitterMark = -1;
    const std::string_view text = context.rtf.Text();
    // The sign test has to come first: a negative mark cast to size_t would become a huge offset.
    if (mark <= 0 || static_cast<std::size_t>(mark) + 3 > text.size() ||
        text.substr(static_cast<std::size_t>(mark), 3) != "\\sb") {
        return;
    }
    const std::size_t digits = static_cast<std::size_t>(mark) + 3;
    std::size_t end = digits;
    while (end < text.size() && end - digits < 10 && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    std::int64_t value = 0;
    if (end == digits ||
        std::from_chars(text.data() + digits, text.data() + end, value).ec != std::errc()) {
        return;
    }
    // Zeros in front keep the number of digits, so nothing behind it in the buffer moves: \sb240
    // becomes \sb180, \sb100 becomes \sb040, and \sb40 becomes \sb00.
    std::string replacement = std::to_string(std::max<std::int64_t>(value - kFrameSpaceTaken, 0));
    while (replacement.size() < end - digits) {
        replacement.insert(replacement.begin(), '0');
    }
    if (replacement.size() != end - digits) {
        return;
    }
    context.rtf.Overwrite(digits, replacement);
}

// Writes the item f alone and returns it, even where the block holds more items. The flow height
// stays as it was, because the frame stands on the page and not in the flow; only the pending
// space is dropped.
S_FixedPosSize_TextItem*
WriteOdtBottomFrame(S_EmitterContext& context, S_FixedPosSize_TextItem& f, const S_ZoneBlock& b) {
    context.odt->OpenOdtTextFrame(
        OdtFrameBoxAt(context, b.minLeft, b.upperTw, b.blockW / 20.0 + 5.0, b.avgHP * 0.5),
        OdtTextAlign("justify"));
    WriteRunFit(context, f, ItemFitPercentage(context, f, 5.0), b.avgHP);
    WriteEmitterItemText(context, f);
    context.odt->CloseOdtTextFrame();
    context.position.pendingSpaceBefore = 0.0;
    context.pageFramed = true;
    if (context.frameRunStart == nullptr) {
        context.frameRunStart = &f;
    }
    // This way returns before WriteZoneItems, so an item that ends its zone has to close the
    // section here.
    if (f.section > 0 && EndsZone(f.flowMark)) {
        context.odt->CloseOdtSection();
    }
    return &f;
}

S_FixedPosSize_TextItem*
WriteBottomFrame(S_EmitterContext& context, S_FixedPosSize_TextItem& f, const S_ZoneBlock& b) {
    if (OdtOutput(context)) {
        return WriteOdtBottomFrame(context, f, b);
    }
    C_RtfOutput& rtf = context.rtf;
    // \par ends the paragraph above and \pard clears its format; \pvpg and \phpg make the position
    // count from the page's edges instead of the margins or the column.
    rtf.Append("\\par\\pard\\qj\\pvpg\\phpg");
    rtf.AppendControl("\\posx", CappedTwips(b.minLeft * 20.0));
    rtf.AppendControl("\\posy", std::min(b.upperTw, kMaxRtfPositionTwips));
    // The extra 100 twips are the same 5 pt that the OpenDocument frame adds and that
    // ItemFitPercentage is given as room.
    rtf.AppendControl("\\absw", b.blockW + 100);
    // A line that would reach past the page's end gets an exact height (the minus sign) that stops
    // at the page's edge. With firstHP 20 the line takes 11.5 pt, so a top at 835 on a page of 842
    // pt reaches 846.5 and is cut.
    if (f.top + b.firstHP * 0.575 > context.pageHeight) {
        rtf.AppendControl("\\absh-", std::max(1, context.pageHeight * 20 - b.upperTw));
    }
    rtf.Append(' ');
    WriteRunFit(context, f, ItemFitPercentage(context, f, 5.0), b.avgHP);
    rtf.Append(' ');
    context.runs.WriteItemText(f, false);
    ShortenMarkedSpaceBefore(context);
    context.position.pendingSpaceBefore = 0.0;
    context.pageFramed = true;
    if (context.frameRunStart == nullptr) {
        context.frameRunStart = &f;
    }
    return &f;
}

bool IsDropCap(const S_EmitterContext& context,
               const S_FixedPosSize_TextItem& f,
               const S_ZoneBlock& b) {
    // A drop cap is a block of one item with one UTF-16 unit, larger than 30 pt; a character that
    // needs a surrogate pair does not qualify.
    if (b.itemCount != 1 || ItemText(f).size() != 1 || !(FontSize(f) > 30.0)) {
        return false;
    }
    const S_FixedPosSize_TextItem* next = f.next;
    if (next == nullptr || next->section != f.section || next->flowColumn != f.flowColumn) {
        return true;
    }
    static_cast<void>(context);
    // The next item must start beside the initial or just under its baseline, or else the initial
    // is an ordinary line. With firstHP 80 the limit is 80 * 9 / 20 * 4 / 23 + 5, about 11.3 pt
    // below the baseline.
    return next->top - f.baseline <= b.firstHP * 9.0 / 20.0 * 4.0 / 23.0 + 5.0;
}

void WriteAlignment(S_EmitterContext& context, const S_ZoneBlock& b) {
    if (OdtOutput(context)) {
        context.odt->AppendOdtParagraphProperties(OdtTextAlign(OdtAlignmentOf(b)), false);
        return;
    }
    context.rtf.Append(b.justified && b.leftAligned ? "\\qj " : "\\ql ");
}

S_FixedPosSize_TextItem*
WriteDropCap(S_EmitterContext& context, S_FixedPosSize_TextItem& f, const S_ZoneBlock& b) {
    C_RtfOutput& rtf = context.rtf;
    S_FlowPosition& pos = context.position;
    if (!context.framesMode) {
        const std::int32_t li =
            CappedTwips((OverallLeft(context, b) - context.LeftMargin()) * 20.0);
        // Stops within 58 twips of the top, a little over half a line. From 700 down to 1000 the
        // distances are 300, 192 and 84, so three lines are written and the flow ends at 1024. The
        // first line uses the paragraph that WriteParagraphStart opened, and the last one stays
        // open for the shape.
        for (int k = 0; k < kMaxFillLines && b.upperTw - pos.flowY > 58; ++k) {
            if (k > 0) {
                rtf.Append("\\par\\pard");
            }
            rtf.AppendControl("\\li", li);
            rtf.AppendControl("\\sb0\\sl-", kDropCapLineTwips);
            rtf.Append("\\slmult0");
            WriteAlignment(context, b);
            pos.previousFlowY = pos.flowY;
            pos.flowY += kDropCapLineTwips;
        }
    }
    S_ShapeBox box;
    // The box starts 100 twips left of the initial and is 300 wider than the block, which leaves
    // 200 on the right. With minLeft 72 pt and blockW 600 it runs from 1340 to 2240.
    box.left = std::min(TruncTwips(b.minLeft * 20.0) - 100, kMaxRtfPositionTwips);
    box.top = std::min(b.upperTw, kMaxRtfPositionTwips);
    box.right = box.left + b.blockW + 300;
    box.bottom = TruncTwips(box.top + FontSize(f) * 20.0 + 100.0);
    WriteRtfTextBoxShape(context, box, 10001, TruncTwips(b.firstHP * 11.5),
                         ItemFitPercentage(context, f, 5.0), false, f);
    pos.pendingSpaceBefore = 0.0;
    pos.previousFlowY = pos.flowY;
    // The flow only moves down here: it goes to baseTw, or stays where it is if already lower.
    pos.flowY = std::max(pos.flowY, b.baseTw);
    return &f;
}

// The style:column elements of the zone's section: each column's relative width holds its
// spacing, which is its end indent, so the columns begin where the zone's columns do.
std::string OdtColumnsOf(const S_EmitterContext& context, const S_FixedPosSize_FlowSection* zone) {
    std::string xml;
    for (std::int32_t i = 0; zone != nullptr && i < ColumnCount(zone); ++i) {
        const S_ZoneColumn column = ComputeZoneColumn(*zone, i, context.pageWidth,
                                                      context.LeftMargin(), context.RightMargin());
        // The relative width includes the spacing because the end indent is taken out of it. A
        // width of 4000 with a spacing of 400 gives 4400* and an end indent of 20.5 pt. The lower
        // limit of 1 keeps the width positive.
        xml += "     <style:column style:rel-width=\"" +
               std::to_string(std::max(column.width + column.spacing, 1)) +
               "*\" fo:start-indent=\"0pt\" fo:end-indent=\"" +
               OdtPt(column.spacing / 20.0 + 0.5, 1) + "\"/>\n";
    }
    return xml;
}

// ODT: the zone's column section opens at its first block (and wherever a block of a zone
// finds none open); a later column starts with a column break.
void WriteOdtParagraphStart(S_EmitterContext& context,
                            const S_FixedPosSize_TextItem& f,
                            const S_FixedPosSize_FlowSection* zone) {
    C_OdtDocument& odt = *context.odt;
    odt.CloseOdtTextFrame();
    odt.DropOdtFinalBlank();
    // The height and pending space are noted before anything of the zone is written;
    // WriteZoneTextBlock goes back to them at a column start. The Frames method needs them as
    // well, so they are saved before its early return.
    if (f.flowMark == 1) {
        context.zone.startY = context.zone.endY = context.position.flowY;
        context.zone.savedPendingSpace = context.position.pendingSpaceBefore;
    }
    if (context.framesMode) {
        return;
    }
    // A block that finds no section open opens one even if it does not start the zone; otherwise
    // its column break would have no columns to act on.
    if (f.flowMark == 1 || !odt.SectionOpen()) {
        odt.OpenOdtSection(ColumnCount(zone), OdtColumnsOf(context, zone));
    }
    StartOdtParagraph(context);
    if (f.flowMark == 2 || f.flowMark == 6) {
        odt.AppendOdtParagraphProperties("fo:break-before=\"column\"", false);
    }
}

// The paragraph break, and the zone's section or the column break where a column starts.
void WriteParagraphStart(S_EmitterContext& context,
                         const S_FixedPosSize_TextItem& f,
                         const S_FixedPosSize_FlowSection* zone) {
    if (OdtOutput(context)) {
        WriteOdtParagraphStart(context, f, zone);
        return;
    }
    C_RtfOutput& rtf = context.rtf;
    // A blank left at the end of the text above would otherwise stand as a character before the
    // paragraph mark.
    if (rtf.EndsWith(" ")) {
        rtf.Truncate(rtf.Length() - 1);
    }
    rtf.Append("\\par\\pard");
    if (f.flowMark == 1) {
        context.zone.startY = context.zone.endY = context.position.flowY;
        context.zone.savedPendingSpace = context.position.pendingSpaceBefore;
        if (context.framesMode) {
            return;
        }
        const std::int32_t count = ColumnCount(zone);
        // \sect closes the section above, \sectd clears its settings and \sbknone starts the new
        // one on the same page. Without a zone the count is 1 and no column widths follow.
        rtf.AppendControl("\\sect\\sectd\\sbknone\\cols", count);
        for (std::int32_t i = 0; zone != nullptr && i < count; ++i) {
            const S_ZoneColumn column = ComputeZoneColumn(
                *zone, i, context.pageWidth, context.LeftMargin(), context.RightMargin());
            // RTF numbers columns from 1. The 10 twips added to the spacing match the 0.5 pt in
            // OdtColumnsOf.
            rtf.AppendControl("\\colno", i + 1);
            rtf.AppendControl("\\colw", column.width);
            rtf.AppendControl("\\colsr", column.spacing + 10);
        }
        context.zoneSectionOpen = true;
    } else if ((f.flowMark == 2 || f.flowMark == 6) && !context.framesMode) {
        rtf.Append("\\column ");
    }
}

std::int32_t LeftIndent(const S_EmitterContext& context,
                        const S_ZoneBlock& b,
                        const S_FixedPosSize_FlowSection* zone,
                        std::int32_t k) {
    const double lm = context.LeftMargin();
    if (k == 0) {
        // In the first column the indent counts from the page margin and takes the column's left
        // or the block's, whichever lies further right. With a margin of 72 pt, a column at 1440
        // twips and a block at 90 pt, it is 360.
        const double x0 = ColumnLeftTw(zone, 0, b.minLeft * 20.0);
        return TruncTwips(std::max(std::min(x0 - lm * 20.0, double{kMaxRtfPositionTwips}),
                                   (b.minLeft - lm) * 20.0));
    }
    // In later columns the indent counts from the column's own left edge, so d is the block's
    // inset with its sign turned. A column at 6000 and a block at 310 pt (6200) give d = -200 and
    // an indent of 210; a flush block gets 10. The column's width less 10 limits it.
    const std::int32_t d = TruncTwips(ColumnLeftTw(zone, k, b.minLeft * 20.0) - b.minLeft * 20.0);
    const std::int32_t w = TruncTwips(ColumnWidthTw(zone, k, 31680.0));
    return std::max(10, std::min(w, 20 - d) - 10);
}

std::int32_t LineSpacing(const S_FixedPosSize_TextItem& f, S_ZoneBlock& b) {
    std::int32_t sl = TruncTwips(b.firstHP * 11.5);
    if (b.lineCount >= 2) {
        // The mean distance between lines, in twips: three lines from baseline 100 to 128 give 20
        // * 28 / 2 = 280.
        sl = TruncTwips(20.0 * (b.maxLower - f.baseline) / (b.lineCount - 1));
        // If the next item sits less than 6 pt lower, f is a raised piece of the same line, and
        // measuring from it would make the spacing too large.
        if (f.next != nullptr && f.baseline < f.next->baseline &&
            f.next->baseline < f.baseline + 6.0) {
            sl = TruncTwips(20.0 * (b.maxLower - f.next->baseline) / (b.lineCount - 1));
        }
    } else if (f.prev != nullptr) {
        const double d = f.baseline - f.prev->baseline;
        if (d > 0.0 && 20.0 * d < sl) {
            sl = TruncTwips(20.0 * d);
            if (b.firstHP < 14) {
                b.keepSpaceBefore = false;
            }
        }
    }
    // Keeps tight lines legible: with avgHP 12 anything under 108 becomes 114; with avgHP 20 a
    // spacing of 150 is raised to 160, while 170 stays.
    if (sl < b.avgHP * 9) {
        sl = b.avgHP < 15 ? TruncTwips(b.avgHP * 9.5) : std::max(sl, b.avgHP * 8);
    }
    return sl;
}

// Empty lines down to the paragraph's height (counted, not written, in the Frames method).
// Returns whether a line was written.
bool WriteVerticalFill(S_EmitterContext& context,
                       const S_ZoneBlock& b,
                       std::int32_t sl,
                       std::int32_t columnOffset) {
    S_FlowPosition& pos = context.position;
    C_RtfOutput& rtf = context.rtf;
    const double leftPt = OverallLeft(context, b) - context.LeftMargin();
    const std::int32_t li = CappedTwips(leftPt * 20.0);
    bool written = false;
    // A line is added only while more than one line's height is left. With 900 twips to go and sl
    // 280, three lines are written and 60 remain, which SpaceBefore turns into space before. A
    // spacing of 0 would never get nearer, so it writes nothing.
    for (int k = 0; k < kMaxFillLines && sl > 0 &&
                    sl < b.baseTw - TruncTwips(sl * kLineAscent + pos.pendingSpaceBefore) -
                             columnOffset - pos.flowY;
         ++k) {
        if (context.framesMode) {
            // Counted only.
        } else if (OdtOutput(context)) {
            context.odtParagraphLeftPt = std::min(leftPt, kMaxPositionPt);
            context.odt->AppendOdtParagraphProperties(
                "fo:margin-left=\"" + OdtPt(context.odtParagraphLeftPt) +
                    "\" fo:margin-top=\"0.00pt\" fo:line-height=\"" + OdtPt(sl / 20.0) + "\"",
                false);
            StartOdtParagraph(context);
            WriteAlignment(context, b);
            written = true;
        } else {
            rtf.AppendControl("\\li", li);
            rtf.AppendControl("\\sb0\\sl-", sl);
            rtf.Append("\\slmult0 \\par\\pard");
            // \pard has just cleared the alignment, so it is given again for the paragraph now
            // open, be it the next empty line or the block itself.
            WriteAlignment(context, b);
            written = true;
        }
        pos.previousFlowY = pos.flowY;
        pos.flowY += sl;
    }
    return written;
}

std::int32_t SpaceBefore(S_EmitterContext& context, S_ZoneBlock& b, std::int32_t& sl) {
    S_FlowPosition& pos = context.position;
    auto remaining = [&] {
        return b.baseTw - TruncTwips(sl * kLineAscent + pos.pendingSpaceBefore) - pos.flowY;
    };
    std::int32_t rem = remaining();
    // The flow is already too low for this block, so its line spacing is reduced, but not below 9
    // * firstHP. A single line shrinks until its ascent fits; several lines share the overrun, so
    // 100 twips over four lines take 25 from each. The caller's sl changes too, so the format must
    // be written afterwards.
    if (rem < 0 && sl > b.firstHP * 9 && b.lineCount >= 1) {
        const std::int32_t before = sl;
        if (b.lineCount == 1) {
            sl = std::min(
                sl, TruncTwips((b.baseTw - pos.flowY - pos.pendingSpaceBefore) / kLineAscent));
        } else {
            sl += rem / b.lineCount;
        }
        sl = std::max(sl, b.firstHP * 9);
        rem = remaining();
        if (b.lineCount >= 2) {
            // Counts in what the later lines gained by the reduction: with four lines shortened by
            // 25, rem rises by 75.
            rem -= (b.lineCount - 1) * (sl - before);
        }
    }
    if (rem < 0) {
        // Space before cannot be negative, so an overrun that remains pushes the line bottom down
        // by that amount.
        pos.lineBottomY -= rem;
    }
    context.previousLineY = pos.pendingSpaceBefore;
    // The part below this block's baseline is left pending; the next block subtracts it when it
    // works out its own distance.
    pos.pendingSpaceBefore = sl * kLineDescent;
    return b.keepSpaceBefore ? std::max(rem, 0) : 0;
}

} // namespace

S_FixedPosSize_TextItem* WriteZoneTextBlock(S_EmitterContext& context, S_FixedPosSize_TextItem& f) {
    S_ZoneBlock b = ScanZoneBlock(context, f);
    MeasureZoneBlock(context, f, b);
    // Tested before the paragraph start because the frame writes its own \par\pard and takes no
    // column break.
    if (IsBottomFrame(context, f, b)) {
        return WriteBottomFrame(context, f, b);
    }
    const bool odt = OdtOutput(context);
    const S_FixedPosSize_FlowSection* zone = ZoneOf(context, f);
    // flowColumn counts from 1 while the zone's lists count from 0; 0 and 1 both mean the first
    // column.
    const std::int32_t k = std::max(0, f.flowColumn - 1);
    WriteParagraphStart(context, f, zone);
    // A drop cap is an RTF text box; in an OpenDocument text the initial is a paragraph.
    if (!odt && IsDropCap(context, f, b)) {
        return WriteDropCap(context, f, b);
    }
    C_RtfOutput& rtf = context.rtf;
    S_FlowPosition& pos = context.position;
    // In the Frames method the OpenDocument start opened no paragraph that could take an
    // alignment.
    if (!(odt && context.framesMode)) {
        WriteAlignment(context, b);
    }
    S_ZoneParagraph paragraph;
    paragraph.columnIndex = k;
    // The paragraph ends where the next column begins, or at the page's right margin in the last
    // column.
    paragraph.rightEdgeTw = k + 1 < ColumnCount(zone)
                                ? TruncTwips(ColumnLeftTw(zone, k + 1, 0.0))
                                : TruncTwips((context.pageWidth - context.RightMargin()) * 20.0);
    S_ZoneParagraphFormat format;
    format.rightEdgeTw = paragraph.rightEdgeTw;
    format.li = LeftIndent(context, b, zone, k);
    format.sl = LineSpacing(f, b);
    // Must follow WriteParagraphStart, which saves these values at the zone's first block, and
    // precede the fill, which measures from flowY.
    if (StartsZoneColumn(f.flowMark)) {
        pos.pendingSpaceBefore = context.zone.savedPendingSpace;
        pos.flowY = context.zone.startY;
    }
    const std::int32_t columnOffset =
        odt && f.flowMark == 2 ? context.zone.firstColumnSpaceBefore : 0;
    format.fillWritten = WriteVerticalFill(context, b, format.sl, columnOffset);
    format.sb = SpaceBefore(context, b, format.sl);
    WriteParagraphFormat(context, f, b, format);
    if (!odt) {
        if (!rtf.EndsWith(" ")) {
            rtf.Append(' ');
        }
        // The index of the blank that ends the control words, directly before the paragraph's
        // first character.
        paragraph.head = static_cast<std::int64_t>(rtf.Length()) - 1;
    }
    pos.previousFlowY = pos.flowY;
    // A column start takes the line bottom even if it is higher than the flow; any other block may
    // only move the flow down.
    if (StartsZoneColumn(f.flowMark) || pos.lineBottomY >= pos.flowY) {
        pos.flowY = pos.lineBottomY;
    }
    if (f.section > 0) {
        // Keeps the lowest point reached by any column, since a later column may be shorter than
        // an earlier one.
        context.zone.endY = std::max(context.zone.endY, pos.flowY);
    }
    return WriteZoneItems(context, f, b, paragraph);
}

void InsertLineBreakAt(C_RtfOutput& rtf, std::int64_t position) {
    const auto length = static_cast<std::int64_t>(rtf.Length());
    if (position < 1 || position > length) {
        return;
    }
    // Avoids a double break. \line is five characters long, or six with its blank, so one that
    // starts 5 or 6 back ends exactly here.
    if (rtf.LineBreakAt(position) || rtf.LineBreakAt(position - 1) ||
        rtf.LineBreakAt(position + 1) || rtf.LineBreakAt(position - 6) ||
        rtf.LineBreakAt(position - 7) || rtf.LineBreakAt(position - 5)) {
        return;
    }
    const bool blankFollows =
        position < length && rtf.Text()[static_cast<std::size_t>(position)] == ' ';
    // RTF takes one blank after a control word as its end. A blank already there serves for that
    // and vanishes from the new line; otherwise one is added, or a following letter would be read
    // as part of the word. Offsets behind the position move by 5 or 6.
    rtf.InsertAt(static_cast<std::size_t>(position), blankFollows ? "\\line" : "\\line ");
}

} // namespace Vantrel::QST
