#include "writers/document/ZoneParagraphFormat.h"

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/document/C_OdtDocument.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/EmitterNumbers.h"
#include "writers/document/EmitterOutput.h"
#include "writers/document/S_EmitterContext.h"
#include "writers/document/ZoneBlockScan.h"

#include <algorithm>
#include <string>

namespace Vantrel::QST {

namespace {

constexpr double kMaxPositionPt = 1584.0;
// Blanks kept after an ODT paragraph's margin-top, where the first column's opening paragraph
// can take a later column's space before and a bottom margin.
constexpr std::size_t kReservedBlanks = 38;

// The right indent of a paragraph of several lines (twips): the room left to the column's
// right edge beyond a gap of ten times the type size.
std::int32_t RightIndent(const S_ZoneBlock& b, std::int32_t rightEdgeTw) {
    const std::int32_t minGap = std::max(b.avgHP * 10, 200);
    const std::int32_t room = rightEdgeTw - TruncTwips(b.minLeft * 20.0) - b.blockW;
    return room - minGap > 0 ? room - minGap : 0;
}

// The Frames method: the paragraph is a frame at its place on the page.
void WriteFramePosition(S_EmitterContext& context, const S_ZoneBlock& b, std::int32_t sl) {
    std::int32_t posy = std::min(b.upperTw, kMaxRtfPositionTwips);
    const std::int32_t single = TruncTwips(b.firstHP * 11.5);
    if (b.lineCount >= 2 && sl > 1 + single) {
        posy = std::max(0, posy + single - sl);
    }
    if (OdtOutput(context)) {
        std::string properties = OdtTextAlign(OdtAlignmentOf(b));
        if (b.lineCount >= 2) {
            properties += " fo:line-height=\"" + OdtPt(sl / 20.0) + "\"";
        }
        // The frame's tab stops count from its left edge.
        context.odtParagraphLeftPt = -context.LeftMargin();
        context.odt->OpenOdtTextFrame(OdtFrameBoxAt(context, CappedTwips(b.minLeft * 20.0) / 20.0,
                                                    posy, (b.blockW + 100) / 20.0, b.avgHP * 0.5),
                                      properties);
        return;
    }
    C_RtfOutput& rtf = context.rtf;
    rtf.Append("\\pvpg\\phpg");
    rtf.AppendControl("\\posx", CappedTwips(b.minLeft * 20.0));
    rtf.AppendControl("\\posy", posy);
    rtf.AppendControl("\\absw", b.blockW + 100);
    rtf.Append(' ');
    if (b.lineCount >= 2) {
        rtf.AppendControl("\\sl-", sl);
        rtf.Append("\\slmult0");
    }
}

// ODT: the paragraph's indents and line spacing, then its space before, which a second column
// standing higher than the first hands to the first column's opening paragraph (the blanks
// after that paragraph's margin-top are kept for it).
void WriteOdtParagraphFormat(S_EmitterContext& context,
                             const S_FixedPosSize_TextItem& f,
                             const S_ZoneBlock& b,
                             const S_ZoneParagraphFormat& format) {
    C_OdtDocument& odt = *context.odt;
    S_ZonePosition& zone = context.zone;
    std::int32_t sb = format.sb;
    if (f.flowMark == 1) {
        odt.ForgetRememberedProperties();
        zone.firstColumnSpaceBefore = format.fillWritten ? 0 : sb;
    } else if (f.flowMark == 2 || f.flowMark == 6) {
        const std::int32_t d = sb - zone.firstColumnSpaceBefore;
        if (d < 0 && f.flowColumn == 2) {
            odt.RewriteRememberedProperties(" fo:margin-top=\"" + OdtPt(sb / 20.0) +
                                            "\" fo:margin-bottom=\"" + OdtPt(-d / 20.0) + "\"");
            zone.firstColumnSpaceBefore = sb;
        }
        sb = std::max(d, 0);
    }
    context.odtParagraphLeftPt = std::min(format.li / 20.0, kMaxPositionPt);
    std::string properties = "fo:margin-left=\"" + OdtPt(context.odtParagraphLeftPt) + "\"";
    if (b.lineCount >= 2) {
        const std::int32_t ri = std::max(RightIndent(b, format.rightEdgeTw) - b.firstHP, 0);
        properties += " fo:margin-right=\"" + OdtPt(ri / 20.0) + "\"";
    }
    properties += " fo:line-height=\"" + OdtPt(format.sl / 20.0) + "\"";
    odt.AppendOdtParagraphProperties(properties, false);
    odt.AppendOdtParagraphProperties(" fo:margin-top=\"" + OdtPt(sb / 20.0) + "\"" +
                                         std::string(kReservedBlanks, ' '),
                                     f.flowMark == 1 && !format.fillWritten);
    if (b.lineCount >= 2 && f.left > b.minLeft) {
        odt.AppendOdtParagraphProperties("fo:text-indent=\"" + OdtPt(f.left - b.minLeft) + "\"",
                                         false);
    }
}

} // namespace

void WriteParagraphFormat(S_EmitterContext& context,
                          const S_FixedPosSize_TextItem& f,
                          const S_ZoneBlock& b,
                          const S_ZoneParagraphFormat& format) {
    if (context.framesMode) {
        WriteFramePosition(context, b, format.sl);
        return;
    }
    if (OdtOutput(context)) {
        WriteOdtParagraphFormat(context, f, b, format);
        return;
    }
    C_RtfOutput& rtf = context.rtf;
    rtf.AppendControl("\\li", format.li);
    if (b.lineCount >= 2) {
        rtf.AppendControl("\\ri", RightIndent(b, format.rightEdgeTw));
    }
    if (format.sb > 10) {
        context.emitterMark = static_cast<std::int64_t>(rtf.Length());
    }
    rtf.AppendControl("\\sb", format.sb);
    rtf.AppendControl("\\sl-", format.sl);
    rtf.Append("\\slmult0");
    if (b.lineCount >= 2 && f.left > b.minLeft) {
        rtf.AppendControl("\\fi", TruncTwips((f.left - b.minLeft) * 20.0));
    }
}

const char* OdtAlignmentOf(const S_ZoneBlock& b) {
    return b.justified && b.leftAligned ? "justify" : "left";
}

} // namespace Vantrel::QST
