#include "writers/sheet/C_SpreadsheetSession.h"

#include "common/MessageCatalogue.h"
#include "convert/layout/AnalysePage.h"
#include "convert/layout/BuildReadingGrid.h"
#include "convert/layout/ResultList.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/SelectWholePage.h"
#include "platform/office/ExcelWorkbookModel.h"
#include "platform/office/ShowDocument.h"
#include "platform/office/XlsxWorkbookWriter.h"
#include "platform/text/Utf.h"
#include "writers/sheet/AddSpreadsheetCell.h"
#include "writers/sheet/CellNumberFormat.h"
#include "writers/sheet/ExcelAutomationOutput.h"
#include "writers/sheet/ExcelSheet.h"
#include "writers/sheet/GridItemList.h"
#include "writers/sheet/SpreadsheetPackageWriter.h"
#include "writers/sheet/TableGridPasses.h"
#include "writers/sheet/WriteBiffWorkbook.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace Vantrel::QST {

namespace {

// The sheet row at which a page is cut and the row of the note that says so.
constexpr std::int32_t kLastPageRow = 65530;
constexpr std::int32_t kLimitNoteRow = 65533;
// Rows used after which the run stops while pages remain.
constexpr std::int32_t kRunRowLimit = 65000;
constexpr std::int32_t kColumns = 256;
// Column widths start at this size value and grow with the texts; the factor turns them into
// 1/256 of a character.
constexpr std::int32_t kStartWidth = 160;
constexpr std::int32_t kWidthFactor = 13;

constexpr std::uint32_t kRowLimitNote = 25;
constexpr std::uint32_t kRowLimitNoteEnd = 26;
constexpr std::uint32_t kNoContentNote = 39;
constexpr std::uint32_t kTooManyRows = 160;

// Twice the font size, 20 to 80: the cell font and the column widths follow it.
std::int32_t SizeValue(double fontSize) {
    if (!(fontSize > 5.0)) {
        return 20;
    }
    if (fontSize >= 40.0) {
        return 80;
    }
    return static_cast<std::int32_t>(fontSize * 2.0 + 0.5);
}

// Bold (1) and, in package output, italic (2) from the face name.
std::int32_t FontStyle(const S_FixedPosSize_FontTableEntry* entry, bool packageMode) {
    if (entry == nullptr) {
        return 0;
    }
    const std::u16string_view name = entry->faceName;
    std::int32_t style = name.find(u"Bold", 1) != std::u16string_view::npos ? 1 : 0;
    if (packageMode && name.find(u"Italic") != std::u16string_view::npos) {
        style += 2;
    }
    return style;
}

std::u16string TrimTrailingBlanks(std::u16string_view text) {
    const std::size_t end = text.find_last_not_of(u' ');
    return std::u16string(end == std::u16string_view::npos ? std::u16string_view()
                                                           : text.substr(0, end + 1));
}

// European numbers: "." and "," change places so that the number tests read them.
void SwapEuropeanSeparators(std::u16string& text) {
    if (ClassifyEuropeanNumber(text, static_cast<std::int32_t>(text.size())) == 0) {
        return;
    }
    for (char16_t& c : text) {
        c = c == u'.' ? u',' : c == u',' ? u'.' : c;
    }
}

void DropBlanksOfGroupedNumber(std::u16string& text, NumberConventions conventions) {
    if (ClassifySpaceGroupedNumber(text, static_cast<std::int32_t>(text.size()), conventions) ==
        1) {
        std::erase(text, u' ');
    }
}

bool OnlyOneFont(const S_FixedPosSize_TextItem& item) {
    if (item.length <= 2) {
        return false;
    }
    for (std::int32_t i = 1; i < item.length; ++i) {
        if (item.fontIds[static_cast<std::size_t>(i)] == item.fontIds[0]) {
            return false;
        }
    }
    return true;
}

bool StartsAnotherBlock(const S_FixedPosSize_TextItem& item, const S_FixedPosSize_TextItem& next) {
    if (next.lineGroup == item.lineGroup && next.textLine == item.textLine) {
        return false;
    }
    const double size = std::max(item.meanFontSize, next.meanFontSize);
    return item.rowKey >= 1 && next.rowKey - item.rowKey > 1.5 * size;
}

std::string Narrow(std::u16string_view text) {
    return Platform::Utf16ToUtf8(text);
}

} // namespace

