/*
 * Chooses the workbook format string for a cell text and turns number or percent texts into
 * values. For a format, a copy of the text must first classify as a number; ReadNumberShape then
 * gathers the separators, digits and signs while it rewrites the caller's text, and that shape
 * leads to a plain, percent or currency format. For a value, NarrowNumberBuffer strips the text to
 * bytes and LeadingNumber parses them. Nothing is kept between calls.
 */
#include "writers/sheet/CellNumberFormat.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

constexpr char16_t kSoftHyphen = u'\u00AD';

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// What the format decision reads of a number text.
struct S_NumberShape {
    bool dot = false;
    bool comma = false;
    bool percent = false;
    std::int32_t digits = 0;
    std::int32_t decimals = 0; // digits after the first "."
    int currency = 0;          // the last currency sign's kind
};

// Reads the shape and rewrites the text: a soft hyphen becomes "-", the signs of kinds 1 to 4
// are removed.
S_NumberShape ReadNumberShape(std::u16string& text) {
    S_NumberShape shape;
    std::u16string kept;
    kept.reserve(text.size());
    for (char16_t c : text) {
        const int kind = CurrencySymbolKind(c);
        if (kind != 0) {
            shape.currency = kind;
        }
        if (c == u'.') {
            shape.dot = true;
        } else if (c == u',') {
            shape.comma = true;
        } else if (c == u'%') {
            shape.percent = true;
        } else if (IsDigit(c)) {
            ++shape.digits;
            shape.decimals += shape.dot ? 1 : 0;
        }
        // A sign of another kind is still recorded but stays in the text, because CurrencyFormat
        // has no format for it and answers "@".
        if (kind >= 1 && kind <= 4) {
            continue;
        }
        kept += c == kSoftHyphen ? u'-' : c;
    }
    text = std::move(kept);
    return shape;
}

std::u16string Zeros(std::int32_t count) {
    return std::u16string(static_cast<std::size_t>(std::max(count, 0)), u'0');
}

std::u16string PlainNumberFormat(const std::u16string& text, const S_NumberShape& shape) {
    const std::size_t first = text.find_first_not_of(u' ');
    // A leading zero with more digits is a code, so "007" gives "@" and keeps its zeros. With a
    // dot, as in "0.5", it gets no format. A lone "0" has one digit and goes on to "0".
    if (first != std::u16string::npos && text[first] == u'0' && shape.digits > 1) {
        return shape.dot ? u"" : u"@";
    }
    if (!shape.dot) {
        return shape.comma ? u"#,##0" : u"0";
    }
    // "1,250.75" gives "#,##0.00". No digit after the dot, or more than three, falls through to no
    // format.
    if (shape.decimals >= 1 && shape.decimals <= 3) {
        return (shape.comma ? u"#,##0." : u"0.") + Zeros(shape.decimals);
    }
    return u"";
}

std::u16string CurrencyFormat(int kind, bool decimals) {
    static constexpr std::array<char16_t, 4> kSigns = {u'$', u'\u00A3', u'\u00A5', u'\u20AC'};
    // The range check also guards the table index below, which is kind - 1.
    if (kind < 1 || kind > 4) {
        return u"@";
    }
    std::u16string format(1, kSigns[static_cast<std::size_t>(kind - 1)]);
    format += decimals ? u"#,##0.00" : u"#,##0";
    return format;
}

// An opening bracket becomes the minus sign and the closing one vanishes, so "(3.5%)" becomes
// "-3.5%"; the "%" stays and ends the parse in LeadingNumber.
std::string NarrowNumberBuffer(std::u16string_view text, bool dropComma) {
    std::string buffer;
    buffer.reserve(text.size());
    for (char16_t c : text) {
        if (CurrencySymbolKind(c) > 0 || c == u' ' || c == u')' || (dropComma && c == u',')) {
            continue;
        }
        buffer += c == u'(' ? '-' : static_cast<char>(c & 0xFF);
    }
    return buffer;
}

// The number at the start of `buffer` (C locale); a leading "+" is passed over.
double LeadingNumber(const std::string& buffer) {
    const char* begin = buffer.data();
    const char* end = begin + buffer.size();
    // std::from_chars accepts a leading "-" but not a "+".
    if (begin != end && *begin == '+') {
        ++begin;
    }
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // A number out of range for a double also gives 0, just like a text without a number.
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace

std::u16string FileCellNumberFormat(std::u16string& text,
                                    std::u16string_view columnType,
                                    NumberConventions conventions) {
    if (text.empty()) {
        return u"";
    }
    if (!columnType.empty() && columnType != u"D") {
        return u"@";
    }
    // ClassifyNumberText takes a writable span, so it gets a copy. The returns up to this check
    // leave the caller's text as it was; those after ReadNumberShape, even with "@", come with the
    // rewritten text.
    std::u16string probe = text;
    std::span<char16_t> units(probe.data(), probe.size());
    if (ClassifyNumberText(0, units, static_cast<std::int32_t>(probe.size()), false, conventions) !=
        1) {
        return u"@";
    }
    const S_NumberShape shape = ReadNumberShape(text);
    if (!shape.percent && shape.currency == 0) {
        return PlainNumberFormat(text, shape);
    }
    std::u16string format = u"0%";
    if (shape.percent && shape.dot && shape.decimals > 0) {
        // "12.5%" gives "0.0%"; more than seven decimals are shown as seven.
        format = u"0." + Zeros(std::min(shape.decimals, 7)) + u"%";
    }
    // A currency sign overrides a percent sign, so a text with both gets the currency format.
    if (shape.currency != 0) {
        format = CurrencyFormat(shape.currency, shape.dot);
    }
    return format;
}

std::u16string PercentTextToFraction(std::u16string_view percentFormat, std::u16string_view text) {
    static constexpr std::array<std::u16string_view, 7> kFormats = {
        u"0%", u"0.0%", u"0.00%", u"0.000%", u"0.0000%", u"0.00000%", u"0.000000%"};
    // Two more than the seven decimals FileCellNumberFormat can produce, a format the table does
    // not list; an unknown format gets 9 as well.
    int decimals = 9;
    for (std::size_t i = 0; i < kFormats.size(); ++i) {
        if (percentFormat == kFormats[i]) {
            // Index i is also the number of decimals shown, and dividing by 100 moves the point
            // two places: "0.0%" has index 1 and gives 3.
            decimals = static_cast<int>(i) + 2;
        }
    }
    // Grouping commas are dropped too, so that 1,250% reads as 12.5.
    const double value = LeadingNumber(NarrowNumberBuffer(text, true)) / 100.0;
    // Fixed notation of the largest double needs 309 digits before the point, so sign, point and 9
    // decimals still fit.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    std::u16string out;
    for (const char* c = buffer.data(); result.ec == std::errc() && c < result.ptr; ++c) {
        out += static_cast<char16_t>(*c);
    }
    return out;
}

// A percent is not divided here: "12.5%" gives 12.5, where PercentTextToFraction gives 0.125.
double NumberTextValue(std::u16string_view text) {
    return LeadingNumber(NarrowNumberBuffer(text, true));
}

} // namespace Vantrel::QST
