/*
 * Holds a workbook in memory and reads typed text into numbers, dates or text much as a
 * spreadsheet does. Most calls work on the current sheet, which SelectSheet and AddSheetAfter
 * choose; cells are reached through Cell, which refuses positions outside the sheet. SetValue
 * keeps the text as typed, asks ReadTypedValue for its meaning and fills in a number format only
 * where the cell has none, so a format set earlier wins. Widths are derived from that stored text.
 * Fonts for parts of a text must be set after the value and the whole-cell font, since both clear
 * them.
 */
#include "platform/office/ExcelWorkbookModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Vantrel::Platform::Office {

namespace {

constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kMaxFormatUnits = 255;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Folds A to Z only, so sheet names that differ in the case of an accented letter count as
// different.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameNameCaseless(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

// Cuts to at most `units` UTF-16 units without splitting a surrogate pair.
std::u16string CutUnits(std::u16string text, std::size_t units) {
    if (text.size() <= units) {
        return text;
    }
    std::size_t end = units;
    // A high surrogate as the last kept unit would lose its partner, so it is dropped too and the
    // result is one unit shorter than `units`.
    if (end > 0 && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) {
        --end;
    }
    text.resize(end);
    return text;
}

// Rows and columns count from 1, and both maxima are still inside.
bool InSheet(std::int32_t row, std::int32_t column) {
    return row >= 1 && row <= ExcelWorkbookModel::kMaxRows && column >= 1 &&
           column <= ExcelWorkbookModel::kMaxColumns;
}

// Days since 30 December 1899 as a workbook counts them (with its 29 February 1900).
std::optional<double> DaySerial(int year, int month, int day) {
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return std::nullopt;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int length = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    // 29 February 1900 is refused here, as 1900 is no leap year by the rule above; serial 60 is
    // therefore never returned.
    if (day > length) {
        return std::nullopt;
    }
    // Days from civil (proleptic Gregorian), then shifted to the workbook epoch.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = static_cast<long>(era) * 146097 + doe - 719468; // 1970-01-01 = 0
    double serial = static_cast<double>(days + 25569);                // 1970-01-01 = 25569
    // 1 March 1900 comes out as 61 and stays so, while 28 February comes out as 60 and becomes 59.
    // In the same way 1 January 1900 moves from 2 to 1.
    if (serial < 61) {
        serial -= 1; // before the workbook's 29 February 1900
    }
    return serial;
}

// Reads a run of digits; false without one. At most 9 digits.
bool ReadField(std::u16string_view text, std::size_t& at, int& value) {
    const std::size_t start = at;
    value = 0;
    // The nine-digit bound keeps the value within an int; a longer run leaves digits behind, on
    // which the callers' next check fails.
    while (at < text.size() && IsDigit(text[at]) && at - start < 9) {
        value = value * 10 + (text[at] - u'0');
        ++at;
    }
    return at > start;
}

// Takes number/number/year with nothing before or after. The range checks on day and month are
// left to DaySerial.
std::optional<TypedValue> ReadDate(std::u16string_view text) {
    std::size_t at = 0;
    int a = 0;
    int b = 0;
    int year = 0;
    if (!ReadField(text, at, a) || at >= text.size() || text[at] != u'/') {
        return std::nullopt;
    }
    ++at;
    if (!ReadField(text, at, b) || at >= text.size() || text[at] != u'/') {
        return std::nullopt;
    }
    ++at;
    const std::size_t yearStart = at;
    if (!ReadField(text, at, year) || at != text.size()) {
        return std::nullopt;
    }
    // The digits are counted, not the value: 29 becomes 2029 and 30 becomes 1930, while a year of
    // one or three digits is refused.
    if (at - yearStart == 2) {
        year += year < 30 ? 2000 : 1900;
    } else if (at - yearStart != 4) {
        return std::nullopt;
    }
    // Day first is the rule, so 03/04/2024 is 3 April. Only a second field above 12, as in
    // 12/25/2023, makes the first one the month, and the format returned keeps the order that was
    // typed.
    const bool monthFirst = b > 12;
    const auto serial = monthFirst ? DaySerial(year, a, b) : DaySerial(year, b, a);
    if (!serial) {
        return std::nullopt;
    }
    return TypedValue{ExcelValueKind::Date, *serial, monthFirst ? u"mm/dd/yyyy" : u"dd/mm/yyyy"};
}

bool IsCurrencySign(char16_t c) {
    return c == u'$' || c == u'\u00A3' || c == u'\u00A5' || c == u'\u20AC';
}

// Walks once through the text: opening parenthesis, sign and currency, digits with commas,
// decimals, percent, closing parenthesis. Anything left over means it is not a number, and the
// caller goes on to try a date or keeps the text.
std::optional<TypedValue> ReadNumber(std::u16string_view text) {
    std::size_t at = 0;
    bool negative = false;
    bool parentheses = false;
    // Lets the sign and the currency stand in either order, so -$5 and $-5 are read alike. A
    // second currency sign ends the loop and then fails for want of digits.
    const auto skipSignsAndCurrency = [&] {
        bool currency = false;
        for (;;) {
            if (at < text.size() && (text[at] == u'-' || text[at] == u'+') && !negative) {
                negative = text[at] == u'-';
                ++at;
            } else if (at < text.size() && IsCurrencySign(text[at]) && !currency) {
                currency = true;
                ++at;
            } else {
                return;
            }
        }
    };
    if (at < text.size() && text[at] == u'(') {
        parentheses = true;
        ++at;
    }
    skipSignsAndCurrency();
    std::string digits;
    std::size_t groupDigits = 0;
    bool grouped = false;
    while (at < text.size() && (IsDigit(text[at]) || text[at] == u',')) {
        if (text[at] == u',') {
            // A comma needs a digit before it, and once one has been seen each following group
            // must have three: 1,234,567 passes, 12,34,567 fails at its second comma.
            if (digits.empty() || (grouped && groupDigits != 3)) {
                return std::nullopt;
            }
            grouped = true;
            groupDigits = 0;
        } else {
            digits += static_cast<char>(text[at]);
            ++groupDigits;
        }
        ++at;
    }
    // The last group has no comma after it to trigger the check, so it is tested here: 1,23 is
    // refused.
    if (grouped && groupDigits != 3) {
        return std::nullopt;
    }
    // A code such as 007 keeps its zeros: whole numbers do not start with 0.
    if (digits.size() > 1 && digits[0] == '0') {
        return std::nullopt;
    }
    int decimals = 0;
    if (at < text.size() && text[at] == u'.') {
        digits += '.';
        ++at;
        while (at < text.size() && IsDigit(text[at])) {
            digits += static_cast<char>(text[at]);
            ++at;
            ++decimals;
        }
    }
    // .5 and 5. are both accepted; a lone point is not.
    if (digits.empty() || digits == ".") {
        return std::nullopt;
    }
    bool percent = false;
    if (at < text.size() && text[at] == u'%') {
        percent = true;
        ++at;
    }
    if (parentheses) {
        // Parentheses mean a negative amount, so (5) is -5; with a minus inside as well, as in
        // (-5), the text is refused.
        if (at >= text.size() || text[at] != u')' || negative) {
            return std::nullopt;
        }
        negative = true;
        ++at;
    }
    // Long runs of digits, such as 16 decimals, stay text. The length tested includes the decimal
    // point.
    if (at != text.size() || decimals > 15 || digits.size() > 40) {
        return std::nullopt;
    }
    // A percent is read as its decimal text shifted by two places, so that 3.7% is the double
    // nearest to 0.037 rather than 3.7 / 100.
    if (percent) {
        digits += "e-2";
    }
    double value = 0.0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                        std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    TypedValue typed{ExcelValueKind::Number, negative ? -value : value, u""};
    if (percent) {
        // The format shows as many decimals as were typed, up to seven: 12.50% is stored as 0.125
        // with the format 0.00%.
        typed.format =
            decimals > 0
                ? u"0." + std::u16string(static_cast<std::size_t>(std::min(decimals, 7)), u'0') +
                      u"%"
                : u"0%";
    }
    return typed;
}

// Only the blank character is trimmed; text that begins or ends with a tab keeps it and so is not
// read as a number or a date.
std::u16string TrimBlanks(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}

// Whether the format's brackets and quotes close: what a workbook needs to read it.
bool ReadableFormat(std::u16string_view format) {
    if (format.empty() || format.size() > kMaxFormatUnits) {
        return false;
    }
    bool quoted = false;
    int brackets = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c < 0x20) {
            return false;
        }
        // Inside quotes only the closing quote counts, so a bracket there is plain text and does
        // not upset the balance.
        if (quoted) {
            quoted = c != u'"';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_') {
            ++i; // the next character is shown as it is
        } else if (c == u'[') {
            ++brackets;
        } else if (c == u']') {
            // The count may not drop below zero even for a moment: ][ would balance in the end but
            // is refused at its first character.
            if (--brackets < 0) {
                return false;
            }
        }
    }
    return !quoted && brackets == 0;
}

