#pragma once

#include "writers/document/RtfPictureShape.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class C_RtfOutput;
class IConversionSource;
class S_FixedPosSize_TextItem;

// A box on the page in points, y down from the top-left corner.
struct S_PictureRegion {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The picture regions of a page: the boxes of its selected picture items, cut to the page
// (0 .. width, 0 .. height), and the boxes `more` (the page's drawings), with boxes that overlap
// merged into one (repeatedly, so a chain of overlaps becomes one region). Boxes left with no area
// are dropped. At most `budget` items of the list from `first` are read.
[[nodiscard]] std::vector<S_PictureRegion> PictureRegionsOf(const S_FixedPosSize_TextItem* first,
                                                            std::size_t budget,
                                                            double pageWidthPt,
                                                            double pageHeightPt,
                                                            std::vector<S_PictureRegion> more = {});

// The boxes of the page's drawings (points), one per drawing, widened by half a point so that
// hairlines keep some pixels.
[[nodiscard]] std::vector<S_PictureRegion>
DrawingBoxesOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page& page);

// The resolution at which a page picture is drawn: the page's longer side gets 1000 pixels
// times `resolution` (1 to 4; other values count as 1).
[[nodiscard]] double
PagePictureDpi(double pageWidthPt, double pageHeightPt, std::int32_t resolution);

// A region of the page cut out of the page drawn on pixels, encoded.
struct S_PagePicture {
    S_PictureRegion region;
    S_RtfPicture picture;
};

// Draws the page on pixels at PagePictureDpi (without its upright text when `withoutText`) and
// cuts every region out of it, composited on white and encoded in `format` (JPEG or PNG).
// Regions that come out empty, or that the encoder refuses, are left out; a page that cannot
// be drawn gives none. The source's exceptions other than its std::runtime_error for a page it
// cannot draw pass through.
[[nodiscard]] std::vector<S_PagePicture>
CutPagePictures(IConversionSource& source,
                std::int32_t pageNumber,
                const std::vector<S_PictureRegion>& regions,
                double pageWidthPt,
                double pageHeightPt,
                std::int32_t resolution,
                S_RtfPicture::Format format,
                bool withoutText);

// Writes one region picture as a picture shape behind the text at the region's place: anchored
// to the page, or, with `paragraphOffsetTwips`, to the paragraph it stands in, whose top lies
// that far below the page's top. The shape takes `nextShapeId` (which then grows by one) and
// lies under every other shape of the page. False when the picture has no bytes.
bool WritePagePicture(C_RtfOutput& rtf,
                      const S_PagePicture& cut,
                      std::optional<std::int32_t> paragraphOffsetTwips,
                      std::int32_t& nextShapeId);

// Draws the page on pixels at PagePictureDpi without the upright text its text items hold (the
// live text shows it) and writes every region cut out of it as a JPEG picture shape behind the
// text, anchored to the page at the region's place. Each shape takes
// `nextShapeId` (which then grows by one) and the stacking order `order`. Returns the number
// of shapes written; a page that cannot be drawn writes none. The source's exceptions other
// than its std::runtime_error for a page it cannot draw pass through.
std::int32_t WritePagePictures(C_RtfOutput& rtf,
                               IConversionSource& source,
                               std::int32_t pageNumber,
                               const std::vector<S_PictureRegion>& regions,
                               double pageWidthPt,
                               double pageHeightPt,
                               std::int32_t resolution,
                               std::int32_t& nextShapeId);

} // namespace Vantrel::QST
