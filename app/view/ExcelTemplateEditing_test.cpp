#include "app/view/ExcelTemplateEditing.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {
namespace {

// A 600 x 800 page at s = 1 with its corner at (20, 30) in a 700 x 900 client.
S_ExcelEditFrame Frame(double s = 1.0) {
    S_ExcelEditFrame frame;
    frame.s = s;
    frame.pageOriginX = 20;
    frame.pageOriginY = 30;
    frame.pageWidth = static_cast<std::int32_t>(600 * s);
    frame.pageHeight = static_cast<std::int32_t>(800 * s);
    frame.clientWidth = 700;
    frame.clientHeight = 900;
    return frame;
}

struct S_Page {
    ExcelParams templateParams;
    std::vector<ExcelParams> sections;
    std::vector<std::int32_t> rowLines;
    S_CustomExcelFlags flags;
    S_ExcelEditTarget Target() { return {templateParams, sections, rowLines, flags}; }
};

std::vector<std::int32_t> Lines(const ExcelParams& params) {
    return {params.aVLines.begin(), params.aVLines.begin() + std::max(params.KVLines, 0)};
}

TEST(ExcelTemplateEditing, RowGrabZonesReachFivePixelsOrAThirdOfTheGap) {
    struct S_Case {
        const char* name;
        std::vector<std::int32_t> lines;
        double s;
        std::vector<S_GrabZone> zones; // client y
    };
    // The edit area runs from y 35 to 825 at s = 1 (from 40 to 1620 at s = 2).
    const std::vector<S_Case> cases = {
        {"two lines 100 apart", {200, 300}, 1.0, {{225, 235}, {325, 335}}},
        {"lines 10 apart", {200, 210}, 1.0, {{225, 233}, {236, 245}}},
        {"line near the top", {8}, 1.0, {{36, 43}}},
        {"zoom 2", {200, 300}, 2.0, {{420, 440}, {620, 640}}},
    };
    for (const S_Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const S_GrabZone zone = RowGrabZone(c.lines, i, Frame(c.s));
            EXPECT_EQ(zone.from, c.zones[i].from) << i;
            EXPECT_EQ(zone.to, c.zones[i].to) << i;
        }
    }
}

TEST(ExcelTemplateEditing, RowLinesAreAddedDraggedAndDeleted) {
    S_Page page;
    page.flags = {true, false, true, true, true, false};
    C_ExcelTemplateEditor editor;
    editor.SetMode(ExcelEditMode::Rows);
    const S_ExcelEditFrame frame = Frame();
    // Clicks add lines in their order; a click outside the edit area adds nothing.
    EXPECT_TRUE(editor.ButtonDown(100, 330, frame, page.Target()).changed);
    EXPECT_TRUE(editor.ButtonDown(100, 230, frame, page.Target()).changed);
    EXPECT_TRUE(editor.ButtonDown(100, 430, frame, page.Target()).changed);
    EXPECT_FALSE(editor.ButtonDown(100, 32, frame, page.Target()).changed);
    EXPECT_EQ(page.rowLines, (std::vector<std::int32_t>{200, 300, 400}));
    // A press inside a grab zone drags; the line stops 5 units from its neighbours.
    const S_ExcelEditStep grab = editor.ButtonDown(100, 334, frame, page.Target());
    EXPECT_FALSE(grab.changed);
    EXPECT_EQ(grab.cursor, ExcelEditCursor::SizeNS);
    EXPECT_EQ(editor.DragRow(), 1);
    EXPECT_TRUE(editor.MouseMove(100, 360, frame, page.Target()).changed);
    EXPECT_EQ(page.rowLines[1], 330);
    EXPECT_FALSE(editor.MouseMove(100, 425, frame, page.Target()).changed);
    EXPECT_FALSE(editor.Dragging());
    EXPECT_EQ(page.rowLines[1], 330);
    editor.ButtonUp();
    // A double click deletes the line under it, never the last one.
    EXPECT_TRUE(editor.DoubleClick(100, 362, frame, page.Target()).changed);
    EXPECT_TRUE(editor.DoubleClick(100, 230, frame, page.Target()).changed);
    EXPECT_FALSE(editor.DoubleClick(100, 430, frame, page.Target()).changed);
    EXPECT_EQ(page.rowLines, (std::vector<std::int32_t>{400}));
    // Rows switched off take no clicks.
    page.flags.rowsEnabled = false;
    EXPECT_FALSE(editor.ButtonDown(100, 600, frame, page.Target()).changed);
}

