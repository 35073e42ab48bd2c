/*
 * Judges by characters and separator positions whether a text reads as a number or a d/m/y date.
 * ClassifyNumberText feeds its range one character at a time through ScanCharacter, which gathers
 * state in a NumberScan, and then checks where the last comma stands; ClassifySpaceGroupedNumber
 * takes out the blanks and passes the rest to it. ParseDateText and ClassifyDateText both start
 * from FindDateShape, one to get a calendar date, the other to tell the field order. The remaining
 * checks are single passes that compare the places of the last separators and the last digit.
 */
#include "convert/model/NumberRecognition.h"

#include "convert/model/ConversionOptions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace Vantrel::QST {

namespace {

constexpr char16_t kNoBreakSpace = u'\u00A0';
// Counts as a minus just as '-' does; IsMinus and AllowedInNumber have to agree on this.
constexpr char16_t kSoftHyphen = u'\u00AD';

constexpr bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
constexpr bool IsMinus(char16_t c) {
    return c == u'-' || c == kSoftHyphen;
}

// Letters as the tests need them: ASCII, Latin-1 and Latin Extended, Greek and Cyrillic.
constexpr bool IsLetter(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
        return true;
    }
    if (c >= u'\u00C0' && c <= u'\u024F') {
        // The multiplication and division signs lie inside this range but are not letters.
        return c != u'\u00D7' && c != u'\u00F7';
    }
    return (c >= u'\u0386' && c <= u'\u03FF') || (c >= u'\u0400' && c <= u'\u04FF');
}

// The part of [start, end) that lies inside a text of `size` characters.
std::pair<std::size_t, std::size_t>
ClampRange(std::int32_t start, std::int32_t end, std::size_t size) {
    // The result always has first <= last <= size, so callers can subtract and take a subspan.
    // Start 5 and end 3 in a text of 10 give the empty range {3, 3}.
    const auto first = static_cast<std::size_t>(std::max(start, 0));
    const auto last = std::min(static_cast<std::size_t>(std::max(end, 0)), size);
    return {std::min(first, last), last};
}

std::u16string_view Prefix(std::u16string_view text, std::int32_t count) {
    return text.substr(0,
                       static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, text.size())));
}

// Nothing after the index counts as only blanks, so a minus in last place is trailing. The
// no-break space is tested too because this looks ahead to characters ClassifyNumberText has not
// yet replaced.
bool OnlyBlanksAfter(std::span<const char16_t> range, std::size_t index) {
    return std::all_of(range.begin() + static_cast<std::ptrdiff_t>(index) + 1, range.end(),
                       [](char16_t c) { return c == u' ' || c == kNoBreakSpace; });
}

// A no-break space is refused here; callers replace it or test for it first.
bool AllowedInNumber(char16_t c) {
    switch (c) {
    case u' ':
    case u'%':
    case u',':
    case u'.':
    case u'-':
    case kSoftHyphen:
    case u'(':
    case u')':
        return true;
    default:
        return IsDigit(c) || CurrencySymbolKind(c) > 0;
    }
}

// The walk of ClassifyNumberText over its range.
struct NumberScan {
    bool seenDigit = false;
    bool seenPercent = false;
    bool seenOpen = false;
    bool seenClose = false;
    bool seenDot = false;
    bool trailingMinus = false;
    int digitCount = 0;
    // Positions here are relative to the range, not to the whole text; dotPosition means something
    // only once seenDot is set.
    std::optional<std::size_t> lastComma;
    std::size_t dotPosition = 0;
    // Starts as a well-formed number and drops to 2 at a misplaced separator; nothing raises it
    // again.
    int result = 1;
};

