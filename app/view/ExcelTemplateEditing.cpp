// The mouse editing of a page's custom Excel lines: row lines, sections, column boundaries and
// the template's column and header lines.
#include "app/view/ExcelTemplateEditing.h"

#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Vantrel::QST {

namespace {

constexpr std::int32_t kMaxRowLines = C_Minimal_4_Conversion_PageTreeNode_or_Page::kMaxRowLines;

// Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
std::int32_t Truncate(double value) {
    return static_cast<std::int32_t>(value);
}

// The client position of a page-unit value.
std::int32_t DeviceOf(double value, std::int32_t origin, double s) {
    // Only the scaled part is truncated, then the origin is added: value 33 at origin 10 and scale
    // 1.5 gives 10 + 49 = 59.
    return origin + Truncate(value * s);
}

// The page-unit value of a client position.
std::int32_t PageUnitOf(std::int32_t position, std::int32_t origin, double s) {
    // A scale of zero or less gives 0 instead of a division. The way back can lose a unit:
    // position 59 with origin 10 and scale 1.5 gives 32, though 33 was drawn there.
    return s > 0 ? Truncate(static_cast<double>(position - origin) / s) : 0;
}

bool StrictlyInside(std::int32_t x, std::int32_t y, const S_ExcelEditArea& area) {
    return x > area.left && x < area.right && y > area.top && y < area.bottom;
}

// A cleared template has KVLines -1, which counts as no lines here. The upper bound keeps loops
// over the lines inside the arrays.
std::int32_t LineCount(const ExcelParams& params) {
    return std::clamp(params.KVLines, 0, ExcelParams::kMaxVLines);
}

std::int32_t ShiftOf(const ExcelParams& params, const S_ExcelEditFrame& frame) {
    return frame.evenPage ? params.XShiftEvenPages : 0;
}

// Gives a page without sections one that starts at 0 and has no lines, so that the index from
// SectionAt can be used directly.
void EnsureFirstSection(std::vector<ExcelParams>& sections) {
    if (sections.empty()) {
        ExcelParams first;
        first.KVLines = 0;
        first.top = 0;
        sections.push_back(first);
    }
}

// The first line j >= 1 drawn within the grab distance of the click's x, or -1.
std::int32_t ColumnLineNear(std::int32_t x,
                            const ExcelParams& lines,
                            std::int32_t shift,
                            const S_ExcelEditFrame& frame) {
    const std::int32_t dx = x - frame.pageOriginX;
    for (std::int32_t j = 1; j < LineCount(lines); ++j) {
        const std::int32_t xj =
            Truncate((lines.aVLines[static_cast<std::size_t>(j)] + shift) * frame.s);
        if (std::abs(dx - xj) < C_ExcelTemplateEditor::kColumnGrab) {
            return j;
        }
    }
    return -1;
}

// Closes the gap by moving lines and their types together. The index must lie below the line
// count. With 4 lines and j = 1, entries 2 and 3 move to 1 and 2, the type at 3 is cleared and the
// count becomes 3.
void RemoveColumnLine(ExcelParams& lines, std::int32_t j) {
    const std::int32_t count = LineCount(lines);
    for (std::int32_t k = j; k + 1 < count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        lines.aVLines[at] = lines.aVLines[at + 1];
        lines.aVLineTypes[at] = lines.aVLineTypes[at + 1];
    }
    lines.aVLineTypes[static_cast<std::size_t>(count - 1)].clear();
    lines.KVLines = count - 1;
}

// The section other than the first whose top lies within 5 page units of the click, or -1.
std::int32_t SeparatorNear(std::int32_t y,
                           const std::vector<ExcelParams>& sections,
                           const S_ExcelEditFrame& frame) {
    for (std::size_t k = 1; k < sections.size(); ++k) {
        const std::int32_t top = DeviceOf(sections[k].top, frame.pageOriginY, frame.s);
        // The distance grows with the scale and includes its limit: at 1.5 it is 7 client pixels.
        if (std::abs(y - top) <= Truncate(5 * frame.s)) {
            return static_cast<std::int32_t>(k);
        }
    }
    return -1;
}

bool HoldsY(const S_GrabZone& zone, std::int32_t y) {
    return y >= zone.from && y <= zone.to;
}

} // namespace

S_PageExcelLines PageExcelLines(C_Minimal_4_Conversion_Document& document, std::int32_t page) {
    // The result points into the page's own record, so edits through it change the document, and
    // it holds only as long as that record does.
    C_Minimal_4_Conversion_PageTreeNode_or_Page* record = document.GetPage(page, 0);
    if (record == nullptr) {
        return {};
    }
    return {&record->columnTemplates, &record->rowLines, &record->rowLineCount};
}

