/*
 * Draws one image through the current transform and, where the page is being captured, records it
 * as a picture item. The transform maps the image's unit square to the device, and one placement
 * worked out from it feeds the log, the item and the painting. The log entry and the bitmap come
 * first, then the part inside the clip is found, cut to the page and recorded, and painting comes
 * last. Recording does not depend on the bitmap, so an image that fails to decode can still become
 * an item. Stamps, counters, the fill colour and the captured page are shared through the draw
 * object.
 */
#include "pdf/render/draw/C_PDF_PictureDrawer.h"

#include "common/RectList.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_SinkGlyph.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/S_PDF_XObject.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/draw/PaintThroughCoverage.h"
#include "pdf/render/images/CreateBitmapFromImageRecord.h"
#include "pdf/render/images/ImageSampleLayout.h"
#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

using namespace Platform::Gfx;

namespace {

// Pictures up to this size in pixels and page units are too small to become picture items
// (bullets, rules drawn as images); the page is marked as having odd pictures instead.
constexpr std::int32_t kSmallPicture = 10;

// A picture at least this many device pixels per bitmap pixel is drawn with nearest-neighbour
// sampling unless it asks for interpolation, so enlarged pixels keep their edges as the other
// PDF renderers draw them.
constexpr double kBlockyScale = 2.0;

// Drops the fraction and keeps the result within 0 to 2000000000, so the cast cannot overflow:
// 12.9 gives 12, and -3 gives 0. The negated test also sends NaN to 0.
std::int32_t Truncate(double value) {
    if (!(value > 0.0)) {
        return 0;
    }
    return value >= 2.0e9 ? 2000000000 : static_cast<std::int32_t>(value);
}

} // namespace

C_PDF_PictureDrawer::C_PDF_PictureDrawer(C_PDF_Draw& owner) : draw(owner) {}
C_PDF_PictureDrawer::~C_PDF_PictureDrawer() = default;

// `force` overrides the view's mode flag and the global switch, but not a missing graphics or one
// that does not paint.
bool C_PDF_PictureDrawer::WantsBitmap(bool force) const {
    if (draw.graphics == nullptr || !draw.graphics->Paints()) {
        return false;
    }
    return force || draw.View().modeFlag2 == 0 || g_bKeepPagePictures;
}

// Turns the matrix into a box whose x and y are its low corner in device space. Width and height
// come straight from the matrix entries, so they can be negative.
C_PDF_PictureDrawer::S_Placement C_PDF_PictureDrawer::PlacementOf() const {
    S_Placement p;
    p.m = draw.graphics->GetTransform().GetElements();
    const auto [a, b, c, d, e, f] = p.m;
    if (d == 0.0F) {
        // With d at 0 the image's axes are swapped, so c gives the width and b the height. For b
        // -50, c -100, e 200, f 300 the box starts at 100, 250 and is 100 by 50.
        p = {p.m, e + c, f + b, -c, -b, 2, false};
    } else if (d < 0.0F) {
        // A negative d runs from f down to f + d, so the low edge is f + d: f 80 and d -50 give y
        // 30 and height 50.
        p = {p.m, e, f + d, a, -d, 1, false};
    } else {
        p = {p.m, e, f, a, d, 3, false};
    }
    // The factor is about 57.3, the degrees in a radian, so a lean of the image's y axis of more
    // than about one degree counts as skewed. A quarter turn, with d 0 and c not 0, counts too.
    p.skewed = std::abs(d) < std::abs(c) * 180.0F / 3.1416F;
    return p;
}

