/*
 * Draws a PDF page on a device context by running its parsed operators, and gathers the page's
 * glyphs and measures on the way. DrawPage and DrawPageOn lead to DrawPageContent, which sets up
 * with BeginPage, sends the operators through ExecuteOperator to the handler table and ends with
 * FinishPage. The handlers share the graphics state, the Graphics, the path and the resources in
 * force, and pass painting, colour, text and pictures to helper objects that borrow this draw.
 * Forms, pattern cells and glyph procedures run through the same ExecuteOperator, inside scopes
 * that give the outer state back. The state and the Graphics exist only between BeginPage and
 * FinishPage.
 */
#include "pdf/render/draw/C_PDF_Draw.h"

#include "common/CheckedMath.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/PageGeometry.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/ScopedSwitch.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/reader/DocumentFailure.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/PdfOpcodeTable.h"
#include "pdf/render/S_PDF_Operator.h"
#include "pdf/render/S_PDF_SimpleResources.h"
#include "pdf/render/S_PDF_XObject.h"
#include "pdf/render/draw/C_SelectedPageExtraction.h"
#include "pdf/render/draw/DashPattern.h"
#include "pdf/render/draw/ReadActualText.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

using namespace Platform::Gfx;

namespace {

// The drawing of a page for conversion, which shows the form fields' values in their
// appearances (the view draws its own field overlay instead).
constexpr std::uint8_t kConversionMode = 1;

// The six operands of a matrix in the order a b c d e f, narrowed to float as the Graphics takes
// them.
std::array<float, 6> NumbersAsMatrix(const S_PDF_Operator& op) {
    const auto f = [&](std::size_t i) { return static_cast<float>(op.numbers[i]); };
    return {f(0), f(1), f(2), f(3), f(4), f(5)};
}

} // namespace

// Tidies the page's Graphics when an exception leaves the drawing early.
class C_PDF_Draw::PageTidyGuard {
  public:
    explicit PageTidyGuard(C_PDF_Draw& draw) : draw(draw) {}
    ~PageTidyGuard() {
        // The Graphics was made on the caller's target and must not stay behind after the call.
        // Saved states go too, so that the next page does not start with them.
        if (!finished) {
            draw.graphics.reset();
            draw.path.Reset();
            draw.stateStack.Clear();
            draw.currentResources = nullptr;
        }
    }
    PageTidyGuard(const PageTidyGuard&) = delete;
    PageTidyGuard& operator=(const PageTidyGuard&) = delete;
    // Set by DrawPageContent once FinishPage has done the regular tidying, which turns the
    // destructor into a no-op.
    bool finished = false;

  private:
    C_PDF_Draw& draw;
};

// The helpers are built with a reference to this draw and work on its state. The cast leaves
// globalResources null when the document's caches are of another kind, which is why its uses test
// it first.
C_PDF_Draw::C_PDF_Draw(C_PDF_Document& document,
                       C_PDF_Creator& creator,
                       C_FixedPosSize_SelectionManager* selection)
    : C_FixedPosSize_Draw(&document, &creator, selection), pdfDocument(document),
      pdfCreator(creator),
      globalResources(dynamic_cast<C_PDF_Global_Resources*>(document.Caches())), patterns(*this),
      shapes(*this), pathRecorder(*this), text(*this), type3Glyphs(*this), painter(*this),
      colours(*this), pictures(*this) {
    // Text drawing reaches the Type 3 glyphs through this callback. It captures `this`, so it is
    // good only for this object at this address.
    text.type3Glyphs = [this](S_FixedPosSize_Font& font, std::uint8_t code) {
        type3Glyphs.Draw(font, code);
    };
}

C_PDF_Draw::~C_PDF_Draw() = default;

void C_PDF_Draw::ExtractSelectedPages(S_Minimal_4_Conversion_Page* page,
                                      std::int32_t passThrough,
                                      bool rebuild) {
    // Takes the progress reports when no sink is set. Declared before the extraction, so it is
    // also destroyed after it.
    NullProgressSink none;
    C_SelectedPageExtraction extraction(*this, progressSink != nullptr ? *progressSink : none);
    extraction.Run(selectedRegions, page, passThrough, rebuild);
}

void C_PDF_Draw::DrawPage(const S_DrawPageParameters& parameters) {
    if (parameters.deviceContext == nullptr) {
        return;
    }
    xScale = parameters.xScale;
    // A zoom of zero or less counts as 1. BeginPage applies the same rule to its own copy, because
    // DrawPageOn can be called without passing here.
    zoom = parameters.zoom > 0 ? parameters.zoom : 1.0;
    (void)DrawPageOn(*parameters.deviceContext, parameters.pageNumber, parameters.mode,
                     {.glyphResolution = parameters.xScale,
                      .zoom = parameters.zoom,
                      .height = parameters.height,
                      .width = parameters.width,
                      .resolutionFactor = parameters.resolutionFactor,
                      .modeFlag1 = parameters.modeFlag1,
                      .modeFlag2 = parameters.modeFlag2,
                      .modeFlag3 = parameters.modeFlag3});
}

