#pragma once

#include <QRect>

class QWidget;

// The screen's resolution as start-up read it: horizontal pixels per logical inch, and the
// factor 96 / dpi by which fonts that windows make themselves are scaled. 96 and 1.0 until
// start-up sets them. Written once on the user-interface thread before the event loop runs.
namespace Vantrel::QST {

[[nodiscard]] int ScreenDpi();
[[nodiscard]] double DpiScale();
// Sets both from the dpi (a value below 1 counts as 96).
void SetScreenDpi(int dpi);

} // namespace Vantrel::QST

namespace Vantrel::QST {

// The rectangle a window gets when it is scaled for the dpi: at 96 unchanged; at 120 the
// width by 0.855, the height by 0.88 and the position by 0.857 and 0.88; at any other dpi all
// by 96 / dpi. Changes are floored. With `inParent` the position scales with the factors
// (parent coordinates); without, the window keeps its centre. Pure.
[[nodiscard]] QRect ScaleRectForDpi(const QRect& window,
                                    int dpi,
                                    bool inParent,
                                    bool scaleWidth,
                                    bool scaleHeight,
                                    bool scalePosition);

// Scales the window for the screen's dpi as read at start-up (ScaleRectForDpi in its parent's
// coordinates when it has a parent); false for a null window.
bool ScaleWindowForDpi(QWidget* window, bool scaleWidth, bool scaleHeight, bool scalePosition);

// Gives the window the width (its own when not positive) and the height at its place.
bool SetWindowWidthHeight(QWidget* window, int width, int height);

} // namespace Vantrel::QST