// Takes the bounding box of the four transformed corners, so a rotated image logs its full extent.
// The box is neither clipped nor cut to the page, since this runs before the visible part is
// known.
void C_PDF_PictureDrawer::Log(const S_PDF_XObject& record, const S_Placement& placement) const {
    if (log == nullptr) {
        return;
    }
    const auto [a, b, c, d, e, f] = placement.m;
    const double perPageUnit = draw.resolutionFactor * draw.itemScale;
    const double xs[4] = {e, e + a, e + c, e + a + c};
    const double ys[4] = {f, f + b, f + d, f + b + d};
    const S_ImageSampleLayout layout = ImageSampleLayout(record);
    S_DrawnPicture entry;
    entry.width = record.width;
    entry.height = record.height;
    entry.components = layout.components;
    entry.bits = layout.bits;
    entry.left = static_cast<float>(*std::min_element(xs, xs + 4) / perPageUnit);
    entry.right = static_cast<float>(*std::max_element(xs, xs + 4) / perPageUnit);
    entry.top = static_cast<float>(*std::min_element(ys, ys + 4) / perPageUnit);
    entry.bottom = static_cast<float>(*std::max_element(ys, ys + 4) / perPageUnit);
    log->push_back(entry);
}

// The image count goes up by one on each way out, whether or not anything was painted or recorded.
void C_PDF_PictureDrawer::Draw(S_PDF_XObject& record, bool force) {
    // Only a drawing that paints the picture decodes it; a capture-only drawing places and
    // records it from its dictionary alone.
    const bool paints = WantsBitmap(force);
    C_PDF_XObjectCache* cache =
        draw.globalResources != nullptr ? &draw.globalResources->XObjects() : nullptr;
    if (paints && !force && cache != nullptr) {
        cache->Use(record);
    }
    if (record.width <= 0 || record.height <= 0 || (paints && record.length < 0)) {
        ++draw.imageCacheCount;
        return;
    }
    const S_Placement placement = PlacementOf();
    Log(record, placement);
    const Bitmap* bitmap = paints ? BitmapFor(record, placement) : nullptr;
    // Pictures of tiling cells repeat with the cells: they are painted, never page items.
    const bool records =
        draw.pageContent != nullptr && draw.pageContent->filled == 0 && draw.inPatternCell == 0;
    if (records) {
        std::array<float, 4> part{0, 0, 1, 1};
        // A picture wholly outside the clip ends here, before painting. Drawings that record
        // nothing skip this test and leave the clipping to the graphics.
        if (!VisiblePart(placement, part)) {
            ++draw.imageCacheCount;
            return;
        }
        Record(record, placement, part);
    }
    // A stencil under a fill pattern has no single colour to paint in, so it goes through the
    // pattern. Otherwise the plain fill colour has already gone into the bitmap request.
    if (bitmap != nullptr && record.imageMask != 0 && draw.state->fillPattern != nullptr &&
        draw.patternsSwitch != 0) {
        PaintStencilWithPattern(*bitmap, record, placement);
    } else if (bitmap != nullptr) {
        Paint(*bitmap, record, placement);
    }
    ++draw.imageCacheCount;
}

// Returns a borrowed bitmap, or null when none could be made. It belongs to the record or to
// `inlineBitmap`; the latter is replaced by the next picture that is kept there.
const Bitmap* C_PDF_PictureDrawer::BitmapFor(S_PDF_XObject& record, const S_Placement& placement) {
    const auto [a, b, c, d, e, f] = placement.m;
    S_ImageBitmapRequest request;
    request.reduce = draw.lastModeDrawn == 1;
    request.maskColour = draw.state->fillColour;
    // The drawn size is the length of the matrix columns, so rotation does not change it: a 30 and
    // b 40 ask for 50 device pixels across.
    request.deviceWidth = static_cast<std::int64_t>(std::ceil(std::hypot(a, b)));
    request.deviceHeight = static_cast<std::int64_t>(std::ceil(std::hypot(c, d)));
    const bool inlineImage = record.objectNumber < 0 && record.dictionary == nullptr;
    const std::uint64_t key = ImageReductionFor(record, request).key;
    // A kept bitmap serves again only under the same reduction key; a different key makes a new
    // one. Inline images never take this path.
    if (!inlineImage && record.bitmap != nullptr && record.bitmapKey == key) {
        return record.bitmap.get();
    }
    const S_PDF_Limits& limits = draw.pdfDocument.Limits();
    ImageBitmapFailure failure = ImageBitmapFailure::None;
    std::unique_ptr<Bitmap> made = CreateBitmapFromImageRecord(record, request, limits, &failure);
    C_PDF_XObjectCache* cache =
        draw.globalResources != nullptr ? &draw.globalResources->XObjects() : nullptr;
    if (made == nullptr && failure == ImageBitmapFailure::JpegFailed && cache != nullptr) {
        // The JPEG decoder refused the data; the filter chain's decoder may still read it.
        cache->DecodeSamples(record);
        made = CreateBitmapFromImageRecord(record, request, limits, &failure);
    }
    if (made == nullptr || made->GetWidth() == 0) {
        return nullptr;
    }
    if (inlineImage || cache == nullptr) {
        inlineBitmap = std::move(made);
        return inlineBitmap.get();
    }
    cache->KeepBitmap(record, std::move(made), key);
    // `made` has been moved from by now, so the pointer has to be read back from the record.
    return record.bitmap.get();
}

