#include "writers/sheet/CellDate.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// The civil date of a day count from 1 January 1970.
SimpleDate CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return SimpleDate{.year = static_cast<int>(year),
                      .month = static_cast<int>(month),
                      .day = static_cast<int>(day)};
}

} // namespace

SimpleDate DateFromWorkbookSerial(double serial) {
    // Day numbers past year 9999 are not dates a text could have given.
    const double whole = std::floor(std::clamp(serial, 1.0, 2958465.0));
    auto days = static_cast<std::int64_t>(whole);
    if (days < 61) {
        ++days; // before the 29 February 1900 that workbooks count
    }
    return CivilFromDays(days + DaysFromCivil(1899, 12, 30));
}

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
