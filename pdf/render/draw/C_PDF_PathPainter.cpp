/*
 * Paints the draw object's current path and then ends it. A stroke or fill first passes the path
 * to shape capture and, while measuring, to the path recorder; after that it is either recorded
 * for a writer or drawn on the Graphics. Ending the path comes last, so the path that sets a clip
 * is itself painted without that clip. The path, the pending clip flags, the graphics state and
 * formFillFlag belong to the draw object and are changed in place here, so later operators see the
 * result.
 */
#include "pdf/render/draw/C_PDF_PathPainter.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/draw/DashPattern.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/SolidBrush.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantrel::QST {

using namespace Platform::Gfx;

namespace {

Pen MakePen(const S_PDF_GraphicsState& state) {
    Pen pen(state.strokeColour, static_cast<float>(state.lineWidth));
    // The layer refuses limits below 1; a file's 0 or negative limit means "always bevel".
    pen.SetMiterLimit(static_cast<float>(std::max(state.miterLimit, 1.0)));
    constexpr LineCap kCaps[] = {LineCap::Flat, LineCap::Round, LineCap::Square};
    constexpr LineJoin kJoins[] = {LineJoin::Miter, LineJoin::Round, LineJoin::Bevel};
    // A cap outside 0 to 2 would index past the table, so the pen keeps its default cap; joins are
    // handled the same way below.
    if (state.lineCap >= 0 && state.lineCap <= 2) {
        pen.SetLineCap(kCaps[state.lineCap]);
    }
    if (state.lineJoin >= 0 && state.lineJoin <= 2) {
        pen.SetLineJoin(kJoins[state.lineJoin]);
    }
    const auto& m = state.ctm;
    // The square root of the determinant is the mean scale of the CTM, whose linear part sits at
    // 0, 1, 3 and 4: scales of 2 and 8 give sqrt(16) = 4.
    const double deviceScale =
        std::sqrt(std::abs(static_cast<double>(m[0]) * m[4] - static_cast<double>(m[1]) * m[3]));
    SetPenDash(pen, state.dashLengths, state.dashPhase, deviceScale);
    return pen;
}

// Index of the first point of the last figure.
std::size_t LastFigureStart(std::span<const std::uint8_t> types) {
    // Scans backwards: for start, line, line, start the result is 3. Types without a start, or no
    // types, give 0, which ends the caller's loop.
    for (std::size_t i = types.size(); i > 0; --i) {
        if ((types[i - 1] & kPathTypeMask) == kPathStart) {
            return i - 1;
        }
    }
    return 0;
}

} // namespace

// Decides about drawing on the Graphics only; capture and measuring in Stroke and Fill run
// whatever the answer.
bool C_PDF_PathPainter::PaintsThisPath() const {
    if (draw.View().modeFlag3 != 0) {
        return false;
    }
    return draw.pageObject == nullptr || !draw.pageObject->IsPathSkipped(draw.opStamp);
}

// A clip of one device rectangle lets a region fill stand in for a path fill.
bool C_PDF_PathPainter::ClipIsSimple() const {
    return draw.graphics->ClipIsOneRectangle();
}

void C_PDF_PathPainter::CountPoints() const {
    if (draw.countVectorPoints != 0 && draw.pageObject != nullptr) {
        draw.pageObject->vectorPointCount += draw.path.GetPointCount();
    }
}

// Figures at the end that only repeat the last point drawn (a closing "m", a zero-length "l")
// would add caps of their own; they are cut off before stroking.
void C_PDF_PathPainter::TrimTrailingDots() {
    if (draw.path.GetPointCount() <= 2) {
        return;
    }
    std::vector<PointF> points(draw.path.GetPathPoints().begin(), draw.path.GetPathPoints().end());
    std::vector<std::uint8_t> types(draw.path.GetPathTypes().begin(),
                                    draw.path.GetPathTypes().end());
    const std::size_t original = points.size();
    // Cuts one figure per round and stops at the first figure, which is never removed. Points
    // (0,0), (50,0) and a new figure at (50,0) give start 2; its point equals the one before it,
    // so two points remain.
    for (std::size_t start = LastFigureStart(types); start > 0; start = LastFigureStart(types)) {
        const PointF last = points[start - 1];
        const bool repeats = std::all_of(points.begin() + static_cast<std::ptrdiff_t>(start),
                                         points.end(), [&](PointF p) { return p == last; });
        if (!repeats) {
            break;
        }
        points.resize(start);
        types.resize(start);
    }
    if (points.size() != original) {
        draw.path = GraphicsPath(points, types, draw.path.GetFillMode());
    }
}

