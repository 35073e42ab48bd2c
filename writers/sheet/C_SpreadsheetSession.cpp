/*
 * Turns pages of a document into one spreadsheet: an Excel workbook filled through
 * C_ExcelAutomationOutput, or an ExcelSheet saved as an OpenDocument package or a BIFF file.
 * Convert sets the run's state and calls ConvertPage for one page after another; that draws the
 * page, analyses it into a grid of rows and columns, reworks the grid and writes its items as
 * cells. Grid rows start again on each page, so rowsUsed carries the height already taken from
 * page to page and rowOffset shifts the current page below it. Whether `excel` is set decides the
 * output path throughout. The session keeps a reference to the source, which must outlive it.
 */
#include "writers/sheet/C_SpreadsheetSession.h"

#include "common/MessageCatalogue.h"
#include "convert/layout/AnalysePage.h"
#include "convert/layout/BuildReadingGrid.h"
#include "convert/layout/ResultList.h"
#include "convert/layout/VLineShift.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/PageCustomLines.h"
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
#include "writers/sheet/CellTextPreparation.h"
#include "writers/sheet/CustomTemplateCells.h"
#include "writers/sheet/ExcelAutomationOutput.h"
#include "writers/sheet/ExcelSheet.h"
#include "writers/sheet/GridItemList.h"
#include "writers/sheet/PageLinesGrid.h"
#include "writers/sheet/ProposeColumnLines.h"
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
// Page cells stop before row 65530, so the note stands below them and can't fall on a cell of the
// page.
constexpr std::int32_t kLimitNoteRow = 65533;
// Rows used after which the run stops while pages remain.
constexpr std::int32_t kRunRowLimit = 65000;
// Grid columns count from 1 and an item at column 256 or beyond is dropped, so 255 is the last one
// written.
constexpr std::int32_t kColumns = 256;
// Column widths start at this size value and grow with the texts; the factor turns them into
// 1/256 of a character.
constexpr std::int32_t kStartWidth = 160;
// The start width of 160 gives 160 * 13 = 2080, a little over 8 characters.
constexpr std::int32_t kWidthFactor = 13;

// Numbers of texts in the message catalogue. The first two enclose the page number in the note
// about a cut page.
constexpr std::uint32_t kRowLimitNote = 25;
constexpr std::uint32_t kRowLimitNoteEnd = 26;
constexpr std::uint32_t kNoContentNote = 39;
constexpr std::uint32_t kTooManyRows = 160;
// Workbook columns end here when rows and columns are exchanged (bExcelTableUnfold).
constexpr std::int32_t kUnfoldedRows = 256;

// Twice the font size, 20 to 80: the cell font and the column widths follow it.
std::int32_t SizeValue(double fontSize) {
    // Written as a negated comparison so that a size that is not a number also ends here instead
    // of reaching the cast below.
    if (!(fontSize > 5.0)) {
        return 20;
    }
    if (fontSize >= 40.0) {
        return 80;
    }
    // Adding a half before the cast rounds to the nearest value: 10.3 points give 21.1 and so 21.
    return static_cast<std::int32_t>(fontSize * 2.0 + 0.5);
}

// Bold (1) and, in package output, italic (2) from the face name.
std::int32_t FontStyle(const S_FixedPosSize_FontTableEntry* entry, bool packageMode) {
    if (entry == nullptr) {
        return 0;
    }
    const std::u16string_view name = entry->faceName;
    // The search starts at the second character, so a face name that merely begins with "Bold"
    // does not count as bold, while "Arial Bold" does.
    std::int32_t style = name.find(u"Bold", 1) != std::u16string_view::npos ? 1 : 0;
    if (packageMode && name.find(u"Italic") != std::u16string_view::npos) {
        style += 2;
    }
    return style;
}