TEST(ExcelTemplateEditing, TheThousandthRowLineIsTheLast) {
    S_Page page;
    page.flags.rowsEnabled = true;
    for (std::int32_t i = 0; i < 999; ++i) {
        page.rowLines.push_back(i / 2);
    }
    C_ExcelTemplateEditor editor;
    editor.SetMode(ExcelEditMode::Rows);
    // Far below every line (zoom 4 gives room), so no grab zone holds the click.
    S_ExcelEditFrame frame = Frame(4.0);
    frame.clientHeight = 4000;
    EXPECT_TRUE(editor.ButtonDown(100, 3000, frame, page.Target()).changed);
    EXPECT_EQ(page.rowLines.size(), 1000U);
    EXPECT_FALSE(editor.ButtonDown(100, 3100, frame, page.Target()).changed);
    EXPECT_EQ(page.rowLines.size(), 1000U);
    // With template lines a click on a header line's place adds no row line.
    S_Page header;
    header.flags = {true, true, true, true, true, false};
    header.templateParams.YHLine1 = 100;
    EXPECT_FALSE(editor.ButtonDown(100, 130, Frame(), header.Target()).changed);
    EXPECT_TRUE(editor.ButtonDown(100, 131, Frame(), header.Target()).changed);
}

TEST(ExcelTemplateEditing, SectionColumnBoundaries) {
    S_Page page;
    C_ExcelTemplateEditor editor;
    editor.SetMode(ExcelEditMode::Columns);
    const S_ExcelEditFrame frame = Frame();
    // A section without boundaries gets its first one at index 1 (entry 0 stays 0).
    EXPECT_TRUE(editor.ButtonDown(220, 300, frame, page.Target()).changed);
    ASSERT_EQ(page.sections.size(), 1U);
    EXPECT_EQ(Lines(page.sections[0]), (std::vector<std::int32_t>{0, 200}));
    EXPECT_TRUE(editor.ButtonDown(120, 300, frame, page.Target()).changed);
    EXPECT_TRUE(editor.ButtonDown(420, 300, frame, page.Target()).changed);
    EXPECT_EQ(Lines(page.sections[0]), (std::vector<std::int32_t>{0, 100, 200, 400}));
    // A press within 9 pixels drags; the line keeps 10 pixels from its neighbours.
    EXPECT_EQ(editor.ButtonDown(228, 300, frame, page.Target()).cursor, ExcelEditCursor::SizeWE);
    EXPECT_EQ(editor.DragColumn(), 2);
    EXPECT_TRUE(editor.MouseMove(250, 300, frame, page.Target()).changed);
    EXPECT_EQ(page.sections[0].aVLines[2], 230);
    EXPECT_FALSE(editor.MouseMove(415, 300, frame, page.Target()).changed);
    EXPECT_FALSE(editor.Dragging());
    editor.ButtonUp();
    // A double click deletes the boundary and its type; entry 0 is never deleted.
    page.sections[0].aVLineTypes[2] = u"@";
    page.sections[0].aVLineTypes[3] = u"-";
    EXPECT_TRUE(editor.DoubleClick(252, 300, frame, page.Target()).changed);
    EXPECT_EQ(Lines(page.sections[0]), (std::vector<std::int32_t>{0, 100, 400}));
    EXPECT_EQ(page.sections[0].aVLineTypes[2], u"-");
    EXPECT_FALSE(editor.DoubleClick(22, 300, frame, page.Target()).changed);
}

TEST(ExcelTemplateEditing, ClicksLeftOfEveryBoundaryAndTheBoundaryLimit) {
    S_Page page;
    ExcelParams section;
    section.KVLines = 1;
    section.aVLines[0] = 50;
    page.sections.push_back(section);
    C_ExcelTemplateEditor editor;
    editor.SetMode(ExcelEditMode::Columns);
    const S_ExcelEditFrame frame = Frame();
    EXPECT_FALSE(editor.ButtonDown(40, 300, frame, page.Target()).changed);
    EXPECT_EQ(page.sections[0].KVLines, 1);
    // 249 boundaries refuse another; 248 take one more.
    page.sections[0].KVLines = 248;
    for (std::int32_t j = 0; j < 248; ++j) {
        page.sections[0].aVLines[static_cast<std::size_t>(j)] = j * 2;
    }
    EXPECT_TRUE(editor.ButtonDown(600, 300, frame, page.Target()).changed);
    EXPECT_EQ(page.sections[0].KVLines, 249);
    EXPECT_FALSE(editor.ButtonDown(610, 300, frame, page.Target()).changed);
    EXPECT_EQ(page.sections[0].KVLines, 249);
}

