/*
 * Writes the text items of one zone block, as RTF or ODT, by following the list from the block's
 * first item until the paragraph, the zone or the block ends. For each item it first settles what
 * separates it from the previous one (a tab stop, blanks, a line break or nothing), then writes
 * the run's fitted width and the text. The decisions rest on the gap between items, their line
 * numbers and the block's measures, with a small state carried from item to item. Breaks and
 * blanks are written ahead and taken back when the next item or the end of the block shows they
 * are not wanted.
 */
#include "convert/measure/C_TextMeasure.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RunFormatter.h"
#include "writers/document/EmitterNumbers.h"
#include "writers/document/EmitterOutput.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"
#include "writers/document/WriteFlowTextBlock.h"
#include "writers/document/WriteZoneTextBlock.h"
#include "writers/document/ZoneBlockScan.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// Items of one block; a page holds far fewer text runs in one paragraph.
constexpr std::int32_t kMaxBlockItems = 1000000;

// Lives for one block. previous is set to the block's first item before the loop, so the helpers
// use it without a null check.
struct S_ZoneLoopState {
    S_FixedPosSize_TextItem* previous = nullptr; // P
    double previousRight = 0.0;                  // Pr
    // The RTF length when the current line began, where a break found necessary later is inserted.
    std::int64_t lineStart = 0;                  // m
    std::int32_t highestLine = 0;
    std::int32_t written = 0;
    std::int32_t tabStops = 0;
    // Asks for a line break after the last item of the current line; while set, it also holds back
    // the break between lines.
    bool breakFlag = false;
    bool inRun = false;
    bool repeated = false;
};

// The blank that ends the text is taken back (two items of one word).
void DropFinalBlank(S_EmitterContext& context) {
    if (OdtOutput(context)) {
        context.odt->DropOdtFinalBlank();
    } else if (context.rtf.EndsWith(" ")) {
        context.rtf.Truncate(context.rtf.Length() - 1);
    }
}

bool NumberOrAmount(const S_FixedPosSize_TextItem& item, const S_EmitterContext& context) {
    const std::u16string_view text = ItemText(item);
    // The check for empty text must come first, since text[0] is read next.
    return !text.empty() && (text[0] == u'$' || IsNumberText(item, context.options));
}

// A tab stop at `positionTwips` in the paragraph's head; the line's start moves with the head.
void Tab(S_EmitterContext& context,
         S_ZoneParagraph& paragraph,
         S_ZoneLoopState& s,
         std::int32_t positionTwips,
         bool dotted) {
    const std::int64_t headBefore = paragraph.head;
    InsertTabStop(context, paragraph.head, s.tabStops, positionTwips, dotted);
    // Text put in at the head pushes later offsets along: if the head moves from 100 to 112, a
    // line start of 180 becomes 192. Otherwise a later InsertLineBreakAt would hit the wrong
    // place.
    if (s.lineStart > headBefore) {
        s.lineStart += paragraph.head - headBefore;
    }
}

// The column edge that the item's tab positions count from, points.
double
TabBase(const S_EmitterContext& context, const S_FixedPosSize_TextItem& u, const S_ZoneBlock& b) {
    if (context.framesMode) {
        return b.minLeft;
    }
    const S_FixedPosSize_FlowSection* zone = context.pageContent.Section(u.section);
    const std::int32_t c = u.flowColumn;
    if (c >= 2 && zone != nullptr && static_cast<std::size_t>(c - 1) < zone->columnLefts.size()) {
        // Flow columns count from 1, the vector from 0: column 2 with a left of 6000 twips gives
        // 300 - 1 = 299 points.
        return zone->columnLefts[static_cast<std::size_t>(c - 1)] / 20.0 - 1.0;
    }
    return 0.0;
}