// Measures the longest line of the stored text, not the value as its number format would show it.
// Ten characters at 11 points give 10.71, at 22 points 20.71.
double ShownWidth(const ExcelCell& cell) {
    const double size = cell.font ? cell.font->size : 11.0;
    std::u16string_view text = cell.text;
    std::size_t longest = 0;
    // Passing the end by one is what stops the loop, so an empty text is still one line of length
    // zero.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    // Characters of the standard 11-point font, with a little margin.
    return static_cast<double>(longest) * std::clamp(size, 1.0, 409.0) / 11.0 + 0.71;
}

} // namespace

// Forbidden characters are replaced before anything is cut, and the comparison with `taken` comes
// last, on the name as it would be used. A name with nothing left becomes "Sheet", which is then
// numbered like others if taken.
std::u16string MakeValidSheetName(std::u16string_view name,
                                  const std::vector<std::u16string>& taken) {
    std::u16string base;
    for (char16_t c : name) {
        const bool forbidden = c == u'[' || c == u']' || c == u':' || c == u'*' || c == u'?' ||
                               c == u'/' || c == u'\\' || c < 0x20;
        base += forbidden ? u'_' : c;
    }
    while (!base.empty() && base.front() == u'\'') {
        base.erase(base.begin());
    }
    while (!base.empty() && base.back() == u'\'') {
        base.pop_back();
    }
    if (base.empty()) {
        base = u"Sheet";
    }
    base = CutUnits(std::move(base), kMaxSheetName);
    const auto used = [&](std::u16string_view candidate) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const std::u16string& t) { return SameNameCaseless(t, candidate); });
    };
    if (!used(base)) {
        return base;
    }
    // Each try cuts `base` afresh to make room for its suffix: " (2)" leaves 27 units of the name,
    // " (10)" leaves 26, so the whole never passes 31. The loop ends because `taken` is finite and
    // every number gives a different name.
    for (std::size_t n = 2;; ++n) {
        std::u16string suffix = u" (";
        for (char c : std::to_string(n)) {
            suffix += static_cast<char16_t>(c);
        }
        suffix += u')';
        std::u16string candidate = CutUnits(base, kMaxSheetName - suffix.size());
        while (!candidate.empty() && candidate.back() == u'\'') {
            candidate.pop_back();
        }
        candidate += suffix;
        if (!used(candidate)) {
            return candidate;
        }
    }
}