// Gives the visible part as left, top, width and height in fractions of the image, with top
// counted from its first row. Clip bounds of x 0.25, y 0.5, width 0.5 and height 1 give 0.25, 0,
// 0.5, 0.5: the middle half of the upper rows.
bool C_PDF_PictureDrawer::VisiblePart(const S_Placement& /*placement*/,
                                      std::array<float, 4>& part) const {
    RectF bounds;
    if (draw.graphics->GetClipBounds(bounds) != Status::Ok) {
        return true; // a clip that cannot be read in image space leaves the whole picture
    }
    // A clip that starts in the last hundredth of the image counts as showing none of it.
    if (bounds.x > 0.99F || bounds.y > 0.99F) {
        return false;
    }
    const float x0 = std::max(bounds.x, 0.0F);
    const float y0 = std::max(bounds.y, 0.0F);
    const float x1 = std::min(bounds.x + bounds.width, 1.0F);
    const float y1 = std::min(bounds.y + bounds.height, 1.0F);
    // Catches an empty overlap, and the negated form also rejects NaN bounds.
    if (!(x1 > x0) || !(y1 > y0)) {
        return false;
    }
    // The image's first row lies at the top of its unit square (y 1).
    part = {x0, std::max(0.0F, 1.0F - y1), x1 - x0, y1 - y0};
    return true;
}

