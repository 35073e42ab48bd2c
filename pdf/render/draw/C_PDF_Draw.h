#pragma once

#include "convert/model/C_FixedPosSize_Draw.h"
#include "convert/model/DeviceContext.h"
#include "pdf/render/draw/C_PDF_ColourOperators.h"
#include "pdf/render/draw/C_PDF_PathPainter.h"
#include "pdf/render/draw/C_PDF_PathRecorder.h"
#include "pdf/render/draw/C_PDF_PatternPainter.h"
#include "pdf/render/draw/C_PDF_PictureDrawer.h"
#include "pdf/render/draw/C_PDF_RuleCapture.h"
#include "pdf/render/draw/C_PDF_StateStack.h"
#include "pdf/render/draw/C_PDF_TextOperators.h"
#include "pdf/render/draw/C_PDF_Type3GlyphDrawer.h"
#include "pdf/render/draw/S_PDF_DrawView.h"
#include "pdf/render/draw/S_PDF_GraphicsState.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/GraphicsPath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::QST {

class IProgressSink;
struct S_PDF_XObject;

class C_PDF_Creator;
class S_PDF_PageEx;
class C_PDF_Document;
class C_PDF_Global_Resources;
class C_PDF_Resources;
class ISelectedRegions;
struct S_PDF_Operator;
struct S_PDF_ExtGState;
struct S_PDF_WidgetAppearance;

// The PDF member of the draw family: draws one page of its document on a device context by
// executing the page's operator list (graphics state, paths, clips, colours, forms), and fills
// the page's content the first time. Document, creator, device context and the selection are
// borrowed; the graphics state, its stack, the Graphics and the path are owned. Shadings,
// patterns, text showing and shape capture join through the hooks their handlers name;
// pictures are drawn by C_PDF_PictureDrawer. Damaged content never stops a page: an unknown name
// paints nothing, a form nested too deep or in a cycle is skipped (recorded in the document's
// warnings). One thread; the reader's exceptions pass through DrawPage, and any other standard
// exception raised while a page draws leaves it as C_PDF_Exception 2 naming the page (see
// DocumentFailure); the draw object stays usable for the next page either way.
class C_PDF_Draw : public C_FixedPosSize_Draw {
  public:
    C_PDF_Draw(C_PDF_Document& document,
               C_PDF_Creator& creator,
               C_FixedPosSize_SelectionManager* selection);
    ~C_PDF_Draw() override;

    // Draws the selected pages whose content is not filled yet (see C_SelectedPageExtraction)
    // on capture-only contexts; needs SetSelectedRegions, shows progress on SetProgressSink.
    void ExtractSelectedPages(S_Minimal_4_Conversion_Page* page,
                              std::int32_t passThrough,
                              bool rebuild) override;
    // Height and width in drawing units (the page box times 20 / zoom, as the device shows the
    // page), the resolution factor in device pixels per drawing unit. A page that does not
    // exist draws a white page. Stores the glyph resolution and zoom in xScale and zoom, where
    // the next extraction of selected pages takes them.
    void DrawPage(const S_DrawPageParameters& parameters) override;

    // Draws on a graphics-layer context (what DrawPage's DeviceContext is) with the view of this
    // drawing alone; nothing of it stays on the draw. False when the view's cancel poll stopped
    // the drawing (the page's content is then left unfilled).
    bool DrawPageOn(Platform::Gfx::DeviceContext& target,
                    std::int32_t pageNumber,
                    std::uint8_t mode,
                    const S_PDF_DrawView& view);

    void ExecuteOperator(const S_PDF_Operator& op);

    // The pattern (null for none) that fills from now on, with the components given with it;
    // the state keeps it, so "Q" brings back the fill of its "q".
    // The entries of an ExtGState that drawing keeps: the fill and stroke opacities.
    void ApplyExtGStateRecord(const S_PDF_ExtGState& record);
    void SetFillPattern(C_PDF_Pattern* pattern, const PdfComponents& components);
    // Runs operators (a tiling cell) in a state of their own: the world transform `world`, the
    // clip cut to `box` (in that space), names from `resources` (the current ones when null).
    // The path being filled and the pending clips survive it.
    void RunContent(const std::vector<S_PDF_Operator>& operators,
                    C_PDF_Resources* resources,
                    const Platform::Gfx::Matrix& world,
                    const Platform::Gfx::RectF& box);
    // Around the cells of one tiling fill: the clip cut to the path; for an uncoloured cell
    // the colour given with the pattern, with the cell's own colour operators ignored.
    void BeginPatternFill(const Platform::Gfx::GraphicsPath& path, bool uncoloured);
    // Runs a Type 3 glyph procedure in a state of its own under the world transform `world`
    // (glyph space), with names from `resources` (the current ones when null); an uncoloured
    // glyph ignores its colour operators. The text matrices, the path and the pending clips
    // survive it; inType3Glyph is set while it runs.
    void RunGlyphProcedure(const std::vector<S_PDF_Operator>& operators,
                           C_PDF_Resources* resources,
                           const Platform::Gfx::Matrix& world,
                           bool uncoloured);
    void EndPatternFill(bool uncoloured);

    void SetSelectedRegions(const ISelectedRegions* regions) { selectedRegions = regions; }
    void SetProgressSink(IProgressSink* sink) { progressSink = sink; }
    // Lists every picture the following drawings reach (null: none are listed).
    void SetPictureLog(std::vector<S_DrawnPicture>* log) { pictures.SetLog(log); }

