/*
 * Writes converted cells into a workbook through the IExcelWorkbook operations, choosing value,
 * number format and fonts for each. Start comes first, since it sets the offsets and the sheet
 * index that later calls share; UsePageSheet and NextSheet advance that index, and Finish uses the
 * offsets for widths and selection. WriteCell reads the text's shape, cleans a number, puts the
 * formats that must precede the value, sets the value, then adds decimal or bracket formats and
 * the fonts.
 */
#include "writers/sheet/ExcelAutomationOutput.h"

#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "platform/office/ExcelWorkbookModel.h"
#include "writers/sheet/CellDate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantrel::QST {

namespace {

using Platform::Office::ExcelFont;

constexpr char16_t kSoftHyphen = u'\u00AD';
// The date kind of a document whose dates put the day first.
constexpr std::uint8_t kDayFirstDates = 3;
constexpr std::int64_t kExaminedColumns = 30;
constexpr double kWidestColumn = 30.0;
constexpr double kStandardWidth = 20.0;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Only class 1 counts as a number. ClassifyNumberText takes writable units, so it works on a copy
// and the caller's text stays as it was.
bool ReadsAsNumber(std::u16string_view text, NumberConventions conventions) {
    std::u16string probe(text);
    std::span<char16_t> units(probe.data(), probe.size());
    return ClassifyNumberText(0, units, static_cast<std::int32_t>(probe.size()), false,
                              conventions) == 1;
}

// What the format decision reads of a cell text.
struct S_TextShape {
    bool dot = false;
    bool comma = false;
    bool percent = false;
    bool parenthesis = false;
    std::int32_t digits = 0;
    int currency = 0;
};

// Must run before CleanNumberText, which drops the signs that currency records. With several
// currency signs the last one wins.
S_TextShape ReadShape(std::u16string_view text) {
    S_TextShape shape;
    for (char16_t c : text) {
        if (const int kind = CurrencySymbolKind(c); kind != 0) {
            shape.currency = kind;
        }
        shape.dot = shape.dot || c == u'.';
        shape.comma = shape.comma || c == u',';
        shape.percent = shape.percent || c == u'%';
        shape.parenthesis = shape.parenthesis || c == u'(';
        shape.digits += IsDigit(c) ? 1 : 0;
    }
    return shape;
}

// A number loses its currency signs of kinds 1 to 4 (with their font ids) and reads a soft
// hyphen as "-".
void CleanNumberText(std::u16string& text, std::vector<std::int32_t>& fontIds) {
    std::u16string kept;
    std::vector<std::int32_t> keptIds;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int kind = CurrencySymbolKind(text[i]);
        if (kind >= 1 && kind <= 4) {
            continue;
        }
        kept += text[i] == kSoftHyphen ? u'-' : text[i];
        if (i < fontIds.size()) {
            keptIds.push_back(fontIds[i]);
        }
    }
    text = std::move(kept);
    if (!fontIds.empty()) {
        fontIds = std::move(keptIds);
    }
}

std::u16string Decimal(std::int32_t n) {
    std::u16string out;
    for (char c : std::to_string(n)) {
        out += static_cast<char16_t>(c);
    }
    return out;
}

} // namespace

std::int32_t ColumnFromCellText(std::string_view text) {
    for (char c : text) {
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper >= 'A' && upper <= 'Z') {
            return upper - 'A';
        }
    }
    return 0;
}

std::int32_t RowFromCellText(std::string_view text) {
    if (text.empty()) {
        return -1;
    }
    const std::size_t first = text.find_first_of("0123456789");
    if (first == std::string_view::npos) {
        return 0;
    }
    std::int64_t value = 0;
    for (std::size_t i = first;
         i < text.size() && i - first < 23 && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Beyond the last sheet row the value only needs to stay large.
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), 1LL << 40);
    }
    // 7 gives 5, and 0 or 1 gives -1. The clamp comes before the cast, so a very long number ends
    // at 2^30.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value - 2, -1, 1 << 30));
}