struct C_SpreadsheetSession::S_PageState {
    bool written = false;
    bool cut = false;
    std::int32_t highestRow = 0;
};

C_SpreadsheetSession::C_SpreadsheetSession(IConversionSource& source)
    : source(source), columnWidths(kColumns, kStartWidth) {}

C_SpreadsheetSession::~C_SpreadsheetSession() = default;

bool C_SpreadsheetSession::WriteWorkbookCell(const S_FixedPosSize_TextItem& item,
                                             std::u16string text,
                                             S_PageState& page) {
    if (sheetPerPage && !page.written) {
        excel->UsePageSheet(pageNumber);
        rowOffset = 1;
    }
    if (!sheetPerPage && static_cast<std::int64_t>(item.row) + rowOffset >= ExcelSheet::kMaxRows) {
        // The item starts the next worksheet on its row 2.
        excel->NextSheet();
        rowOffset = 2 - item.row;
        rowsUsed = 1 - item.row;
    }
    std::vector<std::int32_t> ids(item.fontIds.begin(),
                                  item.fontIds.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                             item.fontIds.size(), text.size())));
    const NumberConventions conventions = NumberConventionsOf(source.Document().options);
    if (ClassifySpaceGroupedNumber(text, static_cast<std::int32_t>(text.size()), conventions) ==
        1) {
        std::u16string kept;
        std::vector<std::int32_t> keptIds;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != u' ') {
                kept += text[i];
                if (i < ids.size()) {
                    keptIds.push_back(ids[i]);
                }
            }
        }
        text = std::move(kept);
        ids = std::move(keptIds);
    }
    excel->WriteCell(rowOffset + item.row, item.column, std::move(text), ids, item.isDate != 0,
                     u"");
    return true;
}

void C_SpreadsheetSession::WriteNote(ExcelSheet& sheet,
                                     std::int32_t row,
                                     std::u16string text,
                                     std::int32_t size) {
    S_SpreadsheetCellInput note;
    note.row = row;
    note.column = 1;
    note.text = std::move(text);
    note.format = u"@";
    note.sizeValue = size;
    static_cast<void>(AddSpreadsheetCell(sheet, note, {}));
}

