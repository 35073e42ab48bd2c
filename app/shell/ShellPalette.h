#pragma once

#include <QColor>

// The one dark palette the viewer's bars share (menu bar, toolbar, footer, tab strip).
namespace Vantrel::QST::ShellPalette {

inline const QColor kBarBackground{89, 88, 83};
inline const QColor kHoverFill{50, 50, 45};
inline const QColor kLightText{223, 219, 210};
// The document area behind the tabs: a vertical gradient between these.
inline const QColor kClientTop{0x38, 0xB7, 0xEA};
inline const QColor kClientBottom{0x8D, 0xCD, 0xF3};

} // namespace Vantrel::QST::ShellPalette