// Cuts only ordinary spaces at the end; text of nothing but spaces becomes empty, as
// find_last_not_of then finds no character to keep.
std::u16string TrimTrailingBlanks(std::u16string_view text) {
    const std::size_t end = text.find_last_not_of(u' ');
    return std::u16string(end == std::u16string_view::npos ? std::u16string_view()
                                                           : text.substr(0, end + 1));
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

// Tells whether the vertical gap to the next item is wide enough for an empty sheet row between
// them. Items on the same line of the same group never count as apart, and a next item higher up
// on the page gives a negative distance and so no gap.
bool StartsAnotherBlock(const S_FixedPosSize_TextItem& item, const S_FixedPosSize_TextItem& next) {
    if (next.lineGroup == item.lineGroup && next.textLine == item.textLine) {
        return false;
    }
    const double size = std::max(item.meanFontSize, next.meanFontSize);
    // With mean sizes 10 and 12 the limit is 18: row keys 100 and 118 stay together, 100 and 119
    // are apart. An item whose row key is below 1 starts no gap.
    return item.rowKey >= 1 && next.rowKey - item.rowKey > 1.5 * size;
}

std::string Narrow(std::u16string_view text) {
    return Platform::Utf16ToUtf8(text);
}

} // namespace

// What one page has produced so far. ConvertPage makes a new one for each page, the write methods
// fill it, and EndPage turns it into the rows the page took.
struct C_SpreadsheetSession::S_PageState {
    bool written = false;
    // Set when the page reaches the row limit of a file; WriteItems then leaves the rest of the
    // page out.
    bool cut = false;
    bool sheetChosen = false; // the page's own worksheet, when every page gets one
    // Counts items that were offered for writing, even if the cell was then refused, whereas
    // lastRow follows only cells that were written.
    std::int32_t highestRow = 0;
    std::int32_t firstRow = -1; // the first and the last grid row written
    std::int32_t lastRow = 0;
};

// A cell's text with one font id per character.
struct C_SpreadsheetSession::S_CellText {
    std::u16string text;
    std::vector<std::int32_t> fontIds;
};

C_SpreadsheetSession::C_SpreadsheetSession(IConversionSource& source)
    : source(source), columnWidths(kColumns, kStartWidth) {}

C_SpreadsheetSession::~C_SpreadsheetSession() = default;

// The item's text without trailing blanks, a trailing minus put in front of its number
// (bTrailMinusesExcel) and European separators swapped (bEuropNumbers).
C_SpreadsheetSession::S_CellText
C_SpreadsheetSession::PrepareText(const S_FixedPosSize_TextItem& item) const {
    const ConversionOptions& options = source.Document().options;
    const NumberConventions conventions = NumberConventionsOf(options);
    S_CellText cell{TrimTrailingBlanks(item.Text()), {}};
    // The ids are cut to the trimmed text's length, so the characters and their fonts stay in
    // step; the minimum also keeps the copy inside an item that has fewer ids than characters.
    cell.fontIds.assign(item.fontIds.begin(),
                        item.fontIds.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                   item.fontIds.size(), cell.text.size())));
    if (options.bTrailMinusesExcel) {
        const bool courier = excel && excel->LastFontName() == u"Courier New";
        // The minus is moved while the text still has the separators of the page; the swap below
        // must come after it. The font ids are passed along because a moved character takes its
        // font with it.
        MoveTrailingMinusToFront(cell.text, cell.fontIds, options.bEuropNumbers, courier,
                                 conventions);
    }
    if (options.bEuropNumbers) {
        SwapEuropeanSeparators(cell.text);
    }
    return cell;
}

