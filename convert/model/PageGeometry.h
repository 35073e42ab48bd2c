#pragma once

#include <array>
#include <cstdint>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// The draw family lays a page out in twentieths of a point: a page's extent given to a drawing
// is its side in points times this, and a drawing's resolution factor is device pixels per such
// unit.
inline constexpr double kDrawingUnitsPerPoint = 20.0;
// Points per inch: a drawing at `dpi` has dpi / kPointsPerInch device pixels per point.
inline constexpr double kPointsPerInch = 72.0;

// Rotation in degrees brought into 0, 90, 180 or 270: negative and full-turn values name the
// same quarter turn (-90 is 270, -180 is 180); a value that is no quarter turn counts as 0.
[[nodiscard]] std::int32_t QuarterTurn(std::int32_t degrees);
// Whether the rotation turns the page on its side (90 or 270 degrees after QuarterTurn).
[[nodiscard]] bool TurnsOnItsSide(std::int32_t degrees);
// Whether a glyph shown at `angle` (counter-clockwise degrees, 0 to 359) is recorded with its
// nominal width and height exchanged: an angle strictly between 45 and 135, or 226 to 314.
[[nodiscard]] bool SwapsNominalSides(std::int32_t angle);

// A point or rectangle in points. Display coordinates have their origin at the top-left corner
// of the page as it is shown (its /Rotate applied) with y running down; user coordinates are the
// page's default user space (y up, the crop box at its origin corner).
struct S_PagePoint {
    double x = 0;
    double y = 0;
};
struct S_PageRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// A page's extent in whole points as it is shown: a quarter-turned page swaps its sides.
struct S_PageExtent {
    std::int32_t widthPt = 0;
    std::int32_t heightPt = 0;
};

// Where a page's user space lies on the page as it is shown: the page box (the crop box, or the
// media box without one, as the page record keeps it: its lower-left corner and its sides in
// points), the clockwise quarter turns of /Rotate, and the mappings between user space, display
// points and device pixels. Every drawing's initial transform and every rectangle read from the
// file (links, outline targets) go through it, so the page, its text and its links agree. A
// value; the mappings are exact inverses of each other.
class C_PageGeometry {
  public:
    C_PageGeometry() = default;
    // `displayWidthPt` x `displayHeightPt` is the page as shown (sides already swapped for a
    // quarter turn); `rotation` in degrees, as QuarterTurn takes it.
    C_PageGeometry(double originX,
                   double originY,
                   double displayWidthPt,
                   double displayHeightPt,
                   std::int32_t rotation);
    // The geometry of a page record; a null page is an upright page of no size at the origin.
    // Negative sides count as zero.
    [[nodiscard]] static C_PageGeometry Of(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page);

    [[nodiscard]] double DisplayWidthPt() const { return displayWidth; }
    [[nodiscard]] double DisplayHeightPt() const { return displayHeight; }
    // 0, 90, 180 or 270.
    [[nodiscard]] std::int32_t Rotation() const { return turn; }

    [[nodiscard]] S_PagePoint UserToDisplay(S_PagePoint user) const;
    [[nodiscard]] S_PagePoint DisplayToUser(S_PagePoint display) const;
    // A rectangle of user space given by two corners in any order, as a display rectangle.
    [[nodiscard]] S_PageRect UserRectToDisplay(double x1, double y1, double x2, double y2) const;
    // The affine map from user space to display points as (a, b, c, d, e, f):
    // x' = a x + c y + e, y' = b x + d y + f.
    [[nodiscard]] std::array<double, 6> DisplayFromUser() const;

  private:
    double originX = 0;
    double originY = 0;
    double displayWidth = 0;
    double displayHeight = 0;
    std::int32_t turn = 0;
};

// Zero for a null page; negative sides count as zero.
[[nodiscard]] S_PageExtent PageExtentOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page);

// Device pixels for `points` at `dpi`, rounded up; a tiny slack keeps an exact product (612 pt
// at 150 dpi) from rounding up a pixel. Not bounded: callers check it against their device.
[[nodiscard]] double DevicePixels(double points, double dpi);

} // namespace Vantrel::QST
