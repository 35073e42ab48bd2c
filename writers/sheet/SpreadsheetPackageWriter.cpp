/*
 * Turns a worksheet model into an OpenDocument spreadsheet package. WriteOdsSpreadsheet adds the
 * content and style parts to a package writer and finishes it; the content comes from a
 * ContentBuilder. The builder renders the table before anything else, because rendering the cells
 * is what collects the fonts and cell styles that must stand ahead of the table in the document.
 * The parts are tied together by generated names: "co" for columns, "ce" for cell styles and "N"
 * for number formats, each followed by an index that has to agree where the style is defined and
 * where it is used. Each number format string is read twice, once for the style a spreadsheet
 * program applies and once for the text stored in the cell.
 */
#include "writers/sheet/SpreadsheetPackageWriter.h"

#include "platform/text/XmlText.h"
#include "platform/zip/OdfPackageWriter.h"
#include "writers/sheet/CellDate.h"
#include "writers/sheet/ExcelSheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace Vantrel::QST {

namespace {

// The prefixes used in the markup below are declared here; an element or attribute with a new
// prefix needs its namespace added, or the part is no longer valid XML for a reader.
constexpr std::string_view kContentStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-content"
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " office:version=\"1.2\">\n"
    "<office:scripts/>\n";

// The most a column may be, in inches, and the width units per inch.
constexpr double kMaxColumnInches = 2.2;
constexpr double kWidthUnitsPerInch = 2000.0;

// Formats through std::to_chars, which ignores the locale, so the decimal point is a '.'
// everywhere. The largest double has 309 whole digits in fixed form, so 400 characters leave room
// for dozens of decimals; a text that still does not fit becomes "0".
std::string Number(double value, std::chars_format format, int precision) {
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return result.ec == std::errc() ? std::string(buffer.data(), result.ptr) : "0";
}

std::string Integer(std::int64_t value) {
    return std::to_string(value);
}

enum class StyleKind { Number, Percentage, Currency, Date };

// The currency sign and its code are set only for the Currency kind; otherwise they stay 0 and
// empty.
struct S_FormatStyle {
    StyleKind kind = StyleKind::Number;
    char16_t currency = 0;
    std::string currencyCode;
};

// The tests run in order of precedence: "yyyy" makes a date whatever else the format holds, then
// '%' a percentage, then a currency sign a currency. Anything else, "General" and "@" included,
// counts as a plain number.
S_FormatStyle ClassifyFormat(std::u16string_view format) {
    static constexpr std::array<std::pair<char16_t, std::string_view>, 4> kCurrencies = {
        {{u'$', "USD"}, {u'\u00A3', "GBP"}, {u'\u00A5', "JPY"}, {u'\u20AC', "EUR"}}};
    S_FormatStyle style;
    if (format.find(u"yyyy") != std::u16string_view::npos) {
        style.kind = StyleKind::Date;
        return style;
    }
    if (format.find(u'%') != std::u16string_view::npos) {
        style.kind = StyleKind::Percentage;
        return style;
    }
    for (const auto& [sign, code] : kCurrencies) {
        if (format.find(sign) != std::u16string_view::npos) {
            style.kind = StyleKind::Currency;
            style.currency = sign;
            style.currencyCode = code;
        }
    }
    return style;
}

// The digits a number format shows: whole digits at least, decimals, thousands grouping.
struct S_NumberPattern {
    int integerDigits = 0;
    int decimals = 0;
    bool grouping = false;
};

// Counts the zeros on either side of the point; '#' adds no digit. "$#,##0.00" gives 1 whole
// digit, 2 decimals and grouping, "0.0%" gives 1 and 1 without grouping.
S_NumberPattern ReadNumberPattern(std::u16string_view format) {
    S_NumberPattern pattern;
    bool afterPoint = false;
    for (char16_t c : format) {
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u'0') {
            ++(afterPoint ? pattern.decimals : pattern.integerDigits);
        }
    }
    pattern.grouping = format.find(u"#,##") != std::u16string_view::npos;
    return pattern;
}

// Describes the digits alone; DataStyle puts the percent or currency sign around it. For
// "$#,##0.00" it asks for 2 decimals, at least 1 whole digit and grouping.
std::string NumberElement(std::u16string_view format) {
    const S_NumberPattern pattern = ReadNumberPattern(format);
    return "<number:number number:decimal-places=\"" + Integer(pattern.decimals) +
           "\" number:min-integer-digits=\"" + Integer(std::max(pattern.integerDigits, 1)) +
           "\" number:grouping=\"" + (pattern.grouping ? "true" : "false") + "\"/>";
}