bool C_SpreadsheetSession::WriteWorkbookCell(const S_FixedPosSize_TextItem& item,
                                             S_PageState& page) {
    if (sheetPerPage && !page.sheetChosen) {
        // The sheet is chosen at the page's first item, not at its start, so a page without items
        // to write does not ask for one. Its rows then begin at the top, whatever earlier pages
        // used.
        excel->UsePageSheet(pageNumber);
        page.sheetChosen = true;
        rowOffset = 1;
    }
    if (!sheetPerPage && static_cast<std::int64_t>(item.row) + rowOffset >= ExcelSheet::kMaxRows) {
        // The item starts the next worksheet on its row 2.
        excel->NextSheet();
        // Both values move together to keep rowOffset equal to rowsUsed + 1. An item of grid row
        // 40 gives -38 and -39: outside the template mode it lands on row -38 + 40 = 2, and the
        // rows after it, as well as later pages, follow on the new sheet.
        rowOffset = 2 - item.row;
        rowsUsed = 1 - item.row;
    }
    if (page.firstRow < 0) {
        page.firstRow = item.row;
    }
    if (item.column >= kColumns) {
        return false;
    }
    const ExcelParams& params = source.Document().excelParams;
    std::int32_t row = rowOffset + item.row;
    std::int32_t column = item.column;
    if (templateMode) {
        // Rows are counted from the first one the page offers, so the empty space above a table on
        // the page is not carried into the sheet: with an offset of 1, grid rows 10 and 12 become
        // rows 2 and 4.
        row = rowOffset + item.row - page.firstRow + 1;
        column = TemplateOutputColumn(params, item.column);
    }
    if (source.Document().options.bExcelTableUnfold) {
        std::swap(row, column);
        // After the exchange the former row is the column, so the long direction of the page now
        // meets the narrow limit and what lies past it is dropped.
        if (column >= kUnfoldedRows) {
            return false;
        }
    }
    S_CellText cell = PrepareText(item);
    DropBlanksOfGroupedNumber(cell.text, cell.fontIds,
                              NumberConventionsOf(source.Document().options));
    excel->WriteCell(row, column, std::move(cell.text), cell.fontIds, item.isDate != 0,
                     templateMode ? TemplateColumnType(params, item.column) : u"");
    return true;
}

// Puts one item into the sheet held in memory and returns whether a cell was added. It also widens
// the item's column and, at the row limit, marks the page as cut.
bool C_SpreadsheetSession::WriteFileCell(const S_FixedPosSize_TextItem& item,
                                         ExcelSheet& sheet,
                                         S_PageState& page) {
    C_FixedPosSize_Document& document = source.Document();
    if (page.firstRow < 0) {
        page.firstRow = item.row;
    }
    if (item.column >= kColumns) {
        return false;
    }
    // The first page has offset 1, so grid row 1 is sheet row 1. The sum is made in 64 bits so
    // that it can't overflow before the limit is tested.
    const std::int64_t sheetRow = static_cast<std::int64_t>(rowOffset) + item.row - 1;
    if (sheetRow >= kLastPageRow) {
        // The flag belongs to the sheet, not the page, so a later page that also reaches the limit
        // doesn't write a second note over the first.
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
        return false;
    }
    const NumberConventions conventions = NumberConventionsOf(document.options);
    S_CellText text = PrepareText(item);
    S_SpreadsheetCellInput cell;
    cell.row = static_cast<std::int32_t>(sheetRow);
    cell.column = item.column;
    cell.sizeValue = SizeValue(item.meanFontSize);
    cell.hasItem = true;
    cell.itemFontSize = item.meanFontSize;
    cell.fontEntry = item.length > 0 ? FindFontTableEntry(document, item.fontIds[0]) : nullptr;
    cell.itemSymbolOnly = OnlyOneFont(item);
    cell.fontAttributes = FontStyle(cell.fontEntry, sheet.PackageMode());
    highestColumn = std::max(highestColumn, item.column);
    // Ten-point text has size value 20, so 7 characters give 160, the start width, and longer
    // texts widen the column until 20 * 30 = 600 caps it. The length is taken before the blanks
    // inside grouped numbers are dropped.
    const std::int32_t candidate = std::min(
        cell.sizeValue * (static_cast<std::int32_t>(text.text.size()) + 1), cell.sizeValue * 30);
    std::int32_t& width = columnWidths[static_cast<std::size_t>(item.column - 1)];
    width = std::max(width, candidate);
    DropBlanksOfGroupedNumber(text.text, text.fontIds, conventions);
    cell.text = std::move(text.text);
    cell.format = FileCellNumberFormat(
        cell.text, templateMode ? TemplateColumnType(document.excelParams, item.column) : u"",
        conventions);
    if (item.styleRunCount > 0) {
        // Raised or lowered characters (a footnote mark after a figure) would change the
        // number they follow: the cell keeps the text as it reads.
        cell.format = std::u16string(u"@");
    }
    // This comes after the text format was forced above, so a percentage with raised or lowered
    // characters keeps its wording. Otherwise the cell must hold the fraction, because a percent
    // format shows a value a hundredfold.
    if (cell.format.find(u'%', 1) != std::u16string::npos) {
        cell.text = PercentTextToFraction(cell.format, cell.text);
    }
    return AddSpreadsheetCell(sheet, cell, conventions);
}

