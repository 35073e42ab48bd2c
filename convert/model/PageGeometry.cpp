/*
 * Maps points between a page's user space and the page as it is shown. Of takes its sides from
 * PageExtentOf, which has already swapped them for a quarter turn, and the constructor reduces the
 * rotation with QuarterTurn. DisplayFromUser picks a matrix by that turn; the point mappings in
 * both directions and the rectangle mapping build on it, so changing one case moves them together.
 */
#include "convert/model/PageGeometry.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vantrel::QST {

std::int32_t QuarterTurn(std::int32_t degrees) {
    // The remainder keeps the sign of degrees, so 360 is added before the second one: -90 gives
    // 270, and -450 does too.
    const std::int32_t turned = ((degrees % 360) + 360) % 360;
    return turned % 90 == 0 ? turned : 0;
}

bool TurnsOnItsSide(std::int32_t degrees) {
    const std::int32_t turned = QuarterTurn(degrees);
    return turned == 90 || turned == 270;
}

bool SwapsNominalSides(std::int32_t angle) {
    // For whole degrees both ranges leave out the diagonals: 45, 135, 225 and 315 give false.
    return (angle > 45 && angle < 135) || (angle >= 226 && angle <= 314);
}

C_PageGeometry::C_PageGeometry(double originX,
                               double originY,
                               double displayWidthPt,
                               double displayHeightPt,
                               std::int32_t rotation)
    : originX(originX), originY(originY), displayWidth(displayWidthPt),
      displayHeight(displayHeightPt), turn(QuarterTurn(rotation)) {}

C_PageGeometry C_PageGeometry::Of(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page) {
    if (page == nullptr) {
        return {};
    }
    const S_PageExtent extent = PageExtentOf(page);
    return {static_cast<double>(page->originX), static_cast<double>(page->originY),
            static_cast<double>(extent.widthPt), static_cast<double>(extent.heightPt),
            page->rotation};
}

std::array<double, 6> C_PageGeometry::DisplayFromUser() const {
    // The columns name where user x and user y run on the shown page: /Rotate turns the page
    // clockwise, so at 90 degrees the page's top (high y) comes to the right.
    switch (turn) {
    case 90:
        return {0, 1, 1, 0, -originY, -originX};
    case 180:
        return {-1, 0, 0, 1, originX + displayWidth, -originY};
    case 270:
        // With a 200 x 100 box at (10, 20), shown 100 x 200, the offsets are 120 and 210, so the
        // lower-left corner lands at (100, 200).
        return {0, -1, -1, 0, originY + displayWidth, originX + displayHeight};
    default:
        return {1, 0, 0, -1, -originX, originY + displayHeight};
    }
}

S_PagePoint C_PageGeometry::UserToDisplay(S_PagePoint user) const {
    const std::array<double, 6> m = DisplayFromUser();
    return {m[0] * user.x + m[2] * user.y + m[4], m[1] * user.x + m[3] * user.y + m[5]};
}

S_PagePoint C_PageGeometry::DisplayToUser(S_PagePoint display) const {
    // Each map is a signed permutation of the axes, its own transpose's inverse.
    const std::array<double, 6> m = DisplayFromUser();
    const double dx = display.x - m[4];
    const double dy = display.y - m[5];
    return {m[0] * dx + m[1] * dy, m[2] * dx + m[3] * dy};
}

S_PageRect C_PageGeometry::UserRectToDisplay(double x1, double y1, double x2, double y2) const {
    const S_PagePoint a = UserToDisplay({x1, y1});
    const S_PagePoint b = UserToDisplay({x2, y2});
    // A turn can change which corner is leftmost or topmost, so the sides are sorted after
    // mapping, not before.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

S_PageExtent PageExtentOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page) {
    if (page == nullptr) {
        return {};
    }
    S_PageExtent extent{std::max(page->width, 0), std::max(page->height, 0)};
    if (TurnsOnItsSide(page->rotation)) {
        std::swap(extent.widthPt, extent.heightPt);
    }
    return extent;
}

double DevicePixels(double points, double dpi) {
    // Zero points give negative zero here, which still compares equal to 0.
    return std::ceil(points * dpi / kPointsPerInch - 1e-6);
}

} // namespace Vantrel::QST