void WriteTabsOnFirstLine(S_EmitterContext& context,
                          const S_FixedPosSize_TextItem& u,
                          const S_ZoneBlock& b,
                          S_ZoneParagraph& paragraph,
                          S_ZoneLoopState& s,
                          std::int32_t tabTw,
                          bool& nearRight) {
    C_RtfOutput& rtf = context.rtf;
    const S_FixedPosSize_TextItem& p = *s.previous;
    const double gap = u.left - s.previousRight;
    // With avgHP 20 a gap over 10 points is wide. In a block of one line, a gap over 5 points is
    // enough if it also exceeds a third of the previous item's width.
    bool wide = gap > std::max(b.avgHP / 2, 7);
    if (!wide && b.lineCount == 1) {
        wide = gap > std::max<double>(b.avgHP / 4, (s.previousRight - p.left) / 3.0);
    }
    // Two neighbouring figures get a tab at a smaller gap than words do, over 5 points for avgHP
    // 20.
    const bool figures = gap > std::max(b.avgHP / 4, 4) && !ItemText(u).empty() &&
                         !ItemText(p).empty() && NumberOrAmount(u, context) &&
                         NumberOrAmount(p, context);
    if (wide || figures) {
        const bool far = wide && nearRight;
        if (far) {
            // Clearing the caller's flag also keeps WriteItem from narrowing this item by 2 %.
            nearRight = false;
            Tab(context, paragraph, s, tabTw - 50, false);
            return;
        }
        // WriteItem ended the previous item with a blank that the tab replaces. In RTF it goes
        // only if the item's own last character stands right before it; characters beyond ASCII
        // cannot be compared as one byte, so their blank stays.
        const std::u16string_view text = ItemText(p);
        if (OdtOutput(context)) {
            context.odt->DropOdtFinalBlank();
        } else if (!text.empty() && text.back() != u' ' && text.back() < 0x80 &&
                   rtf.Length() >= 2 &&
                   rtf.Text()[rtf.Length() - 2] == static_cast<char>(text.back()) &&
                   rtf.EndsWith(" ")) {
            rtf.Truncate(rtf.Length() - 1);
        }
        Tab(context, paragraph, s, tabTw - 5, false);
    } else if (OdtOutput(context)) {
        // The previous item's trailing blank separates the two; touching items join.
        if (gap <= b.avgHP / 20) {
            DropFinalBlank(context);
        }
    } else if (gap > std::max(b.avgHP / 4, 4)) {
        // For avgHP 20 the RTF steps are: over 5 points two blanks in all, over 4 one blank, above
        // 1 and up to 4 no change, and 1 or less joins the items.
        rtf.Append(rtf.EndsWith(" ") ? " " : "  ");
    } else if (gap > std::max(b.avgHP / 6, 4)) {
        if (!rtf.EndsWith(" ")) {
            rtf.Append(' ');
        }
    } else if (gap <= b.avgHP / 20) {
        DropFinalBlank(context);
    }
}

void WriteTabsAndBreaks(S_EmitterContext& context,
                        S_FixedPosSize_TextItem& u,
                        const S_FixedPosSize_TextItem& f,
                        const S_ZoneBlock& b,
                        S_ZoneParagraph& paragraph,
                        S_ZoneLoopState& s,
                        bool& nearRight) {
    C_RtfOutput& rtf = context.rtf;
    const S_FixedPosSize_TextItem& p = *s.previous;
    const double base = TabBase(context, u, b);
    // From the second column on the base counts from the page edge, so the margin is not taken off
    // again: an item at 350 with base 299 gets 20 * 51 = 1020 twips.
    const std::int32_t tabTw = u.flowColumn >= 2 && !context.framesMode
                                   ? TruncTwips(20.0 * (u.left - base))
                                   : TruncTwips(20.0 * (u.left - context.LeftMargin() - base));
    if (LineNumber(u) == LineNumber(f) && LineNumber(p) == LineNumber(f)) {
        WriteTabsOnFirstLine(context, u, b, paragraph, s, tabTw, nearRight);
    } else if (LineNumber(u) > LineNumber(f) && LineNumber(u) > LineNumber(p)) {
        // A new line gets its own break and tab only when indented by more than avgHP / 10 points,
        // 2 points for avgHP 20.
        if ((u.left - b.minLeft) * 20.0 > b.avgHP * 2) {
            s.breakFlag = true;
            BreakLine(context, "\\line");
            Tab(context, paragraph, s, tabTw, false);
        }
    } else if (LineNumber(u) > LineNumber(f) && u.left - s.previousRight > b.avgHP * 0.5) {
        if (!OdtOutput(context)) {
            // A wide gap inside a later line means the line must not flow on from the one above,
            // so the break goes in at its start. A second wide gap finds that break and adds none.
            InsertLineBreakAt(rtf, s.lineStart);
        }
        Tab(context, paragraph, s, tabTw - b.avgHP / 2, u.isLeader != 0);
    }
}