bool C_PDF_Draw::DrawPageOn(Platform::Gfx::DeviceContext& target,
                            std::int32_t pageNumber,
                            std::uint8_t mode,
                            const S_PDF_DrawView& pageView) {
    // Starts as false, so a drawing that does not reach its end is not reported as finished.
    bool finished = false;
    WithDocumentFailure("page " + std::to_string(pageNumber) + " cannot be drawn",
                        [&] { finished = DrawPageContent(target, pageNumber, mode, pageView); });
    return finished;
}

bool C_PDF_Draw::Cancelled(std::size_t operatorsRun) const {
    // A poll per operator would cost more than most operators; a page of a few hundred
    // operators is drawn before anyone can ask to stop it.
    constexpr std::size_t kOperatorsPerPoll = 256;
    // The cheap tests come first, so the callback runs only for a set, non-empty function at a
    // multiple of 256: a page of 600 operators asks twice, at 256 and 512. Only the page's own
    // operators are counted; a form with thousands of them counts as the one operator that draws
    // it.
    return view.cancel != nullptr && *view.cancel && operatorsRun % kOperatorsPerPoll == 0 &&
           (*view.cancel)();
}

// Returns false only for a cancelled drawing. A page without parsed content still returns true,
// with the target whitened.
bool C_PDF_Draw::DrawPageContent(Platform::Gfx::DeviceContext& target,
                                 std::int32_t pageNumber,
                                 std::uint8_t mode,
                                 const S_PDF_DrawView& pageView) {
    // Stands before BeginPage so that an exception thrown during the setup is tidied up as well.
    PageTidyGuard guard(*this);
    BeginPage(pageNumber, mode, target, pageView);
    if (pageObject != nullptr) {
        // The points are counted only while the page has no positive count, so drawing a counted
        // page again does not add them a second time.
        countVectorPoints = pageObject->vectorPointCount <= 0 ? 1 : 0;
        if (countVectorPoints != 0) {
            pageObject->vectorPointCount = 0;
        }
        // Decided once per drawing: DoXObject raises the count as it goes, and testing the count
        // there would stop after the first object.
        countXObjects = pageObject->xobjectCount <= 0 ? 1 : 0;
        // Only a page not captured yet is measured. Its tallies and areas are cleared first,
        // because a page can be drawn anew after its capture was given back and must not add to
        // old values.
        measuring = pageObject->captured == 0 ? 1 : 0;
        if (measuring != 0) {
            pageObject->uprightGlyphs = pageObject->glyphs90 = pageObject->glyphs180 = 0;
            pageObject->glyphs270 = pageObject->notUprightGlyphs = 0;
            pageObject->drawnLeft = pageObject->drawnTop = -1;
            pageObject->drawnRight = pageObject->drawnBottom = -1;
            pageObject->drawnAreas.clear();
        }
    }
    // Counts the operators run on this page, those of nested content included, since
    // ExecuteOperator raises it.
    opStamp = 0;
    bool cancelled = false;
    if (pageParsed != nullptr) {
        std::size_t run = 0;
        // Returning false from the callback stops the walk, and the false that comes back is read
        // as a cancel. The test comes before the operator, so the one at which the cancel is seen
        // is not run.
        cancelled = !pdfCreator.ForEachOperator(*pageParsed, [&](const S_PDF_Operator& op) {
            if (Cancelled(++run)) {
                return false;
            }
            ExecuteOperator(op);
            return true;
        });
    }
    // Comes after the page's operators, so the field values lie on top of the content, and before
    // FinishPage, which drops the state and Graphics they are drawn with.
    if (mode == kConversionMode && !cancelled) {
        DrawWidgetAppearances();
    }
    countVectorPoints = 0;
    measuring = 0;
    // FinishPage follows on this path too and calls BuildTextItems, so the glyph list and the
    // content must be let go before it.
    if (cancelled) {
        // The glyphs of part of a page must not become its text items.
        glyphs.reset();
        pageContent = nullptr;
    }
    FinishPage();
    // Must stay after FinishPage: if that throws, the guard still has to tidy.
    guard.finished = true;
    return !cancelled;
}

