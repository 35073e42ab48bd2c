/*
 * Sends the steps of the text emitters to the OpenDocument or the RTF objects held by the context.
 * OdtOutput makes that choice for line breaks and item text. StartOdtParagraph makes no such check
 * and uses the document directly, so call it only when the context has one.
 */
#include "writers/document/EmitterOutput.h"

#include "writers/document/C_OdtRunFormatter.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RunFormatter.h"
#include "writers/document/S_EmitterContext.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// The largest position written, as for RTF (22 inches).
constexpr double kMaxPositionPt = 1584.0;

double Capped(double points) {
    // Infinity and NaN both give 0, so an infinite position does not end up at the cap.
    return std::isfinite(points) ? std::clamp(points, 0.0, kMaxPositionPt) : 0.0;
}

// Whether the RTF ends with a line break, with or without the blank after it.
bool LineBreakNearEnd(const C_RtfOutput& rtf) {
    // Made signed before the subtraction, so a very short output gives a negative position and not
    // a huge one.
    const auto length = static_cast<std::int64_t>(rtf.Length());
    return rtf.LineBreakAt(length - 6) || rtf.LineBreakAt(length - 7);
}

} // namespace

void BreakLine(S_EmitterContext& context, const char* rtfBreak) {
    if (OdtOutput(context)) {
        context.odt->AppendOdtLineBreak();
    } else if (!LineBreakNearEnd(context.rtf)) {
        context.rtf.Append(rtfBreak);
    }
}

bool OdtOutput(const S_EmitterContext& context) {
    // Both are required because the steps divide the work: breaks go to the document, item text to
    // the formatter.
    return context.odt != nullptr && context.odtRuns != nullptr;
}

void WriteEmitterItemText(S_EmitterContext& context, S_FixedPosSize_TextItem& item) {
    if (OdtOutput(context)) {
        context.odtRuns->WriteItemText(item);
        return;
    }
    context.runs.WriteItemText(item, false);
}

void StartOdtParagraph(S_EmitterContext& context, std::string_view properties) {
    // The frame is closed first, or the new paragraph would land inside it.
    context.odt->CloseOdtTextFrame();
    context.odt->AddOdtParagraphStyle(properties);
    context.odt->AddOdtParagraph("");
}

std::string OdtTextAlign(std::string_view value) {
    return "fo:text-align=\"" + std::string(value) + "\"";
}

S_OdtFrameBox OdtFrameBoxAt(const S_EmitterContext& context,
                            double leftPt,
                            std::int32_t topTw,
                            double widthPt,
                            double minHeightPt,
                            std::int32_t zIndex) {
    S_OdtFrameBox box;
    box.xPt = Capped(leftPt);
    // A point has 20 twips: a top of 1440 with a page top of 36 gives 72 + 36 = 108 points.
    box.yPt = Capped(topTw / 20.0 + context.pageTop);
    // The width is at least one point, even for bad input, while the least height may be 0 and has
    // no upper cap.
    box.widthPt = std::isfinite(widthPt) ? std::clamp(widthPt, 1.0, kMaxPositionPt) : 1.0;
    box.minHeightPt = std::isfinite(minHeightPt) ? std::max(minHeightPt, 0.0) : 0.0;
    box.zIndex = zIndex;
    return box;
}

} // namespace Vantrel::QST
