#pragma once

#include <array>

class QComboBox;

namespace Vantrel::QST {

// The 14 standard PDF font names in the order of their standard font numbers, as the header
// and footer dialog and the text stamp panel list them.
inline constexpr std::array<const char*, 14> kStandardFontNames{
    "Courier",    "CourierBold",   "CourierBoldOblique",   "CourierOblique",
    "Helvetica",  "HelveticaBold", "HelveticaBoldOblique", "HelveticaOblique",
    "TimesRoman", "TimesBold",     "TimesItalic",          "TimesBoldItalic",
    "Symbol",     "ZapfDingbats"};

// Fills the box with the names and selects Helvetica.
void FillStandardFontCombo(QComboBox& box);

} // namespace Vantrel::QST