// Sets up what a page's operators rely on. The order matters: the view gives the sizes and the
// item scale, these and the page object go into the new state, and the start matrix is read from
// that state.
void C_PDF_Draw::BeginPage(std::int32_t pageNumber,
                           std::uint8_t mode,
                           Platform::Gfx::DeviceContext& target,
                           const S_PDF_DrawView& pageView) {
    view = pageView;
    // Guards the division for the item scale below against a zoom of zero.
    view.zoom = pageView.zoom > 0 ? pageView.zoom : 1.0;
    fillIsShading = fillIsTiling = fillIsPatternSpace = formFillFlag = inPatternCell = 0;
    patternCellCount = 0;
    inTilingFill = 0;
    tilingEnabled = 1;
    if (pageNumber != lastPageDrawn || mode != lastModeDrawn) {
        lastPageDrawn = pageNumber;
    }
    imageCacheCount = 0;
    lastModeDrawn = mode;
    type3Glyphs.BeginPage();
    shapes.BeginPage();

    graphics = std::make_unique<Graphics>(target);
    drawingTarget = &target;
    graphics->SetSmoothingMode(SmoothingMode::HighQuality);
    graphics->SetInterpolationMode(InterpolationMode::HighQuality);
    graphics->SetCompositingMode(CompositingMode::SourceOver);
    path = GraphicsPath(FillMode::Alternate);

    pageHeight = view.height;
    pageWidth = view.width;
    resolutionFactor = view.resolutionFactor;
    clipPendingNonZero = clipPendingEvenOdd = 0;
    formDepth = 0;
    lastImageObject = -1;
    // Inverse to the zoom: at zoom 2 a device unit stands for half as many drawing units as at
    // zoom 1.
    itemScale = kDrawingUnitsPerPoint / view.zoom;
    C_PDF_PageTreeNode_or_Page* page = pdfDocument.GetPageWithResources(pageNumber, 0);
    // Null for a page that does not exist; the uses in this file test it, and the resources are
    // then null too.
    pageObject = page;
    currentResources = page != nullptr ? page->Resources() : nullptr;

    // A page box near 2^31 points, in drawing units, is past the range of int. The page's
    // last pixels are partly covered by it: they are whitened too (a surface is made that wide,
    // DevicePixels), so no column or row of the surface's first colour shows at its edges.
    const int deviceWidth =
        Common::ClampNarrow<int>(std::ceil(pageWidth * resolutionFactor - 1e-6));
    // A height of 841.89 at factor 1 gives 842 rows. The small amount taken off keeps a rounding
    // error such as 842.0000001 from adding a row of its own.
    const int deviceHeight =
        Common::ClampNarrow<int>(std::ceil(pageHeight * resolutionFactor - 1e-6));
    target.PatBlt(0, 0, deviceWidth, deviceHeight, RasterOp::Whiteness);

    ResetPageState();
    // Read before an operator can change the matrix. Patterns start from this base, and forms and
    // cells put their own in its place while they run.
    initialMatrix = state->matrix.GetElements();
    patternBase = initialMatrix;
    uncolouredCells = 0;

    S_PDF_PageEx* parsed = pdfCreator.GetPdfPage(pageNumber);
    // Without a content to fill, the page is drawn for its picture only.
    if (parsed == nullptr || !view.recordsContent) {
        pageContent = nullptr;
    } else {
        // A content handed in by the caller goes before the one kept with the parsed page, which
        // is then left untouched.
        pageContent = view.content != nullptr ? view.content : parsed->pageContent.get();
    }
    if (pageContent != nullptr) {
        // OCR draws the page again through the draw that filled its content.
        pageContent->draw = this;
    }
    pageParsed = parsed;
    // A content already filled gets no new glyph list, so drawing the page again does not collect
    // its text twice.
    if (pageContent != nullptr && pageContent->filled == 0) {
        StartGlyphList();
    }
}

void C_PDF_Draw::ResetPageState() {
    const int deviceWidth = Common::ClampNarrow<int>(pageWidth * resolutionFactor);
    const int deviceHeight = Common::ClampNarrow<int>(pageHeight * resolutionFactor);
    S_PDF_ColorSpaceEntry* gray =
        globalResources != nullptr
            ? &globalResources->DeviceEntry(IPDF_ResourceCaches::DeviceSpace::Gray)
            : nullptr;
    // Built from the page frame with gray as the starting space, or with a null space when there
    // are no global resources.
    state = std::make_unique<S_PDF_GraphicsState>(
        S_PDF_PageFrame{resolutionFactor, pageHeight, pageWidth, itemScale, pageObject}, gray);
    // The clip rectangle is in device pixels, so it has to be set while no transform is in force.
    // The page's matrix follows once the clip has been read back into the state.
    graphics->ResetTransform();
    graphics->SetClip(
        RectF{0, 0, static_cast<float>(deviceWidth), static_cast<float>(deviceHeight)},
        CombineMode::Replace);
    state->clip = graphics->GetClipState();
    graphics->SetTransform(state->matrix);
}

void C_PDF_Draw::FinishPage() {
    // First of all, while the page's state, content and view are still there.
    BuildTextItems();
    // The caches' own byte budgets stand in for the system memory load: over budget, the caches
    // that grow with the pages are dropped (colour spaces and shadings stay).
    pdfDocument.ReleaseCaches(false);
    if (graphics != nullptr) {
        graphics->ResetClip();
        graphics->ResetTransform();
    }
    graphics.reset();
    drawingTarget = nullptr;
    path.Reset();
    // Unbalanced "q" of this page do not reach the next one.
    stateStack.Clear();
    state.reset();
    currentResources = nullptr;
    pageParsed = nullptr;
    // Lets go of the caller's content and cancel function, which need not live longer than the
    // call.
    view = S_PDF_DrawView{};
}