// One character; false when it makes the range no number.
bool ScanCharacter(NumberScan& scan,
                   std::span<const char16_t> range,
                   std::size_t i,
                   std::size_t absolute,
                   bool allowTrailingMinus,
                   NumberConventions conventions) {
    const char16_t c = range[i];
    if (!AllowedInNumber(c)) {
        return false;
    }
    const bool minus = IsMinus(c);
    const bool currency = CurrencySymbolKind(c) > 0;
    if (minus) {
        scan.trailingMinus = OnlyBlanksAfter(range, i);
    }
    // No digit or opening bracket may follow ")" or "%", which rejects "(5)6" and "5%5".
    if ((IsDigit(c) || c == u'(') && (scan.seenClose || scan.seenPercent)) {
        return false;
    }
    // A sign, currency symbol or "(" has to come before the digits and not inside a bracket, so
    // "5-3" and "(-5)" fail. Two exceptions follow: a currency symbol right after an opening
    // bracket at the very start of the text, as in "($5)", and a minus with only blanks behind it,
    // as in "5-", if the caller allows that.
    if ((minus || currency || c == u'(') && (scan.seenDigit || scan.seenOpen)) {
        const bool signAfterOpening = currency && absolute == 1 && scan.seenOpen && !scan.seenDigit;
        if (!signAfterOpening && !(allowTrailingMinus && scan.trailingMinus)) {
            return false;
        }
    }
    if (c == u'%') {
        scan.seenPercent = true;
    } else if (c == u'(') {
        scan.seenOpen = true;
    } else if (c == u')') {
        scan.seenClose = true;
    } else if (c == u'.') {
        // A second dot does not reject the text: "1.2.3" goes on with result 2. In the European
        // convention dots may repeat freely, as they separate groups.
        if (scan.seenDot && !conventions.europeanNumbers) {
            scan.result = 2;
        }
        scan.seenDot = true;
        scan.dotPosition = i;
    } else if (c == u',' && !conventions.europeanNumbers) {
        // Commas must stand four places apart. "1,234,567" has them at 1 and 5 and stays regular;
        // "1,23,456" has them at 1 and 4 and becomes 2.
        if (!scan.lastComma || i == *scan.lastComma + 4) {
            scan.lastComma = i;
        } else {
            scan.result = 2;
        }
    } else if (IsDigit(c)) {
        scan.seenDigit = true;
        ++scan.digitCount;
    }
    return true;
}

// "05" and "007" are text (codes, not quantities); "0" and "05.5" go on.
bool IsZeroPaddedCode(std::span<const char16_t> range) {
    // Only the first three characters are looked at, so "007.5" is taken for a code as well, while
    // "0.5" is not.
    if (range.size() < 2 || range[0] != u'0' || !IsDigit(range[1])) {
        return false;
    }
    return range.size() == 2 || IsDigit(range[2]);
}