std::u16string MakeCellReference(std::int32_t row,
                                 std::int32_t column,
                                 std::int32_t startRow,
                                 std::int32_t startColumn) {
    const std::int64_t r = std::max<std::int64_t>(static_cast<std::int64_t>(row) + startRow, 1);
    const std::int64_t c =
        std::max<std::int64_t>(static_cast<std::int64_t>(column) + startColumn, 1);
    std::u16string reference;
    if (c <= 26) {
        reference += static_cast<char16_t>(u'A' + c - 1);
    } else {
        // 27 gives 26 / 26 - 1 = 0 and 26 % 26 = 0, so AA; 256 gives 9 - 1 = 8 and 21, so IV. Two
        // letters reach column 702, ZZ.
        reference += static_cast<char16_t>(u'A' + (c - 1) / 26 - 1);
        reference += static_cast<char16_t>(u'A' + (c - 1) % 26);
    }
    for (char d : std::to_string(r)) {
        reference += static_cast<char16_t>(d);
    }
    return reference;
}

// The workbook, document and options are held, not owned, and must outlive this object. The number
// conventions are taken from the options once, here.
C_ExcelAutomationOutput::C_ExcelAutomationOutput(Platform::Office::IExcelWorkbook& workbook,
                                                 const C_Minimal_4_Conversion_Document* document,
                                                 const ConversionOptions& options)
    : workbook(workbook), document(document), options(options),
      conventions(NumberConventionsOf(options)) {}

void C_ExcelAutomationOutput::SwitchToSheet(std::int32_t index) {
    const std::int32_t count = workbook.SheetCount();
    if (index <= count) {
        workbook.SelectSheet(index);
    } else {
        workbook.SelectSheet(count);
        workbook.AddSheetAfter(count);
    }
}

void C_ExcelAutomationOutput::Start(bool excelSpecial,
                                    std::string_view startCell,
                                    std::u16string_view sheetName) {
    startColumn = 0;
    startRow = 0;
    sheetIndex = 1;
    workbook.SelectSheet(1);
    if (!excelSpecial) {
        return;
    }
    if (!sheetName.empty()) {
        const std::int32_t count = workbook.SheetCount();
        const std::int32_t added = workbook.AddSheetAfter(count);
        workbook.SetSheetName(sheetName);
        sheetIndex = added;
    }
    startColumn = ColumnFromCellText(startCell);
    startRow = RowFromCellText(startCell);
}

void C_ExcelAutomationOutput::UseSheet(std::int32_t index) {
    if (index >= 1 && index <= workbook.SheetCount()) {
        sheetIndex = index;
        workbook.SelectSheet(index);
    }
}

void C_ExcelAutomationOutput::UsePageSheet(std::int32_t pageNumber) {
    // The switch comes before the step: sheetIndex names the sheet to use now, so the first page
    // takes the sheet that Start chose.
    SwitchToSheet(sheetIndex);
    ++sheetIndex;
    workbook.SetSheetName(u"Page " + Decimal(pageNumber));
}

void C_ExcelAutomationOutput::NextSheet() {
    // Steps first, unlike UsePageSheet, because after Start or UseSheet the index names the sheet
    // already in use.
    ++sheetIndex;
    SwitchToSheet(sheetIndex);
}

void C_ExcelAutomationOutput::PutFormat(std::int32_t row,
                                        std::int32_t column,
                                        std::u16string_view format) {
    // A refused format is ignored here and the run goes on; ApplyNumberFormatFromText retries and
    // then throws.
    static_cast<void>(workbook.SetNumberFormat(row, column, format));
}

ExcelFont C_ExcelAutomationOutput::FontOf(std::int32_t id) const {
    ExcelFont font;
    const S_FixedPosSize_FontTableEntry* entry =
        document != nullptr ? FindFontTableEntry(*document, id) : nullptr;
    if (entry == nullptr) {
        return font;
    }
    font.name = entry->faceName;
    font.underline = entry->mark == 1;
    // Clamped before the narrowing, which drops the fraction: 14 becomes 11.66662 and then 11. A
    // size that is not finite counts as 8, because clamp cannot bring a NaN into range.
    const double size = std::isfinite(entry->size) ? entry->size * 0.83333 : 8.0;
    font.size = static_cast<double>(static_cast<std::int16_t>(std::clamp(size, 8.0, 409.0)));
    const std::uint32_t rgb = entry->textColour & 0x00FFFFFFU;
    // Red and blue change places, as Excel keeps red in the low byte: 0x00FF8000 becomes
    // 0x000080FF.
    const std::uint32_t bgr = ((rgb & 0xFFU) << 16) | (rgb & 0xFF00U) | ((rgb >> 16) & 0xFFU);
    // White text on a white sheet would vanish; it arrives black.
    font.colour = bgr == 0x00FFFFFFU ? 0 : bgr;
    return font;
}

