#pragma once

#include "convert/model/NumberRecognition.h"

#include <string>
#include <string_view>

namespace Vantrel::QST {

// The number format that a file-written cell gets from its text, as a workbook format string:
// "" none (General), "@" text, else a format such as "0.00", "#,##0", "0.0%", "$#,##0.00".
// A column typed as text (`columnType` neither empty nor "D") and a text that does not read as a
// number give "@"; a leading-zero code such as 007 stays text. For a number, a soft hyphen in
// `text` becomes "-" and the signs $, £, ¥ and € are removed from it (the caller writes the
// changed text), and the sign chooses a currency format. `text` is otherwise unchanged.
[[nodiscard]] std::u16string FileCellNumberFormat(std::u16string& text,
                                                  std::u16string_view columnType,
                                                  NumberConventions conventions);

// The fraction a percent text stands for, printed with two more decimals than `percentFormat`
// shows ("0.0%" gives three): "12.5%" with "0.0%" gives "0.125", "(3.5%)" gives "-0.035".
// Blanks, ")" and grouping commas are dropped and "(" reads as "-"; the number is read in the C
// locale.
[[nodiscard]] std::u16string PercentTextToFraction(std::u16string_view percentFormat,
                                                   std::u16string_view text);

// The number a number text holds, read in the C locale: currency signs, blanks, ")" and ","
// are dropped, "(" reads as "-", and reading stops at the first character that cannot go on
// (a "%"). 0 when nothing can be read.
[[nodiscard]] double NumberTextValue(std::u16string_view text);

} // namespace Vantrel::QST