S_ExcelEditArea EditAreaOf(const S_ExcelEditFrame& frame) {
    // The inset is 5 page units on each side, scaled like the page itself.
    const double inset = 5 * frame.s;
    return {Truncate(frame.pageOriginX + inset),
            Truncate(frame.pageOriginX + frame.pageWidth - inset),
            Truncate(frame.pageOriginY + inset),
            Truncate(frame.pageOriginY + frame.pageHeight - inset)};
}

// The zone reaches at most 35 percent of the way to each neighbour, so the zones of close lines do
// not meet, and at most 5 page units. At scale 1 with lines at 100, 110 and 200, the middle line
// is held from 106 to 115.
S_GrabZone RowGrabZone(const std::vector<std::int32_t>& rowLines,
                       std::size_t index,
                       const S_ExcelEditFrame& frame) {
    const S_ExcelEditArea area = EditAreaOf(frame);
    const std::int32_t yi = DeviceOf(rowLines[index], frame.pageOriginY, frame.s);
    // The first and last lines have no neighbour on one side and use the edge of the edit area
    // instead.
    const std::int32_t prev =
        index == 0 ? area.top : DeviceOf(rowLines[index - 1], frame.pageOriginY, frame.s);
    const std::int32_t next = index + 1 == rowLines.size()
                                  ? area.bottom
                                  : DeviceOf(rowLines[index + 1], frame.pageOriginY, frame.s);
    const double reach = 5 * frame.s;
    return {Truncate(yi - std::min(0.35 * (yi - prev), reach)),
            Truncate(yi + std::min(0.35 * (next - yi), reach))};
}

std::int32_t
TemplateLineX(const ExcelParams& params, std::int32_t index, const S_ExcelEditFrame& frame) {
    return DeviceOf(params.aVLines[static_cast<std::size_t>(index)] + ShiftOf(params, frame),
                    frame.pageOriginX, frame.s);
}

// Relies on ascending tops: a section ends where the next one starts, and a click exactly on a top
// belongs to the section below it. At origin 0 and scale 1, tops 0, 100 and 200 put y = 150 in
// section 1. An empty list also gives 0, so callers must make sure a section exists.
std::size_t
SectionAt(const std::vector<ExcelParams>& sections, std::int32_t y, const S_ExcelEditFrame& frame) {
    for (std::size_t k = 0; k + 1 < sections.size(); ++k) {
        if (DeviceOf(sections[k + 1].top, frame.pageOriginY, frame.s) > y) {
            return k;
        }
    }
    return sections.empty() ? 0 : sections.size() - 1;
}

// Starts each press from a clean drag state, then either grabs a line for MouseMove or inserts a
// new one. The mode picks the kind of line; with template lines, both Columns and Sections mode
// edit the template instead of the page's sections.
S_ExcelEditStep C_ExcelTemplateEditor::ButtonDown(std::int32_t x,
                                                  std::int32_t y,
                                                  const S_ExcelEditFrame& frame,
                                                  S_ExcelEditTarget target) {
    lineDrag = false;
    // Kept for the whole drag, since MouseMove takes its outer limits from it.
    editArea = EditAreaOf(frame);
    dragRow = -1;
    dragColumn = -1;
    if (excelEditMode == ExcelEditMode::Rows) {
        return StrictlyInside(x, y, editArea) ? RowsDown(y, frame, target) : S_ExcelEditStep{};
    }
    if (excelEditMode != ExcelEditMode::Columns && excelEditMode != ExcelEditMode::Sections) {
        return {};
    }
    if (!target.flags.templateLines) {
        if (!StrictlyInside(x, y, editArea)) {
            return {};
        }
        // Must come before SectionAt, whose result indexes the list below.
        EnsureFirstSection(target.sections);
        const std::size_t section = SectionAt(target.sections, y, frame);
        if (excelEditMode == ExcelEditMode::Sections) {
            return SectionsDown(y, frame, target.sections);
        }
        return ColumnsDown(x, frame, target.sections[section], 0, section);
    }
    // Only x is tested here, so a template line can be grabbed or added at any height.
    if (x <= editArea.left || x >= editArea.right) {
        return {};
    }
    const S_ExcelEditStep header = HeaderDown(y, frame, target.templateParams);
    // A header line wins where it crosses a column line. HeaderDown raises lineDrag only when it
    // has grabbed one.
    if (lineDrag) {
        return header;
    }
    // The largest size stands for no section and becomes dragSection -1 in ColumnsDown.
    return ColumnsDown(x, frame, target.templateParams, ShiftOf(target.templateParams, frame),
                       std::numeric_limits<std::size_t>::max());
}