// The characters after trailing blanks are cut.
std::u16string_view TrimTrailingBlanks(std::u16string_view text) {
    // Cuts plain blanks only; a no-break space at the end stays and counts towards the length.
    while (!text.empty() && text.back() == u' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The two "/" of a d/m/y text: after the first one or two characters and the next one or two.
struct DateShape {
    std::size_t first = 0;
    std::size_t second = 0;
};

std::optional<DateShape> FindDateShape(std::u16string_view text) {
    // From "1/2/06" to "12/12/2006". The lower bound also keeps the fixed indexes below in range:
    // the highest one read is 2 + 3 = 5.
    if (text.size() < 6 || text.size() > 10) {
        return std::nullopt;
    }
    DateShape shape;
    if (text[2] == u'/') {
        shape.first = 2;
    } else if (text[1] == u'/') {
        shape.first = 1;
    } else {
        return std::nullopt;
    }
    // The two-character field is tried before the one-character field. In "1/12/06" the first
    // slash is at 1 and the second is found at 4, which leaves a year of two characters.
    if (text[shape.first + 3] == u'/') {
        shape.second = shape.first + 3;
    } else if (text[shape.first + 2] == u'/') {
        shape.second = shape.first + 2;
    } else {
        return std::nullopt;
    }
    const std::size_t yearLength = text.size() - shape.second - 1;
    if (yearLength != 4 && yearLength != 2) {
        return std::nullopt;
    }
    return shape;
}

// The leading integer of a field, as the C library's text-to-integer conversion reads it:
// leading blanks and a sign skipped, digits up to the first other character, 0 without digits.
int LeadingInteger(std::u16string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+')) {
        negative = field[i] == u'-';
        ++i;
    }
    int value = 0;
    // Fields are at most four characters, so this cannot overflow.
    for (; i < field.size() && IsDigit(field[i]); ++i) {
        value = value * 10 + (field[i] - u'0');
    }
    return negative ? -value : value;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; ParseDateText tests that before it calls.
int DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Two-digit field value, or -1 when the field is not two characters long.
int TwoDigitField(std::u16string_view field) {
    return field.size() == 2 ? LeadingInteger(field) : -1;
}

} // namespace

NumberConventions NumberConventionsOf(const ConversionOptions& options) {
    return {.europeanNumbers = options.bEuropNumbers,
            .trailingMinuses = options.bTrailMinusesExcel};
}

// Zero means no currency symbol, which is what the callers here test for. The euro sign lies
// inside the range of the default branch, so its own case is what gives it 4 instead of 100.
int CurrencySymbolKind(char16_t c) {
    switch (c) {
    case u'$':
        return 1;
    case u'\u00A3':
        return 2;
    case u'\u00A5':
        return 3;
    case u'\u20AC':
        return 4;
    case u'\u00A4':
        return 10;
    case u'\u00A2':
        return 11;
    default:
        return c >= u'\u20A0' && c <= u'\u20B5' ? 100 : 0;
    }
}

// Returns 0 for no number, 1 for a regular one and 2 for one whose separators are irregular. The
// text is changed on the way: no-break spaces in the range become blanks, and those already
// replaced stay so even when a later character makes the result 0.
int ClassifyNumberText(std::int32_t start,
                       std::span<char16_t> text,
                       std::int32_t end,
                       bool allowTrailingMinus,
                       NumberConventions conventions) {
    const auto [first, last] = ClampRange(start, end, text.size());
    const std::span<char16_t> range = text.subspan(first, last - first);
    if (range.empty() || IsZeroPaddedCode(range)) {
        return 0;
    }
    NumberScan scan;
    for (std::size_t i = 0; i < range.size(); ++i) {
        // Has to happen before the scan, which would refuse the character.
        if (range[i] == kNoBreakSpace) {
            range[i] = u' ';
        }
        if (!ScanCharacter(scan, range, i, first + i, allowTrailingMinus, conventions)) {
            return 0;
        }
    }
    // At least one digit is needed, so "()" and "$" are no numbers. Sixteen digits fail without a
    // dot but pass with one.
    if (scan.digitCount == 0 || (scan.digitCount > 15 && !scan.seenDot)) {
        return 0;
    }
    // The last comma must have exactly three places between it and the dot, the closing bracket or
    // the end. "1,234.5" has its comma at 1 and its dot at 5 and passes; "(1,23)" has its comma at
    // 2 and its integer end at 5, not 6, and gives 2. A trailing minus or a comma in first place
    // skips the check.
    if (!conventions.europeanNumbers && !scan.trailingMinus && scan.lastComma &&
        *scan.lastComma > 0) {
        const std::size_t integerEnd =
            scan.seenDot ? scan.dotPosition : range.size() - (scan.seenClose ? 1 : 0);
        if (integerEnd != *scan.lastComma + 4) {
            return 2;
        }
    }
    return scan.result;
}

// Looks at the character set alone, not at order or digits: "(%" passes, and so does an empty
// text.
bool HasOnlyNumberCharacters(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char16_t c) { return c == kNoBreakSpace || AllowedInNumber(c); });
}

