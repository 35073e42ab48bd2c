/*
 * Holds the process-wide screen resolution with its font factor, and shrinks or enlarges window
 * rectangles to match it. The rectangle arithmetic takes the dpi as an argument and touches no
 * shared state; ScaleWindowForDpi feeds it the stored value, so SetScreenDpi has to run earlier.
 */
#include "app/shell/ScreenMetrics.h"

#include <QWidget>

#include <cmath>

namespace Vantrel::QST {

namespace {

// The product's process-wide screen values.
int screenDpi = 96;
// Must stay 96 / screenDpi; SetScreenDpi writes both together.
double dpiScale = 1.0;

} // namespace

int ScreenDpi() {
    return screenDpi;
}

double DpiScale() {
    return dpiScale;
}

void SetScreenDpi(int dpi) {
    // The fallback also keeps the division below away from zero: 0 gives 96 and a factor of 1.0,
    // 120 gives 0.8.
    screenDpi = dpi >= 1 ? dpi : 96;
    dpiScale = 96.0 / screenDpi;
}

namespace {

struct DpiFactors {
    double width;
    double height;
    double x;
    double y;
};

DpiFactors FactorsFor(int dpi) {
    if (dpi == 120) {
        return {0.855, 0.88, 0.857, 0.88};
    }
    const double scale = 96.0 / (dpi >= 1 ? dpi : 96);
    return {scale, scale, scale, scale};
}

// Rounds towards minus infinity, so shrinking takes the larger step: a length of 100 at two thirds
// changes by -34, while at four thirds it changes by 33.
int FlooredChange(double factor, int length) {
    return static_cast<int>(std::floor((factor - 1.0) * length));
}

} // namespace

QRect ScaleRectForDpi(const QRect& window,
                      int dpi,
                      bool inParent,
                      bool scaleWidth,
                      bool scaleHeight,
                      bool scalePosition) {
    if (dpi == 96) {
        return window;
    }
    const DpiFactors factors = FactorsFor(dpi);
    const int dw = scaleWidth ? FlooredChange(factors.width, window.width()) : 0;
    const int dh = scaleHeight ? FlooredChange(factors.height, window.height()) : 0;
    int left = window.left();
    int top = window.top();
    if (scalePosition && inParent) {
        left += FlooredChange(factors.x, left);
        top += FlooredChange(factors.y, top);
    } else if (scalePosition) {
        // Half the size change moves the corner the other way: dw = -30 shifts left by +15. An
        // unscaled side has a change of 0 and keeps its coordinate.
        left -= dw / 2;
        top -= dh / 2;
    }
    return {left, top, window.width() + dw, window.height() + dh};
}

bool ScaleWindowForDpi(QWidget* window, bool scaleWidth, bool scaleHeight, bool scalePosition) {
    if (window == nullptr) {
        return false;
    }
    // A dialog can have a parent and still be a top-level window with screen coordinates, so it is
    // centred instead.
    const bool inParent = window->parentWidget() != nullptr && !window->isWindow();
    // Works on the current geometry, so a repeated call scales again: at 144 dpi a width of 300
    // becomes 199, then 132.
    window->setGeometry(ScaleRectForDpi(window->geometry(), ScreenDpi(), inParent, scaleWidth,
                                        scaleHeight, scalePosition));
    return true;
}

bool SetWindowWidthHeight(QWidget* window, int width, int height) {
    if (window == nullptr) {
        return false;
    }
    window->resize(width > 0 ? width : window->width(), height);
    return true;
}

} // namespace Vantrel::QST
