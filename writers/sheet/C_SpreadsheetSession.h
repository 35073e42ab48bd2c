#pragma once

#include "platform/office/S_OfficeSettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::Platform::Office {
class IExcelWorkbook;
class ExcelWorkbookModel;
} // namespace Vantrel::Platform::Office

namespace Vantrel::QST {

class C_ExcelAutomationOutput;

class ExcelSheet;
class IConversionSource;
class IProgressSink;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

enum class SpreadsheetFileKind { Biff, Ods, Xlsx };

// The workbook route (kind Xlsx): cells go through a workbook's operations, into `workbook`
// when given (nothing is written then), else into a workbook of the run's own that is written
// as an XLSX file and, with showResult, shown to the user as `office` allows (tests switch it
// off). excelSpecial places the
// first grid cell of the first page at startCell (empty: A1) on the sheet named sheetName (made
// when given); sheetPerPage puts each page on a sheet of its own, named after its page.
struct S_ExcelTarget {
    Platform::Office::IExcelWorkbook* workbook = nullptr;
    bool excelSpecial = false;
    std::string startCell;
    std::u16string sheetName;
    // With a given workbook: the existing sheet (from 1) the cells go on; 0 the first sheet,
    // or the new one that sheetName makes.
    std::int32_t targetSheet = 0;
    bool sheetPerPage = false;
    bool showResult = false;
    Platform::Office::S_OfficeSettings office;
};

// What one spreadsheet file conversion is asked to do: the target and its kind, the pages
// (ascending, from 1; empty: every page, as an unattended run converts them), progress, and a
// test for a stop asked between pages.
struct S_SpreadsheetRequest {
    std::filesystem::path outputPath;
    SpreadsheetFileKind kind = SpreadsheetFileKind::Biff;
    std::vector<std::int32_t> pages;
    IProgressSink* progress = nullptr;
    std::function<bool()> cancelRequested;
    S_ExcelTarget excel;
};

struct S_SpreadsheetResult {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    std::string message;               // why it failed
    std::vector<std::string> warnings; // the row-limit stop
    std::vector<std::string> notes;    // information: items that template lines cut
    // A learning run of a custom template measured its lines (on this page; 0: no page gave
    // any, the template got two columns) and wrote nothing.
    bool templateLearned = false;
    std::int32_t templatePage = 0;
    [[nodiscard]] bool Succeeded() const { return status != Status::Failed; }
};

// One spreadsheet conversion run into a file: every page drawn for conversion, analysed into
// its reading grid (AnalysePage, BuildReadingGrid), cleaned up by the table grid passes
// (currency signs kept with their amounts, leader rows dropped, split rows merged, overlapping
// columns re-split, columns of a template's lines aligned) and written item by item as cells of
// one worksheet model, the pages one under the other with four empty rows between; then the
// model is written as a BIFF8 workbook or an OpenDocument spreadsheet, or the cells go through
// a workbook's operations (XLSX). Rows stop at the sheet's limit with a note; the run stops
// after a page that leaves more than 65,000 rows used while pages remain (a warning names the
// pages left). A document in custom-template mode writes with its template (header band once,
// nothing under the footer line, left-out columns dropped, text columns as text, one empty row
// between pages); while the template has no lines the run measures them from the first page
// that shows a table and writes nothing. The target is replaced only by a complete file; a
// failure leaves it as it was and reports why. The reader's and the drawing's exceptions pass
// through. One thread.
class C_SpreadsheetSession {
  public:
    explicit C_SpreadsheetSession(IConversionSource& source);
    ~C_SpreadsheetSession();
    C_SpreadsheetSession(const C_SpreadsheetSession&) = delete;
    C_SpreadsheetSession& operator=(const C_SpreadsheetSession&) = delete;

    [[nodiscard]] S_SpreadsheetResult Convert(const S_SpreadsheetRequest& request);

    // The sheet row (from 0) where the page's first grid row (1) goes; grows page by page.
    [[nodiscard]] std::int32_t RowOffset() const { return rowOffset; }

  private:
    struct S_PageState;
    struct S_CellText;

    void ConvertPage(std::int32_t pageNumber, ExcelSheet& sheet);
    void PrepareGrid(S_FixedPosSize_PageContent& content, int signs);
    void WriteItems(S_FixedPosSize_PageContent& content, ExcelSheet& sheet, S_PageState& page);
    [[nodiscard]] S_CellText PrepareText(const S_FixedPosSize_TextItem& item) const;
    void WriteNote(ExcelSheet& sheet, std::int32_t row, std::u16string text, std::int32_t size);
    S_SpreadsheetResult FinishWorkbook(const S_SpreadsheetRequest& request,
                                       const Platform::Office::ExcelWorkbookModel* ownWorkbook,
                                       S_SpreadsheetResult result);
    bool WriteWorkbookCell(const S_FixedPosSize_TextItem& item, S_PageState& page);
    // Whether the cell was written; a page that reaches the sheet's last row is cut.
    bool WriteFileCell(const S_FixedPosSize_TextItem& item, ExcelSheet& sheet, S_PageState& page);
    void EndPage(const S_PageState& page);
    void ApplyPageLines(S_FixedPosSize_PageContent& content);

    IConversionSource& source;
    std::int32_t pageNumber = 0;
    std::int32_t rowsUsed = 0;
    std::int32_t rowOffset = 0;
    std::int32_t highestColumn = 0;
    std::vector<std::int32_t> columnWidths;         // per grid column c at c - 1, before the factor
    std::unique_ptr<C_ExcelAutomationOutput> excel; // the workbook route's output, during a run
    bool sheetPerPage = false;
    bool templateMode = false;         // the document's custom template with its lines
    bool pageLines = false;            // the page's own lines set its cells
    std::int32_t firstOutputPage = -1; // the first page that wrote a cell
    bool footerPlaced = false;
};

} // namespace Vantrel::QST
