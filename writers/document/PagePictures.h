#pragma once

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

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

// The resolution at which a page picture is drawn: the page's longer side gets 1000 pixels
// times `resolution` (1 to 4; other values count as 1).
[[nodiscard]] double
PagePictureDpi(double pageWidthPt, double pageHeightPt, std::int32_t resolution);

// Draws the page on pixels at PagePictureDpi and writes every region cut out of it as a JPEG
// picture shape behind the text, anchored to the page at the region's place. Each shape takes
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