void WriteLineBreakBetweenLines(S_EmitterContext& context,
                                const S_ZoneBlock& b,
                                const S_ZoneLoopState& s) {
    const S_FixedPosSize_TextItem& p = *s.previous;
    // How far the previous line reaches from the block's left edge, in twips.
    const double pe = (p.right - b.minLeft) * 20.0;
    const std::int32_t n = std::max(b.itemCount, 1);
    const std::int32_t w = b.lastW / n;
    // Without a break the reader wraps the lines itself. With blockW 4000, lastW 3000, 6 items and
    // pe 3900, w is 500 and no test holds, so the text flows on; with pe 3000 the line is shorter
    // than 80 % of the block and the break stays.
    const bool broken =
        w < b.blockW - pe + 30 || pe < b.blockW * 0.8 || w < 250 || (b.blockW - b.lastW) / n < 100;
    if (broken) {
        BreakLine(context, "\\line ");
    }
}

// A line that starts indented inside the block opens a new paragraph without space before.
void WriteInnerParagraph(C_RtfOutput& rtf,
                         const S_FixedPosSize_TextItem& u,
                         const S_FixedPosSize_TextItem& f,
                         const S_ZoneBlock& b,
                         S_ZoneLoopState& s) {
    const bool body = f.paraAlign == 0 || f.paraAlign == 1 || f.paraAlign == 4;
    // For a span of 200 points the indent must exceed 7.4 points.
    const bool indentedStart = IsFirstOfLine(u) && u.left > b.minLeft + b.spanPt * 0.037;
    if (indentedStart && !s.inRun) {
        const auto length = static_cast<std::int64_t>(rtf.Length());
        if (body && &u != &f && rtf.LineBreakAt(length - 6)) {
            rtf.Truncate(static_cast<std::size_t>(length - 6));
            rtf.Append("\\par\\sb0\\tab ");
        }
        s.inRun = true;
        s.repeated = false;
    } else if (indentedStart) {
        // The run goes on only while consecutive items each start an indented line; a later item
        // on the same line already ends it.
        s.repeated = true;
    } else {
        if (s.repeated && IsFirstOfLine(u) && body) {
            rtf.Append(' ');
        }
        s.inRun = s.repeated = false;
    }
}

void WriteItem(S_EmitterContext& context,
               S_FixedPosSize_TextItem& u,
               const S_ZoneBlock& b,
               S_ZoneParagraph& paragraph,
               S_ZoneLoopState& s,
               bool nearRight) {
    C_RtfOutput& rtf = context.rtf;
    const bool odt = OdtOutput(context);
    const double measured = context.measure.MeasureItemWidth(u);
    // The percentage that stretches the measured text to the item's width on the page: 90 points
    // over a measured 100 give 90. A measure of at most half the type size is too small to divide
    // by and counts as 100.
    double p = measured > FontSize(u) * 5.0 / 10.0 ? (u.right - u.left) * 100.0 / measured : 100.0;
    if (nearRight) {
        p *= 0.98;
    }
    // ODT text keeps a little room: a reader that wraps a line fitted to the point moves its
    // last word to the next line.
    WriteRunFit(context, u, odt ? p * 0.99 : p, b.avgHP);
    if (p > 125.0) {
        s.breakFlag = true;
    }
    // Without a blank the first letters of the text would be read as part of the control word
    // before it.
    if (!odt && !rtf.EndsWith(" ")) {
        rtf.Append(' ');
    }
    WriteEmitterItemText(context, u);
    if (ExtendedRight(u) > u.right) {
        Tab(context, paragraph, s,
            TruncTwips((ExtendedRight(u) - context.LeftMargin() - TabBase(context, u, b)) * 20.0),
            true);
    }
    const std::u16string_view text = ItemText(u);
    // Separates this item from the next; if the two turn out to touch, DropFinalBlank takes it
    // back.
    if (!text.empty() && text.back() != u' ' && text.back() != u'-') {
        if (odt) {
            context.odt->AppendOdtBlank();
        } else if (!rtf.EndsWith(" ")) {
            rtf.Append(' ');
        }
    }
    const bool nextLater = u.next != nullptr && LineNumber(*u.next) > LineNumber(u);
    // Type above this size keeps its line ends, and so does a line ending in a hyphen, which would
    // otherwise land in mid-line.
    if (b.avgHP > 40 || (!text.empty() && text.back() == u'-' && nextLater)) {
        s.breakFlag = true;
    }
    // The flag may come from an earlier item of the line; it waits here until the next item lies
    // on a later line.
    if (s.breakFlag && nextLater) {
        s.breakFlag = false;
        if (odt) {
            context.odt->AppendOdtLineBreak();
        } else {
            rtf.Append("\\line ");
        }
    }
}

} // namespace

