/*
 * Turns areas of a page into encoded bitmaps and writes them as RTF picture shapes.
 * PictureRegionsOf supplies the areas, and boxes from DrawingBoxesOf can be passed in through its
 * last parameter; CutPagePictures then draws the page once and cuts the areas from that one
 * bitmap, and WritePagePicture places a cut in the output. Coordinates stay in points until the
 * cutting scales them to pixels and the writing converts them to twips. The shape id is a counter
 * owned by the caller, and it advances only after a shape was written.
 */
#include "writers/document/PagePictures.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/DeviceContext.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/S_PathRecord.h"
#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageEncoder.h"
#include "writers/document/RtfPictureShape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace Vantrel::QST {

namespace {

namespace Gfx = Platform::Gfx;
namespace Image = Platform::Image;

constexpr double kPixelsOnLongerSide = 1000.0;
constexpr int kJpegQuality = 90;
// Page pictures lie under everything the page writes as shapes.
constexpr std::int32_t kPagePictureOrder = 0;

// Boxes that merely touch stay apart: 0 to 10 and 10 to 20 share an edge but no area.
bool Overlap(const S_PictureRegion& a, const S_PictureRegion& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The search starts again after a merge, because the grown box may now reach one that was already
// compared. With A 0 to 10, B 20 to 30 and C 5 to 25 across, A misses B, then A and C become 0 to
// 25, and the next pass joins B. Each merge removes one region, so the loop ends.
void MergeOverlapping(std::vector<S_PictureRegion>& regions) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < regions.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < regions.size(); ++j) {
                if (!Overlap(regions[i], regions[j])) {
                    continue;
                }
                // The braces build a complete new box before the assignment, so the four values
                // are all read from the old regions[i].
                regions[i] = {std::min(regions[i].left, regions[j].left),
                              std::min(regions[i].top, regions[j].top),
                              std::max(regions[i].right, regions[j].right),
                              std::max(regions[i].bottom, regions[j].bottom)};
                // Erasing shifts the later elements down, so the indexes are not used further; the
                // break and the merged flag leave both loops.
                regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
}

// The region's pixels from the page, composited on white (the page's premultiplied pixels
// plus white where they are not opaque).
Gfx::Bitmap CutOut(const DeviceContext& page, int x0, int y0, int x1, int y1) {
    // The caller must pass a non-empty rectangle inside the page, because the pixel reads below
    // are not checked; CutPagePictures clamps the corners and skips empty ones first.
    Gfx::Bitmap bitmap(x1 - x0, y1 - y0);
    const std::span<const std::uint32_t> pixels = page.PremultipliedPixels();
    const auto width = static_cast<std::size_t>(page.Width());
    std::span<Gfx::Argb> out = bitmap.Pixels();
    const auto stride = static_cast<std::size_t>(bitmap.GetStride());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p =
                pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
            // White adds the uncovered share to each channel. With alpha 128 and a premultiplied
            // red of 64, rest is 127 and red becomes 191; alpha 0 gives plain white. The cap at
            // 255 keeps a channel larger than its alpha from spilling into the next one.
            const std::uint32_t rest = 255U - (p >> 24);
            const std::uint32_t r = std::min(255U, ((p >> 16) & 0xFFU) + rest);
            const std::uint32_t g = std::min(255U, ((p >> 8) & 0xFFU) + rest);
            const std::uint32_t b = std::min(255U, (p & 0xFFU) + rest);
            // Source rows are width pixels apart and target rows stride pixels apart, so the two
            // indexes are computed separately.
            out[static_cast<std::size_t>(y - y0) * stride + static_cast<std::size_t>(x - x0)] =
                0xFF000000U | (r << 16) | (g << 8) | b;
        }
    }
    return bitmap;
}

} // namespace

