/*
 * Turns the measures of a scanned block into the start of its paragraph, in RTF or OpenDocument.
 * MeasureFlowParagraph comes first: it completes the averages and derives widths and page
 * positions. WriteFlowParagraphHead then breaks from the paragraph before, settles alignment and
 * line spacing, and writes either a frame's position or empty lines, indents and spacing that
 * bring the text to its height. context.position carries the height reached, in twips, from one
 * paragraph to the next; several steps change it or the S_FlowParagraph, so their order matters.
 */
#include "writers/document/FlowParagraphHead.h"

#include "convert/model/ConversionOptions.h"
#include "convert/model/NumberRecognition.h"
#include "convert/model/S_FixedPosSize_BoundsTable.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/EmitterOutput.h"
#include "writers/document/FlowBlockScan.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vantrel::QST {

namespace {

// The same limit as the one in points below: 1584 * 20 = 31680.
constexpr std::int32_t kMaxPositionTwips = 31680;
constexpr double kMaxPositionPt = 1584.0;
// Empty lines written to reach a paragraph's height; a page is far shorter.
constexpr int kMaxFillLines = 2000;
// The line height is split 19/23 above the baseline and 4/23 below.
constexpr double kAscent = 19.0 / 23.0;
constexpr double kDescent = 4.0 / 23.0;

std::int32_t Trunc(double value) {
    return static_cast<std::int32_t>(std::clamp(value, -2.0e9, 2.0e9));
}

std::int32_t Position(double twips) {
    // Only the upper side is limited; a negative position passes through.
    return std::min(Trunc(twips), kMaxPositionTwips);
}

// An alignment in both outputs' words.
struct S_Alignment {
    const char* rtf = "\\ql";
    const char* odt = "left";
};

// The alignment of an empty line: right, justified or left.
S_Alignment FillAlignment(const S_FlowBlockMeasures& m) {
    if (m.rightAligned) {
        return {"\\qr", "right"};
    }
    if (m.justified && m.leftAligned) {
        return {"\\qj", "justify"};
    }
    return {};
}

// The paragraph's alignment: left, right (a justified block of large type that is not left
// aligned) or justified.
S_Alignment ParagraphAlignment(S_FlowBlockMeasures& m) {
    // rightAligned is stored in the measures because FillAlignment, IndentsOf and
    // WriteTabsAndBreaks read it, so this must run before them. The limit of 40 half points means
    // type over 20 points.
    if (m.justified && !m.leftAligned && m.avgHP > 40) {
        m.rightAligned = true;
    }
    if (!m.justified || (!m.leftAligned && m.avgHP < 41)) {
        return {};
    }
    return m.leftAligned ? S_Alignment{"\\qj", "justify"} : S_Alignment{"\\qr", "right"};
}

void WriteAlignment(S_EmitterContext& context, const S_Alignment& alignment, bool blank) {
    if (OdtOutput(context)) {
        context.odt->AppendOdtParagraphProperties(OdtTextAlign(alignment.odt), false);
        return;
    }
    context.rtf.Append(alignment.rtf);
    if (blank) {
        context.rtf.Append(' ');
    }
}

bool SingleNumber(const S_FixedPosSize_TextItem& item,
                  const S_FlowBlockMeasures& m,
                  const ConversionOptions& options) {
    if (m.itemCount != 1) {
        return false;
    }
    // A copy, because the classifier takes a span of writable characters.
    std::u16string text(ItemText(item));
    return ClassifyNumberText(0, std::span<char16_t>(text.data(), text.size()),
                              static_cast<std::int32_t>(text.size()), false,
                              NumberConventionsOf(options)) == 1;
}

void ComputeLineSpacing(S_EmitterContext& context,
                        const S_FixedPosSize_TextItem& f,
                        const S_FlowBlockMeasures& m,
                        S_FlowParagraph& p) {
    S_FlowPosition& pos = context.position;
    // One half point is 10 twips, so the factor 9 means 90 percent of the type size. At robustHP
    // 24 the least spacing is 216 twips, or 204 for a lone number; the usual spacing is 276, or
    // 288 with an underscore in the text.
    p.minSl = SingleNumber(f, m, context.options) ? Trunc(m.robustHP * 8.5) : m.robustHP * 9;
    p.sl = m.underscorePresent ? m.robustHP * 12 : Trunc(m.robustHP * 11.5);
    const double firstBase = LineBaseline(f);
    if (m.lineCount >= 2) {
        // The average distance between baselines: from 100 to 142 points over 4 lines it is 20 *
        // 42 / 3 = 280 twips.
        p.sl = Trunc(20.0 * (m.maxLineBaseline - firstBase) / (m.lineCount - 1));
        if (f.next != nullptr) {
            const double b2 = LineBaseline(*f.next);
            // A first item that stands less than 6 points above the second, such as a raised mark,
            // would stretch the average, so the distance is then taken from the second item.
            if (firstBase < b2 && b2 < firstBase + 6.0) {
                const std::int32_t s2 = Trunc(20.0 * (m.maxLineBaseline - b2) / (m.lineCount - 1));
                if (s2 > p.minSl) {
                    p.sl = s2;
                }
            }
        }
    } else {
        if (m.itemCount > 1 && p.baseTw < pos.lineBottomY) {
            p.baseTw = pos.lineBottomY;
        }
        const std::int32_t d = p.baseTw - pos.flowY;
        if (d < p.sl) {
            // The line is closer to the height reached than its usual spacing. With 250 twips
            // between them, 48 pending and robustHP 24 the result is 250 + 48 - 48 = 250; the
            // floor is half the type size, here 120.
            p.sl = std::max(Trunc(m.robustHP * 5.0),
                            Trunc(d + pos.pendingSpaceBefore - m.robustHP * 2.0));
        }
    }
    if (p.sl < p.minSl) {
        if (&f != context.bookmarkItem && m.lineCount != 1) {
            // The flow position moves down by what the spacing gains, 16 twips when 200 is raised
            // to 216.
            pos.flowY += p.minSl - p.sl;
        }
        p.sl = p.minSl;
    }
}

void WriteVerticalFill(S_EmitterContext& context,
                       const S_FlowBlockMeasures& m,
                       const S_FlowParagraph& p,
                       double leftPt) {
    S_FlowPosition& pos = context.position;
    for (int k = 0; k < kMaxFillLines && p.sl > 0 &&
                    p.sl < p.baseTw - Trunc(p.sl * kAscent + pos.pendingSpaceBefore) - pos.flowY;
         ++k) {
        if (OdtOutput(context)) {
            context.odtParagraphLeftPt = std::min(leftPt, kMaxPositionPt);
            context.odt->AppendOdtParagraphProperties(
                "fo:margin-left=\"" + OdtPt(context.odtParagraphLeftPt) +
                    "\" fo:margin-top=\"0.00pt\" fo:line-height=\"" + OdtPt(p.sl / 20.0) + "\"",
                false);
            StartOdtParagraph(context);
        } else {
            context.rtf.AppendControl("\\li", Position(leftPt * 20.0));
            // A negative \sl means an exact line height in RTF, so each empty line is as high as
            // the count in flowY assumes.
            context.rtf.AppendControl("\\sb0\\sl-", p.sl);
            context.rtf.Append("\\slmult0 \\par\\pard");
        }
        // The new paragraph has no alignment yet, since \pard clears it. After the last turn this
        // is the paragraph of the text itself.
        WriteAlignment(context, FillAlignment(m), false);
        pos.previousFlowY = pos.flowY;
        pos.flowY += p.sl;
    }
}

// The space before the paragraph, after it is squeezed or pushed down to stay on the page.
std::int32_t
SpaceBefore(S_EmitterContext& context, const S_FlowBlockMeasures& m, S_FlowParagraph& p) {
    S_FlowPosition& pos = context.position;
    // How far the line, with 300 twips to spare, would pass the bottom margin. For a page height
    // of 842 points and a margin of 72 the limit is 15400 twips; a baseline at 15200 with sl 276
    // gives 15200 + 48 + 300 - 15400 = 148.
    const std::int32_t ov =
        std::max(0, Trunc(p.baseTw + p.sl * kDescent + 300 -
                          (context.pageHeight - context.BottomMargin()) * 20.0));
    auto remaining = [&] {
        return p.baseTw - Trunc(p.sl * kAscent + pos.pendingSpaceBefore) - ov - pos.flowY;
    };
    std::int32_t rem = remaining();
    // A single line first gives up line height, down to minSl, before its baseline is moved.
    if (rem < 0 && p.sl > p.minSl && m.lineCount == 1) {
        p.sl =
            std::min(p.sl, Trunc((p.baseTw - ov - pos.flowY - pos.pendingSpaceBefore) / kAscent));
        p.sl = std::min(p.sl, Trunc((p.baseTw - pos.flowY - pos.pendingSpaceBefore) / kAscent));
        p.sl = std::max(p.sl, p.minSl);
        rem = remaining();
    }
    if (rem < 0) {
        // The space before cannot be negative, so the baseline and the block's bottom move down by
        // the missing amount.
        p.baseTw -= rem;
        pos.lineBottomY -= rem;
    }
    context.previousLineY = pos.pendingSpaceBefore;
    // The part of the line below its baseline, 48 twips at sl 276. The next paragraph subtracts it
    // from its own distance.
    pos.pendingSpaceBefore = p.sl * kDescent;
    return std::max(rem, 0);
}

// The Frames method places the paragraph as a frame at its place on the page: an RTF frame
// paragraph, or an ODT text frame whose paragraph takes the alignment, the line spacing of a
// paragraph of several lines and the first line's indent.
void WriteFramePosition(S_EmitterContext& context,
                        const S_FixedPosSize_TextItem& f,
                        const S_FlowBlockMeasures& m,
                        const S_FlowParagraph& p,
                        const S_Alignment& alignment) {
    std::int32_t posy = std::min(p.topTw, kMaxPositionTwips);
    const std::int32_t single = Trunc(m.robustHP * 11.5);
    if (m.lineCount >= 2 && p.sl > 1 + single) {
        // A frame with wide line spacing starts higher by the surplus over single spacing: a top
        // of 2000, sl 400 and robustHP 24 give 2000 - 400 + 276 = 1876.
        posy = std::max(0, posy - p.sl + single);
    }
    if (OdtOutput(context)) {
        std::string properties = OdtTextAlign(alignment.odt);
        if (m.lineCount >= 2) {
            properties += " fo:line-height=\"" + OdtPt(p.sl / 20.0) + "\"";
            if (f.left > m.minLeft) {
                properties += " fo:text-indent=\"" + OdtPt(f.left - m.minLeft) + "\"";
            }
        }
        // The frame's tab stops count from its left edge, as the Frames method's do.
        context.odtParagraphLeftPt = -context.LeftMargin();
        // The extra 100 twips, also given to the RTF frame, leave the text 5 points of room before
        // it wraps.
        context.odt->OpenOdtTextFrame(OdtFrameBoxAt(context, Position(p.leftTw) / 20.0, posy,
                                                    (p.blockW + 100) / 20.0, m.avgHP * 0.5),
                                      properties);
        return;
    }
    // These make the position count from the edges of the page and not from the margins or the
    // text before.
    context.rtf.Append("\\pvpg\\phpg");
    context.rtf.AppendControl("\\posx", Position(p.leftTw));
    context.rtf.AppendControl("\\posy", posy);
    context.rtf.AppendControl("\\absw", p.blockW + 100);
    context.rtf.Append(' ');
}

// The paragraph break, or the frame paragraph's start in the Frames method. Running text after
// a column zone continues in one column.
void StartFlowParagraph(S_EmitterContext& context,
                        const S_FixedPosSize_TextItem& f,
                        const S_FlowParagraph& p) {
    S_FlowPosition& pos = context.position;
    const bool odt = OdtOutput(context);
    if (odt) {
        context.odt->CloseOdtSection();
    }
    if (context.framesMode) {
        if (!odt) {
            context.rtf.Append("\\par\\pard");
        }
        return;
    }
    // A bookmark item whose top lies above the height already reached cannot continue from there,
    // so the count starts again at 0 and RTF gets no paragraph break.
    const bool pageStart = &f == context.bookmarkItem && p.topTw < pos.flowY;
    if (pageStart) {
        pos.flowY = 0;
    }
    if (odt) {
        // Every paragraph of an OpenDocument text is an element of its own.
        StartOdtParagraph(context);
    } else if (!pageStart) {
        context.rtf.Append("\\par\\pard");
    }
    if (!pageStart && &f == context.bookmarkItem) {
        pos.pendingSpaceBefore = 41.0;
    }
    if (!odt && context.zoneSectionOpen) {
        // \sectd returns to the default section with its single column, and \sbknone starts it
        // without a page break.
        context.rtf.Append("\\sect\\sectd\\sbknone ");
        context.zoneSectionOpen = false;
    }
    pos.previousFlowY = pos.flowY;
}

// The left indent (points from the left margin) and the right indent (twips) of a paragraph.
struct S_FlowIndents {
    double li = 0.0;
    std::int32_t ri = 0;
};

S_FlowIndents IndentsOf(const S_EmitterContext& context,
                        const S_FixedPosSize_TextItem& f,
                        const S_FlowBlockMeasures& m,
                        const S_FlowParagraph& p) {
    const double lm = context.LeftMargin();
    const double rm = context.RightMargin();
    S_FlowIndents indents;
    if (m.lineCount == 1) {
        indents.li = f.left - lm;
        if (m.rightAligned && m.minLeft - lm >= 0.0) {
            indents.li = std::max(0.0, m.minLeft - lm - m.avgHP);
        }
        return indents;
    }
    // The room right of the block, less 8 twips for each half point of type. With page width 595,
    // right margin 72, average 24, minLeft 72 and rightExtTw 8000 it is 10460 - 192 - 1440 - 8000
    // = 828.
    std::int32_t ri = Trunc((context.pageWidth - rm) * 20.0) - 8 * m.avgHP -
                      Trunc(m.minLeft * 20.0) - p.rightExtTw;
    indents.ri = std::max({ri, 0, Trunc(0.5 * 20.0 * (context.pageWidth - rm - lm - m.maxRight))});
    indents.li = m.minLeft - lm;
    if (m.rightAligned) {
        indents.ri = std::max(0, Trunc(20.0 * (context.pageWidth - rm - lm - m.maxRight)));
        indents.li =
            m.minLeft - lm >= 0.0 ? std::max(0.0, m.minLeft - lm - m.avgHP) : m.minLeft - lm;
    }
    return indents;
}

// The paragraph's indents, space before and line spacing (Standard method).
void WriteParagraphFormat(S_EmitterContext& context,
                          const S_FixedPosSize_TextItem& f,
                          const S_FlowBlockMeasures& m,
                          const S_FlowParagraph& p,
                          std::int32_t sb) {
    const S_FlowIndents indents = IndentsOf(context, f, m, p);
    if (OdtOutput(context)) {
        context.odtParagraphLeftPt = std::min(indents.li, kMaxPositionPt);
        std::string properties = "fo:margin-left=\"" + OdtPt(context.odtParagraphLeftPt) + "\"";
        if (m.lineCount >= 2) {
            properties +=
                " fo:margin-right=\"" + OdtPt(std::max(indents.ri - m.avgHP, 0) / 20.0) + "\"";
        }
        properties += " fo:margin-top=\"" + OdtPt(sb / 20.0) + "\" fo:line-height=\"" +
                      OdtPt(p.sl / 20.0) + "\"";
        // The left indent of a single line already comes from f.left, so an indent of the first
        // line is added only to blocks of several lines.
        if (m.lineCount >= 2 && f.left > m.minLeft) {
            properties += " fo:text-indent=\"" + OdtPt(f.left - m.minLeft) + "\"";
        }
        context.odt->AppendOdtParagraphProperties(properties, false);
        return;
    }
    C_RtfOutput& rtf = context.rtf;
    rtf.AppendControl("\\li", Position(indents.li * 20.0));
    if (m.lineCount >= 2) {
        rtf.AppendControl("\\ri", indents.ri);
    }
    rtf.AppendControl("\\sb", sb);
    rtf.AppendControl("\\sl-", p.sl);
    rtf.Append("\\slmult0");
    if (m.lineCount >= 2 && f.left > m.minLeft) {
        rtf.AppendControl("\\fi", Trunc((f.left - m.minLeft) * 20.0));
    }
}

} // namespace