void C_PDF_PathPainter::Stroke(bool endPath) {
    const Pen pen = MakePen(*draw.state);
    // Trimming comes before counting, capture, measuring and drawing, so all of them see the same
    // shortened path.
    TrimTrailingDots();
    const bool wholeCapture = !draw.View().textOnly;
    if (wholeCapture) {
        CountPoints();
        draw.shapes.CaptureHorizontalRules(false);
    }
    draw.shapes.CaptureVerticalRules(false);
    if (draw.measuring != 0 && wholeCapture) {
        draw.pathRecorder.Measure(false);
    }
    // With g_bRecordVectorPaths on, a writer reproduces the page's vector graphics: the path is
    // recorded instead of painted.
    if (g_bRecordVectorPaths) {
        draw.pathRecorder.Record(false,
                                 WithAlpha(draw.state->strokeColour, draw.state->strokeAlpha));
    } else if (PaintsThisPath()) {
        draw.graphics->DrawPath(pen, draw.path);
    }
    // With endPath false the path and its pending clip stay, so a caller can fill and then stroke
    // the same path.
    if (endPath) {
        EndPath();
    }
}

void C_PDF_PathPainter::Fill(FillMode mode, bool endPath) {
    draw.path.SetFillMode(mode);
    S_PDF_GraphicsState& state = *draw.state;
    const bool wholeCapture = !draw.View().textOnly;
    if (draw.measuring != 0) {
        if (wholeCapture) {
            CountPoints();
        }
        if (AlphaOf(state.fillColour) < 200 && draw.pageObject != nullptr) {
            draw.pageObject->complexGraphics = 1;
        }
    }
    draw.shapes.RecordOpaqueRegion();
    if (wholeCapture) {
        draw.shapes.CaptureHorizontalRules(true);
    }
    draw.shapes.CaptureVerticalRules(true);
    if (draw.measuring != 0 && wholeCapture) {
        draw.pathRecorder.Measure(true);
    }
    if (g_bRecordVectorPaths) {
        draw.pathRecorder.Record(true, WithAlpha(state.fillColour, state.fillAlpha));
    }
    // With patternsSwitch at 0 a pattern fill falls through to the next branch and is painted in
    // the state's plain fill colour.
    if (PaintsThisPath() && !g_bRecordVectorPaths && state.fillPattern != nullptr &&
        draw.patternsSwitch != 0) {
        draw.patterns.FillPath(draw.path);
    } else if (PaintsThisPath() && !g_bRecordVectorPaths) {
        // The alpha is written back into the state, not just into the brush, so later readers of
        // fillColour in this state get it too.
        state.fillColour = WithAlpha(state.fillColour, state.fillAlpha);
        const SolidBrush brush(state.fillColour);
        if (draw.formFillFlag == 0 || !ClipIsSimple()) {
            draw.graphics->FillPath(brush, draw.path);
        } else if (draw.patternsSwitch != 0) {
            // After a form that filled, the path is filled as a region: the same pixels with
            // an aliased edge.
            draw.graphics->FillRegion(brush, Region(draw.path));
            // Cleared so that one region fill uses up the flag and the next fill goes through
            // FillPath again.
            draw.formFillFlag = 0;
        }
    }
    if (endPath) {
        EndPath();
    }
}

void C_PDF_PathPainter::ApplyPendingClip() {
    const FillMode kept = draw.path.GetFillMode();
    if (draw.clipPendingNonZero != 0) {
        draw.path.SetFillMode(FillMode::Winding);
        draw.graphics->SetClip(draw.path, CombineMode::Intersect);
        // Without this reset the next path to end would be intersected into the clip as well.
        draw.clipPendingNonZero = 0;
    }
    if (draw.clipPendingEvenOdd != 0) {
        draw.path.SetFillMode(FillMode::Alternate);
        draw.graphics->SetClip(draw.path, CombineMode::Intersect);
        draw.clipPendingEvenOdd = 0;
    }
    draw.path.SetFillMode(kept);
}

void C_PDF_PathPainter::EndPath() {
    // The clip is built from the path, so it must be applied before the reset.
    ApplyPendingClip();
    draw.path.Reset();
}

} // namespace Vantrel::QST