// Built on the first call and shared by the draws from then on. ExecuteOperator searches it by
// halves, so it has to be sorted and should hold an opcode once only.
const std::vector<C_PDF_Draw::S_HandlerEntry>& C_PDF_Draw::HandlerTable() {
    static const std::vector<S_HandlerEntry> table = [] {
        std::vector<S_HandlerEntry> t{
            {Opcode::kSetLineWidth, &C_PDF_Draw::SetLineWidth},
            {Opcode::kSetLineCap, &C_PDF_Draw::SetLineCap},
            {Opcode::kSetLineJoin, &C_PDF_Draw::SetLineJoin},
            {Opcode::kSetMiterLimit, &C_PDF_Draw::SetMiterLimit},
            {Opcode::kSetDash, &C_PDF_Draw::SetDash},
            {Opcode::kSetExtGState, &C_PDF_Draw::ApplyExtGState},
            {Opcode::kSaveState, &C_PDF_Draw::SaveState},
            {Opcode::kRestoreState, &C_PDF_Draw::RestoreState},
            {Opcode::kConcatMatrix, &C_PDF_Draw::ConcatMatrix},
            {Opcode::kPaintShading, &C_PDF_Draw::PaintShading},
            {Opcode::kBeginInlineImage, &C_PDF_Draw::InlineImage},
            {Opcode::kDoXObject, &C_PDF_Draw::DoNamedXObject},
            {Opcode::kBeginMarkedContentProperties, &C_PDF_Draw::BeginMarkedContent},
            {Opcode::kEndMarkedContent, &C_PDF_Draw::EndMarkedContent}};
        // Both ends belong to the range, and it relies on the opcodes being numbered without a
        // break: a new code placed between two ends gets that range's handler.
        const auto range = [&t](std::int32_t first, std::int32_t last, Handler h) {
            for (std::int32_t code = first; code <= last; ++code) {
                t.push_back({code, h});
            }
        };
        range(Opcode::kMoveTo, Opcode::kRectangle, &C_PDF_Draw::PathOperator);
        range(Opcode::kStroke, Opcode::kEndPath, &C_PDF_Draw::PaintOperator);
        range(Opcode::kClip, Opcode::kClipEvenOdd, &C_PDF_Draw::ClipOperator);
        range(Opcode::kBeginText, Opcode::kEndText, &C_PDF_Draw::TextOperator);
        range(Opcode::kSetCharSpacing, Opcode::kSetRise, &C_PDF_Draw::TextOperator);
        range(Opcode::kMoveText, Opcode::kNextLine, &C_PDF_Draw::TextOperator);
        range(Opcode::kShowText, Opcode::kShowTextArray, &C_PDF_Draw::TextOperator);
        range(Opcode::kSetStrokeSpace, Opcode::kFillCmyk, &C_PDF_Draw::ColourOperator);
        // The single entries and the ranges were added in no order of their codes.
        std::sort(t.begin(), t.end(), [](const S_HandlerEntry& a, const S_HandlerEntry& b) {
            return a.opcode < b.opcode;
        });
        return t;
    }();
    return table;
}

// The one way by which operators of the page and of nested content reach their handlers. The stamp
// rises even for an operator without one.
void C_PDF_Draw::ExecuteOperator(const S_PDF_Operator& op) {
    ++opStamp;
    // The handlers use both pointers without a test of their own, so this check stands for them.
    if (state == nullptr || graphics == nullptr) {
        return;
    }
    const auto& table = HandlerTable();
    const auto found = std::lower_bound(
        table.begin(), table.end(), op.opcode,
        [](const S_HandlerEntry& e, std::int32_t code) { return e.opcode < code; });
    // The search stops at the first code not below the wanted one: looking for 7 among 5 and 9 it
    // lands on 9. Only an equal code is run; an unknown operator is passed over.
    if (found != table.end() && found->opcode == op.opcode) {
        (this->*(found->handler))(op);
    }
}

void C_PDF_Draw::SetLineWidth(const S_PDF_Operator& op) {
    state->lineWidth = op.numbers[0];
}
void C_PDF_Draw::SetLineCap(const S_PDF_Operator& op) {
    // Limited before the conversion, because a double outside the integer's range has no defined
    // result. PDF knows the caps 0 to 2, so -1 and 3 remain recognisable as neither: 1e20 becomes
    // 3.
    state->lineCap = static_cast<std::int32_t>(std::clamp(op.numbers[0], -1.0, 3.0));
}
void C_PDF_Draw::SetLineJoin(const S_PDF_Operator& op) {
    // Limited for the same reason as the cap; the joins are numbered 0 to 2 as well.
    state->lineJoin = static_cast<std::int32_t>(std::clamp(op.numbers[0], -1.0, 3.0));
}
void C_PDF_Draw::SetMiterLimit(const S_PDF_Operator& op) {
    state->miterLimit = op.numbers[0];
}

void C_PDF_Draw::SetDash(const S_PDF_Operator& op) {
    state->dashLengths = ReadDashLengths(op.object.get());
    // A missing phase is 0, and a given one is kept within a million either way before it is
    // narrowed to float.
    state->dashPhase =
        op.HasNumber(1) ? static_cast<float>(std::clamp(op.numbers[1], -1e6, 1e6)) : 0.0F;
}

void C_PDF_Draw::ApplyExtGState(const S_PDF_Operator& op) {
    // A name that is missing or belongs to another kind of resource gives null, and the state
    // stays as it is.
    auto* record = currentResources != nullptr
                       ? dynamic_cast<S_PDF_ExtGState*>(currentResources->Find(op.strings[0]))
                       : nullptr;
    if (record != nullptr) {
        ApplyExtGStateRecord(*record);
    }
}

void C_PDF_Draw::ApplyExtGStateRecord(const S_PDF_ExtGState& record) {
    if (record.dictionary == nullptr) {
        return;
    }
    // A key that is absent leaves the alpha in force; a present one is brought into 0 to 1.
    if (const S_PDF_Object* ca = record.dictionary->Lookup("ca")) {
        state->fillAlpha = std::clamp(ca->GetNumber(), 0.0, 1.0);
        if (state->fillAlpha < 1.0) {
            state->imageAttributes.SetColorMatrix(
                IdentityColorMatrix(static_cast<float>(state->fillAlpha)));
        }
        // Colour operators put the alpha into the ARGB value when they run, so a colour set
        // earlier has to be given the new alpha here or it would paint with the old one.
        state->fillColour = WithAlpha(state->fillColour, state->fillAlpha);
    }
    if (const S_PDF_Object* strokeCa = record.dictionary->Lookup("CA")) {
        state->strokeAlpha = std::clamp(strokeCa->GetNumber(), 0.0, 1.0);
        state->strokeColour = WithAlpha(state->strokeColour, state->strokeAlpha);
    }
}