S_FlowParagraph MeasureFlowParagraph(S_EmitterContext& context,
                                     const S_FixedPosSize_TextItem& first,
                                     S_FlowBlockMeasures& m) {
    const std::int32_t n = std::max(m.itemCount, 1);
    // Rounded to the nearest: 71 half points over 3 items give 23.67 + 0.5, cut to 24.
    m.avgHP = Trunc(static_cast<double>(m.sumHP) / n + 0.5);
    m.robustHP = std::max(m.robustHP, m.avgHP);
    // Later divisions by the line count need at least 1, even after a scan that took nothing in.
    m.lineCount = std::max(m.lineCount, 1);
    const std::int32_t lines = std::min(m.lineCount, S_FlowBlockMeasures::kRecordedLines);
    // The last line is not compared here, because a justified paragraph may end short.
    for (std::int32_t k = 1; k < lines; ++k) {
        if (m.lineMaxRight[static_cast<std::size_t>(k)] < m.maxRight - 10.0) {
            m.justified = false;
        }
    }
    if ((!m.leftAligned && m.lastLineMaxRight < m.maxRight - 10.0) || m.lineCount == 1 ||
        (m.lineCount == 2 && m.avgHP > 39 && m.leftAligned)) {
        m.justified = false;
    }
    S_FlowParagraph p;
    const std::int32_t w0 = Trunc(std::fabs((m.maxRight - m.minLeft) * 20.0));
    p.leftTw = m.minLeft * 20.0;
    // The slack is 3 points while the block's right edge stays under 90 percent of the page width,
    // 535.5 on a page of 595, and 8 beyond that. It caps the widening below and guides FitOf.
    p.slackPt = std::max(w0 + p.leftTw, 0.0) < context.pageWidth * 20.0 * 0.9 ? 3.0 : 8.0;
    // A negative minExcess is the width in points that the measured text lacks: -5 with a slack of
    // 3 widens the block by 3.
    const double ext = std::min(std::max(-m.minExcess, 0.0), p.slackPt);
    p.blockW = Trunc(std::fabs(ext * 20.0) + w0);
    if (m.minExcess < -1.0 && m.maxRight - m.lastLineMaxRight < 100.0) {
        p.blockW = Trunc(std::fabs((ext + 3.0 + m.maxRight - m.minLeft) * 20.0));
    }
    p.rightExtTw = Trunc(std::fabs((ext + m.maxRight - m.minLeft) * 20.0));
    // A block of more than 5 lines that ends in the left half of the page gets room up to the
    // right margin. narrowColumn makes WriteLineEnd keep its line breaks, so the added room does
    // not reflow the text.
    if (!context.ocrPage && std::max(p.blockW + p.leftTw, 0.0) < context.pageWidth * 20.0 / 2.0 &&
        m.lineCount > 5) {
        p.rightExtTw = Trunc((context.pageWidth - m.minLeft - context.RightMargin()) * 20.0);
        m.justified = false;
        m.narrowColumn = true;
    }
    const S_FixedPosSize_BoundsTable* bounds = context.pageContent.BoundsIfMade();
    const double top = bounds != nullptr ? bounds->tableTop : first.top;
    p.topTw = std::max(1, Trunc((top - context.pageTop) * 20.0));
    p.baseTw = std::max(1, Trunc((LineBaseline(first) - context.pageTop) * 20.0));
    context.position.lineBottomY = std::max(context.position.lineBottomY, p.topTw);
    return p;
}

