#pragma once

#include "creator/postprocess/WatermarkOptions.h"

// Where a watermark goes on a page (all lengths in millimetres, y upwards from the bottom).
namespace Vantrel::KRD {

struct S_TextPlace {
    double x = 0;
    double y = 0;
};

// The reference point (the start of the baseline) of a text `textWidth` wide, with descenders
// `descent` deep and `height` high from the bottom of its descenders to the top of its
// ascenders, turned by the watermark's angle, for its position: 0 the given x and y, 1 centred,
// 2 left-top, 3 right-top, 4 right-bottom, 5 left-bottom, 6 centre of the top edge, 7 centre of
// the right edge, 8 centre of the bottom edge, 9 centre of the left edge, each inside the
// margins. Throws StepFailure (code 8, EEC 0x14000A) for another position.
[[nodiscard]] S_TextPlace PlaceRotatedText(double pageWidth,
                                           double pageHeight,
                                           double textWidth,
                                           double descent,
                                           double height,
                                           const S_WatermarkOptions& options);

// The lower-left corner of the text's box, turned with it: what DrawRotatedText takes for a
// text whose reference point is `place`.
[[nodiscard]] S_TextPlace
TextBoxCorner(const S_TextPlace& place, double descent, const S_WatermarkOptions& options);

// An image or page drawn for a watermark: the rectangle's corner, size and angle. For an image
// (x, y) is its lower-left corner; for a PDF page it is the top-left corner.
struct S_FilePlace {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double angle = 0;
};

// An image `imageWidth` x `imageHeight` (pixels or any unit of its aspect) on the page.
[[nodiscard]] S_FilePlace PlaceImageWatermark(double pageWidth,
                                              double pageHeight,
                                              double imageWidth,
                                              double imageHeight,
                                              const S_WatermarkOptions& options);
// A page `sourceWidth` x `sourceHeight` of another PDF on the page.
[[nodiscard]] S_FilePlace PlacePdfWatermark(double pageWidth,
                                            double pageHeight,
                                            double sourceWidth,
                                            double sourceHeight,
                                            const S_WatermarkOptions& options);

} // namespace Vantrel::KRD