TypedValue ReadTypedValue(std::u16string_view typed) {
    const std::u16string text = TrimBlanks(typed);
    if (text.empty()) {
        return {};
    }
    // A date cannot be mistaken for a number, as ReadNumber stops at the first slash and refuses
    // what is left.
    if (auto number = ReadNumber(text)) {
        return *number;
    }
    if (auto date = ReadDate(text)) {
        return *date;
    }
    // The default value tells SetValue to leave the cell as text.
    return {};
}

// Current() needs a sheet to refer to, so the workbook begins with one.
ExcelWorkbookModel::ExcelWorkbookModel() {
    sheets.push_back({});
    sheets.back().name = u"Sheet1";
}

std::int32_t ExcelWorkbookModel::SheetCount() const {
    return static_cast<std::int32_t>(sheets.size());
}

// A number outside the workbook leaves the current sheet as it was.
void ExcelWorkbookModel::SelectSheet(std::int32_t index) {
    if (index >= 1 && index <= SheetCount()) {
        current = static_cast<std::size_t>(index - 1);
    }
}

std::int32_t ExcelWorkbookModel::AddSheetAfter(std::int32_t index) {
    if (SheetCount() >= kMaxSheets) {
        // When the workbook is full nothing is added, and the number returned is that of the sheet
        // already current.
        return static_cast<std::int32_t>(current) + 1;
    }
    // The one-based number of the sheet before is also the zero-based place of the new one: 0 puts
    // it first, and a number past the end puts it last.
    const std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, SheetCount()));
    std::vector<std::u16string> names;
    for (const ExcelSheetData& sheet : sheets) {
        names.push_back(sheet.name);
    }
    ExcelSheetData sheet;
    for (std::size_t n = sheets.size() + 1;; ++n) {
        std::u16string name = u"Sheet";
        for (char c : std::to_string(n)) {
            name += static_cast<char16_t>(c);
        }
        // MakeValidSheetName returns a free name unchanged, so equality means the name can be
        // used. With Sheet1 alone the first try is Sheet2; if that is taken it would come back
        // with a suffix, and Sheet3 is tried.
        if (MakeValidSheetName(name, names) == name) {
            sheet.name = std::move(name);
            break;
        }
    }
    sheets.insert(sheets.begin() + static_cast<std::ptrdiff_t>(at), std::move(sheet));
    current = at;
    return static_cast<std::int32_t>(at) + 1;
}