void C_SpreadsheetSession::WriteItems(S_FixedPosSize_PageContent& content,
                                      ExcelSheet& sheet,
                                      S_PageState& page) {
    C_FixedPosSize_Document& document = source.Document();
    const ConversionOptions& options = document.options;
    const NumberConventions conventions = NumberConventionsOf(options);
    const GridItemList grid(content, content.result);
    for (std::size_t k = 0; k < grid.items.size(); ++k) {
        const S_FixedPosSize_TextItem& item = *grid.items[k];
        if (!TakesPart(item) || item.row <= 0 || item.column <= 0) {
            continue;
        }
        page.highestRow = std::max(page.highestRow, item.row);
        if (item.column >= kColumns) {
            continue;
        }
        if (excel) {
            if (WriteWorkbookCell(item, TrimTrailingBlanks(item.Text()), page)) {
                page.written = true;
            }
            const S_FixedPosSize_TextItem* next =
                k + 1 < grid.items.size() ? grid.items[k + 1] : nullptr;
            if (next != nullptr && StartsAnotherBlock(item, *next)) {
                ++rowOffset;
                ++rowsUsed;
            }
            continue;
        }
        const std::int64_t sheetRow = static_cast<std::int64_t>(rowOffset) + item.row - 1;
        if (sheetRow >= kLastPageRow) {
            if (!sheet.limitNoteWritten) {
                std::u16string note(Common::GetMessageText(kRowLimitNote));
                for (char c : std::to_string(pageNumber)) {
                    note += static_cast<char16_t>(c);
                }
                note += Common::GetMessageText(kRowLimitNoteEnd);
                WriteNote(sheet, kLimitNoteRow, std::move(note), 80);
                sheet.limitNoteWritten = true;
            }
            page.cut = true;
            return;
        }
        S_SpreadsheetCellInput cell;
        cell.row = static_cast<std::int32_t>(sheetRow);
        cell.column = item.column;
        cell.text = TrimTrailingBlanks(item.Text());
        cell.sizeValue = SizeValue(item.meanFontSize);
        cell.hasItem = true;
        cell.itemFontSize = item.meanFontSize;
        cell.fontEntry = item.length > 0 ? FindFontTableEntry(document, item.fontIds[0]) : nullptr;
        cell.itemSymbolOnly = OnlyOneFont(item);
        cell.fontAttributes = FontStyle(cell.fontEntry, sheet.PackageMode());
        highestColumn = std::max(highestColumn, item.column);
        const std::int32_t candidate =
            std::min(cell.sizeValue * (static_cast<std::int32_t>(cell.text.size()) + 1),
                     cell.sizeValue * 30);
        std::int32_t& width = columnWidths[static_cast<std::size_t>(item.column - 1)];
        width = std::max(width, candidate);
        if (options.bEuropNumbers) {
            SwapEuropeanSeparators(cell.text);
        }
        DropBlanksOfGroupedNumber(cell.text, conventions);
        cell.format = FileCellNumberFormat(cell.text, u"", conventions);
        if (cell.format.find(u'%', 1) != std::u16string::npos) {
            cell.text = PercentTextToFraction(cell.format, cell.text);
        }
        if (AddSpreadsheetCell(sheet, cell, conventions)) {
            page.written = true;
        }
        const S_FixedPosSize_TextItem* next =
            k + 1 < grid.items.size() ? grid.items[k + 1] : nullptr;
        if (next != nullptr && StartsAnotherBlock(item, *next)) {
            ++rowOffset;
            ++rowsUsed;
        }
    }
}

void C_SpreadsheetSession::ConvertPage(std::int32_t number, ExcelSheet& sheet) {
    pageNumber = number;
    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(number);
    if (content == nullptr) {
        return;
    }
    C_FixedPosSize_Document& document = source.Document();
    const NumberConventions conventions = NumberConventionsOf(document.options);
    SelectWholePage(*content);
    S_FixedPosSize_TextItem* ownItems = content->items;
    int signs = 0;
    if (!document.options.bKeepSeparateUSD) {
        GridItemList raw(*content, content->items);
        signs = AttachDollarSigns(raw, true, true, conventions);
    }
    AnalysePage(*content, number, &document);
    static_cast<void>(BuildReadingGrid(*content, &document));
    rowOffset = rowsUsed + 1;
    S_PageState page;
    if (content->result != nullptr) {
        GridItemList grid(*content, content->result);
        DropLeaderRows(grid);
        StripLeadingDots(grid);
        MakeRowsMonotonic(grid);
        MergeSplitRows(grid, document.customExcelMode != 0 && document.excelParams.KVLines > 0);
        if (signs > 0 && !document.options.bKeepSeparateUSD) {
            static_cast<void>(AttachDollarSigns(grid, false, false, conventions));
        }
        if (document.customExcelMode == 0) {
            SplitOverlappingColumns(grid);
        }
        grid.Relink();
        WriteItems(*content, sheet, page);
    }
    ReleaseResultList(*content);
    content->items = ownItems;
    source.ReleasePage(number);
    if (page.written) {
        rowsUsed += page.highestRow + 5;
    }
}

S_SpreadsheetResult
C_SpreadsheetSession::FinishWorkbook(const S_SpreadsheetRequest& request,
                                     const Platform::Office::ExcelWorkbookModel* ownWorkbook,
                                     S_SpreadsheetResult result) {
    excel->Finish();
    excel.reset();
    if (ownWorkbook == nullptr || request.outputPath.empty()) {
        return result;
    }
    if (const std::string failure =
            Platform::Office::WriteXlsxWorkbook(*ownWorkbook, request.outputPath);
        !failure.empty()) {
        result.status = S_SpreadsheetResult::Status::Failed;
        result.message = "cannot write " + request.outputPath.string() + ": " + failure;
        return result;
    }
    if (request.excel.showResult &&
        Platform::Office::ShowDocument(request.excel.office, request.outputPath) ==
            Platform::Office::ShowOutcome::Failed) {
        result.warnings.emplace_back("cannot show " + request.outputPath.string());
    }
    return result;
}