// Adds a line of the program's own text in the first column, with the text format so that it is
// not taken for a number. It leaves columnWidths and highestColumn alone, so a note never widens
// the column.
void C_SpreadsheetSession::WriteNote(ExcelSheet& sheet,
                                     std::int32_t row,
                                     std::u16string text,
                                     std::int32_t size) {
    S_SpreadsheetCellInput note;
    note.row = row;
    note.column = 1;
    note.text = std::move(text);
    note.format = std::u16string(u"@");
    note.sizeValue = size;
    static_cast<void>(AddSpreadsheetCell(sheet, note, {}));
}

// Walks the grid in list order and sends each item to the workbook or the file sheet. Rows and
// columns count from 1, so an item with 0 or less in either has no place in the grid and is passed
// over.
void C_SpreadsheetSession::WriteItems(S_FixedPosSize_PageContent& content,
                                      ExcelSheet& sheet,
                                      S_PageState& page) {
    const ExcelParams& params = source.Document().excelParams;
    const GridItemList grid(content, content.result);
    for (std::size_t k = 0; k < grid.items.size(); ++k) {
        const S_FixedPosSize_TextItem& item = *grid.items[k];
        if (!TakesPart(item) || item.row <= 0 || item.column <= 0) {
            continue;
        }
        // The header band is written once, from the first page with output.
        const bool belowHeaderOnly = firstOutputPage >= 0 && pageNumber != firstOutputPage;
        if (templateMode && !TemplateWritesItem(params, item, belowHeaderOnly)) {
            continue;
        }
        page.highestRow = std::max(page.highestRow, item.row);
        const bool written =
            excel ? WriteWorkbookCell(item, page) : WriteFileCell(item, sheet, page);
        if (page.cut) {
            return;
        }
        if (written) {
            page.written = true;
            // Set by the first cell really written, not by the first page converted, so a leading
            // page without output does not use up the header band.
            firstOutputPage = firstOutputPage < 0 ? pageNumber : firstOutputPage;
            page.lastRow = std::max(page.lastRow, item.row);
        }
        const S_FixedPosSize_TextItem* next =
            k + 1 < grid.items.size() ? grid.items[k + 1] : nullptr;
        if (!templateMode && !pageLines && next != nullptr && StartsAnotherBlock(item, *next)) {
            // Shifts the items still to come down by one row, leaving an empty row between the
            // blocks. rowsUsed grows as well, or the next page would start too high by the rows
            // added here.
            ++rowOffset;
            ++rowsUsed;
        }
    }
}

// The table grid passes over the page's reading grid (`signs`: dollar signs hidden before the
// analysis).
void C_SpreadsheetSession::PrepareGrid(S_FixedPosSize_PageContent& content, int signs) {
    C_FixedPosSize_Document& document = source.Document();
    const NumberConventions conventions = NumberConventionsOf(document.options);
    GridItemList grid(content, content.result);
    DropLeaderRows(grid);
    StripLeadingDots(grid);
    MakeRowsMonotonic(grid);
    MergeSplitRows(grid, document.excelParams.KVLines > 0);
    // The second half of the dollar sign handling: ConvertPage made the first call on the raw
    // items, and this one is needed only if that call reported signs.
    if (signs > 0 && !document.options.bKeepSeparateUSD) {
        static_cast<void>(AttachDollarSigns(grid, false, false, conventions));
    }
    if (document.customExcelMode == 0) {
        SplitOverlappingColumns(grid);
    }
    AlignTextColumnsToTemplate(grid, document, VLineShift(document.excelParams, content.page));
    MoveAlignedNumbersRight(grid, document);
    // ApplyPageLines and WriteItems build their own lists from content.result, so the outcome has
    // to be linked back before this list goes away.
    grid.Relink();
}