std::vector<S_PictureRegion> PictureRegionsOf(const S_FixedPosSize_TextItem* first,
                                              std::size_t budget,
                                              double pageWidthPt,
                                              double pageHeightPt,
                                              std::vector<S_PictureRegion> more) {
    std::vector<S_PictureRegion> regions;
    for (const S_PictureRegion& box : more) {
        const S_PictureRegion cut{std::max(0.0, box.left), std::max(0.0, box.top),
                                  std::min(pageWidthPt, box.right),
                                  std::min(pageHeightPt, box.bottom)};
        // A box wholly off the page comes out reversed by the clipping: 650 to 700 on a page 600
        // wide becomes 650 to 600, and is dropped here.
        if (cut.right > cut.left && cut.bottom > cut.top) {
            regions.push_back(cut);
        }
    }
    // Skipped items use up budget too, since continue still runs the loop's step.
    for (const S_FixedPosSize_TextItem* item = first; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->isGraphic == 0 || item->selected == 0) {
            continue;
        }
        // The inner min and max put the edges in order, so an item whose left and right, or top
        // and baseline, are swapped still gives a proper box.
        S_PictureRegion box{std::max(0.0, double{std::min(item->left, item->right)}),
                            std::max(0.0, double{std::min(item->top, item->baseline)}),
                            std::min(pageWidthPt, double{std::max(item->left, item->right)}),
                            std::min(pageHeightPt, double{std::max(item->top, item->baseline)})};
        if (box.right > box.left && box.bottom > box.top) {
            regions.push_back(box);
        }
    }
    // Merging comes last, so the boxes passed in and the item boxes are joined with each other as
    // well.
    MergeOverlapping(regions);
    return regions;
}

double PagePictureDpi(double pageWidthPt, double pageHeightPt, std::int32_t resolution) {
    const double longer = std::max(pageWidthPt, pageHeightPt);
    const double factor = resolution >= 1 && resolution <= 4 ? resolution : 1;
    // Written as a negation so that a longer side that is not a number also lands here, not just
    // zero or less; 72 dpi means one pixel per point.
    if (!(longer > 0.0)) {
        return 72.0;
    }
    // For a page of 595 by 842 points and resolution 2 this is 2000 * 72 / 842, about 171 dpi,
    // which makes the longer side 2000 pixels.
    return kPixelsOnLongerSide * factor * 72.0 / longer;
}

std::vector<S_PictureRegion>
DrawingBoxesOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    // A level line at y 100 has no height and would be dropped by PictureRegionsOf; with the
    // margin it spans 99.5 to 100.5.
    constexpr double kHalfPen = 0.5;
    std::map<std::int32_t, S_PictureRegion> boxes;
    for (const std::unique_ptr<PageRecord>& record : page.paths) {
        const auto* path = dynamic_cast<const S_PathRecord*>(record.get());
        if (path == nullptr ||
            (path->kind != S_PathRecord::kSegment && path->kind != S_PathRecord::kFigureHeader)) {
            continue;
        }
        const S_PictureRegion box{
            std::min(path->x1, path->x2) - kHalfPen, std::min(path->y1, path->y2) - kHalfPen,
            std::max(path->x1, path->x2) + kHalfPen, std::max(path->y1, path->y2) + kHalfPen};
        // The first record of a stamp sets the box; later ones with that stamp stretch it to cover
        // them too.
        const auto [at, added] = boxes.try_emplace(path->stamp, box);
        if (!added) {
            at->second = {std::min(at->second.left, box.left), std::min(at->second.top, box.top),
                          std::max(at->second.right, box.right),
                          std::max(at->second.bottom, box.bottom)};
        }
    }
    std::vector<S_PictureRegion> result;
    // The map is ordered, so the boxes come out by ascending stamp, whatever the order of the
    // records.
    for (const auto& [stamp, box] : boxes) {
        result.push_back(box);
    }
    return result;
}