// The shortest text that reads back as the same double.
std::string ShortestNumber(double value) {
    // Without a precision, to_chars picks the shorter of the fixed and the scientific form, so
    // 100000 comes out as "1e+05". Such a text takes at most 24 characters and fits.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return result.ec == std::errc() ? std::string(buffer.data(), result.ptr) : "0";
}

// Inserts a comma between every three whole digits of an unsigned decimal text.
std::string GroupThousands(const std::string& digits) {
    // Without a point find returns npos, and the minimum turns that into the text's length: every
    // digit is then a whole digit and the substr below is empty.
    const std::size_t point = std::min(digits.find('.'), digits.size());
    std::string out;
    for (std::size_t i = 0; i < point; ++i) {
        // A comma goes in where the digits left before the point are a multiple of three: in
        // "1234567" at i = 1 (6 left) and i = 4 (3 left), giving "1,234,567". The test i > 0 keeps
        // "123456" from starting with a comma.
        if (i > 0 && (point - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out + digits.substr(point);
}

// The text a reader shows for a number cell: the value as its number format displays it (the
// general format: the shortest text of the value).
std::string DisplayText(double value, std::u16string_view format, const S_FormatStyle& style) {
    if (format.empty() || format == u"General") {
        return ShortestNumber(value);
    }
    const S_NumberPattern pattern = ReadNumberPattern(format);
    const double shown = style.kind == StyleKind::Percentage ? value * 100.0 : value;
    // The sign is taken off here and put back further down, so that padding and grouping see
    // digits only. A percentage is already scaled: 0.125 under "0.0%" is formatted as 12.5.
    std::string digits = Number(std::fabs(shown), std::chars_format::fixed, pattern.decimals);
    const std::size_t point = std::min(digits.find('.'), digits.size());
    // Pads to the whole digits the format demands: 7 under "000" becomes "007". This has to come
    // before grouping, since the padded zeros are grouped as well.
    if (point < static_cast<std::size_t>(pattern.integerDigits)) {
        digits.insert(0, static_cast<std::size_t>(pattern.integerDigits) - point, '0');
    }
    // A format with no 0 before the point shows no lone zero there: 0.5 under "#.00" reads ".50".
    if (digits.starts_with("0") && pattern.integerDigits == 0 && digits.size() > 1 &&
        digits[1] == '.') {
        digits.erase(0, 1);
    }
    if (pattern.grouping) {
        digits = GroupThousands(digits);
    }
    // The minus stays only if a nonzero digit survived rounding: -0.001 with two decimals shows
    // "0.00", not "-0.00".
    const bool negative = shown < 0.0 && digits.find_first_not_of("0.,") != std::string::npos;
    std::string text = negative ? "-" : "";
    // The minus comes before the currency sign, as in "-$5.00". The sign is turned into XML text
    // here, and the rest is plain digits and punctuation, so Cell inserts the result without
    // escaping it again.
    if (style.kind == StyleKind::Currency) {
        text += Platform::OdfXmlText(std::u16string_view(&style.currency, 1));
    }
    text += digits;
    if (style.kind == StyleKind::Percentage) {
        text += '%';
    }
    return text;
}

// Defines the data style "N" plus index; CellStyle refers to it by the same index, so both must
// count formats alike.
std::string DataStyle(std::size_t index, std::u16string_view format) {
    const std::string name = "N" + Integer(static_cast<std::int64_t>(index));
    const S_FormatStyle style = ClassifyFormat(format);
    switch (style.kind) {
    case StyleKind::Date: {
        // Only the order of day and month is taken from the format: "mm/dd/yyyy" puts the month
        // first, and a format that does not start with "mm" the day. The separators are slashes
        // and the year comes last.
        const bool monthFirst = format.starts_with(u"mm");
        const std::string day = "<number:day number:style=\"long\"/>";
        const std::string month = "<number:month number:style=\"long\"/>";
        const std::string slash = "<number:text>/</number:text>";
        return "<number:date-style style:name=\"" + name + "\">" +
               (monthFirst ? month + slash + day : day + slash + month) + slash +
               "<number:year number:style=\"long\"/></number:date-style>\n";
    }
    case StyleKind::Percentage:
        return "<number:percentage-style style:name=\"" + name + "\">" + NumberElement(format) +
               "<number:text>%</number:text></number:percentage-style>\n";
    // The symbol is written before the number, wherever the sign stands in the format string.
    case StyleKind::Currency:
        return "<number:currency-style style:name=\"" + name + "\"><number:currency-symbol>" +
               Platform::OdfXmlText(std::u16string_view(&style.currency, 1)) +
               "</number:currency-symbol>" + NumberElement(format) + "</number:currency-style>\n";
    case StyleKind::Number:
        break;
    }
    return "<number:number-style style:name=\"" + name + "\">" + NumberElement(format) +
           "</number:number-style>\n";
}

// What a cell style is made of: the font as it shows (name, whole points, attributes, colour)
// and the number format.
using CellStyleKey =
    std::tuple<std::u16string, std::int32_t, std::int32_t, std::uint32_t, std::int32_t>;

// Builds the content part for one sheet. It keeps a reference to the sheet, which must outlive it,
// and gathers fonts and cell styles while the cells are rendered.
class ContentBuilder {
  public:
    explicit ContentBuilder(const ExcelSheet& sheet) : sheet(sheet) {}

    std::string Build() {
        // Must run first: Table fills faces and cellStyles through CellStyle, and both are written
        // out before the body. Built later, the styles named by the cells would be missing.
        std::string body = Table();
        std::string out(kContentStart);
        out += "<office:font-face-decls>\n";
        for (const std::u16string& face : faces) {
            const std::string name = Platform::OdfXmlText(face);
            // The family name is wrapped in escaped apostrophes, so that a name with blanks reads
            // as one family.
            out += "<style:font-face style:name=\"" + name + "\" svg:font-family=\"&apos;" + name +
                   "&apos;\" style:font-family-generic=\"swiss\" "
                   "style:font-pitch=\"variable\"/>\n";
        }
        out += "</office:font-face-decls>\n<office:automatic-styles>\n";
        out += ColumnAndTableStyles();
        const auto formats = sheet.Formats();
        // Format 0 gets no data style, and CellStyle leaves the reference out for index 0 to
        // match. The other formats get one even if no cell uses them.
        for (std::size_t m = 1; m < formats.size(); ++m) {
            out += DataStyle(m, formats[m]);
        }
        out += cellStyles;
        out += "</office:automatic-styles>\n<office:body>\n<office:spreadsheet>\n";
        out += body;
        out += "</office:spreadsheet>\n</office:body>\n</office:document-content>\n";
        return out;
    }

  private:
    std::string ColumnAndTableStyles() const {
        std::string out;
        const auto widths = sheet.ColumnWidths();
        for (std::size_t c = 0; c < widths.size(); ++c) {
            // 2600 units make 1.3 inches; 5000 would make 2.5 and are cut to 2.2. The lower bound
            // keeps a column of width 0 visible.
            const double inches =
                std::clamp(widths[c] / kWidthUnitsPerInch, 0.05, kMaxColumnInches);
            out += "<style:style style:name=\"co" + Integer(static_cast<std::int64_t>(c + 1)) +
                   "\" style:family=\"table-column\"><style:table-column-properties "
                   "fo:break-before=\"auto\" style:column-width=\"" +
                   Number(inches, std::chars_format::fixed, 6) + "in\"/></style:style>\n";
        }
        out += "<style:style style:name=\"ro1\" style:family=\"table-row\">"
               "<style:table-row-properties style:row-height=\"0.1783in\" "
               "fo:break-before=\"auto\" style:use-optimal-row-height=\"true\"/></style:style>\n"
               "<style:style style:name=\"ta1\" style:family=\"table\">"
               "<style:table-properties table:display=\"true\" "
               "style:writing-mode=\"lr-tb\"/></style:style>\n";
        return out;
    }

    // Returns the style name for a cell's look, writing the style on first use. Cells with the
    // same key share one style, so the styles grow with the number of looks and not of cells.
    std::string CellStyle(const SheetCell& cell) {
        const auto fonts = sheet.Fonts();
        // An index outside the font list, negative ones included since the cast makes them huge,
        // falls back to the first font. The sheet must therefore hold at least one font.
        const SheetFont& font = static_cast<std::size_t>(cell.fontIndex) < fonts.size()
                                    ? fonts[static_cast<std::size_t>(cell.fontIndex)]
                                    : fonts[0];
        const std::u16string face = StripFontStyleWords(font.name);
        // Heights are twentieths of a point: 200 gives 10, and 210 also gives 10 because the
        // division drops the half. Nothing goes below 8 points.
        const std::int32_t points = std::max(font.height / 20, 8);
        const CellStyleKey key{face, points, font.attributes, font.colour & 0xFFFFFFU,
                               cell.formatIndex};
        const auto found = styles.find(key);
        if (found != styles.end()) {
            return found->second;
        }
        if (std::find(faces.begin(), faces.end(), face) == faces.end()) {
            faces.push_back(face);
        }
        // The number comes from the map's size before the insertion, so the first style is "ce1".
        // Names stay unique because entries are never removed.
        const std::string name = "ce" + Integer(static_cast<std::int64_t>(styles.size() + 1));
        styles.emplace(key, name);
        cellStyles += "<style:style style:name=\"" + name +
                      "\" style:family=\"table-cell\" style:parent-style-name=\"Default\"";
        if (cell.formatIndex > 0) {
            cellStyles += " style:data-style-name=\"N" + Integer(cell.formatIndex) + "\"";
        }
        // OpenDocument keeps separate properties for Western, Asian and complex scripts, so size,
        // bold and italic are each written three times.
        const std::string size = Integer(points) + "pt";
        cellStyles += "><style:text-properties style:font-name=\"" + Platform::OdfXmlText(face) +
                      "\" fo:font-size=\"" + size + "\" style:font-size-asian=\"" + size +
                      "\" style:font-size-complex=\"" + size + "\"";
        const std::uint32_t colour = font.colour & 0xFFFFFFU;
        // Black and white write no colour attribute, which leaves the reader's default text colour
        // in force.
        if (colour != 0 && colour != 0xFFFFFFU) {
            std::array<char, 8> hex{};
            static constexpr std::string_view kDigits = "0123456789abcdef";
            for (int i = 0; i < 6; ++i) {
                // Takes the highest four bits first (shift 20, then 16, down to 0), so 0x1A2B3C is
                // written as "1a2b3c".
                hex[static_cast<std::size_t>(i)] = kDigits[(colour >> (20 - 4 * i)) & 0xF];
            }
            cellStyles += " fo:color=\"#" + std::string(hex.data(), 6) + "\"";
        }
        if ((font.attributes & 1) != 0) {
            cellStyles += " fo:font-weight=\"bold\" style:font-weight-asian=\"bold\" "
                          "style:font-weight-complex=\"bold\"";
        }
        if ((font.attributes & 2) != 0) {
            cellStyles += " fo:font-style=\"italic\" style:font-style-asian=\"italic\" "
                          "style:font-style-complex=\"italic\"";
        }
        cellStyles += "/></style:style>\n";
        return name;
    }

    std::string Cell(const SheetCell& cell) {
        const std::string style = "<table:table-cell table:style-name=\"" + CellStyle(cell) + "\"";
        if (cell.kind == SheetCellKind::Text) {
            return style + " office:value-type=\"string\"><text:p>" +
                   Platform::OdfXmlText(cell.text) + "</text:p></table:table-cell>";
        }
        if (cell.kind == SheetCellKind::Date) {
            // The ISO date serves both as the value and as the stored text; a program that applies
            // the data style redraws it in the format's day and month order.
            const std::string iso = IsoDateText(DateFromWorkbookSerial(cell.value));
            return style + " office:value-type=\"date\" office:date-value=\"" + iso +
                   "\"><text:p>" + iso + "</text:p></table:table-cell>";
        }
        const auto formats = sheet.Formats();
        // Unlike the font index, the format index is not checked here; it must lie within the
        // sheet's format list.
        const S_FormatStyle format =
            ClassifyFormat(formats[static_cast<std::size_t>(cell.formatIndex)]);
        const std::u16string_view formatText = formats[static_cast<std::size_t>(cell.formatIndex)];
        const std::string value = ShortestNumber(cell.value);
        const std::string shown = DisplayText(cell.value, formatText, format);
        std::string type = "float";
        if (format.kind == StyleKind::Percentage) {
            type = "percentage";
        } else if (format.kind == StyleKind::Currency) {
            // This text closes the value-type attribute and opens office:currency, whose closing
            // quote comes from the return below: value-type="currency" office:currency="USD".
            type = "currency\" office:currency=\"" + format.currencyCode;
        }
        return style + " office:value-type=\"" + type + "\" office:value=\"" + value +
               "\"><text:p>" + shown + "</text:p></table:table-cell>";
    }

    // Writes the filled cells and folds each run of empty ones before them into one repeated cell.
    // With cells at 1 and 4, the gaps are 1 - (-1) - 1 = 1 and 4 - 1 - 1 = 2. Empty cells after
    // the last filled one are not written.
    std::string Row(const SheetRow& row) {
        std::string out = "<table:table-row table:style-name=\"ro1\">";
        std::int64_t lastWritten = -1;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const SheetCell& cell = row.cells[c];
            if (cell.kind == SheetCellKind::Empty) {
                continue;
            }
            const std::int64_t gap = static_cast<std::int64_t>(c) - lastWritten - 1;
            if (gap > 0) {
                out += "<table:table-cell table:number-columns-repeated=\"" + Integer(gap) + "\"/>";
            }
            out += Cell(cell);
            lastWritten = static_cast<std::int64_t>(c);
        }
        // A table row must hold at least one cell, so a row without content gets an empty one and
        // still keeps its place in the sheet.
        if (lastWritten < 0) {
            out += "<table:table-cell/>";
        }
        return out + "</table:table-row>\n";
    }

    std::string Table() {
        std::string out = "<table:table table:name=\"Sheet1\" table:style-name=\"ta1\">\n";
        const auto widths = sheet.ColumnWidths();
        // The names "co1", "co2" and so on must match those defined by ColumnAndTableStyles, which
        // walks the same width list.
        for (std::size_t c = 0; c < widths.size(); ++c) {
            out += "<table:table-column table:style-name=\"co" +
                   Integer(static_cast<std::int64_t>(c + 1)) +
                   "\" table:default-cell-style-name=\"Default\"/>\n";
        }
        // The format requires at least one column and one row in a table, so a sheet without
        // widths or rows gets a bare one of each kind.
        if (widths.empty()) {
            out += "<table:table-column/>\n";
        }
        for (const SheetRow& row : sheet.Rows()) {
            out += Row(row);
        }
        if (sheet.Rows().empty()) {
            out += "<table:table-row><table:table-cell/></table:table-row>\n";
        }
        return out + "</table:table>\n";
    }

    const ExcelSheet& sheet;
    std::map<CellStyleKey, std::string> styles;
    // Starts with Arial, the fallback of StripFontStyleWords, so the font list is never empty.
    std::vector<std::u16string> faces{u"Arial"};
    // The finished style elements in order of creation; the map above is sorted by key and could
    // not give that order.
    std::string cellStyles;
};

} // namespace

// "ABCDEF+Arial Bold" becomes "Arial": the tag goes first, then the word turns into blanks, then
// trailing blanks are cut. If nothing is left, as with the name "Bold", the result is "Arial".
std::u16string StripFontStyleWords(std::u16string_view name) {
    std::u16string out(name);
    const std::size_t plus = out.find(u'+');
    // Finding '+' at index 6 proves that six characters stand before it, so this test has to come
    // ahead of the range check.
    if (plus == 6 && std::all_of(out.begin(), out.begin() + 6,
                                 [](char16_t c) { return c >= u'A' && c <= u'Z'; })) {
        out.erase(0, 7);
    }
    for (std::u16string_view word :
         {std::u16string_view(u"Bold"), std::u16string_view(u"Italic")}) {
        // Blanks of the same length replace the word, so the position stays valid and the next
        // search, starting there, cannot find it again.
        for (std::size_t at = out.find(word); at != std::u16string::npos; at = out.find(word, at)) {
            out.replace(at, word.size(), word.size(), u' ');
        }
    }
    while (!out.empty() && out.back() == u' ') {
        out.pop_back();
    }
    return out.empty() ? std::u16string(u"Arial") : out;
}

std::string BuildOdsContent(const ExcelSheet& sheet) {
    return ContentBuilder(sheet).Build();
}

} // namespace Vantrel::QST

namespace Vantrel::QST {

namespace {

// The named style that every cell style of the content builds on.
constexpr std::string_view kStylesXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-styles"
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " office:version=\"1.2\">\n"
    "<office:styles><style:style style:name=\"Default\" style:family=\"table-cell\"/>"
    "</office:styles>\n</office:document-styles>\n";

} // namespace

std::string WriteOdsSpreadsheet(const std::filesystem::path& file, const ExcelSheet& sheet) {
    Platform::Zip::OdfPackageWriter package(file, "application/vnd.oasis.opendocument.spreadsheet");
    // A part that cannot be added ends the run with its message before Finish is called, so no
    // incomplete package replaces the target.
    if (const auto added = package.AddXml("content.xml", BuildOdsContent(sheet)); !added) {
        return added.message;
    }
    if (const auto added = package.AddXml("styles.xml", kStylesXml); !added) {
        return added.message;
    }
    // Finish completes the package; its message is empty on success, which is the "" that callers
    // test for.
    const auto finished = package.Finish();
    return finished.message;
}

} // namespace Vantrel::QST