// Relies on ascending row lines. At origin 0 and scale 1 with lines at 100 and 200, a press at 150
// misses both zones, stops at the second line and is inserted before it, giving 100, 150, 200.
S_ExcelEditStep C_ExcelTemplateEditor::RowsDown(std::int32_t y,
                                                const S_ExcelEditFrame& frame,
                                                S_ExcelEditTarget& target) {
    if (!target.flags.rowsEnabled) {
        return {};
    }
    std::vector<std::int32_t>& lines = target.rowLines;
    std::size_t insertAt = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The zone is tested before the position, because it begins above its line and a press
        // there must grab, not insert.
        if (HoldsY(RowGrabZone(lines, i, frame), y)) {
            dragRow = static_cast<std::int32_t>(i);
            lineDrag = true;
            return {false, ExcelEditCursor::SizeNS};
        }
        if (y < DeviceOf(lines[i], frame.pageOriginY, frame.s)) {
            insertAt = i;
            break;
        }
    }
    const std::int32_t value = PageUnitOf(y, frame.pageOriginY, frame.s);
    // The limit applies only to inserting, so lines on a full page can still be grabbed.
    if (lines.size() >= static_cast<std::size_t>(kMaxRowLines)) {
        return {};
    }
    // A row line on the same value as a header line is not added.
    if (target.flags.templateLines &&
        (value == target.templateParams.YHLine1 || value == target.templateParams.YHLine2)) {
        return {};
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), value);
    return {true, ExcelEditCursor::Unchanged};
}

S_ExcelEditStep C_ExcelTemplateEditor::SectionsDown(std::int32_t y,
                                                    const S_ExcelEditFrame& frame,
                                                    std::vector<ExcelParams>& sections) {
    const std::int32_t near = SeparatorNear(y, sections, frame);
    if (near > 0) {
        // A positive dragRow tells MouseMove to move the section's top rather than a column line.
        dragRow = near;
        dragSection = near;
        lineDrag = true;
        return {false, ExcelEditCursor::SizeNS};
    }
    ExcelParams added;
    added.KVLines = 0;
    added.top = PageUnitOf(y, frame.pageOriginY, frame.s);
    // Inserting right behind the section that was hit keeps the tops ascending: with 0 and 100, a
    // press at 40 gives 0, 40, 100. The new section starts without column lines.
    const std::size_t after = SectionAt(sections, y, frame);
    sections.insert(sections.begin() + static_cast<std::ptrdiff_t>(after + 1), added);
    linesChanged = true;
    return {true, ExcelEditCursor::Unchanged};
}

// Grabs a line from index 1 up when the press is near it, or else inserts one behind the last line
// to the left of the press. The shift is added for comparing with the mouse and taken off again
// before storing.
S_ExcelEditStep C_ExcelTemplateEditor::ColumnsDown(std::int32_t x,
                                                   const S_ExcelEditFrame& frame,
                                                   ExcelParams& lines,
                                                   std::int32_t shift,
                                                   std::size_t section) {
    const std::int32_t dx = x - frame.pageOriginX;
    std::int32_t count = LineCount(lines);
    std::int32_t insertAt = 0;
    for (std::int32_t j = 0; j < count; ++j) {
        const std::int32_t xj =
            Truncate((lines.aVLines[static_cast<std::size_t>(j)] + shift) * frame.s);
        if (j >= 1 && std::abs(dx - xj) < kColumnGrab) {
            dragColumn = j;
            dragSection = section == std::numeric_limits<std::size_t>::max()
                              ? -1
                              : static_cast<std::int32_t>(section);
            lineDrag = true;
            return {false, ExcelEditCursor::SizeWE};
        }
        if (xj < dx) {
            insertAt = j + 1;
        }
    }
    // Checked after the search, so a full set of lines can still be dragged.
    if (count > kMaxInsertAt) {
        return {};
    }
    if (insertAt == 0) {
        if (count > 0) {
            return {false, ExcelEditCursor::Arrow};
        }
        count = 1;
        insertAt = 1;
    }
    // Runs from the end so that no entry is overwritten before it is copied: with 3 lines and
    // insertAt 1, entry 2 moves to 3, then 1 to 2.
    for (std::int32_t k = count; k > insertAt; --k) {
        const auto at = static_cast<std::size_t>(k);
        lines.aVLines[at] = lines.aVLines[at - 1];
        lines.aVLineTypes[at] = lines.aVLineTypes[at - 1];
    }
    // Stored without the shift: a press at page unit 105 with shift 5 stores 100 and is drawn at
    // 105 again.
    lines.aVLines[static_cast<std::size_t>(insertAt)] =
        PageUnitOf(x, frame.pageOriginX, frame.s) - shift;
    // The slot still holds the type of the line that moved on; an empty type counts as the default
    // format.
    lines.aVLineTypes[static_cast<std::size_t>(insertAt)].clear();
    lines.KVLines = count + 1;
    return {true, ExcelEditCursor::Arrow};
}

