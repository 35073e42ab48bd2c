/*
 * Writes the items of one running-text block, once the scan has fixed its end and the paragraph
 * head is out. For each item WriteFlowItems first writes what separates it from the previous one,
 * then its width fit and text, and last the blank and line break that follow it. S_ItemLoopState
 * carries what one item leaves for the next, such as a hyphen to be dropped. RTF and OpenDocument
 * share most decisions, but vertical shifts and inner paragraphs go to RTF only.
 */
#include "convert/measure/C_TextMeasure.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/IFontTable.h"
#include "convert/model/NumberRecognition.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RunFormatter.h"
#include "writers/document/CharFit.h"
#include "writers/document/EmitterNumbers.h"
#include "writers/document/EmitterOutput.h"
#include "writers/document/FlowBlockScan.h"
#include "writers/document/FlowParagraphHead.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"
#include "writers/document/WriteFlowTextBlock.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vantrel::QST {

namespace {

std::int32_t Trunc(double value) {
    return static_cast<std::int32_t>(std::clamp(value, -2.0e9, 2.0e9));
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The emitter's state between the items of one paragraph.
struct S_ItemLoopState {
    S_FixedPosSize_TextItem* previous = nullptr; // P
    double previousRight = 0.0;                  // Pr
    // While this is zero the end tests are skipped, so the first item is written in any case.
    std::int32_t written = 0;
    // The current line already has its break and tab, so it needs no second break.
    bool lineIndented = false;
    // Set at the end of a line and used up when the next item starts; if none follows in the
    // block, the hyphen stays.
    bool softHyphen = false;
    bool inRun = false;
    bool repeated = false;
    // The fit in percent of the last item written on the line before the block's last one.
    double beforeLastLineFit = 0.0; // p0
    std::int64_t head = 0;
    std::int32_t tabStops = 0;
};

bool BodyAlignment(const S_FixedPosSize_TextItem& f) {
    return f.paraAlign == 0 || f.paraAlign == 1 || f.paraAlign == 4;
}

void WriteVerticalShift(C_RtfOutput& rtf,
                        const S_FixedPosSize_TextItem& u,
                        const S_FixedPosSize_TextItem& p,
                        std::int32_t robustHP) {
    std::int32_t v = Trunc((LineBaseline(u) - u.baseline) * 2.0);
    // A downward shift is held to a fifth of robustHP: at 24 a value of -8 becomes -4.
    if (v < -2 && std::abs(v) > robustHP * 0.2) {
        v = Trunc(robustHP * -0.2);
    }
    // An item of another line group has a line baseline of its own, so the shift is taken from the
    // previous item's line.
    if (CrossesFlowBlocks(u)) {
        v = Trunc((LineBaseline(p) - u.baseline) * 2.0);
    }
    // Written even without a shift, because RTF character formatting lasts until it is changed.
    if (std::abs(v) <= 1) {
        rtf.Append("\\up0 ");
    } else if (v >= 2) {
        rtf.AppendControl("\\up", std::min(v, 10));
        rtf.Append(' ');
    } else {
        rtf.AppendControl("\\dn", std::min(-v, 10));
        rtf.Append(' ');
    }
}

// A hyphen at the line's end that a reader can drop to join the word again: not in short or
// numbered words, not in narrow blocks, not when hyphens are kept.
bool HyphenBreaks(const S_EmitterContext& context,
                  const S_FixedPosSize_TextItem& u,
                  const S_FlowBlockMeasures& m,
                  const S_FlowParagraph& paragraph) {
    if (context.options.bKeepHyphens) {
        return true;
    }
    // The smaller of the last line's filled and free width, spread over the lines, must reach 100
    // twips. With room for 9000, 8800 filled and 4 lines, 200 / 4 = 50 keeps the break.
    const std::int32_t m2 = std::min(m.lastLineWidthSum, paragraph.rightExtTw - m.lastLineWidthSum);
    if (m2 / std::max(m.lineCount, 1) < 100) {
        return true;
    }
    // The text must not be empty; WriteLineEnd calls this only for text that ends in a hyphen.
    const std::u16string_view text = ItemText(u);
    const std::size_t blank = text.find_last_of(u' ', text.size() - 1);
    const std::u16string_view word =
        text.substr(blank == std::u16string_view::npos ? 0 : blank + 1, text.size());
    const std::u16string_view stem = word.substr(0, word.size() - 1);
    if (stem.size() < 2) {
        return true;
    }
    // For "para-" the stem is "para" and the word may be joined, while "A4-" and "and/or-" keep
    // their break.
    return std::ranges::any_of(stem, [](char16_t c) {
        return IsDigit(c) || c == u'/' || c == u'\\' || c == u'-' || c == u'+';
    });
}

bool NeedsTrailingBlank(const S_FixedPosSize_TextItem& u, const S_FlowBlockMeasures& m) {
    const std::u16string_view text = ItemText(u);
    if (text.empty() || text.back() == u' ' || text.back() == u'-') {
        return false;
    }
    const S_FixedPosSize_TextItem* next = u.next;
    // Items closer than a tenth of the smaller type size count as one word: at 10 and 12 points a
    // gap of 1 point or less gets no blank. The block's last item never counts as touching.
    const bool touchesNext = &u != m.lastItem && next != nullptr &&
                             LineNumber(*next) <= LineNumber(u) && !ItemText(*next).empty() &&
                             next->left - u.right <= 0.1 * std::min(FontSize(u), FontSize(*next));
    return !touchesNext;
}

double FitOf(S_EmitterContext& context,
             const S_FixedPosSize_TextItem& u,
             const S_FlowBlockMeasures& m,
             const S_FlowParagraph& paragraph,
             S_ItemLoopState& s) {
    const double measured = context.measure.MeasureItemWidth(u);
    double p = 100.0;
    if (measured > 5.0) {
        // The width on the page in percent of the measured width, without the part beyond the
        // page's edge.
        p = (std::min<double>(u.right, context.pageWidth) - u.left) * 100.0 / measured;
        const S_FixedPosSize_FontTableEntry* entry =
            u.fontIds.empty() ? nullptr : context.fonts.Find(u.fontIds[0]);
        if (p > 100.0 && entry != nullptr &&
            entry->faceName.find(u"Times New Roman") != std::u16string::npos) {
            p -= 2.0;
        }
    }
    const std::int32_t lastLine = m.lastItem != nullptr ? LineNumber(*m.lastItem) : 0;
    if (LineNumber(u) == lastLine - 1) {
        s.beforeLastLineFit = p;
    }
    const bool alone = LineNumber(u) == lastLine &&
                       (u.next == nullptr || LineNumber(*u.next) > LineNumber(u)) &&
                       (u.prev == nullptr || LineNumber(*u.prev) < LineNumber(u));
    const double p0 = s.beforeLastLineFit;
    if (alone && p0 > 0.0 && p > 0.0) {
        // A last line of one item takes over the fit of the line before, so that both look alike.
        // xe is the right edge this gives: an item from 100 to 300 with fit 96 ends at 308.3 with
        // fit 100. A gain of more than 1 percent needs a slackPt of 8, which allows up to 5, and
        // xe must stay 10 points inside the right margin.
        const double xe = u.left + (u.right - u.left) * p0 / p;
        if (p0 - p <= 1.0 || (p0 - p <= paragraph.slackPt - 3.0 &&
                              xe <= context.pageWidth - context.RightMargin() - 10.0)) {
            p = p0;
        }
    }
    return p;
}

void WriteTabsAndBreaks(S_EmitterContext& context,
                        S_FixedPosSize_TextItem& u,
                        const S_FixedPosSize_TextItem& f,
                        const S_FlowBlockMeasures& m,
                        const S_FlowParagraph& paragraph,
                        S_ItemLoopState& s) {
    C_RtfOutput& rtf = context.rtf;
    const S_FixedPosSize_TextItem& p = *s.previous;
    // A frame's tab stops count from its left edge.
    const double x = context.framesMode ? u.left - m.minLeft : u.left;
    const std::int32_t tabTw = Trunc((x - context.LeftMargin()) * 20.0);
    const bool oneLine = LineNumber(u) == LineNumber(p) && LineNumber(u) == LineNumber(f);
    const bool belowBoth = LineNumber(u) > LineNumber(f) && LineNumber(u) > LineNumber(p);
    // With an average of 24 half points, a gap of more than 36 twips in the first line becomes a
    // tab stop.
    if (&u != &f && oneLine && m.avgHP * 1.5 < (u.left - s.previousRight) * 20.0) {
        InsertTabStop(context, s.head, s.tabStops, tabTw, false);
    } else if (belowBoth && !m.rightAligned && !CrossesFlowBlocks(u) &&
               u.left - m.minLeft > m.avgHP / 2) {
        s.lineIndented = true;
        // The break comes first so that the tab stands on the new line; lineIndented keeps the
        // test below from adding another one.
        BreakLine(context, "\\line");
        InsertTabStop(context, s.head, s.tabStops, tabTw, false);
    }
    if (s.written > 0 && LineNumber(u) > LineNumber(p) && !CrossesFlowBlocks(u) &&
        !context.ocrPage) {
        // Tests whether the previous line ran full enough for the text to flow on. With rightExtTw
        // 9000, pe 8800, 4 lines and a last line of 4000, w is 1000; 9000 - 8536 = 464 is within
        // it, 8800 exceeds 7200 and 5000 / 4 = 1250 exceeds 250, so no break is written.
        const double pe = (s.previousRight - m.minLeft) * 20.0;
        const std::int32_t lines = std::max(m.lineCount, 1);
        const std::int32_t w = m.lastLineWidthSum / lines;
        const bool joined =
            s.lineIndented ||
            (paragraph.rightExtTw - pe * 0.97 <= w && paragraph.rightExtTw * 0.8 <= pe &&
             250 <= (paragraph.rightExtTw - m.lastLineWidthSum) / lines && w >= 400);
        if (!joined) {
            BreakLine(context, "\\line ");
        }
    }
    // The two halves of a word broken by a hyphen at the line's end join again.
    if (s.softHyphen && OdtOutput(context)) {
        context.odt->DropOdtFinalHyphen();
    } else if (s.softHyphen && rtf.EndsWith("-")) {
        // The hyphen is cut only while it is the last character; with a break written after it, it
        // stays.
        rtf.Truncate(rtf.Length() - 1);
    }
    s.softHyphen = false;
}

// A line that starts indented inside the block opens a new paragraph without space before.
void WriteInnerParagraph(C_RtfOutput& rtf,
                         const S_FixedPosSize_TextItem& u,
                         const S_FixedPosSize_TextItem& f,
                         const S_FlowBlockMeasures& m,
                         S_ItemLoopState& s) {
    // Indented means more than 3.7 percent of the block's width from its left edge, which is 14.8
    // points for a width of 400.
    const bool indentedStart =
        IsFirstOfLine(u) && u.left > m.minLeft + std::trunc(m.maxRight - m.minLeft) * 0.037;
    if (indentedStart && !s.inRun) {
        const auto length = static_cast<std::int64_t>(rtf.Length());
        if (BodyAlignment(f) && &u != &f && rtf.LineBreakAt(length - 6)) {
            rtf.Truncate(static_cast<std::size_t>(length - 6));
            rtf.Append("\\par\\sb0\\tab ");
        }
        s.inRun = true;
        s.repeated = false;
    } else if (indentedStart) {
        s.repeated = true;
    } else {
        if (s.repeated && IsFirstOfLine(u) && BodyAlignment(f)) {
            rtf.Append(' ');
        }
        s.inRun = s.repeated = false;
    }
}

void WriteLineEnd(S_EmitterContext& context,
                  const S_FixedPosSize_TextItem& u,
                  const S_FlowBlockMeasures& m,
                  const S_FlowParagraph& paragraph,
                  S_ItemLoopState& s) {
    const S_FixedPosSize_TextItem* next = u.next;
    const bool nextOnLaterLine = next != nullptr && LineNumber(*next) > LineNumber(u);
    bool breakAfter = m.avgHP > 40;
    const std::u16string_view text = ItemText(u);
    if (!text.empty() && text.back() == u'-' && nextOnLaterLine) {
        if (HyphenBreaks(context, u, m, paragraph)) {
            breakAfter = true;
        } else if (!s.lineIndented) {
            s.softHyphen = true;
        }
    }
    // Breaks are kept for type over 20 points, in narrow columns, on the lines up to the last one
    // with a link, and where the item ends more than avgHP points short of the block's right edge,
    // such as at 370 of 400 with an average of 24.
    if ((breakAfter || m.narrowColumn || LineNumber(u) <= m.hyperlinkLine ||
         u.right + static_cast<float>(m.avgHP) < m.maxRight) &&
        nextOnLaterLine) {
        s.lineIndented = false;
        if (OdtOutput(context)) {
            context.odt->AppendOdtLineBreak();
        } else {
            context.rtf.Append("\\line ");
        }
    }
}

} // namespace

// Returns null when the item list has run out, otherwise the last item written.
// MeasureFlowParagraph must have run before, since it sets avgHP.
S_FixedPosSize_TextItem* WriteFlowItems(S_EmitterContext& context,
                                        S_FixedPosSize_TextItem& first,
                                        const S_FlowBlockMeasures& m,
                                        const S_FlowParagraph& paragraph,
                                        std::int64_t head) {
    C_RtfOutput& rtf = context.rtf;
    S_ItemLoopState s;
    s.previous = &first;
    s.previousRight = std::max<double>(first.right, ExtendedRight(first));
    s.head = head;
    S_FixedPosSize_TextItem* u = &first;
    for (; u != nullptr; u = u->next) {
        if (u == &first || LineNumber(*u) > LineNumber(*s.previous)) {
            s.lineIndented = false;
        }
        // ParagraphEnds is asked first so that InRunningBlock does not mark an item that lies past
        // the paragraph.
        if (s.written > 0 &&
            (ParagraphEnds(*s.previous) || !InRunningBlock(*u, s.previous, context.blockLine))) {
            break;
        }
        WriteTabsAndBreaks(context, *u, first, m, paragraph, s);
        const bool odt = OdtOutput(context);
        if (!odt) {
            WriteVerticalShift(rtf, *u, *s.previous, m.robustHP);
            WriteInnerParagraph(rtf, *u, first, m, s);
        }
        WriteRunFit(context, *u, FitOf(context, *u, m, paragraph, s), m.avgHP);
        // Without a blank, text that follows a control word directly would be read as part of it.
        if (!odt && !rtf.EndsWith(" ")) {
            rtf.Append(' ');
        }
        WriteEmitterItemText(context, *u);
        if (ExtendedRight(*u) > u->right) {
            InsertTabStop(context, s.head, s.tabStops,
                          Trunc((ExtendedRight(*u) - context.LeftMargin() -
                                 (context.framesMode ? m.minLeft : 0.0)) *
                                20.0),
                          true);
        }
        if (NeedsTrailingBlank(*u, m)) {
            if (odt) {
                context.odt->AppendOdtBlank();
            } else {
                rtf.Append(' ');
            }
        }
        WriteLineEnd(context, *u, m, paragraph, s);
        s.previous = u;
        s.previousRight = std::max<double>(u->right, ExtendedRight(*u));
        ++s.written;
    }
    const auto length = static_cast<std::int64_t>(rtf.Length());
    if (OdtOutput(context)) {
        context.odt->DropOdtFinalLineBreak();
        context.odt->DropOdtFinalBlank();
        // A frame of the Frames method holds one paragraph.
        context.odt->CloseOdtTextFrame();
    } else if (rtf.LineBreakAt(length - 6)) {
        // "\line " is six characters long. A break after the block's last item would leave an
        // empty line, so it is cut; the next branch does the same with one more character behind
        // it.
        rtf.Truncate(static_cast<std::size_t>(length - 6));
    } else if (rtf.LineBreakAt(length - 7)) {
        rtf.Truncate(static_cast<std::size_t>(length - 7));
    }
    MarkParagraphEnd(*s.previous);
    return u == nullptr ? nullptr : s.previous;
}

} // namespace Vantrel::QST