// Keeps two views of the picture in step: its box on the page and `part`, the fraction of the
// image that fills the box. A cut to one needs the matching cut to the other, or the item would
// show the wrong samples.
void C_PDF_PictureDrawer::Record(S_PDF_XObject& record,
                                 const S_Placement& placement,
                                 std::array<float, 4> part) {
    const double scale = draw.resolutionFactor;
    const double fullWidth = placement.width / scale;
    const double fullHeight = placement.height / scale;
    // The cuts below divide by the full size, so a zero or non-finite size has to leave first.
    if (fullWidth == 0.0 || fullHeight == 0.0 || !std::isfinite(fullWidth + fullHeight)) {
        return;
    }
    // For d > 0 the image's first row lies at the high y edge of its box.
    const bool topAtLowY = placement.orientation != 3;
    // These values still include `itemScale`, as the page width and height they are compared with
    // do; it is divided out only for the item and the measured areas.
    double left = placement.x / scale + fullWidth * part[0];
    double width = fullWidth * part[2];
    double height = fullHeight * part[3];
    // The upper half of an image 100 high at y 20 lies at 20 to 70 when the first row is at the
    // low edge, and at 70 to 120 when it is at the high edge.
    double lowY =
        placement.y / scale + fullHeight * (topAtLowY ? part[1] : 1.0 - part[1] - part[3]);
    // With a full width of 100 and left at -20, the part starts at 0.2 and keeps 0.8, while the
    // box becomes 80 wide from 0.
    if (left < 0.0) {
        part[0] += static_cast<float>(-left / fullWidth);
        part[2] -= static_cast<float>(-left / fullWidth);
        width += left;
        left = 0.0;
    }
    if (left + width > draw.pageWidth) {
        const double excess = left + width - draw.pageWidth;
        part[2] -= static_cast<float>(excess / fullWidth);
        width = draw.pageWidth - left;
    }
    // A cut at the low edge takes the image's first rows only when they lie there, and then the
    // part's top moves down. Otherwise the last rows go and just the part's height shrinks. The
    // cut at the high edge below is the mirror case.
    if (lowY < 0.0) {
        const auto cut = static_cast<float>(-lowY / fullHeight);
        part[1] += topAtLowY ? cut : 0.0F;
        part[3] -= cut;
        height += lowY;
        lowY = 0.0;
    }
    if (lowY + height > draw.pageHeight) {
        const double excess = lowY + height - draw.pageHeight;
        const auto cut = static_cast<float>(excess / fullHeight);
        part[1] += topAtLowY ? 0.0F : cut;
        part[3] -= cut;
        height = draw.pageHeight - lowY;
    }
    if (!(part[2] > 0.0F) || !(width > 0.0)) {
        return;
    }
    C_Minimal_4_Conversion_PageTreeNode_or_Page* page = draw.pageObject;
    if (placement.skewed && page != nullptr) {
        page->hasOddPictures = 1;
    }
    // Measuring comes before the repeat and size tests, so pictures that never become items still
    // count towards the drawn area.
    if (draw.measuring != 0 && draw.inType3Glyph == 0 && !draw.View().textOnly) {
        Measure(placement, static_cast<float>(left), static_cast<float>(lowY),
                static_cast<float>(width), static_cast<float>(height));
    }
    // One operator stamp yields at most one picture item, and pictures inside Type 3 glyphs yield
    // none.
    if (draw.inType3Glyph != 0 || draw.opStamp == draw.lastImageObject) {
        return;
    }
    draw.lastImageObject = draw.opStamp;
    const double pageUnits = draw.itemScale;
    const double widthPt = width / pageUnits;
    const double heightPt = height / pageUnits;
    // Many pixel rows alone are not enough: an image of 8 by 200 pixels drawn 5 wide and 9 high is
    // small, while one of 1 by 1 pixel drawn 20 high is large.
    const bool large = record.width > kSmallPicture ||
                       (record.height > kSmallPicture && std::abs(widthPt) > kSmallPicture) ||
                       std::abs(heightPt) > kSmallPicture;
    if (!large) {
        if (page != nullptr) {
            page->hasOddPictures = 1;
        }
        return;
    }
    if (page != nullptr) {
        page->lastPictureStamp = std::max(page->lastPictureStamp, draw.opStamp);
    }
    Argb colour = draw.state->fillColour;
    // Stencils and fills with alpha below 200 are recorded with alpha 0: 0xC0FF0000 becomes
    // 0x00FF0000. The page is marked as complex along with them.
    if (record.imageMask != 0 || AlphaOf(colour) < 200) {
        colour &= 0x00FFFFFFU;
        if (page != nullptr) {
            page->complexGraphics = 1;
        }
    }
    S_SinkGlyph glyph;
    glyph.code = u'P';
    glyph.x = static_cast<float>(left / pageUnits);
    // The item's y is the high edge of the box, not the low edge used up to here.
    glyph.y = static_cast<float>((lowY + height) / pageUnits);
    glyph.width = static_cast<float>(widthPt);
    glyph.height = static_cast<float>(heightPt);
    glyph.graphic = 1;
    glyph.imageObject = record.objectNumber;
    glyph.imageGeneration = record.generation;
    glyph.image = &record;
    glyph.colour = colour;
    glyph.pictureWord = placement.orientation;
    glyph.zStamp = draw.opStamp;
    // This points at the call's own copy of the part, which ends when Record returns.
    glyph.crop = &part;
    draw.pageContent->AddGlyph(glyph);
}