S_ExcelEditStep C_ExcelTemplateEditor::HeaderDown(std::int32_t y,
                                                  const S_ExcelEditFrame& frame,
                                                  ExcelParams& params) {
    const std::int32_t y1 = DeviceOf(params.YHLine1, frame.pageOriginY, frame.s);
    const std::int32_t y2 = DeviceOf(params.YHLine2, frame.pageOriginY, frame.s);
    if (std::abs(y - y2) < kHeaderGrab) {
        dragRow = 2;
    } else if (std::abs(y - y1) < kHeaderGrab) {
        dragRow = 1;
    } else {
        return {};
    }
    lineDrag = true;
    return {false, ExcelEditCursor::SizeNS};
}

// Gives up the drag and leaves the line at the last position MouseMove accepted.
S_ExcelEditStep C_ExcelTemplateEditor::EndDrag() {
    lineDrag = false;
    dragRow = -1;
    dragColumn = -1;
    dragSection = -1;
    return {false, ExcelEditCursor::Arrow};
}

// Moves the grabbed line to the mouse as long as it stays between its neighbours. A position
// outside the limits ends the drag instead of being clamped, so the order of the lines is kept and
// the button must be pressed again to go on.
S_ExcelEditStep C_ExcelTemplateEditor::MouseMove(std::int32_t x,
                                                 std::int32_t y,
                                                 const S_ExcelEditFrame& frame,
                                                 S_ExcelEditTarget target) {
    if (!lineDrag) {
        return {};
    }
    if (x < kEdgeMargin || y < kEdgeMargin || x > frame.clientWidth - kEdgeMargin ||
        y > frame.clientHeight - kEdgeMargin) {
        return EndDrag();
    }
    const double s = frame.s;
    if (excelEditMode == ExcelEditMode::Rows) {
        std::vector<std::int32_t>& lines = target.rowLines;
        const auto i = static_cast<std::size_t>(dragRow);
        // The list or the rows flag may have changed since the press, so the remembered index is
        // checked again.
        if (dragRow < 0 || !target.flags.rowsEnabled || i >= lines.size()) {
            return EndDrag();
        }
        // Neighbours are kept more than 5 page units away. At origin 0 and scale 1, the middle one
        // of 100, 200 and 300 can move from 106 to 294.
        const double low = i == 0 ? editArea.top : frame.pageOriginY + (lines[i - 1] + 5) * s;
        const double high =
            i + 1 == lines.size() ? editArea.bottom : frame.pageOriginY + (lines[i + 1] - 5) * s;
        if (y <= low || y >= high) {
            return EndDrag();
        }
        lines[i] = PageUnitOf(y, frame.pageOriginY, s);
        return {true, ExcelEditCursor::Unchanged};
    }
    // Shared by template and section columns. The gap to a neighbour is 10 client pixels at any
    // scale: with neighbours at 100 and 200 and scale 2, dx may run from 210 to 390. The last line
    // is bounded on the right by rightLimit alone.
    const auto dragColumnLine = [&](ExcelParams& lines, std::int32_t shift,
                                    std::int32_t rightLimit) -> S_ExcelEditStep {
        const std::int32_t count = LineCount(lines);
        if (dragColumn < 1 || dragColumn >= count) {
            return EndDrag();
        }
        const auto j = static_cast<std::size_t>(dragColumn);
        const double dx = x - frame.pageOriginX;
        const bool last = dragColumn + 1 == count;
        if (dx < (lines.aVLines[j - 1] + shift) * s + 10 ||
            (!last && dx > (lines.aVLines[j + 1] + shift) * s - 10) || x > rightLimit) {
            return EndDrag();
        }
        lines.aVLines[j] = PageUnitOf(x, frame.pageOriginX, s) - shift;
        return {true, ExcelEditCursor::Unchanged};
    };
    if (target.flags.templateLines) {
        ExcelParams& params = target.templateParams;
        const std::int32_t y1 = DeviceOf(params.YHLine1, frame.pageOriginY, s);
        const std::int32_t y2 = DeviceOf(params.YHLine2, frame.pageOriginY, s);
        // In the template, dragRow is the number of the header line. A column drag leaves it at
        // -1, as ButtonDown set it, and goes on to the column code.
        if (dragRow == 1 || dragRow == 2) {
            const bool inside = dragRow == 1 ? y >= frame.pageOriginY + 5 && y <= y2 - kHeaderGrab
                                             : y >= y1 + kHeaderGrab &&
                                                   y <= frame.pageOriginY + frame.pageHeight - 5;
            if (!inside) {
                return EndDrag();
            }
            (dragRow == 1 ? params.YHLine1 : params.YHLine2) = PageUnitOf(y, frame.pageOriginY, s);
            return {true, ExcelEditCursor::Unchanged};
        }
        return dragColumnLine(params, ShiftOf(params, frame), editArea.right - 1);
    }
    std::vector<ExcelParams>& sections = target.sections;
    if (dragSection < 0 || static_cast<std::size_t>(dragSection) >= sections.size()) {
        return EndDrag();
    }
    const auto k = static_cast<std::size_t>(dragSection);
    if (dragRow > 0) {
        // The index k - 1 is valid because SeparatorNear starts at section 1.
        const double low = frame.pageOriginY + (sections[k - 1].top + 5) * s;
        const double high = k + 1 < sections.size()
                                ? frame.pageOriginY + (sections[k + 1].top - 5) * s
                                : frame.pageOriginY + frame.pageHeight;
        if (y <= low || y >= high) {
            return EndDrag();
        }
        sections[k].top = PageUnitOf(y, frame.pageOriginY, s);
        // The flag is raised for changes to the sections themselves; moves of column and row lines
        // do not set it.
        linesChanged = true;
        return {true, ExcelEditCursor::Unchanged};
    }
    return dragColumnLine(sections[k], 0, editArea.right - 1);
}

