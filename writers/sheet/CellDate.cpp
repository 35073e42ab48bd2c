#include "writers/sheet/CellDate.h"

#include <array>
#include <cstdio>
#include <string>

namespace Vantrel::QST {

namespace {

// Days from 1 January 1970 (proleptic Gregorian calendar), by the usual era arithmetic.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

std::optional<S_CellDate> ReadCellDate(std::u16string_view text) {
    std::uint8_t yearLength = 0;
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), 64));
    const int shape = ClassifyDateText(count, text, yearLength);
    if (shape == 0) {
        return std::nullopt;
    }
    S_CellDate result;
    if (shape == 2) {
        // Month first: swap the two leading fields and read it day first.
        const std::size_t first = text.find(u'/');
        const std::size_t second = text.find(u'/', first + 1);
        std::u16string swapped(text.substr(first + 1, second - first - 1));
        swapped += u'/';
        swapped += text.substr(0, first);
        swapped += text.substr(second);
        result.monthFirst = true;
        if (ParseDateText(swapped, static_cast<std::int32_t>(swapped.size()), result.date) != 1) {
            return std::nullopt;
        }
        return result;
    }
    if (ParseDateText(text, count, result.date) != 1) {
        return std::nullopt;
    }
    return result;
}

double WorkbookDaySerial(const SimpleDate& date) {
    const std::int64_t days =
        DaysFromCivil(date.year, date.month, date.day) - DaysFromCivil(1899, 12, 30);
    // Workbooks count a 29 February 1900 that never was: the days before March 1900 are one
    // lower than the plain count from 30 December 1899.
    return static_cast<double>(days < 61 ? days - 1 : days);
}

std::string IsoDateText(const SimpleDate& date) {
    std::array<char, 32> buffer{};
    const int written = std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d", date.year,
                                      date.month, date.day);
    return std::string(buffer.data(), static_cast<std::size_t>(std::max(written, 0)));
}

} // namespace Vantrel::QST