int ClassifySpaceGroupedNumber(std::u16string_view text,
                               std::int32_t count,
                               NumberConventions conventions) {
    const std::u16string_view used = Prefix(text, count);
    std::u16string compact;
    std::optional<std::size_t> lastBlank;
    std::optional<std::size_t> dot;
    std::optional<std::size_t> close;
    bool irregular = false;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const char16_t c = used[i];
        if (c == u' ') {
            // Blanks must be four apart, as in "1 234 567" with blanks at 1 and 5. A wrong
            // distance only lowers the result to 2 at the end.
            irregular = irregular || (lastBlank && i != *lastBlank + 4);
            lastBlank = i;
            continue;
        }
        if (c == u'.') {
            if (dot) {
                return 0;
            }
            dot = i;
        }
        if (c == u')' && !close) {
            close = i;
        }
        compact.push_back(c);
    }
    // A text without blanks gives 0 here, even if it is a number. The rest must classify as
    // exactly 1, so misplaced commas give 0 and not 2. ClassifyNumberText writes into its text,
    // which here is the local copy.
    if (!lastBlank || ClassifyNumberText(0, compact, static_cast<std::int32_t>(compact.size()),
                                         false, conventions) != 1) {
        return 0;
    }
    // The last group must end at the dot, the closing bracket or the end of the text. "(1 234)"
    // has its blank at 2 and its bracket at 6 and gives 1; "12 34" gives 2.
    const std::size_t end = close.value_or(used.size());
    const bool groupsEnd = *lastBlank + 4 == end || (dot && *lastBlank + 4 == *dot);
    return groupsEnd && !irregular ? 1 : 2;
}

bool IsGroupedNumber(std::u16string_view text, std::int32_t count) {
    const std::u16string_view used = Prefix(text, count);
    std::optional<std::size_t> lastDigit;
    std::optional<std::size_t> dot;
    std::optional<std::size_t> comma;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const char16_t c = used[i];
        if (IsLetter(c)) {
            return false;
        }
        if (c == u'.') {
            // A dot in first place does not count against a later one, so ".5.3" goes on while
            // "1.5.3" fails.
            if (dot && *dot > 0) {
                return false;
            }
            dot = i;
        } else if (c == u',') {
            comma = i;
        } else if (IsDigit(c)) {
            lastDigit = i;
        }
    }
    if (!lastDigit) {
        return false;
    }
    const bool noComma = !comma || *comma == 0;
    // Only the last comma is compared. With a dot it must stand four places before it, as in
    // "1,234.5"; without one the last digit must be three places after it, as in "1,234". A comma
    // in first place is ignored.
    if (dot) {
        return *dot == 0 || noComma || *dot == *comma + 4;
    }
    return noComma || *lastDigit == *comma + 3;
}

bool HasDecimalSeparator(std::int32_t end,
                         std::u16string_view text,
                         std::int32_t start,
                         NumberConventions conventions) {
    const auto [first, last] = ClampRange(start, end, text.size());
    const std::u16string_view range = text.substr(first, last - first);
    const char16_t separator = conventions.europeanNumbers ? u',' : u'.';
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < range.size(); ++i) {
        const char16_t c = range[i];
        // Unless trailing minuses are allowed, a minus is accepted only at index 0 or 1 and not at
        // the end: "-1.5" goes on, "1.5-" fails.
        if (IsMinus(c) && !conventions.trailingMinuses) {
            const bool trailing = std::all_of(range.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                              range.end(), [](char16_t d) { return d == u' '; });
            if (i > 1 || trailing) {
                return false;
            }
        }
        if (c == separator) {
            // A second separator means it does not mark decimals, so "1.234.567" fails. One at
            // index 0 is not held against a later one.
            if (found && *found > 0) {
                return false;
            }
            found = i;
        }
    }
    return found.has_value();
}

int ParseDateText(std::u16string_view text, std::int32_t count, SimpleDate& out) {
    const std::u16string_view used = TrimTrailingBlanks(Prefix(text, count));
    const auto shape = FindDateShape(used);
    if (!shape) {
        return 0;
    }
    const int day = LeadingInteger(used.substr(0, shape->first));
    const int month =
        LeadingInteger(used.substr(shape->first + 1, shape->second - shape->first - 1));
    std::u16string year(used.substr(shape->second + 1));
    // Two-digit years are placed in the 2000s: "31/12/06" is read as 2006.
    if (year.size() == 2) {
        year.insert(0, u"20");
    }
    const int yearValue = LeadingInteger(year);
    // The month test has to come before DaysInMonth, which uses the month as an index. `out` is
    // written only after the whole date has passed.
    if (month < 1 || month > 12 || yearValue < 1900 || day < 1 ||
        day > DaysInMonth(yearValue, month)) {
        return 0;
    }
    out = SimpleDate{.year = yearValue, .month = month, .day = day};
    return 1;
}