// The sections and row lines the user drew on the page, in the custom mode: they set the cells
// of the items they cover.
void C_SpreadsheetSession::ApplyPageLines(S_FixedPosSize_PageContent& content) {
    C_FixedPosSize_Document& document = source.Document();
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page =
        document.customExcelMode != 0 ? document.GetPage(pageNumber, 0) : nullptr;
    if (page == nullptr || !ShapesCells(page->columnTemplates, page->rowLines)) {
        return;
    }
    GridItemList grid(content, content.result);
    ApplyPageCustomLines(grid, page->columnTemplates, page->rowLines);
    grid.Relink();
    // WriteItems then adds no empty rows between blocks, as the rows come from the lines drawn.
    pageLines = true;
}

// Moves rowsUsed past the page just written. A page without a written cell adds no height or
// spacing here.
void C_SpreadsheetSession::EndPage(const S_PageState& page) {
    if (!page.written) {
        return;
    }
    if (!templateMode) {
        // If the first page of a file ends in grid row 60, rowsUsed becomes 65 and the next page's
        // row 1 goes to sheet row 66, which leaves five rows empty.
        rowsUsed += page.highestRow + 5;
    } else if (excel) {
        // Template rows close up from the page's first row written, one empty row after.
        rowsUsed += page.lastRow - page.firstRow + 2;
    } else {
        // A file keeps the grid rows where they are: the next page starts after the last.
        rowsUsed += page.lastRow + 1;
    }
}

// Takes one page from drawing to cells and releases it. The order matters: dollar signs are dealt
// with before the analysis, the grid is reworked before the user's lines are applied, and cells
// are written last. A page the source can't supply is skipped.
void C_SpreadsheetSession::ConvertPage(std::int32_t number, ExcelSheet& sheet) {
    pageNumber = number;
    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(number);
    if (content == nullptr) {
        return;
    }
    C_FixedPosSize_Document& document = source.Document();
    // Done once for a run, with the height of the first page drawn, since the page size isn't
    // known earlier.
    if (templateMode && !footerPlaced && content->page != nullptr) {
        PlaceTemplateFooterLine(document.excelParams, content->page->height);
        footerPlaced = true;
    }
    if (excel) {
        excel->BeginPage();
    }
    const NumberConventions conventions = NumberConventionsOf(document.options);
    SelectWholePage(*content);
    // Kept so that the page goes back to the source with the item list it came with, whatever the
    // analysis leaves in content->items.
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
    pageLines = false;
    if (content->result != nullptr) {
        PrepareGrid(*content, signs);
        ApplyPageLines(*content);
        WriteItems(*content, sheet, page);
    }
    ReleaseResultList(*content);
    content->items = ownItems;
    source.ReleasePage(number);
    EndPage(page);
}

S_SpreadsheetResult
C_SpreadsheetSession::FinishWorkbook(const S_SpreadsheetRequest& request,
                                     const Platform::Office::ExcelWorkbookModel* ownWorkbook,
                                     S_SpreadsheetResult result) {
    // Completes the workbook output and lets go of it before the model is saved. `ownWorkbook` is
    // null when the caller supplied the workbook; saving is then left to the caller.
    excel->Finish();
    excel.reset();
    const C_FixedPosSize_Document& document = source.Document();
    if (templateMode) {
        const std::u16string hits = TemplateHitSummary(document.excelParams, document.crossCounts,
                                                       document.excelParams.iVLinesSplit);
        if (!hits.empty()) {
            result.notes.push_back(Narrow(hits));
        }
    }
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
    // The file is already written here, so failing to show it is only a warning and the result
    // keeps its status.
    if (request.excel.showResult &&
        Platform::Office::ShowDocument(request.excel.office, request.outputPath) ==
            Platform::Office::ShowOutcome::Failed) {
        result.warnings.emplace_back("cannot show " + request.outputPath.string());
    }
    return result;
}