S_SpreadsheetResult C_SpreadsheetSession::Convert(const S_SpreadsheetRequest& request) {
    S_SpreadsheetResult result;
    std::error_code error;
    if (std::filesystem::is_directory(request.outputPath, error)) {
        result.status = S_SpreadsheetResult::Status::Failed;
        result.message = "cannot write " + request.outputPath.string() + ": it is a folder";
        return result;
    }
    // Rows are found as for a spreadsheet.
    const ScopedSwitch<std::uint8_t> sheetRows(g_bSpreadsheetConversion, 1);
    const bool package = request.kind == SpreadsheetFileKind::Ods;
    ExcelSheet sheet(package);
    std::unique_ptr<Platform::Office::ExcelWorkbookModel> ownWorkbook;
    excel.reset();
    sheetPerPage = false;
    if (request.kind == SpreadsheetFileKind::Xlsx) {
        Platform::Office::IExcelWorkbook* workbook = request.excel.workbook;
        if (workbook == nullptr) {
            ownWorkbook = std::make_unique<Platform::Office::ExcelWorkbookModel>();
            workbook = ownWorkbook.get();
        }
        excel = std::make_unique<C_ExcelAutomationOutput>(*workbook, &source.Document(),
                                                          source.Document().options);
        excel->Start(request.excel.excelSpecial, request.excel.startCell, request.excel.sheetName);
        sheetPerPage = request.excel.sheetPerPage;
    }
    rowsUsed = 0;
    rowOffset = 1;
    const std::int32_t pageCount = source.PageCount();
    std::vector<std::int32_t> pages = request.pages;
    if (pages.empty()) {
        for (std::int32_t n = 1; n <= pageCount; ++n) {
            pages.push_back(n);
        }
    }
    if (request.progress != nullptr) {
        request.progress->SetRange(0, static_cast<std::int32_t>(pages.size()));
        request.progress->Show();
    }
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (request.progress != nullptr) {
            request.progress->SetPosition(static_cast<std::int32_t>(index));
        }
        try {
            ConvertPage(pages[index], sheet);
        } catch (const ExcelOutputError& e) {
            excel.reset();
            result.status = S_SpreadsheetResult::Status::Failed;
            result.message = e.what();
            return result;
        }
        if (request.cancelRequested && request.cancelRequested()) {
            result.status = S_SpreadsheetResult::Status::Cancelled;
            break;
        }
        if (rowsUsed > kRunRowLimit && index + 1 < pages.size()) {
            result.warnings.push_back(Narrow(Common::GetMessageText(kTooManyRows)) + " " +
                                      std::to_string(pages[index + 1]) + " - " +
                                      std::to_string(pages.back()));
            break;
        }
    }
    if (excel) {
        return FinishWorkbook(request, ownWorkbook.get(), std::move(result));
    }
    if (!sheet.HasCells()) {
        WriteNote(sheet, rowOffset + 1, std::u16string(Common::GetMessageText(kNoContentNote)), 30);
    }
    if (highestColumn >= 1) {
        std::vector<std::int32_t> widths(columnWidths.begin(),
                                         columnWidths.begin() + highestColumn);
        for (std::int32_t& width : widths) {
            width *= kWidthFactor;
        }
        sheet.SetColumnWidths(std::move(widths));
    }
    const std::string failure = package ? WriteOdsSpreadsheet(request.outputPath, sheet)
                                        : WriteBiffWorkbook(request.outputPath, sheet);
    if (!failure.empty()) {
        result.status = S_SpreadsheetResult::Status::Failed;
        result.message = "cannot write " + request.outputPath.string() + ": " + failure;
    }
    return result;
}

} // namespace Vantrel::QST
