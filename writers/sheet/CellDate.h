#pragma once

#include "convert/model/NumberRecognition.h"

#include <optional>
#include <string_view>

namespace Vantrel::QST {

// A cell text read as a calendar date: the date and the order its fields were written in.
struct S_CellDate {
    SimpleDate date;
    bool monthFirst = false; // written month/day/year (its second field passes 12)
};

// The date a cell text spells with "/" separators: day/month/year, or month/day/year when the
// second field cannot be a month. Only dates that exist in the calendar from 1900 on (days per
// month, leap years); anything else is no date.
[[nodiscard]] std::optional<S_CellDate> ReadCellDate(std::u16string_view text);

// The workbook day number of a date: days since 30 December 1899, counting the 29 February 1900
// that workbooks count (so 1 March 1900 is 61 and 1 January 1900 is 1).
[[nodiscard]] double WorkbookDaySerial(const SimpleDate& date);

// The date of a workbook day number (the inverse of WorkbookDaySerial; the fraction of a day
// is dropped). Day numbers below 1 give 1 January 1900.
[[nodiscard]] SimpleDate DateFromWorkbookSerial(double serial);

// The ISO form "YYYY-MM-DD" of a date.
[[nodiscard]] std::string IsoDateText(const SimpleDate& date);

} // namespace Vantrel::QST