void C_ExcelAutomationOutput::WriteCell(std::int32_t row,
                                        std::int32_t column,
                                        std::u16string text,
                                        std::span<const std::int32_t> fontIdSpan,
                                        bool isDate,
                                        std::u16string_view columnType) {
    if (text.empty()) {
        return;
    }
    const std::int32_t r = static_cast<std::int32_t>(
        std::max<std::int64_t>(static_cast<std::int64_t>(row) + startRow, 1));
    const std::int32_t c = column + startColumn;
    std::vector<std::int32_t> fontIds(fontIdSpan.begin(), fontIdSpan.end());
    const bool dayFirst = document != nullptr && document->dateKind == kDayFirstDates;
    // Type "D" is handled like a column without a template; any other type switches off number
    // recognition, cleaning and the formats read from the text.
    const bool typedColumn = !columnType.empty() && columnType != u"D";
    S_TextShape shape = ReadShape(text);
    bool number = false;
    if (typedColumn) {
        if (options.bDataAsTxt) {
            PutFormat(r, c, u"@");
        }
    } else if (!ReadsAsNumber(text, conventions)) {
        if (options.bDataAsTxt) {
            PutFormat(r, c, u"@");
        } else if (isDate && dayFirst) {
            PutFormat(r, c, u"dd/mm/yyyy");
        }
    } else {
        number = true;
        CleanNumberText(text, fontIds);
        if (!shape.percent && shape.currency == 0) {
            const std::size_t first = text.find_first_not_of(u' ');
            // Leading zeros survive only as text, so 007 is marked "@" before the value goes in;
            // Excel would otherwise store 7. A lone 0 gets "0", and 0.75 gets nothing here.
            if (first != std::u16string::npos && text[first] == u'0' && shape.digits > 1) {
                if (!shape.dot) {
                    PutFormat(r, c, u"@");
                }
            } else if (!shape.dot) {
                PutFormat(r, c, shape.comma ? u"#,##0" : u"0");
            }
        }
    }
    // A text that a workbook would take for a formula is marked as a text; a number is not.
    std::u16string typed = text;
    // Only a number can be cleaned down to nothing, and number is tested first, so text[0] is read
    // only while a character is there.
    if (!number && (text[0] == u'=' || text[0] == u'+' || text[0] == u'-' || text[0] == u'@')) {
        typed = u"'" + text;
        if (!fontIds.empty()) {
            fontIds.insert(fontIds.begin(), fontIds.front());
        }
    }
    // Without fonts the cell ends with its value: dates go in as typed, and no bracket or decimal
    // format is applied.
    if (!options.bExcelFonts || document == nullptr) {
        workbook.SetValue(r, c, typed);
        return;
    }
    if (columnType != u"@" && isDate && dayFirst && !options.bDataAsTxt) {
        SimpleDate date;
        // A parsed date goes in as a day number, 25/12/2005 as 38711. 31/02/2005 does not parse,
        // so "@" replaces the date format before the text is written.
        if (ParseDateText(text, static_cast<std::int32_t>(text.size()), date) == 1) {
            workbook.SetDateValue(r, c, WorkbookDaySerial(date));
        } else {
            PutFormat(r, c, u"@");
            workbook.SetValue(r, c, typed);
        }
    } else {
        workbook.SetValue(r, c, typed);
    }
    if (!typedColumn) {
        if (number && shape.parenthesis && shape.currency == 0 && !shape.percent) {
            // The part after the semicolon shows negatives in brackets, and "_)" leaves a
            // bracket's width so that positives line up. (1,234.00) has dot and comma and takes
            // the first format.
            PutFormat(r, c,
                      shape.dot && shape.comma ? u"#,##0.00_);(#,##0.00)"
                      : shape.dot              ? u"0.00_);(0.00)"
                      : shape.comma            ? u"#,##0_);(#,##0)"
                                               : u"0_);(0)");
        } else {
            ApplyNumberFormatFromText(r, c, text, shape.currency);
        }
    }
    if (fontIds.empty()) {
        return;
    }
    lastFontId = fontIds.front();
    const ExcelFont font = FontOf(lastFontId);
    workbook.SetFont(r, c, font);
    fontName = font.name;
    // The apostrophe that marks a text is not one of the cell's characters.
    const std::size_t skip = typed.size() > text.size() ? 1 : 0;
    // Positions count from 1 without the apostrophe. =x with ids 1, 2 is typed as '=x with ids 1,
    // 1, 2; k = 2 less 1 plus 1 gives character 2.
    for (std::size_t k = skip; k < fontIds.size() && k < typed.size(); ++k) {
        if (fontIds[k] != lastFontId) {
            workbook.SetCharactersFont(r, c, static_cast<std::int32_t>(k - skip + 1), 1,
                                       FontOf(fontIds[k]));
        }
    }
}