void C_PDF_Draw::SaveState(const S_PDF_Operator& /*op*/) {
    // The clip is taken from the Graphics, where clipping operators change it, and goes into the
    // saved copy. The present state stays in force.
    stateStack.Push(state->CopyForSave(graphics->GetClipState()));
}

void C_PDF_Draw::RestoreState(const S_PDF_Operator& /*op*/) {
    std::unique_ptr<S_PDF_GraphicsState> restored = stateStack.Pop();
    // Nothing to give back, as with an unmatched Q: the present state is kept.
    if (restored == nullptr) {
        return;
    }
    state = std::move(restored);
    // The flags live on the draw, not in the state, so they must be worked out again from the
    // restored state's pattern.
    SyncPatternFlags();
    state->imageAttributes.SetColorMatrix(
        IdentityColorMatrix(static_cast<float>(state->fillAlpha)));
    // The transform goes first, because the clip is set under the transform then in force.
    graphics->SetTransform(state->CtmMatrix());
    graphics->SetClipState(state->clip);
}

void C_PDF_Draw::ConcatMatrix(const S_PDF_Operator& op) {
    ConcatMatrix(NumbersAsMatrix(op));
}

void C_PDF_Draw::ConcatMatrix(const std::array<float, 6>& m) {
    // Prepended, so the new matrix acts on coordinates before the one in force: under a scale of
    // 2, a shift by 10 takes the point 0 to 10 and then to 20.
    graphics->MultiplyTransform(Matrix(m[0], m[1], m[2], m[3], m[4], m[5]), MatrixOrder::Prepend);
    // Read back from the Graphics, so that its transform and the state's matrix stay the same.
    state->SetCtm(graphics->GetTransform());
}

void C_PDF_Draw::PathOperator(const S_PDF_Operator& op) {
    const auto p = [&](std::size_t i) {
        return PointF{static_cast<float>(op.numbers[i]), static_cast<float>(op.numbers[i + 1])};
    };
    switch (op.opcode) {
    case Opcode::kMoveTo:
        // No point enters the path yet. The segments that follow pass the current point
        // themselves, so it has to be kept up to date by the cases that add one.
        currentPoint = p(0);
        path.StartFigure();
        break;
    case Opcode::kLineTo:
        path.AddLine(currentPoint, p(0));
        currentPoint = p(0);
        break;
    case Opcode::kCurveTo:
        path.AddBezier(currentPoint, p(0), p(2), p(4));
        currentPoint = p(4);
        break;
    case Opcode::kCurveFromCurrent:
        // The operator v gives one control point fewer: the current point serves as the first.
        path.AddBezier(currentPoint, currentPoint, p(0), p(2));
        currentPoint = p(2);
        break;
    case Opcode::kCurveToEnd:
        // The operator y gives one control point fewer: the end point serves as the second.
        path.AddBezier(currentPoint, p(0), p(2), p(2));
        currentPoint = p(2);
        break;
    case Opcode::kClosePath:
        path.CloseFigure();
        break;
    // The rectangle, given as a corner with width and height; its corner becomes the current
    // point.
    default:
        currentPoint = p(0);
        path.AddRectangle({currentPoint.x, currentPoint.y, static_cast<float>(op.numbers[2]),
                           static_cast<float>(op.numbers[3])});
        break;
    }
}

// The flag given to Fill is false just where a stroke of the same path follows, and true where the
// fill is the last use of the path.
void C_PDF_Draw::PaintOperator(const S_PDF_Operator& op) {
    switch (op.opcode) {
    case Opcode::kStroke:
        painter.Stroke(true);
        break;
    case Opcode::kCloseStroke:
        path.CloseFigure();
        painter.Stroke(true);
        break;
    case Opcode::kFill:
    case Opcode::kFillCompatible:
        painter.Fill(FillMode::Winding, true);
        break;
    case Opcode::kFillEvenOdd:
        painter.Fill(FillMode::Alternate, true);
        break;
    case Opcode::kFillStroke:
    case Opcode::kFillStrokeEvenOdd:
        // Filled first, so that the stroke lies over the edge of the fill.
        painter.Fill(op.opcode == Opcode::kFillStroke ? FillMode::Winding : FillMode::Alternate,
                     false);
        painter.Stroke(true);
        break;
    case Opcode::kCloseFillStroke:
    case Opcode::kCloseFillStrokeEvenOdd:
        // Closed before both steps, so that the stroke includes the closing line.
        path.CloseFigure();
        painter.Fill(
            op.opcode == Opcode::kCloseFillStroke ? FillMode::Winding : FillMode::Alternate, false);
        painter.Stroke(true);
        break;
    default:
        painter.EndPath();
        break;
    }
}

