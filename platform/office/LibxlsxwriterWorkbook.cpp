// The module that holds the workbook writer's use of libxlsxwriter (XlsxModule.h), loaded by
// XlsxWorkbookWriter.cpp on the first workbook written.
#include "platform/files/TemporaryFile.h"
#include "platform/module/LoadModule.h"
#include "platform/office/ExcelWorkbookModel.h"
#include "platform/office/XlsxModule.h"
#include "platform/text/XmlText.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>
#include <xlsxwriter.h>

namespace Vantrel::Platform::Office {

namespace {

// Runs on the early returns of WriteWorkbook. The normal path releases the pointer before it
// closes the workbook itself, so the library never gets the same workbook twice.
struct WorkbookCloser {
    void operator()(lxw_workbook* book) const {
        // Closing writes the file; an object given up on still has to be closed to free it.
        static_cast<void>(workbook_close(book));
    }
};

// Every text handed to the library: it escapes what it writes but passes characters that XML
// cannot hold (U+FFFF, controls), which would leave a file no reader opens.
std::string Utf8(std::u16string_view text) {
    return Platform::XmlCleanUtf8(text);
}

// Swaps the lowest and the third byte and keeps the middle one, as the library takes 0xRRGGBB:
// pure red, 0x0000FF in the model, becomes 0xFF0000. The top byte is dropped.
std::uint32_t RgbFromBgr(std::uint32_t bgr) {
    return ((bgr & 0xFFU) << 16) | (bgr & 0xFF00U) | ((bgr >> 16) & 0xFFU);
}

using FormatKey =
    std::tuple<std::u16string, bool, std::u16string, double, bool, bool, bool, std::uint32_t, bool>;

// libxlsxwriter formats, one per distinct number format, font and wrapping.
class FormatTable {
  public:
    explicit FormatTable(lxw_workbook* book) : book(book) {}

    // Looks the combination up before making a format, so cells that look alike share one. Null
    // means the workbook's default look. The key also records whether a font was set at all, so a
    // cell given the default font explicitly is kept apart from a cell with no font. The formats
    // belong to the workbook and are freed when it closes.
    lxw_format*
    Get(std::u16string_view numberFormat, const std::optional<ExcelFont>& font, bool noWrap) {
        const ExcelFont shown = font.value_or(ExcelFont{});
        FormatKey key{std::u16string(numberFormat),
                      font.has_value(),
                      shown.name,
                      shown.size,
                      shown.underline,
                      shown.bold,
                      shown.italic,
                      shown.colour,
                      noWrap};
        const auto found = formats.find(key);
        if (found != formats.end()) {
            return found->second;
        }
        // Nothing was asked for, so no format is made, and the null is remembered like any other
        // result. `noWrap` sets no property below; it only keeps a request from ending here.
        if (numberFormat.empty() && !font && !noWrap) {
            return formats[key] = nullptr;
        }
        lxw_format* format = workbook_add_format(book);
        if (format == nullptr) {
            return nullptr;
        }
        if (!numberFormat.empty()) {
            format_set_num_format(format, Utf8(numberFormat).c_str());
        }
        if (font) {
            ApplyFont(format, *font);
        }
        return formats[key] = format;
    }

    // Since a font is always passed, this never takes the null shortcut in Get: a piece in the
    // default font still gets a format that names that font.
    lxw_format* FontOnly(const ExcelFont& font) { return Get(u"", font, false); }

    static void ApplyFont(lxw_format* format, const ExcelFont& font) {
        if (!font.name.empty()) {
            format_set_font_name(format, Utf8(font.name).c_str());
        }
        // A size outside 1 to 409, or one that is not a number, is left out, and the library's
        // default size stays.
        if (font.size >= 1.0 && font.size <= 409.0) {
            format_set_font_size(format, font.size);
        }
        if (font.underline) {
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        }
        if (font.bold) {
            format_set_bold(format);
        }
        if (font.italic) {
            format_set_italic(format);
        }
        const std::uint32_t rgb = RgbFromBgr(font.colour);
        // libxlsxwriter reads colour 0 as "no colour"; black is written as the automatic colour.
        if (rgb != 0) {
            format_set_font_color(format, static_cast<lxw_color_t>(rgb));
        }
    }