int ClassifyDateText(std::int32_t count, std::u16string_view text, std::uint8_t& yearLength) {
    const std::u16string_view used = TrimTrailingBlanks(Prefix(text, count));
    const auto shape = FindDateShape(used);
    if (!shape) {
        return 0;
    }
    // Stricter than ParseDateText, which reads leading integers: here anything but a digit between
    // the slashes gives 0.
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (i != shape->first && i != shape->second && !IsDigit(used[i])) {
            return 0;
        }
    }
    int result = 1;
    // A one-character field yields -1 and so passes both limits, as a single digit fits a day and
    // a month alike.
    const int firstField = TwoDigitField(used.substr(0, shape->first));
    if (firstField > 31) {
        return 0;
    }
    if (firstField > 12) {
        result = 3;
    }
    const int secondField =
        TwoDigitField(used.substr(shape->first + 1, shape->second - shape->first - 1));
    if (secondField > 31) {
        return 0;
    }
    // A field above 12 cannot be a month, which settles the order: "25/06/2006" gives 3 and
    // "06/25/2006" gives 2, while "05/06/2006" leaves it open and gives 1.
    if (secondField > 12) {
        return 2;
    }
    // yearLength is written for result 3 only, 4 for "25/06/2006" and 2 for "25/06/06"; otherwise
    // the caller's value stays.
    if (result == 3) {
        yearLength = static_cast<std::uint8_t>(used.size() - shape->second - 1);
    }
    return result;
}

// Dots are read as group separators and the comma as the decimal sign. The result is 2 when dots
// group the digits, 1 when no grouping dot is present and 0 when the text does not fit.
int ClassifyEuropeanNumber(std::u16string_view text, std::int32_t count) {
    const std::u16string_view used = Prefix(text, count);
    std::optional<std::size_t> lastDot;
    std::optional<std::size_t> comma;
    std::optional<std::size_t> lastDigit;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const char16_t c = used[i];
        if (IsLetter(c)) {
            return 0;
        }
        if (c == u'.') {
            lastDot = i;
        } else if (c == u',') {
            if (comma && *comma > 0) {
                return 0;
            }
            comma = i;
        } else if (IsDigit(c)) {
            lastDigit = i;
        }
    }
    if (!lastDigit) {
        return 0;
    }
    const bool noDot = !lastDot || *lastDot == 0;
    if (!comma) {
        if (noDot) {
            return 1;
        }
        // Without a comma a dot must be followed by a full group: "1.234" has its dot at 1 and its
        // last digit at 4 and gives 2, while "1.5" gives 0.
        return *lastDigit == *lastDot + 3 ? 2 : 0;
    }
    if (*comma == 0) {
        return lastDot && *lastDot > 0 ? 2 : 1;
    }
    if (noDot) {
        return 1;
    }
    // The group before the comma must be full: "1.234,5" has its dot at 1 and its comma at 5 and
    // gives 2; "1.23,4" gives 0.
    return *lastDot + 4 == *comma ? 2 : 0;
}

bool HasDecimalComma(std::u16string_view text, std::int32_t count) {
    const std::u16string_view used = Prefix(text, count);
    bool dot = false;
    bool oddCommas = false;
    std::optional<std::size_t> lastComma;
    std::optional<std::size_t> lastDigit;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const char16_t c = used[i];
        if (IsLetter(c)) {
            return false;
        }
        if (c == u'.') {
            dot = true;
        } else if (c == u',') {
            // Only the parity of the commas is kept, so "1,2,3" with two commas fails the final
            // test.
            oddCommas = !oddCommas;
            lastComma = i;
        } else if (IsDigit(c)) {
            lastDigit = i;
        }
    }
    // Three places after the last comma look like a thousands group, so "1,234" is refused while
    // "1,5" and "1,2345" pass.
    const bool thousandsGroup = lastDigit && lastComma && *lastDigit == *lastComma + 3;
    return lastDigit.has_value() && !thousandsGroup && !dot && oddCommas;
}

} // namespace Vantrel::QST