// Only notes the request. In PDF a clip operator takes effect after the painting operator that
// follows it, so the path must still be painted under the old clip.
void C_PDF_Draw::ClipOperator(const S_PDF_Operator& op) {
    (op.opcode == Opcode::kClip ? clipPendingNonZero : clipPendingEvenOdd) = 1;
}

void C_PDF_Draw::TextOperator(const S_PDF_Operator& op) {
    text.Execute(op);
}

void C_PDF_Draw::ColourOperator(const S_PDF_Operator& op) {
    if (uncolouredCells > 0) {
        return; // an uncoloured cell paints in the colour given with its pattern
    }
    switch (op.opcode) {
    case Opcode::kSetStrokeSpace:
        colours.SetStrokeSpace(op.strings[0]);
        break;
    case Opcode::kSetFillSpace:
        colours.SetFillSpace(op.strings[0]);
        break;
    case Opcode::kSetStrokeColour:
    case Opcode::kSetStrokeColourN:
        colours.SetStrokeColour(op, op.opcode == Opcode::kSetStrokeColour);
        break;
    case Opcode::kSetFillColour:
    case Opcode::kSetFillColourN:
        colours.SetFillColour(op, op.opcode == Opcode::kSetFillColour);
        break;
    default:
        // What remains are the device colours, numbered in pairs with the stroke first. The parity
        // test needs the fill codes to stay even when opcodes are renumbered.
        colours.SetDeviceColour(op, op.opcode % 2 == 0);
        break;
    }
}

void C_PDF_Draw::PaintShading(const S_PDF_Operator& op) {
    if (pageObject != nullptr) {
        pageObject->complexGraphics = 1;
        pageObject->hasPatterns = 1;
    }
    patterns.PaintShading(op.strings[0]);
}

// Changes of the pattern should go through here, because the draw's pattern flags are derived from
// it. A null pattern clears both flags.
void C_PDF_Draw::SetFillPattern(C_PDF_Pattern* pattern, const PdfComponents& components) {
    state->fillPattern = pattern;
    state->patternComponents = components;
    SyncPatternFlags();
}

void C_PDF_Draw::SyncPatternFlags() {
    const C_PDF_Pattern* pattern = state->fillPattern;
    // In PDF a pattern of type 1 is a tiling and one of type 2 a shading, so at most one of the
    // two flags is set.
    fillIsTiling = pattern != nullptr && pattern->patternType == 1 ? 1 : 0;
    fillIsShading = pattern != nullptr && pattern->patternType == 2 ? 1 : 0;
}

// The drawing state around a piece of content drawn inside the page's (a form, a tiling cell):
// the resources and pattern space in force and the saved graphics states, given back when the
// content ends, also by an exception. States the content saved and did not restore go then; the
// raised floor keeps the content from restoring the states of the content around it.
class C_PDF_Draw::ContentScope {
  public:
    explicit ContentScope(C_PDF_Draw& draw)
        : draw(draw), outerResources(draw.currentResources), outerPatternBase(draw.patternBase) {
        // The outer state is saved before the floor is raised, which puts it out of reach of
        // surplus Q operators in the content. The depth taken last includes that saved state.
        draw.SaveState({});
        outerFloor = draw.stateStack.RaiseFloor();
        entryDepth = draw.stateStack.Depth();
    }
    // The order is fixed. States left by the content go first: with two unmatched q the loop runs
    // twice. Then the floor is lowered, since the outer state lies beneath it, and only then can
    // the last restore fetch it. On an exception this runs before PageTidyGuard drops the Graphics
    // that restoring needs.
    ~ContentScope() {
        draw.currentResources = outerResources;
        draw.patternBase = outerPatternBase;
        while (draw.stateStack.Depth() > entryDepth) {
            draw.RestoreState({});
        }
        draw.stateStack.RestoreFloor(outerFloor);
        draw.RestoreState({});
    }
    ContentScope(const ContentScope&) = delete;
    ContentScope& operator=(const ContentScope&) = delete;

  private:
    C_PDF_Draw& draw;
    C_PDF_Resources* outerResources;
    std::array<float, 6> outerPatternBase;
    std::size_t outerFloor = 0;
    std::size_t entryDepth = 0;
};

void C_PDF_Draw::RunContent(const std::vector<S_PDF_Operator>& operators,
                            C_PDF_Resources* resources,
                            const Matrix& world,
                            const RectF& box) {
    // Everything the content may change is given back on every path out, a throwing operator's
    // included, so the page goes on (or the next page starts) from the outer state.
    const ScopedSwitch<GraphicsPath> outerPath(path, GraphicsPath(FillMode::Alternate));
    // Switching to its own value only keeps a copy to be put back at the end.
    const ScopedSwitch<PointF> outerPoint(currentPoint, currentPoint);
    const ScopedSwitch<std::uint8_t> outerNonZero(clipPendingNonZero, 0);
    const ScopedSwitch<std::uint8_t> outerEvenOdd(clipPendingEvenOdd, 0);
    const ScopedSwitch<std::uint8_t> outerCell(inPatternCell, 1);
    // Taken before the transform is changed, so that the outer matrix and clip are what gets
    // saved.
    const ContentScope scope(*this);
    // Replaces the transform instead of multiplying it, so `world` must already hold the whole way
    // to the device. The state gets the same matrix.
    graphics->SetTransform(world);
    state->SetCtm(world);
    patternBase = world.GetElements();
    // Set after the transform, because the box is given in the content's own coordinates, and
    // intersected so that the outer clip still holds.
    graphics->SetClip(box, CombineMode::Intersect);
    // Content without resources of its own goes on with those around it.
    if (resources != nullptr) {
        currentResources = resources;
    }
    for (const S_PDF_Operator& op : operators) {
        ExecuteOperator(op);
    }
}