void ExcelWorkbookModel::SetSheetName(std::u16string_view name) {
    std::vector<std::u16string> others;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // The sheet's own name is left out, or giving it the name it already has would add " (2)".
        if (i != current) {
            others.push_back(sheets[i].name);
        }
    }
    Current().name = MakeValidSheetName(name, others);
}

ExcelCell* ExcelWorkbookModel::Cell(std::int32_t row, std::int32_t column) {
    if (!InSheet(row, column)) {
        return nullptr;
    }
    // Looking a cell up creates it, so an untouched cell may exist; AutoFitColumns and
    // UsedCellCount pass over such empty ones.
    return &Current().cells[{row, column}];
}

bool ExcelWorkbookModel::SetNumberFormat(std::int32_t row,
                                         std::int32_t column,
                                         std::u16string_view format) {
    // The result speaks of the format alone: a readable one gives true even when the position is
    // outside the sheet and nothing is stored.
    if (!ReadableFormat(format)) {
        return false;
    }
    if (ExcelCell* cell = Cell(row, column)) {
        // General is stored as no format, which leaves SetValue and SetDateValue free to fill one
        // in later.
        cell->numberFormat = format == u"General" ? u"" : std::u16string(format);
    }
    return true;
}

void ExcelWorkbookModel::SetValue(std::int32_t row,
                                  std::int32_t column,
                                  std::u16string_view typed) {
    ExcelCell* cell = Cell(row, column);
    if (cell == nullptr) {
        return;
    }
    // The runs are offsets into the old text and would mark the wrong characters in the new one.
    cell->runs.clear();
    if (typed.empty()) {
        // Clearing the value keeps the cell's font and number format.
        cell->kind = ExcelValueKind::Empty;
        cell->text.clear();
        return;
    }
    // A leading apostrophe forces text and is not stored itself: '007 becomes the text 007, and
    // '12 stays text as well.
    if (typed.front() == u'\'') {
        cell->kind = ExcelValueKind::Text;
        cell->text = CutUnits(std::u16string(typed.substr(1)), kMaxTextUnits);
        return;
    }
    cell->text = CutUnits(std::u16string(typed), kMaxTextUnits);
    // Text is the starting point, so the early returns below leave a complete text cell.
    cell->kind = ExcelValueKind::Text;
    // The format @ marks a text cell, where even digits are not read as a number.
    if (cell->numberFormat == u"@") {
        return;
    }
    const TypedValue value = ReadTypedValue(typed);
    if (value.kind == ExcelValueKind::Text || value.kind == ExcelValueKind::Empty) {
        return;
    }
    cell->kind = value.kind;
    cell->number = value.number;
    if (cell->numberFormat.empty()) {
        cell->numberFormat = value.format;
    }
}

void ExcelWorkbookModel::SetDateValue(std::int32_t row, std::int32_t column, double daySerial) {
    ExcelCell* cell = Cell(row, column);
    if (cell == nullptr || !std::isfinite(daySerial)) {
        return;
    }
    cell->runs.clear();
    cell->kind = ExcelValueKind::Date;
    cell->number = daySerial;
    // This text is there for its length: ShownWidth counts ten characters, as many as dd/mm/yyyy
    // shows.
    cell->text = u"00/00/0000";
    // Unlike SetValue, a date given as a number overrides the text format @, since it has no typed
    // text to keep.
    if (cell->numberFormat.empty() || cell->numberFormat == u"@") {
        cell->numberFormat = u"dd/mm/yyyy";
    }
}

