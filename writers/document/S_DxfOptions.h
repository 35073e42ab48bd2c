#pragma once

#include <cstdint>

namespace Vantrel::QST {

// The drawing options of a DXF conversion: where the page's bottom-left corner lands, the
// scale and the drawing unit, and how lines are written. A plain value.
struct S_DxfOptions {
    double insertionX = 0.0; // drawing units
    double insertionY = 0.0;
    double scale = 1.0;          // kAcadScaleRange; values outside are taken at the nearer end
    bool unitsMM = true;         // millimetres, else inches
    bool zeroWidthLines = false; // every polyline gets the constant width 0
    bool mergeSegments = false;  // touching segments chain whatever their drawing order
};

// Drawing units per point: 25.4 / 72 for millimetres, 1 / 72 for inches, times the scale.
[[nodiscard]] double DxfUnitFactor(const S_DxfOptions& options);

// Where page positions (points, y down from the page's top) land in the drawing (y up).
struct S_DxfPlacement {
    double unitFactor = 25.4 / 72.0;
    double insertionX = 0.0;
    double insertionY = 0.0;
    double pageHeightPt = 0.0;

    [[nodiscard]] double X(double xPt) const { return xPt * unitFactor + insertionX; }
    [[nodiscard]] double Y(double yPt) const {
        return (pageHeightPt - yPt) * unitFactor + insertionY;
    }
};

[[nodiscard]] S_DxfPlacement MakeDxfPlacement(const S_DxfOptions& options, double pageHeightPt);

} // namespace Vantrel::QST