void C_ExcelAutomationOutput::ApplyNumberFormatFromText(std::int32_t row,
                                                        std::int32_t column,
                                                        std::u16string_view text,
                                                        int currency) {
    if (!ReadsAsNumber(text, conventions)) {
        return;
    }
    std::u16string format = u"0.";
    bool afterDot = false;
    bool lastZero = false;
    bool dollar = false;
    bool comma = false;
    for (char16_t ch : text) {
        if (ch == u'.' && !afterDot) {
            afterDot = true;
        } else if (afterDot && IsDigit(ch)) {
            format += u'0';
            lastZero = ch == u'0';
        }
        dollar = dollar || ch == u'$';
        comma = comma || ch == u',';
    }
    if (comma) {
        format = u"#,##" + format;
    }
    if (currency >= 1 && currency <= 4) {
        if (!afterDot && format.back() == u'.') {
            format.pop_back();
        }
        static constexpr std::u16string_view kPrefixes[] = {u"[$$-809]", u"[$\u00A3-809]",
                                                            u"[$\u00A5-809]", u"[$\u20AC-809]"};
        // The range test above keeps the index within the four prefixes, whose order must match
        // the kinds CurrencySymbolKind returns.
        format = std::u16string(kPrefixes[currency - 1]) + format;
    } else if (!afterDot || !lastZero || (!text.empty() && text.back() == u'%') || dollar) {
        // Without a currency only decimals ending in zero need a format: the general one would
        // show 12.50 as 12.5, while 12.5 shows whole.
        return;
    }
    if (workbook.SetNumberFormat(row, column, format)) {
        return;
    }
    // "#,##0.00" is tried again as "#,##0,00". A second refusal throws with the value already
    // written and the fonts not yet set.
    std::replace(format.begin(), format.end(), u'.', u',');
    if (!workbook.SetNumberFormat(row, column, format)) {
        throw ExcelOutputError("the workbook refused a number format");
    }
}

void C_ExcelAutomationOutput::Finish() {
    if (options.bExcelSpacing) {
        // Fitting comes first, so the cap acts on fitted widths. Columns count from the start
        // column: a start at C with three used cells checks columns 3 to 5.
        workbook.AutoFitColumns();
        const std::int64_t columns = std::min(workbook.UsedCellCount(), kExaminedColumns);
        for (std::int32_t c = 1; c <= columns; ++c) {
            const std::int32_t sheetColumn = c + startColumn;
            if (workbook.ColumnWidth(sheetColumn) > kWidestColumn) {
                workbook.SetColumnWidth(sheetColumn, kWidestColumn);
                workbook.SetColumnWrap(sheetColumn, false);
            }
        }
    } else {
        workbook.SetStandardWidth(kStandardWidth);
    }
    workbook.Activate();
    // A start cell in row 1 makes startRow -1, hence the lower bound of 1; C10 gives startRow 8
    // and selects C9.
    workbook.SelectCell(std::max(1 + startRow, 1), 1 + startColumn);
}

} // namespace Vantrel::QST