TEST(ExcelTemplateEditing, SectionsAreAddedMovedAndRemoved) {
    S_Page page;
    C_ExcelTemplateEditor editor;
    editor.SetMode(ExcelEditMode::Sections);
    const S_ExcelEditFrame frame = Frame();
    EXPECT_TRUE(editor.ButtonDown(100, 430, frame, page.Target()).changed);
    EXPECT_TRUE(editor.ButtonDown(100, 230, frame, page.Target()).changed);
    EXPECT_TRUE(editor.LinesChanged());
    ASSERT_EQ(page.sections.size(), 3U);
    EXPECT_EQ(page.sections[1].top, 200);
    EXPECT_EQ(page.sections[2].top, 400);
    // Columns drawn after that belong to the section under the click.
    editor.SetMode(ExcelEditMode::Columns);
    EXPECT_TRUE(editor.ButtonDown(320, 330, frame, page.Target()).changed);
    EXPECT_EQ(Lines(page.sections[1]), (std::vector<std::int32_t>{0, 300}));
    EXPECT_EQ(page.sections[0].KVLines, 0);
    // A separator is dragged between its neighbours' tops (5 units inside).
    editor.SetMode(ExcelEditMode::Sections);
    EXPECT_EQ(editor.ButtonDown(100, 233, frame, page.Target()).cursor, ExcelEditCursor::SizeNS);
    EXPECT_TRUE(editor.MouseMove(100, 300, frame, page.Target()).changed);
    EXPECT_EQ(page.sections[1].top, 270);
    EXPECT_FALSE(editor.MouseMove(100, 426, frame, page.Target()).changed);
    EXPECT_EQ(page.sections[1].top, 270);
    editor.ButtonUp();
    EXPECT_TRUE(editor.DoubleClick(100, 302, frame, page.Target()).changed);
    ASSERT_EQ(page.sections.size(), 2U);
    EXPECT_EQ(page.sections[1].top, 400);
    // The first section is never removed.
    EXPECT_FALSE(editor.DoubleClick(100, 30, frame, page.Target()).changed);
}

TEST(ExcelTemplateEditing, TemplateLinesAndHeaderLines) {
    S_Page page;
    page.flags = {true, true, false, false, false, false};
    ExcelParams& params = page.templateParams;
    params.KVLines = 3;
    params.aVLines[0] = 0;
    params.aVLines[1] = 200;
    params.aVLines[2] = 400;
    params.aVLineTypes = {u"D", u"@", u"-"};
    params.YHLine1 = 100;
    params.YHLine2 = 150;
    C_ExcelTemplateEditor editor;
    editor.SetMode(ExcelEditMode::Columns);
    const S_ExcelEditFrame frame = Frame();
    // A header line is grabbed within 10 pixels and stays 10 pixels from the other.
    EXPECT_EQ(editor.ButtonDown(100, 125, frame, page.Target()).cursor, ExcelEditCursor::SizeNS);
    EXPECT_EQ(editor.DragRow(), 1);
    EXPECT_TRUE(editor.MouseMove(100, 170, frame, page.Target()).changed);
    EXPECT_EQ(params.YHLine1, 140);
    EXPECT_FALSE(editor.MouseMove(100, 171, frame, page.Target()).changed);
    EXPECT_EQ(params.YHLine1, 140);
    editor.ButtonUp();
    EXPECT_EQ(editor.ButtonDown(100, 185, frame, page.Target()).cursor, ExcelEditCursor::SizeNS);
    EXPECT_EQ(editor.DragRow(), 2);
    EXPECT_FALSE(editor.MouseMove(100, 179, frame, page.Target()).changed);
    editor.ButtonUp();
    // A column line is added with an empty type, dragged and deleted with its type.
    EXPECT_TRUE(editor.ButtonDown(320, 500, frame, page.Target()).changed);
    EXPECT_EQ(Lines(params), (std::vector<std::int32_t>{0, 200, 300, 400}));
    EXPECT_EQ(params.aVLineTypes[2], u"");
    EXPECT_EQ(params.aVLineTypes[3], u"-");
    EXPECT_EQ(editor.ButtonDown(415, 500, frame, page.Target()).cursor, ExcelEditCursor::SizeWE);
    EXPECT_TRUE(editor.MouseMove(500, 500, frame, page.Target()).changed);
    EXPECT_EQ(params.aVLines[3], 480);
    editor.ButtonUp();
    EXPECT_TRUE(editor.DoubleClick(221, 500, frame, page.Target()).changed);
    EXPECT_EQ(Lines(params), (std::vector<std::int32_t>{0, 300, 480}));
    EXPECT_EQ(params.aVLineTypes[1], u"");
    // On even pages the lines are drawn and taken with the template's shift.
    S_ExcelEditFrame even = frame;
    even.evenPage = true;
    params.XShiftEvenPages = 15;
    EXPECT_EQ(TemplateLineX(params, 1, even), 20 + 315);
    EXPECT_TRUE(editor.ButtonDown(155, 500, even, page.Target()).changed);
    EXPECT_EQ(params.aVLines[1], 120);
}

TEST(ExcelTemplateEditing, SelectionModeAndClientEdges) {
    S_Page page;
    page.flags.rowsEnabled = true;
    C_ExcelTemplateEditor editor;
    EXPECT_FALSE(editor.ButtonDown(100, 300, Frame(), page.Target()).changed);
    EXPECT_TRUE(page.rowLines.empty());
    editor.SetMode(ExcelEditMode::Rows);
    page.rowLines = {200, 400};
    EXPECT_EQ(editor.ButtonDown(100, 230, Frame(), page.Target()).cursor, ExcelEditCursor::SizeNS);
    // The drag ends when the pointer comes within 10 pixels of the client's edge.
    EXPECT_EQ(editor.MouseMove(5, 240, Frame(), page.Target()).cursor, ExcelEditCursor::Arrow);
    EXPECT_FALSE(editor.Dragging());
    EXPECT_EQ(page.rowLines[0], 200);
}

} // namespace
} // namespace Vantrel::QST