void C_PDF_Draw::RunGlyphProcedure(const std::vector<S_PDF_Operator>& operators,
                                   C_PDF_Resources* resources,
                                   const Matrix& world,
                                   bool uncoloured) {
    // As RunContent: everything the procedure may change is given back on every path out. A
    // procedure's BT starts text matrices of its own; the glyph's text goes on after it.
    const ScopedSwitch<GraphicsPath> outerPath(path, GraphicsPath(FillMode::Alternate));
    const ScopedSwitch<PointF> outerPoint(currentPoint, currentPoint);
    const ScopedSwitch<std::uint8_t> outerNonZero(clipPendingNonZero, 0);
    const ScopedSwitch<std::uint8_t> outerEvenOdd(clipPendingEvenOdd, 0);
    const ScopedSwitch<std::uint8_t> outerGlyph(inType3Glyph, 1);
    // A count rather than a flag: a coloured procedure inside an uncoloured cell leaves it above
    // zero, so ColourOperator still ignores its colours.
    const ScopedSwitch<std::int32_t> outerCells(uncolouredCells,
                                                uncolouredCells + (uncoloured ? 1 : 0));
    const ScopedSwitch<PdfMatrix3> outerText(text.textMatrix, text.textMatrix);
    const ScopedSwitch<PdfMatrix3> outerLine(text.textLineMatrix, text.textLineMatrix);
    const ScopedSwitch<PdfMatrix3> outerGlyphMatrix(text.glyphMatrix, text.glyphMatrix);
    // Marked content inside a procedure is its own; the text's replacement waits for its glyph.
    const ScopedSwitch<std::u16string> outerActualText(actualText, actualText);
    const ScopedSwitch<std::uint8_t> outerActive(actualTextActive, 0);
    const ScopedSwitch<std::uint8_t> outerUsed(actualTextUsed, actualTextUsed);
    // The saved clip is read under the Graphics' transform and set again under the state's
    // when the scope ends: the two must agree (text showing left the glyph's on the Graphics).
    graphics->SetTransform(state->CtmMatrix());
    const ContentScope scope(*this);
    // Unlike RunContent, this sets no clip box and leaves the pattern base of the surrounding
    // content.
    graphics->SetTransform(world);
    state->SetCtm(world);
    if (resources != nullptr) {
        currentResources = resources;
    }
    for (const S_PDF_Operator& op : operators) {
        ExecuteOperator(op);
    }
    // A procedure that builds its outline and never paints it gets it filled, as the common
    // readers draw such glyphs (poppler's Type 3 test file is made that way).
    if (path.GetPointCount() > 1) {
        // Still inside the scope, so the fill uses the procedure's matrix and state.
        painter.Fill(FillMode::Winding, true);
    }
}

void C_PDF_Draw::BeginPatternFill(const GraphicsPath& fillPath, bool uncoloured) {
    // Paired with the RestoreState in EndPatternFill, which also takes back the clip to the filled
    // shape and the colours set below.
    SaveState({});
    graphics->SetClip(fillPath, CombineMode::Intersect);
    if (uncoloured) {
        // The components are in the pattern space's base, known here by their count.
        const PdfComponents& u = state->patternComponents;
        // The place of the first -1 is the number of components: {0.2, 0.4, 0.6, -1} gives 3, thus
        // RGB, and four real values give 4, thus CMYK. With fewer than three the space stays null.
        const auto given =
            static_cast<std::size_t>(std::find(u.begin(), u.end(), -1.0) - u.begin());
        S_PDF_ColorSpaceEntry* space = nullptr;
        if (globalResources != nullptr && given >= 3) {
            space =
                &globalResources->DeviceEntry(given == 3 ? IPDF_ResourceCaches::DeviceSpace::RGB
                                                         : IPDF_ResourceCaches::DeviceSpace::CMYK);
        }
        const Argb colour = ComponentsToArgb(space, u, UnknownColourChoice::Light);
        // Both colours are set, since a cell may fill and stroke. The count raised after them
        // makes ColourOperator ignore the cell's own colours.
        state->fillColour = WithAlpha(colour, state->fillAlpha);
        state->strokeColour = WithAlpha(colour, state->strokeAlpha);
        ++uncolouredCells;
    }
    // The cell's fills must paint plainly and not start the pattern again. This has to come after
    // the components are read, because it overwrites them; the saved state keeps the pattern for
    // EndPatternFill.
    SetFillPattern(nullptr, {-1.0, -1.0, -1.0, -1.0});
}

// Needs the same `uncoloured` value as the matching BeginPatternFill, or the count no longer fits
// the cells that are running.
void C_PDF_Draw::EndPatternFill(bool uncoloured) {
    if (uncoloured) {
        --uncolouredCells;
    }
    RestoreState({});
}

void C_PDF_Draw::InlineImage(const S_PDF_Operator& op) {
    // The picture's record hangs on the operator itself, so no resource is looked up.
    if (op.inlineImage != nullptr) {
        DoXObject(*op.inlineImage, {}, true);
    }
    g_bPageHasTextPicture = 1;
}

