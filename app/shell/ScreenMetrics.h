#pragma once

// The screen's resolution as start-up read it: horizontal pixels per logical inch, and the
// factor 96 / dpi by which fonts that windows make themselves are scaled. 96 and 1.0 until
// start-up sets them. Written once on the user-interface thread before the event loop runs.
namespace Vantrel::QST {

[[nodiscard]] int ScreenDpi();
[[nodiscard]] double DpiScale();
// Sets both from the dpi (a value below 1 counts as 96).
void SetScreenDpi(int dpi);

} // namespace Vantrel::QST