  private:
    lxw_workbook* book;
    std::map<FormatKey, lxw_format*> formats;
};

// The fonts of a cell's characters, one per UTF-16 unit, from the cell font and the runs.
std::vector<ExcelFont> CharacterFonts(const ExcelCell& cell) {
    // Every unit starts with the cell font, and the runs are then laid over it in order. For
    // "abcdef" with run A at 0 for 4 units and run B at 2 for 3, the result is A A B B B and the
    // cell font.
    std::vector<ExcelFont> fonts(cell.text.size(), cell.font.value_or(ExcelFont{}));
    for (const ExcelCell::Run& run : cell.runs) {
        // The end is summed in 64 bits, so a large start plus length cannot overflow, and a run
        // reaching past the text is cut at its end.
        for (std::int64_t i = run.start; i < static_cast<std::int64_t>(run.start) + run.length &&
                                         i < static_cast<std::int64_t>(fonts.size());
             ++i) {
            fonts[static_cast<std::size_t>(i)] = run.font;
        }
    }
    return fonts;
}

// Cuts the text wherever the font of the characters changes and hands the pieces over as one rich
// string.
lxw_error WriteRichText(lxw_worksheet* sheet,
                        lxw_row_t row,
                        lxw_col_t column,
                        const ExcelCell& cell,
                        FormatTable& formats,
                        lxw_format* cellFormat) {
    const std::vector<ExcelFont> fonts = CharacterFonts(cell);
    std::vector<std::string> pieces;
    std::vector<lxw_format*> pieceFormats;
    std::size_t start = 0;
    // The loop runs one step past the last unit so that the final piece is flushed too. With fonts
    // A A B B, i = 2 cuts units 0 to 1 and i = 4 cuts units 2 to 3.
    for (std::size_t i = 1; i <= fonts.size(); ++i) {
        if (i == fonts.size() || !(fonts[i] == fonts[start])) {
            // A piece never ends inside a surrogate pair: both halves share a font unless a run
            // split them, and then the pair goes whole into the earlier piece.
            std::size_t end = i;
            if (end < fonts.size() && cell.text[end - 1] >= 0xD800 &&
                cell.text[end - 1] <= 0xDBFF) {
                // Both move together, so that the next comparison starts at the unit after the new
                // `start`. For a pair at units 1 and 2 split by a run, the piece ends at 3 and the
                // loop goes on with i = 4.
                ++end;
                ++i;
            }
            pieces.push_back(Utf8(std::u16string_view(cell.text).substr(start, end - start)));
            pieceFormats.push_back(formats.FontOnly(fonts[start]));
            start = end;
        }
    }
    // The library refuses a rich string of fewer than two pieces; an empty text gives none at all.
    if (pieces.size() < 2) {
        return worksheet_write_string(sheet, row, column, Utf8(cell.text).c_str(), cellFormat);
    }
    // Sized once, because `list` keeps pointers to these elements, and they in turn point into the
    // strings of `pieces`. Neither vector may grow before the write below.
    std::vector<lxw_rich_string_tuple> tuples(pieces.size());
    std::vector<lxw_rich_string_tuple*> list;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        tuples[i].format = pieceFormats[i];
        tuples[i].string = pieces[i].data();
        list.push_back(&tuples[i]);
    }
    // The library finds the end of the list by this null.
    list.push_back(nullptr);
    return worksheet_write_rich_string(sheet, row, column, list.data(), cellFormat);
}

// Sets the columns, then the cells, then the selection. Returns an empty string on success, or a
// message at the first column or cell that fails.
std::string WriteSheet(lxw_worksheet* sheet, const ExcelSheetData& data, FormatTable& formats) {
    if (data.standardWidth) {
        // The standard width stands for every column not given one of its own.
        worksheet_set_column(sheet, 0, ExcelWorkbookModel::kMaxColumns - 1, *data.standardWidth,
                             nullptr);
    }
    // The width and the format of a column are set in one call, so a column that has only a wrap
    // setting needs a width as well. try_emplace leaves a width of its own alone; otherwise it
    // gets the standard one, or 8.43 when none is set.
    std::map<std::int32_t, double> widths = data.columnWidths;
    for (const auto& [column, wrap] : data.columnWrap) {
        widths.try_emplace(column, data.standardWidth.value_or(ExcelWorkbookModel::kDefaultWidth));
    }
    for (const auto& [column, width] : widths) {
        const auto wrap = data.columnWrap.find(column);
        const bool noWrap = wrap != data.columnWrap.end() && !wrap->second;
        lxw_format* format = noWrap ? formats.Get(u"", std::nullopt, true) : nullptr;
        // The model counts rows and columns from 1 and the library from 0, so column A goes from 1
        // to 0.
        const auto index = static_cast<lxw_col_t>(column - 1);
        if (worksheet_set_column(sheet, index, index, width, format) != LXW_NO_ERROR) {
            return "cannot set the width of column " + std::to_string(column);
        }
    }
    for (const auto& [position, cell] : data.cells) {
        const auto row = static_cast<lxw_row_t>(position.first - 1);
        const auto column = static_cast<lxw_col_t>(position.second - 1);
        lxw_format* format = formats.Get(cell.numberFormat, cell.font, false);
        lxw_error status = LXW_NO_ERROR;
        switch (cell.kind) {
        case ExcelValueKind::Empty:
            // An empty cell matters only for its formatting; without any there is nothing to
            // write.
            if (format != nullptr) {
                status = worksheet_write_blank(sheet, row, column, format);
            }
            break;
        // A date is stored as its day number, and only the cell's number format makes it show as a
        // date.
        case ExcelValueKind::Number:
        case ExcelValueKind::Date:
            status = worksheet_write_number(sheet, row, column, cell.number, format);
            break;
        case ExcelValueKind::Text:
            status = cell.runs.empty() ? worksheet_write_string(sheet, row, column,
                                                                Utf8(cell.text).c_str(), format)
                                       : WriteRichText(sheet, row, column, cell, formats, format);
            break;
        }
        if (status != LXW_NO_ERROR) {
            return std::string("cannot write a cell: ") + lxw_strerror(status);
        }
    }
    const auto [selRow, selColumn] = data.selection;
    // The first and last corners are the same, which selects a single cell.
    worksheet_set_selection(
        sheet, static_cast<lxw_row_t>(selRow - 1), static_cast<lxw_col_t>(selColumn - 1),
        static_cast<lxw_row_t>(selRow - 1), static_cast<lxw_col_t>(selColumn - 1));
    return {};
}

// Builds the whole file under a temporary name beside the target and puts it in place only after
// the workbook has closed without error. Returns an empty string on success, otherwise the reason.
std::string WriteWorkbook(const ExcelWorkbookModel& workbook, const std::filesystem::path& target) {
    std::error_code error;
    const std::unique_ptr<Files::TemporaryFile> temporary =
        Files::TemporaryFile::CreateBeside(target, error);
    if (!temporary) {
        return "cannot create a file beside " + target.string() + ": " + error.message();
    }
    {
        lxw_workbook_options options{};
        // The library's own scratch files go to the target's folder too. A bare name such as
        // "book.xlsx" has no parent path, so the current folder stands in.
        const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
        options.tmpdir = const_cast<char*>(folder.c_str());
        std::unique_ptr<lxw_workbook, WorkbookCloser> book(
            workbook_new_opt(temporary->Path().c_str(), &options));
        if (!book) {
            return "cannot start the workbook";
        }
        // Holds formats of this one workbook, so it must not be used once `book` is closed.
        FormatTable formats(book.get());
        std::vector<lxw_worksheet*> sheets;
        for (const ExcelSheetData& data : workbook.Sheets()) {
            const std::string name = Utf8(data.name);
            lxw_worksheet* sheet = workbook_add_worksheet(book.get(), name.c_str());
            if (sheet == nullptr) {
                return "cannot add the sheet '" + name + "'";
            }
            sheets.push_back(sheet);
            if (std::string failure = WriteSheet(sheet, data, formats); !failure.empty()) {
                return failure;
            }
        }
        if (workbook.ActiveSheet() < sheets.size()) {
            worksheet_activate(sheets[workbook.ActiveSheet()]);
        }
        // Closing frees the workbook even when it reports an error, so ownership is given up
        // first. The status matters, as this is the step that writes the file.
        const lxw_error status = workbook_close(book.release());
        if (status != LXW_NO_ERROR) {
            return std::string("cannot write the workbook: ") + lxw_strerror(status);
        }
    }
    // Done outside the block above, when the library has finished with the file.
    if (const std::error_code commit = temporary->CommitTo(target)) {
        return "cannot replace " + target.string() + ": " + commit.message();
    }
    return {};
}

// Handed out by address below, so it has to live as long as the module stays loaded.
constexpr S_XlsxModule kTable{WriteWorkbook};

} // namespace
} // namespace Vantrel::Platform::Office

// C linkage keeps the name unmangled and default visibility exports it, so that it can be looked
// up by name in the loaded module.
extern "C" __attribute__((visibility("default"))) const void*
qst_module_table(std::uint32_t* version, std::size_t* bytes) {
    return Vantrel::Platform::Module::HandOutTable(Vantrel::Platform::Office::kTable, version,
                                                   bytes);
}
