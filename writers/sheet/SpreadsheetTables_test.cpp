/*
 * Prints two generated spreadsheet tables to PDF through LibreOffice, converts each PDF to .xls,
 * .ods and .xlsx, and scores how many cells come back with the right type and value. MakeCell
 * yields a cell's XML together with the result expected for it, and MakeFixture gathers both into
 * one S_TableFixture. After a conversion ReadSheet runs a Python script over the sheet, and
 * CellsRight compares what it printed with the expectation by position. Numbers are compared as
 * text, so Repr has to spell them as that script does.
 */
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "writers/sheet/C_SpreadsheetSession.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

namespace Vantrel::QST {
namespace {

using Testing::TempDir;

// The path of the Python script is built on this directory. Without QST_SOURCE_DIR it is ".", so
// the test must then run from the source root.
std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

// A cell the table fixture holds and what the sheet must read back: its type and value as
// sheet-cells.py prints them.
struct S_Expected {
    std::string type;
    std::string value;
};

std::string Repr(double value) {
    // Python's repr of a float: the shortest text that reads back, with ".0" for integers.
    std::array<char, 64> buffer{};
    // Without a format or precision to_chars gives the shortest digits that read back as the same
    // double. It writes no terminating zero, so the text is cut at result.ptr.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    // 1000.0 arrives as "1000" and becomes "1000.0"; 0.037 has its point already. Text with an
    // exponent is a float as it stands and gets nothing added.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// A value as the printed table shows it, to `decimals` places.
double Shown(double value, int decimals) {
    // A sum such as 3.2 + 250.1 can carry binary noise in its last digits, which the printed page
    // does not show. Rounding here keeps that noise out of the expected text.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// One table document: the cells written into a flat OpenDocument spreadsheet that LibreOffice
// prints to PDF, and the cells expected back.
struct S_TableFixture {
    // The stem of the .fods, .pdf and sheet file names, so it must differ between fixtures.
    std::string name;
    std::string fods;
    // By row, then column. Row 0 holds the titles, so data row i is at i + 1.
    std::vector<std::vector<S_Expected>> expected;
};

// The styles element is left open here; MakeFixture adds the cell styles and closes it. USD is the
// form for negative amounts, and its map hands values from zero up to USDp: -9000.5 prints as
// ($9,000.50), 598.25 as $598.25. Each number style must show as many places as MakeCell's values
// have, since digits lost in print cannot come back.
constexpr std::string_view kStyles = R"(<office:automatic-styles>
<number:currency-style style:name="USDp"><number:currency-symbol>$</number:currency-symbol><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:currency-style>
<number:currency-style style:name="USD"><number:text>(</number:text><number:currency-symbol>$</number:currency-symbol><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/><number:text>)</number:text><style:map style:condition="value()&gt;=0" style:apply-style-name="USDp"/></number:currency-style>
<number:currency-style style:name="GBP"><number:currency-symbol>£</number:currency-symbol><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:currency-style>
<number:currency-style style:name="EUR"><number:currency-symbol>€</number:currency-symbol><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:currency-style>
<number:currency-style style:name="JPY"><number:currency-symbol>¥</number:currency-symbol><number:number number:decimal-places="0" number:min-integer-digits="1" number:grouping="true"/></number:currency-style>
<number:percentage-style style:name="PCT"><number:number number:decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
<number:number-style style:name="QTY"><number:number number:decimal-places="0" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
<number:date-style style:name="DAY"><number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/></number:date-style>
<style:style style:name="co" style:family="table-column"><style:table-column-properties style:column-width="1.05in"/></style:style>
)";

// A cell refers to `name` in its table:style-name, and `data` names the number style that formats
// its value. Empty `data` leaves the attribute out, which suits text cells. The lines of a ruled
// table are nothing but these cell borders.
std::string CellStyle(const std::string& name, const std::string& data, bool ruled) {
    std::string style = "<style:style style:name=\"" + name + "\" style:family=\"table-cell\"" +
                        (data.empty() ? "" : " style:data-style-name=\"" + data + "\"") + ">";
    if (ruled) {
        style += "<style:table-cell-properties fo:border=\"0.5pt solid #000000\"/>";
    }
    return style + "<style:text-properties fo:font-size=\"10pt\"/></style:style>\n";
}

// Item and Code hold text, the others values. A new kind needs a case in MakeCell and, for a new
// format, a style in kStyles and a cell style in MakeFixture.
enum class Column { Item, Code, Usd, Gbp, Eur, Jpy, Percent, Quantity, Date };

// The cell of column `kind` in row i: its spreadsheet XML and what must come back.
std::pair<std::string, S_Expected> MakeCell(Column kind, int i) {
    // Currency, percentage and plain numbers are all expected back as "number" with the bare
    // value, so 3.7% must read 0.037. The cell carries no text of its own; what gets printed comes
    // from the number style.
    const auto number = [](const std::string& style, const std::string& type, double value) {
        return std::pair{"<table:table-cell table:style-name=\"" + style +
                             "\" office:value-type=\"" + type + "\" office:value=\"" + Repr(value) +
                             "\"/>",
                         S_Expected{"number", Repr(value)}};
    };
    // The value enters the XML unescaped, so it must hold no markup characters such as & or <.
    const auto text = [](const std::string& value) {
        return std::pair{"<table:table-cell table:style-name=\"T\" office:value-type=\"string\">"
                         "<text:p>" +
                             value + "</text:p></table:table-cell>",
                         S_Expected{"text", value}};
    };
    switch (kind) {
    case Column::Item: {
        static constexpr std::array<const char*, 6> kNames = {"Copper wire",  "Steel bolts",
                                                              "Oak planks",   "Glass panes",
                                                              "Brass hinges", "Clay tiles"};
        // Names repeat every six rows, and a letter keeps them apart: row 6 is "Copper wire b",
        // row 29 "Clay tiles e". The plain "Copper wire" thus occurs once, which CellsRight relies
        // on to locate the table.
        return text(std::string(kNames[static_cast<std::size_t>(i % 6)]) +
                    (i >= 6 ? std::string(" ") + static_cast<char>('a' + i / 6) : ""));
    }
    case Column::Code: {
        static constexpr std::array<const char*, 3> kCodes = {"007", "12-345", "0815"};
        // Read as numbers, "007" and "0815" would lose their leading zeros. The middle code gets
        // the row number appended, so row 4 holds "12-3454".
        return text(std::string(kCodes[static_cast<std::size_t>(i % 3)]) +
                    (i % 3 == 1 ? std::to_string(i) : ""));
    }
    case Column::Usd:
        // Rows 0 to 6 are negative, from -9000.5 to -773, and print in parentheses; row 7 is the
        // first positive one with 598.25.
        return number("USD", "currency", Shown(i * 1371.25 - 9000.5, 2));
    case Column::Gbp:
        return number("GBP", "currency", Shown(12.5 + i * 1034.75, 2));
    case Column::Eur:
        return number("EUR", "currency", Shown(3.2 + i * 250.1, 2));
    case Column::Jpy:
        // Whole amounts, because the yen style prints no decimals.
        return number("JPY", "currency", 1000.0 + i * 12345.0);
    case Column::Percent:
        // Whole thousandths, which the one printed decimal of a percentage holds in full: row 1 is
        // 0.037 and prints as 3.7%, and row 28 wraps round to 0.036.
        return number("PCT", "percentage", (i * 37 % 1000) / 1000.0);
    case Column::Quantity:
        return number("QTY", "float", 1000.0 + i * 7919.0);
    case Column::Date: {
        // Days are 1, 8, 15 or 22, so they exist in every month, February included.
        const int day = 1 + (i * 7) % 28;
        const int month = 1 + i % 12;
        const int year = 1998 + i;
        std::array<char, 16> iso{};
        std::snprintf(iso.data(), iso.size(), "%04d-%02d-%02d", year, month, day);
        // The page shows day/month/year while the expectation is the ISO form: row 1 prints as
        // 08/02/1999 and must come back as 1999-02-08, not as a day in August.
        return {std::string("<table:table-cell table:style-name=\"DT\" office:value-type=\"date\" "
                            "office:date-value=\"") +
                    iso.data() + "\"/>",
                S_Expected{"date", iso.data()}};
    }
    }
    // Each enumerator returns above; this serves only a value outside the enumeration.
    return text("");
}

S_TableFixture MakeFixture(const std::string& name,
                           bool ruled,
                           const std::vector<std::pair<std::string, Column>>& columns) {
    S_TableFixture fixture{name, {}, {}};
    std::string& x = fixture.fods;
    x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument."
        "spreadsheet\">\n";
    x += kStyles;
    x += CellStyle("T", "", ruled);
    // Headings of number columns stand over their right-aligned numbers, as account tables set
    // them; a heading left-aligned over a wider right-aligned column is a column of its own.
    x += "<style:style style:name=\"TR\" style:family=\"table-cell\">" +
         std::string(ruled ? "<style:table-cell-properties fo:border=\"0.5pt solid #000000\"/>"
                           : "") +
         "<style:paragraph-properties fo:text-align=\"end\"/><style:text-properties "
         "fo:font-size=\"10pt\"/></style:style>\n";
    x += CellStyle("DT", "DAY", ruled);
    // These cell styles share the name of their number style, so the one name MakeCell passes,
    // such as "USD", brings the currency format with it.
    for (const char* data : {"USD", "GBP", "EUR", "JPY", "PCT", "QTY"}) {
        x += CellStyle(data, data, ruled);
    }
    // Closes the element kStyles opened. A single column definition, repeated columns.size()
    // times, gives all columns the same width.
    x += "</office:automatic-styles>\n<office:body><office:spreadsheet><table:table "
         "table:name=\"T\"><table:table-column table:style-name=\"co\" "
         "table:number-columns-repeated=\"" +
         std::to_string(columns.size()) + "\"/>\n<table:table-row>";
    std::vector<S_Expected> header;
    for (const auto& [title, kind] : columns) {
        const bool right = kind != Column::Item && kind != Column::Code;
        x += std::string("<table:table-cell table:style-name=\"") + (right ? "TR" : "T") +
             "\" office:value-type=\"string\"><text:p>" + title + "</text:p></table:table-cell>";
        header.push_back({"text", title});
    }
    x += "</table:table-row>\n";
    fixture.expected.push_back(header);
    // Thirty rows run through the item names five times and through each month at least twice.
    for (int i = 0; i < 30; ++i) {
        std::vector<S_Expected> row;
        x += "<table:table-row>";
        for (const auto& column : columns) {
            auto [xml, expected] = MakeCell(column.second, i);
            x += xml;
            row.push_back(expected);
        }
        x += "</table:table-row>\n";
        fixture.expected.push_back(row);
    }
    x += "</table:table></office:spreadsheet></office:body></office:document>\n";
    return fixture;
}

// Between them the two tables use each Column kind. Both have six columns, so with the header row
// each comes to 31 * 6 = 186 cells.
std::vector<S_TableFixture> Fixtures() {
    using enum Column;
    return {MakeFixture("ruled", true,
                        {{"Item", Item},
                         {"Code", Code},
                         {"Amount", Usd},
                         {"Sterling", Gbp},
                         {"Share", Percent},
                         {"Due", Date}}),
            MakeFixture("unruled", false,
                        {{"Item", Item},
                         {"Euro", Eur},
                         {"Yen", Jpy},
                         {"Units", Quantity},
                         {"Rate", Percent},
                         {"Shipped", Date}})};
}

// The cells of a sheet by position: type and value.
std::map<std::pair<int, int>, S_Expected> ReadSheet(const std::filesystem::path& file) {
    const auto run = Testing::RunProgram(
        {"/usr/bin/python3", SourceDir() + "/tests/fixtures/sheet-cells.py", file.string()});
    // A fatal ASSERT cannot be used in a function that returns a value. After a failure the lines
    // printed so far are still read.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::map<std::pair<int, int>, S_Expected> cells;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // Each line is row, column, type and value, separated by tabs. The value ends at the next
        // tab if there is one, and std::stoi throws when a position is not a number.
        std::istringstream fields(line);
        std::string row, column, type, value;
        std::getline(fields, row, '\t');
        std::getline(fields, column, '\t');
        std::getline(fields, type, '\t');
        std::getline(fields, value, '\t');
        cells[{std::stoi(row), std::stoi(column)}] = {type, value};
    }
    return cells;
}

// The share of the fixture's cells found with the right type and value, the table placed
// where the sheet holds its first header text.
double CellsRight(const S_TableFixture& fixture,
                  const std::map<std::pair<int, int>, S_Expected>& cells) {
    // The anchor is the first data row's first cell, "Copper wire", not the header. A misread
    // title therefore costs its own cell without shifting the others. The map is ordered by row,
    // then column, so the topmost match wins.
    std::pair<int, int> origin{-1, -1};
    for (const auto& [position, cell] : cells) {
        if (cell.type == "text" && cell.value == fixture.expected[1][0].value) {
            origin = position;
            break;
        }
    }
    int right = 0;
    int total = 0;
    for (std::size_t r = 0; r < fixture.expected.size(); ++r) {
        for (std::size_t c = 0; c < fixture.expected[r].size(); ++c) {
            ++total;
            // The - 1 makes up for anchoring on expected row 1. With the anchor at (5, 1), the
            // header's first cell is sought at (4, 1) and expected[3][2] at (7, 3).
            const auto found = cells.find(
                {origin.first + static_cast<int>(r) - 1, origin.second + static_cast<int>(c)});
            const S_Expected& want = fixture.expected[r][c];
            if (found != cells.end() && found->second.type == want.type &&
                found->second.value == want.value) {
                ++right;
            } else {
                // Mismatches are printed and not failed one by one, since the test judges only the
                // share.
                std::cout << fixture.name << " r" << r << " c" << c << ": want " << want.type << " "
                          << want.value << ", got "
                          << (found == cells.end() ? "nothing"
                                                   : found->second.type + " " + found->second.value)
                          << '\n';
            }
        }
    }
    return static_cast<double>(right) / total;
}

// Ruled and unruled tables printed to PDF by LibreOffice (currencies $ £ € ¥, negative amounts
// in parentheses, percentages, thousands separators, dates, codes that only look like
// numbers) come back from every file kind with their cells' values and types.
TEST(SpreadsheetTablesTest, PrintedTablesComeBackCellForCell) {
    if (!Testing::LibreOfficeAvailable()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    TempDir dir;
    std::vector<S_TableFixture> fixtures = Fixtures();
    std::vector<std::filesystem::path> sources;
    for (const S_TableFixture& fixture : fixtures) {
        sources.push_back(dir / (fixture.name + ".fods"));
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before LibreOffice opens it.
        std::ofstream(sources.back()) << fixture.fods;
    }
    const auto run =
        Testing::ConvertWithLibreOffice(sources, "pdf", dir.Path(), std::chrono::seconds(120));
    ASSERT_TRUE(run.finished) << run.log;
    for (const S_TableFixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        C_PDF_ConversionSource source(dir / (fixture.name + ".pdf"));
        // One source serves all three kinds, so an option set on its document stays in force until
        // the next pass sets it again.
        for (const auto kind :
             {SpreadsheetFileKind::Biff, SpreadsheetFileKind::Ods, SpreadsheetFileKind::Xlsx}) {
            const auto out = dir / (fixture.name + (kind == SpreadsheetFileKind::Biff  ? ".xls"
                                                    : kind == SpreadsheetFileKind::Ods ? ".ods"
                                                                                       : ".xlsx"));
            // The workbook route keeps every text that is no number a text unless asked not to;
            // asked, its dates arrive as dates as in the files.
            source.Document().options.bDataAsTxt = kind != SpreadsheetFileKind::Xlsx;
            C_SpreadsheetSession session(source);
            S_SpreadsheetRequest request;
            request.outputPath = out;
            request.kind = kind;
            ASSERT_TRUE(session.Convert(request).Succeeded());
            const double share = CellsRight(fixture, ReadSheet(out));
            std::cout << fixture.name << " " << out.extension() << ": " << share
                      << " of the cells right\n";
            // Of 186 cells one may be wrong (185 / 186 is 0.995), but two fail the check (184 /
            // 186 is 0.989). EXPECT lets the remaining kinds and fixtures run on.
            EXPECT_GE(share, 0.99);
        }
    }
}

} // namespace
} // namespace Vantrel::QST