// Returns the last item written, or null when the list ran out without an item that ends the
// paragraph or the zone.
S_FixedPosSize_TextItem* WriteZoneItems(S_EmitterContext& context,
                                        S_FixedPosSize_TextItem& f,
                                        const S_ZoneBlock& b,
                                        S_ZoneParagraph& paragraph) {
    C_RtfOutput& rtf = context.rtf;
    S_ZoneLoopState s;
    s.previous = &f;
    s.previousRight = RightOf(f);
    S_FixedPosSize_TextItem* u = &f;
    // Kept apart from u, which has already moved on when the loop stops.
    S_FixedPosSize_TextItem* lastWritten = &f;
    bool stopAfter = false;
    for (; u != nullptr && s.written < kMaxBlockItems && !stopAfter; u = u->next) {
        // The first item is not tested, so at least one item is written.
        if (u != &f && (!InZoneBlock(*u, f, context.blockLine) || ParagraphEnds(*s.previous))) {
            break;
        }
        // For avgHP 20, less than 60 twips (3 points) from the column's right edge.
        bool nearRight = paragraph.rightEdgeTw - 20.0 * u->right < b.avgHP * 3.0;
        stopAfter = ParagraphEnds(*u) || (u->section > 0 && EndsZone(u->flowMark));
        // Must come before the tabs and breaks, which may insert a break at lineStart.
        if (LineNumber(*u) > s.highestLine) {
            s.highestLine = LineNumber(*u);
            s.lineStart = static_cast<std::int64_t>(rtf.Length());
        }
        if (u != &f) {
            WriteTabsAndBreaks(context, *u, f, b, paragraph, s, nearRight);
        }
        // breakFlag is set here when WriteTabsAndBreaks has just broken the line, which must not
        // happen twice.
        if (s.written > 0 && LineNumber(*s.previous) < LineNumber(*u) && !s.breakFlag) {
            WriteLineBreakBetweenLines(context, b, s);
        }
        if (!OdtOutput(context)) {
            rtf.Append("\\up0 ");
            if (!context.framesMode) {
                WriteInnerParagraph(rtf, *u, f, b, s);
            }
        }
        WriteItem(context, *u, b, paragraph, s, nearRight);
        s.previous = u;
        s.previousRight = RightOf(*u);
        lastWritten = u;
        ++s.written;
        if (u->section > 0 && EndsZone(u->flowMark)) {
            context.position.flowY = std::max(context.position.flowY, context.zone.endY);
        }
    }
    if (OdtOutput(context)) {
        // WriteItem adds the blank before the break, so they come off in reverse order.
        context.odt->DropOdtFinalLineBreak();
        context.odt->DropOdtFinalBlank();
        // A frame of the Frames method holds one paragraph.
        context.odt->CloseOdtTextFrame();
    }
    // A break of six characters may stand at the end because WriteItem looks at the next item
    // without asking whether it belongs to the block. The length is read anew, as the first pass
    // may have shortened the text.
    for (const std::int64_t back : {6, 7}) {
        const auto length = static_cast<std::int64_t>(rtf.Length());
        if (rtf.LineBreakAt(length - back)) {
            rtf.Truncate(static_cast<std::size_t>(length - back));
        }
    }
    // Taking the maximum keeps the position from moving back up the page. The ODT section closes
    // after the text frame inside it.
    if (lastWritten->section > 0 && EndsZone(lastWritten->flowMark)) {
        context.position.flowY = std::max(context.position.flowY, context.zone.endY);
        if (OdtOutput(context)) {
            context.odt->CloseOdtSection();
        }
    }
    // Done whatever stopped the loop, be it an end mark, an item of another block or the item
    // limit.
    MarkParagraphEnd(*lastWritten);
    if (u == nullptr && !stopAfter) {
        return nullptr;
    }
    return lastWritten;
}

} // namespace Vantrel::QST
