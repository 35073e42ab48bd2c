/*
 * Converts lengths and boxes between a caller's unit and origin and PDF points, and builds the
 * matrix that fits a turned page into a rectangle. RectFromLeftTop goes from caller values to
 * points and BoxItem goes back, so the two must agree on the scale and on how an origin is read
 * against the media box. Both take their scale from PointsPerUnit. Nothing is kept between calls.
 */
#include "platform/pdfedit/PageGeometry.h"

#include <algorithm>

namespace Vantrel::Platform::PdfEdit {

double PointsPerUnit(MeasureUnit unit) {
    switch (unit) {
    case MeasureUnit::Millimetres:
        return 72.0 / 25.4;
    case MeasureUnit::Inches:
        return 72.0;
    case MeasureUnit::Points:
        break;
    }
    return 1.0;
}

std::optional<MeasureUnit> MeasureUnitFromNumber(int number) {
    if (number < 0 || number > 2) {
        return std::nullopt;
    }
    return static_cast<MeasureUnit>(number);
}

PdfRect RectFromLeftTop(double left,
                        double top,
                        double width,
                        double height,
                        MeasureUnit unit,
                        Origin origin,
                        const PdfRect& media) {
    const double scale = PointsPerUnit(unit);
    const double x0 = media.llx + left * scale;
    const double x1 = x0 + width * scale;
    // One inch down on a Letter page with a top-left origin gives 792 - 72 = 720; with a
    // bottom-left origin the same inch gives 72. The height then runs downwards in both cases.
    const double topY =
        origin == Origin::TopLeft ? media.ury - top * scale : media.lly + top * scale;
    const double bottomY = topY - height * scale;
    return {std::min(x0, x1), std::min(topY, bottomY), std::max(x0, x1), std::max(topY, bottomY)};
}

std::optional<double>
BoxItem(const PdfRect& box, int item, MeasureUnit unit, Origin origin, const PdfRect& media) {
    const double scale = PointsPerUnit(unit);
    const bool fromTop = origin == Origin::TopLeft;
    const double top = fromTop ? media.ury - box.ury : box.ury - media.lly;
    const double bottom = fromTop ? media.ury - box.lly : box.lly - media.lly;
    switch (item) {
    case 0:
        return (box.llx - media.llx) / scale;
    case 1:
        return top / scale;
    case 2:
        return box.Width() / scale;
    case 3:
        return box.Height() / scale;
    case 4:
        return (box.urx - media.llx) / scale;
    case 5:
        return bottom / scale;
    default:
        return std::nullopt;
    }
}

std::optional<PdfMatrix>
StretchMatrix(const PdfRect& bbox, int rotateDegrees, const PdfRect& target) {
    const double w = bbox.Width();
    const double h = bbox.Height();
    // Written as negated tests so that a NaN size is refused too, since these comparisons are
    // false for NaN.
    if (!(w > 0) || !(h > 0) || !(target.Width() > 0) || !(target.Height() > 0)) {
        return std::nullopt;
    }
    // The box turned as a viewer shows it, moved to (0, 0): u = a x + c y + e, v = b x + d y + f.
    PdfMatrix turn{};
    double shownWidth = w;
    double shownHeight = h;
    switch (rotateDegrees) {
    case 0:
        turn = {1, 0, 0, 1, -bbox.llx, -bbox.lly};
        break;
    case 90:
        // At 90 degrees u = y - lly and v = urx - x, so the bottom-left corner lands at (0, w),
        // the top left of the turned box, whose sides are swapped.
        turn = {0, -1, 1, 0, -bbox.lly, bbox.urx};
        std::swap(shownWidth, shownHeight);
        break;
    case 180:
        turn = {-1, 0, 0, -1, bbox.urx, bbox.ury};
        break;
    case 270:
        turn = {0, 1, -1, 0, bbox.ury, -bbox.llx};
        std::swap(shownWidth, shownHeight);
        break;
    default:
        return std::nullopt;
    }
    const double sx = target.Width() / shownWidth;
    const double sy = target.Height() / shownHeight;
    // The scale works on the turned axes: sx on a, c and e, which make u, and sy on b, d and f,
    // which make v. The target's corner is added unscaled.
    return PdfMatrix{sx * turn[0],
                     sy * turn[1],
                     sx * turn[2],
                     sy * turn[3],
                     sx * turn[4] + target.llx,
                     sy * turn[5] + target.lly};
}

int NormaliseRotation(long long degrees) {
    long long turned = degrees % 360;
    // The remainder keeps the sign of the dividend: -450 % 360 is -90, which becomes 270.
    if (turned < 0) {
        turned += 360;
    }
    return static_cast<int>(turned);
}

} // namespace Vantrel::Platform::PdfEdit