std::int64_t WriteFlowParagraphHead(S_EmitterContext& context,
                                    const S_FixedPosSize_TextItem& f,
                                    S_FlowBlockMeasures& m,
                                    S_FlowParagraph& p) {
    S_FlowPosition& pos = context.position;
    C_RtfOutput& rtf = context.rtf;
    const bool odt = OdtOutput(context);
    StartFlowParagraph(context, f, p);
    const S_Alignment alignment = ParagraphAlignment(m);
    // In an OpenDocument frame the alignment belongs to the paragraph inside it, and
    // WriteFramePosition passes it on.
    if (!(odt && context.framesMode)) {
        WriteAlignment(context, alignment, true);
    }
    // Must precede the fill, which counts in lines of this height, and SpaceBefore, which may
    // shrink it again.
    ComputeLineSpacing(context, f, m, p);
    if (!context.framesMode) {
        WriteVerticalFill(context, m, p, m.minLeft - context.LeftMargin());
    }
    // Called in the Frames method too, for its changes to p and to the position; the returned
    // value is used only by WriteParagraphFormat.
    const std::int32_t sb = SpaceBefore(context, m, p);
    pos.previousFlowY = pos.flowY;
    if (context.framesMode) {
        WriteFramePosition(context, f, m, p, alignment);
        if (!odt && m.lineCount >= 2 && f.left > m.minLeft) {
            rtf.AppendControl("\\fi", Trunc((f.left - m.minLeft) * 20.0));
        }
        // The flow goes on from the baseline of a single line, or from the bottom that the scan
        // recorded for several lines.
        pos.flowY = m.lineCount == 1 ? p.baseTw : pos.lineBottomY;
        if (!odt && m.lineCount >= 2) {
            rtf.AppendControl("\\sl-", p.sl);
            rtf.Append("\\slmult0");
        }
    } else {
        WriteParagraphFormat(context, f, m, p, sb);
        pos.flowY = m.lineCount == 1 ? p.baseTw : pos.lineBottomY;
    }
    if (odt) {
        return 0;
    }
    if (!rtf.EndsWith(" ")) {
        rtf.Append(' ');
    }
    // The offset of the blank that closes the head, which is why one is added when the output does
    // not end in one.
    return static_cast<std::int64_t>(rtf.Length()) - 1;
}

} // namespace Vantrel::QST
