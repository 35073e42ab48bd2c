/*
 * Draws one page at one device pixel per point on a context without pixels and hands back what the
 * drawing collected: the page's content, a separate text-only content, the pictures or the raw
 * glyph records. The functions share the context and view built from the page's extent and differ
 * in the drawing mode and in where the result is picked up. The draw object is shared and
 * borrowed, so pointers to local logs and contents are taken out of it again before those locals
 * go. A missing page gives null where a pointer is returned and an exception where a vector is.
 */
#include "pdf/render/draw/ConversionPageDrawing.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/S_PDF_Operator.h"
#include "pdf/render/S_PDF_PageEx.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace Vantrel::QST {

namespace {

// Mode 1 is the drawing of a page extracted for conversion.
constexpr std::uint8_t kConversionMode = 1;
// Mode 0 is a drawing for the view.
constexpr std::uint8_t kViewMode = 0;

// A capture-only context of one device pixel per point; it holds no pixels, so only its
// coordinate range needs a bound.
Platform::Gfx::DeviceContext CaptureContext(const S_PageExtent& extent) {
    const auto side = [](double points) {
        // The added 1 leaves room for a fractional last point after the cast cuts off: 595.3
        // points give 596 and 612 give 613. An extent of 0 or less gives 1.
        return static_cast<int>(std::clamp(points + 1.0, 1.0, 1.0e9));
    };
    return Platform::Gfx::DeviceContext::CreateCaptureOnly(side(extent.widthPt),
                                                           side(extent.heightPt));
}

S_PDF_DrawView PointView(const S_PageExtent& extent) {
    // The numbers have to agree with CaptureContext: 612 points are 12240 drawing units, and 12240
    // * (1 / 20) is 612 device pixels again.
    return {.glyphResolution = kPointsPerInch,
            .height = extent.heightPt * kDrawingUnitsPerPoint,
            .width = extent.widthPt * kDrawingUnitsPerPoint,
            .resolutionFactor = 1.0 / kDrawingUnitsPerPoint};
}

// Throws before the draw is touched. The callers return vectors, where an empty result already
// means a page without pictures or glyph records and so can't report a missing page.
S_PageExtent ExistingPageExtent(C_PDF_Draw& draw, std::int32_t pageNumber) {
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page =
        draw.pdfDocument.GetPage(pageNumber, 0);
    if (page == nullptr) {
        throw std::runtime_error("page " + std::to_string(pageNumber) + " does not exist");
    }
    return PageExtentOf(page);
}

// Stops the picture log with the drawing, however it ends.
class PictureLogScope {
  public:
    PictureLogScope(C_PDF_Draw& draw, std::vector<S_DrawnPicture>& log) : draw(draw) {
        draw.SetPictureLog(&log);
    }
    // Clears the log instead of restoring an earlier one, so scopes on the same draw must not be
    // nested.
    ~PictureLogScope() { draw.SetPictureLog(nullptr); }
    PictureLogScope(const PictureLogScope&) = delete;
    PictureLogScope& operator=(const PictureLogScope&) = delete;

  private:
    C_PDF_Draw& draw;
};

} // namespace

S_FixedPosSize_PageContent* DrawPageForConversion(C_PDF_Draw& draw,
                                                  C_PDF_Creator& creator,
                                                  C_PDF_Document& document,
                                                  std::int32_t pageNumber) {
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page = document.GetPage(pageNumber, 0);
    if (page == nullptr) {
        return nullptr;
    }
    const S_PageExtent extent = PageExtentOf(page);
    auto context = CaptureContext(extent);
    (void)draw.DrawPageOn(context, pageNumber, kConversionMode, PointView(extent));
    // Looked up after the drawing, whose own result is dropped. The pointer returned is still
    // owned by the page record, so the caller must not delete it or use it once that record has
    // let the content go.
    S_PDF_PageEx* parsed = creator.GetPdfPage(pageNumber);
    return parsed != nullptr ? parsed->pageContent.get() : nullptr;
}

std::unique_ptr<S_FixedPosSize_PageContent>
DrawPageTextAlone(C_PDF_Draw& draw, C_PDF_Document& document, std::int32_t pageNumber) {
    C_Minimal_4_Conversion_PageTreeNode_or_Page* page = document.GetPage(pageNumber, 0);
    if (page == nullptr) {
        return nullptr;
    }
    // The content a parsed page starts with (all scales 1, kind 0).
    auto content =
        std::make_unique<S_FixedPosSize_PageContent>(1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, page);
    const S_PageExtent extent = PageExtentOf(page);
    auto context = CaptureContext(extent);
    S_PDF_DrawView view = PointView(extent);
    view.textOnly = true;
    // Directs the drawing into the local content, which is why the parsed page's own content stays
    // untouched.
    view.content = content.get();
    // The draw keeps no pointer to the content, however the drawing ends.
    struct ForgetContent {
        C_PDF_Draw& draw;
        const S_FixedPosSize_PageContent* content;
        ~ForgetContent() {
            if (draw.pageContent == content) {
                draw.pageContent = nullptr;
            }
        }
    } forget{draw, content.get()};
    (void)draw.DrawPageOn(context, pageNumber, kConversionMode, view);
    // An unfilled content is the sign of failure here; it is freed on return, after the draw has
    // dropped its pointer.
    if (content->filled == 0) {
        return nullptr; // the page's content could not be read
    }
    content->draw = nullptr; // the drawing's view of it ends here
    return content;
}

std::vector<S_DrawnPicture> DrawnPictures(C_PDF_Draw& draw, std::int32_t pageNumber) {
    const S_PageExtent extent = ExistingPageExtent(draw, pageNumber);
    std::vector<S_DrawnPicture> pictures;
    auto context = CaptureContext(extent);
    // Declared after the vector it registers, so the draw forgets the log before the vector goes,
    // also when the drawing throws.
    const PictureLogScope scope(draw, pictures);
    (void)draw.DrawPageOn(context, pageNumber, kViewMode, PointView(extent));
    return pictures;
}

std::vector<S_FixedPosSize_Glyph> DrawnGlyphRecords(C_PDF_Draw& draw, std::int32_t pageNumber) {
    const S_PageExtent extent = ExistingPageExtent(draw, pageNumber);
    auto context = CaptureContext(extent);
    // Takes the drawing apart into begin, operators and finish, because the records must be read
    // between the last two steps.
    draw.BeginPage(pageNumber, kViewMode, context, PointView(extent));
    draw.opStamp = 0;
    if (const S_PDF_PageEx* parsed = draw.pdfCreator.GetPdfPage(pageNumber)) {
        (void)draw.pdfCreator.ForEachOperator(*parsed, [&](const S_PDF_Operator& op) {
            draw.ExecuteOperator(op);
            return true;
        });
    }
    std::vector<S_FixedPosSize_Glyph> glyphs;
    if (draw.glyphs != nullptr) {
        // Copied before FinishPage, which turns the records into text items; reading them after it
        // would be too late.
        glyphs.assign(draw.glyphs->glyphs.begin(), draw.glyphs->glyphs.end());
    }
    // Also reached when there is no parsed page, so the page begun above is still closed.
    draw.FinishPage();
    return glyphs;
}

} // namespace Vantrel::QST