    // Page set-up and tidy-up around the operators (public for the glyph probe and tests): the
    // view is held until FinishPage.
    void BeginPage(std::int32_t pageNumber,
                   std::uint8_t mode,
                   Platform::Gfx::DeviceContext& target,
                   const S_PDF_DrawView& view);
    void FinishPage();
    // A fresh graphics state for the page: its initial transform and its whole-page clip.
    void ResetPageState();
    // The view of the page being drawn (the default view between pages).
    [[nodiscard]] const S_PDF_DrawView& View() const { return view; }

    C_PDF_Document& pdfDocument;
    C_PDF_Creator& pdfCreator;
    C_PDF_Global_Resources* globalResources = nullptr;
    std::uint8_t inType3Glyph = 0;
    std::unique_ptr<Platform::Gfx::Graphics> graphics;
    // The context the page is drawn on (borrowed for the page; null between pages).
    Platform::Gfx::DeviceContext* drawingTarget = nullptr;
    Platform::Gfx::GraphicsPath path;
    std::int32_t imageCacheCount = 0;
    std::int32_t lastPageDrawn = -1;
    std::int32_t opStamp = 0;
    std::int32_t lastImageObject = -1;
    std::uint8_t countVectorPoints = 1;
    std::uint8_t measuring = 1;
    std::uint8_t clipPendingNonZero = 0;
    std::uint8_t clipPendingEvenOdd = 0;
    std::uint8_t lastModeDrawn = 0;
    std::int32_t formDepth = 0;
    std::unique_ptr<S_PDF_GraphicsState> state;
    C_PDF_Resources* currentResources = nullptr; // the page's, or the running form's
    std::u16string actualText;
    std::uint8_t actualTextActive = 0;
    std::uint8_t fillIsShading = 0;
    std::uint8_t fillIsTiling = 0;
    std::uint8_t fillIsPatternSpace = 0;
    std::uint8_t formFillFlag = 0;
    std::uint8_t inPatternCell = 0;
    // Device space of the content that uses a pattern: the page's, a form's, or the tiling
    // cell's that encloses it; a pattern's Matrix maps onto it.
    std::array<float, 6> patternBase{1, 0, 0, 1, 0, 0};
    C_PDF_PatternPainter patterns;
    C_PDF_RuleCapture shapes;
    C_PDF_PathRecorder pathRecorder;

  private:
    using Handler = void (C_PDF_Draw::*)(const S_PDF_Operator&);
    struct S_HandlerEntry {
        std::int32_t opcode;
        Handler handler;
    };
    static const std::vector<S_HandlerEntry>& HandlerTable();

    void Nothing(const S_PDF_Operator&) {}
    void SetLineWidth(const S_PDF_Operator& op);
    void SetLineCap(const S_PDF_Operator& op);
    void SetLineJoin(const S_PDF_Operator& op);
    void SetMiterLimit(const S_PDF_Operator& op);
    void SetDash(const S_PDF_Operator& op);
    void ApplyExtGState(const S_PDF_Operator& op);
    void SaveState(const S_PDF_Operator& op);
    void RestoreState(const S_PDF_Operator& op);
    void ConcatMatrix(const S_PDF_Operator& op);
    void ConcatMatrix(const std::array<float, 6>& m);
    void PathOperator(const S_PDF_Operator& op);
    void PaintOperator(const S_PDF_Operator& op);
    void ClipOperator(const S_PDF_Operator& op);
    void TextOperator(const S_PDF_Operator& op);
    void ColourOperator(const S_PDF_Operator& op);
    void PaintShading(const S_PDF_Operator& op);
    void InlineImage(const S_PDF_Operator& op);
    void DoNamedXObject(const S_PDF_Operator& op);
    void BeginMarkedContent(const S_PDF_Operator& op);
    void EndMarkedContent(const S_PDF_Operator& op);

    class ContentScope;
    class FormScope;
    class PageTidyGuard;

    [[nodiscard]] bool DrawPageContent(Platform::Gfx::DeviceContext& target,
                                       std::int32_t pageNumber,
                                       std::uint8_t mode,
                                       const S_PDF_DrawView& pageView);
    [[nodiscard]] bool Cancelled(std::size_t operatorsRun) const;
    void DoXObject(S_PDF_XObject& record, std::string_view name, bool inlineImage);
    void RunForm(S_PDF_XObject& form);
    // Draws the normal appearances of the page's shown widgets over its content, in the order
    // of its annotations, each from a fresh page state (see DrawWidgetAppearances.cpp).
    void DrawWidgetAppearances();
    void DrawAppearanceForm(S_PDF_XObject& form, const std::array<double, 4>& rect);
    void DrawMadeAppearance(const S_PDF_WidgetAppearance& widget, C_PDF_Resources& resources);
    void Warn(const std::string& text);

    void SyncPatternFlags();

    // The state only the drawing's own steps touch.
    Platform::Gfx::PointF currentPoint;
    std::uint8_t countXObjects = 1;
    C_PDF_StateStack stateStack;
    std::uint8_t actualTextUsed = 0;
    std::array<float, 6> initialMatrix{1, 0, 0, 1, 0, 0};
    std::int32_t uncolouredCells = 0;
    std::int32_t patternCellCount = 0;
    std::uint8_t inTilingFill = 0;
    std::uint8_t tilingEnabled = 1;
    C_PDF_TextOperators text;
    C_PDF_Type3GlyphDrawer type3Glyphs;
    C_PDF_PathPainter painter;
    C_PDF_ColourOperators colours;
    C_PDF_PictureDrawer pictures;
    const ISelectedRegions* selectedRegions = nullptr;
    IProgressSink* progressSink = nullptr;
    std::vector<const S_PDF_XObject*> runningForms; // cycle guard
    const S_PDF_PageEx* pageParsed = nullptr;       // the page being drawn
    S_PDF_DrawView view;
};

} // namespace Vantrel::QST