// Runs the whole conversion and reports failures of the output through the result's status and
// message. A cancelled run still saves the pages finished so far and keeps the Cancelled status
// unless saving fails.
S_SpreadsheetResult C_SpreadsheetSession::Convert(const S_SpreadsheetRequest& request) {
    S_SpreadsheetResult result;
    std::error_code error;
    // The overload with an error code doesn't throw; a path that can't be examined counts as no
    // folder, and the later write reports the problem.
    if (std::filesystem::is_directory(request.outputPath, error)) {
        result.status = S_SpreadsheetResult::Status::Failed;
        result.message = "cannot write " + request.outputPath.string() + ": it is a folder";
        return result;
    }
    // Rows are found as for a spreadsheet.
    const ScopedSwitch<std::uint8_t> sheetRows(g_bSpreadsheetConversion, 1);
    C_FixedPosSize_Document& document = source.Document();
    // The analysis cuts items at template lines as the document's split mode says.
    const ScopedSwitch<std::int32_t> splitMode(g_iVLinesSplit, document.excelParams.iVLinesSplit);
    if (document.customExcelMode != 0 && document.excelParams.KVLines < 0 &&
        TakePageCustomLines(document).empty()) {
        // A template without lines (on the pages neither) is measured, and nothing is written.
        result.templateLearned = true;
        result.templatePage = ProposeColumnLines(source, request.pages).page;
        return result;
    }
    // A custom mode with zero lines is neither measured nor used as a template: its pages take the
    // ordinary path.
    templateMode = document.customExcelMode != 0 && document.excelParams.KVLines >= 1;
    firstOutputPage = -1;
    footerPlaced = false;
    if (templateMode) {
        document.crossCounts.fill(0);
    }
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
        if (request.excel.workbook != nullptr && request.excel.targetSheet > 0) {
            excel->UseSheet(request.excel.targetSheet);
        }
        sheetPerPage = request.excel.sheetPerPage;
    }
    rowsUsed = 0;
    rowOffset = 1;
    const std::int32_t pageCount = source.PageCount();
    std::vector<std::int32_t> pages = request.pages;
    // An empty list in the request means the whole document.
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
        // Asked after the page, so the page under way when the user cancels is still part of the
        // output.
        if (request.cancelRequested && request.cancelRequested()) {
            result.status = S_SpreadsheetResult::Status::Cancelled;
            break;
        }
        // Tested only while pages remain, so a last page that passes the limit gives no warning.
        // For pages 3 to 9 stopped after page 5, the message ends in "6 - 9".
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
    // A file with no cells at all gets a line saying so instead of being saved empty. Workbook
    // output has returned above and gets no such line.
    if (!sheet.HasCells()) {
        WriteNote(sheet, rowOffset + 1, std::u16string(Common::GetMessageText(kNoContentNote)), 30);
    }
    if (highestColumn >= 1) {
        // Column n has its width at index n - 1, so the first highestColumn entries cover exactly
        // the columns up to the last one used.
        std::vector<std::int32_t> widths(columnWidths.begin(),
                                         columnWidths.begin() + highestColumn);
        for (std::int32_t& width : widths) {
            width *= kWidthFactor;
        }
        sheet.SetColumnWidths(std::move(widths));
    }
    // Kinds other than Ods and Xlsx end in the BIFF writer. Both writers return an empty string on
    // success and the reason otherwise.
    const std::string failure = package ? WriteOdsSpreadsheet(request.outputPath, sheet)
                                        : WriteBiffWorkbook(request.outputPath, sheet);
    if (!failure.empty()) {
        result.status = S_SpreadsheetResult::Status::Failed;
        result.message = "cannot write " + request.outputPath.string() + ": " + failure;
    }
    return result;
}

} // namespace Vantrel::QST
