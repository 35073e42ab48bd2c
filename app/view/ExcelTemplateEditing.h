#pragma once

#include "convert/model/ExcelParams.h"

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;

// A page's sections and row lines in the engine's document (the page object owns them); all
// null when the document has no such page.
struct S_PageExcelLines {
    std::vector<ExcelParams>* sections = nullptr;
    std::vector<std::int32_t>* rowLines = nullptr;
    std::int32_t* rowLineCount = nullptr;
};
[[nodiscard]] S_PageExcelLines PageExcelLines(C_Minimal_4_Conversion_Document& document,
                                              std::int32_t page);

// Where the page lies in the view when the custom Excel lines are edited: s is the number of
// pixels per page unit at the current zoom, the origin is the client position of the page's
// top-left corner, the page's zoomed size and the client size are in pixels.
struct S_ExcelEditFrame {
    double s = 1.0;
    std::int32_t pageOriginX = 0;
    std::int32_t pageOriginY = 0;
    std::int32_t pageWidth = 0;
    std::int32_t pageHeight = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    bool evenPage = false;
};

// The page rectangle inset by 5 x s on each side (client pixels, truncated).
struct S_ExcelEditArea {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
};
[[nodiscard]] S_ExcelEditArea EditAreaOf(const S_ExcelEditFrame& frame);

// The switches of a document's custom Excel mode that the editing reads.
struct S_CustomExcelFlags {
    bool customMode = false;
    bool templateLines = false; // a template fixes the column lines of every page
    bool rowsShown = false;
    bool rowsEnabled = false;
    bool rowsCalculated = false;
    bool columnsComputed = false;
};

// What one page's editing works on: the document's template (its column lines and two header
// lines), the page's sections (bands from their `top` down, each with its own column
// boundaries; made with one section at the top on first use) and the page's row lines, all in
// page units.
struct S_ExcelEditTarget {
    ExcelParams& templateParams;
    std::vector<ExcelParams>& sections;
    std::vector<std::int32_t>& rowLines;
    const S_CustomExcelFlags& flags;
};

// The grab zone of row line `index` in client y: from yi - min(0.35 (yi - prev), 5s) to yi +
// min(0.35 (next - yi), 5s), prev and next being the neighbouring lines (the edit area's top
// and bottom for the first and the last).
struct S_GrabZone {
    std::int32_t from = 0;
    std::int32_t to = 0;
};
[[nodiscard]] S_GrabZone RowGrabZone(const std::vector<std::int32_t>& rowLines,
                                     std::size_t index,
                                     const S_ExcelEditFrame& frame);

// The drawn x of a template column line on this page (with the even pages' shift).
[[nodiscard]] std::int32_t
TemplateLineX(const ExcelParams& params, std::int32_t index, const S_ExcelEditFrame& frame);

// The index of the section a client y belongs to: the first whose successor starts below it.
[[nodiscard]] std::size_t
SectionAt(const std::vector<ExcelParams>& sections, std::int32_t y, const S_ExcelEditFrame& frame);

// The edit modes of the custom Excel bar.
enum class ExcelEditMode : std::int32_t { Columns = 0, Rows = 1, Sections = 2, Selection = 4 };

// The cursor the view shows after a mouse step.
enum class ExcelEditCursor { Unchanged, Arrow, SizeNS, SizeWE };

// The result of one mouse step: whether the lines changed (the view paints them again) and
// the cursor.
struct S_ExcelEditStep {
    bool changed = false;
    ExcelEditCursor cursor = ExcelEditCursor::Unchanged;
};

// The mouse editing of the custom Excel lines on a page: a press adds a line (a row line, a
// section, a column boundary of the section under it or a template column line) or starts
// dragging the one under it, a move drags it inside its neighbours, a release ends the drag and
// a double click deletes the line under it. Every count stays inside its bound (1000 row lines,
// 249 boundaries a section or template). One thread.
class C_ExcelTemplateEditor {
  public:
    static constexpr std::int32_t kColumnGrab = 9;    // pixels either side of a column line
    static constexpr std::int32_t kHeaderGrab = 10;   // pixels either side of a header line
    static constexpr std::int32_t kEdgeMargin = 10;   // a drag ends this close to the client edge
    static constexpr std::int32_t kMaxInsertAt = 248; // the most lines before one more is added

    [[nodiscard]] ExcelEditMode Mode() const { return excelEditMode; }
    void SetMode(ExcelEditMode mode) { excelEditMode = mode; }
    [[nodiscard]] bool LinesChanged() const { return linesChanged; }
    void ClearLinesChanged() { linesChanged = false; }
    [[nodiscard]] bool Dragging() const { return lineDrag; }
    [[nodiscard]] std::int32_t DragRow() const { return dragRow; }
    [[nodiscard]] std::int32_t DragColumn() const { return dragColumn; }

    S_ExcelEditStep ButtonDown(std::int32_t x,
                               std::int32_t y,
                               const S_ExcelEditFrame& frame,
                               S_ExcelEditTarget target);
    S_ExcelEditStep MouseMove(std::int32_t x,
                              std::int32_t y,
                              const S_ExcelEditFrame& frame,
                              S_ExcelEditTarget target);
    S_ExcelEditStep ButtonUp();
    S_ExcelEditStep DoubleClick(std::int32_t x,
                                std::int32_t y,
                                const S_ExcelEditFrame& frame,
                                S_ExcelEditTarget target);

  private:
    S_ExcelEditStep
    RowsDown(std::int32_t y, const S_ExcelEditFrame& frame, S_ExcelEditTarget& target);
    S_ExcelEditStep
    SectionsDown(std::int32_t y, const S_ExcelEditFrame& frame, std::vector<ExcelParams>& sections);
    S_ExcelEditStep ColumnsDown(std::int32_t x,
                                const S_ExcelEditFrame& frame,
                                ExcelParams& lines,
                                std::int32_t shift,
                                std::size_t section);
    S_ExcelEditStep HeaderDown(std::int32_t y, const S_ExcelEditFrame& frame, ExcelParams& params);
    S_ExcelEditStep EndDrag();

    ExcelEditMode excelEditMode = ExcelEditMode::Selection;
    bool linesChanged = false;
    std::int32_t dragRow = -1;
    std::int32_t dragColumn = -1;
    std::int32_t dragSection = -1; // index into the page's sections
    S_ExcelEditArea editArea;
    bool lineDrag = false;
};

} // namespace Vantrel::QST