// dragRow and dragColumn keep their values until the next press, but MouseMove ignores them once
// lineDrag is off.
S_ExcelEditStep C_ExcelTemplateEditor::ButtonUp() {
    lineDrag = false;
    dragSection = -1;
    return {false, ExcelEditCursor::Arrow};
}

// Deletes the line under the mouse, using the same grab distances as a press in rows, columns and
// sections. Header lines are not looked at here, so they cannot be removed.
S_ExcelEditStep C_ExcelTemplateEditor::DoubleClick(std::int32_t x,
                                                   std::int32_t y,
                                                   const S_ExcelEditFrame& frame,
                                                   S_ExcelEditTarget target) {
    if (excelEditMode == ExcelEditMode::Rows) {
        std::vector<std::int32_t>& lines = target.rowLines;
        // The last remaining row line is not deleted.
        if (!target.flags.rowsEnabled || lines.size() <= 1) {
            return {};
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (HoldsY(RowGrabZone(lines, i, frame), y)) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                return {true, ExcelEditCursor::Unchanged};
            }
        }
        return {};
    }
    if (excelEditMode != ExcelEditMode::Columns && excelEditMode != ExcelEditMode::Sections) {
        return {};
    }
    if (target.flags.templateLines) {
        ExcelParams& params = target.templateParams;
        const std::int32_t j = ColumnLineNear(x, params, ShiftOf(params, frame), frame);
        if (j < 1) {
            return {};
        }
        RemoveColumnLine(params, j);
        // The press before the double click may have grabbed this very line, so the drag is ended
        // before its index can be used for another one.
        lineDrag = false;
        return {true, ExcelEditCursor::Arrow};
    }
    std::vector<ExcelParams>& sections = target.sections;
    if (sections.empty()) {
        return {};
    }
    if (excelEditMode == ExcelEditMode::Sections) {
        const std::int32_t k = SeparatorNear(y, sections, frame);
        if (k < 1) {
            return {};
        }
        // The column lines go with the section, and its area falls to the one above: after
        // removing 100 from 0, 100 and 200, y = 150 lies in section 0.
        sections.erase(sections.begin() + k);
        linesChanged = true;
        return {true, ExcelEditCursor::Unchanged};
    }
    // The list is not empty here, so the index from SectionAt is valid.
    ExcelParams& section = sections[SectionAt(sections, y, frame)];
    const std::int32_t j = ColumnLineNear(x, section, 0, frame);
    if (j < 1) {
        return {};
    }
    RemoveColumnLine(section, j);
    return {true, ExcelEditCursor::Unchanged};
}

} // namespace Vantrel::QST