// Widens the page's drawn bounds by the box in page units and adds an area to its list under the
// current stamp.
void C_PDF_PictureDrawer::Measure(
    const S_Placement& placement, float left, float lowY, float width, float height) const {
    C_Minimal_4_Conversion_PageTreeNode_or_Page* page = draw.pageObject;
    if (page == nullptr) {
        return;
    }
    const double s = draw.itemScale;
    // The box of a skewed picture may miss its corners, so it grows on each side by about 0.71 of
    // its longer side: 100 by 50 grows by about 70.7.
    const double w = placement.skewed ? std::max(width, height) * std::sqrt(0.5) : 0.0;
    const Common::SRect rect{Truncate((left - w) / s), Truncate((lowY - w) / s),
                             Truncate((left + width + w + 0.9) / s),
                             Truncate((lowY + height + w + 0.9) / s)};
    // A negative edge means nothing has been measured yet; Truncate never returns one, so the mark
    // cannot be mistaken for a real edge.
    if (page->drawnLeft < 0 || rect.left < page->drawnLeft) {
        page->drawnLeft = rect.left;
    }
    if (page->drawnTop < 0 || rect.top < page->drawnTop) {
        page->drawnTop = rect.top;
    }
    page->drawnRight = std::max(page->drawnRight, rect.right);
    page->drawnBottom = std::max(page->drawnBottom, rect.bottom);
    // A skewed picture claims the whole page in the area list, although the bounds above take just
    // its widened box.
    const Common::SRect whole{0, 0, Truncate(draw.pageWidth / s), Truncate(draw.pageHeight / s)};
    Common::MergeRectIntoList(placement.skewed ? whole : rect, page->drawnAreas,
                              static_cast<std::uint32_t>(draw.opStamp));
}

void C_PDF_PictureDrawer::Paint(const Bitmap& bitmap,
                                const S_PDF_XObject& record,
                                const S_Placement& placement) {
    Graphics& graphics = *draw.graphics;
    const auto [a, b, c, d, e, f] = placement.m;
    // Device pixels per bitmap pixel, counted on the bitmap rather than the record because the
    // bitmap may be reduced. BitmapFor turns away a bitmap of zero width, so this division has a
    // divisor.
    const double across = std::hypot(double{a}, double{b}) / static_cast<double>(bitmap.GetWidth());
    const double down = std::hypot(double{c}, double{d}) / static_cast<double>(bitmap.GetHeight());
    const InterpolationMode saved = graphics.GetInterpolationMode();
    // Both directions must reach the limit: 3 across and 1.5 down keeps the current mode.
    if (record.interpolate == 0 && std::min(across, down) >= kBlockyScale) {
        graphics.SetInterpolationMode(InterpolationMode::NearestNeighbor);
    } else if (record.imageMask != 0 && std::max(across, down) < 1.0) {
        // A stencil drawn smaller than its samples is sampled, not averaged over each pixel's
        // area: averaging spreads a halftone's dots into partial coverage everywhere, where
        // other readers keep the dots' edges.
        graphics.SetInterpolationMode(InterpolationMode::Bilinear);
    }
    // The bitmap's first row goes to the top of the unit square.
    const PointF corners[3] = {{0.0F, 1.0F}, {1.0F, 1.0F}, {0.0F, 0.0F}};
    const RectF source{0.0F, 0.0F, static_cast<float>(bitmap.GetWidth()),
                       static_cast<float>(bitmap.GetHeight())};
    (void)graphics.DrawImage(bitmap, std::span<const PointF, 3>(corners), source,
                             &draw.state->imageAttributes);
    // The graphics is shared with later drawing, which would otherwise inherit this picture's
    // sampling mode.
    graphics.SetInterpolationMode(saved);
}

// The unit square is filled with the pattern and the stencil supplies the coverage, so the pattern
// shows just where the stencil paints.
void C_PDF_PictureDrawer::PaintStencilWithPattern(const Bitmap& stencil,
                                                  const S_PDF_XObject& record,
                                                  const S_Placement& placement) {
    GraphicsPath square;
    square.AddRectangle({0.0F, 0.0F, 1.0F, 1.0F});
    // The square is in image space, as FillPath expects a path in current user space, but the area
    // handed over is in device space. A matrix of 60 0 0 60 20 20 gives 20 to 80 both ways.
    const Matrix imageToDevice = draw.graphics->GetTransform();
    PaintThroughCoverage(
        draw, square.GetBounds(&imageToDevice), [&] { draw.patterns.FillPath(square); },
        [&] { Paint(stencil, record, placement); });
}

} // namespace Vantrel::QST
