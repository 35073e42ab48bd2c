/*
 * Works out where a watermark goes from the page size, the mark's size and the options, with y
 * growing upwards from the bottom of the page. Text is placed by its rotated bounding box inside
 * the margins; images and PDF pages either fill the page or sit around a centre point. An image is
 * placed by its lower left corner, a PDF page by its upper left one. Nothing here draws or keeps
 * state between calls.
 */
#include "creator/postprocess/WatermarkPlacement.h"

#include "creator/postprocess/PostProcessStep.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::KRD {

namespace {

constexpr double kPi = 3.1415926538;

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

} // namespace

S_TextPlace PlaceRotatedText(
    double pw, double ph, double tw, double a, double b, const S_WatermarkOptions& options) {
    // Leaves 9 as the one value that reaches the default branch below.
    if (options.position < 0 || options.position > 9) {
        throw StepFailure({TRN::kInternalInconsistency, 0x14000Au, 0},
                          "CZAROdadazo::PlaceRotatedText: wrong text position");
    }
    const double angle = Radians(options.angle);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double freeWidth = pw - options.marginLeft - options.marginRight;
    const double freeHeight = ph - options.marginTop - options.marginBottom;
    const double bh = b - a;
    // The box's corners after turning about the text origin. Unturned, it reaches from a below the
    // origin to b - a above it, so a is a positive depth and b the full height.
    const double xs[] = {-bh * s, tw * c - bh * s, a * s, tw * c + a * s};
    const double ys[] = {bh * c, tw * s + bh * c, -a * c, tw * s - a * c};
    const auto [minX, maxX] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [minY, maxY] = std::minmax_element(std::begin(ys), std::end(ys));
    // Each value moves the outermost corner onto an edge of the free area. Unturned text with tw
    // 40, a 2, b 10 on 210 x 297 with margins of 10: right = 190 - 40 = 150, bottom = 2, top = 277
    // - 8 = 269.
    const double left = -*minX;
    const double right = freeWidth - *maxX;
    const double bottom = -*minY;
    const double top = freeHeight - *maxY;
    // Subtracts the box's turned middle, (tw / 2, b / 2 - a), from the middle of the free area:
    // the same text gives 95 - 20 = 75 and 138.5 - 3 = 135.5.
    const double centreX = freeWidth / 2 - (tw / 2) * c + (b / 2 - a) * s;
    const double centreY = freeHeight / 2 - (b / 2 - a) * c - (tw / 2) * s;
    S_TextPlace place;
    switch (options.position) {
    case 0:
        place = {options.x, options.y};
        break;
    case 1:
        place = {centreX, centreY};
        break;
    case 2:
        place = {left, top};
        break;
    case 3:
        place = {right, top};
        break;
    case 4:
        place = {right, bottom};
        break;
    case 5:
        place = {left, bottom};
        break;
    case 6:
        place = {centreX, top};
        break;
    case 7:
        place = {right, centreY};
        break;
    case 8:
        place = {centreX, bottom};
        break;
    default:
        place = {left, centreY};
        break;
    }
    // Applies to position 0 as well, so x and y count from the margins, not from the page's
    // corner.
    place.x += options.marginLeft;
    place.y += options.marginBottom;
    return place;
}

S_TextPlace
TextBoxCorner(const S_TextPlace& place, double descent, const S_WatermarkOptions& options) {
    const double angle = Radians(options.angle);
    // Goes down the turned side of the box by descent: straight down at 0 degrees, to the right at
    // 90.
    return {place.x + descent * std::sin(angle), place.y - descent * std::cos(angle)};
}

S_FilePlace
PlaceImageWatermark(double pw, double ph, double iw, double ih, const S_WatermarkOptions& options) {
    if (options.fillPage == 1 && options.keepAspect == 1) {
        // The smaller ratio keeps the whole image on the page: 100 x 50 on 210 x 297 takes 2.1 and
        // becomes 210 x 105 at (0, 96). iw and ih must not be zero.
        const double r = std::min(pw / iw, ph / ih);
        const double width = iw * r;
        const double height = ih * r;
        return {(pw - width) / 2, (ph - height) / 2, width, height, 0};
    }
    if (options.fillPage == 1) {
        return {0, 0, pw, ph, 0};
    }
    const double width = options.fileWidth;
    const double height = options.fileHeight;
    const double angle = Radians(options.fileAngle);
    // The image turns about its lower left corner, so half the turned diagonal is taken off the
    // centre: 50 x 30 at 90 degrees around (105, 148.5) starts at (120, 123.5).
    return {options.centerX - (width * std::cos(angle) - height * std::sin(angle)) / 2,
            options.centerY - (width * std::sin(angle) + height * std::cos(angle)) / 2, width,
            height, options.fileAngle};
}

S_FilePlace
PlacePdfWatermark(double pw, double ph, double ww, double wh, const S_WatermarkOptions& options) {
    if (options.fillPage == 1 && options.keepAspect == 1) {
        const double r = std::min(pw / ww, ph / wh);
        const double width = ww * r;
        const double height = wh * r;
        // Here y is the upper edge: a height of 105 on a 297 page gives 297 - 96 = 201, where an
        // image would get 96.
        return {(pw - width) / 2, ph - (ph - height) / 2, width, height, 0};
    }
    if (options.fillPage == 1) {
        return {0, ph, pw, ph, 0};
    }
    const double width = options.fileWidth;
    const double height = options.fileHeight;
    return {options.centerX - width / 2, options.centerY + height / 2, width, height, 0};
}

} // namespace Vantrel::KRD