void C_PDF_Draw::DoNamedXObject(const S_PDF_Operator& op) {
    if (currentResources == nullptr || op.strings[0].empty()) {
        return;
    }
    auto* record =
        dynamic_cast<S_PDF_XObject*>(currentResources->Find(op.strings[0], false, false, true));
    // A name that is missing or is no XObject draws nothing.
    if (record != nullptr) {
        DoXObject(*record, op.strings[0], false);
    }
}

void C_PDF_Draw::BeginMarkedContent(const S_PDF_Operator& op) {
    // The three members travel as one record through ReadActualText and are put back afterwards,
    // so the text is moved and not copied.
    S_ActualTextState read{std::move(actualText), actualTextActive, actualTextUsed};
    ReadActualText(op.object.get(), read);
    actualText = std::move(read.text);
    actualTextActive = read.active;
    actualTextUsed = read.used;
}

void C_PDF_Draw::EndMarkedContent(const S_PDF_Operator& /*op*/) {
    actualText.clear();
    actualTextUsed = 0;
    actualTextActive = 0;
}

void C_PDF_Draw::DoXObject(S_PDF_XObject& record, std::string_view /*name*/, bool inlineImage) {
    if (countXObjects != 0 && pageObject != nullptr) {
        // A negative count is lifted to 0 first, so -1 becomes 1 with the first object. Objects
        // drawn inside forms pass here as well and are counted.
        pageObject->xobjectCount = std::max(pageObject->xobjectCount, 0) + 1;
    }
    // An inline picture is not taken for a form, whatever its record says. A record of another
    // kind is passed over.
    if (!inlineImage && record.kind == S_PDF_XObject::Kind::Form) {
        RunForm(record);
    } else if (record.kind == S_PDF_XObject::Kind::Image) {
        pictures.Draw(record, inlineImage);
    }
}

// What drawing a form changes and must give back however the form's drawing ends, an
// operator that throws included: the nesting depth, the cycle guard's list, the resources in
// force, the stack floor and the states the form saved (its content may leave "q" unmatched).
// A form's drawing: its content scope, the form depth and the list of running forms that guard
// against nesting and cycles, all given back when the form ends by any path.
class C_PDF_Draw::FormScope {
  public:
    FormScope(C_PDF_Draw& draw, const S_PDF_XObject& form)
        : draw(draw), running(Enter(draw, form)) {}
    ~FormScope() {
        // Scopes end in the reverse order of their start, so the last entry is this form. The
        // content scope ends after this body and restores the state.
        draw.runningForms.pop_back();
        --draw.formDepth;
    }
    FormScope(const FormScope&) = delete;
    FormScope& operator=(const FormScope&) = delete;

  private:
    // Counts the form in before its content scope saves the state.
    static C_PDF_Draw& Enter(C_PDF_Draw& draw, const S_PDF_XObject& form) {
        ++draw.formDepth;
        draw.runningForms.push_back(&form);
        return draw;
    }

    C_PDF_Draw& draw;
    ContentScope running;
};

void C_PDF_Draw::RunForm(S_PDF_XObject& form) {
    // With a limit of 1 the page's own forms are drawn, but not a form inside them.
    if (formDepth >= pdfDocument.Limits().maxFormNesting) {
        Warn("form XObject " + std::to_string(form.objectNumber) + " nested too deep; skipped");
        return;
    }
    // Compared by address, which finds longer circles as well: a form A that draws B is still on
    // the list when B asks for A.
    if (std::find(runningForms.begin(), runningForms.end(), &form) != runningForms.end()) {
        Warn("form XObject " + std::to_string(form.objectNumber) + " draws itself; skipped");
        return;
    }
    if (globalResources != nullptr) {
        globalResources->XObjects().Use(form);
    }
    const FormScope scope(*this, form);
    // Applied inside the scope, so the form's matrix is undone with the saved state when the form
    // ends.
    ConcatMatrix({static_cast<float>(form.matrix[0]), static_cast<float>(form.matrix[1]),
                  static_cast<float>(form.matrix[2]), static_cast<float>(form.matrix[3]),
                  static_cast<float>(form.matrix[4]), static_cast<float>(form.matrix[5])});
    if (form.resources != nullptr) {
        currentResources = form.resources;
    }
    // Read after the form's matrix was applied, so that patterns used in the form are placed in
    // the form's own space.
    patternBase = graphics->GetTransform().GetElements();
    // Indexed walk: a nested use may trim the cache and give this form's list back, which
    // ends the form rather than reading freed operators.
    for (std::size_t i = 0; form.operatorsParsed && i < form.operators.size(); ++i) {
        // Not to be used after ExecuteOperator below, which may have released the list this refers
        // to.
        const S_PDF_Operator& op = form.operators[i];
        if (op.opcode == Opcode::kFill) {
            formFillFlag = 1;
        }
        ExecuteOperator(op);
    }
}

void C_PDF_Draw::Warn(const std::string& warning) {
    // The warnings are reached through the resolver, which is asked for only when the document has
    // a reader; otherwise the message is dropped.
    if (pdfDocument.Reader() != nullptr) {
        pdfDocument.Resolver().Warnings().Add(warning);
    }
}

} // namespace Vantrel::QST