std::vector<S_PagePicture> CutPagePictures(IConversionSource& source,
                                           std::int32_t pageNumber,
                                           const std::vector<S_PictureRegion>& regions,
                                           double pageWidthPt,
                                           double pageHeightPt,
                                           std::int32_t resolution,
                                           S_RtfPicture::Format format,
                                           bool withoutText) {
    std::vector<S_PagePicture> pictures;
    // Leaves before the page is drawn, so a page without regions costs no rendering.
    if (regions.empty()) {
        return pictures;
    }
    const double dpi = PagePictureDpi(pageWidthPt, pageHeightPt, resolution);
    std::unique_ptr<DeviceContext> page;
    try {
        page = withoutText ? source.RenderPageWithoutText(pageNumber, dpi)
                           : source.RenderPage(pageNumber, dpi);
    } catch (const std::runtime_error&) {
        return pictures;
    }
    if (page == nullptr || page->PremultipliedPixels().empty()) {
        return pictures;
    }
    const double scale = dpi / 72.0;
    for (const S_PictureRegion& region : regions) {
        // The near corner rounds down and the far corner up, so pixels covered in part are kept.
        // At scale 2, a region from 10.3 to 20.3 takes pixels 20 up to but not including 41. The
        // clamp holds the result within the bitmap that was really drawn, whose size may differ by
        // rounding from the computed one.
        const int x0 = std::clamp(static_cast<int>(region.left * scale), 0, page->Width());
        const int y0 = std::clamp(static_cast<int>(region.top * scale), 0, page->Height());
        const int x1 =
            std::clamp(static_cast<int>(std::ceil(region.right * scale)), 0, page->Width());
        const int y1 =
            std::clamp(static_cast<int>(std::ceil(region.bottom * scale)), 0, page->Height());
        if (x1 <= x0 || y1 <= y0) {
            continue;
        }
        S_PagePicture cut;
        cut.region = region;
        cut.picture.format = format;
        Image::ImageSaveOptions options;
        options.format = format == S_RtfPicture::Format::Png ? Image::ImageFileFormat::Png
                                                             : Image::ImageFileFormat::Jpeg;
        options.jpegQuality = kJpegQuality;
        if (!Image::EncodeImage(CutOut(*page, x0, y0, x1, y1), options, cut.picture.bytes)) {
            continue;
        }
        // These are the bitmap's pixel dimensions; the size on the page comes from the region
        // instead, so a higher resolution adds detail without enlarging the shape.
        cut.picture.widthPx = x1 - x0;
        cut.picture.heightPx = y1 - y0;
        pictures.push_back(std::move(cut));
    }
    return pictures;
}

bool WritePagePicture(C_RtfOutput& rtf,
                      const S_PagePicture& cut,
                      std::optional<std::int32_t> paragraphOffsetTwips,
                      std::int32_t& nextShapeId) {
    const S_PictureRegion& region = cut.region;
    S_TwipsBox box = TwipsBoxOf(region.left, region.top, region.right, region.bottom);
    // The height stays the same because both edges move alike: a top of 2000 twips with an offset
    // of 1440 becomes 560, and a box starting above the paragraph gets a negative top.
    if (paragraphOffsetTwips) {
        // Within int32: the box and the offset are both bounded far inside it.
        box.top -= *paragraphOffsetTwips;
        box.bottom -= *paragraphOffsetTwips;
    }
    if (!WriteRtfPictureShape(rtf, cut.picture, box, kPagePictureOrder, nextShapeId,
                              paragraphOffsetTwips.has_value())) {
        // The id is left unused here, so the next shape written takes it and the numbering has no
        // gap.
        return false;
    }
    ++nextShapeId;
    return true;
}

std::int32_t WritePagePictures(C_RtfOutput& rtf,
                               IConversionSource& source,
                               std::int32_t pageNumber,
                               const std::vector<S_PictureRegion>& regions,
                               double pageWidthPt,
                               double pageHeightPt,
                               std::int32_t resolution,
                               std::int32_t& nextShapeId) {
    std::int32_t written = 0;
    // The returned vector lives until the loop ends, so the references to its elements stay valid.
    for (const S_PagePicture& cut :
         CutPagePictures(source, pageNumber, regions, pageWidthPt, pageHeightPt, resolution,
                         S_RtfPicture::Format::Jpeg, true)) {
        written += WritePagePicture(rtf, cut, std::nullopt, nextShapeId) ? 1 : 0;
    }
    return written;
}

} // namespace Vantrel::QST
