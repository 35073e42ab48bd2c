#include "app/shell/ScreenMetrics.h"

namespace Vantrel::QST {

namespace {

// The product's process-wide screen values.
int screenDpi = 96;
double dpiScale = 1.0;

} // namespace

int ScreenDpi() {
    return screenDpi;
}

double DpiScale() {
    return dpiScale;
}

void SetScreenDpi(int dpi) {
    screenDpi = dpi >= 1 ? dpi : 96;
    dpiScale = 96.0 / screenDpi;
}

} // namespace Vantrel::QST
