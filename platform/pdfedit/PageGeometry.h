#pragma once

#include <array>
#include <optional>

// The arithmetic of the editing library's lengths and rectangles, kept apart from qpdf so that
// it can be checked on its own: measurement units, the two coordinate origins, and the matrix
// that stretches a captured page into a rectangle. Pure functions; safe on any thread.
namespace Vantrel::Platform::PdfEdit {

// The measurement unit of every length passed to or returned by the library.
enum class MeasureUnit { Points = 0, Millimetres = 1, Inches = 2 };

// Where (0, 0) lies for the drawing and box calls: BottomLeft measures y upwards from the
// bottom edge of the page's media box, TopLeft measures it downwards from the top edge.
enum class Origin { BottomLeft = 0, TopLeft = 1 };

// A rectangle in PDF user space (points, y upwards).
struct PdfRect {
    double llx = 0;
    double lly = 0;
    double urx = 0;
    double ury = 0;
    [[nodiscard]] double Width() const { return urx - llx; }
    [[nodiscard]] double Height() const { return ury - lly; }
};

// Points per unit: 1, 72 / 25.4 or 72.
[[nodiscard]] double PointsPerUnit(MeasureUnit unit);

// The unit for a number the callers pass (0, 1 or 2); nullopt for any other.
[[nodiscard]] std::optional<MeasureUnit> MeasureUnitFromNumber(int number);

// The rectangle whose top-left corner is (left, top) and which extends `width` to the right and
// `height` downwards, in the caller's unit and origin, placed on a page whose media box is
// `media`. Negative widths or heights are taken as given (the result is normalised).
[[nodiscard]] PdfRect RectFromLeftTop(double left,
                                      double top,
                                      double width,
                                      double height,
                                      MeasureUnit unit,
                                      Origin origin,
                                      const PdfRect& media);

// One value of a box in the caller's unit and origin: 0 left, 1 top, 2 width, 3 height,
// 4 right, 5 bottom; nullopt for another item. With origin TopLeft, top and bottom are
// distances from the media box's top edge (bottom = top + height); with BottomLeft they are
// heights above its bottom edge (bottom = top - height).
[[nodiscard]] std::optional<double>
BoxItem(const PdfRect& box, int item, MeasureUnit unit, Origin origin, const PdfRect& media);

// A PDF matrix [a b c d e f].
using PdfMatrix = std::array<double, 6>;

// The matrix that draws a page's box `bbox`, shown turned by `rotateDegrees` (0, 90, 180 or
// 270, clockwise as /Rotate turns it), stretched to fill `target` exactly (its aspect ratio is
// not kept). nullopt when the box or the target has no area, or for another rotation: nothing
// is divided by a zero size.
[[nodiscard]] std::optional<PdfMatrix>
StretchMatrix(const PdfRect& bbox, int rotateDegrees, const PdfRect& target);

// A rotation brought into 0 to 359 (negative values counted up by whole turns).
[[nodiscard]] int NormaliseRotation(long long degrees);

} // namespace Vantrel::Platform::PdfEdit
