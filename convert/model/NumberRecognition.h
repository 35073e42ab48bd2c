#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Vantrel::QST {

struct ConversionOptions;

// Small, pure tests that decide whether a run of text reads as a number or a date: for the glyph
// sink, the layout analysis and the spreadsheet, document and text writers. UTF-16 text, ranges
// by index (end exclusive) or by count; ranges beyond the text are cut to it. Nothing is kept
// between calls; only ClassifyNumberText writes to its text (a no-break space becomes a blank).
// Any thread, as long as the text is not shared.

// The two options the tests read, passed in so the tests stay pure.
struct NumberConventions {
    // bEuropNumbers: "," is the decimal separator and "." groups thousands (grouping untested).
    bool europeanNumbers = false;
    // bTrailMinusesExcel: a minus sign after the digits is accepted where a caller asks.
    bool trailingMinuses = false;
};
[[nodiscard]] NumberConventions NumberConventionsOf(const ConversionOptions& options);

// Currency sign codes: "$" 1, U+00A3 2, U+00A5 3, U+20AC 4, U+00A4 10, U+00A2 11, the rest of
// U+20A0..U+20B5 100, anything else 0.
[[nodiscard]] int CurrencySymbolKind(char16_t c);

// The characters start..end of the text: 0 not a number, 1 a number, 2 a number whose grouping
// or decimal point is irregular (layout counts only 1). Writes a blank over each no-break space
// of the range.
[[nodiscard]] int ClassifyNumberText(std::int32_t start,
                                     std::span<char16_t> text,
                                     std::int32_t end,
                                     bool allowTrailingMinus,
                                     NumberConventions conventions);

// False when some character of the text never stands in a number, so that ClassifyNumberText
// gives 0 for any range that holds it; a cheap first test that reads the text without changing it.
[[nodiscard]] bool HasOnlyNumberCharacters(std::u16string_view text);

// Numbers whose thousands are separated by blanks: 0 none, 1 regular, 2 irregular grouping.
[[nodiscard]] int ClassifySpaceGroupedNumber(std::u16string_view text,
                                             std::int32_t count,
                                             NumberConventions conventions);

// Digits with "," thousands groups and an optional "." decimal point.
[[nodiscard]] bool IsGroupedNumber(std::u16string_view text, std::int32_t count);

// The characters start..end hold a decimal separator ("," with europeanNumbers, else ".") and
// their minus signs stand where allowed.
[[nodiscard]] bool HasDecimalSeparator(std::int32_t end,
                                       std::u16string_view text,
                                       std::int32_t start,
                                       NumberConventions conventions);

// A calendar date read as day/month/year.
struct SimpleDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const SimpleDate&, const SimpleDate&) = default;
};

// 1 and `out` set when the first count characters (trailing blanks ignored) are a day/month/year
// date that exists in the calendar from 1900 on; else 0 and `out` untouched.
[[nodiscard]] int ParseDateText(std::u16string_view text, std::int32_t count, SimpleDate& out);

// The date shape of the first count characters: 0 no date, 1 both leading fields can be a month,
// 2 the second field exceeds 12, 3 the first field exceeds 12 (yearLength then receives the
// number of characters after the second "/").
[[nodiscard]] int
ClassifyDateText(std::int32_t count, std::u16string_view text, std::uint8_t& yearLength);

// European number shape: 0 none, 1 a decimal comma or no separator, 2 dots grouping thousands.
[[nodiscard]] int ClassifyEuropeanNumber(std::u16string_view text, std::int32_t count);

// The text reads as a number whose comma is the decimal separator.
[[nodiscard]] bool HasDecimalComma(std::u16string_view text, std::int32_t count);

} // namespace Vantrel::QST