void ExcelWorkbookModel::SetFont(std::int32_t row, std::int32_t column, const ExcelFont& font) {
    if (ExcelCell* cell = Cell(row, column)) {
        cell->font = font;
        // The new font covers the whole cell, so fonts set earlier for parts of it go.
        cell->runs.clear();
    }
}

void ExcelWorkbookModel::SetCharactersFont(std::int32_t row,
                                           std::int32_t column,
                                           std::int32_t start,
                                           std::int32_t length,
                                           const ExcelFont& font) {
    ExcelCell* cell = Cell(row, column);
    if (cell == nullptr || cell->kind != ExcelValueKind::Text || start < 1 || length < 1) {
        return;
    }
    const auto size = static_cast<std::int64_t>(cell->text.size());
    // `start` counts from 1 and the stored offset from 0. With five units of text, start 3 and
    // length 10 give offset 2 and a count cut to 3.
    const std::int64_t first = start - 1;
    if (first >= size) {
        return;
    }
    const std::int64_t count = std::min<std::int64_t>(length, size - first);
    // Runs are appended without merging, so repeated calls on one cell would otherwise grow the
    // list without end.
    if (cell->runs.size() >= kMaxTextUnits) {
        return;
    }
    cell->runs.push_back(
        {static_cast<std::int32_t>(first), static_cast<std::int32_t>(count), font});
}

void ExcelWorkbookModel::AutoFitColumns() {
    ExcelSheetData& sheet = Current();
    // The widest cell is sought in a fresh map and not in columnWidths, so a column can also
    // become narrower than before. Columns without content are missing from the map and keep their
    // width.
    std::map<std::int32_t, double> widths;
    for (const auto& [position, cell] : sheet.cells) {
        if (cell.kind == ExcelValueKind::Empty) {
            continue;
        }
        double& width = widths[position.second];
        width = std::max(width, std::min(ShownWidth(cell), kMaxWidth));
    }
    for (const auto& [column, width] : widths) {
        sheet.columnWidths[column] = width;
    }
}

std::int64_t ExcelWorkbookModel::UsedCellCount() const {
    std::int64_t rows = 0;
    std::int64_t columns = 0;
    for (const auto& [position, cell] : Current().cells) {
        // A cell with only a font or a number format counts as used, even without a value.
        if (cell.kind != ExcelValueKind::Empty || cell.font || !cell.numberFormat.empty()) {
            rows = std::max<std::int64_t>(rows, position.first);
            columns = std::max<std::int64_t>(columns, position.second);
        }
    }
    // The area runs from the first cell to the furthest used row and column, so a single value in
    // row 3, column 2 gives 6. A blank sheet gives 1.
    return std::max<std::int64_t>(rows * columns, 1);
}

// The column's own width comes first, then the sheet's standard width, then the default.
double ExcelWorkbookModel::ColumnWidth(std::int32_t column) const {
    const ExcelSheetData& sheet = Current();
    const auto found = sheet.columnWidths.find(column);
    if (found != sheet.columnWidths.end()) {
        return found->second;
    }
    return sheet.standardWidth.value_or(kDefaultWidth);
}

void ExcelWorkbookModel::SetColumnWidth(std::int32_t column, double width) {
    // The finite check is needed because std::clamp would let a NaN through.
    if (column >= 1 && column <= kMaxColumns && std::isfinite(width)) {
        Current().columnWidths[column] = std::clamp(width, 0.0, kMaxWidth);
    }
}

void ExcelWorkbookModel::SetColumnWrap(std::int32_t column, bool wrap) {
    if (column >= 1 && column <= kMaxColumns) {
        Current().columnWrap[column] = wrap;
    }
}

void ExcelWorkbookModel::SetStandardWidth(double width) {
    if (std::isfinite(width)) {
        // Columns that have a width of their own are not affected, as ColumnWidth looks there
        // first.
        Current().standardWidth = std::clamp(width, 0.0, kMaxWidth);
    }
}

void ExcelWorkbookModel::Activate() {
    // The active sheet is recorded apart from the current one, so selecting another sheet to work
    // on later does not change it.
    active = current;
}

void ExcelWorkbookModel::SelectCell(std::int32_t row, std::int32_t column) {
    if (InSheet(row, column)) {
        // Each sheet keeps its own selection; a position outside the sheet leaves it unchanged.
        Current().selection = {row, column};
    }
}

} // namespace Vantrel::Platform::Office
